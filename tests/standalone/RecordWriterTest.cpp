/*
 * Records generated signals through a RecordWriter, then reads the WAV files back and compares
 * their names, lengths and samples. Both tests drive the recorder through recordTake, which starts
 * it, queues a block in two halves with the message loop running between them, and stops it. The
 * first test checks which file each file option ends up in; the second checks the mono files
 * written beside the multichannel one. Each recorder is destroyed before its files are read.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "MessagePump.h"
#include "RecordWriter.h"

namespace
{
constexpr double rate = 44100.0;

// One take: more frames than the queue holds, so the 100 ms timer must write some of them.
void recordTake (RecordWriter& recorder, int frames, const Signal& signal)
{
    ASSERT_TRUE (recorder.startRecording());
    // The block offers 64 channels whatever the recorder was made for; the files must hold just
    // the recorder's own 2, 3 or 6.
    juce::AudioBuffer<float> block (64, frames);

    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        for (int i = 0; i < frames; ++i)
            block.setSample (ch, i, signal (ch, i));

    const int half = frames / 2;
    // These pointers start at frame half, so the second call carries on where the first stopped:
    // at frame 20000 of 40000.
    std::vector<const float*> rest;

    for (int ch = 0; ch < block.getNumChannels(); ++ch)
        rest.push_back (block.getReadPointer (ch, half));

    EXPECT_EQ (recorder.addFrames (block.getArrayOfReadPointers(), half), half);
    // Waiting 150 ms on the message thread lets the 100 ms timer run once and make room in the
    // queue for the second half.
    pumpMessages (150);
    EXPECT_EQ (recorder.addFrames (rest.data(), frames - half), frames - half);
    recorder.stopRecording();
}

// At any given frame, channels differ by 0.01 and takes by 0.1, and neighbouring frames by 1e-6,
// ten times the tolerance used below, so a swapped channel or a lost frame shows. The largest
// value, for take 1, channel 63, frame 39999, is about 0.2 + 0.63 + 0.04 = 0.87, still below full
// scale.
float take (int take, int ch, int i) { return 0.1f * (float) (take + 1) + 0.01f * (float) ch + 1.0e-6f * (float) i; }
} // namespace

TEST (RecordWriter, OverwritesRenamesOrAppends)
{
    TempFolder temp;
    const int frames = 40000;

    struct Case
    {
        const char* name;
        int option;
        bool existing;
        int takes;
    };

    for (const auto& c : { Case { "overwrite replaces an existing file", RecordWriter::overwrite, true, 1 },
                           Case { "rename writes to the first free sibling", RecordWriter::rename, true, 1 },
                           Case { "append continues the open writer", RecordWriter::append, false, 2 },
                           Case { "append without an open writer keeps the existing file", RecordWriter::append, true, 1 } })
    {
        SCOPED_TRACE (c.name);
        const auto file = temp.file ("out.wav");
        file.deleteFile();
        file.getNonexistentSibling().deleteFile();

        // The old file holds 100 frames of 0.9, so neither its length nor its samples can pass for
        // a take.
        if (c.existing)
            writeWav (file, rate, 2, 100, constant (0.9f));

        // The name must be worked out before recording: once the sibling has been written,
        // getNonexistentSibling would give the next free name instead.
        const auto expectedFile = c.option == RecordWriter::overwrite || ! c.existing ? file : file.getNonexistentSibling();

        {
            RecordWriter recorder (file, rate, 2);
            recorder.fileOption = c.option;
            recorder.bitsOption = 2;

            for (int t = 0; t < c.takes; ++t)
                recordTake (recorder, frames, [t] (int ch, int i)
                            { return take (t, ch, i); });

            EXPECT_EQ (recorder.getFile(), expectedFile);
            // Frames are counted, not single samples, and they add up over takes: two appended
            // takes give 80000 for two channels.
            EXPECT_EQ (recorder.getSamplesWritten(), (int64_t) (frames * c.takes));
            EXPECT_FALSE (recorder.isRecording());
        }

        const auto recorded = readWav (expectedFile);
        ASSERT_EQ (recorded.getNumChannels(), 2);
        ASSERT_EQ (recorded.getNumSamples(), frames * c.takes);

        // In an appended file the quotient picks the take and the remainder the frame in it: i =
        // 40001 is frame 1 of take 1.
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_LT (maxError (recorded, ch, 0, frames * c.takes, [&] (int i)
                                 { return take (i / frames, ch, i % frames); }),
                       1e-7f);

        if (expectedFile != file)
        {
            EXPECT_EQ (readWav (file).getNumSamples(), 100) << "the existing file is kept";
        }
    }
}

TEST (RecordWriter, SplitsIntoOneMonoFilePerChannel)
{
    TempFolder temp;

    struct Case
    {
        int channels;
        juce::StringArray suffixes;
    };

    for (const auto& c : { Case { 2, { "L", "R" } },
                           Case { 3, { "L", "R", "C" } },
                           Case { 4, { "L", "R", "Ls", "Rs" } },
                           Case { 5, { "L", "R", "Ls", "Rs", "C" } },
                           Case { 6, { "L", "R", "C", "LFE", "Ls", "Rs" } },
                           Case { 8, { "1", "2", "3", "4", "5", "6", "7", "8" } } })
    {
        SCOPED_TRACE (c.channels);
        EXPECT_EQ (RecordWriter::getSplitSuffixes (c.channels), c.suffixes);
    }

    EXPECT_EQ (RecordWriter::getSplitSuffixes (40)[39], "40") << "beyond the table channels are numbered";

    for (const int channels : { 3, 6 })
    {
        SCOPED_TRACE (channels);
        const auto file = temp.file ("out.wav");
        const int frames = 3000;

        {
            RecordWriter recorder (file, rate, channels);
            // The second round finds the out.wav of the first, so it has to replace it for the
            // fixed names below to hold.
            recorder.fileOption = RecordWriter::overwrite;
            recorder.bitsOption = 2;
            recorder.splitFiles = true;
            recordTake (recorder, frames, [] (int ch, int i)
                        { return take (0, ch, i); });
        }

        EXPECT_EQ (readWav (file).getNumChannels(), channels) << "the multichannel file stays";

        for (int ch = 0; ch < channels; ++ch)
        {
            // The suffix goes between name and extension: channel 3 of 6 is read from out.LFE.wav.
            const auto mono = readWav (temp.file ("out." + RecordWriter::getSplitSuffixes (channels)[ch] + ".wav"));
            ASSERT_EQ (mono.getNumChannels(), 1) << ch;
            ASSERT_EQ (mono.getNumSamples(), frames);
            EXPECT_LT (maxError (mono, 0, 0, frames, [&] (int i)
                                 { return take (0, ch, i); }),
                       1e-7f);
        }
    }
}
