#pragma once

#include <cmath>
#include <functional>
#include <optional>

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

/** For the AAX deliverables of an effect in a one-channel class Mono and a
    two-channel class Stereo: the input stem alone chooses the class (one
    channel Mono; anything else, no channels and no stem included, Stereo,
    which then refuses mono), the layout decides the result, the effect
    reports "AAX" and is prepared at the host's rate with its whole table
    registered, and a second initialisation creates nothing, even when the
    stems changed. check (effect, mono) adds the deliverable's own facts. */
template <typename Mono, typename Stereo>
void expectTheInputStemToChooseTheClass (const std::function<void (juce::AudioProcessor& effect, bool mono)>& check = nullptr)
{
    using namespace FakeStems;
    using Set = juce::AudioChannelSet;
    const juce::AudioProcessor::BusesLayout monoLayout { { Set::mono() }, { Set::mono() } };
    const juce::AudioProcessor::BusesLayout stereoLayout { { Set::stereo() }, { Set::stereo() } };

    // A stem of no channels whose layout word is -100, as hosts give for none.
    constexpr AAXStemFormat noChannels = 0xff9c0000u;

    struct Case
    {
        const char* name;
        std::optional<AAXStemFormat> input, output;
        bool mono;
        int32_t result;
    };

    const Case cases[] = {
        { "mono to mono", mono, mono, true, AAXResult::success },
        { "stereo to stereo", stereo, stereo, false, AAXResult::success },
        { "mono to stereo", mono, stereo, true, AAXResult::errorUnimplemented },
        { "stereo to mono", stereo, mono, false, AAXResult::errorUnimplemented },
        { "no input channels", noChannels, stereo, false, AAXResult::errorUnimplemented },
        { "no stems", aaxStemFormatNone, aaxStemFormatNone, false, AAXResult::errorUnimplemented },
        { "unanswered", std::nullopt, stereo, false, AAXResult::errorUnimplemented },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeAAXController host;
        host.input = c.input;
        host.output = c.output;
        host.rate = 96000.0;
        host.audioSuite = false;

        AAXWrapperProcessor wrapper (host);
        EXPECT_EQ (wrapper.getEffect(), nullptr) << "nothing before the host initialises the instance";
        EXPECT_EQ (wrapper.EffectInit(), c.result);

        auto* effect = wrapper.getEffect();
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (dynamic_cast<Mono*> (effect) != nullptr, c.mono);
        EXPECT_EQ (dynamic_cast<Stereo*> (effect) != nullptr, ! c.mono);
        EXPECT_EQ (effect->wrapperType, juce::AudioProcessor::wrapperType_AAX);
        EXPECT_EQ (wrapper.isEffectPrepared(), c.result == AAXResult::success);
        EXPECT_EQ (effect->checkBusesLayoutSupported (monoLayout), c.mono);
        EXPECT_EQ (effect->checkBusesLayoutSupported (stereoLayout), ! c.mono);

        if (check)
            check (*effect, c.mono);

        if (c.result != AAXResult::success)
            continue;

        EXPECT_EQ (wrapper.getHostSampleRate(), 96000.0);
        EXPECT_EQ (effect->getSampleRate(), 96000.0);
        EXPECT_EQ (wrapper.getRegisteredParameters().size(), (size_t) (c.mono ? (int) Mono::numParameters : (int) Stereo::numParameters));

        // Initialised again with the same stems: the same effect, prepared again.
        EXPECT_EQ (wrapper.EffectInit(), AAXResult::success);
        EXPECT_EQ (wrapper.getEffect(), effect);

        // With other stems: the same effect, which a one-channel one refuses.
        host.input = host.output = c.mono ? stereo : mono;
        EXPECT_EQ (wrapper.EffectInit(), AAXResult::errorUnimplemented);
        EXPECT_EQ (wrapper.getEffect(), effect);
    }
}
