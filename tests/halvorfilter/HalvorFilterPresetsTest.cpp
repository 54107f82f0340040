// The filter bank's presets on the framework's clock: the factory table
// read at the process's rate, recalls and their glides, the super-slider,
// the wandering presets 14 and 15, the depths' storage order and its five
// programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ChunkBytes.h"
#include "HalvorFilter.h"
#include "HalvorFilterValues.h"
#include "SpatialiserPresetsSupport.h"
#include "values/SpatialValues.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorFilter;
using namespace HalvorFilterValues;

// Band 1's Rotation stays at a stop, so that Angle 1 stands still.
using GlidingFilter = GlidingSpatialiser<HalvorFilter, H::rotationIndex>;

// The Speakers Layout row has 32 steps, so these are the values of steps 10 and 11. Both differ
// from the factory records' 4/31, so a test can tell whose layout is in play.
const float slot10 = stepIndexToValue (10, 32), slot11 = stepIndexToValue (11, 32);
// The depth selectors stand in groups of four, one row for each generator. The second group
// belongs to Width, so the offset of 4 gives its selector for the first generator.
const int widthAgit1 = H::centreAgitIndex + 4;

// The rows expected to be able to follow the tempo: the glide time plus four groups of four, 17 in
// all. The sync table tests compare in both directions, so a row missing here fails just as a
// surplus one does.
std::vector<int> syncableRows()
{
    std::vector<int> rows { H::interSpeedIndex };

    for (const auto first : { H::stereoRotationIndex, H::rotationIndex, H::delayIndex, H::agitation1SpeedIndex })
        for (int k = 0; k < 4; ++k)
            rows.push_back (first + k);

    return rows;
}

// Reads the four bytes the current program stores for a row, not the value the effect reports. The
// two can differ while agitation runs, since the reported value moves and the stored one is the
// centre it moves around. The copy through memcpy reads the float at a byte offset without casting
// the pointer to a float.
float liveWord (H& effect, int index)
{
    float v;
    std::memcpy (&v, reinterpret_cast<const uint8_t*> (&effect.presetBanks[(size_t) effect.getCurrentProgram()].live) + H::liveOffset (index), 4);
    return v;
}

