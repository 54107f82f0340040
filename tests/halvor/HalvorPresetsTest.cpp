// The 2-D spatialiser's presets on the framework's clock: loads and their
// glides, the super-slider over eight stored presets, the random presets 14
// and 15, and its five programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Halvor.h"
#include "SpatialiserPresetsSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using H = Halvor;
using Values = RowValues;

using GlidingHalvor = GlidingSpatialiser<Halvor, H::speedIndex>;

const float slot3 = stepIndexToValue (3, 32), slot4 = stepIndexToValue (4, 32), slot10 = stepIndexToValue (10, 32), slot11 = stepIndexToValue (11, 32);

// What a glide switches at its middle; Edit Mode switches at its end.
const Values switchedStart = { { H::trajAIndex, slot3 },
                               { H::trajBIndex, slot4 },
                               { H::speakersLayoutIndex, slot10 },
                               { H::sourcesLayoutIndex, slot10 },
                               { H::dynamicsIndex, stepIndexToValue (1, 8) },
                               { H::trajectoriesModeIndex, 0.0f },
                               { H::dopplerModeIndex, 0.0f },
                               { H::gainAgitIndex + 5, 0.0f },
                               { H::apertureAgitIndex, 0.0f } };
const Values switchedTarget = { { H::trajAIndex, slot4 },
                                { H::trajBIndex, slot3 },
                                { H::speakersLayoutIndex, slot11 },
                                { H::sourcesLayoutIndex, slot11 },
                                { H::dynamicsIndex, stepIndexToValue (5, 8) },
                                { H::trajectoriesModeIndex, stepIndexToValue (2, 4) },
                                { H::dopplerModeIndex, 1.0f },
                                { H::gainAgitIndex + 5, 3.0f / 7.0f },
                                { H::apertureAgitIndex, 2.0f / 7.0f } };

void expectValues (GlidingHalvor& effect, const Values& values, const char* where)
{
    for (const auto& [index, value] : values)
        EXPECT_NEAR (effect.value (index), value, 1.0e-6) << effect.getParameterDisplayName (index) << " " << where;
}

// The fields that random presets draw.
const int drawnRows[] = { H::interpolationIndex, H::speedIndex, H::distanceIndex, H::sourceRotationIndex, H::sourceOrientationIndex, H::sourceSizeIndex, H::leftRightIndex, H::backFrontIndex, H::dravikVariationIndex, H::positionIndex };
} // namespace

//==============================================================================
TEST (HalvorPresets, AGlideWithoutTimeEndsOnTheFirstTickMoreThanTwoTicksAfterTheLoad)
{
    GlidingHalvor effect;
    effect.setParameterValue (H::interSpeedIndex, 0.0f);
    effect.store (3, { { H::distanceIndex, 0.8f } });
    effect.setParameterValue (H::distanceIndex, 0.2f);
    effect.savePreset (3, 0);

    effect.advance (2);
    effect.agitationTick();
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "two ticks after the load";

    effect.advance (1);
    effect.agitationTick();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_FLOAT_EQ (effect.value (H::distanceIndex), 0.8f);
}

