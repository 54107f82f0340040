/*
 * Sets parameters on a spectral effect and checks where the values end up: in the live parameter,
 * in the record of the current bank and in the engine. A setter only requests a frame size, and
 * the engine takes it when a block is processed, so a test sets, runs a block and then reads.
 * Locks, agitation selectors and bus layouts are checked on the same fixture, with a clocked
 * effect where a glide has to finish first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "VanquorParams.h"
#include "VanquorTestSupport.h"

namespace
{
using V = Vanquor;

// GoogleTest builds a new fixture for each test, so locks, programs and frame sizes set in one
// test do not reach the next.
class VanquorSetterTest : public testing::Test
{
protected:
    /** A block: where the engine takes a new frame size. */
    void runBlock()
    {
        // 64 samples are fewer than the smallest frame of 256, so the size has to change with the
        // block itself, not once a whole frame has been filled.
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        effect.processBlock (buffer, midi);
    }

    QuietVanquor effect;
};
} // namespace

TEST_F (VanquorSetterTest, BandsChoosesTheFrameSizeThatTheNextBlockTakes)
{
    // The sizes fit 256 shifted left by five times the clamped value, rounded: 0.09 gives 0.45, so
    // 256; 0.3 gives 1.5, so 2 and 1024. As a float 0.7 lies just below 0.7, which keeps it at 3
    // and 2048.
    const std::pair<float, int> cases[] = { { 0.0f, 256 }, { 0.09f, 256 }, { 0.1f, 512 }, { 0.3f, 1024 }, { 0.5f, 2048 }, { 0.7f, 2048 }, { 0.75f, 4096 }, { 1.0f, 8192 }, { 7.0f, 8192 }, { -1.0f, 256 } };

    for (const auto& [value, size] : cases)
    {
        effect.setParameterValue (V::bandsIndex, value);
        EXPECT_EQ (1 << effect.getEngine().getRequestedFrameOrder(), size) << value;
        // The record keeps the clamped value, not the step it selects: 0.09 stays 0.09, while 7.0
        // becomes 1.0.
        EXPECT_EQ (effect.getCurrentBankRecord().bands, juce::jlimit (0.0f, 1.0f, value));
        runBlock();
        EXPECT_EQ (effect.getEngine().getFrameSize(), size) << value;
    }
}

TEST_F (VanquorSetterTest, EveryStoredValueGoesIntoTheCurrentBankTooAndStaysInRange)
{
    effect.setCurrentProgram (3);
    // Taken after the program change, because the reference stays on bank 3 and would not follow a
    // later switch.
    auto& bank = effect.getCurrentBankRecord();

    // The array fields begin at generator 2, so index 1 belongs to generator 3 and index 2 to
    // generator 4; generator 1 has fields of its own.
    const std::pair<int, float*> rows[] = {
        { V::superSliderIndex, &bank.superSlider },
        { V::interSpeedIndex, &bank.interSpeed },
        { V::freqShiftIndex, &bank.freqShift },
        { V::freqScaleIndex, &bank.freqScale },
        { V::mixIndex, &bank.mix },
        { V::lockScaleIndex, &bank.lockScale },
        { V::agitation1AmplIndex, &bank.agitationAmplitude1 },
        { V::agitation1SpeedIndex, &bank.agitationSpeed1 },
        { V::agitationIndex, &bank.agitationSwitch },
        { V::mixAgitIndex, &bank.selectors[2] },
        { V::agitation3AmplIndex, &bank.agitationAmplitudes[1] },
        { V::agitation4SpeedIndex, &bank.agitationSpeeds[2] },
    };

    for (const auto& [index, field] : rows)
    {
        // This is 4/7, a multiple of a seventh like the selector values used elsewhere, so the mix
        // selector in the table can hold it too.
        effect.setParameterValue (index, 0.5714286f);
        EXPECT_FLOAT_EQ (*field, effect.getParameterValue (index)) << index;
        EXPECT_NEAR (effect.getParameterValue (index), 0.5714286f, 1.0e-6f) << index;

        for (auto hostile : { std::numeric_limits<float>::quiet_NaN(), 2.0f, -3.0f })
        {
            effect.setParameterValue (index, hostile);
            const auto v = effect.getParameterValue (index);
            // Both comparisons are false for NaN, so a stored NaN fails here just as an
            // out-of-range value does.
            EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << index;
        }
    }

    // LoadSpeed has two states: 0.7 is stored as 1 and reads back as 1.0, not as 0.7.
    effect.setParameterValue (V::loadSpeedIndex, 0.7f);
    EXPECT_EQ (bank.loadSpeed, 1);
    EXPECT_EQ (effect.getParameterValue (V::loadSpeedIndex), 1.0f);

    // Unknown rows do nothing, and say so.
    effect.setParameterValue (-1, 0.5f);
    effect.setParameterValue (22, 0.5f);
    EXPECT_EQ (effect.getParameterValue (22), 0.0f);
}

