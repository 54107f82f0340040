/*
 * Exercises a multi-channel audio ring buffer through its public calls: writes that may be cut
 * short, reads that may step back or jump to the newest frames, and counts that must hold when
 * positions wrap. In the mono tests data goes from ramp through writeMono into the queue and comes
 * out through GuardedRead. Tests with more channels pass arrays of pointers, one per channel and
 * one more at the end for an auxiliary channel. A capacity of 64 keeps the position arithmetic
 * easy to follow by hand. The last test puts writer and reader on separate threads.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <thread>
#include <vector>

#include "dsp/MultiChannelFifo.h"

namespace
{
// The values identify the frames: ramp (24, 16) holds 24 to 39, so a misplaced or repeated frame
// shows as a wrong number. Whole numbers of this size are exact in a float, which lets the tests
// compare for equality.
std::vector<float> ramp (float first, uint32_t n)
{
    std::vector<float> v (n);
    std::iota (v.begin(), v.end(), first);
    return v;
}

// Fits a queue with one channel and no auxiliary channel, because it passes a single source
// pointer. The result is the count of frames taken, which can be less than frames.size().
uint32_t writeMono (MultiChannelFifo& fifo, const std::vector<float>& frames)
{
    const float* sources[] = { frames.data() };
    return fifo.write (sources, (uint32_t) frames.size());
}

/** Reads into a destination larger than asked for, so that overruns show as changed guard values. */
struct GuardedRead
{
    // Lies outside the values the tests write, so a changed element proves that the read stored
    // something there.
    static constexpr float guard = -999.0f;

    // Reads during construction, so the queue's read position has already moved when the next
    // statement runs. destinationSize must cover n; the 16 extra guard frames behind it catch an
    // overrun.
    GuardedRead (MultiChannelFifo& fifo, uint32_t n, uint32_t destinationSize, bool latest = false)
        : frames (destinationSize + 16, guard)
    {
        float* destinations[] = { frames.data() };
        count = fifo.read (destinations, n, latest);
    }

    // Comparing this vector also checks the count, as vectors of different lengths are unequal.
    std::vector<float> firstFrames() const { return { frames.begin(), frames.begin() + count }; }

    bool untouchedFrom (size_t index) const
    {
        return std::all_of (frames.begin() + (std::ptrdiff_t) index, frames.end(), [] (float x)
                            { return x == guard; });
    }

    std::vector<float> frames;
    uint32_t count = 0;
};
} // namespace

//==============================================================================
TEST (MultiChannelFifo, CapacityIsAtLeast64WithFourFramesAlwaysFree)
{
    // The request for 10 is raised to 64, and the four reserved frames leave 64 - 4 = 60 to write.
    MultiChannelFifo small (10, false);
    EXPECT_EQ (small.getCapacity(), 64u);
    EXPECT_EQ (small.getNumFree(), 60u);
    EXPECT_EQ (small.getNumReady(), 0u);
    EXPECT_EQ (small.getNumChannels(), 1u);
    EXPECT_FALSE (small.hasAuxChannel());

    MultiChannelFifo standard;
    EXPECT_EQ (standard.getCapacity(), 16392u);

    // A write longer than the free space is cut, not refused. It keeps the front of the request,
    // frames 0 to 59.
    EXPECT_EQ (writeMono (small, ramp (0, 100)), 60u);
    EXPECT_EQ (small.getNumReady(), 60u);
    EXPECT_EQ (small.getNumFree(), 0u);
    EXPECT_EQ (writeMono (small, ramp (0, 1)), 0u);

    GuardedRead all (small, 60, 60);
    EXPECT_EQ (all.firstFrames(), ramp (0, 60));
}

TEST (MultiChannelFifo, WritesAndReadsAcrossTheEndInOrder)
{
    MultiChannelFifo fifo (64, true);
    fifo.setNumChannels (2);
    // Six frames remain before the end, so the 12 frames fill 58 to 63 and then 0 to 5. Both
    // positions finish at (58 + 12) mod 64 = 6.
    fifo.reset (58, 58);

    const auto left = ramp (0, 12), right = ramp (100, 12), marks = ramp (200, 12);
    const float* sources[] = { left.data(), right.data(), marks.data() };
    ASSERT_EQ (fifo.write (sources, 12), 12u);
    EXPECT_EQ (fifo.getWritePosition(), 6u);

    std::vector<float> outLeft (12), outRight (12), outMarks (12);
    float* destinations[] = { outLeft.data(), outRight.data(), outMarks.data() };
    ASSERT_EQ (fifo.read (destinations, 12), 12u);

    EXPECT_EQ (outLeft, left);
    EXPECT_EQ (outRight, right);
    EXPECT_EQ (outMarks, marks);
    EXPECT_EQ (fifo.getReadPosition(), 6u);
    EXPECT_EQ (fifo.getNumReady(), 0u);
}