// Over 60 ticks: continuous values (Abs/Rel Position among them) glide, the
// switches follow the target from the middle on (where the player, stopped
// at an end, wraps to the new curves), Edit Mode only at the end, and a
// value the user moves keeps the user's value. At the end the super-slider
// stands at the slot of the loaded preset.
TEST (HalvorPresets, AGlideSwitchesAtItsMiddleEditModeAtItsEndAndKeepsAnEditedValue)
{
    GlidingHalvor effect;
    effect.setSuperPresetSlot (2, 5);
    effect.setSuperPresetSlot (5, 9);
    effect.store (5, switchedTarget);
    effect.store (5, { { H::editModeIndex, 0.0f }, { H::distanceIndex, 1.0f }, { H::absRelPositionIndex, 1.0f }, { H::mixIndex, 0.0f } });
    effect.set (switchedStart);
    effect.set ({ { H::editModeIndex, 1.0f }, { H::distanceIndex, 0.0f }, { H::absRelPositionIndex, 0.0f }, { H::mixIndex, 1.0f } });

    effect.savePreset (5, 0);
    effect.interpolationRate = 1.0f / 60.0f;
    effect.stepTo (0.2f);
    effect.setParameterFromEditor (H::mixIndex, 0.7f);

    effect.stepTo (0.45f);
    ASSERT_LT (effect.getInterpolationProgress(), 0.5f);
    expectValues (effect, switchedStart, "before the middle");
    EXPECT_NEAR (effect.value (H::distanceIndex), effect.getInterpolationProgress(), 1.0e-5);
    EXPECT_NEAR (effect.value (H::absRelPositionIndex), effect.getInterpolationProgress(), 1.0e-5);
    EXPECT_EQ (effect.glideCrossings, 0);

    effect.stepTo (0.5f);
    expectValues (effect, switchedTarget, "after the middle");
    EXPECT_EQ (effect.value (H::editModeIndex), 1.0f);
    EXPECT_EQ (effect.glideCrossings, 1);

    effect.stepTo (0.95f);
    ASSERT_LT (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.value (H::editModeIndex), 1.0f) << "Edit Mode waits for the end";

    effect.stepTo (1.0f);
    EXPECT_EQ (effect.value (H::editModeIndex), 0.0f);
    EXPECT_EQ (effect.getTrajectories().getEditMode(), 0);
    EXPECT_FLOAT_EQ (effect.value (H::distanceIndex), 1.0f);
    EXPECT_FLOAT_EQ (effect.value (H::mixIndex), 0.7f) << "the user's Mix";
    EXPECT_FLOAT_EQ (effect.value (H::superSliderIndex), 2.0f / 7.0f);
    EXPECT_EQ (effect.glideCrossings, 1);
}

TEST (HalvorPresets, LoadSpeedDecidesWhoseGlideTimeALoadTakes)
{
    for (const auto loadSpeed : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (loadSpeed);
        GlidingHalvor effect;
        effect.store (2, { { H::interSpeedIndex, 0.3f } });
        effect.setParameterSyncOn (H::interSpeedIndex, true);
        effect.set ({ { H::interSpeedIndex, 0.6f }, { H::loadSpeedIndex, loadSpeed } });
        effect.savePreset (2, 0);
        EXPECT_NEAR (effect.value (H::interSpeedIndex), loadSpeed > 0.5f ? 0.3f : effect.quantiseToSync (H::interSpeedIndex, 0.6f), 1.0e-6);
        EXPECT_EQ (effect.isSyncOn (H::interSpeedIndex), loadSpeed < 0.5f) << "InterSpeed keeps its sync unless the preset's time is taken";

        // A preset that was only initialised glides over the default time.
        effect.savePreset (7, 2);
        effect.savePreset (7, 0);

        if (loadSpeed > 0.5f)
            EXPECT_NEAR (effect.value (H::interSpeedIndex), 1.0f / 15.0f, 1.0e-6);
    }
}

// Agitation holds trajectories, layouts and Dynamics on a load and on a
// program change alike.
TEST (HalvorPresets, AgitationHoldsTheSelectionsOnALoadAndOnAProgramChange)
{
    for (const auto program : { false, true })
    {
        SCOPED_TRACE (program ? "program" : "preset");
        GlidingHalvor effect;
        loadWhileAgitating (effect, program, switchedTarget, switchedStart, H::agitationIndex, H::agitation1AmplIndex);

        for (const auto index : { H::trajAIndex, H::trajBIndex, H::speakersLayoutIndex, H::sourcesLayoutIndex, H::dynamicsIndex })
            EXPECT_NEAR (effect.value (index), switchedStart[(size_t) (index - H::trajAIndex)].second, 1.0e-6) << effect.getParameterDisplayName (index);

        EXPECT_NEAR (effect.value (H::trajectoriesModeIndex), stepIndexToValue (2, 4), 1.0e-6) << "the modes go on";
    }
}

