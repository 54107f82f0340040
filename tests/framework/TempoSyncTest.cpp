/*
 * Checks how an effect follows the host's tempo: bar and note lengths come from a play head, and
 * synchronised parameter values snap to bars or note divisions. A test sets a value or steps the
 * sync record, then reads back value, record and text, which must agree. The tempo has to reach
 * the effect before anything snaps, either through updateHostTimeInfo or through a processed
 * block. Further tests cover program changes, the stored banks, records loaded from outside and
 * allocations during a snap.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

#include "AllocationCounter.h"
#include "ServiceTestSupport.h"
#include "TestEffect.h"

namespace
{
using E = TestEffect;

/** A test effect at a host tempo, with Delay and Rate synchronised. */
struct SyncEffect : TestEffect
{
    // With the default arguments a whole note and a bar both last 2000 ms.
    explicit SyncEffect (double bpm = 120.0, int numerator = 4, int denominator = 4)
        : head (bpm, numerator, denominator)
    {
        stopTimer();
        // The play head comes first, then the time info, then the switches. Switching sync on
        // snaps the current value at once, so the tempo must be known by then; without a play head
        // the update would return false and leave 4000 ms.
        setPlayHead (&head);
        updateHostTimeInfo();
        setParameterSyncOn (E::delayIndex, true);
        setParameterSyncOn (E::rateIndex, true);
    }

    std::string syncText (int index)
    {
        char text[32];
        getSyncText (index, text, sizeof (text));
        return text;
    }

    // The base class keeps a pointer to this member, so a copied effect would still point at the
    // head of its source. Tests change the tempo through it.
    FakePlayHead head;
};

/** The same effect with no numeric forms: snapping goes through the texts. */
struct TextOnlySyncEffect : SyncEffect
{
    using SyncEffect::SyncEffect;
    // The SyncEffect constructor runs before this override takes effect, as virtual calls in a
    // base constructor do not reach derived classes. Only calls made after construction go through
    // the texts.
    bool valueToSyncNumber (int, float, float&) override { return false; }
    bool syncNumberToValue (int, float, float&) override { return false; }
};
} // namespace

//==============================================================================
TEST (HostTime, ComesFromThePlayHeadWith4000MsAnd44Otherwise)
{
    TestEffect effect;
    EXPECT_FALSE (effect.updateHostTimeInfo());
    EXPECT_EQ (effect.wholeNoteMs, 4000.0f);
    EXPECT_EQ (effect.timeSigNumerator, 4);
    EXPECT_EQ (effect.timeSigDenominator, 4.0f);

    struct Case
    {
        double bpm;
        int numerator, denominator;
        float wholeNoteMs;
        int n;
        float d;
    };

    // A whole note lasts 240000 / bpm ms, so 120 bpm gives 2000. A tempo that is zero, negative or
    // not a number gives 4000, whereas the time signature is judged separately: -30 bpm in 3/4
    // still yields 3/4. The zero tempo follows the 2000 ms case, which shows that the fallback is
    // written and not merely left over.
    const Case cases[] = {
        { 60.0, 6, 8, 4000.0f, 6, 8.0f },
        { 120.0, 4, 4, 2000.0f, 4, 4.0f },
        { 0.0, 0, 0, 4000.0f, 4, 4.0f },
        { -30.0, 3, 4, 4000.0f, 3, 4.0f },
        { std::numeric_limits<double>::quiet_NaN(), 5, 4, 4000.0f, 5, 4.0f },
    };

    for (const auto& c : cases)
    {
        FakePlayHead head (c.bpm, c.numerator, c.denominator);
        effect.setPlayHead (&head);
        EXPECT_TRUE (effect.updateHostTimeInfo());
        EXPECT_EQ (effect.wholeNoteMs, c.wholeNoteMs) << c.bpm;
        EXPECT_EQ (effect.timeSigNumerator, c.n);
        EXPECT_EQ (effect.timeSigDenominator, c.d);
        // The effect outlives this iteration's head, so the pointer must go before the head does.
        effect.setPlayHead (nullptr);
    }
}

