/*
 * Follows presets through the effect: the factory records, a load that glides to its preset, edits
 * that meet a glide, the random presets, the Super Slider that mixes neighbouring slots, and a
 * program change that applies the bank. Several tests write to livePresets or presetBank directly,
 * then trigger a load, a slider edit or a program change, and look at the parameters and the
 * engine's requested frame order. The record has to be written before the trigger that takes it
 * up. Where time matters, a ClockedOmbrett is moved on by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "OmbrettEffectSupport.h"
#include "OmbrettParams.h"
#include "dsp/SignalHelpers.h"
#include "values/SpectralValues.h"

namespace
{
using P = OmbrettParams;

class OmbrettPresetsTest : public testing::Test
{
protected:
    OmbrettAt44100 rate;
};

// Turns the step of an agitation selector, 0 to 7, into the parameter's value: 5 gives 5/7, about
// 0.714.
float depth (int step)
{
    return (float) step / 7.0f;
}
} // namespace

TEST_F (OmbrettPresetsTest, FactoryPresetsAreTheirRowsOfTexts)
{
    QuietOmbrett effect;

    struct Row
    {
        int preset;
        const char *speed, *purity, *grain, *bands;
    };

    const Row rows[] = {
        { 0, "3", "0", "0", "8192" },
        { 1, "15", "0", "0", "8192" },
        { 4, "3", "26", "100", "1024" },
        { 5, "3", "0", "100", "128" },
        { 6, "60", "0", "100", "128" },
        { 15, "3", "0", "0", "8192" },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (testing::Message() << "preset " << r.preset);
        const auto& p = effect.livePresets[(size_t) r.preset];
        EXPECT_EQ (p.values.speed, P::textToSpeed (r.speed));
        EXPECT_EQ (p.values.purity, textToPercent (r.purity));
        EXPECT_EQ (p.values.grain, textToPercent (r.grain));
        EXPECT_EQ (p.values.bands, P::textToBands (r.bands));
        EXPECT_EQ (p.values.gain, 0.8f);
        EXPECT_EQ (p.values.mix, 1.0f);
        EXPECT_NEAR (p.values.threshold, 1.0f / 3.0f, 1.0e-7f);
        EXPECT_EQ (p.values.freqScale, 0.5f);
        EXPECT_EQ (p.values.freqShift, 0.5f);
        EXPECT_EQ (p.interSpeed, 1.0f / 15.0f);
        EXPECT_EQ (p.state, 2) << "the framework's factory word";
        // memcmp takes in padding too, so the bank's copy has to match byte for byte and not just
        // field by field.
        EXPECT_EQ (std::memcmp (&p, &effect.presetBank.presets[r.preset], sizeof (p)), 0) << "the bank holds it";
    }

    // The bank: preset 0's values, the name, slots 0 to 7, every speed and
    // the glide time synchronisable.
    const auto& b = effect.presetBank;
    EXPECT_STREQ (b.name, "Init Ombrett");
    EXPECT_EQ (effect.getProgramName (0), "Init Ombrett");
    EXPECT_EQ (b.layoutVersion, 1);
    EXPECT_EQ (b.bands, 6.0f / 9.0f);
    EXPECT_EQ (b.interSpeed, 1.0f / 15.0f);

    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (b.superPresetSlots[k], k);

    for (int i = 0; i < O::numParameters; ++i)
    {
        // The range holds only as long as Agitation 2 to 4 Speed are neighbours in the table;
        // Agitation 1 Speed stands apart and is named by itself.
        const auto syncable = i == O::interSpeedIndex || i == O::speedIndex || i == O::agitation1SpeedIndex
                              || (i >= O::agitation2SpeedIndex && i <= O::agitation4SpeedIndex);
        EXPECT_EQ (b.syncRecords[i].syncable != 0, syncable) << "row " << i;
        EXPECT_EQ (effect.isSyncable (i), syncable) << "row " << i;
    }
}

TEST_F (OmbrettPresetsTest, ALoadGlidesOnTheClockAndKeepsWhatWasEditedMeanwhile)
{
    ClockedOmbrett effect;
    // The record is changed before the load, so that the glide has a depth to bring: Gain Agit
    // goes from its default 0 to 5/7.
    auto& target = effect.livePresets[4];
    target.agitation.selectors[6] = depth (5); // Gain Agit

    // A step only once the clock has passed the last one by more than 2 ticks.
    effect.savePreset (4, 0);
    effect.advance (2);
    effect.agitationTick();
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);
    effect.advance (1);
    effect.agitationTick();
    EXPECT_GT (effect.getInterpolationProgress(), 0.0f);

    // Mix edited during the glide keeps its edit; the depth switches half
    // way; the frames pass each size once from 16384 down to 2048 (1024 bands).
    effect.setParameterFromEditor (O::mixIndex, 0.3f);
    // Taken after the first step of the glide, so the list must still open with 14, the default
    // size. The count starts at 3 for the ticks already spent above.
    std::vector<int> orders { effect.getEngine().getRequestedFrameOrder() };
    int ticks = 3;

    // The bound of 400 turns a glide that never finishes into a failed test instead of an endless
    // loop.
    while (effect.getInterpolationProgress() < 1.0f && ticks < 400)
    {
        const auto before = effect.getInterpolationProgress();
        effect.step();
        ticks += 3;

        if (orders.back() != effect.getEngine().getRequestedFrameOrder())
            orders.push_back (effect.getEngine().getRequestedFrameOrder());

        // The step that reaches one half must already show the preset's depth; before it the old 0
        // stands. The finished glide is checked after the loop.
        if (effect.getInterpolationProgress() < 1.0f)
            EXPECT_EQ (effect.getParameterValue (O::gainAgitIndex), before < 0.5f && effect.getInterpolationProgress() < 0.5f ? 0.0f : depth (5)) << effect.getInterpolationProgress();
    }

    // 1/15 is a glide of 1.34 s: 80 ticks.
    EXPECT_NEAR (ticks, 80, 3);
    // 1024 bands is step 3 and so order 11. A size skipped, or one returned to, would change the
    // list.
    EXPECT_EQ (orders, (std::vector<int> { 14, 13, 12, 11 }));
    EXPECT_EQ (effect.getParameterValue (O::mixIndex), 0.3f);
    EXPECT_EQ (effect.getParameterValue (O::grainIndex), 1.0f);
    EXPECT_EQ (effect.getParameterValue (O::gainAgitIndex), depth (5));

    // At the end the slider stands at the slot of the preset, unmixed.
    EXPECT_NEAR (effect.getParameterValue (O::superSliderIndex), 4.0f / 7.0f, 1.0e-6f);
    // Purity must be the preset's own float, so an end value left with the rounding error of a
    // blend would fail.
    EXPECT_EQ (effect.getParameterValue (O::purityIndex), textToPercent ("26"));
}

TEST_F (OmbrettPresetsTest, ASuperSliderEditEndsAGlideAndLoadSpeedBringsThePresetsGlideTime)
{
    ClockedOmbrett effect;
    effect.savePreset (2, 0);
    effect.step();
    ASSERT_LT (effect.getInterpolationProgress(), 1.0f);
    effect.setParameterValue (O::superSliderIndex, 0.5f);
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);

    effect.livePresets[5].interSpeed = 0.5f;
    effect.setParameterSyncOn (O::interSpeedIndex, true);

    // Off: the glide time and its sync stay.
    effect.setParameterValue (O::interSpeedIndex, 0.2f);
    effect.savePreset (5, 0);
    EXPECT_EQ (effect.getParameterValue (O::interSpeedIndex), effect.quantiseToSync (O::interSpeedIndex, 0.2f));
    EXPECT_TRUE (effect.isSyncOn (O::interSpeedIndex));
    // No step has been taken since the load, so progress may still be 0. The glide is ended here
    // so that the 0 expected below can come only from the next load.
    effect.glideToTheEnd();

    // On: the preset's glide time before the glide starts.
    effect.setParameterValue (O::loadSpeedIndex, 1.0f);
    effect.savePreset (5, 0);
    EXPECT_NEAR (effect.getParameterValue (O::interSpeedIndex), effect.quantiseToSync (O::interSpeedIndex, 0.5f), 1.0e-6f);
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);
}

TEST_F (OmbrettPresetsTest, RandomPresetsDrawTheirSixValuesInOrder)
{
    // Purity, Speed, Freq Scale, Freq Shift, Grain, Threshold.
    const int drawn[] = { O::purityIndex, O::speedIndex, O::freqScaleIndex, O::freqShiftIndex, O::grainIndex, O::thresholdIndex };

    for (const auto preset : { 14, 15 })
    {
        SCOPED_TRACE (testing::Message() << "preset " << preset);
        ClockedOmbrett effect;
        // Purity and Grain start close to the ends, where preset 14's change of up to 0.05 can
        // leave the range and needs the limit: 0.98 + 0.03 gives 1.
        effect.setParameterValue (O::purityIndex, 0.98f);
        effect.setParameterValue (O::grainIndex, 0.01f);

        std::vector<float> start, expected;

        for (auto row : drawn)
            start.push_back (effect.getParameterValue (row));

        // Effect and model start from the same seed and must draw equally often in the same order;
        // one extra draw or two swapped rows would change the values that follow.
        effect.getRandom().setSeed (99);
        Random15 model (99);

        for (auto v : start)
            expected.push_back (preset == 14 ? juce::jlimit (0.0f, 1.0f, v + 0.1f * randomCentred (model)) : randomUnit (model));

        effect.savePreset (preset, 0);
        effect.glideToTheEnd();

        for (size_t k = 0; k < std::size (drawn); ++k)
        {
            EXPECT_NEAR (effect.getParameterValue (drawn[k]), expected[k], 1.0e-6f) << "row " << drawn[k];

            if (preset == 14)
                EXPECT_LE (std::abs (effect.getParameterValue (drawn[k]) - start[k]), 0.05f + 1.0e-6f);
        }

        // The rest stays.
        EXPECT_EQ (effect.getParameterValue (O::mixIndex), 1.0f);
    }

    // Mode 3 draws again after every glide until the glide is finished.
    ClockedOmbrett effect;
    effect.savePreset (15, 3);
    EXPECT_EQ (effect.livePresets[15].state, 3);
    effect.glideToTheEnd();
    effect.step();
    EXPECT_LT (effect.getInterpolationProgress(), 1.0f) << "a new glide";
    // Finishing clears the state word, so the step after it starts no further glide.
    effect.finishInterpolation();
    EXPECT_EQ (effect.livePresets[15].state, 0);
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
}

TEST_F (OmbrettPresetsTest, TheSuperSliderMixesTheSlotsAroundItAndTakesTheRestFromTheNearer)
{
    QuietOmbrett effect;
    // -1 empties the slot, so the slider mixes across the gap from slot 1 to slot 3.
    effect.setSuperPresetSlot (2, -1);
    effect.livePresets[1].agitation.selectors[0] = depth (6);
    effect.livePresets[3].agitation.selectors[0] = depth (3);
    effect.livePresets[3].syncRecords[O::speedIndex].syncOn = 1;

    // Position 2.5 lies 1.5 of the 2 steps from slot 1 to slot 3, a weight of 0.75: 0.75 × 0.5 =
    // 0.375, with depth and sync from 3, the nearer. Position 1.5 gives 0.25 × 0.5 = 0.125 and
    // takes them from 1. At 2.991 slot 1 would weigh 0.0045, which is dropped, so Purity is 0.5
    // and not 0.49775.
    struct Case
    {
        float position, purity;
        float depth;
        bool speedSynced;
    };

    // Presets 1 (Purity 0) and 3 (Purity 50 %) around the empty slot 2.
    const Case cases[] = {
        { 2.5f / 7.0f, 0.375f, depth (3), true },
        { 1.5f / 7.0f, 0.125f, depth (6), false },
        { 3.0f / 7.0f - 0.009f / 7.0f, 0.5f, depth (3), true }, // a weight below 0.01 is none
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position * 7.0f);
        effect.setParameterValue (O::superSliderIndex, c.position);
        EXPECT_NEAR (effect.getParameterValue (O::purityIndex), c.purity, 1.0e-6f);
        EXPECT_EQ (effect.getParameterValue (O::scaleAgitIndex), c.depth);
        EXPECT_EQ (effect.isSyncOn (O::speedIndex), c.speedSynced);
    }

    // At 1 the last slot alone.
    effect.livePresets[7].values.grain = 0.7f;
    effect.setParameterValue (O::superSliderIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValue (O::grainIndex), 0.7f);
}

TEST_F (OmbrettPresetsTest, AProgramChangeAppliesTheBankAndEndsFrozenAndGliding)
{
    ClockedOmbrett effect;
    effect.setParameterValue (O::ombrettIndex, 1.0f);
    effect.setParameterValue (O::freezeIndex, 1.0f);
    effect.savePreset (6, 0);
    effect.step();

    auto& b = effect.presetBank;
    b.grain = 0.25f;
    b.bands = 3.0f / 9.0f;
    b.mode = 1.0f;
    b.loadSpeed = 1;
    b.agitation.switchValue = 1.0f;
    effect.setParameterSyncOn (O::speedIndex, true);
    // Written straight into the bank after sync was switched on, so the bank holds a plain 0.5 and
    // the snapping checked at the end is left to the program change.
    b.speed = 0.5f;

    effect.setCurrentProgram (0);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.getParameterValue (O::grainIndex), 0.25f);
    // Bands 3/9 is step 3, order 11, and not the order 8 of preset 6, whose glide was under way.
    EXPECT_EQ (effect.getEngine().getRequestedFrameOrder(), 11);
    EXPECT_EQ ((int) effect.getEngine().getMode(), 3);
    EXPECT_EQ (effect.getParameterValue (O::loadSpeedIndex), 1.0f);
    EXPECT_EQ (effect.getParameterValue (O::agitationIndex), 1.0f);
    EXPECT_EQ (effect.getParameterValue (O::freezeIndex), 0.0f);
    EXPECT_FALSE (effect.getEngine().isFrozen());

    // Speed synchronised again: snapped to its bars.
    EXPECT_TRUE (effect.isSyncOn (O::speedIndex));
    EXPECT_EQ (effect.getParameterValue (O::speedIndex), effect.quantiseToSync (O::speedIndex, 0.5f));
}
