/*
 * Checks how the effect meets its host: the filter tables chosen for a sample rate, the channel
 * layouts and AAX identifiers, and the audio that comes back from whole blocks. The audio tests
 * share one path: build an effect, run it through prepare, set parameters, then process seeded
 * noise in place and compare it with an untouched copy of the input or with another run. The
 * sample rate is a process-wide value that preparing changes, so the tests that build effects in a
 * loop put it back to 44100.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LorimetTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
using L = Lorimet;

// Maps a draw u to 2u - 1, so 0.75 becomes 0.5. One generator serves the channels in turn, and the
// block size test relies on the same seed giving the same samples twice.
void fillNoise (juce::AudioBuffer<float>& buffer, uint32_t seed)
{
    Random15 random (seed);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);
}

// The layout comes first, then the rate and block size that JUCE reports through its getters, so
// both are known when prepareToPlay runs. If the layout is refused, the ASSERT leaves this helper
// alone: the calling test goes on with an unprepared effect.
void prepare (Lorimet& effect, double rate, int channels, int block)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    ASSERT_TRUE (effect.setBusesLayout ({ { set }, { set } }));
    effect.setRateAndBufferSizeDetails (rate, block);
    effect.prepareToPlay (rate, block);
}

class LorimetProcessorTest : public testing::Test
{
protected:
    At44100 rate;
};
} // namespace

TEST_F (LorimetProcessorTest, TheTopTableIndexFollowsTheRateAndTheTargetsFollowIt)
{
    struct Case
    {
        double rate;
        int maxIndex;
        float globalRate;
    };

    // The rows for 32000 and 0 expect the index and the global rate of 44100, while higher rates
    // lower the top index.
    const Case cases[] = {
        { 48000.0, 504, 48000.0f },
        { 88200.0, 464, 88200.0f },
        { 96000.0, 459, 96000.0f },
        { 176400.0, 425, 176400.0f },
        { 192000.0, 421, 192000.0f },
        { 44100.0, 511, 44100.0f },
        { 32000.0, 511, 44100.0f },
        { 0.0, 511, 44100.0f },
    };

    for (const auto& c : cases)
    {
        QuietLorimet effect;
        // The expected targets are worked out from these values as they stood before prepare
        // changed the rate. At 48000 a value of 0.5 would land on 3 + 0.5 * 501 = 253.5.
        const auto high = effect.getParameterValue (L::lHighIndex);
        const auto low = effect.getParameterValue (L::rLowIndex);
        prepare (effect, c.rate, 2, 512);

        SCOPED_TRACE (c.rate);
        EXPECT_EQ (effect.getMaxIndex(), c.maxIndex);
        EXPECT_EQ (globalSampleRate(), c.globalRate);

        // A new instance's edges filter at the new rate's indices at once.
        EXPECT_FLOAT_EQ (effect.getFilterPath().getHighIndexTarget (0), 3.0f + high * (float) (c.maxIndex - 3));
        EXPECT_FLOAT_EQ (effect.getFilterPath().getLowIndexTarget (1), 3.0f + low * (float) (c.maxIndex - 3));
        // Undoes what prepare did to the process-wide rate, or the next effect would be built at
        // this case's rate.
        setGlobalSampleRate (44100);
    }
}

TEST_F (LorimetProcessorTest, LayoutsAndAAXIdentifiers)
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();
    const juce::AudioProcessor::BusesLayout monoToMono { { mono }, { mono } }, stereoToStereo { { stereo }, { stereo } },
        monoToStereo { { mono }, { stereo } }, disabled { { juce::AudioChannelSet::disabled() }, { stereo } };

    // The flag makes the AAX variant, the one of the two that also takes mono in and out.
    QuietLorimet vst3 (false), aax (true);
    EXPECT_TRUE (vst3.checkBusesLayoutSupported (stereoToStereo));
    EXPECT_FALSE (vst3.checkBusesLayoutSupported (monoToMono));
    EXPECT_TRUE (aax.checkBusesLayoutSupported (monoToMono));
    EXPECT_TRUE (aax.checkBusesLayoutSupported (stereoToStereo));

    for (auto* effect : { &vst3, &aax })
    {
        EXPECT_FALSE (effect->checkBusesLayoutSupported (monoToStereo));
        EXPECT_FALSE (effect->checkBusesLayoutSupported (disabled));
    }

    struct Case
    {
        juce::AudioChannelSet input;
        bool audioSuite;
        int32_t id;
    };

    // The identifier follows the input layout and the AudioSuite flag; the output is passed as
    // stereo in each case.
    const Case cases[] = {
        { stereo, false, fourCharCode ("lm S") },
        { stereo, true, fourCharCode ("lmAS") },
        { mono, false, fourCharCode ("lm M") },
        { mono, true, fourCharCode ("lmAM") },
        { juce::AudioChannelSet::create5point1(), false, fourCharCode ("unkw") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (vst3.getAAXPluginIDForMainBusConfig (c.input, stereo, c.audioSuite), c.id) << c.input.getDescription();
}

TEST_F (LorimetProcessorTest, StereoRunsBothChannelsOnTheirOwnAndMonoOnlyTheFirst)
{
    // The left band is reject, the right one pass: the outputs differ from
    // each other and from the input.
    QuietLorimet stereo;
    prepare (stereo, 44100.0, 2, 512);
    stereo.setParameterValue (L::lPassRejectIndex, 1.0f);

    juce::AudioBuffer<float> input (2, 512), buffer (2, 512);
    juce::MidiBuffer midi;
    fillNoise (input, 3);
    // Both channels get the same noise, so a difference between the outputs can come only from the
    // channels' own settings.
    input.copyFrom (1, 0, input, 0, 0, 512);

    // Feeds the same input 40 times, 20480 samples, and measures the last block alone. A sum above
    // 10 over 512 samples is a mean difference of about 0.02.
    for (int b = 0; b < 40; ++b)
    {
        buffer.makeCopyOf (input);
        stereo.processBlock (buffer, midi);
    }

    double difference = 0.0, changed = 0.0;

    for (int i = 0; i < 512; ++i)
    {
        difference += std::abs (buffer.getSample (0, i) - buffer.getSample (1, i));
        changed += std::abs (buffer.getSample (1, i) - input.getSample (1, i));
    }

    EXPECT_GT (difference, 10.0);
    EXPECT_GT (changed, 10.0);

    // Mono in and out: channel 0 only.
    QuietLorimet mono (true);
    prepare (mono, 44100.0, 1, 512);
    juce::AudioBuffer<float> one (1, 512);
    one.copyFrom (0, 0, input, 0, 0, 512);
    mono.processBlock (one, midi);
    EXPECT_NE (one.getSample (0, 300), input.getSample (0, 300));
}

TEST_F (LorimetProcessorTest, MixZeroReturnsTheInputOnceSettled)
{
    QuietLorimet effect;
    prepare (effect, 44100.0, 2, 2048);
    effect.setParameterValue (L::mixIndex, 0.0f);

    juce::AudioBuffer<float> input (2, 2048), buffer (2, 2048);
    juce::MidiBuffer midi;
    fillNoise (input, 11);

    // The mix ramps by 0.0005 of the distance per sample.
    for (int b = 0; b < 100; ++b)
    {
        // After 204800 samples the distance left is 0.9995^204800 of the first, below 1e-44, so
        // the exact comparison that follows can hold.
        buffer.makeCopyOf (input);
        effect.processBlock (buffer, midi);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i)) << c << " " << i;

    // Bypassed, the wet part ramps away as well.
    effect.setParameterValue (L::mixIndex, 1.0f);

    // Mix is set to 1 here, so a dry output must come from the bypass and not from the setting.
    for (int b = 0; b < 20; ++b)
    {
        buffer.makeCopyOf (input);
        effect.processBlockBypassed (buffer, midi);
    }

    EXPECT_EQ (buffer.getSample (0, 1000), input.getSample (0, 1000));
}

TEST_F (LorimetProcessorTest, BlocksOfAnySizeGiveTheSameOutput)
{
    // Edits between blocks only: the output does not depend on the block size.
    std::vector<float> outputs[2];
    // Both sizes divide 16384, into 256 blocks and 2, so the last block ends exactly at the
    // buffer's end.
    const int sizes[] = { 64, 8192 };

    for (int k = 0; k < 2; ++k)
    {
        setGlobalSampleRate (44100); // the factory bands are read at the process rate
        QuietLorimet effect;
        prepare (effect, 96000.0, 2, sizes[k]);
        effect.setParameterValue (L::rPassRejectIndex, 1.0f);

        juce::AudioBuffer<float> all (2, 16384);
        fillNoise (all, 5);
        juce::MidiBuffer midi;

        for (int start = 0; start < all.getNumSamples(); start += sizes[k])
        {
            // Refers to the samples of the whole buffer without copying them, so the processed
            // audio lands there.
            juce::AudioBuffer<float> block (all.getArrayOfWritePointers(), 2, start, sizes[k]);
            effect.processBlock (block, midi);
        }

        // Keeps the right channel, whose pass or reject setting was changed above, for the exact
        // comparison.
        outputs[k].assign (all.getReadPointer (1), all.getReadPointer (1) + all.getNumSamples());
    }

    EXPECT_EQ (outputs[0], outputs[1]);
}
