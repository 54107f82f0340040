#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "AudioFilterStreamer.h"
#include "MyAudioReader.h"
#include "VirtualAudioDevice.h"
#include "effect/MyEffect.h"

/** The effect the engine tests play through. */
std::unique_ptr<MyEffect> makeEffect();

/** A folder of generated sound files, removed afterwards. */
struct TempFolder
{
    TempFolder();
    ~TempFolder();
    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    juce::File folder;
};

using Signal = std::function<float (int channel, int frame)>;

/** Writes a WAV file of the signal (32-bit float unless told otherwise). */
juce::File writeWav (const juce::File& file, double rate, int channels, int frames, const Signal& signal, int bits = 32);

/** A rising ramp from 0.25 to 0.75, distinct in every frame and channel. */
float ramp (int channel, int frame, int length);

/** The same value in every frame. */
Signal constant (float value);

/** A file of the ramp. */
juce::File writeRamp (const TempFolder& temp, int length, int channels = 2, double rate = 44100.0);

/** Frames read back from a sound file. */
juce::AudioBuffer<float> readWav (const juce::File& file);

/** Index of the first sample whose magnitude exceeds the threshold, or −1. */
int firstSoundingFrame (const juce::AudioBuffer<float>& buffer, int channel, float threshold = 0.0f);

/** The largest |buffer[channel][start + i] − expected (i)| over count frames. */
float maxError (const juce::AudioBuffer<float>& buffer, int channel, int start, int count, const std::function<float (int)>& expected);

/** True when there is no reader or it has a block of numSamples queued. */
bool hasBlockQueued (const MyAudioReader* reader, int numSamples);

/** For a virtual device's beforeBlock: waits until ready() holds, for 2 s at most. */
void paceDevice (const std::function<bool()>& ready);

/** The layout an engine test runs with. */
struct EngineLayout
{
    double rate = 44100.0;
    int blockSize = 512;
    int deviceOutputs = 2;
    int effectInputs = 2, effectOutputs = 2;
    bool followsInputChannels = false;
    juce::Array<double> refusedRates {};
};

/** An effect and its streamer on a virtual device run by a device manager,
    as the application's window sets them up. The device runs sixteen times
    faster than real time and waits before each block until the reader has it
    queued, so that the tests see no underrun and run in a fraction of real time. */
struct Engine
{
    explicit Engine (EngineLayout layout = {}, const std::function<std::unique_ptr<MyEffect>()>& createEffect = makeEffect);
    ~Engine();

    /** Opens the file as the window does and marks the streamer ready. */
    bool open (const juce::File& file);

    /** Starts a fresh capture, runs the action, and returns what the device
        played from just before the action until the given number of frames
        after the action returned; the file's reader must not underrun meanwhile. */
    juce::AudioBuffer<float> record (int frames, const std::function<void()>& action = {});

    /** The underruns of the file's reader so far. */
    int underruns() const;

    EngineLayout layout;
    std::shared_ptr<VirtualAudioCapture> capture;
    juce::AudioDeviceManager manager;
    std::unique_ptr<MyEffect> effect;
    std::unique_ptr<AudioFilterStreamer> streamer;

private:
    void pace (int numSamples);

    std::mutex pacingLock;
    MyAudioReader* pacedBy = nullptr;
};
