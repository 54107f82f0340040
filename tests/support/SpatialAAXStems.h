#pragma once

#include <optional>

#include <gtest/gtest.h>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "routing/RoutingMatrix.h"

/** For the AAX deliverables of the 2-D spatial effects: the layer makes the
    effect for mono or stereo stems into stereo or 5.1, sets its buses from
    them and prepares it, under the AAX routing form with that form's
    default output map; 7.1 out and a missing input are refused. The
    effect's chunks carry pluginCode. */
template <typename Effect>
void expectSpatialStems (int32_t pluginCode)
{
    constexpr AAXStemFormat mono = 0x00010001, stereo = 0x00020002, surround = 0x00090006, octo = 0x000b0008;

    const struct
    {
        std::optional<AAXStemFormat> input, output;
        int32_t result;
    } cases[] = {
        { mono, stereo, AAXResult::success },
        { stereo, surround, AAXResult::success },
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

        auto* effect = dynamic_cast<Effect*> (wrapper.getEffect());
        ASSERT_NE (effect, nullptr);
        EXPECT_TRUE (wrapper.isEffectPrepared());
        EXPECT_EQ (effect->wrapperType, juce::AudioProcessor::wrapperType_AAX);
        EXPECT_EQ (effect->getTotalNumInputChannels(), aaxStemChannelCount (*c.input));
        EXPECT_EQ (effect->getTotalNumOutputChannels(), aaxStemChannelCount (*c.output));
        EXPECT_EQ (effect->getRouting().getForm(), RoutingMatrix::Form::aax);
        EXPECT_EQ (effect->getPluginCode(), pluginCode);

        const auto outputs = effect->getRouting().getHostOutputs();
        const auto order = RoutingMatrix::defaultOrder (RoutingMatrix::Form::aax, outputs, effect->getRouting().getUsedOutputs());

        for (int h = 0; h < outputs; ++h)
            EXPECT_EQ (effect->getRouting().outputMap[(size_t) h], order[(size_t) h]) << h;
    }
}
