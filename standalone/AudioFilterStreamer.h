#pragma once

#include <array>
#include <atomic>
#include <memory>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include "MyAudioReader.h"
#include "RecordWriter.h"
#include "midi/MidiInputQueue.h"

class MyEffect;

/** Connects the audio device of a standalone application to its effect.

    The window registers it with the device manager as audio callback and as
    MIDI input callback, and hands it to the effect as play head. Each device
    block takes the sound-file reader's next block, applies the player gain,
    runs the effect under its callback lock and keeps per-channel output peaks
    for the meters. On the message thread it carries the player's transport
    requests to the reader, opens sound files and switches the device rate.
*/
class AudioFilterStreamer : public juce::AudioIODeviceCallback,
                            public juce::MidiInputCallback,
                            public juce::AudioPlayHead
{
public:
    /** The manager, when given, is used to reopen the device at another rate. */
    explicit AudioFilterStreamer (MyEffect& effect, juce::AudioDeviceManager* deviceManager = nullptr);
    ~AudioFilterStreamer() override;

    //==============================================================================
    // juce::AudioIODeviceCallback (device thread)
    void audioDeviceIOCallbackWithContext (const float* const* inputChannelData,
                                           int numInputChannels,
                                           float* const* outputChannelData,
                                           int numOutputChannels,
                                           int numSamples,
                                           const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceError (const juce::String&) override {}

    // juce::MidiInputCallback (MIDI thread)
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;
    void handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double) override {}

    // juce::AudioPlayHead (audio thread): 60 bpm in 4/4, playing while the file plays.
    juce::Optional<PositionInfo> getPosition() const override;
    bool canControlTransport() override { return false; }
    void transportPlay (bool) override {}
    void transportRecord (bool) override {}
    void transportRewind() override {}

    //==============================================================================
    // Message thread

    /** Replaces the reader with one for the file; false (the old reader kept)
        when the file does not exist or cannot be read. Clears ready. */
    bool openFile (const juce::File& file);
    void closeFile();

    /** −1 when the file cannot be read, its channel count when it has too many, else 0. */
    int checkSoundFile (const juce::File& file);

    void play();
    void pause();
    void rewind();
    void setLooping (bool on);
    bool isLooping() const;
    /** A range with an end that is not a number is refused. */
    void setLoopRange (double beginSeconds, double endSeconds);
    void setPosition (double seconds);
    void setSpeed (double speed);
    double getSpeed() const;
    void setPlayMode (int mode);
    int getPlayMode() const;
    bool isPlaying() const;

    /** x is the normalised slider value, held to 0..1 (−96 to +24 dB; not
        a number is refused); the factor is 10^(6x − 4.8). */
    void setGain (float x);
    float getGain() const noexcept { return gainValue.load(); }

    /** 0 at −36 dB and below, 1 at 0 dB and above; reading resets the channel's peak. */
    float getPeakMeter (int channel);

    /** "44.1 kHz" and the like, "!" appended when the device missed the file's rate. */
    juce::String getSampleRateLabel() const;

    /** Reopens the device at the rate; true when it runs at it. */
    bool setDeviceSampleRate (double rate);

    /** 0 plays at the file's rate (switching the device), 1 resamples to the device's rate. */
    void setSampleRateMode (int mode, bool force);
    void setSampleRateQuality (int quality) { srQuality = quality; }

    void setNumOutputs (int n);
    void setFileOption (int option);
    void setBitsOption (int option);
    void setSplitFiles (bool on);
    void setRecording (bool on);
    bool isRecording() const;
    juce::String getRecordFileName() const;
    juce::String getRecordTimeText() const;

    /** The reader of the open file, or null; for the message thread. */
    MyAudioReader* getReader() const noexcept { return reader.get(); }
    double getSampleRate() const noexcept { return sampleRate.load(); }
    bool isRunning() const noexcept { return running.load(); }

    //==============================================================================
    // Set by the window.
    std::atomic<bool> ready { false };
    std::atomic<bool> muted { false };
    std::atomic<bool> bypass { false };
    std::atomic<bool> followsInputChannels { false };

    /** Playback position in seconds last delivered by the reader. */
    std::atomic<float> position { 0.0f };

    static constexpr int maxChannels = 128;
    static constexpr int numMeters = 64;

    /** The MIDI input messages a block can take; more arriving between two
        blocks are dropped. */
    static constexpr int midiQueueCapacity = MidiInputQueue::capacity;

    /** MIDI input messages dropped so far for lack of room. */
    int64_t getNumDroppedMidiMessages() const noexcept { return midiInput.getNumDropped(); }

private:
    void updateReaderRatio();
    int readBufferChannels() const;

    MyEffect& effect;
    juce::AudioDeviceManager* deviceManager;
    std::unique_ptr<MyAudioReader> reader;
    std::unique_ptr<RecordWriter> recorder;

    std::atomic<bool> running { false };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<juce::AudioIODevice*> device { nullptr };
    int maxBlockSize = 2048;
    bool rateMatches = true;
    std::atomic<bool> transportPlaying { false };

    // MIDI input reaches the block through a preallocated lock-free queue:
    // the device thread neither waits for the MIDI thread nor allocates. Its
    // writers (several inputs) take turns under midiWriterLock.
    MidiInputQueue midiInput;
    juce::SpinLock midiWriterLock;
    juce::MidiBuffer midiBuffer;
    std::array<float*, maxChannels> outputPointers {};
    juce::AudioBuffer<float> outputView, processView;
    juce::AudioBuffer<float> scratchBuffer, readBuffer;

    std::atomic<float> gainValue { 0.8f }, gainFactor { 1.0f };
    int fileOption = RecordWriter::rename, bitsOption = 0;
    bool splitFiles = false;
    int srMode = 1, srQuality = 1;
    int numOutputs = 2, numInputs = 2;
    std::array<std::atomic<float>, numMeters> peaks {};

    juce::AudioFormatManager formatManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFilterStreamer)
};
