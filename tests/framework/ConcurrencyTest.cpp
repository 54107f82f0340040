// The framework services on several threads at once, as hosts run them:
// the audio thread, the "Agitator Thread" and the message thread. The
// suite's sanitised twin runs them under AddressSanitizer and UBSan.

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include "ChunkTestSupport.h"
#include "MessagePump.h"
#include "RowsEffect.h"
#include "ServiceTestSupport.h"
#include "TestEffect.h"
#include "parameters/TrevantParameter.h"
#include "values/ValueHelpers.h"

namespace
{
using E = TestEffect;

constexpr int uniformFields[] = { E::mixIndex, E::gainIndex, E::timeIndex };

/** An effect in a host that renders offline: every block ticks the agitation. */
struct OfflineEffect : TestEffect
{
    OfflineEffect()
    {
        stopTimer();
        setNonRealtime (true);
    }
};

/** Runs a loop on a thread until the test ends it, counting its rounds. */
struct Worker
{
    template <typename Loop>
    explicit Worker (Loop loop)
        : thread ([this, loop]
                  { for (; ! stop; ++rounds) loop(); })
    {
    }

    ~Worker()
    {
        stop = true;
        thread.join();
    }

    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };
    std::thread thread;
};

/** The audio thread rendering blocks and the "Agitator Thread" ticking, for a scope. */
struct HostThreads
{
    explicit HostThreads (TestEffect& effect)
        : audio ([&effect]
                 { advanceClock (effect, 3); }),
          agitator ([&effect]
                    { effect.agitationTick(); })
    {
    }

    /** On a loaded machine the threads may not have run at all by the time
        a fixed number of edits is made: a test goes on until they have. */
    bool bothRanAtLeast (int n) const { return audio.rounds >= n && agitator.rounds >= n; }

    Worker audio, agitator;
};

/** Stops the chosen thread where it reaches pauseHere until the test lets it go. */
struct ThreadPause
{
    void pauseHere()
    {
        if (std::this_thread::get_id() == heldThread)
        {
            inside.signal();
            letGo.wait (10000);
        }
    }

    std::atomic<std::thread::id> heldThread;
    juce::WaitableEvent inside, letGo;
};

/** An effect whose preset values, applied on one chosen thread, stop half-way
    until the test lets them go. */
struct HeldApplyEffect : TestEffect, ThreadPause
{
    HeldApplyEffect() { stopTimer(); }

    void applyPresetValues (const uint8_t* record) override
    {
        pauseHere();
        TestEffect::applyPresetValues (record);
    }
};

/** A glide towards preset 12 on audio time, whose next step runs on a
    thread of its own and stops inside its apply. */
std::thread holdAGlideStep (HeldApplyEffect& effect)
{
    advanceClock (effect, 1);
    effect.getClockTicks(); // now on audio time
    effect.setParameterValue (E::interSpeedIndex, 0.05f);
    effect.savePreset (12, 0);
    advanceClock (effect, 3);

    return std::thread ([&effect]
                        {
                            effect.heldThread = std::this_thread::get_id();
                            effect.stepGlide(); });
}
} // namespace

