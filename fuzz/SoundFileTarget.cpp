// A sound file as the standalone player drives it: the frames it holds
// (countFramesHeld), its reader (MyAudioReader::create), then the ratio,
// mode, speed, loop and position setters on this thread while another
// thread pulls blocks as the audio device would. The first bytes of an input
// choose the file's name and the player's moves, the rest is the file:
//
//     byte 0   the file's extension (byte % 5): ".wav", ".aif", ".aiff",
//              ".flac", ".ogg" (the player picks its format by it)
//     byte 1   bit 0 high quality, bit 1 the effect follows the file's
//              channels, bit 2 looping, bit 3 variable-speed mode, bit 4
//              played
//     byte 2   the ratio, byte 3 the speed (from tables of plain, extreme
//              and no numbers)
//     byte 4   the loop's begin, byte 5 its end, byte 6 the position (from a
//              table of times)
//     byte 7   the device's block size (byte % 6: 1, 64, 441, 512, 2048, 4096)
//
// After every input:
// - the frames held lie within what the header claims and, for the formats
//   read in place (WAV, AIFF), within the file's bytes; the reader made
//   holds that many;
// - every block pulled is finite, and its position a time within the file;
// - the loop stays within the file, and the last position too.

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "FuzzTarget.h"
#include "MyAudioReader.h"
#include "SoundFileLength.h"

namespace
{
constexpr int headerBytes = 8;

const char* const extensions[] = { ".wav", ".aif", ".aiff", ".flac", ".ogg" };
const int blockSizes[] = { 1, 64, 441, 512, 2048, 4096 };
constexpr int maxBlockSize = 4096;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

const double ratios[] = { 1.0, 0.5, 2.0, 44100.0 / 48000.0, 48000.0 / 44100.0, 64.0, 1.0e-9, 0.0, -1.0, nan, inf, 1.0e300 };
const double speeds[] = { 1.0, -1.0, 0.0, 0.5, -2.0, 2.0, 64.0, -64.0, 1.0e-12, 1.0e300, nan, -inf };
const double times[] = { 0.0, 0.001, 0.01, 0.02, 0.05, 0.1, 0.5, 1.0, -0.5, 1.0e300, -1.0e300, nan, inf, -inf, 1.0e-300 };

template <typename T, size_t n>
T pick (const T (&table)[n], uint8_t byte)
{
    return table[byte % n];
}

/** Pulls blocks as an audio device does, each checked, until told to stop. */
class Puller
{
public:
    Puller (MyAudioReader& r, int block) : reader (r), blockSize (block), buffer (r.getNumChannels(), block)
    {
        thread = std::thread (&Puller::run, this);
    }

    ~Puller()
    {
        stop = true;
        thread.join();
    }

    /** Waits until n more blocks have been pulled (at most some 200 ms). */
    void waitForBlocks (int n) const
    {
        const auto target = pulled.load() + n;

        for (int i = 0; i < 200 && pulled.load() < target; ++i)
            juce::Thread::sleep (1);
    }

private:
    void run()
    {
        const auto duration = (double) reader.getLengthInSamples() / reader.getFileSampleRate();

        while (! stop.load())
        {
            const auto position = reader.pull (buffer, blockSize);
            fuzzRequire (std::isfinite (position) && position >= 0.0f && position <= (float) duration * 1.0001f + 1.0e-3f, "a block's position is a time in the file");

            for (int c = 0; c < reader.getNumChannels(); ++c)
                for (int i = 0; i < blockSize; ++i)
                    fuzzRequire (std::isfinite (buffer.getSample (c, i)), "every block pulled is finite");

            pulled.fetch_add (1);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    }

    MyAudioReader& reader;
    const int blockSize;
    juce::AudioBuffer<float> buffer;
    std::atomic<bool> stop { false };
    std::atomic<int> pulled { 0 };
    std::thread thread;
};

class SoundFileTarget : public FuzzTarget
{
public:
    SoundFileTarget()
    {
        folder.createDirectory();
        formats.registerBasicFormats();
    }

    ~SoundFileTarget() override { folder.deleteRecursively(); }

    void writeSeeds (FuzzSeeds& seeds) override;

