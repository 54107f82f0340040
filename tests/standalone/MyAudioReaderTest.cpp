/*
 * Tests MyAudioReader on its own, with no audio device: the test thread takes the audio thread's
 * place by calling pull(), while the reader fills its queue in the background. Most sources are
 * generated files whose value at each frame is known, so a wrong position, step or fade shows up
 * as a wrong sample. Before pulling, a test waits until no refill is pending and enough frames are
 * queued, which keeps timing out of the results. Other tests look at the resampling kernel, the
 * info text, damaged files, limits on times, and destruction during a slow read.
 */
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

#include "EngineTestSupport.h"
#include "MessagePump.h"

namespace
{
// Pulls blocks from this thread as the audio thread would, each once the
// reader has it queued, from the first block that sounds on.
juce::AudioBuffer<float> pullBlocks (MyAudioReader& reader, int blocks, int block)
{
    // Cleared because the loop may give up early; blocks never pulled then read as silence and
    // fail the caller's comparison.
    juce::AudioBuffer<float> out (reader.getNumChannels(), blocks * block);
    out.clear();

    // One limit for the whole run, on top of the wait for each block, so a reader that never
    // starts to sound can't keep the loop going.
    const auto end = juce::Time::getMillisecondCounter() + 5000;

    for (int b = 0; b < blocks;)
    {
        const bool queued = pumpMessagesUntil ([&]
                                               { return ! reader.isRefillPending() && reader.getNumQueuedFrames() >= block; });
        EXPECT_TRUE (queued) << "block " << b;

        if (! queued || juce::Time::getMillisecondCounter() > end)
            break;

        // The view refers to the memory of out, so pull() writes block b straight into its place.
        juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), out.getNumChannels(), b * block, block);
        reader.pull (view, block);

        // While the first block is silent, b stays 0 and the next pull overwrites it, until a play
        // request from another thread has taken effect. Later blocks count even if silent, so a
        // dropout stays visible.
        if (b > 0 || view.getMagnitude (0, 0, block) > 0.0f)
            ++b;
        else
            juce::Thread::sleep (1);
    }

    return out;
}
} // namespace

TEST (MyAudioReader, PullsDeviceBlocksAndStepsBeyondTheSizesOfOneFileBlock)
{
    TempFolder temp;

    struct Case
    {
        const char* name;
        double fileRate;
        int block;
        double ratio, speed;
    };

    // Steps of 8 (a 176.4 kHz file on a 44.1 kHz device at double speed) need
    // about 10500 source frames per block of 1024.
    for (const auto& c : { Case { "device blocks of 4096", 44100.0, 4096, 1.0, 1.0 },
                           Case { "device blocks of 16384", 44100.0, 16384, 1.0, 1.0 },
                           Case { "step 8 forwards", 176400.0, 1024, 4.0, 2.0 },
                           Case { "step 8 backwards", 176400.0, 1024, 4.0, -2.0 } })
    {
        SCOPED_TRACE (c.name);
        // 262144 frames leave ample room: three blocks of 16384 at step 1, or six of 1024 at step
        // 8, each use 49152 source frames.
        const int length = 16 * 16384;
        const auto file = writeRamp (temp, length, 2, c.fileRate);
        auto reader = MyAudioReader::create (file, false, 1, c.block, 44100.0);
        ASSERT_NE (reader, nullptr);

        const bool resampled = c.ratio != 1.0;

        if (resampled)
        {
            reader->setRatio (c.ratio);
            reader->setPlayMode (MyAudioReader::variableSpeedMode);
            reader->setSpeed (c.speed);
        }

        // Backwards play has to begin at the end of the file, or there would be nothing to read.
        reader->seek (c.speed < 0.0 ? length : 0, true);

        // This thread pulls, as the audio thread; the request comes from another.
        std::thread requester ([&]
                               { reader->play(); });
        const int blocks = resampled ? 6 : 3;
        const auto out = pullBlocks (*reader, blocks, c.block);
        requester.join();
        ASSERT_EQ (reader->getState(), MyAudioReader::playing);
        // Source frames per output frame, negative when backwards: 4.0 * -2.0 = -8. The expected
        // value then falls from 0.75, and 1024 frames on it is 0.75 - 0.5 * 8 * 1024 / 262144 =
        // 0.734375.
        const double step = c.ratio * c.speed;
        const float start = c.speed < 0.0 ? ramp (0, length, length) : ramp (0, 0, length);

        for (int ch = 0; ch < 2; ++ch)
        {
            const int from = std::max (1024, c.block); // after the block that fades in
            // Resampled frames pass through the kernel and get a wider tolerance; at step 1 the
            // file's own samples must come out almost exactly.
            EXPECT_LT (maxError (out, ch, from, blocks * c.block - from, [&] (int j)
                                 { return start - 0.01f * ch + (float) (0.5 * step * (from + j) / length); }),
                       resampled ? 2e-4f : 1e-6f);
        }
    }
}