TEST (Concurrency, SelectorChangesNeverDisturbAgitationStepsOnTwoThreads)
{
    OfflineEffect effect;
    effect.setParameterValue (E::agitation1AmplIndex, 1.0f);
    effect.setParameterValue (E::agitation2AmplIndex, 1.0f);
    effect.setParameterValue (E::agitationIndex, 1.0f);

    {
        const HostThreads threads (effect);

        // The host moves the selectors and the agitated parameters meanwhile.
        for (int i = 0; i < 20000 || ! threads.bothRanAtLeast (200); ++i)
        {
            const auto selector = (float) (i % 8) / 7.0f;
            effect.setParameterValue (i % 2 == 0 ? E::mixAgitIndex : E::gainAgitIndex, selector);
            effect.setParameterValue (i % 3 == 0 ? E::mixIndex : E::gainIndex, (float) (i % 11) / 10.0f);

            if (i % 1000 == 0)
                effect.restartAgitation();
        }
    }

    int entries = 0;

    for (const auto& list : effect.agitationLists)
    {
        EXPECT_LE (list.size(), list.capacity());
        entries += (int) list.size();
    }

    EXPECT_LE (entries, 2) << "each parameter in one list at most";

    for (auto index : { (int) E::mixIndex, (int) E::gainIndex })
    {
        AgitationEntry entry;
        const auto generator = effect.findAgitationEntry (index, entry);
        EXPECT_EQ (generator, effect.getTrevantParameter (index)->agitationGenerator.load());
        const auto v = effect.getParameterValue (index);
        EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << v;
    }
}

TEST (Concurrency, SelectorsSetOnTwoThreadsLeaveOneGeneratorPerParameter)
{
    TestEffect effect;
    effect.stopTimer();
    effect.setParameterValue (E::agitationIndex, 1.0f);

    auto listsHoldingMix = [&]
    {
        int lists = 0;

        for (const auto& list : effect.agitationLists)
            for (const auto& entry : list)
                lists += entry.parameter == E::mixIndex ? 1 : 0;

        return lists;
    };

    // The host and the editor pick different generators for Mix at once.
    for (int round = 0; round < 200; ++round)
    {
        std::atomic<bool> go { false };
        auto picker = [&] (int generator)
        {
            while (! go)
                std::this_thread::yield();

            for (int i = 0; i < 20; ++i)
                effect.setParameterValue (E::mixAgitIndex, agitationSelectorValue (true, (generator + i) % 4));
        };

        std::thread host (picker, 0), editor (picker, 2);
        go = true;
        host.join();
        editor.join();

        ASSERT_LE (listsHoldingMix(), 1) << "round " << round;
    }
}

TEST (Concurrency, RecallsDuringGlideStepsNeverTearAPreset)
{
    // Every preset holds k / 15 in Mix, Gain and Time, and values are applied
    // and captured whole (a test lock keeps the two apart), so every glide
    // record is uniform: a record applied with unequal fields is torn.
    struct UniformEffect : OfflineEffect
    {
        UniformEffect()
        {
            for (int k = 0; k < 16; ++k)
                for (auto index : uniformFields)
                    livePresets[(size_t) k].values[index] = (float) k / 15.0f;

            for (auto index : uniformFields)
                setParameterValue (index, 0.0f);
        }

        void capturePresetValues (uint8_t* record) override
        {
            const std::lock_guard<std::mutex> lock (wholeValues);
            OfflineEffect::capturePresetValues (record);
        }

        void applyPresetValues (const uint8_t* record) override
        {
            const std::lock_guard<std::mutex> lock (wholeValues);
            const auto* preset = reinterpret_cast<const Preset*> (record);

            if (preset->values[mixIndex] != preset->values[timeIndex] || preset->values[gainIndex] != preset->values[timeIndex])
                ++torn;

            OfflineEffect::applyPresetValues (record);
        }

        std::mutex wholeValues;
        std::atomic<int> torn { 0 };
    };

    UniformEffect effect;
    effect.setParameterValue (E::interSpeedIndex, 0.05f);

    {
        const HostThreads threads (effect);

        for (int i = 0; i < 3000 || ! threads.bothRanAtLeast (200); ++i)
        {
            effect.savePreset ((i * 7) % 16, i % 5 == 0 ? 3 : 0);

            if (i % 100 == 0)
                effect.setParameterValue (E::superSliderIndex, (float) (i % 7) / 7.0f);
        }
    }

    EXPECT_EQ (effect.torn.load(), 0);

    // Once everything is quiet, a last glide ends exactly on its preset.
    effect.setParameterValue (E::interSpeedIndex, 0.0f);
    effect.savePreset (11, 0);
    advanceClock (effect, 3);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), 11.0f / 15.0f);
    EXPECT_EQ (effect.getParameterValue (E::timeIndex), 11.0f / 15.0f);
}

