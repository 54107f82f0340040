// The cases of the spatialisers' presets suite, which each of them joins
// with its facts (SpatialiserPresetsSuite.h).

#include "SpatialiserPresetsSuite.h"

#include <algorithm>
#include <cmath>

#include "parameters/ParameterRows.h"
#include "presets/PresetLayout.h"
#include "sync/SyncRecord.h"
#include "values/ValueHelpers.h"

namespace
{
/** Loads the preset (or selects program 1) with the target values while
    agitation runs on the start values, its glide time 0 (loadWhileAgitating). */
void loadWhileAgitatingFrom (GlidingDriver& driver, bool program, const RowValues& target, const RowValues& start)
{
    // The rows are found by role, so the same helper serves spatialisers whose parameters stand in
    // a different order. The 0 asks for the first generator, whose amplitude loadWhileAgitating
    // sets to a half.
    const auto& rows = *driver.effect().getParameterRows();
    const auto agitation = rows.rowOf (RowRole::agitationSwitch);
    const auto amplitude = rows.rowOf (RowRole::agitationAmplitude, 0);
    loadWhileAgitating (driver, program, target, start, agitation, amplitude);
}

// The first entry of a row is the one returned, while GlidingDriver::set goes through them in
// order and leaves the last one standing: list a row once. A row that is not listed gives -1,
// outside 0..1, so a held row forgotten in the start values fails its comparison instead of
// passing by chance.
float valueIn (const RowValues& values, int row)
{
    for (const auto& [index, value] : values)
        if (index == row)
            return value;

    return -1.0f;
}

bool contains (const std::vector<int>& rows, int row)
{
    return std::find (rows.begin(), rows.end(), row) != rows.end();
}
} // namespace

//==============================================================================
TEST_P (SpatialiserPresetsSuite, AGlideWithoutTimeEndsOnTheFirstTickMoreThanTwoTicksAfterTheLoad)
{
    auto driver = make();
    auto& effect = driver->effect();
    const auto row = facts().glidingRows.front();
    // Set before the store, so that preset 3 carries the glide time 0 as well: the load then
    // glides without time whether LoadSpeed takes the preset's time or keeps the live one.
    effect.setParameterValue (MyEffect::interSpeedParameter, 0.0f);
    driver->store (3, { { row, 0.8f } });
    // Away from the stored 0.8, so that finding 0.8 at the end proves the load. In savePreset's
    // second argument, 0 loads and 1 stores (GlidingDriver::store).
    effect.setParameterValue (row, 0.2f);
    effect.savePreset (3, 0);

    driver->advance (2);
    effect.agitationTick();
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "two ticks after the load";

    // The third tick is the first beyond two, and there the progress goes from 0 to 1 in one call,
    // with nothing between.
    driver->advance (1);
    effect.agitationTick();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_FLOAT_EQ (driver->value (row), 0.8f);
}