TEST (MultiChannelFifo, NullPointersSkipTheirChannel)
{
    MultiChannelFifo fifo (64, true);
    fifo.setNumChannels (2);

    const auto a = ramp (1, 40), b = ramp (100, 40), marks = ramp (200, 40);
    const float* first[] = { a.data(), b.data(), marks.data() };
    ASSERT_EQ (fifo.write (first, 40), 40u);
    // Makes room for the second write, since 40 unread frames would leave 64 - 40 - 4 = 20 free.
    // Skipping moves the read position but leaves the stored frames in place.
    fifo.skip (40);

    // The second write wraps over the first one's frames 0 to 15 but leaves
    // channel 1 and the auxiliary channel as they were.
    const float* second[] = { a.data(), nullptr, nullptr };
    ASSERT_EQ (fifo.write (second, 40), 40u);

    std::vector<float> outB (40, -1.0f), outMarks (40, -1.0f);
    float* destinations[] = { nullptr, outB.data(), outMarks.data() };
    ASSERT_EQ (fifo.read (destinations, 40), 40u);

    // The second write covers positions 40 to 63 and then 0 to 15. In the skipped channels the
    // first 24 of these were never written and still hold zero; the other 16 show the first
    // write's values.
    auto expectedB = std::vector<float> (24, 0.0f), expectedMarks = expectedB;
    const auto oldB = ramp (100, 16), oldMarks = ramp (200, 16);
    expectedB.insert (expectedB.end(), oldB.begin(), oldB.end());
    expectedMarks.insert (expectedMarks.end(), oldMarks.begin(), oldMarks.end());
    EXPECT_EQ (outB, expectedB);
    EXPECT_EQ (outMarks, expectedMarks);
}

TEST (MultiChannelFifo, WriteOverlapAddsIntoTheUnpublishedTail)
{
    MultiChannelFifo fifo (64, false);
    // The last three frames of a write stay unpublished, and the next write starts on top of them.
    fifo.writeOverlap = 3;

    const auto first = ramp (1, 8), second = ramp (100, 8);
    EXPECT_EQ (writeMono (fifo, first), 8u);
    // 8 - 3 = 5 frames are published. The second write covers positions 5 to 12, so the write
    // position becomes 13 - 3 = 10.
    EXPECT_EQ (fifo.getNumReady(), 5u);
    EXPECT_EQ (writeMono (fifo, second), 8u);
    EXPECT_EQ (fifo.getNumReady(), 10u);

    GuardedRead out (fifo, 10, 10);
    // Positions 5 to 7 hold the first tail plus the second head. The second tail, 105 to 107, is
    // still pending and does not count as ready.
    const std::vector<float> expected { 1, 2, 3, 4, 5, 6 + 100, 7 + 101, 8 + 102, 103, 104 };
    EXPECT_EQ (out.firstFrames(), expected);
}

TEST (MultiChannelFifo, OverlapAddWrapsAtTheEnd)
{
    MultiChannelFifo fifo (64, false);
    fifo.writeOverlap = 4;
    // The first write fills 60 to 63 and 0 to 3 and leaves the write position at (60 + 8 - 4) mod
    // 64 = 0. The second adds onto 0 to 3, the part that wrapped, giving 1 + 2 = 3.
    fifo.reset (60, 60);

    writeMono (fifo, std::vector<float> (8, 1.0f));
    writeMono (fifo, std::vector<float> (8, 2.0f));
    ASSERT_EQ (fifo.getNumReady(), 8u);

    GuardedRead out (fifo, 8, 8);
    const std::vector<float> expected { 1, 1, 1, 1, 3, 3, 3, 3 };
    EXPECT_EQ (out.firstFrames(), expected);
}