TEST (Concurrency, ClockReadsOnOtherThreadsNeverTakeARenderForAStoppedOne)
{
    // The "Agitator Thread" and the message thread (a recall) read the clock
    // while an offline render's blocks come. No read may make a block look
    // like one that left the clock where it was, which would put the clock
    // on wall time and lose the next glide or agitation step.
    OfflineEffect effect;
    int wallTimeReads = 0;

    {
        const Worker reader ([&effect]
                             { effect.getClockTicks(); });

        for (int i = 0; i < 100000; ++i)
        {
            runBlock (effect, 1);
            wallTimeReads += effect.getClockTicks() != effect.clockTicks.load() ? 1 : 0;
        }
    }

    EXPECT_EQ (wallTimeReads, 0);
}

TEST (Concurrency, TwoInstancesReadingStateAtOnceKeepTheirOwnByteOrder)
{
    TestEffect source;
    source.stopTimer();
    giveDistinctState (source);
    const auto native = stateOf (source);
    const auto reversed = reversedChunk (native);

    TestEffect a, b;
    std::atomic<int> failures { 0 };

    auto reader = [&] (TestEffect& effect, const Bytes& chunk)
    {
        for (int i = 0; i < 100; ++i)
            if (! effect.readStateChunk (chunk.data(), (int) chunk.size())
                || std::memcmp (&effect.banks, &source.banks, sizeof (source.banks)) != 0)
                ++failures;
    };

    std::thread first ([&]
                       { reader (a, native); });
    std::thread second ([&]
                        { reader (b, reversed); });
    first.join();
    second.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return a.getParameterValue (E::mixIndex) == 0.3f && b.getParameterValue (E::mixIndex) == 0.3f; }));
}

TEST (Concurrency, TempoSnappingOutlivesResyncsSyncStepsAndStateReadsAtOnce)
{
    // A transport whose tempo the host moves while the audio thread reads it.
    struct MovingTempo : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (bpm.load());
            info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
            return info;
        }

        std::atomic<double> bpm { 120.0 };
    };

    MovingTempo head;
    TestEffect effect;
    effect.stopTimer();
    effect.setPlayHead (&head);
    effect.setParameterSyncOn (E::delayIndex, true);
    const auto state = stateOf (effect);

    {
        // The audio thread resyncs on every tempo change, a host thread reads
        // state (which holds the values as saved) and the editor steps the
        // synchronised label, all at once.
        std::atomic<int> blocks { 0 };
        const Worker audio ([&]
                            {
                                head.bpm = 90.0 + (double) (blocks++ % 60);
                                runBlock (effect, 64); });
        const Worker host ([&]
                           { effect.readStateChunk (state.data(), (int) state.size()); });

        for (int i = 0; i < 20000 || blocks.load() < 2000; ++i)
        {
            if (i % 2 == 0)
                effect.lengthenSync (E::delayIndex);
            else
                effect.shortenSync (E::delayIndex);
        }
    }

    EXPECT_FALSE (effect.resyncing.isHeld());
    EXPECT_NE (effect.quantiseToSync (E::delayIndex, 0.07f), 0.07f) << "values snap to the tempo again";
}