// Over 60 ticks: the gliding values glide, the switches follow the target
// from the middle on (where a player stopped at an end wraps to the new
// curves), Edit Mode only at the end, and a value the user moves keeps the
// user's value. At the end the super-slider stands at the slot of the
// loaded preset.
TEST_P (SpatialiserPresetsSuite, AGlideSwitchesAtItsMiddleEditModeAtItsEndAndKeepsAnEditedValue)
{
    auto driver = make();
    auto& effect = driver->effect();
    const auto editMode = facts().editModeRow, mix = facts().mixRow;
    // Mix has three distinct values in this case: 1 at the start, 0 in the target and 0.7 from the
    // user. The check at the end can therefore tell the user's value from both ends of the glide.
    RowValues target { { mix, 0.0f } }, start { { mix, 1.0f } };

    // Going from 0 to 1 makes a gliding value equal to the progress itself, which the check before
    // the middle compares it with.
    for (const auto row : facts().glidingRows)
    {
        target.push_back ({ row, 1.0f });
        start.push_back ({ row, 0.0f });
    }

    if (editMode >= 0)
    {
        target.push_back ({ editMode, 0.0f });
        start.push_back ({ editMode, 1.0f });
    }

    // A new bank has preset k in slot k. Here preset 5 moves to slot 2 and leaves slot 5, so the
    // slider has to look up which slot holds the loaded preset: 2/7 is right, 5/7 would mean it
    // took the preset's number for the slot.
    effect.setSuperPresetSlot (2, 5);
    effect.setSuperPresetSlot (5, 9);
    // A store sets its values and then saves the effect as it stands, so the second one saves the
    // switched values of the first along with its own. The start values go in after both and leave
    // the preset alone.
    driver->store (5, facts().switchedTarget);
    driver->store (5, target);
    driver->set (facts().switchedStart);
    driver->set (start);

    effect.savePreset (5, 0);
    // Written after the load, straight into the running glide. At 1/60 a step the glide needs 60
    // steps, well within the 200 that stepTo allows.
    effect.interpolationRate = 1.0f / 60.0f;
    driver->stepTo (0.2f);
    // The edit comes in the way the editor makes it, not through setParameterValue as in
    // GlidingDriver::set, and while the glide is under way.
    effect.setParameterFromEditor (mix, 0.7f);

    // stepTo can overshoot by up to a step: 0.45 + 1/60 is about 0.467, still before the middle.
    // The assertion stops the case if a changed rate breaks that margin.
    driver->stepTo (0.45f);
    ASSERT_LT (effect.getInterpolationProgress(), 0.5f);
    expectValues (*driver, facts().switchedStart, "before the middle");

    for (const auto row : facts().glidingRows)
        EXPECT_NEAR (driver->value (row), effect.getInterpolationProgress(), 1.0e-5) << effect.getParameterDisplayName (row);

    EXPECT_EQ (driver->glideCrossings, 0);

    driver->stepTo (0.5f);
    expectValues (*driver, facts().switchedTarget, "after the middle");
    EXPECT_EQ (driver->glideCrossings, 1);
    // Slot 11, in the target, has one speaker and slot 10, in the start, has two, so the count
    // tells which layout plays.
    EXPECT_EQ (driver->layouts().currentLayout.getCount(), 1) << "the target's layout plays";

    if (editMode >= 0)
    {
        EXPECT_EQ (driver->value (editMode), 1.0f);
        // Even with a step of overshoot this is about 0.967, late in the glide but not at its end.
        driver->stepTo (0.95f);
        ASSERT_LT (effect.getInterpolationProgress(), 1.0f);
        EXPECT_EQ (driver->value (editMode), 1.0f) << "Edit Mode waits for the end";
    }

    driver->stepTo (1.0f);

    if (editMode >= 0)
    {
        EXPECT_EQ (driver->value (editMode), 0.0f);
        // The player has to follow the parameter. Without a player the driver answers 0, so the
        // check holds there too.
        EXPECT_EQ (driver->playerEditMode(), 0);
    }

    for (const auto row : facts().glidingRows)
        EXPECT_FLOAT_EQ (driver->value (row), 1.0f) << effect.getParameterDisplayName (row);

    EXPECT_FLOAT_EQ (driver->value (mix), 0.7f) << "the user's Mix";
    EXPECT_FLOAT_EQ (driver->value (MyEffect::superSliderParameter), 2.0f / 7.0f);
    // Still one: the second half of the glide must not report the middle again.
    EXPECT_EQ (driver->glideCrossings, 1);
}

// A load takes the preset's glide time with LoadSpeed on, and then its
// sync too; a factory preset glides over its own 1/15. LoadSpeed itself is
// never the MIDI-learn parameter's doing.
TEST_P (SpatialiserPresetsSuite, LoadSpeedDecidesWhoseGlideTimeALoadTakes)
{
    const auto interSpeed = MyEffect::interSpeedParameter;

    for (const auto loadSpeed : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (loadSpeed);
        auto driver = make();
        auto& effect = driver->effect();
        const auto loadSpeedRow = effect.getPresetLayout().loadSpeedParameter;
        // Stored before the sync goes on, so preset 2 holds 0.3 without sync while the live
        // InterSpeed becomes 0.6 with sync. Value and sync both show whose time was taken.
        driver->store (2, { { interSpeed, 0.3f } });
        effect.setParameterSyncOn (interSpeed, true);
        driver->set ({ { interSpeed, 0.6f }, { loadSpeedRow, loadSpeed } });
        effect.savePreset (2, 0);
        // With LoadSpeed off the live sync stays on, so the time to expect is 0.6 as the sync
        // rounds it, not 0.6 itself.
        EXPECT_NEAR (driver->value (interSpeed), loadSpeed > 0.5f ? 0.3f : effect.quantiseToSync (interSpeed, 0.6f), 1.0e-6);
        EXPECT_EQ (effect.isSyncOn (interSpeed), loadSpeed < 0.5f) << "InterSpeed keeps its sync unless the preset's time is taken";
        // Both 0 and 1 are tried, so in one of the passes the row differs from whatever it was
        // when preset 2 was stored.
        EXPECT_EQ (driver->value (loadSpeedRow), loadSpeed);

        effect.savePreset (7, 2);
        effect.savePreset (7, 0);

        // 1/15 is about 0.067, far from the 0.3 which the load before left here, so a time that
        // was not taken shows.
        if (loadSpeed > 0.5f)
        {
            EXPECT_NEAR (driver->value (interSpeed), 1.0f / 15.0f, 1.0e-6);
        }
    }
}