TEST (MyAudioReader, FramesQueuedBeforeAStepChangeNeverPlayAtTheOldStep)
{
    // A new file is queued at once, before its window knows the device's
    // rate or the play mode: what plays must follow the step set before play.
    TempFolder temp;
    const int length = 16 * 16384, block = 512;
    const auto file = writeRamp (temp, length);

    struct Case
    {
        const char* name;
        double ratio;
        bool variableSpeed;
        double speed;
    };

    // 0.91875 is 44100 / 48000, the step of a 44.1 kHz file on a 48 kHz device. The second case
    // leaves the ratio alone and changes the step through the speed.
    for (const auto& c : { Case { "ratio", 0.91875, false, 1.0 },
                           Case { "speed", 1.0, true, 0.5 } })
    {
        SCOPED_TRACE (c.name);
        auto reader = MyAudioReader::create (file, false, 1, block, 44100.0);
        ASSERT_NE (reader, nullptr);
        // Frames must already be queued at step 1 before the step changes, otherwise the test
        // would pass without having tried anything.
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return ! reader->isRefillPending() && reader->getNumQueuedFrames() >= 4096; }));

        reader->setRatio (c.ratio);

        if (c.variableSpeed)
        {
            reader->setPlayMode (MyAudioReader::variableSpeedMode);
            reader->setSpeed (c.speed);
        }

        std::thread requester ([&]
                               { reader->play(); });
        const int blocks = 40;
        const auto out = pullBlocks (*reader, blocks, block);
        requester.join();

        const double step = c.ratio * c.speed;
        // Frames left at the old step would stand out: by output frame 20000, step 1 is 1625
        // source frames ahead of step 0.91875, a difference of about 0.003 in the ramp against a
        // tolerance of 0.0002.
        EXPECT_LT (maxError (out, 0, block, (blocks - 1) * block, [&] (int j)
                             { return ramp (0, 0, length) + (float) (0.5 * step * (block + j) / length); }),
                   2e-4f);
        EXPECT_EQ (reader->getNumUnderruns(), 0);
    }
}

TEST (MyAudioReader, GoingAwayWaitsForAReadThatTakesLong)
{
    // A source slower than any wait a stop could allow, such as a file on a
    // network share: the reader's thread must be waited for, never killed.
    struct SlowSource : juce::AudioFormatReader
    {
        // The counter belongs to the test, not to the source, because it is read after the reader
        // has destroyed the source.
        explicit SlowSource (std::atomic<int>& finishedReads) : juce::AudioFormatReader (nullptr, "slow"), finished (finishedReads)
        {
            sampleRate = 44100.0;
            bitsPerSample = 32;
            usesFloatingPointData = true;
            numChannels = 2;
            lengthInSamples = 44100;
        }

        bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer, juce::int64, int numSamples) override
        {
            // Signalled before the sleep, so the test can destroy the reader while this read is
            // still under way.
            started.signal();
            juce::Thread::sleep (700);

            // Channels that aren't wanted come as null pointers. Integer zeros serve as float
            // silence, since 0.0f has all bits clear.
            for (int ch = 0; ch < numDestChannels; ++ch)
                if (destChannels[ch] != nullptr)
                    std::fill_n (destChannels[ch] + startOffsetInDestBuffer, numSamples, 0);

            // Counted only after the sleep: a thread that was killed, or not waited for, would
            // leave the count at 0.
            ++finished;
            return true;
        }

        std::atomic<int>& finished;
        juce::WaitableEvent started;
    };

    std::atomic<int> finishedReads { 0 };
    auto source = std::make_unique<SlowSource> (finishedReads);
    // Moving the unique_ptr leaves the source where it is, so this reference holds until the
    // reader is reset.
    auto& started = source->started;
    auto reader = MyAudioReader::create (std::move (source), false, 1);
    ASSERT_NE (reader, nullptr);
    ASSERT_TRUE (started.wait (5000));

    reader.reset();
    EXPECT_GE (finishedReads.load(), 1) << "the read under way ran to its end";
}

