#include <gtest/gtest.h>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "HalvorFilter.h"
#include "routing/RoutingMatrix.h"

// The layer makes a HalvorFilter of the stems' counts; its bus check
// refuses what it cannot play; the chunks keep the effect's own code.
TEST (HalvorFilterAAX, TheLayerMakesTheEffectOfTheStems)
{
    constexpr AAXStemFormat mono = 0x00010001, stereo = 0x00020002, surround = 0x00090006, octo = 0x000b0008;

    const struct
    {
        std::optional<AAXStemFormat> input, output;
        int32_t result;
    } cases[] = {
        { stereo, surround, AAXResult::success },
        { mono, stereo, AAXResult::success },
        { stereo, octo, AAXResult::errorUnimplemented },
        { std::nullopt, stereo, AAXResult::errorUnimplemented },
    };

    for (const auto& c : cases)
    {
        FakeAAXController host;
        host.input = c.input;
        host.output = c.output;
        host.rate = 48000.0;
        host.audioSuite = false;

        AAXWrapperProcessor wrapper (host);
        EXPECT_EQ (wrapper.EffectInit(), c.result) << (c.output.has_value() ? aaxStemChannelCount (*c.output) : -1);

        if (c.result != AAXResult::success)
            continue;

        auto* effect = dynamic_cast<HalvorFilter*> (wrapper.getEffect());
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (effect->wrapperType, juce::AudioProcessor::wrapperType_AAX);
        EXPECT_EQ (effect->getTotalNumInputChannels(), aaxStemChannelCount (*c.input));
        EXPECT_EQ (effect->getTotalNumOutputChannels(), aaxStemChannelCount (*c.output));
        EXPECT_EQ (effect->getRouting().getForm(), RoutingMatrix::Form::aax);
        EXPECT_EQ (effect->getPluginCode(), fourCharCode ("TrHf"));
        EXPECT_TRUE (wrapper.isEffectPrepared());

        const auto outputs = effect->getRouting().getHostOutputs();
        const auto order = RoutingMatrix::defaultOrder (RoutingMatrix::Form::aax, outputs, effect->getRouting().getUsedOutputs());

        for (int h = 0; h < outputs; ++h)
            EXPECT_EQ (effect->getRouting().outputMap[(size_t) h], order[(size_t) h]) << h;
    }
}