TEST_P (SpatialiserPresetsSuite, AgitationHoldsTheSelectionsOnALoadAndOnAProgramChange)
{
    for (const auto program : { false, true })
    {
        SCOPED_TRACE (program ? "program" : "preset");
        auto driver = make();
        loadWhileAgitatingFrom (*driver, program, facts().switchedTarget, facts().switchedStart);

        for (const auto& [row, target] : facts().switchedTarget)
        {
            const auto held = contains (facts().heldRows, row);
            EXPECT_NEAR (driver->value (row), held ? valueIn (facts().switchedStart, row) : target, 1.0e-6) << driver->effect().getParameterDisplayName (row) << (held ? " held" : " goes in");
        }

        // Slot 10 has two speakers and slot 11 one: the layout that plays is held together with
        // the row that selects it.
        EXPECT_EQ (driver->layouts().currentLayout.getCount(), 2) << "the start's layout plays";
    }
}

//==============================================================================
TEST_P (SpatialiserPresetsSuite, TheSuperSliderMixesTheTwoNearestSlots)
{
    const auto& slider = facts().superSlider;

    // Has to come before the loop below, which calls switchValue: without a switch row the facts
    // may leave that function empty, and calling an empty std::function throws.
    if (slider.switchRow < 0)
        GTEST_SKIP() << "the effect's own case";

    auto driver = make();
    auto& effect = driver->effect();
    const auto row = facts().glidingRows.front();

    for (int k = 0; k < 8; ++k)
    {
        // The sync is set before the store so that it goes into the preset, and set both ways,
        // because the odd preset before would otherwise leave it on for the even one.
        for (const auto synced : slider.syncedRows)
            effect.setParameterSyncOn (synced, k % 2 == 1);

        driver->store (k, { { row, (float) k / 10.0f }, { slider.switchRow, slider.switchValue (k) } });
    }

    // A position p stands at slot 7p, between a lower and an upper slot. The gliding row is mixed
    // from both by weight, while the switch row and the syncs come whole from one slot,
    // switchesFrom.
    struct Case
    {
        float position;
        int upper, lower;
        double lowerWeight; // of the lower slot's preset
        int switchesFrom;
    };

    // At 0.5 the slider stands at 3.5: the row is (0.5 * 4 + 0.5 * 3) / 10 = 0.35, and the tie
    // goes to the lower slot's switches. Just below slot 4 it stands at 3.993, where the lower
    // weight 0.007 is dropped and the row is 0.4, not 0.3993. Just above, at 4.007, the small
    // upper weight does count: 0.4007.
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
        effect.setParameterValue (MyEffect::superSliderParameter, c.position);
        const auto expected = ((1.0 - c.lowerWeight) * c.upper + c.lowerWeight * c.lower) / 10.0;
        // The tolerance must stay below 0.0007, the distance between a small weight dropped and
        // the same weight counted in the cases above.
        EXPECT_NEAR (driver->value (row), expected, 2.0e-4);
        EXPECT_NEAR (driver->value (slider.switchRow), slider.switchValue (c.switchesFrom), 1.0e-6);

        for (const auto synced : slider.syncedRows)
            EXPECT_EQ (effect.isSyncOn (synced), c.switchesFrom % 2 == 1) << "the nearer preset's sync of " << effect.getParameterDisplayName (synced);
    }
}

