// The spatial granulator's presets on the framework's clock: its factory
// table, loads and their glides, the random presets 14 and 15, the
// super-slider over two distant slots, and its five programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HalvorGrain.h"
#include "SpatialiserPresetsSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorGrain;
using Values = RowValues;
using GlidingGrain = GlidingSpatialiser<HalvorGrain, -1>;

const float slot10 = stepIndexToValue (10, 32), slot11 = stepIndexToValue (11, 32);
const float selectorOn = agitationSelectorValue (true, 0), selectorOnThree = agitationSelectorValue (true, 2);

// What a glide switches at its middle: both layouts, Hold, both pitch
// modes and selectors.
const Values switchedStart = { { H::speakersLayoutIndex, slot10 },
                               { H::sourcesLayoutIndex, slot10 },
                               { H::holdIndex, 0.0f },
                               { H::pitchModeIndex, 0.0f },
                               { H::randomPitchModeIndex, 0.0f },
                               { H::mixAgitIndex + 3, 0.0f },
                               { H::forwardAgitIndex, 0.0f } };
const Values switchedTarget = { { H::speakersLayoutIndex, slot11 },
                                { H::sourcesLayoutIndex, slot11 },
                                { H::holdIndex, 1.0f },
                                { H::pitchModeIndex, 1.0f },
                                { H::randomPitchModeIndex, 1.0f },
                                { H::mixAgitIndex + 3, selectorOn },
                                { H::forwardAgitIndex, selectorOnThree } };

void expectValues (GlidingGrain& effect, const Values& values, const char* where)
{
    for (const auto& [index, value] : values)
        EXPECT_NEAR (effect.value (index), value, 1.0e-6) << effect.getParameterDisplayName (index) << " " << where;
}

float presetField (const HalvorGrainPreset& preset, int row)
{
    float v;
    std::memcpy (&v, reinterpret_cast<const uint8_t*> (&preset) + halvorGrainPresetOffset (row), sizeof (v));
    return v;
}

// The sixteen fields that random presets draw.
const int drawnRows[] = { H::randomGainIndex, H::leftRightIndex, H::backFrontIndex, H::spreadIndex, H::numberOfGrainsIndex, H::grainEnvelopeIndex, H::randomPositionIndex, H::randomPitchIndex, H::durationIndex, H::randomDurationIndex, H::delayIndex, H::densityIndex, H::pitchIndex, H::randomDelayIndex, H::motionIndex, H::forwardBackwardIndex };

std::vector<float> drawnValues (GlidingGrain& effect)
{
    std::vector<float> v;

    for (auto i : drawnRows)
        v.push_back (effect.value (i));

    return v;
}
} // namespace

