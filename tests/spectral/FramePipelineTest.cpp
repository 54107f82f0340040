#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "../framework/AllocationCounter.h"
#include "FFTReference.h"
#include "FramePipeline.h"
#include "FrameSignal.h"
#include "platform/Random15.h"

namespace
{
using Signal = std::vector<float>;
using Geometry = FramePipeline::Geometry;

/** Gives every frame back unchanged: with the sine window on both sides
    the squares of overlap frames sum to overlap/2, which the step takes
    out. Publishes the frame's first DC word and its geometry. */
struct Unchanged : FramePipeline::Step
{
    void processFrame (FramePipeline::Frame& frame) noexcept override
    {
        const auto scale = 2.0f / (float) frame.geometry.overlap;

        for (int c = 0; c < frame.channels; ++c)
            for (int i = 0; i < frame.geometry.size(); ++i)
                frame.output[c][i] = frame.spectra[c][i] * scale;

        frame.spectrum[0] = (float) frame.geometry.order;
        frame.spectrum[1] = (float) frame.geometry.overlap;
        frame.spectrumSize = 2;
        frames.fetch_add (1);
    }

    void streamsRestarted (const FramePipeline::Frame&) noexcept override { restarts.fetch_add (1); }

    std::atomic<int> frames { 0 }, restarts { 0 };
};

FramePipeline::Layout layoutOf (std::vector<int> overlaps, int largestOrder = 12)
{
    FramePipeline::Layout layout;
    layout.smallestOrder = 8;
    layout.largestOrder = largestOrder;
    layout.overlaps = std::move (overlaps);
    layout.initial = { 10, layout.overlaps.front() };
    layout.analysisWindow = FramePipeline::sineWindow;
    layout.channels = 2;
    layout.spectrumCapacity = 4;
    return layout;
}

/** How the frames run: inline in process, or on a frame thread that the
    test stands for, between each block's writeInput and readOutput (or
    not at all for the blocks a late thread misses). */
enum class Frames
{
    inlined,
    split
};

/** Channel 0 carries the signal, channel 1 the signal × −0.5; returns
    channel 0 of the output (and channel 1 in second). */
Signal render (FramePipeline& pipeline, const Signal& input, std::vector<int> blocks, Frames frames = Frames::inlined, Signal* second = nullptr, const std::vector<bool>& missed = {})
{
    Signal out (input.size()), other (input.size()), scaled (input.size());

    for (size_t i = 0; i < input.size(); ++i)
        scaled[i] = -0.5f * input[i];

    for (size_t at = 0, b = 0; at < input.size(); ++b)
    {
        const auto n = std::min ((size_t) blocks[b % blocks.size()], input.size() - at);
        const float* in[] = { input.data() + at, scaled.data() + at };
        float* o[] = { out.data() + at, other.data() + at };

        if (frames == Frames::inlined)
        {
            pipeline.process (in, o, 2, (int) n);
        }
        else
        {
            pipeline.writeInput (in, 2, (int) n);

            if (b >= missed.size() || ! missed[b])
                pipeline.runFrames();

            pipeline.readOutput (o, 2, (int) n);
        }

        at += n;
    }

    if (second != nullptr)
        *second = other;

    return out;
}

/** The largest difference between out and the input delayed by latency,
    after the first latency samples, which must be exactly silent. */
float delayedDifference (const Signal& in, const Signal& out, int latency, float gain = 1.0f)
{
    float worst = 0.0f;

    for (size_t i = 0; i < out.size(); ++i)
    {
        if ((int) i < latency)
            worst = std::max (worst, out[i] == 0.0f ? 0.0f : 1.0f);
        else
            worst = std::max (worst, std::abs (out[i] - gain * in[i - (size_t) latency]));
    }

    return worst;
}

/** The latency the frame effects' reportLatency (N, 1 − 1/overlap, extra)
    reports with blocks of m samples. */
int reportedLatency (int frameSize, int overlap, int m, int extra)
{
    int latency;

    if (frameSize < m)
        latency = m;
    else if ((1.0f / (float) overlap) * (float) frameSize >= (float) m)
        latency = frameSize - m;
    else
        latency = frameSize;

    return latency + extra;
}
} // namespace