//==============================================================================
// 15 draws its fields anew, 14 moves them by at most 0.05 from the current
// values, within 0..1; every other field stays.
TEST_P (SpatialiserPresetsSuite, RandomPresetsDrawTheirFieldsAndLeaveTheRest)
{
    const auto& random = facts().random;

    for (const auto preset : { 14, 15 })
    {
        SCOPED_TRACE (preset);
        auto driver = make();
        auto& effect = driver->effect();
        driver->set ({ { MyEffect::interSpeedParameter, 0.0f } });
        // The kept values go in after the start values, so they win for a row in both lists, as
        // the final check of them needs.
        driver->set (random.start);
        driver->set (random.kept);

        // Where the blocks move the values shown, a difference between two readings would not
        // prove a draw; the word in the current bank is read instead.
        const auto drawnValue = [&] (int row)
        { return random.fromBank ? bankWord (*driver, effect.getCurrentProgram(), row) : driver->value (row); };

        std::vector<float> before;

        for (const auto row : random.drawn)
            before.push_back (drawnValue (row));

        effect.savePreset (preset, 0);
        driver->stepTo (1.0f);
        auto changed = 0;

        for (size_t k = 0; k < random.drawn.size(); ++k)
        {
            const auto v = drawnValue (random.drawn[k]);
            EXPECT_GE (v, 0.0f);
            EXPECT_LE (v, 1.0f);

            // The limit of 0.05 belongs to 14 alone. Rows whose setter rounds the value may land
            // further away and are left out.
            if (preset == 14 && ! contains (random.unbounded, random.drawn[k]))
            {
                EXPECT_LE (std::abs (v - before[k]), 0.05f + 1.0e-5f) << effect.getParameterDisplayName (random.drawn[k]);
            }

            changed += v != before[k] ? 1 : 0;
        }

        // A draw may happen to give a field its old value, so the facts say how many must differ
        // at least.
        EXPECT_GE (changed, random.changed);
        expectValues (*driver, random.kept, "kept");
    }
}

// A walk of 14 goes on around where it began: each glide's draw lies within
// 0.05 of the values it started from, never drifting off.
TEST_P (SpatialiserPresetsSuite, Preset14WalksWithinAStepOfWhereItsWalkBegan)
{
    const auto& random = facts().random;
    auto driver = make();
    auto& effect = driver->effect();
    driver->set ({ { MyEffect::interSpeedParameter, 0.0f } });
    driver->set (random.start);

    std::vector<float> start;

    for (const auto row : random.drawn)
        start.push_back (driver->value (row));

    effect.savePreset (14, 3);
    int states[16];
    float furthest = 0.0f;

    // Twelve glides that each stepped up to 0.05 from the last place could end 12 * 0.05 = 0.6
    // away. Measuring from the start values, not from the glide before, is what tells a walk
    // around its beginning from a drifting one.
    for (int glide = 0; glide < 12; ++glide)
    {
        driver->stepTo (1.0f);
        effect.getPresetStates (states);
        ASSERT_EQ (states[14], 3) << "glide " << glide;

        for (size_t k = 0; k < random.drawn.size(); ++k)
        {
            if (contains (random.unbounded, random.drawn[k]))
                continue;

            const auto away = std::abs ((random.fromBank ? bankWord (*driver, effect.getCurrentProgram(), random.drawn[k]) : driver->value (random.drawn[k])) - start[k]);
            EXPECT_LE (away, 0.05f + 1.0e-3f) << effect.getParameterDisplayName (random.drawn[k]);
            furthest = std::max (furthest, away);
        }

        // At progress 1 stepTo returns at once, so without this step the loop would look at the
        // same finished glide again.
        driver->step(); // the next glide starts
    }

    // Values that never moved would pass all the limits above.
    EXPECT_GT (furthest, 0.01f) << "the walk moves";

    effect.finishInterpolation();
    effect.getPresetStates (states);
    EXPECT_EQ (states[14], 0);
}