TEST (MultiChannelFifo, ShortWriteUnderAnOverlapIsRefused)
{
    MultiChannelFifo fifo (64, false);
    fifo.writeOverlap = 6;
    // Publishes two frames and leaves the values 3 to 8 pending at positions 2 to 7.
    writeMono (fifo, ramp (1, 8));
    const auto before = fifo.getWritePosition();

    // Five frames cannot cover the six pending ones; advancing by 5 - 6 would move the write
    // position backwards.
    EXPECT_EQ (writeMono (fifo, ramp (50, 5)), 0u);
    EXPECT_EQ (fifo.writeConstant (7.0f, 5), 0u);
    EXPECT_EQ (fifo.getWritePosition(), before);
    // Offset 0 is the frame at the write position itself, here the first pending one.
    EXPECT_EQ (fifo.sampleBehindWrite (0), 3.0f) << "the pending overlap is untouched";

    // Refused too when the free space, not the request, falls short.
    fifo.reset (0, 0);
    fifo.writeOverlap = 0;
    writeMono (fifo, ramp (1, 60));
    fifo.skip (3);
    ASSERT_EQ (fifo.getNumFree(), 3u);
    fifo.writeOverlap = 6;
    // The request is first cut to the three free frames, and three is less than the overlap of
    // six.
    EXPECT_EQ (writeMono (fifo, ramp (0, 20)), 0u);
    EXPECT_EQ (fifo.getNumReady(), 57u);

    // An overlap beyond the whole capacity refuses everything and stays in bounds.
    MultiChannelFifo tiny (64, false);
    tiny.writeOverlap = 1000;
    EXPECT_EQ (writeMono (tiny, ramp (0, 2000)), 0u);
    EXPECT_EQ (tiny.getNumReady(), 0u);
}

TEST (MultiChannelFifo, ReadOverlapStepsBack)
{
    MultiChannelFifo fifo (64, false);
    fifo.readOverlap = 6;
    writeMono (fifo, ramp (0, 20));

    // The read ends at 8 and steps back to 8 - 6 = 2. The second one takes 2 to 9 and settles at
    // 10 - 6 = 4, leaving 20 - 4 = 16 ready.
    GuardedRead first (fifo, 8, 8);
    EXPECT_EQ (first.firstFrames(), ramp (0, 8));
    EXPECT_EQ (fifo.getReadPosition(), 2u);

    GuardedRead second (fifo, 8, 8);
    EXPECT_EQ (second.firstFrames(), ramp (2, 8)) << "successive reads overlap";
    EXPECT_EQ (fifo.getNumReady(), 16u);
}

TEST (MultiChannelFifo, StepBackNeverExceedsWhatWasRead)
{
    MultiChannelFifo fifo (64, false);
    fifo.readOverlap = 6;
    writeMono (fifo, ramp (0, 3));

    GuardedRead out (fifo, 8, 8);
    EXPECT_EQ (out.count, 3u);
    // The step back is limited to the three frames just read; 3 - 6 would wrap to position 61.
    EXPECT_EQ (fifo.getReadPosition(), 0u) << "stepping back 6 would expose frames never written";
    EXPECT_EQ (fifo.getNumReady(), 3u);
}

TEST (MultiChannelFifo, LatestReadReturnsTheNewestFrames)
{
    MultiChannelFifo fifo (64, false);
    writeMono (fifo, ramp (0, 40));
    ASSERT_EQ (fifo.getReadPosition(), 0u);

    // The newest 16 of 40 frames start at 40 - 16 = 24. The read ends at the write position, so
    // the 24 older frames are dropped, not kept for a later read.
    GuardedRead out (fifo, 16, 16, true);
    EXPECT_EQ (out.firstFrames(), ramp (24, 16));
    EXPECT_EQ (fifo.getNumReady(), 0u);

    // The whole capacity: ready is then 0, and the read returns all frames, oldest first.
    fifo.reset (0, 0);
    writeMono (fifo, ramp (1, 60));
    fifo.skip (60);
    writeMono (fifo, ramp (61, 10));
    // Frames 61 to 70 went to positions 60 to 63 and 0 to 5, overwriting 1 to 6. The oldest one
    // left is 7 at position 6, which is also the write position, so the read goes once around from
    // there.
    GuardedRead whole (fifo, 64, 64, true);
    ASSERT_EQ (whole.count, 64u);
    EXPECT_EQ (whole.frames[0], 7.0f);
    EXPECT_EQ (whole.frames[63], 70.0f);
    EXPECT_EQ (fifo.getReadPosition(), fifo.getWritePosition());
}

