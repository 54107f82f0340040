#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpatialiserPresetsSupport.h"
#include "values/ValueHelpers.h"

/*  The presets suite every spatialiser joins, on the blocks' clock: a load
    and its glide (when a glide without time ends, what switches at its
    middle, whose glide time LoadSpeed takes, what agitation holds), the
    super-slider over the nearest slots, the random presets 14 and 15, and
    the programs (a new bank, a switch, the agitation centres a state
    keeps).

    A spatialiser joins with a row of its own facts: its test binary
    compiles SpatialiserPresetsSuite.cpp among its sources, and one of its
    files says

        INSTANTIATE_TEST_SUITE_P (Halvor, SpatialiserPresetsSuite, testing::Values (halvorPresetsFacts()), SpatialiserPresetsFacts::nameOf);
*/

/** A spatialiser's own facts for the presets suite. */
struct SpatialiserPresetsFacts
{
    std::string name;

    /** A new instance on the blocks' clock (GlidingSpatialiser). */
    std::function<std::unique_ptr<GlidingDriver>()> make;

    /** Where the current bank keeps a row; the program's name is
        "Init " followed by the name. */
    int (*bankOffset) (int row) = nullptr;

    /** The rows that glide, the first of them the one a glide without
        time is checked on; Mix, which the user moves during a glide. */
    std::vector<int> glidingRows;
    int mixRow = -1;

    /** Edit Mode, which switches at a glide's end; -1 for none. */
    int editModeRow = -1;

    /** What a glide switches at its middle: the values it starts from and
        those it goes to. The speaker layout is among them: slot 10 (2
        speakers) in the start, slot 11 (1 speaker) in the target. */
    RowValues switchedStart, switchedTarget;

    /** The switched rows that agitation holds on a load and on a program
        change; the other switched rows go in. */
    std::vector<int> heldRows;

    /** Slots 0 to 7 holding presets 0 to 7, each with gliding row k / 10,
        a switch-like row at switchValue (k) and the sync of syncedRows on
        for the odd ones; no such case where switchRow is -1 (the effect's
        own case covers its slider). */
    struct SuperSlider
    {
        int switchRow = -1;
        std::function<float (int)> switchValue;
        std::vector<int> syncedRows;
    } superSlider;

    /** The fields random presets 14 and 15 draw; the values set before a
        draw (start) and those it keeps (kept); drawn rows that 14 may move
        further than 0.05 (a rate whose value the setter rounds); how many
        drawn fields a draw changes at least; whether the values are read
        from the bank (where the blocks move the values shown). */
    struct Random
    {
        std::vector<int> drawn;
        RowValues start, kept;
        std::vector<int> unbounded;
        int changed = 0;
        bool fromBank = false;
    } random;

    /** The rows whose records are marked tempo-synchronisable. */
    std::vector<int> syncableRows;

    /** A program switch: a row that each program keeps, and a row whose
        sync it keeps. */
    int programRow = -1, programSyncedRow = -1;

    /** A row that generator 1 agitates through agitatedSelector; a state
        keeps the value agitation moves around. -1 where the effect's own
        case covers it. */
    int agitatedRow = -1, agitatedSelector = -1;

    static std::string nameOf (const testing::TestParamInfo<SpatialiserPresetsFacts>& info) { return info.param.name; }
};

inline void PrintTo (const SpatialiserPresetsFacts& facts, std::ostream* out) { *out << facts.name; }

class SpatialiserPresetsSuite : public testing::TestWithParam<SpatialiserPresetsFacts>
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }

    const SpatialiserPresetsFacts& facts() const { return GetParam(); }
    std::unique_ptr<GlidingDriver> make() const { return facts().make(); }

    /** The value a bank keeps of a row. */
    float bankWord (GlidingDriver& driver, int bank, int row) const
    {
        float v;
        std::memcpy (&v, driver.effect().getPresetBankData (bank) + facts().bankOffset (row), sizeof (v));
        return v;
    }

    void expectValues (GlidingDriver& driver, const RowValues& values, const char* where) const
    {
        for (const auto& [index, value] : values)
            EXPECT_NEAR (driver.value (index), value, 1.0e-6) << driver.effect().getParameterDisplayName (index) << " " << where;
    }
};
