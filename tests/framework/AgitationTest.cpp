/*
 * Checks how the generators move parameters about a centre, from the selector that assigns a
 * parameter to the clock that paces the steps. Writing a selector puts an entry for its parameter
 * into one generator's list; steps then lead the value along a line from the entry's start to its
 * target. Tests that need exact steps advance audio time by hand, while the thread test lets the
 * timer and the wall clock run. The clock counts 60 ticks a second and a step needs three of them.
 * Generators count from 0 in the code and from 1 in the comments.
 */
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "AllocationCounter.h"
#include "MessagePump.h"
#include "ServiceTestSupport.h"
#include "TestEffect.h"
#include "agitation/AgitationRows.h"
#include "parameters/TrevantParameter.h"
#include "values/ValueHelpers.h"

namespace
{
using E = TestEffect;

/** A test effect whose agitation is driven by hand, on audio time. */
struct AgitatedEffect : ClockedEffect
{
    /** Agitates Mix with generator 1 at the given amplitude and speed. */
    void agitateMix (float amplitude, float speed)
    {
        setParameterValue (E::agitation1AmplIndex, amplitude);
        setParameterValue (E::agitation1SpeedIndex, speed);
        setParameterValue (E::agitationIndex, 1.0f);
        setParameterValue (E::mixAgitIndex, agitationSelectorValue (true, 0));
    }

    // The list that holds the parameter, which is also its generator's number, or -1 when it is in
    // none. The copied entry is dropped.
    int listOf (int index)
    {
        AgitationEntry entry;
        return findAgitationEntry (index, entry);
    }

    // Adds up the lists of all generators, so an entry left behind in an old list shows here
    // although listOf gives a single list.
    size_t entries() const
    {
        size_t n = 0;

        for (const auto& list : agitationLists)
            n += list.size();

        return n;
    }
};
} // namespace

//==============================================================================
TEST (AgitationSelector, MovesItsParameterBetweenTheGenerators)
{
    struct Case
    {
        // Counted in sevenths: 7/7, 6/7 and 5/7 switch generators 1, 2 and 3 on, while 0 and 1/7
        // switch generators 1 and 2 off.
        float selector;
        int list; // -1 for none
        int selected; // selectedAgitation afterwards
        bool selectionChanged;
    };

    // One effect goes through the rows in this order, and each row starts from what the row before
    // it left, so rows cannot be reordered or removed alone.
    const Case sequence[] = {
        { 1.0f, 0, 0, false }, // generator 1 on: same generator, no new selection
        { 6.0f / 7.0f, 1, 1, true }, // generator 2 on
        { 6.0f / 7.0f, 1, 1, false }, // the same value again
        { 1.0f / 7.0f, -1, 1, false }, // generator 2 off
        { 5.0f / 7.0f, 2, 2, true }, // generator 3 on
        { 0.0f, -1, 0, false }, // generator 1 off, from generator 3 on: removed
    };

    AgitatedEffect effect;
    effect.setParameterValue (E::agitation2AmplIndex, 0.5f);

    for (const auto& c : sequence)
    {
        // Taking the flag clears it, so what is taken after the write below belongs to this row's
        // selector.
        effect.takeSelectedAgitationChanged();
        const auto selectedBefore = effect.selectedAgitation.load();
        effect.setParameterValue (E::mixAgitIndex, c.selector);

        EXPECT_EQ (effect.listOf (E::mixIndex), c.list) << c.selector;
        EXPECT_EQ (effect.entries(), c.list >= 0 ? 1u : 0u) << "one entry at most, " << c.selector;
        // The parameter carries its generator's number too, and it has to agree with the lists, -1
        // included.
        EXPECT_EQ (effect.getTrevantParameter (E::mixIndex)->agitationGenerator.load(), c.list);
        EXPECT_EQ (effect.takeSelectedAgitationChanged(), c.selectionChanged) << c.selector;
        // Where no change is expected, the selected column is not used: the last row has 0 there,
        // but the value compared is the 2 that the row before it selected.
        EXPECT_EQ (effect.selectedAgitation.load(), c.selectionChanged ? c.selected : selectedBefore) << c.selector;
    }

    // A new entry starts with a finished segment: the next step draws a target.
    effect.setParameterValue (E::mixAgitIndex, 1.0f);
    AgitationEntry entry;
    ASSERT_EQ (effect.findAgitationEntry (E::mixIndex, entry), 0);
    EXPECT_EQ (entry.phase, 1.0f);
    EXPECT_EQ (entry.centre, effect.getParameterValue (E::mixIndex));
    EXPECT_EQ (effect.getParameterValue (E::mixAgitIndex), 1.0f);
    EXPECT_EQ (effect.setAgitationSelector (E::mixIndex, E::mixAgitIndex, 3.0f), 1.0f) << "clamped";
}