TEST (MyAudioReader, KernelLengthFollowsChannelsAndQuality)
{
    TempFolder temp;

    struct Case
    {
        int channels, quality, zeroCrossings;
    };

    // Crossings plus one halve from step to step: 128, 64, 32, 16, 8. More channels or the lower
    // quality shorten the kernel, but two channels at quality 0 still get the full 127.
    for (const auto& c : { Case { 1, 1, 127 }, Case { 2, 0, 127 }, Case { 4, 1, 127 }, Case { 4, 0, 63 }, Case { 9, 1, 63 }, Case { 9, 0, 31 }, Case { 17, 1, 31 }, Case { 33, 1, 15 }, Case { 33, 0, 7 } })
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels, quality " + juce::String (c.quality));
        const auto file = writeWav (temp.file (juce::String (c.channels) + ".wav"), 44100.0, c.channels, 64, constant (0.0f));
        auto reader = MyAudioReader::create (file, true, c.quality);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getZeroCrossings(), c.zeroCrossings);
        // A mono file is presented as two channels.
        EXPECT_EQ (reader->getNumChannels(), std::max (2, c.channels));

        // 512 entries per zero crossing around a centre of 1, symmetric.
        const auto& table = reader->getSincTable();
        const int z = c.zeroCrossings;
        // With 127 crossings the table has 128 * 1024 = 131072 entries and its centre is entry
        // 65536.
        ASSERT_EQ ((int) table.size(), (z + 1) * 1024);
        const int centre = (z + 1) * 512;
        EXPECT_EQ (table[(size_t) centre], 1.0f);

        // A sinc is zero at every whole number of samples from its centre, which here means every
        // 512 entries.
        for (int k = 1; k <= z; ++k)
            EXPECT_NEAR (table[(size_t) (centre + 512 * k)], 0.0f, 1e-6f) << k;

        // 97 shares no factor with 512, so the samples fall at changing places between the
        // crossings. Stopping before centre keeps both indices inside the table.
        for (int i = 1; i < centre; i += 97)
            EXPECT_FLOAT_EQ (table[(size_t) (centre + i)], table[(size_t) (centre - i)]) << i;
    }
}

TEST (MyAudioReader, DescribesItsFile)
{
    TempFolder temp;

    struct Case
    {
        double rate;
        int channels, frames, bits;
        const char* text;
    };

    // The second case passes a minute: 492000 / 8000 = 61.5 seconds, given both as minutes and
    // seconds and as plain seconds.
    for (const auto& c : { Case { 44100.0, 2, 88200, 16, "type : WAV file\nsample rate : 44100 Hz\n2 channels\n16 bits (integer) \n88200 samples\n2 seconds\n" },
                           Case { 8000.0, 1, 492000, 32, "type : WAV file\nsample rate : 8000 Hz\n1 channel\n32 bits (float) \n492000 samples\n1 mn 1.5 s (61.5 s)\n" } })
    {
        const auto file = writeWav (temp.file ("info.wav"), c.rate, c.channels, c.frames, constant (0.0f), c.bits);
        auto reader = MyAudioReader::create (file, false, 1);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->getInfoText(), c.text);
    }

    // A file cut short, as by an interrupted copy: its header claims more
    // than it holds, and it plays what it holds.
    const auto whole = writeWav (temp.file ("whole.wav"), 44100.0, 2, 88200, constant (0.5f), 16);
    const auto cut = temp.file ("cut.wav");
    juce::MemoryBlock bytes;
    ASSERT_TRUE (whole.loadFileAsData (bytes));
    // A frame is 4 bytes, two channels of 16 bits, so whatever precedes the last 88200 * 4 bytes
    // is header.
    const auto dataStart = (int) bytes.getSize() - 88200 * 4;
    // Keeps the header, 44100 whole frames and 2 bytes of the next one; the half frame must not
    // count towards the length.
    ASSERT_TRUE (cut.replaceWithData (bytes.getData(), (size_t) (dataStart + 44100 * 4 + 2)));

    auto reader = MyAudioReader::create (cut, false, 1);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->getLengthInSamples(), 44100);
    EXPECT_EQ (reader->getInfoText(), "type : WAV file\nsample rate : 44100 Hz\n2 channels\n16 bits (integer) \n44100 samples\n"
                                      "file truncated: its header claims 88200 samples\n1 seconds\n");
}