// Two loads of a random preset go to two places, every field of 15 drawn
// anew; one the user stored there loads as it is, every time.
TEST_P (SpatialiserPresetsSuite, TwoLoadsOfARandomPresetGoToTwoPlacesUnlessItIsStored)
{
    const auto& drawn = facts().random.drawn;
    const auto row = drawn.front();

    for (const auto preset : { 14, 15 })
    {
        for (const auto stored : { false, true })
        {
            SCOPED_TRACE (testing::Message() << preset << (stored ? " stored" : ""));
            auto driver = make();
            auto& effect = driver->effect();
            effect.setParameterValue (MyEffect::interSpeedParameter, 0.0f);

            if (stored)
                driver->store (preset, { { row, 0.25f } });

            // Away from the stored 0.25, so that a stored preset must really load to bring it
            // back.
            effect.setParameterValue (row, 0.75f);
            std::vector<std::vector<float>> destinations;

            for (int load = 0; load < 2; ++load)
            {
                effect.savePreset (preset, 0);
                driver->stepTo (1.0f);
                destinations.emplace_back();

                for (const auto r : drawn)
                    destinations.back().push_back (driver->value (r));
            }

            // The vectors are compared exactly: a stored preset gives the same values both times,
            // an unstored one differs in at least one field.
            EXPECT_EQ (destinations[0] == destinations[1], stored);

            if (stored)
            {
                EXPECT_FLOAT_EQ (driver->value (row), 0.25f);
            }
            else if (preset == 15 && ! facts().random.fromBank)
            {
                for (size_t k = 0; k < drawn.size(); ++k)
                    EXPECT_NE (destinations[0][k], destinations[1][k]) << effect.getParameterDisplayName (drawn[k]);
            }
        }
    }
}

// In mode 3 the preset draws again at the end of each glide, until the
// glide is finished from outside.
TEST_P (SpatialiserPresetsSuite, AContinuousRandomPresetDrawsAfterEveryGlideUntilFinished)
{
    const auto row = facts().random.drawn.front();

    for (const auto preset : { 14, 15 })
    {
        SCOPED_TRACE (preset);
        auto driver = make();
        auto& effect = driver->effect();
        effect.setParameterValue (MyEffect::interSpeedParameter, 0.0f);
        effect.savePreset (preset, 3);
        int states[16];
        std::vector<float> draws;

        for (int glide = 0; glide < 4; ++glide)
        {
            driver->stepTo (1.0f);
            effect.getPresetStates (states);
            ASSERT_EQ (states[preset], 3) << "glide " << glide;
            draws.push_back (driver->value (row));
            driver->step(); // the next glide starts
        }

        // std::unique drops equal neighbours only, so the draws are sorted first; getting the end
        // back means that no two of the four are equal.
        std::sort (draws.begin(), draws.end());
        EXPECT_EQ (std::unique (draws.begin(), draws.end()), draws.end()) << "a new draw each glide";

        effect.finishInterpolation();
        effect.getPresetStates (states);
        EXPECT_EQ (states[preset], 0);
        const auto value = driver->value (row);
        // The steps that would start and advance another glide in mode 3 must now leave the value
        // alone.
        driver->stepTo (1.0f);
        driver->step();
        driver->step();
        EXPECT_EQ (driver->value (row), value);
    }
}

//==============================================================================
// Five programs, each with its name, the eight slots, an editor size of
// none and its sync tables; factory presets glide over 1/15. A name keeps
// 23 bytes and its terminator.
TEST_P (SpatialiserPresetsSuite, ANewBankHasItsNameSlotsSyncTablesAndFactoryPresets)
{
    auto driver = make();
    auto& effect = driver->effect();
    const auto& layout = effect.getPresetLayout();
    const auto bankSize = (size_t) effect.getPresetBankSize();
    ASSERT_EQ (effect.getNumPrograms(), 5);

    // The table has one record for each parameter, in row order. The records are copied out
    // because a byte pointer into a bank promises no alignment.
    const auto expectSyncTable = [&] (const uint8_t* records)
    {
        for (int i = 0; i < effect.getParameterCount(); ++i)
        {
            SyncRecord r;
            std::memcpy (&r, records + sizeof (SyncRecord) * (size_t) i, sizeof (r));
            EXPECT_EQ (r.syncable != 0, contains (facts().syncableRows, i)) << effect.getParameterDisplayName (i);
        }
    };

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (testing::Message() << "bank " << b);
        const auto* bank = effect.getPresetBankData (b);
        EXPECT_EQ (effect.getProgramName (b), juce::String ("Init " + facts().name));
        // The bank's last two words are the editor size; 0 in both stands for none.
        EXPECT_EQ (wordAt (Bytes (bank, bank + bankSize), bankSize - 8), 0);
        EXPECT_EQ (wordAt (Bytes (bank, bank + bankSize), bankSize - 4), 0);

        for (int k = 0; k < 8; ++k)
            EXPECT_EQ (wordAt (Bytes (bank, bank + bankSize), (size_t) layout.bankSlotsOffset + 4 * (size_t) k), k);

        expectSyncTable (bank + layout.bankSyncOffset);

        for (int p = 0; p < 16; ++p)
        {
            SCOPED_TRACE (testing::Message() << "preset " << p);
            // The sixteen presets lie one after another from the presets' offset, each
            // getPresetDataSize() bytes long and beginning with its state word.
            const auto* preset = bank + effect.getBankPresetsOffset() + (size_t) p * (size_t) effect.getPresetDataSize();
            float interSpeed;
            std::memcpy (&interSpeed, preset + layout.presetInterSpeedOffset, sizeof (interSpeed));
            EXPECT_EQ (wordAt (Bytes (preset, preset + 4), 0), 2) << "a factory preset";
            EXPECT_NEAR (interSpeed, 1.0f / 15.0f, 1.0e-6);
            expectSyncTable (preset + layout.presetSyncOffset);
        }
    }

    effect.changeProgramName (2, "A name of thirty characters...");
    EXPECT_EQ (effect.getProgramName (2), "A name of thirty charac");
    // The bank ends in 32 bytes: 24 for the name and 8 for the editor size. Byte 23 of the name is
    // therefore its last and has to be the terminator.
    EXPECT_EQ (effect.getPresetBankData (2)[bankSize - 32 + 23], 0);
}