//==============================================================================
// Slots 0 to 7 hold presets 0 to 7, each with Distance k / 10, its own
// Dynamics and the sync of "Following Time" and "Agitation 1 Speed" on for
// the odd ones.
TEST (HalvorPresets, TheSuperSliderMixesTheTwoNearestSlots)
{
    GlidingHalvor effect;

    for (int k = 0; k < 8; ++k)
    {
        effect.setParameterSyncOn (H::agitation1SpeedIndex, k % 2 == 1);
        effect.setParameterSyncOn (H::followingTimeIndex, k % 2 == 1);
        effect.store (k, { { H::distanceIndex, (float) k / 10.0f }, { H::dynamicsIndex, stepIndexToValue (k, 8) } });
    }

    struct Case
    {
        float position;
        int upper, lower;
        double lowerWeight; // of the lower slot's preset
        int switchesFrom;
    };

    const Case cases[] = {
        { 3.0f / 7.0f, 4, 3, 1.0, 3 },
        { 0.5f, 4, 3, 0.5, 3 },
        { 4.0f / 7.0f - 0.001f, 4, 3, 0.0, 4 }, // a weight below 0.01 counts as none
        { 4.0f / 7.0f + 0.001f, 5, 4, 0.993, 4 },
        { 0.0f, 1, 0, 1.0, 0 },
        { 1.0f, 7, 6, 0.0, 7 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        effect.setParameterValue (H::superSliderIndex, c.position);
        const auto expected = ((1.0 - c.lowerWeight) * c.upper + c.lowerWeight * c.lower) / 10.0;
        EXPECT_NEAR (effect.value (H::distanceIndex), expected, 2.0e-4);
        EXPECT_NEAR (effect.value (H::dynamicsIndex), stepIndexToValue (c.switchesFrom, 8), 1.0e-6);
        EXPECT_EQ (effect.isSyncOn (H::agitation1SpeedIndex), c.switchesFrom % 2 == 1) << "the nearer preset's sync";
        EXPECT_EQ (effect.isSyncOn (H::followingTimeIndex), c.switchesFrom % 2 == 1) << "the nearer preset's sync";
    }
}

//==============================================================================
// 15 draws the ten fields anew, 14 moves them by at most 0.05 from the
// current values, within 0..1; every other field stays.
TEST (HalvorPresets, RandomPresetsDrawTheirTenFieldsAndLeaveTheRest)
{
    for (const auto preset : { 14, 15 })
    {
        SCOPED_TRACE (preset);
        GlidingHalvor effect;
        effect.set ({ { H::interSpeedIndex, 0.0f }, { H::gainIndex, 0.3f }, { H::mixIndex, 0.6f }, { H::spreadIndex, 0.7f }, { H::sourceApertureIndex, 0.2f }, { H::leftRightIndex, 0.98f } });

        std::vector<float> before;

        for (auto i : drawnRows)
            before.push_back (effect.value (i));

        effect.savePreset (preset, 0);
        effect.stepTo (1.0f);
        auto changed = 0;

        for (size_t k = 0; k < std::size (drawnRows); ++k)
        {
            const auto v = effect.value (drawnRows[k]);
            EXPECT_GE (v, 0.0f);
            EXPECT_LE (v, 1.0f);

            if (preset == 14 && drawnRows[k] != H::speedIndex && drawnRows[k] != H::sourceRotationIndex)
                EXPECT_LE (std::abs (v - before[k]), 0.05f + 1.0e-5f) << effect.getParameterDisplayName (drawnRows[k]);

            changed += v != before[k] ? 1 : 0;
        }

        EXPECT_GE (changed, 6);

        for (const auto& [index, value] : Values { { H::gainIndex, 0.3f }, { H::mixIndex, 0.6f }, { H::spreadIndex, 0.7f }, { H::sourceApertureIndex, 0.2f } })
            EXPECT_FLOAT_EQ (effect.value (index), value) << effect.getParameterDisplayName (index);
    }
}

TEST (HalvorPresets, AStoredRandomPresetLoadsAsItIs)
{
    for (const auto preset : { 14, 15 })
    {
        GlidingHalvor effect;
        effect.setParameterValue (H::interSpeedIndex, 0.0f);
        effect.store (preset, { { H::sourceSizeIndex, 0.25f } });
        effect.setParameterValue (H::sourceSizeIndex, 0.75f);
        effect.savePreset (preset, 0);
        effect.stepTo (1.0f);
        EXPECT_FLOAT_EQ (effect.value (H::sourceSizeIndex), 0.25f) << preset;
    }
}

// In mode 3 the preset draws again at the end of each glide, until the
// glide is finished from outside.
TEST (HalvorPresets, AContinuousRandomPresetDrawsAfterEveryGlideUntilFinished)
{
    GlidingHalvor effect;
    effect.set ({ { H::interSpeedIndex, 0.0f } });
    effect.savePreset (15, 3);
    int states[16];
    std::vector<float> sizes;

    for (int glide = 0; glide < 4; ++glide)
    {
        effect.stepTo (1.0f);
        effect.getPresetStates (states);
        ASSERT_EQ (states[15], 3) << "glide " << glide;
        sizes.push_back (effect.value (H::sourceSizeIndex));
        effect.step(); // the next glide starts
    }

    std::sort (sizes.begin(), sizes.end());
    EXPECT_EQ (std::unique (sizes.begin(), sizes.end()), sizes.end()) << "a new draw each glide";

    effect.finishInterpolation();
    effect.getPresetStates (states);
    EXPECT_EQ (states[15], 0);
    const auto size = effect.value (H::sourceSizeIndex);
    effect.stepTo (1.0f);
    effect.step();
    EXPECT_EQ (effect.value (H::sourceSizeIndex), size);
}

//==============================================================================
TEST (HalvorPrograms, ANewBankHasItsNameHeaderSlotsAndSyncTable)
{
    QuietEffect<Halvor> effect;
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getProgramName (4), "Init Halvor");

    const auto& bank = effect.presetBanks[3];
    EXPECT_EQ (bank.header.layoutVersion, 1);
    EXPECT_EQ (bank.header.gain, textToGain ("0"));
    EXPECT_FLOAT_EQ (bank.header.interSpeed, 1.0f / 15.0f);
    EXPECT_EQ (bank.header.sound.trajA, 0.03125f);
    EXPECT_EQ (bank.header.sound.trajB, 0.0625f);
    EXPECT_EQ (bank.header.sound.speakersLayout, 0.03125f);
    EXPECT_EQ (bank.header.sound.editMode, 1.0f);
    EXPECT_EQ (bank.header.sound.sourceAperture, 0.5f);

    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (bank.superPresetSlots[k], k);

    const std::vector<int> syncable = { 2, 7, 12, 28, 34, 35, 36, 37 };

    for (int i = 0; i < H::numParameters; ++i)
        EXPECT_EQ (bank.syncRecords[i].syncable != 0, std::find (syncable.begin(), syncable.end(), i) != syncable.end()) << i;

    for (const auto& preset : bank.presets)
    {
        EXPECT_EQ (preset.state, 2);
        EXPECT_FLOAT_EQ (preset.interSpeed, 1.0f / 15.0f);
    }

    effect.changeProgramName (2, "A name of thirty characters...");
    EXPECT_EQ (effect.getProgramName (2), "A name of thirty charac");
    EXPECT_EQ (effect.presetBanks[2].name[23], 0);
}