TEST (AgitationStep, StaysWithinTheSpreadAroundTheCentre)
{
    AgitatedEffect effect;
    // A fixed seed repeats the same draws, so the bounds below do not depend on chance.
    effect.getRandom().setSeed (7);
    effect.setParameterValue (E::mixIndex, 0.9f);
    effect.agitateMix (1.0f, 0.0f); // spread 1; speed 0: one step per segment

    // Starting at the opposite ends of the range lets the first value replace both.
    auto lowest = 1.0f, highest = 0.0f;

    for (int i = 0; i < 400; ++i)
    {
        effect.step();
        const auto v = effect.getParameterValue (E::mixIndex);
        lowest = juce::jmin (lowest, v);
        highest = juce::jmax (highest, v);
    }

    // A spread of 1 reaches 0.5 to either side of the centre: 0.9 - 0.5 gives 0.4 below, while 1.4
    // above is cut to the top of the range. The small allowance covers float rounding.
    EXPECT_GE (lowest, 0.4f - 1e-6f);
    EXPECT_LE (highest, 1.0f);
    EXPECT_LT (lowest, 0.6f) << "targets spread over the whole range";
    EXPECT_EQ (effect.getAgitationCentre (E::mixIndex), 0.9f) << "the agitation's own writes move no centre";
}

TEST (AgitationStep, FollowsSegmentsAtTheGeneratorsRate)
{
    AgitatedEffect effect;
    effect.setParameterValue (E::mixIndex, 0.5f);
    effect.agitateMix (0.5f, 0.5f);
    const auto rate = effect.agitationRates[0];
    // The rate is the phase gained per tick. Below 0.01, the five steps of three ticks that follow
    // gain less than 0.15, so the segment cannot end and the target read below stays valid.
    ASSERT_GT (rate, 0.0f);
    ASSERT_LT (rate, 0.01f);

    // A new entry has phase 1, a finished segment, so this step sets up the next one and leaves
    // its phase at 0.
    effect.step(); // draws the first target
    AgitationEntry entry;
    effect.findAgitationEntry (E::mixIndex, entry);
    ASSERT_EQ (entry.phase, 0.0f);
    const auto start = entry.start, target = entry.target;

    for (int n = 1; n <= 5; ++n)
    {
        effect.step();
        // A step covers three ticks, so after n steps the phase is 3 * n * rate. With a rate of
        // 0.005, for example, the second step is at 0.03, and the value is 97 percent start and 3
        // percent target.
        const auto phase = juce::jmin (1.0f, 3.0f * (float) n * rate);
        EXPECT_NEAR (effect.getParameterValue (E::mixIndex), (1.0f - phase) * start + phase * target, 1e-5f);
    }

    // Less than three ticks after a step nothing moves.
    const auto v = effect.getParameterValue (E::mixIndex);
    // Two ticks are one short of a step, so advanceAgitation has to return without writing.
    advanceClock (effect, 2);
    effect.advanceAgitation();
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), v);
}