TEST (MultiChannelFifo, OversizedReadsStayWithinCapacityAndDestination)
{
    struct Case
    {
        uint32_t framesWritten, n;
        bool latest;
        uint32_t expected;
    };

    // (ready, n, latest) → frames read
    const Case cases[] = {
        { 10, 1000, false, 10 }, // more than ready: the ready frames
        { 0, 1000, false, 0 }, // none ready: nothing
        { 0, 40, false, 0 },
        { 30, 1000, true, 64 }, // latest beyond the capacity: the whole buffer
        { 30, 20, true, 20 },
    };

    for (const auto& c : cases)
    {
        MultiChannelFifo fifo (64, false);
        writeMono (fifo, ramp (1, c.framesWritten));

        // The destination is as large as n, not as the expected count, so frames stored beyond the
        // count stay inside the vector and can be detected.
        GuardedRead out (fifo, c.n, c.n, c.latest);
        EXPECT_EQ (out.count, c.expected) << c.framesWritten << " " << c.n;
        EXPECT_TRUE (out.untouchedFrom (out.count)) << "no frame beyond the count is written";
        EXPECT_LT (fifo.getReadPosition(), 64u);

        if (! c.latest)
        {
            EXPECT_EQ (fifo.getReadPosition(), c.expected) << "never past the write position";
        }
    }

    // A read never writes beyond n, even where the buffer holds more.
    MultiChannelFifo full (64, false);
    writeMono (full, ramp (1, 60));
    GuardedRead few (full, 5, 5);
    EXPECT_EQ (few.count, 5u);
    EXPECT_TRUE (few.untouchedFrom (5));
}

TEST (MultiChannelFifo, FreeCountNeverWrapsBelowZero)
{
    MultiChannelFifo fifo (64, false);
    writeMono (fifo, ramp (0, 10));

    // A delay close to the capacity leaves fewer than four frames unread.
    fifo.setReadDelay (62);
    // The read position goes to (10 - 62) mod 64 = 12. 64 - 62 - 4 is negative and would become a
    // huge free count in unsigned arithmetic.
    EXPECT_EQ (fifo.getNumReady(), 62u);
    EXPECT_EQ (fifo.getNumFree(), 0u);
    EXPECT_EQ (writeMono (fifo, ramp (0, 100)), 0u);

    fifo.setReadDelay (500);
    EXPECT_EQ (fifo.getReadPosition(), fifo.getWritePosition()) << "a delay is at most the capacity";
}

TEST (MultiChannelFifo, SkipDelayAndSampleBehindWrite)
{
    MultiChannelFifo fifo (64, false);
    writeMono (fifo, ramp (1, 20));

    EXPECT_EQ (fifo.skip (5), 5u);
    EXPECT_EQ (fifo.skip (100), 15u);
    EXPECT_EQ (fifo.getNumReady(), 0u);

    // Counts back from the write position, so 1 is the newest frame. Skipped frames stay
    // reachable.
    EXPECT_EQ (fifo.sampleBehindWrite (1), 20.0f);
    EXPECT_EQ (fifo.sampleBehindWrite (20), 1.0f);

    // Puts the read position four frames behind the write position, which makes the skipped frames
    // 17 to 20 ready again.
    fifo.setReadDelay (4);
    GuardedRead out (fifo, 4, 4);
    EXPECT_EQ (out.firstFrames(), ramp (17, 4));
}

TEST (MultiChannelFifo, ChannelCountChangesClearEverything)
{
    MultiChannelFifo fifo (64, true);
    const auto a = ramp (1, 10), marks = ramp (5, 10);
    const float* sources[] = { a.data(), marks.data() };
    fifo.write (sources, 10);

    fifo.setNumChannels (1);
    EXPECT_EQ (fifo.getNumReady(), 10u) << "the same count changes nothing";

    fifo.setNumChannels (70);
    EXPECT_EQ (fifo.getNumChannels(), 65u);
    EXPECT_EQ (fifo.getWritePosition(), 0u);
    EXPECT_EQ (fifo.getReadPosition(), 0u);

    // 65 channels and the auxiliary one need 66 destinations.
    std::vector<std::vector<float>> out (66, std::vector<float> (10, -1.0f));
    std::vector<float*> destinations;
    for (auto& v : out)
        destinations.push_back (v.data());

    EXPECT_EQ (fifo.read (destinations.data(), 10), 0u) << "nothing ready: nothing is read";
    EXPECT_EQ (out[0], std::vector<float> (10, -1.0f));
    EXPECT_EQ (fifo.getReadPosition(), fifo.getWritePosition());

    fifo.setNumChannels (0);
    EXPECT_EQ (fifo.getNumChannels(), 1u);
    EXPECT_EQ (fifo.sampleBehindWrite (1), 0.0f);
}