TEST (HalvorPrograms, ASwitchKeepsEachProgramsValuesSlotsAndSync)
{
    GlidingHalvor effect;
    effect.setCurrentProgram (1);
    effect.set ({ { H::distanceIndex, 0.3f }, { H::speedIndex, 0.8f } });
    effect.setParameterSyncOn (H::speedIndex, true);
    effect.setSuperPresetSlot (4, -1);

    effect.setCurrentProgram (2);
    effect.set ({ { H::distanceIndex, 0.9f } });
    effect.setSuperPresetSlot (4, 11);
    EXPECT_FALSE (effect.isSyncOn (H::speedIndex));

    effect.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (effect.value (H::distanceIndex), 0.3f);
    EXPECT_EQ (effect.getSuperPresetSlot (4), -1);
    EXPECT_TRUE (effect.isSyncOn (H::speedIndex));

    effect.setCurrentProgram (2);
    EXPECT_FLOAT_EQ (effect.value (H::distanceIndex), 0.9f);
    EXPECT_EQ (effect.getSuperPresetSlot (4), 11);
}

// A program is saved with the values agitation moves around, not with
// where agitation has them at that moment.
TEST (HalvorPrograms, AStateKeepsTheAgitationCentres)
{
    GlidingHalvor effect;
    effect.set ({ { H::distanceIndex, 0.4f },
                  { H::gainAgitIndex + 5, agitationSelectorValue (true, 0) },
                  { H::agitation1AmplIndex, 1.0f },
                  { H::agitation1SpeedIndex, 1.0f },
                  { H::agitationIndex, 1.0f } });

    for (int i = 0; i < 400 && std::abs (effect.value (H::distanceIndex) - 0.4f) < 0.01f; ++i)
        effect.step();

    ASSERT_GT (std::abs (effect.value (H::distanceIndex) - 0.4f), 0.01f) << "agitation moves Distance";

    juce::MemoryBlock state;
    effect.getStateInformation (state);
    EXPECT_FLOAT_EQ (effect.presetBanks[0].header.sound.distance, 0.4f);
}
