// The spatial granulator's presets on the framework's clock: the
// spatialisers' presets suite with its facts (loads and their glides, the
// random presets 14 and 15, its five programs), its factory table, the
// pitch a load rounds and the super-slider over two distant slots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HalvorGrain.h"
#include "SpatialiserPresetsSuite.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorGrain;
using Values = RowValues;
using GlidingGrain = GlidingSpatialiser<HalvorGrain, -1>;

// Constants in one source file are initialised from top to bottom, so these have to stay above the
// two lists that are built from them.
const float slot10 = stepIndexToValue (10, 32), slot11 = stepIndexToValue (11, 32);
// The generator is counted from 0: index 0 selects generator 1, and index 2 selects generator 3.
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
// Every row here has a value different from its value in the start list. That lets a check tell
// which side a value came from; a row that is equal on both sides would prove nothing.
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

// Reads a row's float out of a preset record by its byte offset. The copy through memcpy avoids
// reading the bytes through a pointer of another type. It suits only rows that the record stores
// as a four-byte float.
float presetField (const HalvorGrainPreset& preset, int row)
{
    float v;
    std::memcpy (&v, reinterpret_cast<const uint8_t*> (&preset) + halvorGrainPresetOffset (row), sizeof (v));
    return v;
}

SpatialiserPresetsFacts grainPresetsFacts()
{
    SpatialiserPresetsFacts f;
    f.name = "HalvorGrain";
    // Makes a new instance on each call, so the tests of the suite need not share one.
    f.make = []
    { return std::make_unique<GlidingGrain>(); };
    f.bankOffset = halvorGrainHeaderOffset;
    f.glidingRows = { H::densityIndex, H::motionIndex, H::agitationIndex };
    f.mixRow = H::mixIndex;
    f.switchedStart = switchedStart;
    f.switchedTarget = switchedTarget;
    f.heldRows = { H::speakersLayoutIndex, H::sourcesLayoutIndex };

    // The sixteen fields the random presets draw.
    f.random.drawn = { H::randomGainIndex, H::leftRightIndex, H::backFrontIndex, H::spreadIndex, H::numberOfGrainsIndex, H::grainEnvelopeIndex, H::randomPositionIndex, H::randomPitchIndex, H::durationIndex, H::randomDurationIndex, H::delayIndex, H::densityIndex, H::pitchIndex, H::randomDelayIndex, H::motionIndex, H::forwardBackwardIndex };
    // Both start values lie near an end of the range, 0.98 and 0.02, and both rows are among the
    // drawn ones. The kept rows below are all outside that list, so a random preset has to leave
    // them alone.
    f.random.start = { { H::leftRightIndex, 0.98f }, { H::densityIndex, 0.02f } };
    f.random.kept = { { H::gainIndex, 0.3f }, { H::mixIndex, 0.6f }, { H::agitation1AmplIndex, 0.2f } };
    f.random.changed = 12;

    // Row 2 is the interpolation speed; the other six are the duration, the delay and the four
    // agitation speeds, which the super-slider test below also switches.
    f.syncableRows = { 2, 13, 15, 29, 30, 31, 32 };
    f.programRow = H::densityIndex;
    f.programSyncedRow = H::durationIndex;
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (HalvorGrain, SpatialiserPresetsSuite, testing::Values (grainPresetsFacts()), SpatialiserPresetsFacts::nameOf);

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

    // The comparison is exact: the table's float must be the very one the row's parser makes from
    // the text. A change to a parser's scale therefore has to reach the factory table too.
    for (const auto& c : cases)
        EXPECT_EQ (presetField (effect.livePresets[(size_t) c.preset], c.row), effect.getParameterValueFromText (c.row, c.text)) << c.preset << " " << effect.getParameterDisplayName (c.row);

    // In the units the rows show.
    const auto& eleven = effect.livePresets[11];
    EXPECT_EQ (HalvorGrain::pairsForValue (presetField (eleven, H::numberOfGrainsIndex)), 21);
    EXPECT_NEAR (halvorGrainDurationSecondsOf (presetField (eleven, H::durationIndex)), 0.005, 1.0e-4);
    // The gain row is linear in decibels: 6 * value - 4.8 is the level divided by 20. For -9 dB
    // that is -0.45, so the stored value is 4.35 / 6 = 0.725, and 0 dB lies at 0.8.
    EXPECT_NEAR (6.0f * presetField (eleven, H::gainIndex) - 4.8f, -9.0f / 20.0f, 1.0e-4) << "−9 dB";
    EXPECT_NEAR (presetField (effect.livePresets[0], H::pitchIndex), 0.5f, 1.0e-6) << "0 semitones";

    // Generator 1 agitates what the table switches on, and nothing else.
    const int selectorsOn[] = { H::mixAgitIndex + 6, H::mixAgitIndex + 7, H::mixAgitIndex + 1 }; // Left/Right, Back/Front, Gain

    for (int i = H::mixAgitIndex; i < H::numParameters; ++i)
    {
        // These two continuous rows lie among the selectors in the numbering, so the loop has to
        // step over them.
        if (i == H::motionIndex || i == H::forwardBackwardIndex)
            continue;

        const auto on = std::find (std::begin (selectorsOn), std::end (selectorsOn), i) != std::end (selectorsOn);
        EXPECT_EQ (presetField (eleven, i), on ? selectorOn : 0.0f) << effect.getParameterDisplayName (i);
    }

    EXPECT_EQ (presetField (eleven, H::agitationIndex), 1.0f);
    EXPECT_EQ (presetField (effect.livePresets[9], H::mixAgitIndex + 4), selectorOn) << "Number of grains Agit";
    EXPECT_EQ (presetField (effect.livePresets[7], H::randomPitchModeIndex), 1.0f);

    // What every record holds alike (the suite checks the state words,
    // glide times and sync tables).
    for (int p = 0; p < 16; ++p)
    {
        SCOPED_TRACE (p);
        const auto& preset = effect.livePresets[(size_t) p];
        EXPECT_EQ (preset.mix, 1.0f);
        EXPECT_FLOAT_EQ (presetField (preset, H::spreadIndex), 0.3f);
        // The factory records hold step 4 of the 32 for the speakers and step 1 for the sources.
        // The speakers' step is not the 3 that a fresh instance keeps in its bank header's sound.
        EXPECT_FLOAT_EQ (presetField (preset, H::speakersLayoutIndex), 4.0f / 31.0f);
        EXPECT_FLOAT_EQ (presetField (preset, H::sourcesLayoutIndex), 1.0f / 31.0f);
        EXPECT_EQ (presetField (preset, H::holdIndex), 0.0f);
        EXPECT_EQ (presetField (preset, H::motionIndex), 0.0f);
        EXPECT_EQ (presetField (preset, H::agitation1AmplIndex + 2), 0.0f);
        // Compares the records byte for byte, so fields that no check above names have to agree as
        // well.
        EXPECT_EQ (std::memcmp (&preset, &effect.presetBanks[4].presets[p], sizeof (preset)), 0) << "every bank alike";
    }
}

