/*
 * Checks how the effect's presets and banks are filled, recalled, stored, pasted and switched. The
 * second argument of savePreset picks the action: 0 recalls, 1 stores, 2 brings back the factory
 * row and 3 keeps a random preset running. A recall sets a glide target, and the live parameters
 * then move towards it step by step. The helpers turn the target, a stored record and the live
 * parameters into vectors of the same 18 floats, so that the tests can compare them directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "ZintarParams.h"
#include "ZintarTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using Z = Zintar;
using P = ZintarParams;

// Reads where a glide is heading without waiting for it to arrive. The raw copy needs glideTo to
// hold at least one whole ZintarPreset.
ZintarPreset glideTarget (Zintar& effect)
{
    ZintarPreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

// The 18 comb values of a sound record, in record order (gain left out).
std::vector<float> combValues (const ZintarSoundFields& s)
{
    // One master and five comb values for each of frequency, resonance and low-pass make 3 x 6 =
    // 18. The single copy needs these floats to stand without gaps at the start of the record; a
    // field inserted among them would shift the values behind it.
    std::vector<float> v (18);
    std::memcpy (v.data(), &s, 18 * sizeof (float));
    return v;
}

// Reads the parameters from Master Frequency up to, but not including, LoadSpeed. Their order has
// to match the record order of combValues, because the tests compare the two vectors element by
// element.
std::vector<float> liveCombValues (Zintar& effect)
{
    std::vector<float> v;

    for (int i = Z::masterFrequencyIndex; i < Z::loadSpeedIndex; ++i)
        v.push_back (effect.getParameterValue (i));

    return v;
}

// The sample rate is global, so it is set before each test and put back afterwards; a test that
// changes it does not affect the next one.
class ZintarPresetsTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    void TearDown() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
TEST_F (ZintarPresetsTest, FactoryPresetsHoldTheirRowsInEveryBank)
{
    // The rows hold the units shown to the user, so the checks below convert each stored value
    // before they compare it.
    struct Row
    {
        int preset;
        float gainDb, masterFrequency, frequency[5], masterResonance, resonance[5], masterLowPass, lowPass[5];
    };

    // A sample of the rows, as the numbers their texts show.
    const Row rows[] = {
        { 0, 0, 0.5f, { 1000, 1000, 1000, 1000, 1000 }, 1, { 90, 90, 90, 90, 90 }, 1, { 19000, 19000, 19000, 19000, 19000 } },
        { 1, 0, 1, { 100, 101, 102, 104, 105 }, 0.9f, { 100, 100, 100, 100, 100 }, 0.4f, { 20000, 20000, 20000, 20000, 20000 } },
        { 3, 0, 0.5f, { 45, 75, 127, 61, 49 }, 0.8f, { 92, 92, 94, 91, 89 }, 1, { 20000, 20000, 20000, 20000, 20000 } },
        { 5, -20, 0.75f, { 50, 100, 150, 200, 250 }, 0.99f, { 100, 100, 100, 100, 100 }, 1, { 20000, 20000, 20000, 20000, 20000 } },
        { 9, 0, 0.19f, { 100, 195, 480, 2005, 10300 }, 0.88f, { 100, 100, 100, 99.7f, 99.7f }, 1.2f, { 6111, 10350, 14352, 16470, 18117 } },
        { 12, -10, 0.5f, { 45, 45, 45, 45, 45 }, 0.98f, { 98, 98, 98, 98, 98 }, 1, { 20000, 20000, 20000, 20000, 20000 } },
        { 15, 0, 0.6f, { 200, 320, 440, 560, 680 }, 0.92f, { 100, 100, 100, 100, 100 }, 1, { 20000, 20000, 20000, 20000, 20000 } },
    };

    QuietZintar effect;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.preset);
        const auto& p = effect.livePresets[(size_t) row.preset];
        // State 2 marks a preset that holds its factory row; savePreset with mode 2 leaves the
        // same mark.
        EXPECT_EQ (p.state, 2);

        // The byte comparison also covers the agitation fields and sync records, which the rows
        // above do not list.
        for (const auto& bank : effect.presetBanks)
            EXPECT_EQ (std::memcmp (&bank.presets[row.preset], &p, sizeof (p)), 0);

        // The stored gain spans 96 dB: preset 5 shows -20 dB, so its record holds 76 / 96, about
        // 0.7917.
        EXPECT_NEAR (96.0f * p.sound.gain - 96.0f, row.gainDb, 1e-4f);
        EXPECT_NEAR (2.0f * p.sound.masterFrequency, row.masterFrequency, 1e-5f);
        // Stored values from 0 to 1 cover the factors 0.8 to 1.2; the 0.99 of preset 5 is stored
        // as 0.475.
        EXPECT_NEAR (0.8f + 0.4f * p.sound.masterResonance, row.masterResonance, 1e-5f);
        EXPECT_NEAR (1.2f * p.sound.masterLowPass, row.masterLowPass, 1e-5f);

        for (int c = 0; c < 5; ++c)
        {
            EXPECT_NEAR (P::combFrequency (p.sound.frequency[c]), row.frequency[c], 1e-2f);
            EXPECT_NEAR (100.0 * P::resonanceCurve (p.sound.resonance[c]), row.resonance[c], 1e-3f);
            EXPECT_NEAR (20000.0f * p.sound.lowPass[c], row.lowPass[c], 1e-2f);
        }

        EXPECT_EQ (p.mix, 1.0f);
        EXPECT_FLOAT_EQ (p.interSpeed, 2.0f / 30.0f);

        for (int i = 0; i < Z::numParameters; ++i)
            EXPECT_EQ (p.syncRecords[i].syncable, i == 2 || i == 25 || i >= 50 ? 1 : 0) << i;
    }

    // The default bank.
    for (const auto& bank : effect.presetBanks)
    {
        EXPECT_STREQ (bank.name, "Init Zintar");
        EXPECT_EQ (bank.state, 1);
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (std::memcmp (&bank.sound, &effect.livePresets[0].sound, sizeof (bank.sound)), 0);
        EXPECT_FLOAT_EQ (bank.interSpeed, 0.06666667f);

        // Slot k starts out with preset k, which lets the slider tests go straight from a slot to
        // a preset number.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ (bank.superPresetSlots[k], k);
    }
}

TEST_F (ZintarPresetsTest, ARecallGlidesToThePresetAndEndsOnItsSlot)
{
    ClockedZintar effect;
    effect.setParameterValue (Z::interSpeedIndex, textToInterpolationTime ("1.0"));
    const auto start = liveCombValues (effect);

    // Mode 0 recalls, in spite of the method's name. The progress stays at 0 until the first step.
    effect.savePreset (7, 0);
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);
    effect.step();
    effect.step();

    const auto target = combValues (effect.livePresets[7].sound);
    const auto halfway = liveCombValues (effect);
    EXPECT_GT (effect.getInterpolationProgress(), 0.0f);
    EXPECT_LT (effect.getInterpolationProgress(), 1.0f);

    // Every value that moves is on its way; the others stay (to rounding).
    for (size_t i = 0; i < target.size(); ++i)
    {
        // The product below is positive just when the halfway value lies strictly between start
        // and target: 0.2, 0.3, 0.6 gives 0.1 x 0.3, while an overshoot to 0.7 gives 0.5 x -0.1. A
        // value that does not move would give about 0, so it is tested for staying put instead.
        if (std::abs (target[i] - start[i]) < 1e-6f)
            EXPECT_NEAR (halfway[i], target[i], 1e-6f) << i;
        else
            EXPECT_GT ((halfway[i] - start[i]) * (target[i] - halfway[i]), 0.0f) << i;
    }

    effect.glideToTheEnd();
    // The comparison is exact: the end of a glide has to give the target's own values, with no
    // rounding left over from the steps.
    EXPECT_EQ (liveCombValues (effect), target);
    // Preset 7 has a gain of -6 dB, as 96 x 0.9375 - 96 = -6.
    EXPECT_NEAR (effect.getParameterValue (Z::gainIndex), 0.9375f, 1e-6f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (Z::superSliderIndex), 1.0f); // preset 7 sits in slot 7

    // InterSpeed 0: the first step ends the glide.
    effect.setParameterValue (Z::interSpeedIndex, 0.0f);
    // LoadSpeed is off here, so the recall does not replace the glide time of 0 with the preset's
    // own 2/30.
    effect.savePreset (3, 0);
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (liveCombValues (effect), combValues (effect.livePresets[3].sound));
}

TEST_F (ZintarPresetsTest, LoadSpeedBringsThePresetsGlideTime)
{
    for (const bool loadSpeed : { false, true })
    {
        QuietZintar effect;
        effect.setParameterValue (Z::loadSpeedIndex, loadSpeed ? 1.0f : 0.0f);
        effect.setParameterValue (Z::interSpeedIndex, 0.4f);

        effect.savePreset (9, 0); // a factory preset: 2/30
        // No step is run between the recall and this check: LoadSpeed takes over the glide time
        // together with the recall.
        EXPECT_FLOAT_EQ (effect.getParameterValue (Z::interSpeedIndex), loadSpeed ? 2.0f / 30.0f : 0.4f);

        // A random preset carries the glide time of the moment.
        effect.setParameterValue (Z::interSpeedIndex, 0.3f);
        effect.savePreset (14, 0);
        EXPECT_FLOAT_EQ (effect.getParameterValue (Z::interSpeedIndex), 0.3f);
        EXPECT_FLOAT_EQ (glideTarget (effect).interSpeed, 0.3f);
    }
}

TEST_F (ZintarPresetsTest, RandomPresetsVaryOrDrawTheCombs)
{
    QuietZintar effect;
    effect.getRandom().setSeed (5);

    // From the middle of the range a walk of 0.05 ends between 0.45 and 0.55, so the limits 0 and
    // 1 cannot influence the result.
    for (int i = Z::masterFrequencyIndex; i < Z::loadSpeedIndex; ++i)
        effect.setParameterValue (i, 0.5f);

    effect.setParameterValue (Z::gainIndex, 0.7f);
    effect.setParameterValue (Z::mixIndex, 0.6f);

    // 14 walks every comb value by at most 0.05; gain and mix stay.
    effect.savePreset (14, 0);
    const auto walked = glideTarget (effect);

    for (auto v : combValues (walked.sound))
        EXPECT_NEAR (v, 0.5f, 0.05f + 1e-6f);

    EXPECT_EQ (walked.sound.gain, 0.7f);
    EXPECT_EQ (walked.mix, 0.6f);

    // 15 draws anew, except the master resonance and low-pass, which walk
    // from the current values; a seed repeats the draw.
    std::vector<std::vector<float>> draws;

    for (const uint32_t seed : { 9u, 9u, 10u })
    {
        // Equal draws need equal starting values as well as an equal seed, since the two walking
        // masters begin at the live ones. The glide of the previous pass is therefore ended first.
        effect.finishInterpolation();
        effect.getRandom().setSeed (seed);
        effect.savePreset (15, 0);
        const auto drawn = glideTarget (effect);
        EXPECT_NEAR (drawn.sound.masterResonance, 0.5f, 0.05f + 1e-6f);
        EXPECT_NEAR (drawn.sound.masterLowPass, 0.5f, 0.05f + 1e-6f);
        draws.push_back (combValues (drawn.sound));
    }

    EXPECT_EQ (draws[0], draws[1]);
    EXPECT_NE (draws[0], draws[2]);

    float lowest = 1.0f, highest = 0.0f;

    // Each pass draws 16 values anew, 800 in total, which is plenty to come close to both ends of
    // an evenly covered range.
    for (int d = 0; d < 50; ++d)
    {
        effect.savePreset (15, 0);

        for (auto v : combValues (glideTarget (effect).sound))
        {
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << v;
            lowest = std::min (lowest, v);
            highest = std::max (highest, v);
        }
    }

    EXPECT_LT (lowest, 0.05f);
    EXPECT_GT (highest, 0.95f);

    // A random preset that the user stored is recalled as stored.
    effect.savePreset (15, 1);
    // The live frequency now differs from the stored one, so a recall that started from the live
    // values would not match the record.
    effect.setParameterValue (Z::frequency1Index, 0.123f);
    effect.savePreset (15, 0);
    EXPECT_EQ (combValues (glideTarget (effect).sound), combValues (effect.livePresets[15].sound));
}

TEST_F (ZintarPresetsTest, ARunningRandomPresetGlidesOnUntilTheGlideIsFinished)
{
    ClockedZintar effect;
    effect.getRandom().setSeed (11);
    // With a glide time of 0 each step ends one glide and begins the next, so the progress reads 0
    // again after every step.
    effect.setParameterValue (Z::interSpeedIndex, 0.0f);

    effect.savePreset (15, 3);
    EXPECT_EQ (effect.livePresets[15].state, 3);
    std::set<float> frequencies;

    for (int glide = 0; glide < 4; ++glide)
    {
        effect.step();
        frequencies.insert (effect.getParameterValue (Z::frequency1Index));
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "the next random glide has started";
    }

    // The set drops duplicates, so a size of 4 means that the four glides ended on four different
    // frequencies.
    EXPECT_EQ (frequencies.size(), 4u);

    // Finishing also clears the running state, so the step below finds no further glide to make.
    effect.finishInterpolation();
    EXPECT_EQ (effect.livePresets[15].state, 0);
    const auto values = currentValues (effect);
    effect.step();
    EXPECT_EQ (currentValues (effect), values);
}

TEST_F (ZintarPresetsTest, TheSuperSliderMixesTheNeighbouringSlots)
{
    QuietZintar effect;
    // The eight slots lie at multiples of 1/7, so 3/7 meets slot 3 with no share of a neighbour.
    effect.setParameterValue (Z::superSliderIndex, 3.0f / 7.0f);
    EXPECT_EQ (liveCombValues (effect), combValues (effect.livePresets[3].sound));

    effect.setParameterValue (Z::superSliderIndex, 1.0f);
    EXPECT_EQ (liveCombValues (effect), combValues (effect.livePresets[7].sound));

    // Halfway between slots 1 and 2.
    effect.setParameterValue (Z::superSliderIndex, 1.5f / 7.0f);
    // The position is 7 x 1.5 / 7 = 1.5, half of slot 1 and half of slot 2, so each value has to
    // be their plain average.
    const auto one = combValues (effect.livePresets[1].sound), two = combValues (effect.livePresets[2].sound);
    const auto mixed = liveCombValues (effect);

    for (size_t i = 0; i < mixed.size(); ++i)
        EXPECT_NEAR (mixed[i], (one[i] + two[i]) / 2.0f, 1e-5f) << i;

    EXPECT_FLOAT_EQ (effect.getCurrentBankRecord().superSlider, 1.5f / 7.0f);
}

TEST_F (ZintarPresetsTest, StoreResetAndPaste)
{
    QuietZintar effect;
    effect.setParameterValue (Z::frequency1Index + 3, 0.321f);
    effect.setParameterValue (Z::agitation2SpeedIndex, 0.4f);
    effect.setParameterValue (Z::resAgit1Index + 1, 1.0f);
    effect.setParameterValue (Z::interSpeedIndex, 0.25f);

    effect.savePreset (4, 1);
    // This is a reference, so the checks after the reset see the new content under the same name.
    const auto& stored = effect.livePresets[4];
    EXPECT_EQ (stored.state, 1);
    EXPECT_EQ (stored.sound.frequency[3], 0.321f);
    EXPECT_EQ (stored.agitation.speeds[0], 0.4f);
    // The selectors are counted from masterFreqAgitIndex, so a parameter index minus that start
    // gives the place in the array.
    EXPECT_EQ (stored.agitation.selectors[Z::resAgit1Index + 1 - Z::masterFreqAgitIndex], 1.0f);
    EXPECT_EQ (stored.interSpeed, 0.25f);
    EXPECT_EQ (std::memcmp (&effect.getCurrentBankRecord().presets[4], &stored, sizeof (stored)), 0);

    effect.savePreset (4, 2);
    EXPECT_EQ (stored.state, 2);
    EXPECT_FLOAT_EQ (stored.sound.frequency[3], P::textToFrequency ("  200"));

    // Numbers above 15 and unknown modes do nothing.
    const auto values = currentValues (effect);
    // Presets run from 0 to 15 and modes from 0 to 3; 16 and 4 are the first values beyond them.
    effect.savePreset (16, 0);
    effect.savePreset (2, 4);
    EXPECT_EQ (currentValues (effect), values);

    // A pasted preset is marked stored and recalled through "Preset".
    const auto text = effect.presetToText (6);
    effect.pastePresetFromText (2, text);
    EXPECT_EQ (effect.livePresets[2].state, 1);
    // Preset n sits at n / 15 on the parameter's 0-to-1 range.
    EXPECT_FLOAT_EQ (effect.getParameterValue (Z::presetIndex), 2.0f / 15.0f);
    EXPECT_EQ (combValues (effect.livePresets[2].sound), combValues (effect.livePresets[6].sound));
}

TEST_F (ZintarPresetsTest, AProgramChangeAppliesTheBankAndLeavesTheOthers)
{
    QuietZintar effect;
    effect.setParameterValue (Z::frequency1Index, 0.2f);
    effect.setParameterValue (Z::loadSpeedIndex, 1.0f);
    effect.setParameterValue (Z::agitationIndex, 1.0f);
    effect.setSuperPresetSlot (3, 9);
    // No store call follows these edits; the bank has to keep them across the program changes by
    // itself.
    const auto bank0 = currentValues (effect);

    effect.setCurrentProgram (2);
    EXPECT_EQ (effect.getCurrentProgram(), 2);
    EXPECT_FLOAT_EQ (effect.getParameterValue (Z::frequency1Index), P::textToFrequency (" 1000"));
    EXPECT_EQ (effect.getParameterValue (Z::loadSpeedIndex), 0.0f);
    EXPECT_EQ (effect.getParameterValue (Z::agitationIndex), 0.0f);
    EXPECT_EQ (effect.getSuperPresetSlot (3), 3);

    // An edit goes straight into the record of the current bank, here bank 2, and must not reach
    // bank 0.
    effect.setParameterValue (Z::masterLowPassIndex, 0.1f);
    EXPECT_EQ (effect.presetBanks[2].sound.masterLowPass, 0.1f);
    EXPECT_NE (effect.presetBanks[0].sound.masterLowPass, 0.1f);

    effect.setCurrentProgram (0);
    EXPECT_EQ (currentValues (effect), bank0);
    EXPECT_EQ (effect.getSuperPresetSlot (3), 9);
    EXPECT_EQ (effect.presetBanks[2].sound.masterLowPass, 0.1f);

    // The names.
    effect.changeProgramName (1, juce::String::fromUTF8 ("Sehr lange Kämme über alles hinaus"));
    // JUCE's sizeInBytes counts the terminating zero, so 23 bytes of text remain. The limit is in
    // bytes, not characters: "Sehr lange Kämme über" has 21 characters but 23 bytes, as ä and ü
    // take two each.
    EXPECT_EQ (effect.getProgramName (1).toUTF8().sizeInBytes(), 24u);
}