TEST (AgitationStep, NothingMovesWhenOffWithoutAmplitudeOrDuringAGlide)
{
    // Each setUp runs after Mix is already agitated, so it has to hold back an agitation that is
    // otherwise ready to move.
    struct Case
    {
        const char* name;
        std::function<void (AgitatedEffect&)> setUp;
    };

    const Case cases[] = {
        { "switch off", [] (AgitatedEffect& e)
          { e.setParameterValue (E::agitationIndex, 0.0f); } },
        { "no amplitude", [] (AgitatedEffect& e)
          { e.setParameterValue (E::agitation1AmplIndex, 0.0f); } },
        { "suspended", [] (AgitatedEffect& e)
          { e.agitationSuspended.hold(); } },
        { "glide", [] (AgitatedEffect& e)
          {
              e.setParameterValue (E::interSpeedIndex, 0.9f);
              // With 0 as its second argument savePreset recalls the preset and starts the glide.
              // The interpolation speed of 0.9 has to make that glide outlast the ten steps, or
              // the agitation would resume.
              e.savePreset (0, 0);
              e.setParameterFromEditor (E::mixIndex, 0.5f); // keeps Mix out of the glide
          } },
    };

    for (const auto& c : cases)
    {
        // A new effect for each case, so that a hold or a glide does not reach the next one.
        AgitatedEffect effect;
        effect.setParameterValue (E::mixIndex, 0.5f);
        // Full spread and one step per segment: were the agitation not held back, ten steps would
        // carry Mix off 0.5, which is why exact equality is a fair check.
        effect.agitateMix (1.0f, 0.0f);
        c.setUp (effect);

        for (int i = 0; i < 10; ++i)
            effect.step();

        EXPECT_EQ (effect.getParameterValue (E::mixIndex), 0.5f) << c.name;
    }
}

TEST (AgitationRestart, AUserChangeRestartsAroundTheNewValue)
{
    AgitatedEffect effect;
    effect.setParameterValue (E::mixIndex, 0.5f);
    effect.agitateMix (0.5f, 0.3f);

    // The first step draws a target and the next three move along the segment, so the entry has
    // left its beginning when the user's change comes.
    for (int i = 0; i < 4; ++i)
        effect.step();

    effect.setParameterFromEditor (E::mixIndex, 0.2f);
    AgitationEntry entry;
    // The entry is a copy, so it has to be fetched again after each change to the effect.
    effect.findAgitationEntry (E::mixIndex, entry);
    EXPECT_EQ (entry.centre, 0.2f);
    EXPECT_EQ (entry.start, 0.2f);
    // Phase 0 sets a restart apart from a new entry, which begins at 1: the value sets out from
    // where the user put it.
    EXPECT_EQ (entry.phase, 0.0f);

    // A program change restarts every agitated parameter from its value.
    effect.setParameterValue (E::gainAgitIndex, agitationSelectorValue (true, 0));
    // These values go straight into the bank, and the program change loads them. The switch, the
    // amplitude and the selectors are among them because the loaded program has to leave the
    // agitation on for its entries to restart.
    effect.banks[0].current[E::mixIndex] = 0.7f;
    effect.banks[0].current[E::agitationIndex] = 1.0f;
    effect.banks[0].current[E::agitation1AmplIndex] = 0.5f;
    effect.banks[0].current[E::mixAgitIndex] = 1.0f;
    effect.banks[0].current[E::gainAgitIndex] = 1.0f;
    effect.setCurrentProgram (0);
    effect.findAgitationEntry (E::mixIndex, entry);
    EXPECT_EQ (entry.centre, 0.7f);
    EXPECT_EQ (entry.phase, 0.0f);
}

TEST (AgitatorThread, MovesAgitatedParametersEveryThirtyMilliseconds)
{
    TestEffect effect;
    effect.setParameterValue (E::mixIndex, 0.5f);
    effect.setParameterValue (E::agitation1AmplIndex, 1.0f);
    effect.setParameterValue (E::agitationIndex, 1.0f);
    effect.setParameterValue (E::mixAgitIndex, 1.0f);

    EXPECT_EQ (effect.agitatorThread.getThreadName(), "Agitator Thread");
    // The timer's callback comes through the message loop, so without pumping messages the thread
    // would not start.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return effect.agitatorThread.isThreadRunning(); },
                                    2000))
        << "the timer starts it";

    // Polling every 5 ms reads the same value many times over; the set keeps the distinct ones,
    // and so counts the moves.
    std::set<float> seen;
    const auto start = juce::Time::getMillisecondCounter();

    while (juce::Time::getMillisecondCounter() - start < 600)
    {
        seen.insert (effect.getParameterValue (E::mixIndex));
        juce::Thread::sleep (5);
    }

    // Steps come at least 50 ms of clock apart: about ten in 600 ms, every
    // second one moving.
    EXPECT_GE (seen.size(), 3u);
    // Steps 50 ms apart fit 12 times into 600 ms, so more values would mean that the thread steps
    // too fast.
    EXPECT_LE (seen.size(), 12u);
    // The thread works on the effect, so it is stopped before the effect goes out of scope.
    effect.agitatorThread.stopThread (500);
}

