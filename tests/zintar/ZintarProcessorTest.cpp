/*
 * Checks the effect as a host sees it: identity codes, channel layouts, preparation for a sample
 * rate, the sound, the meter, the analyser, bypass and the editor. Most audio tests follow one
 * order: prepare, set parameters, run silence until the smoothed values have settled, then send a
 * signal whose result can be worked out by hand. The impulse tests share a setting of five delays
 * without feedback, where each comb returns the impulse once, at a fifth of its height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "ZintarEditor.h"
#include "ZintarParams.h"
#include "ZintarTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using Set = juce::AudioChannelSet;
using Z = Zintar;

class ZintarProcessorTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    void TearDown() override { setGlobalSampleRate (44100); }
};

/** All wet at 0 dB with every loop gain 0: five pure delays, none of them
    a whole number of samples at 44.1 kHz (the smoothed delay settles just
    below its target). */
void useFivePureDelays (Zintar& effect)
{
    // With the default master factor of 0.5 a delay is the rate over half the frequency. At 44.1
    // kHz the five come to about 88.2, 96.9, 108.9, 124.2 and 144.6 samples, so no two echoes meet
    // and all of them fit into a block of 512.
    effect.setParameterValue (Z::mixIndex, 1.0f);
    effect.setParameterValue (Z::gainIndex, 1.0f);
    const char* frequencies[] = { " 1000", "  910", "  810", "  710", "  610" };

    for (int k = 0; k < 5; ++k)
    {
        effect.setParameterValue (Z::resonance1Index + k, 0.0f);
        effect.setParameterValue (Z::frequency1Index + k, ZintarParams::textToFrequency (frequencies[k]));
    }
}

// A rightSign of -1 gives opposite channels, which cancel in an average; a mono buffer ignores it.
juce::AudioBuffer<float> sineBlock (int channels, int n, double cyclesPerSample, float rightSign = 1.0f)
{
    juce::AudioBuffer<float> buffer (channels, n);

    for (int i = 0; i < n; ++i)
    {
        const auto v = (float) std::sin (2.0 * M_PI * cyclesPerSample * i);
        buffer.setSample (0, i, v);

        if (channels > 1)
            buffer.setSample (1, i, rightSign * v);
    }

    return buffer;
}
} // namespace

TEST_F (ZintarProcessorTest, IdentityOfTheProduct)
{
    QuietZintar effect;

    EXPECT_EQ (effect.getName(), "Trevant Zintar");
    EXPECT_EQ (effect.getProductWord(), "Zintar");
    EXPECT_EQ (effect.getProgramFileTag(), 0x54725a6e); // "TrZn"
    // The program chunk is 12 bytes larger than a bank. A bank holds 16 presets, so a field added
    // to the preset record counts sixteen times in these sizes.
    EXPECT_EQ (effect.getProgramChunkSize(), 22456);
    EXPECT_EQ (effect.getPresetBankSize(), 22444);
    EXPECT_EQ (effect.getPresetDataSize(), 1316);
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getProgramName (0), "Init Zintar");
    EXPECT_TRUE (effect.hasEditor());

    struct Aax
    {
        Set input;
        bool audioSuite;
        const char* code;
    };

    for (const auto& c : { Aax { Set::mono(), false, "zinM" }, Aax { Set::stereo(), false, "zinS" }, Aax { Set::mono(), true, "ziAm" }, Aax { Set::stereo(), true, "ziAs" }, Aax { Set::quadraphonic(), false, "unkw" } })
    {
        // The same set serves as input and output, so the code depends on the channel count and
        // the AudioSuite flag; a layout outside mono and stereo gives "unkw".
        const auto id = effect.getAAXPluginIDForMainBusConfig (c.input, c.input, c.audioSuite);
        // Unpacks the code from the highest byte down, so 0x7a696e4d reads "zinM"; the closing 0
        // makes it a C string for the comparison.
        const char text[5] = { (char) (id >> 24), (char) (id >> 16), (char) (id >> 8), (char) id, 0 };
        EXPECT_STREQ (text, c.code);
    }
}

TEST_F (ZintarProcessorTest, OnlyMonoOrStereoInEqualToOut)
{
    QuietZintar effect;
    const std::tuple<Set, Set, bool> cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::quadraphonic(), Set::quadraphonic(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::stereo(), Set::disabled(), false },
    };

    for (const auto& [input, output, supported] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (input);
        layout.outputBuses.add (output);
        EXPECT_EQ (effect.checkBusesLayoutSupported (layout), supported) << input.getDescription() << " to " << output.getDescription();
    }
}

