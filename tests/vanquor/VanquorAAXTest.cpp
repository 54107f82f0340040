#include <gtest/gtest.h>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "Vanquor.h"

using namespace FakeStems;

TEST (VanquorAAX, TheLayerMakesAVanquorForMonoAndStereoStemsAndRefusesTheRest)
{
    struct Case
    {
        AAXStemFormat input, output;
        int32_t result;
        int channels;
    };

    const Case cases[] = {
        { mono, mono, AAXResult::success, 1 },
        { stereo, stereo, AAXResult::success, 2 },
        { mono, stereo, AAXResult::errorUnimplemented, 0 },
        { stereo, mono, AAXResult::errorUnimplemented, 0 },
        { surround, surround, AAXResult::errorUnimplemented, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "stems " << aaxStemChannelCount (c.input) << " to " << aaxStemChannelCount (c.output));
        FakeAAXController host;
        host.input = c.input;
        host.output = c.output;
        host.rate = 48000.0;
        host.audioSuite = false;

        AAXWrapperProcessor wrapper (host);
        EXPECT_EQ (wrapper.EffectInit(), c.result);

        auto* effect = dynamic_cast<Vanquor*> (wrapper.getEffect());
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (effect->wrapperType, juce::AudioProcessor::wrapperType_AAX);
        EXPECT_EQ (wrapper.isEffectPrepared(), c.result == AAXResult::success);

        if (c.result != AAXResult::success)
            continue;

        // Prepared for the stems at the host's rate, with the latency of
        // N 2048 at the layer's blocks of 1024.
        EXPECT_EQ (effect->getTotalNumInputChannels(), c.channels);
        EXPECT_EQ (effect->getEffectSampleRate(), 48000.0);
        EXPECT_EQ (wrapper.getReportedLatency(), 2048);
        EXPECT_EQ (wrapper.getRegisteredParameters().size(), (size_t) Vanquor::numParameters);
        EXPECT_EQ (effect->getName(), "Trevant Tools Vanquor AAX");

        // It processes the host's channels.
        juce::AudioBuffer<float> buffer (c.channels, AAXWrapperProcessor::maximumBlockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < 4; ++b)
        {
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, (float) std::sin (0.05 * (i + b * buffer.getNumSamples())));

            effect->processBlock (buffer, midi);
        }

        EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 0.5f);
    }
}

TEST (VanquorAAX, TheDeliverableOffersMonoAndStereoWithTheirIdentifiers)
{
    const auto configurations = describeChannelConfigurations();
    ASSERT_EQ (configurations.size(), 2u);

    EXPECT_EQ (configurations[0].numInputChannels, 1);
    EXPECT_EQ (configurations[0].numOutputChannels, 1);
    EXPECT_EQ (configurations[0].pluginID, fourCharCode ("vq M"));
    EXPECT_EQ (configurations[0].audioSuiteID, fourCharCode ("vqAm"));

    EXPECT_EQ (configurations[1].numInputChannels, 2);
    EXPECT_EQ (configurations[1].numOutputChannels, 2);
    EXPECT_EQ (configurations[1].pluginID, fourCharCode ("vq S"));
    EXPECT_EQ (configurations[1].audioSuiteID, fourCharCode ("vqAs"));
}