TEST (TempoSync, SnapsToTheLongestDivisionOrWholeBarsThatFit)
{
    struct Case
    {
        int index;
        // Delay's scale has 10 s to the unit and Rate's 20 Hz, so 0.07 is 0.7 s and 0.2 is 4 Hz.
        float value;
        float snapped;
        // Division 0 means whole bars, counted in bars. Above 0, a higher division is a shorter
        // note.
        int bars, division;
        const char* text;
    };

    // 120 bpm in 4/4: a whole note and a bar last 2000 ms.
    const Case cases[] = {
        { E::delayIndex, 0.07f, 0.06667f, 1, 7, "T/2" }, // 0.7 s: "./4" would be 0.75 s
        { E::delayIndex, 0.53f, 0.4f, 2, 0, "2 bars" }, // 5.3 s
        { E::delayIndex, 0.15f, 0.15f, 1, 3, "./2" }, // exactly 1.5 s
        { E::delayIndex, 0.0001f, 0.0f, 0, 21, "0" }, // shorter than "T/64"
        { E::delayIndex, 1.0f, 1.0f, 100, 0, "--" }, // an endless time stays endless
        { E::rateIndex, 0.2f, 0.2f, 1, 11, "1/8" }, // 4 Hz is 250 ms
        { E::rateIndex, 0.145f, 0.15f, 1, 10, "T/4" }, // 2.9 Hz snaps to 3 Hz
        { E::rateIndex, 0.0f, 0.0f, 100, 0, "100 bars" }, // no movement: an endless period
    };

    for (const auto& c : cases)
    {
        SyncEffect effect;
        effect.setParameterValue (c.index, c.value);
        // T/2 at 120 bpm is 1000 * 2 / 3 = 666.67 ms. The tolerance is narrow enough to demand
        // 0.06667, the time rounded to 666.7 ms, over the exact 0.0666667.
        EXPECT_NEAR (effect.getParameterValue (c.index), c.snapped, 1e-6f) << c.index << " " << c.value;
        EXPECT_EQ (effect.getSyncBars (c.index), c.bars) << c.index << " " << c.value;
        EXPECT_EQ (effect.getSyncDivision (c.index), c.division) << c.index << " " << c.value;
        EXPECT_EQ (effect.syncText (c.index), c.text) << c.index << " " << c.value;
    }

    // One bar of 6/8 at 60 bpm lasts 3 s.
    SyncEffect sixEight (60.0, 6, 8);
    // 3.5 s holds one bar of 6 * 4000 / 8 = 3000 ms but not two, hence 0.3.
    sixEight.setParameterValue (E::delayIndex, 0.35f);
    EXPECT_FLOAT_EQ (sixEight.getParameterValue (E::delayIndex), 0.3f);
}

TEST (TempoSync, LeavesValuesAloneWhenOffUnsyncableOrResyncing)
{
    SyncEffect effect;
    EXPECT_NEAR (effect.quantiseToSync (E::delayIndex, 0.07f), 0.06667f, 1e-6f);
    // Mix cannot be synchronised, so its value must come back exactly, without a tolerance.
    EXPECT_EQ (effect.quantiseToSync (E::mixIndex, 0.07f), 0.07f);

    {
        // The hold ends with this block; were it to last longer, the snap at the end of the test
        // would not happen.
        const HoldCount::ScopedHold resync (effect.resyncing);
        EXPECT_EQ (effect.quantiseToSync (E::delayIndex, 0.07f), 0.07f);
    }

    EXPECT_FALSE (effect.setParameterSyncOn (E::mixIndex, true));
    EXPECT_TRUE (effect.setParameterSyncOn (E::delayIndex, false));
    effect.setParameterValue (E::delayIndex, 0.07f);
    EXPECT_EQ (effect.getParameterValue (E::delayIndex), 0.07f);

    // Switching sync on snaps the current value at once.
    EXPECT_TRUE (effect.setParameterSyncOn (E::delayIndex, true));
    EXPECT_NEAR (effect.getParameterValue (E::delayIndex), 0.06667f, 1e-6f);
}

TEST (TempoSync, UnderAbletonLiveAProgramChangeTakesSynchronisedValuesAsStored)
{
    for (const auto live : { true, false })
    {
        SCOPED_TRACE (live ? "Ableton Live" : "another host");
        // Declared before the effect so that the override is still in force while the effect is
        // destroyed. It stays empty in the other pass.
        std::optional<HostType::ScopedOverride> host;

        if (live)
            host.emplace (HostType (HostType::Host::abletonLive, "Ableton Live"));

        SyncEffect effect;
        // Written straight into the bank, past the setter, so that the stored value is off the
        // grid and a snap can be told from a plain load.
        effect.banks[1].current[E::delayIndex] = 0.07f;
        effect.banks[1].sync[E::delayIndex].syncOn = 1;

        effect.setCurrentProgram (1);
        ASSERT_TRUE (effect.isSyncOn (E::delayIndex));

        if (live)
            EXPECT_EQ (effect.getParameterValue (E::delayIndex), 0.07f);
        else
            EXPECT_NEAR (effect.getParameterValue (E::delayIndex), 0.06667f, 1e-6f) << "snapped to the tempo";

        EXPECT_FALSE (effect.resyncing.isHeld()) << "the hold ends with the change";
        EXPECT_NEAR (effect.quantiseToSync (E::delayIndex, 0.07f), 0.06667f, 1e-6f);
    }
}