class HalvorFilterPresets : public testing::Test
{
protected:
    // The sample rate is global to the process and a test below changes it, so it is set both
    // before and after each test. Without the second call a 48000 would leak into whatever runs
    // next.
    void SetUp() override { setGlobalSampleRate (44100); }
    void TearDown() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
TEST_F (HalvorFilterPresets, TheFactoryTableIsReadThroughTheRowsParsers)
{
    QuietEffect<HalvorFilter> effect;
    // A reference into the effect, which stays alive to the end of the test. These values were
    // built at 44100 and are compared further down with those of a second effect.
    const auto& p3 = effect.livePresets[3];

    // Where a row has a text parser, the expected value comes from that parser rather than from a
    // number, so the table is checked against what a user would get by typing the same text. Angle
    // counts turns around 0.5: band 2 at 30 degrees below the middle is 0.5 - 30/360 = 0.4166667.
    const struct
    {
        const char* field;
        float value, expected;
    } band1[] = {
        { "centre", p3.bands.centre[0], textToCentreFrequency ("1300") },
        { "width", p3.bands.width[0], 0.53f },
        { "stereo rotation", p3.bands.stereoRotation[0], rotationSpeedFromText (".04") },
        { "stereo size", p3.bands.stereoSize[0], 0.53f },
        { "state", p3.bands.mute[0], 1.0f },
        { "gain", p3.bands.bandGain[0], 0.8f },
        { "radius", p3.bands.radius[0], 0.22f },
        { "angle", p3.bands.angle[0], 0.5f },
        { "rotation", p3.bands.rotation[0], 0.5f },
        { "delay", p3.bands.delay[0], 0.0f },
        { "band 2's state", p3.bands.mute[1], 0.0f },
        { "band 2's angle", p3.bands.angle[1], 0.5f - 30.0f / 360.0f },
        { "agitation", p3.agitation, 1.0f },
        { "amplitude 1", p3.agitationAmplitudes[0], textToAgitationAmount ("20") },
        { "speed 1", p3.agitationSpeeds[0], textToAgitationSpeed ("1.4") },
        { "Center Agit 1", p3.depths[centreDepth][0], 1.0f },
        { "Width Agit 1", p3.depths[widthDepth][0], 1.0f },
        { "Center Agit 2", p3.depths[centreDepth][1], 0.0f },
        { "Delay Agit 1", p3.depths[delayDepth][0], 0.0f },
    };

    for (const auto& f : band1)
        EXPECT_NEAR (f.value, f.expected, 1.0e-6) << f.field;

    // The texts the rows show come back from the values.
    EXPECT_EQ (effect.getTextForParameterValue (H::centreIndex, p3.bands.centre[0], 20).trim(), "1300 Hz");
    // The gain scale spans 120 dB with 0 dB at 96/120 = 0.8, so -20 dB is 76/120, about 0.6333.
    EXPECT_NEAR (effect.livePresets[4].bands.bandGain[1], (96.0 - 20.0) / 120.0, 1.0e-6) << "-20 dB";
    EXPECT_NEAR (delayValueToSeconds (effect.livePresets[11].bands.delay[0]), 2.7, 1.0e-3);
    // The first index of depths picks the target and the second the generator, so this is
    // generator 1 on Delay and the next line is generator 4 on Width.
    EXPECT_EQ (effect.livePresets[8].depths[delayDepth][0], 1.0f);
    EXPECT_EQ (effect.livePresets[10].depths[widthDepth][3], 1.0f);

    // The centres follow the rate the presets are built at.
    setGlobalSampleRate (48000);
    // The effect must be constructed after the rate change, because the table is converted while
    // the presets are built. The first effect keeps the values it made at 44100.
    QuietEffect<HalvorFilter> at48k;
    // The same 1300 Hz is a different position on the row at each rate, so the stored numbers must
    // differ while the text read back at the new rate agrees.
    EXPECT_NE (at48k.livePresets[3].bands.centre[0], p3.bands.centre[0]);
    EXPECT_EQ (at48k.getTextForParameterValue (H::centreIndex, at48k.livePresets[3].bands.centre[0], 20).trim(), "1300 Hz");
}

// The records are read from the last of the five banks and then compared with the working presets,
// so the test also shows that a bank nobody has selected was filled with the same table.
TEST_F (HalvorFilterPresets, EveryFactoryRecordSharesTheGlobalsAndSyncTable)
{
    QuietEffect<HalvorFilter> effect;
    const auto syncable = syncableRows();

    for (int k = 0; k < 16; ++k)
    {
        SCOPED_TRACE (k);
        const auto& p = effect.presetBanks[4].presets[k];
        EXPECT_EQ (p.state, 2);
        EXPECT_FLOAT_EQ (p.gain, 0.8f);
        EXPECT_EQ (p.mix, 1.0f);
        EXPECT_FLOAT_EQ (p.spread, 0.3f);
        // Step 4 of a row with 32 steps, where the last step, 31, stands for 1.0.
        EXPECT_FLOAT_EQ (p.speakersLayout, 4.0f / 31.0f);
        EXPECT_FLOAT_EQ (p.interSpeed, 1.0f / 15.0f);
        // The sum stands in for three checks: with no negative selector values it is zero just
        // when all three are zero. The loop below does the same for amplitude and speed of
        // generators 2 to 4.
        EXPECT_EQ (p.mixAgit + p.gainAgit + p.spreadAgit, 0.0f);

        for (int g = 1; g < 4; ++g)
            EXPECT_EQ (p.agitationAmplitudes[g] + p.agitationSpeeds[g], 0.0f);

        for (int i = 0; i < H::numParameters; ++i)
            EXPECT_EQ (p.syncRecords[i].syncable != 0, std::find (syncable.begin(), syncable.end(), i) != syncable.end()) << i;

        // The comparison is byte for byte over the whole record, padding included, so the two must
        // come from the same image and not merely hold equal fields.
        EXPECT_EQ (std::memcmp (&p, &effect.livePresets[(size_t) k], sizeof (p)), 0) << "the working preset";
    }

    // Preset 14 starts from the same record as preset 0; what sets it apart is how a recall treats
    // it.
    EXPECT_EQ (std::memcmp (&effect.livePresets[14], &effect.livePresets[0], sizeof (HalvorFilterPreset)), 0);
}

//==============================================================================
// Agitation moves bands 1's centre and width once preset 3 is in: the
// program keeps the values it moves around.
TEST_F (HalvorFilterPresets, ARecallWithoutGlideTimeGivesTheRecordAfterTheNextTick)
{
    GlidingFilter effect;
    // A glide time of zero lets a single step finish the recall. The layout is set to step 10
    // beforehand so that the test can see it survive.
    effect.set ({ { H::interSpeedIndex, 0.0f }, { H::speakersLayoutIndex, slot10 } });
    // Despite its name, savePreset brings a stored preset in here, with the second argument as its
    // mode. Writing a record is done by the store helper in the tests below.
    effect.savePreset (3, 0);
    effect.step();
    ASSERT_EQ (effect.getInterpolationProgress(), 1.0f);

    // A copy, so the expected values cannot follow anything the effect does to its own preset
    // afterwards.
    const auto record = effect.livePresets[3];

    for (int i = H::mixIndex; i < H::numParameters; ++i)
    {
        const auto at = H::presetOffset (i);

        // A negative offset marks a row that has no word in the preset record, so there is nothing
        // to compare. The layout has its own checks after the loop.
        if (at < 0 || i == H::speakersLayoutIndex)
            continue;

        float expected;
        std::memcpy (&expected, reinterpret_cast<const uint8_t*> (&record) + at, 4);
        EXPECT_NEAR (liveWord (effect, i), expected, 1.0e-6) << effect.getParameterDisplayName (i);
    }

    // The record's "Octophonic" does not fit six outputs: the value names
    // the layout that stays in play.
    EXPECT_FLOAT_EQ (record.speakersLayout, 4.0f / 31.0f);
    EXPECT_FLOAT_EQ (effect.value (H::speakersLayoutIndex), slot10);
    EXPECT_FLOAT_EQ (liveWord (effect, H::speakersLayoutIndex), slot10);
    EXPECT_EQ (effect.getLayouts().getCurrentIndex(), 10);
    EXPECT_EQ (effect.value (H::agitationIndex), 1.0f);
}

// With LoadSpeed on, the recall takes the record's glide time, 1/15, together with its unsynced
// state. With it off, both the current time and its sync stay.
TEST_F (HalvorFilterPresets, LoadSpeedDecidesWhoseGlideTimeARecallTakes)
{
    for (const auto loadSpeed : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (loadSpeed);
        GlidingFilter effect;
        effect.setParameterSyncOn (H::interSpeedIndex, true);
        effect.set ({ { H::interSpeedIndex, 0.3f }, { H::loadSpeedIndex, loadSpeed } });
        // Read back instead of assumed to be 0.3, so that the comparison holds whatever sync makes
        // of the value.
        const auto synced = effect.value (H::interSpeedIndex);
        effect.savePreset (6, 0);

        EXPECT_NEAR (effect.value (H::interSpeedIndex), loadSpeed > 0.5f ? 0.0666667f : synced, 1.0e-6);
        EXPECT_EQ (effect.isSyncOn (H::interSpeedIndex), loadSpeed < 0.5f);
    }
}

// Halfway the continuous values are the mean, the depths, the layout and
// the Mix/Gain/Spread selectors the target's; an edit keeps its value; at
// the end the super-slider stands at the target's slot.
TEST_F (HalvorFilterPresets, AGlideSwitchesAtItsMiddleAndKeepsAnEditedValue)
{
    // The two lists differ in each row, so every check can tell which side a value came from.
    const RowValues start = { { H::mixIndex, 1.0f }, { H::speakersLayoutIndex, slot11 }, { H::centreAgitIndex, 0.0f }, { H::mixAgitIndex, 0.0f }, { H::spreadIndex, 0.2f } };
    const RowValues target = { { H::mixIndex, 0.0f }, { H::speakersLayoutIndex, slot10 }, { H::centreAgitIndex, agitationSelectorValue (true, 0) }, { H::mixAgitIndex, agitationSelectorValue (true, 1) }, { H::spreadIndex, 0.6f } };

    GlidingFilter effect;
    // In a new bank slot k holds preset k, so preset 5 would sit in slots 2 and 5 at once. Moving
    // slot 5 to preset 9 leaves slot 2 as its only place, which makes the slider's final position
    // unambiguous.
    effect.setSuperPresetSlot (2, 5);
    effect.setSuperPresetSlot (5, 9);
    effect.store (5, target);
    // The start values go in after the target has been stored, so the recall has a distance to
    // glide.
    effect.set (start);
    effect.savePreset (5, 0);
    effect.interpolationRate = 1.0f / 6.0f; // a step is three ticks: the first ends halfway
    // The edit arrives while the glide is running. 0.45 is neither the start 0.2, the target 0.6
    // nor their middle 0.4, so a glide that overwrote it would show.
    effect.setParameterFromEditor (H::spreadIndex, 0.45f);

    effect.step();
    ASSERT_FLOAT_EQ (effect.getInterpolationProgress(), 0.5f);
    EXPECT_FLOAT_EQ (effect.value (H::mixIndex), 0.5f);

    EXPECT_FLOAT_EQ (effect.value (H::speakersLayoutIndex), slot10);
    EXPECT_FLOAT_EQ (effect.value (H::centreAgitIndex), agitationSelectorValue (true, 0));
    EXPECT_FLOAT_EQ (effect.value (H::mixAgitIndex), agitationSelectorValue (true, 1));
    EXPECT_EQ (effect.getLayouts().currentLayout.getCount(), 2) << "slot 10 plays";

    effect.stepTo (1.0f);
    EXPECT_FLOAT_EQ (effect.value (H::spreadIndex), 0.45f) << "the user's Spread";
    EXPECT_FLOAT_EQ (effect.value (H::mixIndex), 0.0f);
    // Eight slots spread over 0 to 1 put slot n at n/7, and preset 5 sits in slot 2.
    EXPECT_FLOAT_EQ (effect.value (H::superSliderIndex), 2.0f / 7.0f);
}

//==============================================================================
// Slots 3 and 4 hold presets 3 and 4; the super-slider mixes them with c
// the lower slot's weight, and takes the depths, the layout, the selectors
// and the turning speeds' sync from the nearer one.
TEST_F (HalvorFilterPresets, TheSuperSliderMixesTheTwoNearestSlots)
{
    GlidingFilter effect;
    // Sync is switched on before the first store and off before the second, so that preset 3
    // carries it for these two rows and preset 4 does not.
    effect.setParameterSyncOn (H::rotationIndex + 2, true);
    effect.setParameterSyncOn (H::agitation1SpeedIndex + 1, true);
    effect.store (3, { { H::gainIndex, 0.5f }, { H::centreIndex + 2, 0.2f }, { H::speakersLayoutIndex, slot10 }, { widthAgit1, 0.0f } });
    effect.setParameterSyncOn (H::rotationIndex + 2, false);
    effect.setParameterSyncOn (H::agitation1SpeedIndex + 1, false);
    effect.store (4, { { H::gainIndex, 0.9f }, { H::centreIndex + 2, 0.6f }, { H::speakersLayoutIndex, slot11 }, { widthAgit1, agitationSelectorValue (true, 2) } });

    // The position times 7 gives the place among the slots. 0.55 gives 3.85, so slot 3 weighs 0.15
    // and slot 4 is nearer, with a Gain of 0.15 * 0.5 + 0.85 * 0.9 = 0.84. 0.5 gives 3.5, a tie
    // that goes to the lower slot. 3/7 lands on slot 3 itself, with full weight.
    const struct
    {
        float position;
        double c;
        int nearer;
    } cases[] = { { 0.55f, 0.15, 4 }, { 0.5f, 0.5, 3 }, { 3.0f / 7.0f, 1.0, 3 } };

    for (const auto& k : cases)
    {
        SCOPED_TRACE (k.position);
        effect.setParameterValue (H::superSliderIndex, k.position);
        EXPECT_NEAR (effect.value (H::gainIndex), k.c * 0.5 + (1.0 - k.c) * 0.9, 1.0e-4);
        EXPECT_NEAR (effect.value (H::centreIndex + 2), k.c * 0.2 + (1.0 - k.c) * 0.6, 1.0e-4);
        EXPECT_FLOAT_EQ (effect.value (H::speakersLayoutIndex), k.nearer == 4 ? slot11 : slot10);
        EXPECT_FLOAT_EQ (effect.value (widthAgit1), k.nearer == 4 ? agitationSelectorValue (true, 2) : 0.0f);
        // Sync is a switch and cannot be mixed, so it shows preset 3's setting just while slot 3
        // counts as nearer.
        EXPECT_EQ (effect.isSyncOn (H::rotationIndex + 2), k.nearer == 3);
        EXPECT_EQ (effect.isSyncOn (H::agitation1SpeedIndex + 1), k.nearer == 3);
    }
}

//==============================================================================
// 14 steps each of the nine moving band fields by at most 0.05, 15 draws
// them anywhere; the states, band gains and globals stay.
TEST_F (HalvorFilterPresets, WanderingPresetsMoveTheNineBandFieldsAndLeaveTheRest)
{
    // Nine fields times four bands gives 36 rows, kept in the same order as the values saved in
    // before.
    std::vector<int> moving;

    for (const auto first : { H::centreIndex, H::widthIndex, H::stereoRotationIndex, H::stereoSizeIndex, H::radiusIndex, H::angleIndex, H::rotationIndex, H::delayIndex, H::feedbackIndex })
        for (int b = 0; b < 4; ++b)
            moving.push_back (first + b);

    const RowValues kept = { { H::gainIndex, 0.3f }, { H::mixIndex, 0.6f }, { H::spreadIndex, 0.7f }, { H::muteIndex + 1, 0.0f }, { H::bandGainIndex + 2, 0.4f }, { H::agitation1AmplIndex, 0.25f } };

    for (const auto preset : { 14, 15 })
    {
        SCOPED_TRACE (preset);
        GlidingFilter effect;
        effect.set ({ { H::interSpeedIndex, 0.0f } });
        effect.set (kept);
        std::vector<float> before;

        // Taken before the recall, since the largest allowed step of preset 14 is measured from
        // these values.
        for (const auto i : moving)
            before.push_back (effect.value (i));

        effect.savePreset (preset, 0);
        effect.stepTo (1.0f);

        auto changed = 0;

        for (size_t k = 0; k < moving.size(); ++k)
        {
            const auto v = liveWord (effect, moving[k]);
            EXPECT_GE (v, 0.0f);
            EXPECT_LE (v, 1.0f);

            if (preset == 14)
            {
                // The small addition covers float rounding on top of the 0.05 limit.
                EXPECT_LE (std::abs (v - before[k]), 0.05f + 1.0e-5f) << effect.getParameterDisplayName (moving[k]);
            }

            changed += v != before[k] ? 1 : 0;
        }

        // The bound leaves room for up to six of the 36 values to come out unchanged.
        EXPECT_GE (changed, 30);

        for (const auto& [index, value] : kept)
            EXPECT_FLOAT_EQ (effect.value (index), value) << effect.getParameterDisplayName (index);
    }
}

// In mode 3 the preset draws again at the end of each glide, until the
// glide is finished from outside.
TEST_F (HalvorFilterPresets, AWanderingPresetGoesOnUntilTheGlideIsFinished)
{
    for (const auto preset : { 14, 15 })
    {
        SCOPED_TRACE (preset);
        GlidingFilter effect;
        effect.set ({ { H::interSpeedIndex, 0.0f } });
        // Mode 3 keeps the preset going, where the other tests use mode 0 for a single recall.
        effect.savePreset (preset, 3);
        int states[16];
        std::vector<float> widths;

        for (int glide = 0; glide < 4; ++glide)
        {
            effect.stepTo (1.0f);
            // Fills one entry for each of the 16 presets. The entry still reads 3 at the end of a
            // glide because the preset has not let go.
            effect.getPresetStates (states);
            ASSERT_EQ (states[preset], 3) << "glide " << glide;
            widths.push_back (effect.value (H::widthIndex + 1));
            // Moves off the finished glide, so that the next stepTo waits for a new one to end
            // instead of finding the old one complete.
            effect.step(); // the next glide starts
        }

        // std::unique only finds equal neighbours, so the widths are sorted first. It returns the
        // end just when all four differ.
        std::sort (widths.begin(), widths.end());
        EXPECT_EQ (std::unique (widths.begin(), widths.end()), widths.end()) << "a new draw each glide";

        effect.finishInterpolation();
        effect.getPresetStates (states);
        EXPECT_EQ (states[preset], 0);
        const auto width = effect.value (H::widthIndex + 1);
        // A single step was enough to start another glide above, so two steps without a change in
        // width show that the drawing has stopped.
        effect.step();
        effect.step();
        EXPECT_EQ (effect.value (H::widthIndex + 1), width);
    }
}

//==============================================================================
// The records keep a band's depths with size before rotation: each comes
// back to its own row.
TEST_F (HalvorFilterPresets, TheDepthsComeBackToTheirOwnRows)
{
    // The rows run centre, width, rotation, size, which puts rotation in the third group and size
    // in the fourth, while the record has these two the other way round.
    const auto sizeAgit1 = H::centreAgitIndex + 4 * 3, rotationAgit1 = H::centreAgitIndex + 4 * 2;
    GlidingFilter effect;
    effect.set ({ { H::interSpeedIndex, 0.0f } });
    effect.store (7, { { sizeAgit1, 0.5f }, { rotationAgit1, 0.0f } });
    // The selector has eight steps, and 0.5 * 7 = 3.5 falls between two of them. The test
    // therefore takes the value the row settled on, which may be up to one step, 1/7, away.
    const auto size = effect.value (sizeAgit1);
    EXPECT_NEAR (size, 0.5f, 1.0f / 7.0f);
    EXPECT_EQ (effect.livePresets[7].depths[stereoSizeDepth][0], size);
    EXPECT_EQ (effect.livePresets[7].depths[stereoRotationDepth][0], 0.0f);

    // Both rows are moved away from the stored values first, so a recall that skipped one or
    // swapped the two would be seen.
    effect.set ({ { sizeAgit1, 0.0f }, { rotationAgit1, 1.0f } });
    effect.savePreset (7, 0);
    effect.stepTo (1.0f);
    EXPECT_EQ (effect.value (sizeAgit1), size);
    EXPECT_EQ (effect.value (rotationAgit1), 0.0f);
}

//==============================================================================
TEST_F (HalvorFilterPresets, ANewBankHasItsNameSlotsAndSyncTable)
{
    QuietEffect<HalvorFilter> effect;
    EXPECT_EQ (effect.getNumPrograms(), 5);
    const auto syncable = syncableRows();

    for (int b = 0; b < 5; ++b)
    {
        EXPECT_EQ (effect.getProgramName (b), "Init HalvorFilter");
        const auto& live = effect.presetBanks[(size_t) b].live;

        for (int k = 0; k < 8; ++k)
            EXPECT_EQ (live.superPresetSlots[k], k);

        for (int i = 0; i < H::numParameters; ++i)
            EXPECT_EQ (live.syncRecords[i].syncable != 0, std::find (syncable.begin(), syncable.end(), i) != syncable.end()) << i;
    }

    // The name field holds 24 bytes, so 23 of the 30 characters fit and the last byte stays zero
    // to end the string.
    effect.changeProgramName (2, "A name of thirty characters...");
    EXPECT_EQ (effect.getProgramName (2), "A name of thirty charac");
    EXPECT_EQ (effect.presetBanks[2].name[23], 0);
}

// A switch applies the bank's values but leaves the super-slider where it
// stands, and starts on the first generator.
TEST_F (HalvorFilterPresets, AProgramSwitchAppliesTheBanksValuesButNotItsSlider)
{
    GlidingFilter effect;
    effect.setCurrentProgram (1);
    effect.set ({ { H::feedbackIndex + 3, 0.4f }, { H::agitation1SpeedIndex + 2, 0.7f } });
    // Written straight into the bank, past the setter, so that bank 1 holds a slider position that
    // differs from the one on show. A switch that applied it would give 0.9 instead of 0.2 at the
    // end.
    effect.presetBanks[1].live.superSlider = 0.9f;

    effect.setCurrentProgram (2);
    effect.setParameterValue (H::superSliderIndex, 0.2f);
    effect.selectedAgitation = 2;
    // Bank 2 has not picked up the 0.4 that was set while bank 1 was current.
    EXPECT_EQ (effect.value (H::feedbackIndex + 3), 0.0f);

    effect.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (effect.value (H::feedbackIndex + 3), 0.4f);
    EXPECT_FLOAT_EQ (effect.value (H::agitation1SpeedIndex + 2), 0.7f);
    EXPECT_FLOAT_EQ (effect.value (H::superSliderIndex), 0.2f);
    EXPECT_EQ (effect.selectedAgitation.load(), 0);
}

// A state keeps the values agitation moves around, and the turned Angle and
// Radius as the blocks publish them.
TEST_F (HalvorFilterPresets, AStateKeepsTheAgitationCentresAndTheTurnedPositions)
{
    GlidingFilter effect;
    // Generator 1 runs at full amplitude and speed on Center 1, while band 2 gets a Rotation away
    // from its 0.5 standstill. One state then holds both a row moved by agitation and a row that
    // turns.
    effect.set ({ { H::centreIndex, 0.4f },
                  { H::centreAgitIndex, agitationSelectorValue (true, 0) },
                  { H::agitation1AmplIndex, 1.0f },
                  { H::agitation1SpeedIndex, 1.0f },
                  { H::agitationIndex, 1.0f },
                  { H::rotationIndex + 1, 0.9f } });

    // Steps only until the centre has moved visibly. The limit of 400 makes a generator that never
    // moves fail at the assertion below instead of looping forever.
    for (int i = 0; i < 400 && std::abs (effect.value (H::centreIndex) - 0.4f) < 0.01f; ++i)
        effect.step();

    ASSERT_GT (std::abs (effect.value (H::centreIndex) - 0.4f), 0.01f) << "agitation moves Center 1";

    // The state is taken first and no step follows, so the live area, the reported values and the
    // chunk all describe the same moment.
    const auto chunk = stateOf (effect);
    const auto& live = effect.presetBanks[0].live;
    EXPECT_FLOAT_EQ (live.bands.centre[0], 0.4f);
    // 0.4166667 is 0.5 - 30/360, the angle the factory table gives band 2.
    EXPECT_NE (live.bands.angle[1], 0.4166667f) << "band 2 turns";
    EXPECT_EQ (live.bands.angle[1], effect.value (H::angleIndex + 1));
    EXPECT_EQ (live.bands.radius[1], effect.value (H::radiusIndex + 1));

    float stored;
    // The live area starts 20 bytes into the chunk. The last 4 skips band 1's angle, so that band
    // 2's is read.
    std::memcpy (&stored, chunk.data() + 20 + offsetof (HalvorFilterLive, bands) + offsetof (HalvorFilterBands, angle) + 4, 4);
    EXPECT_EQ (stored, live.bands.angle[1]);
}