TEST (MyAudioReader, AFileOfTwoDataChunksHoldsWhatTheLastOneHolds)
{
    // A small data chunk, 20 KB of padding, then the data chunk that JUCE's
    // reader plays: it claims 100000 mono 16-bit frames and holds 500.
    juce::MemoryOutputStream wav;
    // Writes a chunk's id and the size it claims; the content is written separately, so a chunk
    // can claim more than it holds.
    auto chunk = [&wav] (const char* id, uint32_t size)
    {
        wav.write (id, 4);
        wav.writeInt ((int) size);
    };

    chunk ("RIFF", 0);
    wav.write ("WAVE", 4);
    chunk ("fmt ", 16);
    // PCM, mono, 44100 frames and 88200 bytes per second, 2 bytes per frame, 16 bits per sample.
    wav.writeShort (1);
    wav.writeShort (1);
    wav.writeInt (44100);
    wav.writeInt (88200);
    wav.writeShort (2);
    wav.writeShort (16);
    chunk ("data", 16);
    wav.writeRepeatedByte (0x40, 16);
    chunk ("JUNK", 20480);
    wav.writeRepeatedByte (0, 20480);
    // 200000 bytes claimed are 100000 frames of 2 bytes; the loop below writes only 1000 bytes,
    // which are 500 frames.
    chunk ("data", 200000);

    for (int i = 0; i < 500; ++i)
        wav.writeShort ((short) (i * 16));

    // The form's size runs to the end of the data claimed, as a writer cut short leaves it.
    auto bytes = wav.getMemoryBlock();
    // The 8 bytes of id and size don't count, and the 1000 data bytes present give way to the
    // 200000 claimed: 21556 - 8 - 1000 + 200000 = 220548.
    const auto riffSize = (uint32_t) (bytes.getSize() - 8 - 1000 + 200000);
    std::memcpy (static_cast<char*> (bytes.getData()) + 4, &riffSize, 4);

    TempFolder temp;
    const auto file = temp.file ("two-chunks.wav");
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    auto reader = MyAudioReader::create (file, false, 1);
    ASSERT_NE (reader, nullptr);
    // Had the length come from the first data chunk, it would be 8 frames.
    EXPECT_EQ (reader->getLengthInSamples(), 500);
    EXPECT_TRUE (reader->getInfoText().contains ("file truncated: its header claims 100000 samples"));
}

TEST (MyAudioReader, SamplesThatAreNoNumbersOrFarBeyondFullScalePlayAsSilence)
{
    TempFolder temp;
    // The last two are finite but far beyond full scale, so a check for NaN and infinity alone
    // would let them through.
    const float wild[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -3.0e38f, 2.0e6f };
    const auto file = writeWav (temp.file ("wild.wav"), 44100.0, 2, 44100, [&] (int, int i)
                                { return i % 100 == 0 ? wild[(i / 100) % 4] : 0.25f; });

    // Straight from the file, and through the resampling kernel.
    for (const auto ratio : { 1.0, 1.5 })
    {
        SCOPED_TRACE (ratio);
        auto reader = MyAudioReader::create (file, false, 1, 512, 44100.0);
        ASSERT_NE (reader, nullptr);
        reader->setRatio (ratio);
        reader->play();

        const auto out = pullBlocks (*reader, 40, 512);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (out.getSample (ch, i)) && std::abs (out.getSample (ch, i)) < 1.0f) << ch << " " << i;

        if (ratio == 1.0)
        {
            // Frame 20000 is a multiple of 100 and holds wild[200 % 4], the NaN, among neighbours
            // of 0.25. Only at ratio 1 does one output frame stand for one file frame; the kernel
            // would blend in the neighbours.
            EXPECT_EQ (out.getSample (0, 20000), 0.0f) << "a wild sample is silence";
        }
    }
}

