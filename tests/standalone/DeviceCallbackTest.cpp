#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

#include "../framework/AllocationCounter.h"
#include "EngineTestSupport.h"
#include "Tessils.h"

namespace
{
// The multi-tap delay on the streamer of the application, its device started
// at 44.1 kHz with two outputs; the device callback is driven by hand.
class DeviceCallback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::BigInteger outputs;
        outputs.setRange (0, 2, true);
        ASSERT_TRUE (device.open ({}, outputs, 44100.0, 512).isEmpty());
        streamer.audioDeviceAboutToStart (&device);
    }

    void TearDown() override { streamer.audioDeviceStopped(); }

    /** One device block; returns the allocations it made. */
    int block()
    {
        ScopedAllocationCounter counter;
        streamer.audioDeviceIOCallbackWithContext (nullptr, 0, out.getArrayOfWritePointers(), 2, out.getNumSamples(), {});
        return counter.getCount();
    }

    Tessils effect;
    AudioFilterStreamer streamer { effect };
    VirtualAudioDevice device { {} };
    juce::AudioBuffer<float> out { 2, 512 };
};
} // namespace

// The device callback driven on the test thread, while another thread plays
// the part of the message thread: MIDI input, transport requests, seeks, a
// loop, variable speed, the gain and bypass change, and the blocks must still
// allocate nothing.
TEST_F (DeviceCallback, BlocksAllocateNothingWhileTheTransportIsDriven)
{
    TempFolder temp;
    const auto file = writeWav (temp.file ("sine.wav"), 44100.0, 2, 88200, [] (int, int i)
                                { return 0.3f * (float) std::sin (0.01 * i); });

    ASSERT_TRUE (streamer.openFile (file));
    streamer.ready = true;
    streamer.setLooping (true);

    std::atomic<bool> driven { false };
    int allocations = 0;
    float loudest = 0.0f;

    std::thread messageThread ([&]
                               {
                                   streamer.play();
                                   streamer.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 7, 64));
                                   streamer.setGain (0.7f);
                                   streamer.setPosition (1.5);
                                   streamer.setLoopRange (0.5, 1.0);
                                   streamer.setPlayMode (MyAudioReader::variableSpeedMode);
                                   streamer.setSpeed (-1.5);
                                   streamer.bypass = true;
                                   streamer.pause();
                                   streamer.rewind();
                                   streamer.play();
                                   driven = true; });

    for (int n = 0; n < 2000 && ! (driven && n > 400); ++n)
    {
        juce::Thread::sleep (1);
        allocations += block();
        loudest = std::max (loudest, out.getMagnitude (0, 0, out.getNumSamples()));
    }

    messageThread.join();
    EXPECT_TRUE (driven);
    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (streamer.isPlaying());
    EXPECT_GT (loudest, 0.0f);
}

// A MIDI input that floods the application between two blocks (a sequencer
// on a virtual port): the block takes what its preallocated queue holds,
// drops and counts the rest, and neither waits nor allocates.
TEST_F (DeviceCallback, AFloodOfMidiBetweenBlocksIsQueuedUpToItsRoomAndTheRestDroppedAndCounted)
{
    *effect.getMidiBinding (Tessils::mixIndex) = { MidiBinding::controlChange, 1, 7, 60, 0 };

    // Controller values counting up 0..126 again and again, from the MIDI thread.
    constexpr int events = 10000, room = AudioFilterStreamer::midiQueueCapacity;
    std::thread midiThread ([&]
                            {
                                for (int i = 0; i < events; ++i)
                                    streamer.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 7, i % 127)); });
    midiThread.join();

    EXPECT_EQ (block(), 0);
    EXPECT_EQ (streamer.getNumDroppedMidiMessages(), events - room);
    EXPECT_EQ (effect.getParameterValue (Tessils::mixIndex), (float) ((room - 1) % 127) / 128.0f) << "the last one queued applies";

    // The queue is empty again for the next messages.
    streamer.handleIncomingMidiMessage (nullptr, juce::MidiMessage::controllerEvent (1, 7, 64));
    EXPECT_EQ (block(), 0);
    EXPECT_EQ (effect.getParameterValue (Tessils::mixIndex), 0.5f);
    EXPECT_EQ (streamer.getNumDroppedMidiMessages(), events - room);
}