TEST (Concurrency, ASuperSliderMoveOnTheAudioThreadNeverWaitsForTheEditorsMove)
{
    // The editor's move stops inside its mix until the test lets it go.
    HeldApplyEffect effect;
    effect.setSuperPresetSlot (7, 5);
    *effect.getMidiBinding (E::superSliderIndex) = { MidiBinding::controlChange, 1, 7, 60, 0 };

    std::thread editor ([&]
                        {
                            effect.heldThread = std::this_thread::get_id();
                            effect.setParameterValue (E::superSliderIndex, 0.25f); });
    ASSERT_TRUE (effect.inside.wait (10000));

    // The host's block carries a MIDI move of the slider to its top.
    std::atomic<bool> blockDone { false };
    std::thread audio ([&]
                       {
                           juce::MidiBuffer midi;
                           midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 0);
                           runBlock (effect, 64, midi);
                           blockDone = true; });

    const auto finished = pumpMessagesUntil ([&]
                                             { return blockDone.load(); },
                                             2000);
    effect.letGo.signal();
    audio.join();
    editor.join();
    ASSERT_TRUE (finished) << "the block waited for the editor's mix";

    // The move the block could not mix is mixed at the next one.
    runBlock (effect, 64);
    EXPECT_EQ (effect.getParameterValue (E::superSliderIndex), 1.0f);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), effect.livePresets[5].values[E::mixIndex]);
}

TEST (Concurrency, AGlideStepUnderWayNeverOverwritesAStateJustRestored)
{
    TestEffect source;
    source.stopTimer();
    giveDistinctState (source);
    const auto state = stateOf (source);

    // The glide's step stops inside its apply until the test lets it go.
    HeldApplyEffect effect;
    auto step = holdAGlideStep (effect);
    ASSERT_TRUE (effect.inside.wait (10000));

    std::atomic<bool> restored { false };
    std::thread host ([&]
                      {
                          EXPECT_TRUE (effect.readStateChunk (state.data(), (int) state.size()));
                          restored = true; });

    // The restore waits for the step under way (or, if it went ahead, the
    // step's late apply would follow it).
    pumpMessagesUntil ([&]
                       { return restored.load(); },
                       500);
    effect.letGo.signal();
    step.join();
    host.join();

    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), 0.3f);
    EXPECT_EQ (effect.getParameterValue (E::gainIndex), 0.65f);
}

TEST (Concurrency, AProgramChangeWaitsForAGlideStepUnderWayAndEndsTheGlideForGood)
{
    // The glide's step stops inside its apply until the test lets it go.
    HeldApplyEffect effect;
    effect.banks[1].current[E::mixIndex] = 0.91f;
    auto step = holdAGlideStep (effect);
    ASSERT_TRUE (effect.inside.wait (10000));

    std::atomic<bool> changed { false };
    std::thread host ([&]
                      {
                          effect.setCurrentProgram (1);
                          changed = true; });

    EXPECT_FALSE (pumpMessagesUntil ([&]
                                     { return changed.load(); },
                                     300))
        << "the change waits for the step under way";
    effect.letGo.signal();
    step.join();
    host.join();

    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.banks[1].current[E::mixIndex], 0.91f) << "the step's values stayed in bank 0";
    EXPECT_EQ (effect.getParameterValue (E::mixIndex), 0.91f);

    advanceClock (effect, 6);
    effect.stepGlide();
    EXPECT_EQ (effect.banks[1].current[E::mixIndex], 0.91f) << "no step after it";
}

TEST (Concurrency, ProgramChangesWhileGlidesRunNeverWriteAPresetIntoAnotherBank)
{
    // Presets hold k / 15; bank 1's values are none of them.
    struct GlidingEffect : OfflineEffect
    {
        GlidingEffect()
        {
            for (auto& bank : banks)
                for (int k = 0; k < 16; ++k)
                    for (auto index : uniformFields)
                        bank.presets[k].values[index] = (float) k / 15.0f;

            for (auto index : uniformFields)
                banks[1].current[index] = 0.91f;
        }
    };

    GlidingEffect effect;
    effect.setParameterValue (E::interSpeedIndex, 0.02f);
    int corrupted = 0;

    {
        const HostThreads threads (effect);

        for (int i = 0; i < 3000 || ! threads.bothRanAtLeast (300); ++i)
        {
            effect.setCurrentProgram (0);
            effect.savePreset (3 + i % 3, i % 4 == 0 ? 3 : 0);

            for (int spin = 0; spin < i % 200; ++spin)
                std::this_thread::yield();

            effect.setCurrentProgram (1);

            for (auto index : uniformFields)
                corrupted += effect.banks[1].current[index] != 0.91f ? 1 : 0;

            // Whatever a late step would write lands before the next round.
            std::this_thread::yield();

            for (auto index : uniformFields)
                corrupted += effect.banks[1].current[index] != 0.91f ? 1 : 0;
        }
    }

    EXPECT_EQ (corrupted, 0);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
}

