// The 3-D spatialiser's presets on the framework's clock: loads and their
// glides, the super-slider over eight stored presets, the random presets 14
// and 15, and its five programs.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "Halvor3D.h"
#include "SpatialiserPresetsSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using H = Halvor3D;
using Values = RowValues;

using GlidingHalvor3D = GlidingSpatialiser<Halvor3D, H::speedIndex>;

const float slot3 = stepIndexToValue (3, 32), slot4 = stepIndexToValue (4, 32), slot10 = stepIndexToValue (10, 32), slot11 = stepIndexToValue (11, 32);

// What a glide switches at its middle, and Edit Mode, which switches at its end.
const Values switchedStart = { { H::trajAIndex, slot3 },
                               { H::trajBIndex, slot4 },
                               { H::speakersSetIndex, slot10 },
                               { H::sourcesSetIndex, slot10 },
                               { H::easingIndex, 5.0f / 39.0f },
                               { H::trajectoriesModeIndex, 0.0f },
                               { H::dopplerModeIndex, 0.0f },
                               { H::gainAgitIndex + 5, 0.0f } };
const Values switchedTarget = { { H::trajAIndex, slot4 },
                                { H::trajBIndex, slot3 },
                                { H::speakersSetIndex, slot11 },
                                { H::sourcesSetIndex, slot11 },
                                { H::easingIndex, 9.0f / 39.0f },
                                { H::trajectoriesModeIndex, stepIndexToValue (2, 4) },
                                { H::dopplerModeIndex, 1.0f },
                                { H::gainAgitIndex + 5, 3.0f / 7.0f } };

void expectValues (GlidingHalvor3D& effect, const Values& values, const char* where)
{
    for (const auto& [index, value] : values)
        EXPECT_NEAR (effect.value (index), value, 1.0e-6) << effect.getParameterDisplayName (index) << " " << where;
}
} // namespace

