/*
 * Records audio to a WAV file by passing frames from the audio thread through a queue to a writer
 * that a timer feeds. The atomic recording flag is the gate: frames are queued only while it is
 * set, and it is set only once a writer is open. Stopping clears the flag first, then empties the
 * queue, then closes or flushes the writer. Splitting reads the closed file back, so it can only
 * follow the close.
 */
#include "RecordWriter.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr int drainFrames = 16384;
constexpr int splitBlockFrames = 1024;
} // namespace

// A rate that is not finite or not positive becomes 44100. The channel count starts at 0, so the
// call below always sizes the queue and the drain buffer.
RecordWriter::RecordWriter (const juce::File& recordFile, double rate, int channels)
    : file (recordFile),
      sampleRate (std::isfinite (rate) && rate > 0.0 ? rate : 44100.0)
{
    setNumChannels (channels);
}

RecordWriter::~RecordWriter()
{
    // The timer callback uses the writer, so it stops before the writer is closed.
    stopTimer();
    writer.reset();
}

void RecordWriter::setNumChannels (int n)
{
    n = juce::jlimit (1, 64, n);

    // The queue is rebuilt only while the audio thread leaves it alone.
    if (n == numChannels || recording.load())
        return;

    numChannels = n;
    fifo.setNumChannels ((uint32_t) n);
    drainBuffer.setSize (n, drainFrames);
}

// Options out of range are clamped: -1 gives 16 bits and 5 gives 32.
int RecordWriter::bitsPerSample() const noexcept
{
    static constexpr int depths[] = { 16, 24, 32 };
    return depths[juce::jlimit (0, 2, bitsOption)];
}

bool RecordWriter::openWriter()
{
    // The old writer must let go of its file before the deletion. The deletion is needed because a
    // FileOutputStream on an existing file adds to its end.
    writer.reset();
    file.deleteFile();

    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk())
        return false;

    writer.reset (format.createWriterFor (stream.get(), sampleRate, (unsigned int) numChannels, bitsPerSample(), {}, 0));

    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns it now
    samplesWritten = 0;
    // Frames left from an earlier recording must not open the new one.
    fifo.reset();
    return true;
}

bool RecordWriter::startRecording()
{
    if (recording.load())
        return true;

    bool ready = false;

    // Going on with the open writer also leaves samplesWritten counting from its earlier value.
    if (fileOption == append && file.existsAsFile() && writer != nullptr)
    {
        ready = true; // the writer kept open by the last stop goes on
    }
    else
    {
        // A WAV file cannot be continued without its open writer: in append
        // mode an existing file is then kept and the recording goes next to it.
        if (fileOption == rename || (fileOption == append && file.existsAsFile()))
            file = file.getNonexistentSibling();

        ready = openWriter();
    }

    if (! ready)
        return false;

    // Set last, so that the audio thread cannot queue frames before openWriter has reset the
    // queue.
    recording = true;
    startTimer (100);
    return true;
}

void RecordWriter::stopRecording()
{
    if (! recording.load())
        return;

    // Closing the gate before the last drain keeps new calls of addFrames from refilling the
    // queue.
    recording = false;
    stopTimer();
    drain();

    if (fileOption != append)
    {
        // Closing completes the WAV header, and splitIntoMonoFiles refuses to run while a writer
        // is open.
        writer.reset();

        if (splitFiles)
            splitIntoMonoFiles();
    }
    else if (writer != nullptr)
    {
        writer->flush(); // a complete header while the writer stays open
    }
}

int RecordWriter::addFrames (const float* const* channels, int numFrames) noexcept
{
    if (! recording.load (std::memory_order_acquire) || numFrames <= 0)
        return 0;

    return (int) fifo.write (channels, (uint32_t) numFrames);
}

// Repeats until the queue is empty, at most drainFrames at a time: 20000 queued frames go out as
// 16384 and then 3616. Without a writer the frames are discarded, so the loop still ends.
void RecordWriter::drain()
{
    for (auto ready = (int) fifo.getNumReady(); ready > 0; ready = (int) fifo.getNumReady())
    {
        const int n = std::min (ready, drainFrames);

        if (writer == nullptr)
        {
            fifo.skip ((uint32_t) n);
            continue;
        }

        fifo.read (drainBuffer.getArrayOfWritePointers(), (uint32_t) n);
        writer->writeFromAudioSampleBuffer (drainBuffer, 0, n);
        samplesWritten += n;
    }
}

juce::StringArray RecordWriter::getSplitSuffixes (int n)
{
    juce::StringArray names;

    switch (n)
    {
        case 2:
            names = { "L", "R" };
            break;
        case 3:
            names = { "L", "R", "C" };
            break;
        case 4:
            names = { "L", "R", "Ls", "Rs" };
            break;
        case 5:
            names = { "L", "R", "Ls", "Rs", "C" };
            break;
        case 6:
            names = { "L", "R", "C", "LFE", "Ls", "Rs" };
            break;
        default:
            break;
    }

    // Every other count numbers its channels from 1.
    for (int i = names.size(); i < n; ++i)
        names.add (juce::String (i + 1));

    return names;
}

bool RecordWriter::splitIntoMonoFiles()
{
    if (numChannels < 2 || numChannels > 64 || writer != nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (file.createInputStream().release(), true));

    if (reader == nullptr)
        return false;

    // The count comes from the file itself, so suffixes, writers and block all match what was
    // recorded.
    const auto channels = (int) reader->numChannels;
    const auto suffixes = getSplitSuffixes (channels);
    std::vector<std::unique_ptr<juce::AudioFormatWriter>> writers;

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto mono = file.getSiblingFile (file.getFileNameWithoutExtension() + "." + suffixes[ch] + ".wav");
        mono.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (mono);

        if (! stream->openedOk())
            return false;

        writers.emplace_back (format.createWriterFor (stream.get(), reader->sampleRate, 1, bitsPerSample(), {}, 0));

        if (writers.back() == nullptr)
            return false;

        // Until a writer exists the stream stays with its unique_ptr, which closes it on the early
        // returns above.
        stream.release();
    }

    juce::AudioBuffer<float> block (channels, splitBlockFrames);

    for (juce::int64 start = 0; start < reader->lengthInSamples; start += splitBlockFrames)
    {
        // The last block is shortened to what remains: 2500 frames are copied as 1024, 1024 and
        // 452.
        const auto n = (int) std::min<juce::int64> (splitBlockFrames, reader->lengthInSamples - start);
        reader->read (&block, 0, n, start, true, true);

        for (int ch = 0; ch < channels; ++ch)
        {
            const float* source = block.getReadPointer (ch);
            writers[(size_t) ch]->writeFromFloatArrays (&source, 1, n);
        }
    }

    return true;
}

juce::String RecordWriter::formatTime (int64_t samples, double rate)
{
    if (! std::isfinite (rate) || rate <= 0.0)
        rate = 44100.0;

    // At 44100, 2712150 samples are 61500 ms, shown as "  1: 1:500": fields are padded with
    // spaces, not zeros.
    const auto ms = (int64_t) ((double) samples * 1000.0 / rate);
    char text[32];
    std::snprintf (text, sizeof (text), "%3d:%2d:%3d", (int) (ms / 60000), (int) (ms / 1000 % 60), (int) (ms % 1000));
    return text;
}