TEST (TempoSync, TheCurrentBankKeepsTheLiveRecordOfASnapOrASwitch)
{
    // The bank a state chunk writes must hold the records as they are live,
    // without waiting for a program change.
    SyncEffect effect;
    // A reference into the effect's own bank, so the checks below see later changes without
    // fetching it again.
    auto& bank = *reinterpret_cast<TestEffect::Bank*> (effect.getPresetBankData (effect.getCurrentProgram()));

    effect.setParameterValue (E::delayIndex, 0.53f);
    EXPECT_EQ (bank.sync[E::delayIndex].syncOn, 1);
    EXPECT_EQ (bank.sync[E::delayIndex].bars, 2);
    EXPECT_EQ (bank.sync[E::delayIndex].division, 0);

    effect.setParameterSyncOn (E::delayIndex, false);
    EXPECT_EQ (bank.sync[E::delayIndex].syncOn, 0);

    const auto other = (effect.getCurrentProgram() + 1) % effect.getNumPrograms();
    const auto& untouched = *reinterpret_cast<TestEffect::Bank*> (effect.getPresetBankData (other));
    // The constructor switched Rate's sync on in the current program only, so a 1 here would mean
    // that the record had leaked into another bank.
    EXPECT_EQ (untouched.sync[E::rateIndex].syncOn, 0);
}

TEST (TempoSync, ATempoChangeResynchronisesOnceAtTheNextBlock)
{
    SyncEffect effect;
    effect.setParameterValue (E::delayIndex, 0.05f); // "1/4", 500 ms
    effect.setParameterValue (E::rateIndex, 0.2f); // "1/8", 4 Hz
    // Construction and the two calls above may already have run the setter, so the test counts
    // from here.
    const auto delayWrites = effect.setterCalls[E::delayIndex].load();

    effect.head.set (60.0, 4, 4);
    // The record keeps the note and the value follows it: "1/4" grows from 500 to 1000 ms, which
    // is 0.1 of 10 s, and "1/8" from 250 to 500 ms, which is 2 Hz or 0.1 of 20 Hz.
    runBlock (effect, 64);
    EXPECT_FLOAT_EQ (effect.getParameterValue (E::delayIndex), 0.1f) << "times double";
    EXPECT_FLOAT_EQ (effect.getParameterValue (E::rateIndex), 0.1f) << "rates halve";
    EXPECT_EQ (effect.setterCalls[E::delayIndex].load(), delayWrites + 1);
    EXPECT_TRUE (effect.hostPlaying.load());

    runBlock (effect, 64);
    EXPECT_EQ (effect.setterCalls[E::delayIndex].load(), delayWrites + 1) << "no change, no resync";
}

TEST (TempoSync, StepsLongerAndShorter)
{
    struct Case
    {
        int bars, division;
        bool lengthen;
        const char* text;
        float value;
    };

    const Case cases[] = {
        { 1, 0, false, "./2", 0.15f }, // the first division shorter than a bar
        { 2, 0, false, "1 bar", 0.2f },
        { 1, 21, false, "0", 0.0f }, // past "T/64"
        { 1, 20, false, "T/64", 0.002083f },
        { 1, 5, true, "T/1", 0.1333f },
        { 1, 2, true, "1 bar", 0.2f }, // "./1" would reach past a bar
        { 1, 0, true, "2 bars", 0.4f },
        { 3, 0, true, "4 bars", 0.8f },
    };

    for (const auto& c : cases)
    {
        SyncEffect effect;
        // The steps start from the record, so it is set directly. For example, division 5 is
        // "1/2"; lengthening moves to 4, "T/1", which lasts 2000 * 2 / 3 = 1333 ms.
        effect.setSyncBars (E::delayIndex, c.bars);
        effect.setSyncDivision (E::delayIndex, c.division);

        if (c.lengthen)
            effect.lengthenSync (E::delayIndex);
        else
            effect.shortenSync (E::delayIndex);

        EXPECT_EQ (effect.syncText (E::delayIndex), c.text) << c.bars << " " << c.division;
        EXPECT_NEAR (effect.getParameterValue (E::delayIndex), c.value, 1e-4f) << c.text;
    }

    SyncEffect effect;
    EXPECT_EQ (effect.getMaxSyncBars (E::delayIndex), 100) << "Delay's longest value is endless";
    EXPECT_EQ (effect.getMaxSyncBars (E::rateIndex), 1);
    EXPECT_EQ (effect.getMaxSyncBars (E::mixIndex), 1);
}