//==============================================================================
TEST (FramePipeline, TheLatencyIsTheFrameEffectsOneForBlocksTo1024)
{
    // Every frame size and overlap of the three effects to come, and the
    // blocks whose latency they report: the pipeline reports the same.
    for (int order = 8; order <= 17; ++order)
        for (const auto overlap : { 2, 4, 8 })
            for (int block = 1; block <= 1024; block *= 2)
                for (const auto extra : { 0, block })
                    ASSERT_EQ (FramePipeline::latencyFor (1 << order, overlap, block) + extra, reportedLatency (1 << order, overlap, block, extra))
                        << (1 << order) << " overlapping " << overlap << " with blocks of " << block;

    // Where they differ, their number would leave blocks short: odd blocks
    // end between hops, and blocks above 1024 read more than 1024 at once.
    struct Case
    {
        int frame, overlap, block, latency;
    };

    const Case cases[] = {
        { 4096, 2, 256, 3840 }, // the equaliser's 4096 at hop 2048
        { 2048, 2, 512, 1536 }, // the remapper's low and high resolution
        { 2048, 8, 512, 2048 },
        { 16384, 4, 512, 15872 }, // the drift effect's, before its extra block
        { 2048, 4, 480, 2016 },
        { 4096, 2, 441, 4095 },
        { 8192, 4, 2048, 6144 },
        { 2048, 4, 0, 2048 }, // no block size known
    };

    for (const auto& c : cases)
        EXPECT_EQ (FramePipeline::latencyFor (c.frame, c.overlap, c.block), c.latency) << c.frame << ", " << c.overlap << ", " << c.block;
}

TEST (FramePipeline, UnchangedFramesComeBackExactlyAfterTheReportedLatency)
{
    // Overlaps 2, 4 and 8; frame sizes on either side of the block size;
    // blocks of powers of two, odd ones, and ones longer than the runs the
    // pipeline cuts them into; frames inline and on a frame thread with one
    // block's extra latency.
    struct Case
    {
        int order, overlap, block;
        Frames frames;
    };

    const Case cases[] = {
        { 10, 2, 256, Frames::inlined },
        { 12, 2, 512, Frames::inlined },
        { 10, 4, 512, Frames::inlined },
        { 12, 4, 1024, Frames::inlined },
        { 8, 4, 512, Frames::inlined },
        { 10, 8, 512, Frames::inlined },
        { 12, 8, 441, Frames::inlined },
        { 11, 2, 20000, Frames::inlined },
        { 12, 2, 256, Frames::split },
        { 10, 4, 512, Frames::split },
        { 11, 8, 300, Frames::split },
        { 8, 8, 2048, Frames::split },
    };

    const auto input = FFTReference::noise (60000, 3);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (1 << c.order) << " overlapping " << c.overlap << ", blocks of " << c.block << (c.frames == Frames::split ? ", split" : ""));
        Unchanged step;
        FramePipeline pipeline (layoutOf ({ 2, 4, 8 }), step);
        ASSERT_TRUE (pipeline.requestGeometry ({ c.order, c.overlap }));
        const auto extra = c.frames == Frames::split ? std::min (c.block, FramePipeline::maxBlockSize) : 0;
        pipeline.prepare (48000.0, 2, c.block, extra);

        const auto latency = pipeline.getLatency();
        EXPECT_EQ (latency, FramePipeline::latencyFor (1 << c.order, c.overlap, c.block) + extra);
        EXPECT_EQ (pipeline.getGeometry(), (Geometry { c.order, c.overlap }));

        // Whole blocks only: a shorter last one would be another host.
        const Signal whole (input.begin(), input.begin() + (std::ptrdiff_t) (input.size() / (size_t) c.block * (size_t) c.block));
        Signal second;
        const auto out = render (pipeline, whole, { c.block }, c.frames, &second);
        EXPECT_LT (delayedDifference (whole, out, latency), 2.0e-5f);
        EXPECT_LT (delayedDifference (whole, second, latency, -0.5f), 2.0e-5f);
        EXPECT_EQ (pipeline.getLatency(), latency) << "no block came short";
    }
}