namespace
{
/** An effect whose recall on one chosen thread stops inside the glide
    records' lock until the test lets it go. */
struct HeldRecallEffect : TestEffect, ThreadPause
{
    HeldRecallEffect() { stopTimer(); }

    void makeGlideTarget (int preset, const uint8_t* from, uint8_t* to) override
    {
        pauseHere();
        TestEffect::makeGlideTarget (preset, from, to);
    }
};
} // namespace

TEST (Concurrency, AnAudioCallbackHandsARecallOverWhileTheEditorRecalls)
{
    HeldRecallEffect effect;
    *effect.getMidiBinding (E::presetIndex) = { MidiBinding::controlChange, 1, 20, 60, 0 };
    const auto waits = AudioCallbackLock::getWaitsInAudioCallback();

    std::thread editor ([&]
                        {
                            effect.heldThread = std::this_thread::get_id();
                            effect.savePreset (5, 0); });
    ASSERT_TRUE (effect.inside.wait (10000));

    // The host's block carries a MIDI recall of preset 9 and automation of
    // the Preset row (preset 11) with it.
    std::atomic<bool> blockDone { false };
    std::thread audio ([&]
                       {
                           juce::MidiBuffer midi;
                           midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, (9 * 127) / 15 + 1), 0);
                           runBlock (effect, 64, midi);
                           {
                               const ScopedAudioCallback callback;
                               effect.getParameters()[E::presetIndex]->setValue (11.0f / 15.0f);
                           }
                           blockDone = true; });

    const auto finished = pumpMessagesUntil ([&]
                                             { return blockDone.load(); },
                                             2000);
    effect.letGo.signal();
    audio.join();
    editor.join();
    ASSERT_TRUE (finished) << "the audio callback waited for the editor's recall";
    EXPECT_EQ (AudioCallbackLock::getWaitsInAudioCallback(), waits);
    EXPECT_EQ (effect.targetPreset, 5) << "the editor's recall, as yet";

    // The latest recall that the callback handed over comes with the next block.
    runBlock (effect, 64);
    EXPECT_EQ (effect.targetPreset, 11);
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);
}

