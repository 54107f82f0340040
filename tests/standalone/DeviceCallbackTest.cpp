#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

#include "../framework/AllocationCounter.h"
#include "EngineTestSupport.h"
#include "Tessils.h"

// The device callback of the application, driven here by hand on the test
// thread, while another thread plays the part of the message thread: MIDI
// input, transport requests, seeks, a loop, variable speed, the gain and
// bypass change, and the blocks must still allocate nothing.
TEST (DeviceCallback, BlocksAllocateNothingWhileTheTransportIsDriven)
{
    TempFolder temp;
    const auto file = writeWav (temp.file ("sine.wav"), 44100.0, 2, 88200, [] (int, int i)
                                { return 0.3f * (float) std::sin (0.01 * i); });

    Tessils effect;
    AudioFilterStreamer streamer (effect);
    VirtualAudioDevice device ({});
    juce::BigInteger outputs;
    outputs.setRange (0, 2, true);
    ASSERT_TRUE (device.open ({}, outputs, 44100.0, 512).isEmpty());
    streamer.audioDeviceAboutToStart (&device);
    ASSERT_TRUE (streamer.openFile (file));
    streamer.ready = true;
    streamer.setLooping (true);

    juce::AudioBuffer<float> out (2, 512);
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

    for (int block = 0; block < 2000 && ! (driven && block > 400); ++block)
    {
        juce::Thread::sleep (1);
        ScopedAllocationCounter counter;
        streamer.audioDeviceIOCallbackWithContext (nullptr, 0, out.getArrayOfWritePointers(), 2, out.getNumSamples(), {});
        allocations += counter.getCount();
        loudest = std::max (loudest, out.getMagnitude (0, 0, out.getNumSamples()));
    }

    messageThread.join();
    EXPECT_TRUE (driven);
    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (streamer.isPlaying());
    EXPECT_GT (loudest, 0.0f);
    streamer.audioDeviceStopped();
}