TEST (FramePipeline, AGeometryRequestIsTakenAtABlockStartWithoutAllocating)
{
    Unchanged step;
    FramePipeline pipeline (layoutOf ({ 2, 8 }), step);
    pipeline.prepare (44100.0, 2, 512);
    EXPECT_EQ (pipeline.getLatency(), 1024 - 512);
    const auto input = FFTReference::noise (40 * 512, 11);
    render (pipeline, Signal (input.begin(), input.begin() + 20 * 512), { 512 });
    pipeline.takeLatencyChange();

    // Refused: an order, an overlap and a pair outside the layout.
    EXPECT_FALSE (pipeline.requestFrameOrder (13));
    EXPECT_FALSE (pipeline.requestOverlap (4));
    EXPECT_FALSE (pipeline.requestGeometry ({ 7, 2 }));
    EXPECT_EQ (pipeline.getRequestedGeometry(), (Geometry { 10, 2 }));

    // The order and the overlap, asked for apart, are taken together, by
    // the next block and with nothing allocated.
    const Signal after (input.begin() + 20 * 512, input.end());
    const auto restartsBefore = step.restarts.load();
    Signal out (after.size()), other (512);
    {
        ScopedAllocationCounter allocations;
        EXPECT_TRUE (pipeline.requestFrameOrder (12));
        EXPECT_TRUE (pipeline.requestOverlap (8));
        EXPECT_EQ (pipeline.getGeometry(), (Geometry { 10, 2 })) << "until a block starts";

        for (size_t at = 0; at < after.size(); at += 512)
        {
            const float* in[] = { after.data() + at, after.data() + at };
            float* o[] = { out.data() + at, other.data() };
            pipeline.process (in, o, 2, 512);
        }

        if (ScopedAllocationCounter::isCounting)
        {
            EXPECT_EQ (allocations.getCount(), 0);
        }
    }

    EXPECT_EQ (step.restarts.load(), restartsBefore + 1);
    EXPECT_EQ (pipeline.getGeometry(), (Geometry { 12, 8 }));
    EXPECT_TRUE (pipeline.takeLatencyChange());
    EXPECT_EQ (pipeline.getLatency(), 4096 - 512) << "a hop holds a block: N − B";
    EXPECT_LT (delayedDifference (after, out, pipeline.getLatency()), 2.0e-5f) << "the streams restarted silent with the block";
}

TEST (FramePipeline, AFrameThreadTakesTheGeometryWhileTheAudioSideIsSilent)
{
    // The audio side parks the streams at the block start that finds the
    // request and leaves the FIFOs alone; the frame thread restarts them at
    // its next run; the next block starts on them, silent for the new
    // latency, then the input exactly.
    Unchanged step;
    FramePipeline pipeline (layoutOf ({ 4 }), step);
    pipeline.prepare (48000.0, 2, 256, 256);
    const auto input = FFTReference::noise (80 * 256, 5);
    Signal out (input.size());
    auto block = [&] (int b, bool frameThreadRuns)
    {
        const float* in[] = { input.data() + b * 256, input.data() + b * 256 };
        float* o[] = { out.data() + b * 256, nullptr };
        float ignored[256];
        o[1] = ignored;
        pipeline.writeInput (in, 2, 256);

        if (frameThreadRuns)
            pipeline.runFrames();

        pipeline.readOutput (o, 2, 256);
    };

    for (int b = 0; b < 20; ++b)
        block (b, true);

    EXPECT_LT (delayedDifference (Signal (input.begin(), input.begin() + 20 * 256), Signal (out.begin(), out.begin() + 20 * 256), 1024), 2.0e-5f);

    pipeline.requestFrameOrder (12);
    block (20, false); // parks
    block (21, false); // the frame thread has not come yet
    EXPECT_EQ (pipeline.getGeometry().order, 10);
    EXPECT_EQ (pipeline.runFrames(), 0) << "the restart runs no frame";
    EXPECT_EQ (pipeline.getGeometry().order, 12);

    for (int b = 22; b < 80; ++b)
        block (b, true);

    EXPECT_EQ (*std::max_element (out.begin() + 20 * 256, out.begin() + 22 * 256), 0.0f);
    const auto latency = pipeline.getLatency();
    EXPECT_EQ (latency, 4096 - 256 + 256);
    const Signal resumed (input.begin() + 22 * 256, input.end()), heard (out.begin() + 22 * 256, out.end());
    EXPECT_LT (delayedDifference (resumed, heard, latency), 2.0e-5f);
}