TEST_F (ZintarProcessorTest, PreparingForARateGivesTheLinesAndDelaysOfThatRate)
{
    QuietZintar effect;
    // The lengths keep at least 0.68 s at each rate, for example 32768 / 48000 and 131072 /
    // 192000. The last entry returns to 44.1 kHz to show that the lines also shrink again.
    const std::pair<double, int> cases[] = { { 44100.0, 32768 }, { 48000.0, 32768 }, { 96000.0, 65536 }, { 192000.0, 131072 }, { 44100.0, 32768 } };

    for (const auto& [rate, length] : cases)
    {
        effect.prepareToPlay (rate, 512);
        EXPECT_EQ (effect.getEngine().getLineLength(), length) << rate;

        // Frequency 1 at 1000 Hz and the master factor 0.5: the rate over 500.
        EXPECT_NEAR (effect.getEngine().getDelayTarget (0), rate / 500.0, 1e-3) << rate;
    }

    // Master Frequency 0 holds every delay at the line's length; factor 2 at
    // 20 kHz gives a delay of one sample.
    effect.setParameterValue (Z::masterFrequencyIndex, 0.0f);
    // A frequency of 0 would ask for an endless delay; the limit at the line's length keeps the
    // read position inside the line.
    EXPECT_EQ (effect.getEngine().getDelayTarget (3), 32768.0f);
    effect.setParameterValue (Z::masterFrequencyIndex, 1.0f);
    effect.setParameterValue (Z::frequency1Index + 2, 1.0f);
    // The exact figure is 44100 / (2 x 20000) = 1.1025 samples.
    EXPECT_FLOAT_EQ (effect.getEngine().getDelayTarget (2), 1.1025f);
}

TEST_F (ZintarProcessorTest, WithoutResonanceTheOutputIsFiveDelayedInputsTimesAFifthOfTheGain)
{
    for (const int channels : { 2, 1 })
    {
        SCOPED_TRACE (channels);
        QuietZintar effect;
        // The channel layout has to be set before prepareToPlay, so that the effect is prepared
        // for the count under test.
        effect.setPlayConfigDetails (channels, channels, 44100.0, 512);
        effect.prepareToPlay (44100.0, 512);
        useFivePureDelays (effect);
        // 80000 samples are about 1.8 s at 44.1 kHz, time for the smoothed delays and the mix to
        // settle; an impulse sent earlier would come out at other places.
        processSilence (effect, channels, 80000, 512);

        juce::AudioBuffer<float> block (channels, 512);
        block.clear();
        block.setSample (0, 0, 1.0f);
        processBlock (effect, block);

        for (int i = 1; i < 512; ++i)
        {
            auto expected = 0.0f;

            // An echo arrives at the whole part of its delay: 88.2 samples puts it at index 88. A
            // delay of exactly 88 would settle just below and arrive at 87, which is why the
            // setting avoids whole numbers.
            for (int k = 0; k < 5; ++k)
                if (i == (int) effect.getEngine().getDelayTarget (k))
                    expected += 0.2f;

            ASSERT_NEAR (block.getSample (0, i), expected, 1e-5f) << i;
        }

        if (channels == 2)
        {
            // The impulse went into the left channel alone, so sound on the right would mean that
            // the channels share a line.
            EXPECT_EQ (block.getMagnitude (1, 0, 512), 0.0f);
        }
    }
}

TEST_F (ZintarProcessorTest, TheMeterShowsTheWetPeakOverFiftyDecibels)
{
    QuietZintar effect;
    effect.prepareToPlay (44100.0, 512);
    useFivePureDelays (effect);
    // -1 stands for no new reading, which sets it apart from 0, the reading for silence.
    EXPECT_EQ (effect.takeOutputLevel(), -1.0f);

    processSilence (effect, 2, 80000, 512);
    EXPECT_EQ (effect.takeOutputLevel(), 0.0f); // silence is −50 dB or below
    EXPECT_EQ (effect.takeOutputLevel(), -1.0f); // nothing since

    // Impulses of 1 and 10: each comb gives a fifth, one at a time.
    for (const auto& [height, level] : { std::pair { 1.0f, (float) (20.0 * std::log10 (0.2) / 50.0 + 1.0) }, std::pair { 10.0f, 1.0f } })
    {
        // An impulse of 1 peaks at 0.2, about -14 dB, and reads -14 / 50 + 1, about 0.72. An
        // impulse of 10 peaks at 2, above 0 dB, and is held at 1.
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        block.setSample (0, 0, height);
        processBlock (effect, block);
        EXPECT_NEAR (effect.takeOutputLevel(), level, 1e-5f) << height;
    }

    // Two blocks between readings: the larger one counts.
    for (const float height : { 10.0f, 1.0f })
    {
        // The louder block comes first, so a meter that kept just the latest block would read 0.72
        // instead of 1.
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        block.setSample (0, 0, height);
        processBlock (effect, block);
    }

    EXPECT_EQ (effect.takeOutputLevel(), 1.0f);
}