//==============================================================================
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
        // Writes 0.51 straight into the record, past the setter, which would round it in chromatic
        // mode. The record then holds a pitch that only the load can round.
        std::memcpy (reinterpret_cast<uint8_t*> (&effect.livePresets[4]) + halvorGrainPresetOffset (H::pitchIndex), &pitch, 4);
        // The live mode is set to the opposite of the stored one, so rounding by the mode in force
        // before the load would fail. The live pitch of 0.2 is far from both expected results,
        // which shows that the pitch comes from the preset.
        effect.set ({ { H::pitchModeIndex, chromatic ? 0.0f : 1.0f }, { H::pitchIndex, 0.2f } });
        effect.savePreset (4, 0);
        effect.stepTo (1.0f);
        // In a chromatic preset 0.51 * 24 = 12.24 is rounded to 12, which gives 0.5; a continuous
        // one keeps 0.51. The grain manager must hold the same value as the row.
        EXPECT_FLOAT_EQ (effect.value (H::pitchIndex), chromatic ? 12.0f / 24.0f : 0.51f);
        EXPECT_FLOAT_EQ (effect.getGrainManager().settings.pitch.load(), effect.value (H::pitchIndex));
    }
}

//==============================================================================
// Slots {0: preset 3, 1..6 empty, 7: preset 9}: at 0.5 the two mix equally,
// and the switch-like values and the sync of 13, 15 and 29 to 32 come from
// preset 3 (a weight of 0.5 is not below it).
TEST (HalvorGrainPresets, TheSuperSliderMixesTheSlotsOnEitherSideOfTheEmptyOnes)
{
    GlidingGrain effect;
    const std::vector<int> synced = { H::durationIndex, H::delayIndex, H::agitation1SpeedIndex, H::agitation1SpeedIndex + 1, H::agitation1SpeedIndex + 2, H::agitation1SpeedIndex + 3 };

    // The sync is switched before each store so that it goes into that preset. Preset 9 comes
    // last, which leaves the live rows unsynced and at the start values, so what is found on them
    // at the end must have been fetched from preset 3.
    for (const auto preset : { 3, 9 })
    {
        for (auto row : synced)
            effect.setParameterSyncOn (row, preset == 3);

        effect.store (preset, preset == 3 ? switchedTarget : switchedStart);
        // The second store adds its two values to the same preset and leaves the switched rows of
        // the first one in place.
        effect.store (preset, { { H::densityIndex, preset == 3 ? 0.2f : 0.6f }, { H::randomGainIndex, preset == 3 ? 0.9f : 0.1f } });
    }

    effect.setSuperPresetSlot (0, 3);

    // A slot of -1 is empty. At 0.5 the slider stands at 3.5 on the scale of slots 0 to 7, between
    // two empty ones, so the nearest filled slots on either side are 0 and 7, each with a weight
    // of 3.5 / 7 = 0.5.
    for (int k = 1; k < 7; ++k)
        effect.setSuperPresetSlot (k, -1);

    effect.setSuperPresetSlot (7, 9);
    effect.setParameterValue (H::superSliderIndex, 0.0f); // arms it
    effect.setParameterValue (H::superSliderIndex, 0.5f);

    // Half of each preset: 0.5 * 0.2 + 0.5 * 0.6 = 0.4 for the density, and 0.5 * 0.9 + 0.5 * 0.1
    // = 0.5 for the random gain.
    EXPECT_NEAR (effect.value (H::densityIndex), 0.4f, 1.0e-5);
    EXPECT_NEAR (effect.value (H::randomGainIndex), 0.5f, 1.0e-5);
    expectValues (effect, switchedTarget, "from preset 3");

    for (auto row : synced)
        EXPECT_TRUE (effect.isSyncOn (row)) << effect.getParameterDisplayName (row);
}