TEST (FramePipeline, ARestartRequestRestartsTheStreamsAtTheSameGeometry)
{
    // Inline, the block that finds the request restarts the streams; split,
    // it parks them and the frame thread restarts them at its next run. The
    // geometry and the latency stay, nothing is allocated, and after a
    // latency of silence the input comes out exactly again.
    for (const auto frames : { Frames::inlined, Frames::split })
    {
        SCOPED_TRACE (frames == Frames::split ? "split" : "inline");
        Unchanged step;
        FramePipeline pipeline (layoutOf ({ 2 }), step);
        const auto extra = frames == Frames::split ? 256 : 0;
        pipeline.prepare (48000.0, 2, 256, extra);
        pipeline.takeLatencyChange();
        const auto latency = pipeline.getLatency();
        const auto input = FFTReference::noise (60 * 256, 23);
        render (pipeline, Signal (input.begin(), input.begin() + 20 * 256), { 256 }, frames);
        const auto restartsBefore = step.restarts.load();

        const Signal after (input.begin() + 20 * 256, input.end());
        Signal out (after.size()), other (256);
        {
            ScopedAllocationCounter allocations;
            pipeline.requestRestart();

            for (size_t at = 0; at < after.size(); at += 256)
            {
                const float* in[] = { after.data() + at, after.data() + at };
                float* o[] = { out.data() + at, other.data() };

                if (frames == Frames::inlined)
                {
                    pipeline.process (in, o, 2, 256);
                }
                else
                {
                    pipeline.writeInput (in, 2, 256);
                    pipeline.runFrames();
                    pipeline.readOutput (o, 2, 256);
                }
            }

            if (ScopedAllocationCounter::isCounting)
            {
                EXPECT_EQ (allocations.getCount(), 0);
            }
        }

        EXPECT_EQ (step.restarts.load(), restartsBefore + 1) << "once per request";
        EXPECT_EQ (pipeline.getGeometry(), (Geometry { 10, 2 }));
        EXPECT_EQ (pipeline.getLatency(), latency);
        EXPECT_FALSE (pipeline.takeLatencyChange());

        // Split, the parking block and the one before the frame thread's
        // restart play silence and drop their input.
        const auto lost = frames == Frames::split ? 256 : 0;
        const Signal resumed (after.begin() + lost, after.end()), heard (out.begin() + lost, out.end());
        EXPECT_LT (delayedDifference (resumed, heard, latency), 2.0e-5f);
        EXPECT_EQ (*std::max_element (out.begin(), out.begin() + lost + latency), 0.0f);
    }
}

TEST (FramePipeline, LateFramesAreSkippedAndTheDelayStays)
{
    // The frame thread misses blocks: those play the missing output as
    // silence, the frames are dropped when they come, and every later
    // sample is the input exactly the reported latency later. A thread that
    // stays away longer than the input FIFO holds costs its input too, as
    // silence in its place.
    struct Case
    {
        const char* what;
        std::vector<int> missedBlocks;
    };

    // A block's own frames are not due before the next block (the extra
    // latency), so one block without frames costs nothing.
    const Case cases[] = {
        { "two blocks late", { 30, 31 } },
        { "five in a row", { 30, 31, 32, 33, 34 } },
        { "away for longer than the FIFO holds", []
          {
              std::vector<int> b;
              for (int i = 30; i < 120; ++i)
                  b.push_back (i);
              return b;
          }() },
    };

    const auto input = FFTReference::noise (300 * 256, 8);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Unchanged step;
        FramePipeline pipeline (layoutOf ({ 4 }), step);
        pipeline.prepare (48000.0, 2, 256, 256);
        pipeline.takeLatencyChange();
        const auto latency = pipeline.getLatency();

        std::vector<bool> missed (300, false);
        for (auto b : c.missedBlocks)
            missed[(size_t) b] = true;

        const auto out = render (pipeline, input, { 256 }, Frames::split, nullptr, missed);
        EXPECT_FALSE (pipeline.takeLatencyChange());
        EXPECT_EQ (pipeline.getLatency(), latency);

        // Every sample is the delayed input or, where frames or input went
        // missing, silence; the silence ends within a frame and a block of
        // the thread's return.
        const auto lastMissed = (size_t) (c.missedBlocks.back() + 1) * 256;
        size_t silent = 0;

        for (size_t i = (size_t) latency; i < out.size(); ++i)
        {
            if (std::abs (out[i] - input[i - (size_t) latency]) < 2.0e-5f)
                continue;

            ++silent;
            ASSERT_LT (std::abs (out[i]), 1.0e-4f) << "neither the input nor silence at " << i;
            ASSERT_LT (i, lastMissed + (size_t) latency + 1024 + 256) << "silence after the thread came back";
        }

        EXPECT_GE (silent, 256u);
    }
}

