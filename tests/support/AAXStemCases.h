#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"

/** For the AAX deliverables of effects that run mono to mono or stereo to
    stereo: the layer creates the effect for every pair of stems, prepares
    it (at the host's rate, with the latency given and its whole table
    registered) for mono and stereo alike, refuses the mixed pairs, and the
    prepared effect brings a sine through on every channel. */
template <typename Effect>
void expectMonoAndStereoStemsOnly (int latency, int numParameters)
{
    using namespace FakeStems;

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

        auto* effect = dynamic_cast<Effect*> (wrapper.getEffect());
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (effect->wrapperType, juce::AudioProcessor::wrapperType_AAX);
        EXPECT_EQ (wrapper.isEffectPrepared(), c.result == AAXResult::success);

        if (c.result != AAXResult::success)
            continue;

        EXPECT_EQ (effect->getTotalNumInputChannels(), c.channels);
        EXPECT_EQ (effect->getEffectSampleRate(), 48000.0);
        EXPECT_EQ (wrapper.getReportedLatency(), latency);
        EXPECT_EQ (wrapper.getRegisteredParameters().size(), (size_t) numParameters);

        juce::AudioBuffer<float> buffer (c.channels, AAXWrapperProcessor::maximumBlockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < 8; ++b)
        {
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (ch, i, (float) std::sin (0.05 * (i + b * buffer.getNumSamples())));

            effect->processBlock (buffer, midi);
        }

        for (int ch = 0; ch < c.channels; ++ch)
            EXPECT_GT (buffer.getMagnitude (ch, 0, buffer.getNumSamples()), 0.5f) << "channel " << ch;
    }
}