TEST_F (VanquorSetterTest, TheLocksKeepSingleEditsAwayButPresetsBringTheirOwnValues)
{
    const auto scale = effect.getParameterValue (V::freqScaleIndex);
    const auto shift = effect.getParameterValue (V::freqShiftIndex);

    effect.setParameterValue (V::lockScaleIndex, 1.0f);
    effect.setParameterValue (V::lockShiftIndex, 1.0f);

    // From the editor (the pad), the host and agitation alike.
    effect.setParameterFromEditor (V::freqScaleIndex, 0.9f);
    effect.getParameters()[V::freqShiftIndex]->setValue (0.1f);
    effect.setParameterFromAgitation (V::freqScaleIndex, 0.2f);
    EXPECT_EQ (effect.getParameterValue (V::freqScaleIndex), scale);
    EXPECT_EQ (effect.getParameterValue (V::freqShiftIndex), shift);

    // Preset 2 ("  2", unlocked) brings its ratio and its locks.
    ClockedVanquor clocked;
    clocked.setParameterValue (V::lockScaleIndex, 1.0f);
    clocked.setParameterValue (V::interSpeedIndex, 0.0f);
    // With 0 as its second argument this call brings preset 2 into the live parameters; the state
    // tests pass 1 to store one. The values arrive by a glide, so it must be run to its end before
    // they are read.
    clocked.savePreset (2, 0);
    clocked.glideToTheEnd();
    EXPECT_EQ (clocked.getParameterValue (V::freqScaleIndex), 1.0f);
    EXPECT_EQ (clocked.getParameterValue (V::lockScaleIndex), 0.0f);

    // Unlocked again, an edit takes.
    clocked.setParameterValue (V::freqScaleIndex, 0.25f);
    EXPECT_EQ (clocked.getParameterValue (V::freqScaleIndex), 0.25f);
}

TEST_F (VanquorSetterTest, TheAgitationSelectorsAgitateScaleShiftAndMix)
{
    for (int s = 0; s < 3; ++s)
    {
        const int targets[] = { V::freqScaleIndex, V::freqShiftIndex, V::mixIndex };
        // The selector rows are consecutive from scaleAgitIndex, so targets must list scale, shift
        // and mix in that same order. The expected result of 1 is generator 2 counted from zero.
        effect.setParameterValue (V::scaleAgitIndex + s, 6.0f / 7.0f); // generator 2, on
        AgitationEntry entry;
        EXPECT_EQ (effect.findAgitationEntry (targets[s], entry), 1) << s;
        EXPECT_NEAR (effect.getParameterValue (V::scaleAgitIndex + s), 6.0f / 7.0f, 1.0e-6f);
    }
}

TEST_F (VanquorSetterTest, TheBusLayoutsAndTheirAAXIdentifiers)
{
    const auto mono = juce::AudioChannelSet::mono(), stereo = juce::AudioChannelSet::stereo();

    struct Case
    {
        juce::AudioChannelSet in, out;
        bool supported;
        const char* realTime;
        const char* offline;
    };

    const Case cases[] = {
        { mono, mono, true, "vq M", "vqAm" },
        { stereo, stereo, true, "vq S", "vqAs" },
        { mono, stereo, false, "vq M", "vqAm" }, // chosen by the input
        { stereo, mono, false, "vq S", "vqAs" },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false, "unkw", "unkw" },
        { juce::AudioChannelSet::disabled(), stereo, false, "unkw", "unkw" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.in.getDescription() + " to " + c.out.getDescription());
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (effect.checkBusesLayoutSupported (layout), c.supported);

        // Four characters and a closing zero, the same array type as a four-letter literal.
        const char real[5] = { c.realTime[0], c.realTime[1], c.realTime[2], c.realTime[3], 0 };
        const char off[5] = { c.offline[0], c.offline[1], c.offline[2], c.offline[3], 0 };
        EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (c.in, c.out, false), fourCharCode (real));
        EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (c.in, c.out, true), fourCharCode (off));
    }
}