TEST (FramePipeline, ABlockThatEndsBetweenHopsCostsOneGapAndThenAWholeFrame)
{
    Unchanged step;
    FramePipeline pipeline (layoutOf ({ 2 }), step);
    pipeline.prepare (48000.0, 2, 512);
    pipeline.takeLatencyChange();
    EXPECT_EQ (pipeline.getLatency(), 512);

    const auto input = FFTReference::noise (40 * 512, 17);
    const auto out = render (pipeline, input, { 512, 512, 512, 7, 505, 512, 100, 412, 300, 212, 512, 512 });
    EXPECT_TRUE (pipeline.takeLatencyChange());
    EXPECT_EQ (pipeline.getLatency(), 1024);

    for (size_t i = 4096; i < out.size(); ++i)
        ASSERT_NEAR (out[i], input[i - 1024], 2.0e-5f) << i;
}

TEST (FramePipeline, AnotherHostBlockSizeRestartsTheStreamsAtItsLatency)
{
    // Frames of 1024 at a hop of 256. A size whose latency differs restarts
    // the streams at the next block, after which the input comes out exactly
    // that latency later; the same latency, or streams that already met
    // irregular blocks (a whole frame, which serves every size), keep going.
    struct Case
    {
        const char* what;
        int prepared;
        std::vector<int> before;
        int requested, restarts, latency;
    };

    const Case cases[] = {
        { "shorter blocks than prepared", 1024, { 1024 }, 256, 1, 768 },
        { "longer blocks than prepared", 128, { 128 }, 256, 1, 768 },
        { "a size of the same latency", 1024, { 1024 }, 512, 0, 1024 },
        { "after irregular blocks", 256, { 256, 256, 100, 156 }, 128, 0, 1024 },
    };

    const auto input = FFTReference::noise (200 * 256, 31);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Unchanged step;
        FramePipeline pipeline (layoutOf ({ 4 }), step);
        pipeline.prepare (48000.0, 2, c.prepared);
        render (pipeline, Signal (input.begin(), input.begin() + 40 * 256), c.before);
        pipeline.takeLatencyChange();
        const auto restartsBefore = step.restarts.load();

        pipeline.requestHostBlockSize (c.requested);
        const Signal after (input.begin() + 40 * 256, input.end());
        const auto out = render (pipeline, after, { c.requested });

        EXPECT_EQ (step.restarts.load() - restartsBefore, c.restarts);
        EXPECT_EQ (pipeline.takeLatencyChange(), c.restarts > 0);
        EXPECT_EQ (pipeline.getLatency(), c.latency);

        if (c.restarts > 0)
            EXPECT_LT (delayedDifference (after, out, c.latency), 2.0e-5f);
        else
            for (size_t i = 2048; i < out.size(); ++i)
                ASSERT_NEAR (out[i], after[i - (size_t) c.latency], 2.0e-5f) << i;
    }
}