    void run (const uint8_t* data, size_t size) override
    {
        if (size < headerBytes)
            return;

        const auto file = folder.getChildFile (juce::String ("sound") + pick (extensions, data[0]));
        fuzzRequire (file.replaceWithData (data + headerBytes, size - headerBytes), "the sound file is written");

        const auto flags = data[1];
        std::unique_ptr<juce::AudioFormatReader> source (formats.createReaderFor (file));
        int64_t held = 0;

        if (source != nullptr)
        {
            held = countFramesHeld (file, *source);
            fuzzRequire (held >= 0 && held <= juce::jmax<int64_t> (0, source->lengthInSamples), "the frames held lie within what the header claims");

            const auto format = source->getFormatName();

            if (format == "WAV file" || format == "AIFF file")
                fuzzRequire ((double) held * source->numChannels * source->bitsPerSample <= 8.0 * (double) file.getSize(), "the frames held lie within the file");
        }

        auto reader = MyAudioReader::create (file, (flags & 2) != 0, flags & 1, maxBlockSize, 44100.0);
        fuzzRequire (reader == nullptr || source != nullptr, "a reader is made only for a file that reads");

        if (reader == nullptr)
            return;

        fuzzRequire (reader->getLengthInSamples() == held, "the reader holds the frames held");
        play (*reader, data);
    }

private:
    void play (MyAudioReader& reader, const uint8_t* data)
    {
        const auto flags = data[1];
        reader.setRatio (pick (ratios, data[2]));
        reader.setPlayMode ((flags & 8) != 0 ? MyAudioReader::variableSpeedMode : MyAudioReader::normalMode);
        reader.setSpeed (pick (speeds, data[3]));
        reader.setLooping ((flags & 4) != 0);
        reader.setLoop (pick (times, data[4]), pick (times, data[5]));

        {
            Puller puller (reader, pick (blockSizes, data[7]));

            if ((flags & 16) != 0)
                reader.play();

            puller.waitForBlocks (3);
            reader.setPosition (pick (times, data[6]));
            puller.waitForBlocks (6);
            reader.setSpeed (-pick (speeds, data[3]));
            reader.setLoop (pick (times, data[5]), pick (times, data[4]));
            puller.waitForBlocks (6);
            reader.pause();
        }

        const auto length = reader.getLengthInSamples();
        fuzzRequire (reader.getLoopBegin() >= 0 && reader.getLoopBegin() <= reader.getLoopEnd() && reader.getLoopEnd() <= length, "the loop lies within the file");

        const auto position = reader.getLastPosition();
        fuzzRequire (std::isfinite (position) && position >= 0.0f && position <= (float) ((double) length / reader.getFileSampleRate()) * 1.0001f + 1.0e-3f,
                     "the last position is a time in the file");
    }

    juce::File folder { juce::File::createTempFile ("sound-files") };
    juce::AudioFormatManager formats;
};

void SoundFileTarget::writeSeeds (FuzzSeeds& seeds)
{
    auto add = [&seeds] (const juce::String& name, uint8_t extension, std::initializer_list<uint8_t> moves, const juce::MemoryBlock& file)
    {
        juce::MemoryBlock input (&extension, 1);

        for (auto m : moves)
            input.append (&m, 1);

        input.setSize (headerBytes, true);
        input.append (file.getData(), file.getSize());
        seeds.add (name, input);
    };

    // A file written by the format's own writer: a short rising tone.
    auto written = [] (juce::AudioFormat& format, int channels, int bits, int frames, float peak = 0.5f)
    {
        auto* out = new juce::MemoryOutputStream();
        juce::MemoryBlock bytes;
        {
            std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (out, 44100.0, (unsigned int) channels, bits, {}, 0));

            if (writer == nullptr)
            {
                delete out;
                return bytes;
            }

            juce::AudioBuffer<float> sound (channels, frames);

            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < frames; ++i)
                    sound.setSample (c, i, peak * std::sin (0.02f * (float) i * (float) (c + 1)));

            writer->writeFromAudioSampleBuffer (sound, 0, frames);
            writer->flush();
            bytes = out->getMemoryBlock();
        }
        return bytes;
    };

    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;

    const auto stereo = written (wav, 2, 16, 3000);
    add ("wav-16-stereo", 0, { 0x11, 0, 0, 0, 4, 2, 3 }, stereo);
    add ("wav-16-stereo-looped-backwards", 0, { 0x1d, 0, 1, 1, 4, 3, 2 }, stereo);
    add ("wav-16-stereo-resampled", 0, { 0x15, 3, 0, 0, 7, 2, 3 }, stereo);
    add ("wav-24-mono", 0, { 0x13, 1, 5, 0, 6, 2, 1 }, written (wav, 1, 24, 2000));
    add ("wav-float-4-channels", 0, { 0x1a, 4, 0, 1, 6, 1, 5 }, written (wav, 4, 32, 1500));
    add ("wav-8-extremes", 0, { 0x1f, 9, 10, 9, 10, 11, 4 }, written (wav, 2, 8, 1000));
    add ("aiff-16", 1, { 0x11, 0, 0, 0, 4, 2, 3 }, written (aiff, 2, 16, 2000));
    add ("aiff-24", 2, { 0x19, 2, 4, 0, 4, 3, 2 }, written (aiff, 1, 24, 2000));
    add ("flac", 3, { 0x11, 0, 0, 0, 4, 2, 3 }, written (flac, 2, 16, 3000));
    add ("ogg", 4, { 0x11, 0, 0, 0, 4, 2, 3 }, written (ogg, 2, 16, 3000));

    // Cut short, as by an interrupted copy: its header claims more than it holds.
    auto cut = stereo;
    cut.setSize (cut.getSize() / 2);
    add ("wav-cut", 0, { 0x11, 0, 0, 0, 4, 2, 3 }, cut);

    // Samples that are no numbers, or far beyond full scale.
    auto wild = written (wav, 2, 32, 1000);
    const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.0e38f, -1.0e30f };

    for (size_t i = 0; i < 64; ++i)
        std::memcpy (static_cast<char*> (wild.getData()) + wild.getSize() - 4 * (i + 1), &values[i % 4], 4);

    add ("wav-float-wild", 0, { 0x1d, 0, 5, 0, 4, 2, 3 }, wild);
}
} // namespace

std::unique_ptr<FuzzTarget> makeFuzzTarget()
{
    return std::make_unique<SoundFileTarget>();
}