TEST (AgitationInBlocks, OfflineHostsAndAudioEditorsAgitateWithTheRenderedAudio)
{
    struct Case
    {
        HostType host;
        bool offline;
        bool moves;
    };

    const Case cases[] = {
        { { HostType::Host::adobeAudition, "Adobe Audition" }, false, true },
        { { HostType::Host::izotopeRX7, "iZotope RX7" }, false, true },
        { { HostType::Host::reaper, "Reaper" }, true, true },
        { { HostType::Host::reaper, "Reaper" }, false, false },
    };

    for (const auto& c : cases)
    {
        // Made before the effect, so that the host's name holds from the effect's construction
        // until after its destruction.
        const HostType::ScopedOverride host (c.host);
        TestEffect effect;
        // The timer would start the agitator thread, which could move Mix by itself; without it,
        // movement comes from the blocks.
        effect.stopTimer();
        effect.setNonRealtime (c.offline);
        effect.getRandom().setSeed (3);
        effect.setParameterValue (E::mixIndex, 0.5f);
        effect.setParameterValue (E::agitation1AmplIndex, 1.0f);
        effect.setParameterValue (E::agitationIndex, 1.0f);
        effect.setParameterValue (E::mixAgitIndex, 1.0f);

        // Ten seconds of audio rendered as fast as possible.
        for (int i = 0; i < 200; ++i)
            advanceClock (effect, 3);

        // 200 rounds of three ticks are 600 ticks, or ten seconds at 60 a second, and each round
        // is long enough for a step. The Reaper case that is not offline must keep exactly 0.5.
        EXPECT_EQ (effect.getParameterValue (E::mixIndex) != 0.5f, c.moves) << c.host.getDescription() << " " << c.offline;

        // Without blocks an offline render does not fall back to wall-clock time.
        if (c.moves)
        {
            EXPECT_TRUE (effect.audioClockRunning);
            juce::Thread::sleep (300);
            // Called for its effect on the clock, not for its result: this is where a switch to
            // wall time would take place. The same pause does switch a live effect over in the
            // clock test.
            effect.getClockTicks();
            EXPECT_TRUE (effect.audioClockRunning) << c.host.getDescription();
        }
    }
}

TEST (AgitationClock, RunsOnAudioTimeWhileBlocksComeAndOnWallTimeOtherwise)
{
    TestEffect effect;
    effect.stopTimer();
    EXPECT_FALSE (effect.audioClockRunning);

    advanceClock (effect, 600);
    EXPECT_DOUBLE_EQ (effect.getClockTicks(), 600.0);
    EXPECT_TRUE (effect.audioClockRunning);
    // The two clocks count from different origins, so the last step's tick has to move to the new
    // one; otherwise the distance to the next step would be meaningless.
    EXPECT_EQ (effect.lastAgitationTick.load(), 600) << "re-based at the switch";
    EXPECT_DOUBLE_EQ (effect.getClockMs(), 10000.0);

    // A block that does not advance the clock switches back at once; a
    // host that stops sending blocks does so after a short while.
    runBlock (effect, 0);
    effect.getClockTicks();
    EXPECT_FALSE (effect.audioClockRunning);

    advanceClock (effect, 3);
    effect.getClockTicks();
    EXPECT_TRUE (effect.audioClockRunning);
    juce::Thread::sleep (300);
    // Milliseconds times 0.06 give ticks, 60 to the second. The tolerance of 60 ticks therefore
    // allows one second between the two readings.
    const auto wall = juce::Time::getMillisecondCounterHiRes() * 0.06;
    EXPECT_NEAR (effect.getClockTicks(), wall, 60.0);
    EXPECT_FALSE (effect.audioClockRunning);
}