TEST (MultiChannelFifo, ResetSetsPositionsAndClears)
{
    MultiChannelFifo fifo (64, false);
    writeMono (fifo, ramp (1, 30));

    fifo.reset (10, 70);
    EXPECT_EQ (fifo.getReadPosition(), 10u);
    EXPECT_EQ (fifo.getWritePosition(), 6u) << "positions are taken modulo the capacity";

    // Makes 20 positions ready that held 1 to 20 before, so reading zeros shows that reset clears
    // the samples.
    fifo.reset (0, 20);
    GuardedRead out (fifo, 20, 20);
    EXPECT_EQ (out.firstFrames(), std::vector<float> (20, 0.0f));
}

TEST (MultiChannelFifo, WriteConstantMarksAuxFramesAsFiller)
{
    MultiChannelFifo fifo (64, true);
    // Two of the first write's four frames stay pending, at positions 2 and 3. The constant covers
    // 2 to 7 and publishes up to 2 + 6 - 2 = 6.
    fifo.writeOverlap = 2;

    const auto a = ramp (1, 4), marks = ramp (10, 4);
    const float* sources[] = { a.data(), marks.data() };
    fifo.write (sources, 4);

    EXPECT_EQ (fifo.writeConstant (0.25f, 6), 6u);
    ASSERT_EQ (fifo.getNumReady(), 6u);

    std::vector<float> out (6), outMarks (6);
    float* destinations[] = { out.data(), outMarks.data() };
    fifo.read (destinations, 6);

    // The overlap part is set, not added, and takes no auxiliary data, so the
    // first write's marks stay there.
    EXPECT_EQ (out, (std::vector<float> { 1, 2, 0.25f, 0.25f, 0.25f, 0.25f }));
    // An ordinary write takes no auxiliary data for its overlap part either, so the marks 10 and
    // 11 are dropped and the first two frames stay 0.
    EXPECT_EQ (outMarks, (std::vector<float> { 0, 0, 12, 13, -1, -1 }));
}

TEST (MultiChannelFifo, ProducerAndConsumerThreadsKeepTheStreamIntact)
{
    // Below 2^24, so the counter converts to float without rounding and the comparisons can be
    // exact.
    constexpr uint32_t total = 200000;
    MultiChannelFifo fifo (256, true);
    fifo.setNumChannels (2);

    std::thread producer ([&]
                          {
                              std::vector<float> a (37), b (37), marks (37);
                              uint32_t next = 0;

                              while (next < total)
                              {
                                  // Writes of varying length, at most 37, meet reads of at most
                                  // 29, so block edges fall at shifting places around the buffer.
                                  const auto n = std::min<uint32_t> (1 + next % 37, total - next);

                                  for (uint32_t i = 0; i < n; ++i)
                                  {
                                      a[i] = (float) (next + i);
                                      b[i] = -a[i];
                                      marks[i] = (float) ((next + i) % 7);
                                  }

                                  const float* sources[] = { a.data(), b.data(), marks.data() };
                                  const auto written = fifo.write (sources, n);
                                  // Advances by the frames taken, so the next round goes on where
                                  // a shortened write stopped.
                                  next += written;

                                  if (written == 0)
                                      std::this_thread::yield();
                              } });

    std::vector<float> a (29), b (29), marks (29);
    uint32_t expected = 0;
    bool intact = true;

    while (expected < total && intact)
    {
        const auto ready = fifo.getNumReady();

        if (ready == 0)
        {
            std::this_thread::yield();
            continue;
        }

        float* destinations[] = { a.data(), b.data(), marks.data() };
        const auto n = fifo.read (destinations, std::min<uint32_t> (ready, 29));

        // The channels carry different functions of one counter, so channels out of step break the
        // comparison, as do lost or repeated frames.
        for (uint32_t i = 0; i < n && intact; ++i, ++expected)
            intact = a[i] == (float) expected && b[i] == -(float) expected && marks[i] == (float) (expected % 7);
    }

    producer.join();
    EXPECT_TRUE (intact) << "first broken frame " << expected;
    EXPECT_EQ (expected, total);
}