TEST (FramePipeline, NonFiniteAndAbsurdInputIsSilence)
{
    Unchanged step;
    FramePipeline pipeline (layoutOf ({ 2 }), step);
    pipeline.prepare (44100.0, 2, 512);
    const auto latency = pipeline.getLatency();

    auto input = FFTReference::noise (20 * 512, 13);
    auto clean = input;

    for (size_t i = 0; i < input.size(); i += 97)
    {
        input[i] = i % 3 == 0 ? std::numeric_limits<float>::quiet_NaN() : (i % 3 == 1 ? -std::numeric_limits<float>::infinity() : 1.0e30f);
        clean[i] = 0.0f;
    }

    EXPECT_LT (delayedDifference (clean, render (pipeline, input, { 512 }), latency), 2.0e-5f);
}

TEST (FramePipeline, TheDisplayReadsWholeResultsOfTheNewestFrame)
{
    Unchanged step;
    FramePipeline pipeline (layoutOf ({ 2, 8 }), step);
    pipeline.prepare (44100.0, 2, 512);

    float result[4] = {};
    EXPECT_EQ (pipeline.readSpectrum (result, 4), 0) << "before the first frame";

    render (pipeline, FFTReference::noise (4096, 1), { 512 });
    ASSERT_EQ (pipeline.readSpectrum (result, 4), 2);
    EXPECT_EQ (result[0], 10.0f);
    EXPECT_EQ (result[1], 2.0f);

    pipeline.requestGeometry ({ 11, 8 });
    render (pipeline, FFTReference::noise (8192, 2), { 512 });
    ASSERT_EQ (pipeline.readSpectrum (result, 4), 2);
    EXPECT_EQ (result[0], 11.0f);
    EXPECT_EQ (result[1], 8.0f);
}

TEST (FramePipeline, AWorkerAndTheAudioThreadRunApartWhileTheGeometryChanges)
{
    // A frame thread woken by FrameSignal, an audio thread writing and
    // reading, and geometry requests from a third thread, all at once. The
    // output stays finite and within the input's range, and the latency is
    // always one the pipeline can report.
    Unchanged step;
    FramePipeline pipeline (layoutOf ({ 2, 4, 8 }), step);
    pipeline.prepare (48000.0, 2, 256, 256);
    FrameSignal wake;
    std::atomic<bool> running { true };
    std::atomic<int> audioBlocks { 0 };

    std::thread worker ([&]
                        {
                            while (running)
                                if (wake.wait (100))
                                    pipeline.runFrames(); });

    std::thread setter ([&]
                        {
                            Random15 random (4);
                            while (audioBlocks < 3000)
                            {
                                pipeline.requestGeometry ({ 8 + (int) (random.next() % 5), 2 << (random.next() % 3) });
                                std::this_thread::sleep_for (std::chrono::microseconds (300));
                            } });

    const auto input = FFTReference::noise (256 * 64, 6);
    Signal left (256), right (256);
    float worst = 0.0f;

    for (int b = 0; b < 3000; ++b)
    {
        const auto* from = input.data() + (b % 64) * 256;
        const float* in[] = { from, from };
        float* out[] = { left.data(), right.data() };
        pipeline.writeInput (in, 2, 256);
        wake.post();
        pipeline.readOutput (out, 2, 256);

        for (auto v : left)
            worst = std::max (worst, std::isfinite (v) ? std::abs (v) : 1.0e9f);

        audioBlocks = b + 1;
        std::this_thread::sleep_for (std::chrono::microseconds (20));
    }

    setter.join();
    running = false;
    wake.post();
    worker.join();

    EXPECT_LT (worst, 1.0001f);
    EXPECT_GT (step.frames.load(), 100);
    EXPECT_GT (step.restarts.load(), 10);
}

TEST (FrameSignal, APostWakesTheWaiterOnceAndAWaitWithoutOneTimesOut)
{
    FrameSignal signal;
    EXPECT_FALSE (signal.wait (1));

    // Posts before a wait count once.
    signal.post();
    signal.post();
    EXPECT_TRUE (signal.wait (1000));
    EXPECT_FALSE (signal.wait (1));

    // A post from another thread wakes a waiter in time.
    std::thread poster ([&]
                        {
                            std::this_thread::sleep_for (std::chrono::milliseconds (20));
                            signal.post(); });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE (signal.wait (10000));
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));
    poster.join();
}
