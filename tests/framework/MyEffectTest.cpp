/*
 * Checks an audio effect's framework from outside: instance sharing, timer and agitator thread,
 * block splitting, edits made while a block runs, output routing, latency and host detection.
 * RecordingEffect sits between the framework and TestEffect and notes how it is called, while
 * processSilence feeds it blocks. Timer work and held edits take effect while the test pumps
 * messages, so tests that wait for them pump with a time limit. Tests that pretend a host or
 * wrapper type set it before they construct the effect.
 */
#include <atomic>
#include <gtest/gtest.h>

#include "MessagePump.h"
#include "TestEffect.h"
#include "effect/PluginManager.h"
#include "parameters/TrevantParameter.h"

namespace
{
    /** Records what the framework hands to the signal path. */
    class RecordingEffect : public TestEffect
    {
    public:
        using TestEffect::TestEffect;
        // The agitator thread calls onAgitationTick, which touches ticks, and both belong to this
        // class. It has to stop before they are destroyed; the base destructor would be too late.
        ~RecordingEffect() override { stopFrameworkThreads(); }

        // Runs once for each piece of a host block, so pieceSizes shows how the block was divided.
        // The edit hook runs before the base processing, while the block still counts as
        // unfinished.
        void processEffectBlock (juce::AudioBuffer<float>& buffer) override
        {
            pieceSizes.push_back (buffer.getNumSamples());
            finishedDuringBlock = isBlockFinished();

            if (editDuringBlock)
                editDuringBlock();

            TestEffect::processEffectBlock (buffer);
        }

        void onAgitationTick() override { ++ticks; }

        std::vector<int> pieceSizes;
        // Starts as true, so false afterwards proves that it was taken inside a block. It keeps
        // the answer from the last piece.
        bool finishedDuringBlock = true;
        std::function<void()> editDuringBlock;
        // Atomic because the agitator thread counts while the test thread reads.
        std::atomic<int> ticks { 0 };
    };

    void processSilence (MyEffect& effect, int numSamples, int numChannels = 2)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        effect.processBlock (buffer, midi);
    }

    struct CountingListener : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++messages; }
        int messages = 0;
    };
}

//==============================================================================
TEST (PluginManager, IsSharedByLiveInstancesAndGoesWithTheLast)
{
    // A new manager may be given the old address, so comparing pointers would not tell whether the
    // first one went. The count of 1 below does show that a and b are no longer registered.
    PluginManager* first = nullptr;

    {
        TestEffect a, b;
        EXPECT_EQ (a.pluginManager, b.pluginManager);
        EXPECT_EQ (a.pluginManager->getNumInstances(), 2);
        first = a.pluginManager;

        a.pluginManager->registerInstance (&a);
        EXPECT_EQ (a.pluginManager->getNumInstances(), 2) << "registering twice keeps one entry";
    }

    TestEffect c;
    EXPECT_EQ (c.pluginManager->getNumInstances(), 1);
    // The result is the number of instances still registered. Registering again gives c's
    // destructor the state it would normally find.
    EXPECT_EQ (c.pluginManager->unregisterInstance (&c), 0);
    c.pluginManager->registerInstance (&c);
    (void) first;
}

TEST (MyEffectTimer, SendsOneChangeMessagePerTickAndStartsTheAgitator)
{
    RecordingEffect effect;
    CountingListener listener;
    effect.addChangeListener (&listener);

    effect.requestChangeNotification();
    effect.requestChangeNotification();
    effect.requestChangeNotification();

    // Waiting ends at the first message. The further 200 ms give a second or third one time to
    // arrive, so a count of 1 shows that the three requests were merged.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listener.messages > 0; }, 2000));
    pumpMessages (200);
    EXPECT_EQ (listener.messages, 1);
    EXPECT_TRUE (effect.agitatorThread.isThreadRunning());
    EXPECT_GT (effect.ticks.load(), 0) << "the agitator thread ticks every 30 ms";

    // The listener is declared after the effect and so destroyed first; the effect must not keep a
    // pointer to it.
    effect.removeChangeListener (&listener);
}