//==============================================================================
TEST (Halvor3DPresets, AGlideWithoutTimeEndsOnTheFirstTickMoreThanTwoTicksAfterTheLoad)
{
    GlidingHalvor3D effect;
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

// Over 60 ticks: continuous values glide, the switches follow the target
// from the middle on, Edit Mode only at the end, and a value the user moves
// keeps the user's value. At the end the super-slider stands at the slot of
// the loaded preset.
TEST (Halvor3DPresets, AGlideSwitchesAtItsMiddleEditModeAtItsEndAndKeepsAnEditedValue)
{
    GlidingHalvor3D effect;
    effect.store (5, switchedTarget);
    effect.store (5, { { H::editModeIndex, 0.0f }, { H::distanceIndex, 1.0f }, { H::mixIndex, 0.0f } });
    effect.set (switchedStart);
    effect.set ({ { H::editModeIndex, 1.0f }, { H::distanceIndex, 0.0f }, { H::mixIndex, 1.0f } });

    effect.savePreset (5, 0);
    effect.interpolationRate = 1.0f / 60.0f;
    effect.stepTo (0.2f);
    effect.setParameterFromEditor (H::mixIndex, 0.7f);

    effect.stepTo (0.45f);
    ASSERT_LT (effect.getInterpolationProgress(), 0.5f);
    expectValues (effect, switchedStart, "before the middle");
    EXPECT_NEAR (effect.value (H::distanceIndex), effect.getInterpolationProgress(), 1.0e-5);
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
    EXPECT_FLOAT_EQ (effect.value (H::superSliderIndex), 5.0f / 7.0f);
    EXPECT_EQ (effect.glideCrossings, 1);
}

TEST (Halvor3DPresets, LoadSpeedDecidesWhoseGlideTimeALoadTakes)
{
    for (const auto loadSpeed : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (loadSpeed);
        GlidingHalvor3D effect;
        effect.store (2, { { H::interSpeedIndex, 0.3f } });
        effect.set ({ { H::interSpeedIndex, 0.6f }, { H::loadSpeedIndex, loadSpeed } });
        effect.savePreset (2, 0);
        EXPECT_FLOAT_EQ (effect.value (H::interSpeedIndex), loadSpeed > 0.5f ? 0.3f : 0.6f);
        EXPECT_EQ (effect.value (H::loadSpeedIndex), loadSpeed) << "never the MIDI-learn parameter's doing";
    }
}

// Agitation holds trajectories, layouts and easing on a load and on a
// program change alike.
TEST (Halvor3DPresets, AgitationHoldsTheSelectionsOnALoadAndOnAProgramChange)
{
    for (const auto program : { false, true })
    {
        SCOPED_TRACE (program ? "program" : "preset");
        GlidingHalvor3D effect;
        loadWhileAgitating (effect, program, switchedTarget, switchedStart, H::agitationIndex, H::agitation1AmplIndex);

        for (const auto index : { H::trajAIndex, H::trajBIndex, H::speakersSetIndex, H::sourcesSetIndex, H::easingIndex })
            EXPECT_NEAR (effect.value (index), switchedStart[(size_t) (index - H::trajAIndex)].second, 1.0e-6) << effect.getParameterDisplayName (index);

        EXPECT_NEAR (effect.value (H::trajectoriesModeIndex), stepIndexToValue (2, 4), 1.0e-6) << "the modes go on";
    }
}

//==============================================================================
// Slots 0 to 7 hold presets 0 to 7, each with Distance k / 10, its own
// Easing and the sync of "Agitation 1 Speed" on for the odd ones.
TEST (Halvor3DPresets, TheSuperSliderMixesTheTwoNearestSlots)
{
    GlidingHalvor3D effect;

    for (int k = 0; k < 8; ++k)
    {
        effect.setParameterSyncOn (H::agitation1SpeedIndex, k % 2 == 1);
        effect.store (k, { { H::distanceIndex, (float) k / 10.0f }, { H::easingIndex, (float) k / 39.0f } });
    }

    struct Case
    {
        float position;
        int upper, lower;
        double lowerWeight; // of the lower slot's preset
        int switchesFrom;
    };

    const Case cases[] = {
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
        EXPECT_NEAR (effect.value (H::easingIndex), (float) c.switchesFrom / 39.0f, 1.0e-6);
        EXPECT_EQ (effect.isSyncOn (H::agitation1SpeedIndex), c.switchesFrom % 2 == 1) << "the weightier preset's sync";
    }
}

//==============================================================================
TEST (Halvor3DPresets, Preset15DrawsNewSoundsAroundTheCurrentGainAndMix)
{
    GlidingHalvor3D effect;
    effect.set ({ { H::interSpeedIndex, 0.0f }, { H::gainIndex, 0.3f }, { H::mixIndex, 0.6f } });
    const int drawn[] = { H::sourceSizeIndex, H::orientationZIndex, H::dravikVariationIndex, H::positionIndex };
    std::vector<float> first;

    for (int round = 0; round < 2; ++round)
    {
        effect.savePreset (15, 0);
        effect.stepTo (1.0f);
        std::vector<float> now;

        for (auto i : drawn)
            now.push_back (effect.value (i));

        if (round == 0)
            first = now;

        EXPECT_FLOAT_EQ (effect.value (H::gainIndex), 0.3f);
        EXPECT_FLOAT_EQ (effect.value (H::mixIndex), 0.6f);
    }

    for (size_t k = 0; k < std::size (drawn); ++k)
        EXPECT_NE (effect.value (drawn[k]), first[k]) << effect.getParameterDisplayName (drawn[k]);

    // One the user stored is loaded as it is.
    effect.store (15, { { H::sourceSizeIndex, 0.25f } });
    effect.setParameterValue (H::sourceSizeIndex, 0.75f);
    effect.savePreset (15, 0);
    effect.stepTo (1.0f);
    EXPECT_FLOAT_EQ (effect.value (H::sourceSizeIndex), 0.25f);
}

// The walk draws again at the end of each glide, each draw within 0.05 of
// where the walk began, until the status line ends it.
TEST (Halvor3DPresets, Preset14WalksWithinAStepOfWhereItsWalkBegan)
{
    GlidingHalvor3D effect;
    const Values start = { { H::interSpeedIndex, 0.0f }, { H::sourceSizeIndex, 0.5f }, { H::orientationZIndex, 0.4f }, { H::dravikVariationIndex, 0.6f }, { H::positionIndex, 0.5f } };
    effect.set (start);
    effect.savePreset (14, 3);
    int states[16];
    float furthest = 0.0f;

    for (int glide = 0; glide < 12; ++glide)
    {
        effect.stepTo (1.0f);
        effect.getPresetStates (states);
        ASSERT_EQ (states[14], 3) << "glide " << glide;

        for (size_t k = 1; k < start.size(); ++k)
        {
            const auto away = std::abs (effect.value (start[k].first) - start[k].second);
            EXPECT_LE (away, 0.05f + 1.0e-3f) << effect.getParameterDisplayName (start[k].first);
            furthest = std::max (furthest, away);
        }

        effect.step(); // the next glide starts
    }

    EXPECT_GT (furthest, 0.01f) << "the walk moves";

    effect.finishInterpolation();
    effect.getPresetStates (states);
    EXPECT_EQ (states[14], 0);
}

//==============================================================================
TEST (Halvor3DPrograms, ANewBankHasItsNameHeaderSlotsAndSyncTable)
{
    QuietEffect<Halvor3D> effect;
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getProgramName (4), "Init Halvor3D");

    const auto& bank = effect.presetBanks[3];
    EXPECT_EQ (bank.header.layoutVersion, 1);
    EXPECT_EQ (bank.header.gain, textToGain ("0"));
    EXPECT_EQ (bank.header.sound.trajA, 0.03125f);
    EXPECT_EQ (bank.header.sound.trajB, 0.0625f);
    EXPECT_EQ (bank.header.sound.editMode, 1.0f);

    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (bank.superPresetSlots[k], k);

    const std::vector<int> syncable = { 2, 7, 12, 13, 14, 39, 40, 41, 42 };

    for (int i = 0; i < H::numParameters; ++i)
        EXPECT_EQ (bank.syncRecords[i].syncable != 0, std::find (syncable.begin(), syncable.end(), i) != syncable.end()) << i;

    effect.changeProgramName (2, "A name of thirty characters..");
    EXPECT_EQ (effect.getProgramName (2), "A name of thirty charac");
}

TEST (Halvor3DPrograms, ASwitchKeepsEachProgramsValuesSlotsAndSync)
{
    GlidingHalvor3D effect;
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
TEST (Halvor3DPrograms, AStateKeepsTheAgitationCentres)
{
    GlidingHalvor3D effect;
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