TEST (AgitationInBlocks, TicksOnTheAudioThreadAllocateNothing)
{
    AgitatedEffect effect;
    effect.setParameterValue (E::interSpeedIndex, 0.2f);
    effect.agitateMix (0.7f, 0.0f);
    effect.setParameterValue (E::gainAgitIndex, agitationSelectorValue (true, 1));
    effect.savePreset (4, 0);
    effect.setParameterFromEditor (E::gainIndex, 0.4f); // an edit for the glide to keep

    // Glide steps, then agitation steps once the glide is over, and what a
    // host may automate in between.
    for (int i = 0; i < 40; ++i)
    {
        advanceClock (effect, 3);
        // Created after the clock has advanced, so the blocks that move it are not counted, but
        // the tick and the parameter writes below are.
        ScopedAllocationCounter allocations;
        effect.agitationTick();

        if (i % 10 == 5)
        {
            // This runs at rounds 5, 15, 25 and 35, where i % 4 is 1, 3, 1 and 3: Mix is sent to
            // generators 2 and 4 in turn, so the lists change while allocations are counted.
            effect.setParameterValue (E::mixAgitIndex, agitationSelectorValue (true, i % 4));
            effect.setParameterValue (E::superSliderIndex, 0.1f * (float) (i % 10));
        }

        ASSERT_EQ (allocations.getCount(), 0) << "tick " << i;
    }

    // A finished glide shows that the 40 rounds covered both the glide's steps and the
    // agitation's.
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
}

TEST (AgitationRows, NameTheGeneratorOfEachRowAndUpgradeOldRecords)
{
    // Generator 1 at rows 10 and 11, generators 2 to 4 at 20 … 22 and 23 … 25.
    constexpr AgitationRows rows { 10, 11, 20, 23 };
    // Generators 2 to 4 count on from their first row: row 22 is 22 - 20 + 1 = 3. Row 23 already
    // belongs to the speeds, so it has no amplitude generator.
    static_assert (rows.amplitudeGenerator (10) == 0 && rows.amplitudeGenerator (22) == 3 && rows.amplitudeGenerator (23) == -1);
    static_assert (rows.speedGenerator (11) == 0 && rows.speedGenerator (24) == 2 && rows.speedGenerator (20) == -1);
    static_assert (rows.amplitudeRow (2) == 21 && rows.speedRow (0) == 11 && rows.speedRow (3) == 25);

    // Row 25, the last speed row, has to be a valid index, hence 26 records.
    SyncRecord records[26];

    for (auto& r : records)
        r = { 1, 1, { 0, 0 }, 3, 7 };

    // Generator 1's speed row starts as not syncable, so that the upgrade has something to change
    // there.
    records[11].syncable = 0;
    // These arrays leave out generator 1: element 0 belongs to generator 2, whose rows are 20 and
    // 23.
    float amplitudes[3] = { 0.5f, 0.5f, 0.5f }, speeds[3] = { 0.5f, 0.5f, 0.5f };
    rows.removeLaterGenerators (records, amplitudes, speeds);

    for (int g = 0; g < 3; ++g)
    {
        EXPECT_EQ (amplitudes[g], 0.0f);
        EXPECT_EQ (speeds[g], 0.0f);
        // Amplitude rows end up without tempo sync, whereas the speed rows can be synced but start
        // with it off.
        EXPECT_TRUE (records[20 + g].syncable == 0 && records[20 + g].syncOn == 0 && records[20 + g].bars == 1);
        EXPECT_TRUE (records[23 + g].syncable == 1 && records[23 + g].syncOn == 0 && records[23 + g].division == 4);
    }

    EXPECT_EQ (records[11].syncable, 1);
    EXPECT_EQ (records[12].bars, 3) << "other rows keep their records";

    // The shared rows' tempo-sync numbers are their texts' numbers.
    float number = 0.0f, value = 0.0f;
    // Row 2 converts as the interpolation time and row 24, generator 3's speed, as seconds. Row 12
    // is neither, so the last call has to return false.
    ASSERT_TRUE (rows.valueToSyncNumber (2, 0.5f, number));
    EXPECT_EQ (number, interpolationTimeShown (0.5f));
    ASSERT_TRUE (rows.syncNumberToValue (24, 2.0f, value));
    EXPECT_EQ (value, secondsToAgitationSpeed (2.0f));
    EXPECT_FALSE (rows.valueToSyncNumber (12, 0.5f, number));
}