TEST (MyEffectTimer, NoAgitationTickRunsOnceTheFrameworkThreadsAreStopped)
{
    RecordingEffect effect;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return effect.ticks.load() > 0; }, 2000));

    effect.stopFrameworkThreads();
    // Read after the stop, so a tick that finishes while the thread is stopping is included and
    // the later comparison can be exact.
    const auto ticks = effect.ticks.load();

    pumpMessages (200); // long enough for the timer to start the thread again
    EXPECT_FALSE (effect.agitatorThread.isThreadRunning());
    EXPECT_EQ (effect.ticks.load(), ticks);
}

//==============================================================================
TEST (MyEffectBlock, LongHostBlocksAreProcessedInPiecesOfTheWorkBufferSize)
{
    RecordingEffect effect;
    effect.prepareToPlay (48000.0, 8192);

    juce::AudioBuffer<float> buffer (2, 5000);

    // Each sample holds its own index, so a piece returned to the wrong place would bring wrong
    // numbers. The tolerance used below grows with the value: about 0.097 at frame 97.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, (float) i);

    juce::MidiBuffer midi;
    effect.processBlock (buffer, midi);

    // 2048 + 2048 + 904 = 5000. The announced block size of 8192 does not enlarge the pieces.
    EXPECT_EQ (effect.pieceSizes, (std::vector<int> { 2048, 2048, 904 }));

    // 0 dB, pass-through: every frame came back in its place.
    for (int i = 0; i < buffer.getNumSamples(); i += 97)
        EXPECT_NEAR (buffer.getSample (1, i), (float) i, 1e-3f * (float) i + 1e-4f);

    EXPECT_FALSE (effect.finishedDuringBlock);
    EXPECT_TRUE (effect.isBlockFinished());
}

TEST (MyEffectBlock, AMissingSampleRateIsTakenAs44100)
{
    RecordingEffect effect;
    effect.prepareToPlay (0.0, 512);
    EXPECT_EQ (effect.getEffectSampleRate(), 44100.0);

    // One host block, far longer than the prepared 512. However it is divided, the frames and the
    // clock must add up to the whole: 44100 / 44100 * 60 = 60.
    processSilence (effect, 44100);
    EXPECT_NEAR (effect.clockTicks.load(), 60.0, 1e-9) << "one second of audio is 60 clock ticks";
    EXPECT_EQ (effect.samplesProcessed.load(), 44100);
}

TEST (MyEffectBlock, EditsArrivingDuringABlockAreAppliedAfterIt)
{
    RecordingEffect effect;
    // The edit is made on the test thread from inside the processing call, so it falls within the
    // block without depending on thread timing.
    effect.editDuringBlock = [&] { effect.setParameterFromEditor (TestEffect::mixIndex, 0.25f); };

    processSilence (effect, 256);
    effect.editDuringBlock = nullptr;

    ASSERT_TRUE (pumpMessagesUntil ([&] { return effect.getParameterValue (TestEffect::mixIndex) == 0.25f; }, 1000))
        << "the edit was lost";

    // Later edits are applied at once and in order after held ones.
    effect.setParameterFromEditor (TestEffect::mixIndex, 0.5f);
    EXPECT_EQ (effect.getParameterValue (TestEffect::mixIndex), 0.5f);
}

TEST (MyEffectBlock, AGestureMadeDuringABlockIsUndoneAndRedoneToItsValues)
{
    RecordingEffect effect;
    // Gives undo a known value to return to. The gesture begins and ends while its edit is still
    // held, so the parameter can still read 0.2 at its end; recording that as the end value would
    // make redo restore 0.2 instead of 0.7.
    effect.setParameterFromEditor (TestEffect::mixIndex, 0.2f);
    effect.editDuringBlock = [&]
    {
        effect.beginParameterGesture (TestEffect::mixIndex);
        effect.setParameterFromEditor (TestEffect::mixIndex, 0.7f);
        effect.endParameterGesture (TestEffect::mixIndex);
    };

    processSilence (effect, 256);
    effect.editDuringBlock = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return effect.getParameterValue (TestEffect::mixIndex) == 0.7f; }, 1000));

    ASSERT_TRUE (effect.undo());
    EXPECT_EQ (effect.getParameterValue (TestEffect::mixIndex), 0.2f);
    ASSERT_TRUE (effect.redo());
    EXPECT_EQ (effect.getParameterValue (TestEffect::mixIndex), 0.7f) << "the gesture ended on the held value";
}

