#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include "dsp/MultiChannelFifo.h"

/** Writes the application's output to a WAV file.

    The audio thread queues frames with addFrames; a 100 ms timer on the
    message thread writes them while recording, and stopRecording writes the
    rest. On request the finished file is split into one mono file per channel.
*/
class RecordWriter : private juce::Timer
{
public:
    enum FileOption
    {
        overwrite = 0,
        append = 1,
        rename = 2
    };

    RecordWriter (const juce::File& file, double sampleRate, int numChannels = 2);
    ~RecordWriter() override;

    /** Takes effect only while not recording. */
    void setNumChannels (int n);

    /** Opens the writer by fileOption; false when no file could be opened. */
    bool startRecording();
    void stopRecording();

    /** Writes channel i of the file to "<name>.<suffix i>.wav"; for 2 to 64 channels. */
    bool splitIntoMonoFiles();

    /** Audio thread: queues frames while recording; returns the frames taken. */
    int addFrames (const float* const* channels, int numFrames) noexcept;

    bool isRecording() const noexcept { return recording.load(); }
    int64_t getSamplesWritten() const noexcept { return samplesWritten; }
    const juce::File& getFile() const noexcept { return file; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** The suffixes of the mono files, one per channel. */
    static juce::StringArray getSplitSuffixes (int numChannels);

    /** "%3d:%2d:%3d": minutes, seconds and milliseconds of a sample count. */
    static juce::String formatTime (int64_t samples, double sampleRate);

    int fileOption = rename;
    int bitsOption = 0;
    bool splitFiles = false;

private:
    void timerCallback() override { drain(); }
    bool openWriter();
    void drain();
    int bitsPerSample() const noexcept;

    juce::File file;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    int64_t samplesWritten = 0;
    double sampleRate;
    int numChannels = 0;
    std::atomic<bool> recording { false };
    MultiChannelFifo fifo { 32768 };
    juce::AudioBuffer<float> drainBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordWriter)
};