TEST (MyAudioReader, APositionIsATimeInTheFileAlsoWhereAFadeRunsPastItsEnd)
{
    TempFolder temp;
    const int length = 1000, block = 64;
    auto reader = MyAudioReader::create (writeRamp (temp, length), false, 1, block, 44100.0);
    ASSERT_NE (reader, nullptr);

    // At double speed the fade-in block alone reads 2048 frames of a file of 1000.
    reader->setPlayMode (MyAudioReader::variableSpeedMode);
    reader->setSpeed (2.0);
    reader->setLooping (true);
    reader->play();
    juce::AudioBuffer<float> out (reader->getNumChannels(), block);
    float latest = 0.0f;

    // 64 blocks of 64 frames at step 2 cover 8192 source frames, so the loop passes the end of the
    // file several times.
    for (int b = 0; b < 64; ++b)
    {
        ASSERT_TRUE (pumpMessagesUntil ([&]
                                        { return ! reader->isRefillPending() && reader->getNumQueuedFrames() >= block; }));
        latest = juce::jmax (latest, reader->pull (out, block));
    }

    // Equality checks both sides: a position counted past the end would be larger than 1000 /
    // 44100, and a loop turning back early would never reach it.
    EXPECT_EQ (latest, (float) length / 44100.0f);
}

TEST (MyAudioReader, LoopAndPositionTimesAreHeldWithinTheFileAndOnesThatAreNoNumberRefused)
{
    TempFolder temp;
    auto reader = MyAudioReader::create (writeRamp (temp, 44100), false, 1);
    ASSERT_NE (reader, nullptr);

    const auto nan = std::nan ("");
    const auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        double begin, end;
        int64_t loopBegin, loopEnd;
    };

    // The order matters: the three cases with a NaN or an infinity must leave the first case's
    // loop in place. Huge finite times are held to 0 or 44100, and in the last case the end is
    // raised to the begin, giving an empty loop at 33075.
    for (const auto& c : { Case { 0.25, 0.75, 11025, 33075 },
                           Case { 0.5, nan, 11025, 33075 },
                           Case { nan, 0.5, 11025, 33075 },
                           Case { 0.5, inf, 11025, 33075 },
                           Case { 1.0e300, 2.0e300, 44100, 44100 },
                           Case { -1.0e300, 1.0e300, 0, 44100 },
                           Case { 0.75, 0.25, 33075, 33075 } })
    {
        SCOPED_TRACE (juce::String (c.begin) + " .. " + juce::String (c.end));
        reader->setLoop (c.begin, c.end);
        EXPECT_EQ (reader->getLoopBegin(), c.loopBegin);
        EXPECT_EQ (reader->getLoopEnd(), c.loopEnd);
    }

    // The file lasts one second, so 1.0e300 is held to 1.0. The NaN follows it on purpose:
    // refused, it leaves 1.0, whereas a NaN turned into 0 would show.
    for (const auto& [seconds, position] : { std::pair { 0.5, 0.5f }, std::pair { 1.0e300, 1.0f }, std::pair { nan, 1.0f }, std::pair { -1.0e300, 0.0f } })
    {
        SCOPED_TRACE (seconds);
        reader->setPosition (seconds);
        EXPECT_EQ (reader->getLastPosition(), position);
    }
}

TEST (MyAudioReader, APlayAppliedWhileNoBlockRunsStillFadesIn)
{
    TempFolder temp;
    const int length = 44100, block = 512;
    auto reader = MyAudioReader::create (writeRamp (temp, length), false, 1, block, 44100.0);
    ASSERT_NE (reader, nullptr);
    // Both blocks are queued beforehand, so the pulls below need no waiting.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return ! reader->isRefillPending() && reader->getNumQueuedFrames() >= 2 * block; }));

    // Nothing pulls (a stalled or stopped device): the request gives up waiting and plays at once.
    reader->play();
    ASSERT_EQ (reader->getState(), MyAudioReader::playing);

    juce::AudioBuffer<float> out (reader->getNumChannels(), 2 * block);

    // pullBlocks() would not do here: it drops silent blocks at the start, and this test must see
    // the very first block pulled.
    for (int b = 0; b < 2; ++b)
    {
        juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), out.getNumChannels(), b * block, block);
        reader->pull (view, block);
    }

    // The first block the device takes fades in; the next plays on at full level.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_LT (maxError (out, ch, 0, 2 * block, [&] (int j)
                             { return ramp (ch, j, length) * (j < block ? (float) j / block : 1.0f); }),
                   1e-6f);
}