TEST (MyEffectBlock, OfflineAudioEditorsTickTheAgitationInEveryBlock)
{
    struct Case
    {
        HostType host;
        bool ticksInBlock;
    };

    const Case cases[] = {
        { { HostType::Host::adobeAudition, "Adobe Audition" }, true },
        { { HostType::Host::izotopeRX7, "iZotope RX7" }, true },
        { { HostType::Host::reaper, "Reaper" }, false },
    };

    for (const auto& c : cases)
    {
        // Declared before the effect, so the pretended host is in force from the effect's
        // construction until after its destruction.
        const HostType::ScopedOverride host (c.host);
        RecordingEffect effect;
        effect.stopTimer(); // keep the agitator thread out of the count

        processSilence (effect, 64);
        processSilence (effect, 64);
        EXPECT_EQ (effect.ticks.load(), c.ticksInBlock ? 2 : 0) << c.host.getDescription();
        EXPECT_EQ (effect.hostRendersOffline(), c.ticksInBlock);
    }
}

//==============================================================================
TEST (MyEffectOutputRoles, FollowTheOutputCountAndNeverPointAtAStaleChannel)
{
    struct Case
    {
        int outputs;
        std::array<int, 8> roles; // channel per role, -1 for the sink
    };

    // The index is the role and the value is the buffer channel: with six outputs role 3 writes to
    // channel 4 and role 7 to channel 3. Seven and three outputs assign role 0 alone, just as one
    // output does.
    const Case cases[] = {
        { 8, { 0, 1, 4, 6, 7, 2, 3, 5 } },
        { 7, { 0, -1, -1, -1, -1, -1, -1, -1 } },
        { 6, { 0, 1, 2, 4, 5, -1, -1, 3 } },
        { 5, { 0, 1, 2, 3, 4, -1, -1, -1 } },
        { 4, { 0, 1, -1, 2, 3, -1, -1, -1 } },
        { 3, { 0, -1, -1, -1, -1, -1, -1, -1 } },
        { 2, { 0, 1, -1, -1, -1, -1, -1, -1 } },
        { 1, { 0, -1, -1, -1, -1, -1, -1, -1 } },
    };

    TestEffect effect;
    // Stays alive throughout the test, so no later buffer can be given its channel addresses and a
    // match with one of them means a stale pointer.
    juce::AudioBuffer<float> wide (8, 64);

    // An eight-channel block first, so that stale pointers would show.
    effect.numOutputs = 8;
    effect.assignOutputChannels (wide);

    for (const auto& c : cases)
    {
        juce::AudioBuffer<float> buffer (c.outputs, 64);
        effect.numOutputs = c.outputs;
        effect.assignOutputChannels (buffer);

        // Starts again for each layout. The first unassigned role supplies the pointer that the
        // layout's other unassigned roles must match.
        const float* sink = nullptr;

        for (int role = 0; role < 8; ++role)
        {
            auto* pointer = effect.outputChannels[role];
            // Fatal on failure, because the fill below writes through this pointer.
            ASSERT_NE (pointer, nullptr);

            if (c.roles[(size_t) role] >= 0)
            {
                EXPECT_EQ (pointer, buffer.getWritePointer (c.roles[(size_t) role])) << c.outputs << " outputs, role " << role;
            }
            else
            {
                for (int ch = 0; ch < 8; ++ch)
                    EXPECT_NE (pointer, wide.getWritePointer (ch)) << "stale channel, role " << role;

                for (int ch = 0; ch < c.outputs; ++ch)
                    EXPECT_NE (pointer, buffer.getWritePointer (ch)) << c.outputs << " outputs, role " << role;

                if (sink == nullptr)
                    sink = pointer;

                EXPECT_EQ (pointer, sink) << "all unassigned roles share the sink";
                std::fill (pointer, pointer + 2048, 1.0f); // the sink holds a whole work buffer
            }
        }
    }
}