//==============================================================================
// Rows of the table, read through the rows' own parsers and checked in the
// units they show.
TEST (HalvorGrainPresets, TheFactoryTableThroughTheRowsParsers)
{
    QuietEffect<HalvorGrain> effect;

    struct Case
    {
        int preset, row;
        const char* text;
    };

    const Case cases[] = {
        { 0, H::numberOfGrainsIndex, "1" },
        { 0, H::grainEnvelopeIndex, "79" },
        { 0, H::durationIndex, "2" },
        { 0, H::randomDelayIndex, "80" },
        { 0, H::pitchIndex, "0" },
        { 0, H::leftRightIndex, "0" },
        { 3, H::numberOfGrainsIndex, "50" },
        { 3, H::randomGainIndex, "86" },
        { 7, H::randomPitchIndex, "83" },
        { 11, H::gainIndex, "-9" },
        { 11, H::numberOfGrainsIndex, "21" },
        { 11, H::durationIndex, ".005" },
        { 11, H::delayIndex, ".3" },
        { 11, H::agitation1AmplIndex, "30" },
        { 11, H::agitation1SpeedIndex, ".5" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (presetField (effect.livePresets[(size_t) c.preset], c.row), effect.getParameterValueFromText (c.row, c.text)) << c.preset << " " << effect.getParameterDisplayName (c.row);

    // In the units the rows show.
    const auto& eleven = effect.livePresets[11];
    EXPECT_EQ (HalvorGrain::pairsForValue (presetField (eleven, H::numberOfGrainsIndex)), 21);
    EXPECT_NEAR (halvorGrainDurationSecondsOf (presetField (eleven, H::durationIndex)), 0.005, 1.0e-4);
    EXPECT_NEAR (6.0f * presetField (eleven, H::gainIndex) - 4.8f, -9.0f / 20.0f, 1.0e-4) << "−9 dB";
    EXPECT_NEAR (presetField (effect.livePresets[0], H::pitchIndex), 0.5f, 1.0e-6) << "0 semitones";

    // Generator 1 agitates what the table switches on, and nothing else.
    const int selectorsOn[] = { H::mixAgitIndex + 6, H::mixAgitIndex + 7, H::mixAgitIndex + 1 }; // Left/Right, Back/Front, Gain

    for (int i = H::mixAgitIndex; i < H::numParameters; ++i)
    {
        if (i == H::motionIndex || i == H::forwardBackwardIndex)
            continue;

        const auto on = std::find (std::begin (selectorsOn), std::end (selectorsOn), i) != std::end (selectorsOn);
        EXPECT_EQ (presetField (eleven, i), on ? selectorOn : 0.0f) << effect.getParameterDisplayName (i);
    }

    EXPECT_EQ (presetField (eleven, H::agitationIndex), 1.0f);
    EXPECT_EQ (presetField (effect.livePresets[9], H::mixAgitIndex + 4), selectorOn) << "Number of grains Agit";
    EXPECT_EQ (presetField (effect.livePresets[7], H::randomPitchModeIndex), 1.0f);

    // What every record holds alike.
    const std::vector<int> syncable = { 2, 13, 15, 29, 30, 31, 32 };

    for (int p = 0; p < 16; ++p)
    {
        SCOPED_TRACE (p);
        const auto& preset = effect.livePresets[(size_t) p];
        EXPECT_EQ (preset.state, 2);
        EXPECT_EQ (preset.mix, 1.0f);
        EXPECT_FLOAT_EQ (presetField (preset, H::spreadIndex), 0.3f);
        EXPECT_FLOAT_EQ (presetField (preset, H::speakersLayoutIndex), 4.0f / 31.0f);
        EXPECT_FLOAT_EQ (presetField (preset, H::sourcesLayoutIndex), 1.0f / 31.0f);
        EXPECT_FLOAT_EQ (preset.interSpeed, 1.0f / 15.0f);
        EXPECT_EQ (presetField (preset, H::holdIndex), 0.0f);
        EXPECT_EQ (presetField (preset, H::motionIndex), 0.0f);
        EXPECT_EQ (presetField (preset, H::agitation1AmplIndex + 2), 0.0f);

        for (int i = 0; i < H::numParameters; ++i)
            EXPECT_EQ (preset.syncRecords[i].syncable != 0, std::find (syncable.begin(), syncable.end(), i) != syncable.end()) << i;

        EXPECT_EQ (std::memcmp (&preset, &effect.presetBanks[4].presets[p], sizeof (preset)), 0) << "every bank alike";
    }
}

//==============================================================================
TEST (HalvorGrainPresets, AGlideWithoutTimeEndsOnTheFirstStep)
{
    GlidingGrain effect;
    effect.setParameterValue (H::interSpeedIndex, 0.0f);
    effect.store (3, { { H::densityIndex, 0.8f } });
    effect.setParameterValue (H::densityIndex, 0.2f);
    effect.savePreset (3, 0);

    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_FLOAT_EQ (effect.value (H::densityIndex), 0.8f);
}

// Over 60 ticks: continuous values glide, switch-like ones follow the target
// from the middle on, a value the user moves keeps the user's value, and at
// the end the super-slider stands at the slot of the loaded preset.
TEST (HalvorGrainPresets, AGlideBlendsSwitchesAtItsMiddleAndKeepsAnEditedValue)
{
    GlidingGrain effect;
    effect.setSuperPresetSlot (2, 5);
    effect.setSuperPresetSlot (5, 9);
    effect.store (5, switchedTarget);
    effect.store (5, { { H::densityIndex, 1.0f }, { H::motionIndex, 1.0f }, { H::mixIndex, 0.0f }, { H::agitationIndex, 1.0f } });
    effect.set (switchedStart);
    effect.set ({ { H::densityIndex, 0.0f }, { H::motionIndex, 0.0f }, { H::mixIndex, 1.0f }, { H::agitationIndex, 0.0f } });

    effect.savePreset (5, 0);
    effect.interpolationRate = 1.0f / 60.0f;
    effect.stepTo (0.2f);
    effect.setParameterFromEditor (H::mixIndex, 0.7f);

    effect.stepTo (0.45f);
    ASSERT_LT (effect.getInterpolationProgress(), 0.5f);
    expectValues (effect, switchedStart, "before the middle");

    for (const auto row : { H::densityIndex, H::motionIndex, H::agitationIndex })
        EXPECT_NEAR (effect.value (row), effect.getInterpolationProgress(), 1.0e-5) << effect.getParameterDisplayName (row);

    effect.stepTo (0.5f);
    expectValues (effect, switchedTarget, "after the middle");
    EXPECT_EQ (effect.getLayouts().currentLayout.getCount(), 1);

    effect.stepTo (1.0f);
    EXPECT_FLOAT_EQ (effect.value (H::densityIndex), 1.0f);
    EXPECT_FLOAT_EQ (effect.value (H::mixIndex), 0.7f) << "the user's Mix";
    EXPECT_FLOAT_EQ (effect.value (H::superSliderIndex), 2.0f / 7.0f);
}

TEST (HalvorGrainPresets, LoadSpeedDecidesWhoseGlideTimeALoadTakes)
{
    for (const auto loadSpeed : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (loadSpeed);
        GlidingGrain effect;
        effect.store (2, { { H::interSpeedIndex, 0.3f } });
        effect.setParameterSyncOn (H::interSpeedIndex, true);
        effect.set ({ { H::interSpeedIndex, 0.6f }, { H::loadSpeedIndex, loadSpeed } });
        effect.savePreset (2, 0);
        EXPECT_NEAR (effect.value (H::interSpeedIndex), loadSpeed > 0.5f ? 0.3f : effect.quantiseToSync (H::interSpeedIndex, 0.6f), 1.0e-6);
        EXPECT_EQ (effect.isSyncOn (H::interSpeedIndex), loadSpeed < 0.5f) << "its sync stays unless the preset's time is taken";

        // A factory preset glides over its own 1/15.
        effect.savePreset (7, 0);

        if (loadSpeed > 0.5f)
        {
            EXPECT_NEAR (effect.value (H::interSpeedIndex), 1.0f / 15.0f, 1.0e-6);
        }
    }
}

// Agitation holds both layouts on a load and on a program change alike;
// the rest goes in.
TEST (HalvorGrainPresets, AgitationHoldsTheLayoutsOnALoadAndOnAProgramChange)
{
    for (const auto program : { false, true })
    {
        SCOPED_TRACE (program ? "program" : "preset");
        GlidingGrain effect;
        loadWhileAgitating (effect, program, switchedTarget, switchedStart, H::agitationIndex, H::agitation1AmplIndex);
        EXPECT_NEAR (effect.value (H::speakersLayoutIndex), slot10, 1.0e-6);
        EXPECT_NEAR (effect.value (H::sourcesLayoutIndex), slot10, 1.0e-6);
        EXPECT_EQ (effect.getLayouts().currentLayout.getCount(), 2);
        EXPECT_EQ (effect.value (H::holdIndex), 1.0f) << "Hold goes in";
    }
}

// A preset of continuous pitch loaded in chromatic mode keeps its pitch;
// one of chromatic pitch rounds it.
TEST (HalvorGrainPresets, ALoadedPitchIsRoundedByTheLoadedPitchMode)
{
    for (const auto chromatic : { false, true })
    {
        SCOPED_TRACE (chromatic);
        GlidingGrain effect;
        effect.setParameterValue (H::interSpeedIndex, 0.0f);
        effect.store (4, { { H::pitchModeIndex, chromatic ? 1.0f : 0.0f } });
        const auto pitch = 0.51f;
        std::memcpy (reinterpret_cast<uint8_t*> (&effect.livePresets[4]) + halvorGrainPresetOffset (H::pitchIndex), &pitch, 4);
        effect.set ({ { H::pitchModeIndex, chromatic ? 0.0f : 1.0f }, { H::pitchIndex, 0.2f } });
        effect.savePreset (4, 0);
        effect.stepTo (1.0f);
        EXPECT_FLOAT_EQ (effect.value (H::pitchIndex), chromatic ? 12.0f / 24.0f : 0.51f);
        EXPECT_FLOAT_EQ (effect.getGrainManager().settings.pitch.load(), effect.value (H::pitchIndex));
    }
}

//==============================================================================
// 14 moves its sixteen fields by at most 0.05 within 0..1, 15 draws them
// anywhere; every other field stays.
TEST (HalvorGrainPresets, RandomPresetsDrawTheirSixteenFieldsAndLeaveTheRest)
{
    for (const auto preset : { 14, 15 })
    {
        SCOPED_TRACE (preset);
        GlidingGrain effect;
        const Values kept = { { H::gainIndex, 0.3f }, { H::mixIndex, 0.6f }, { H::agitation1AmplIndex, 0.2f } };
        effect.set ({ { H::interSpeedIndex, 0.0f }, { H::leftRightIndex, 0.98f }, { H::densityIndex, 0.02f } });
        effect.set (kept);

        const auto before = drawnValues (effect);
        effect.savePreset (preset, 0);
        effect.stepTo (1.0f);
        const auto after = drawnValues (effect);
        auto changed = 0, far = 0;

        for (size_t k = 0; k < after.size(); ++k)
        {
            EXPECT_GE (after[k], 0.0f);
            EXPECT_LE (after[k], 1.0f);
            changed += after[k] != before[k] ? 1 : 0;
            far += std::abs (after[k] - before[k]) > 0.05f + 1.0e-5f ? 1 : 0;

            if (preset == 14)
            {
                EXPECT_LE (std::abs (after[k] - before[k]), 0.05f + 1.0e-5f) << effect.getParameterDisplayName (drawnRows[k]);
            }
        }

        EXPECT_GE (changed, 12);

        if (preset == 15)
        {
            EXPECT_GE (far, 8) << "drawn anywhere";
        }

        expectValues (effect, kept, "kept");
    }
}

TEST (HalvorGrainPresets, TwoLoadsOf15GoToTwoPlacesUnlessItIsStored)
{
    for (const auto stored : { false, true })
    {
        SCOPED_TRACE (stored);
        GlidingGrain effect;
        effect.setParameterValue (H::interSpeedIndex, 0.0f);

        if (stored)
            effect.store (15, { { H::randomPositionIndex, 0.25f } });

        std::vector<std::vector<float>> destinations;

        for (int load = 0; load < 2; ++load)
        {
            effect.savePreset (15, 0);
            effect.stepTo (1.0f);
            destinations.push_back (drawnValues (effect));
        }

        EXPECT_EQ (destinations[0] == destinations[1], stored);

        if (stored)
        {
            EXPECT_FLOAT_EQ (effect.value (H::randomPositionIndex), 0.25f);
        }
    }
}

// In mode 3 the preset loads again at the end of each glide, until the
// glide is finished from outside.
TEST (HalvorGrainPresets, AContinuousRandomPresetReloadsAfterEveryGlideUntilFinished)
{
    GlidingGrain effect;
    effect.setParameterValue (H::interSpeedIndex, 0.0f);
    effect.savePreset (15, 3);
    int states[16];
    std::vector<float> densities;

    for (int glide = 0; glide < 4; ++glide)
    {
        effect.stepTo (1.0f);
        effect.getPresetStates (states);
        ASSERT_EQ (states[15], 3) << "glide " << glide;
        densities.push_back (effect.value (H::densityIndex));
        effect.step(); // the next glide starts
    }

    std::sort (densities.begin(), densities.end());
    EXPECT_EQ (std::unique (densities.begin(), densities.end()), densities.end()) << "a new draw each glide";

    effect.finishInterpolation();
    effect.getPresetStates (states);
    EXPECT_EQ (states[15], 0);
    const auto density = effect.value (H::densityIndex);
    effect.stepTo (1.0f);
    effect.step();
    EXPECT_EQ (effect.value (H::densityIndex), density);
}

//==============================================================================
// Slots {0: preset 3, 1..6 empty, 7: preset 9}: at 0.5 the two mix equally,
// and the switch-like values and the sync of 13, 15 and 29 to 32 come from
// preset 3 (a weight of 0.5 is not below it).
TEST (HalvorGrainPresets, TheSuperSliderMixesTheSlotsOnEitherSideOfTheEmptyOnes)
{
    GlidingGrain effect;
    const std::vector<int> synced = { H::durationIndex, H::delayIndex, H::agitation1SpeedIndex, H::agitation1SpeedIndex + 1, H::agitation1SpeedIndex + 2, H::agitation1SpeedIndex + 3 };

    for (const auto preset : { 3, 9 })
    {
        for (auto row : synced)
            effect.setParameterSyncOn (row, preset == 3);

        effect.store (preset, preset == 3 ? switchedTarget : switchedStart);
        effect.store (preset, { { H::densityIndex, preset == 3 ? 0.2f : 0.6f }, { H::randomGainIndex, preset == 3 ? 0.9f : 0.1f } });
    }

    effect.setSuperPresetSlot (0, 3);

    for (int k = 1; k < 7; ++k)
        effect.setSuperPresetSlot (k, -1);

    effect.setSuperPresetSlot (7, 9);
    effect.setParameterValue (H::superSliderIndex, 0.0f); // arms it
    effect.setParameterValue (H::superSliderIndex, 0.5f);

    EXPECT_NEAR (effect.value (H::densityIndex), 0.4f, 1.0e-5);
    EXPECT_NEAR (effect.value (H::randomGainIndex), 0.5f, 1.0e-5);
    expectValues (effect, switchedTarget, "from preset 3");

    for (auto row : synced)
        EXPECT_TRUE (effect.isSyncOn (row)) << effect.getParameterDisplayName (row);
}

//==============================================================================
TEST (HalvorGrainPrograms, ANewBankHasItsNameSlotsAndEditorSize)
{
    QuietEffect<HalvorGrain> effect;
    EXPECT_EQ (effect.getNumPrograms(), 5);

    for (int b = 0; b < 5; ++b)
    {
        const auto& bank = effect.presetBanks[(size_t) b];
        EXPECT_EQ (effect.getProgramName (b), "Init HalvorGrain");
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (bank.editorHeight, 0);

        for (int k = 0; k < 8; ++k)
            EXPECT_EQ (bank.superPresetSlots[k], k);
    }

    effect.changeProgramName (2, "A name of thirty characters...");
    EXPECT_EQ (effect.getProgramName (2), "A name of thirty charac");
    EXPECT_EQ (effect.presetBanks[2].name[23], 0);
}

TEST (HalvorGrainPrograms, ASwitchKeepsEachProgramsValuesSlotsAndSync)
{
    GlidingGrain effect;
    effect.setCurrentProgram (1);
    effect.set ({ { H::densityIndex, 0.3f }, { H::durationIndex, 0.8f } });
    effect.setParameterSyncOn (H::durationIndex, true);
    effect.setSuperPresetSlot (4, -1);

    effect.setCurrentProgram (2);
    EXPECT_EQ (effect.presetBanks[1].superPresetSlots[4], -1) << "the live slots stored into the bank left";
    effect.set ({ { H::densityIndex, 0.9f } });
    effect.setSuperPresetSlot (4, 11);
    EXPECT_FALSE (effect.isSyncOn (H::durationIndex));

    effect.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (effect.value (H::densityIndex), 0.3f);
    EXPECT_EQ (effect.getSuperPresetSlot (4), -1);
    EXPECT_TRUE (effect.isSyncOn (H::durationIndex));

    effect.setCurrentProgram (2);
    EXPECT_FLOAT_EQ (effect.value (H::densityIndex), 0.9f);
    EXPECT_EQ (effect.getSuperPresetSlot (4), 11);
}