TEST_F (ZintarProcessorTest, TheAnalyserHearsTheOutput)
{
    // All dry, so the output is the input.
    QuietZintar effect;
    effect.prepareToPlay (44100.0, 2048);
    effect.setParameterValue (Z::mixIndex, 0.0f);
    int count = 0;

    const auto* before = effect.getSpectrum (count);
    EXPECT_EQ (count, 8192);
    EXPECT_EQ (*std::max_element (before, before + 16384), 0.0f);

    const int bin = 300;
    // 300 whole cycles in 16384 samples put the sine, about 807 Hz, exactly on bin 300, so the
    // highest entry is unambiguous.
    const auto sine = sineBlock (2, 16384, bin / 16384.0);

    for (int start = 0; start < 16384; start += 2048)
    {
        juce::AudioBuffer<float> block (2, 2048);

        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, sine, c, start, 2048);

        processBlock (effect, block);
    }

    const auto* spectrum = effect.getSpectrum (count);
    EXPECT_EQ (std::max_element (spectrum, spectrum + count) - spectrum, bin);
    EXPECT_EQ (spectrum[8192], 0.0f); // the entry the view reads past the last bin

    // Opposite channels average to nothing.
    auto opposite = sineBlock (2, 16384, bin / 16384.0, -1.0f);
    processBlock (effect, opposite);
    spectrum = effect.getSpectrum (count);
    EXPECT_LT (*std::max_element (spectrum, spectrum + count), 1e-9f);
}

TEST_F (ZintarProcessorTest, BypassFadesTheWetPartOutAndBack)
{
    QuietZintar effect;
    effect.prepareToPlay (44100.0, 512);
    // One second of silence lets the wet part fade in first; otherwise the low ramp below could be
    // left over from the start.
    processSilence (effect, 2, 44100, 512);

    juce::AudioBuffer<float> block (2, 512);

    for (int b = 0; b < 200; ++b)
    {
        // A new impulse in each block keeps the combs ringing, so a quiet output has to come from
        // the bypass and not from a lack of input.
        block.clear();
        block.setSample (0, 0, 0.5f);
        processBlock (effect, block, true);
    }

    // The combs still ring, but the output is the dry input.
    EXPECT_NEAR (block.getSample (0, 0), 0.5f, 1e-5f);
    EXPECT_LT (block.getMagnitude (0, 1, 511), 1e-4f);
    EXPECT_LT (effect.getEngine().getMixRamp(), 1e-4f);

    for (int b = 0; b < 200; ++b)
    {
        block.clear();
        processBlock (effect, block);
    }

    EXPECT_NEAR (effect.getEngine().getMixRamp(), 1.0f, 1e-4f);
}

TEST_F (ZintarProcessorTest, TheWetPartFadesInAfterConstructionAndAMixChangeJumps)
{
    QuietZintar effect;
    effect.prepareToPlay (44100.0, 512);
    processSilence (effect, 2, 512, 512);
    // 512 samples are about 12 ms, too short for the fade from 0 to get far.
    EXPECT_LT (effect.getEngine().getMixRamp(), 0.3f);

    effect.setParameterValue (Z::mixIndex, 0.7f);
    // A single sample is enough to tell a jump from a fade, which could not have reached 0.7 by
    // then.
    processSilence (effect, 2, 1, 1);
    EXPECT_NEAR (effect.getEngine().getMixRamp(), 0.7f, 1e-6f);
}

TEST_F (ZintarProcessorTest, TheEditorOpensAtItsDesignSize)
{
    QuietZintar effect;
    // The editor is declared after the effect and so is destroyed before it, as an editor must not
    // outlive its processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (effect.createEditor());
    ASSERT_NE (dynamic_cast<ZintarEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 580);
    EXPECT_EQ (editor->getHeight(), 377);
}