TEST (MyEffectOutputRoles, AnOutputCountAboveTheBlocksChannelsWritesIntoTheSink)
{
    TestEffect effect;
    juce::AudioBuffer<float> buffer (2, 64);
    // With eight outputs role 2 belongs to channel 4, which this two-channel buffer lacks, yet its
    // pointer must still be usable.
    effect.numOutputs = 8;
    effect.assignOutputChannels (buffer);

    EXPECT_EQ (effect.outputChannels[0], buffer.getWritePointer (0));
    EXPECT_EQ (effect.outputChannels[1], buffer.getWritePointer (1));
    EXPECT_NE (effect.outputChannels[2], nullptr);
}

//==============================================================================
TEST (MyEffectLatency, ReportsTheFrameAroundTheMinimumLatency)
{
    struct Case
    {
        int frame;
        float mix;
        int extra;
        int expected;
    };

    // With the minimum at 256, a frame of 1024 gives 1024 - 256 = 768 at mix 0.5 and the full 1024
    // at mix 1.0. A frame of 128 is shorter than the minimum, so 256 is reported. Extra samples go
    // on top: 768 + 10 = 778.
    const Case cases[] = {
        { 1024, 0.5f, 0, 768 },
        { 1024, 1.0f, 0, 1024 },
        { 128, 0.5f, 0, 256 },
        { 1024, 0.5f, 10, 778 },
    };

    TestEffect effect;
    effect.setMinimumLatency (256);

    for (const auto& c : cases)
    {
        effect.reportLatency (c.frame, c.mix, c.extra);
        EXPECT_EQ (effect.getLatencySamples(), c.expected) << c.frame << " at mix " << c.mix;
    }
}

TEST (MyEffectLatency, MinimumLatencyIsClampedAndFollowsTheHostRules)
{
    {
        TestEffect effect;
        effect.setMinimumLatency (4096);
        EXPECT_EQ (effect.minimumLatency.load(), 1024);
        // Reads the flag and clears it in one step. The next request equals the clamped value
        // already stored, so it must not raise the flag again.
        EXPECT_TRUE (effect.minimumLatencyChanged.exchange (false));
        effect.setMinimumLatency (1024);
        EXPECT_FALSE (effect.minimumLatencyChanged.load());
    }
    {
        const HostType::ScopedOverride host ({ HostType::Host::reaper, "Reaper" });
        TestEffect effect;
        effect.setMinimumLatency (512);
        EXPECT_EQ (effect.minimumLatency.load(), 0);
    }
    {
        // For this host the value is stored without being announced as a change, unlike in the
        // first block.
        const HostType::ScopedOverride host ({ HostType::Host::fruityLoops, "FruityLoops" });
        TestEffect effect;
        effect.setMinimumLatency (512);
        EXPECT_EQ (effect.minimumLatency.load(), 512);
        EXPECT_FALSE (effect.minimumLatencyChanged.load());
    }
}

TEST (MyEffectLatency, UnderVst2EveryBlockLengthSetsTheMinimumLatency)
{
    // Only a VST2 host's blocks are counted. A preparation counts from its
    // own size, so it leaves nothing pending; a block of no frames is no
    // length, and every block from 1024 on is the cap.
    struct Step
    {
        int frames;
        bool changed;
        int minimum;
    };

    // From 512, the block of 300 is a change and its repeat is not. 2000 is capped to 1024, and
    // 1500 is capped to the same value, so it brings nothing new.
    const Step steps[] = { { 512, false, 512 }, { 300, true, 300 }, { 0, false, 300 }, { 300, false, 300 }, { 2000, true, 1024 }, { 1500, false, 1024 } };

    for (const auto wrapper : { juce::AudioProcessor::wrapperType_VST, juce::AudioProcessor::wrapperType_VST3 })
    {
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (wrapper));
        // JUCE's AudioProcessor takes its wrapper type from this setting during construction.
        // Going back to undefined right afterwards keeps later instances from picking it up.
        juce::AudioProcessor::setTypeOfNextNewPlugin (wrapper);
        TestEffect effect;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        effect.setRateAndBufferSizeDetails (48000.0, 512);
        effect.prepareToPlay (48000.0, 512);
        EXPECT_EQ (effect.prepareLatencyBlockSize (512), 512);

        for (const auto& step : steps)
        {
            juce::AudioBuffer<float> buffer (2, step.frames);
            buffer.clear();
            juce::MidiBuffer midi;
            effect.processBlock (buffer, midi);

            const auto vst2 = wrapper == juce::AudioProcessor::wrapperType_VST;
            int samples = -1;
            // Taking the change also clears it, so a change from one step cannot be mistaken for
            // the next one's.
            EXPECT_EQ (effect.takeMinimumLatencyChange (samples), vst2 && step.changed) << step.frames;
            // The VST3 instance keeps the 512 of its preparation through the same blocks.
            EXPECT_EQ (effect.minimumLatency.load(), vst2 ? step.minimum : 512) << step.frames;
        }
    }
}

