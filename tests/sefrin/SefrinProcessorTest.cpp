/*
 * Sends impulses and sines through the effect block by block and judges where the signal lands,
 * how loud each channel comes out and which bus layouts are accepted. Each rendering test readies
 * an instance with prepare, sets parameters where it needs them, passes a buffer through render
 * and measures samples or RMS levels. Levels are measured from three frames in, past the silent N
 * − B samples at the start, so that settled output alone counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SefrinTestSupport.h"

namespace
{
using S = Sefrin;
constexpr int frameSize = SefrinParams::frameSize;
constexpr double rates[] = { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

// The same sine on each channel, with a peak of 0.5 and phase 0 at sample 0. Its RMS is 0.5 / √2,
// about 0.354 or −9.03 dB.
juce::AudioBuffer<float> sines (int channels, int length, double rate, double hertz)
{
    juce::AudioBuffer<float> b (channels, length);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < length; ++i)
            b.setSample (c, i, 0.5f * (float) std::sin (2.0 * M_PI * hertz * (double) i / rate));

    return b;
}

// Level from the given sample to the end of the buffer. The floor of −400 dB matters: a sine at
// −9.03 dB cut by 96 dB reads −105.03 dB, which JUCE's default floor of −100 dB would hide.
double rmsDecibels (const juce::AudioBuffer<float>& b, int channel, int from)
{
    return juce::Decibels::gainToDecibels ((double) b.getRMSLevel (channel, from, b.getNumSamples() - from), -400.0);
}

class SefrinProcessorTest : public testing::Test
{
protected:
    SefrinAt44100 rate;
};
} // namespace

TEST_F (SefrinProcessorTest, AtEveryRateTheInputReturnsNMinusBLaterAndTheHostHearsOfIt)
{
    for (const auto r : rates)
    {
        for (const auto block : { 256, 512 })
        {
            SCOPED_TRACE (testing::Message() << r << " Hz in blocks of " << block);
            QuietSefrin effect;
            prepare (effect, r, 2, block);
            const auto latency = frameSize - block;
            EXPECT_EQ (effect.getLatencySamples(), latency);

            // An impulse on each channel, apart, at 0 dB everywhere.
            juce::AudioBuffer<float> input (2, 4 * frameSize);
            // A new AudioBuffer's samples are undefined, so without this the zeros expected around
            // the impulses would not hold.
            input.clear();
            input.setSample (0, 100, 1.0f);
            input.setSample (1, 700, -0.5f);
            const auto output = render (effect, input, block);

            for (int i = 0; i < input.getNumSamples(); ++i)
            {
                // In blocks of 256 the latency is 4096 − 256 = 3840, so the left impulse comes out
                // at 3940 and the right one at 4540. Their different places and signs make swapped
                // or mixed channels fail.
                const auto left = i == 100 + latency ? 1.0f : 0.0f;
                const auto right = i == 700 + latency ? -0.5f : 0.0f;
                ASSERT_NEAR (output.getSample (0, i), left, 1e-5f) << "sample " << i;
                ASSERT_NEAR (output.getSample (1, i), right, 1e-5f) << "sample " << i;
            }
        }
    }
}

TEST_F (SefrinProcessorTest, ABandCutsItsOwnFrequenciesAtEveryRateAndEachInstanceKeepsItsRate)
{
    // One instance a rate, all alive at once: the last one prepared sets no
    // other's bands. The left bands around 1 kHz at -96 dB cut a 1 kHz
    // sine; the right side passes it.
    std::vector<std::unique_ptr<QuietSefrin>> effects;

    for (const auto r : rates)
    {
        effects.push_back (std::make_unique<QuietSefrin>());
        prepare (*effects.back(), r, 2, 512);

        for (const auto band : { 16, 17, 18 }) // 800, 1000 and 1250 Hz
            effects.back()->setParameterValue (S::firstLeftBandIndex + band, 0.0f);
    }

    // Runs only after every instance is prepared. Merged with the loop above, each check would
    // come before the later rates had a chance to disturb it.
    for (size_t k = 0; k < effects.size(); ++k)
    {
        SCOPED_TRACE (testing::Message() << rates[k] << " Hz");
        EXPECT_EQ (effects[k]->getEngine().getBandEdges(), SefrinParams::bandEdgesFor (rates[k]));
        const auto output = render (*effects[k], sines (2, 6 * frameSize, rates[k], 1000.0), 512);
        const auto from = 3 * frameSize;
        EXPECT_LT (rmsDecibels (output, 0, from), -60.0); // what the window leaks from beyond them
        EXPECT_NEAR (rmsDecibels (output, 1, from), juce::Decibels::gainToDecibels (0.5 / std::sqrt (2.0)), 0.01);
    }
}

TEST_F (SefrinProcessorTest, LevelsAndBandsAddUpAndABypassedLevelStillScales)
{
    QuietSefrin effect;
    prepare (effect, 48000.0, 2, 512);

    // Every left band at +12 dB and the left level at +12 dB: +24 dB. The
    // right level at -96 dB.
    for (int j = 0; j < S::numBands; ++j)
        effect.setParameterValue (S::firstLeftBandIndex + j, 1.0f);

    effect.setParameterValue (S::leftLevelIndex, 1.0f);
    effect.setParameterValue (S::rightLevelIndex, 0.0f);

    const auto input = sines (2, 6 * frameSize, 48000.0, 440.0);
    const auto from = 3 * frameSize;
    const auto inputDb = rmsDecibels (input, 0, from);
    const auto output = render (effect, input, 512);
    EXPECT_NEAR (rmsDecibels (output, 0, from) - inputDb, 24.0, 0.01);
    EXPECT_NEAR (rmsDecibels (output, 1, from) - inputDb, -96.0, 0.01);

    // Bypassed the bands are left out and the levels still apply.
    const auto bypassed = render (effect, input, 512, true);
    // The effect was not prepared again, so its frames may still hold the end of the first render;
    // measuring from the fourth frame on leaves that behind.
    EXPECT_NEAR (rmsDecibels (bypassed, 0, from) - inputDb, 12.0, 0.01);
    EXPECT_NEAR (rmsDecibels (bypassed, 1, from) - inputDb, -96.0, 0.01);
}

TEST_F (SefrinProcessorTest, LayoutsAndTheOneChannelOfTheMonoLayout)
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();

    struct Case
    {
        juce::AudioChannelSet input, output;
        // Expected answers of an instance built without arguments and of one built with true. They
        // differ for mono to mono alone.
        bool plain, monoAllowed;
    };

    const Case cases[] = {
        { stereo, stereo, true, true },
        { mono, mono, false, true },
        { mono, stereo, false, false },
        { stereo, mono, false, false },
        { stereo, juce::AudioChannelSet::disabled(), false, false },
        { juce::AudioChannelSet::disabled(), juce::AudioChannelSet::disabled(), false, false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false, false },
    };

    QuietSefrin plain;
    QuietSefrin monoAllowed (true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input.getDescription() + " to " + c.output.getDescription());
        const juce::AudioProcessor::BusesLayout layout { { c.input }, { c.output } };
        EXPECT_EQ (plain.checkBusesLayoutSupported (layout), c.plain);
        EXPECT_EQ (monoAllowed.checkBusesLayoutSupported (layout), c.monoAllowed);
    }

    // Mono in and out: the left side alone, its bands and level.
    prepare (monoAllowed, 44100.0, 1, 512);
    EXPECT_EQ (monoAllowed.getLatencySamples(), frameSize - 512);
    // On a scale of 108 dB from −96 to +12, 96/108 is 0 dB and 6/108 more is +6 dB: 102/108, about
    // 0.944.
    monoAllowed.setParameterValue (S::leftLevelIndex, 96.0f / 108.0f + 6.0f / 108.0f);
    // The right level is at −96 dB, so a mono path that used it or mixed it in would miss the +6
    // dB expected below.
    monoAllowed.setParameterValue (S::rightLevelIndex, 0.0f);
    const auto input = sines (1, 6 * frameSize, 44100.0, 1000.0);
    const auto output = render (monoAllowed, input, 512);
    const auto from = 3 * frameSize;
    EXPECT_NEAR (rmsDecibels (output, 0, from) - rmsDecibels (input, 0, from), 6.0, 0.01);
}