TEST_P (SpatialiserPresetsSuite, ASwitchKeepsEachProgramsValuesSlotsAndSync)
{
    const auto row = facts().programRow, synced = facts().programSyncedRow;
    auto driver = make();
    auto& effect = driver->effect();
    effect.setCurrentProgram (1);
    driver->set ({ { row, 0.3f }, { synced, 0.8f } });
    effect.setParameterSyncOn (synced, true);
    effect.setSuperPresetSlot (4, -1);

    effect.setCurrentProgram (2);
    // Slot 4 lies 4 * 4 = 16 bytes into the slots. The bank is read after the switch, since
    // leaving program 1 is what stores its live slots.
    EXPECT_EQ (wordAt (Bytes (effect.getPresetBankData (1), effect.getPresetBankData (1) + effect.getPresetBankSize()), (size_t) effect.getPresetLayout().bankSlotsOffset + 16), -1) << "the live slots stored into the bank left";
    driver->set ({ { row, 0.9f } });
    effect.setSuperPresetSlot (4, 11);
    // The sync turned on in program 1 must not come along into program 2.
    EXPECT_FALSE (effect.isSyncOn (synced));

    effect.setCurrentProgram (1);
    EXPECT_FLOAT_EQ (driver->value (row), 0.3f);
    EXPECT_EQ (effect.getSuperPresetSlot (4), -1);
    EXPECT_TRUE (effect.isSyncOn (synced));

    effect.setCurrentProgram (2);
    EXPECT_FLOAT_EQ (driver->value (row), 0.9f);
    EXPECT_EQ (effect.getSuperPresetSlot (4), 11);
}

// A program is saved with the values agitation moves around, not with
// where agitation has them at that moment.
TEST_P (SpatialiserPresetsSuite, AStateKeepsTheAgitationCentres)
{
    const auto row = facts().agitatedRow;

    if (row < 0)
        GTEST_SKIP() << "the effect's own case";

    auto driver = make();
    auto& effect = driver->effect();
    const auto& rows = *effect.getParameterRows();
    // The order matters: the row is set to 0.4 while agitation is still off, which makes 0.4 the
    // value to move around, and the switch goes on last.
    driver->set ({ { row, 0.4f },
                   { facts().agitatedSelector, agitationSelectorValue (true, 0) },
                   { rows.rowOf (RowRole::agitationAmplitude, 0), 1.0f },
                   { rows.rowOf (RowRole::agitationSpeed, 0), 1.0f },
                   { rows.rowOf (RowRole::agitationSwitch), 1.0f } });

    // Stops once the row is 0.01 or more from its centre; the limit of 400 steps turns an
    // agitation that does nothing into a failure instead of an endless loop.
    for (int i = 0; i < 400 && std::abs (driver->value (row) - 0.4f) < 0.01f; ++i)
        driver->step();

    // If the row still stood at 0.4, the check below would pass without showing anything.
    ASSERT_GT (std::abs (driver->value (row) - 0.4f), 0.01f) << "agitation moves " << effect.getParameterDisplayName (row);

    juce::MemoryBlock state;
    // The chunk itself is not looked at: asking for the state brings the current program's bank up
    // to date, and the value is read from there.
    effect.getStateInformation (state);
    EXPECT_FLOAT_EQ (bankWord (*driver, 0, row), 0.4f);
}