TEST (Concurrency, AutomationAndMidiInAudioCallbacksNeverWaitForTheEditorOrTheAgitator)
{
    TestEffect effect;
    effect.stopTimer();
    effect.setParameterValue (E::agitation1AmplIndex, 1.0f);
    effect.setParameterValue (E::agitation2AmplIndex, 1.0f);
    effect.setParameterValue (E::agitationIndex, 1.0f);
    effect.setParameterValue (E::interSpeedIndex, 0.02f);
    *effect.getMidiBinding (E::presetIndex) = { MidiBinding::controlChange, 1, 20, 60, 0 };
    *effect.getMidiBinding (E::mixAgitIndex) = { MidiBinding::controlChange, 1, 21, 60, 0 };
    const auto waits = AudioCallbackLock::getWaitsInAudioCallback();
    auto& parameters = effect.getParameters();

    {
        std::atomic<int> blocks { 0 };

        // The host: automation of the agitated rows, their selectors and
        // "Preset", then a block with MIDI bound to "Preset" and a selector.
        const Worker audio ([&]
                            {
                                const auto n = blocks++;
                                {
                                    const ScopedAudioCallback callback;
                                    parameters[n % 2 == 0 ? E::mixIndex : E::gainIndex]->setValue ((float) (n % 11) / 10.0f);
                                    parameters[n % 3 == 0 ? E::mixAgitIndex : E::gainAgitIndex]->setValue ((float) (n % 8) / 7.0f);

                                    if (n % 5 == 0)
                                        parameters[E::presetIndex]->setValue ((float) (n % 16) / 15.0f);
                                }

                                juce::MidiBuffer midi;
                                midi.addEvent (juce::MidiMessage::controllerEvent (1, n % 2 == 0 ? 20 : 21, n % 128), 0);
                                runBlock (effect, 64, midi); });
        const Worker agitator ([&]
                               { effect.agitationTick(); });

        // The editor recalls presets and moves selectors and values.
        for (int i = 0; i < 20000 || blocks.load() < 2000 || agitator.rounds < 200; ++i)
        {
            if (i % 7 == 0)
                effect.savePreset (i % 16, i % 3 == 0 ? 3 : 0);

            effect.setParameterFromEditor (i % 2 == 0 ? E::gainAgitIndex : E::mixAgitIndex, (float) (i % 8) / 7.0f);
            effect.setParameterFromEditor (E::mixIndex, (float) (i % 9) / 8.0f);

            if (i % 500 == 0)
                effect.restartAgitation();
        }
    }

    EXPECT_EQ (AudioCallbackLock::getWaitsInAudioCallback(), waits) << "an audio callback waited for a lock";

    // What the callbacks handed over is made by the next tick: every
    // agitated parameter in the list of its selector's generator.
    effect.agitationTick();

    for (auto [index, selector] : { std::pair { (int) E::mixIndex, (int) E::mixAgitIndex }, std::pair { (int) E::gainIndex, (int) E::gainAgitIndex } })
    {
        AgitationEntry entry;
        const auto generator = effect.findAgitationEntry (index, entry);
        const auto w = effect.getParameterValue (selector);
        EXPECT_EQ (generator, isSwitchOn (w) ? agitationSelectorGenerator (w) : -1) << index;
    }
}

namespace
{
/** An effect whose selector changes on one chosen thread stop after the
    generator lists have changed, before the selector's value is stored. */
template <typename Effect>
struct HeldSelectorEffect : Effect, ThreadPause
{
    HeldSelectorEffect() { this->stopTimer(); }

    void agitationRestarted (int index) override
    {
        pauseHere();
        Effect::agitationRestarted (index);
    }
};

/** The host's change of a selector reaches the lists first and is stored
    last; the editor's, made in between, reaches the lists last. After the
    next tick the lists follow the value stored. */
template <typename Effect>
void crossTwoSelectorChanges (int selector, int agitated)
{
    HeldSelectorEffect<Effect> effect;

    std::thread host ([&]
                      {
                          effect.heldThread = std::this_thread::get_id();
                          effect.setParameterValue (selector, agitationSelectorValue (true, 1)); });
    ASSERT_TRUE (effect.inside.wait (10000));
    effect.heldThread = std::thread::id();
    effect.setParameterFromEditor (selector, agitationSelectorValue (true, 2));
    effect.letGo.signal();
    host.join();

    effect.agitationTick();

    AgitationEntry entry;
    EXPECT_EQ (agitationSelectorGenerator (effect.getParameterValue (selector)), 1);
    EXPECT_EQ (effect.findAgitationEntry (agitated, entry), 1);
}
} // namespace

TEST (Concurrency, TwoThreadsSettingOneSelectorAtOnceLeaveTheListsFollowingTheValueStored)
{
    {
        SCOPED_TRACE ("an effect that sets its own rows");
        crossTwoSelectorChanges<TestEffect> (E::mixAgitIndex, E::mixIndex);
    }
    {
        SCOPED_TRACE ("an effect of rows");
        crossTwoSelectorChanges<RowsEffect> (RowsEffect::levelAgitIndex, RowsEffect::levelIndex);
    }
}