//==============================================================================
TEST (MyEffectHost, NamesTheWrapperAndTheHost)
{
    auto make = [] (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        auto effect = std::make_unique<TestEffect>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return effect;
    };

    EXPECT_EQ (make (juce::AudioProcessor::wrapperType_VST3)->getWrapperTypeName(), "VST3");
    EXPECT_EQ (make (juce::AudioProcessor::wrapperType_LV2)->getWrapperTypeName(), "Unknown");

    // A standalone program reports no host, even while an override names one.
    const HostType::ScopedOverride host ({ HostType::Host::reaper, "Reaper" });
    EXPECT_EQ (make (juce::AudioProcessor::wrapperType_Standalone)->getHostName(), "");
    EXPECT_EQ (make (juce::AudioProcessor::wrapperType_VST3)->getHostName(), "Reaper");
}

TEST (HostType, RecognisesTheHostsTheSuiteAdaptsTo)
{
    struct Case
    {
        const char* executable;
        HostType::Host host;
    };

    // The paths mix directories, Windows separators, a bare file name and lower case, so detection
    // cannot rest on one exact spelling.
    const Case cases[] = {
        { "/opt/REAPER/reaper", HostType::Host::reaper },
        { "C:\\Program Files\\Adobe\\Adobe Audition CC.exe", HostType::Host::adobeAudition },
        { "/opt/iZotope RX 7 Audio Editor", HostType::Host::izotopeRX7 },
        { "/usr/bin/rx 7 editor", HostType::Host::izotopeRX7 },
        { "FL64.exe", HostType::Host::fruityLoops },
        { "/usr/bin/Max", HostType::Host::max },
        { "/usr/bin/bash", HostType::Host::unknown },
    };

    for (const auto& c : cases)
        EXPECT_EQ (HostType::fromExecutable (c.executable).getHost(), c.host) << c.executable;

    // The description is a fixed name, not the file's own: "RX 7" in the path becomes "RX7".
    EXPECT_EQ (HostType::fromExecutable ("/opt/iZotope RX 7").getDescription(), "iZotope RX7");
}

TEST (MyEffectIndicators, AreZeroUntilSet)
{
    TestEffect effect;
    // Starting away from zero exposes a getter that leaves its arguments alone.
    int16_t a = 5, b = 5;
    effect.getParameterIndicator (3, a, b);
    EXPECT_EQ (a, 0);
    EXPECT_EQ (b, 0);

    effect.setParameterIndicator (3, 1, 2);
    effect.getParameterIndicator (3, a, b);
    EXPECT_EQ (a, 1);
    EXPECT_EQ (b, 2);

    // An index this far out is ignored when set and reads as zero. a still holds 1 here, so the
    // zero has to come from the call below.
    effect.setParameterIndicator (999, 1, 2);
    effect.getParameterIndicator (999, a, b);
    EXPECT_EQ (a, 0);
}

TEST (MyEffectPrograms, BankNamesAreCutToTwentyThreeBytes)
{
    TestEffect effect;
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getProgramName (2), "Init Tester");

    // The 30 characters are cut after w, the 23rd.
    effect.changeProgramName (2, "abcdefghijklmnopqrstuvwxyz1234");
    EXPECT_EQ (effect.getProgramName (2), "abcdefghijklmnopqrstuvw");

    // These characters take two bytes each, so a cut at 23 would fall inside the twelfth. The name
    // ends before it, at 11 * 2 = 22 bytes.
    effect.changeProgramName (1, juce::String::fromUTF8 ("\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"));
    EXPECT_EQ (effect.getProgramName (1).getNumBytesAsUTF8(), 22u) << "no character is split";

    // Index 7 lies beyond the five programs and gives an empty name.
    EXPECT_EQ (effect.getProgramName (7), "");
}