TEST (TempoSync, NumbersAndTextsGiveTheSameSnapsAtAnyTempo)
{
    struct Tempo
    {
        double bpm;
        int numerator, denominator;
    };

    // Uneven tempos and metres make rounding differences likely to show. At 41 bpm in 5/16 a bar
    // lasts 1829 ms, much less than the whole note of 5854 ms.
    for (const auto& tempo : { Tempo { 120.0, 4, 4 }, Tempo { 97.0, 7, 8 }, Tempo { 173.5, 3, 4 }, Tempo { 41.0, 5, 16 } })
    {
        SyncEffect numeric (tempo.bpm, tempo.numerator, tempo.denominator);
        TextOnlySyncEffect text (tempo.bpm, tempo.numerator, tempo.denominator);

        for (auto index : { (int) E::delayIndex, (int) E::rateIndex })
        {
            for (auto v : { 0.0f, 0.0004f, 0.0123f, 0.0734f, 0.161f, 0.29f, 0.4444f, 0.613f, 0.777f, 0.9f, 1.0f })
            {
                const auto a = numeric.quantiseToSync (index, v);
                const auto b = text.quantiseToSync (index, v);
                EXPECT_FLOAT_EQ (a, b) << tempo.bpm << " bpm, " << index << " at " << v;
                EXPECT_EQ (numeric.getSyncBars (index), text.getSyncBars (index));
                EXPECT_EQ (numeric.getSyncDivision (index), text.getSyncDivision (index));

                numeric.setParameterValue (index, v);
                text.setParameterValue (index, v);
                // The resync goes the other way, from the record back to a value, so both
                // conversions are compared.
                numeric.resyncParameter (index);
                text.resyncParameter (index);
                EXPECT_FLOAT_EQ (numeric.getParameterValue (index), text.getParameterValue (index)) << "resync at " << v;
                EXPECT_EQ (numeric.syncText (index), text.syncText (index));
            }

            EXPECT_EQ (numeric.getMaxSyncBars (index), text.getMaxSyncBars (index));
        }
    }
}

TEST (TempoSync, TheAudioThreadsResyncAllocatesNothing)
{
    SyncEffect effect;
    effect.setParameterValue (E::delayIndex, 0.05f);
    effect.setParameterValue (E::rateIndex, 0.2f);
    // Set before the counter starts, so that only the effect's own work is counted.
    effect.head.set (133.0, 7, 8);

    ScopedAllocationCounter allocations;
    effect.updateHostTimeInfo();
    effect.setParameterValue (E::delayIndex, 0.3f);
    // Read before the next expectation, whose own work should not be counted.
    EXPECT_EQ (allocations.getCount(), 0);
    // 0.3 is 3 s, which lies between one bar of 1579 ms and two of 3158 ms, so a snap must change
    // it.
    EXPECT_NE (effect.getParameterValue (E::delayIndex), 0.3f) << "the snap ran";
}

TEST (SyncRecords, LoadedRecordsAreBroughtIntoRange)
{
    struct Case
    {
        int32_t bars, division;
        int32_t expectedBars, expectedDivision;
    };

    // The highest numbers kept are 101 bars and division 21. Anything outside is replaced, not
    // clamped: 102 becomes 0 and 22 becomes 5.
    const Case cases[] = {
        { 3, 7, 3, 7 },
        { 101, 21, 101, 21 },
        { 102, 22, 0, 5 },
        { -1, -1, 0, 5 },
        { 0x7fffffff, 0x7fffffff, 0, 5 },
    };

    TestEffect effect;
    // setSyncRecords gets a bare pointer, so the array must hold one record for each parameter.
    std::vector<SyncRecord> records ((size_t) E::numParameters);

    for (const auto& c : cases)
    {
        for (auto& r : records)
            r = { 1, 1, {}, c.bars, c.division };

        // The loaded flags now contradict the effect for both parameters: Delay is marked as not
        // syncable, Mix as syncable.
        records[E::delayIndex].syncable = 0;
        effect.setSyncRecords (records.data());

        EXPECT_EQ (effect.syncRecords[E::delayIndex].bars, c.expectedBars) << c.bars;
        EXPECT_EQ (effect.syncRecords[E::delayIndex].division, c.expectedDivision) << c.division;
        EXPECT_TRUE (effect.isSyncable (E::delayIndex)) << "the effect says what can be synchronised";
        EXPECT_FALSE (effect.isSyncable (E::mixIndex));
    }

    std::vector<SyncRecord> copy ((size_t) E::numParameters);
    effect.getSyncRecords (copy.data());
    EXPECT_EQ (std::memcmp (copy.data(), effect.syncRecords.data(), copy.size() * sizeof (SyncRecord)), 0);

    // Null restores the defaults of 1 bar and division 4, which differ from the 0 and 5 that
    // replace bad numbers.
    effect.resetSyncRecords (nullptr);
    EXPECT_EQ (effect.syncRecords[E::delayIndex].bars, 1);
    EXPECT_EQ (effect.syncRecords[E::delayIndex].division, 4);
}
