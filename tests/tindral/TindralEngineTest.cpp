#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "../framework/AllocationCounter.h"
#include "DelayedSignal.h"
#include "ReferenceTindral.h"
#include "TindralTestSupport.h"

namespace
{
using namespace TindralTest;
using P = TindralParams;

constexpr double rate = 48000.0;

double peakOf (const std::vector<double>& s)
{
    double peak = 0.0;

    for (auto v : s)
        peak = std::max (peak, std::abs (v));

    return peak;
}
} // namespace

//==============================================================================
TEST (TindralEngine, TheLatencyFollowsTheFrameSizeTheOverlapAndTheBlock)
{
    struct Case
    {
        int order, overlap, block, latency;
    };

    const Case cases[] = {
        { 11, 2, 512, 1536 }, // half a frame holds a block: N − B
        { 11, 8, 512, 2048 }, // an eighth does not: N
        { 8, 2, 512, 512 }, // a block longer than the frame: the block
        { 13, 8, 512, 7680 },
        { 13, 2, 2048, 6144 },
        { 11, 8, 256, 1792 },
        { 10, 2, 441, 1023 }, // blocks that end between hops
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (TindralEngine::latencyFor (1 << c.order, c.overlap, c.block), c.latency);

        // The frame size asked for and not yet built: prepare builds it.
        TindralEngine engine;
        engine.requestFrameOrder (c.order);
        engine.requestOverlap (c.overlap);
        engine.prepare (rate, 2, c.block);
        EXPECT_FALSE (engine.isRebuildDue());
        EXPECT_EQ (engine.getFrameSize(), 1 << c.order);
        EXPECT_EQ (engine.getOverlap(), c.overlap);
        EXPECT_EQ (engine.getLatency(), c.latency) << "N " << (1 << c.order) << ", overlap " << c.overlap << ", blocks of " << c.block;
    }
}

TEST (TindralEngine, MixZeroAndBypassGiveTheInputAfterTheLatencyAtBothQualities)
{
    struct Case
    {
        int order, overlap, block;
    };

    const Case cases[] = {
        { 8, 2, 512 },
        { 11, 2, 512 },
        { 11, 8, 512 },
        { 13, 8, 512 },
        { 9, 8, 256 },
        { 12, 2, 1024 },
        { 10, 8, 441 },
    };

    // Noise around a DC offset, which the dry path keeps.
    const auto input = noise (24 * 1024, 5, 0.3f);
    const auto curve = curveOf ({ { 0.0f, 0.0f }, { 1.0f, 0.5f } });

    for (const auto& c : cases)
        for (const auto bypassed : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "N " << (1 << c.order) << ", overlap " << c.overlap << ", blocks of " << c.block << (bypassed ? ", bypassed" : ", Mix 0"));
            Rig rig (c.order, c.overlap, rate, c.block, curve);
            rig.engine.setMix (bypassed ? 1.0f : 0.0f);

            const Signal whole (input.begin(), input.begin() + (std::ptrdiff_t) (input.size() / (size_t) c.block * (size_t) c.block));
            Signal second;
            const auto out = rig.render (whole, &second, bypassed);
            EXPECT_LT (delayedDifference (whole, out, rig.engine.getLatency()), 2.0e-5f);
            EXPECT_LT (delayedDifference (whole, second, rig.engine.getLatency(), -0.5f), 2.0e-5f);
        }
}

TEST (TindralEngine, ASineThroughTheDefaultCurveKeepsItsFrequency)
{
    // The wet level: 1.44 × √2 × ½ ≈ 1.018 at overlap 2, and as given at
    // overlap 8 (× ¼ over four times the window's overlap).
    struct Case
    {
        int order, overlap;
        double hertz, level;
    };

    const Case cases[] = {
        { 11, 2, 1500.0, 1.018 },
        { 11, 2, 1234.5, 1.018 },
        { 9, 2, 7777.0, 1.018 },
        { 11, 8, 1234.5, 2.036 },
    };

    for (const auto& c : cases)
    {
        Rig rig (c.order, c.overlap, rate, 512);
        const auto out = rig.render (sines (40 * 512, rate, { { c.hertz, 0.25f } }));
        const auto at = amplitudeAt (out, c.hertz, rate, 8192);
        EXPECT_NEAR (at / 0.25, c.level, 0.01) << c.hertz << " Hz, overlap " << c.overlap;
        EXPECT_LT (amplitudeAt (out, c.hertz * 1.3, rate, 8192), 1.0e-3 * at);
    }
}

TEST (TindralEngine, FollowsTheReferenceModel)
{
    struct Case
    {
        const char* name;
        int order, overlap;
        TindralCurve curve;
        float mix = 1.0f, gain = 1.0f, smooth = 0.0f;
    };

    const Case cases[] = {
        { "default curve", 9, 2, {} },
        { "default curve, hi res", 9, 8, {} },
        { "first point above 0", 10, 2, curveOf ({ { 0.25f, 0.25f }, { 1.0f, 1.0f } }) },
        { "above half Nyquist beyond the top", 10, 2, curveOf ({ { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 1.0f } }) },
        { "an octave down", 11, 8, curveOf ({ { 0.0f, 0.0f }, { 1.0f, 0.5f } }), 0.7f, 0.5f },
        { "not starting at 0", 10, 2, curveOf ({ { 0.0f, 0.1f }, { 1.0f, 0.9f } }) },
        { "log A straight", 10, 8, curveOf ({ { 0.0f, 0.0f }, { 0.5f, 0.7f }, { 1.0f, 1.0f } }, false, P::logAScale) },
        { "log B spline, smoothed", 11, 2, curveOf ({ { 0.0f, 0.0f }, { 0.3f, 0.5f }, { 0.6f, 0.55f }, { 1.0f, 1.0f } }, true, P::logBScale), 1.0f, 2.0f, 0.2f },
    };

    // Partials away from the bins' centres and from each other.
    const auto input = sines (30 * 512, rate, { { 440.0, 0.2f }, { 2630.0, 0.15f }, { 7310.0, 0.1f }, { 15050.0, 0.05f } });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (c.order, c.overlap, rate, 512, c.curve);
        rig.engine.setMix (c.mix);
        rig.engine.setGainFactor (c.gain);
        rig.engine.setSmoothing (c.smooth);
        Signal second;
        const auto out = rig.render (input, &second, false, 0.5f);

        ReferenceTindral::Setup setup;
        setup.frameSize = 1 << c.order;
        setup.overlap = c.overlap;
        setup.sampleRate = rate;
        setup.mix = c.mix;
        setup.gain = c.gain;
        setup.smooth = c.smooth;
        setup.curve = c.curve;
        const auto expected = ReferenceTindral::process (input, setup);

        // The single-precision phases drift from the double ones by about
        // 1e-5 of the peak per frame; a wrong bin, winner or level is a
        // tenth of it at once.
        const auto latency = rig.engine.getLatency();
        const auto tolerance = 2.0e-3 * std::max (peakOf (expected), 0.1);
        double worst = 0.0;

        for (size_t i = (size_t) latency; i < out.size(); ++i)
            worst = std::max (worst, std::abs ((double) out[i] - expected[i - (size_t) latency]));

        EXPECT_LT (worst, tolerance) << "peak " << peakOf (expected);

        // Both channels take their phases from the analysis when the
        // streams start: half the input gives half the output.
        float channelDifference = 0.0f;

        for (size_t i = 0; i < out.size(); ++i)
            channelDifference = std::max (channelDifference, std::abs (second[i] - 0.5f * out[i]));

        EXPECT_LT (channelDifference, 1.0e-6f);
    }
}

TEST (TindralEngine, TheCurvesRangeDecidesWhichPartialsPassAndWhere)
{
    // A partial that passes keeps most of its level at its new frequency
    // (all of it, × 1.018, where its bins keep their places); a dropped one
    // leaves nothing.
    struct Case
    {
        const char* name;
        TindralCurve curve;
        double in, out; // fractions of Nyquist; out 0: dropped
        double level;
    };

    const auto fromAQuarter = curveOf ({ { 0.25f, 0.25f }, { 1.0f, 1.0f } });
    const auto doubling = curveOf ({ { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 1.0f } });
    const auto logA = curveOf ({ { 0.5f, 0.5f }, { 1.0f, 1.0f } }, false, P::logAScale);
    const auto logB = curveOf ({ { 0.5f, 0.5f }, { 1.0f, 1.0f } }, false, P::logBScale);

    const Case cases[] = {
        { "below the first point", fromAQuarter, 0.1, 0.0, 0.0 },
        { "above the first point", fromAQuarter, 0.5, 0.5, 1.018 },
        { "moved beyond the top", doubling, 0.7, 0.0, 0.0 },
        { "doubled", doubling, 0.2, 0.4, 0.15 },
        { "log A, below a sixth", logA, 0.14, 0.0, 0.0 },
        { "log A, above a sixth", logA, 0.2, 0.2, 0.15 },
        { "log B, below a twelfth", logB, 0.07, 0.0, 0.0 },
        { "log B, above a twelfth", logB, 0.1, 0.1, 0.15 },
    };

    for (const auto& c : cases)
    {
        Rig rig (12, 2, rate, 512, c.curve);
        const auto out = rig.render (sines (48 * 512, rate, { { c.in * rate / 2.0, 0.25f } }));
        const auto level = amplitudeAt (out, (c.out > 0.0 ? c.out : c.in) * rate / 2.0, rate, 8192) / 0.25;

        if (c.level > 1.0)
            EXPECT_NEAR (level, c.level, 0.01) << c.name;
        else if (c.level > 0.0)
            EXPECT_GT (level, c.level) << c.name;
        else
            EXPECT_LT (level, 1.0e-3) << c.name;
    }
}

TEST (TindralEngine, ABandsOrQualityChangeUnderAudioIsSilentThenRestartsFromEmptyFIFOs)
{
    struct Case
    {
        const char* name;
        int order, overlap;
    };

    const Case cases[] = {
        { "Bands", 12, 2 },
        { "Quality", 11, 8 },
        { "both", 9, 8 },
    };

    constexpr int block = 512, changeBlock = 12;
    const auto input = noise (40 * block, 11);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rig rig (11, 2, rate, block);
        rig.engine.setMix (0.0f);
        rig.engine.takeLatencyChange();
        const auto before = rig.engine.getLatency();

        Signal out (input.size());
        TindralCurve curve;
        const auto restartBlock = c.order != 11 ? changeBlock + 1 : changeBlock;

        for (int b = 0; b < 40; ++b)
        {
            // A frame size waits for its tables, which the next tick
            // builds; Quality is taken at the next block start.
            if (b == changeBlock)
            {
                rig.engine.requestFrameOrder (c.order);
                EXPECT_EQ (rig.engine.isRebuildDue(), c.order != 11);
            }

            if (b == restartBlock)
            {
                EXPECT_TRUE (rig.engine.requestOverlap (c.overlap));

                if (c.order != 11)
                {
                    ASSERT_TRUE (rig.engine.rebuildTables (curve));
                }
            }

            const float* ins[] = { input.data() + b * block, input.data() + b * block };
            float* outs[] = { out.data() + b * block, out.data() + b * block };
            rig.engine.process (ins, outs, 1, block, false);

            if (b == changeBlock && restartBlock != changeBlock)
            {
                EXPECT_EQ (rig.engine.getFrameOrder(), 11) << "the frame size waits for its tables";
            }
        }

        EXPECT_EQ (rig.engine.getFrameOrder(), c.order);
        EXPECT_EQ (rig.engine.getOverlap(), c.overlap);
        EXPECT_TRUE (rig.engine.takeLatencyChange());
        const auto after = rig.engine.getLatency();
        EXPECT_EQ (after, TindralEngine::latencyFor (1 << c.order, c.overlap, block));

        // The old stream until its restart, then the new latency's silence,
        // then the input from the restart on; nothing older comes back.
        const auto restart = (size_t) (restartBlock * block);

        for (size_t i = 0; i < out.size(); ++i)
        {
            float expected;

            if (i < restart)
                expected = (int) i < before ? 0.0f : input[i - (size_t) before];
            else
                expected = i < restart + (size_t) after ? 0.0f : input[i - (size_t) after];

            ASSERT_NEAR (out[i], expected, 2.0e-5f) << "sample " << i;
        }
    }
}

TEST (TindralEngine, TheDisplayReadsTheNewestFramesPowers)
{
    Rig rig (10, 2, rate, 512);
    std::vector<float> input (4096), output (4096);
    EXPECT_EQ (rig.engine.readSpectra (input.data(), output.data(), 4096), 0) << "before the first frame";

    // A sine on bin 100 of 512.
    rig.render (sines (8 * 512, rate, { { 100.0 * rate / 1024.0, 0.5f } }));
    ASSERT_EQ (rig.engine.readSpectra (input.data(), output.data(), 4096), 512);
    EXPECT_EQ (std::max_element (input.begin(), input.begin() + 512) - input.begin(), 100);
    EXPECT_EQ (std::max_element (output.begin(), output.begin() + 512) - output.begin(), 100);
    EXPECT_EQ (input[0], 0.0f);
    EXPECT_EQ (output[0], 0.0f);
}

TEST (TindralEngine, TheAudioAndRebuildSidesNeverAllocate)
{
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    Rig rig (11, 8, rate, 512);
    const auto input = noise (512, 3);
    Signal out (512);
    const float* ins[] = { input.data(), input.data() };
    float* outs[] = { out.data(), out.data() };
    const auto curve = curveOf ({ { 0.0f, 0.0f }, { 0.2f, 0.6f }, { 0.5f, 0.3f }, { 1.0f, 1.0f } }, true, P::logBScale);
    std::vector<float> spectrum (4096);

    // The effect's tick on the audio thread (offline): every step in turn.
    ScopedAllocationCounter counter;

    for (int b = 0; b < 64; ++b)
    {
        if (b % 16 == 5)
            rig.engine.requestFrameOrder (8 + b % 6);

        if (b % 16 == 9)
            rig.engine.requestOverlap (b % 32 < 16 ? 2 : 8);

        if (b % 4 == 0)
            rig.engine.rebuildTables (curve);

        rig.engine.setSmoothing (0.3f);
        rig.engine.process (ins, outs, 2, 512, b % 8 == 7);
        rig.engine.readSpectra (spectrum.data(), spectrum.data(), 4096);
    }

    EXPECT_EQ (counter.getCount(), 0);
}

TEST (TindralEngine, TablesRebuiltOnOtherThreadsReachTheAudioWholeAndInTurn)
{
    // Two rebuilders at once (one is turned away, never kept waiting) and
    // frame-size changes, while the audio thread runs.
    Rig rig (10, 2, rate, 256);
    std::atomic<bool> running { true };
    std::atomic<int> rebuilds { 0 }, turnedAway { 0 };

    const TindralCurve curves[] = {
        curveOf ({ { 0.0f, 0.0f }, { 1.0f, 0.5f } }),
        curveOf ({ { 0.0f, 0.0f }, { 0.3f, 0.9f }, { 0.31f, 0.1f }, { 1.0f, 1.0f } }, true, P::logAScale),
        curveOf ({ { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.2f, 0.9f } }, true, P::logBScale),
    };

    auto rebuilder = [&] (int seed)
    {
        for (int i = 0; running.load(); ++i)
        {
            if (i % 7 == 0)
                rig.engine.requestFrameOrder (8 + (i + seed) % 6);

            (rig.engine.rebuildTables (curves[(size_t) ((i + seed) % 3)]) ? rebuilds : turnedAway)++;
            std::this_thread::yield();
        }
    };

    std::thread first (rebuilder, 0), second (rebuilder, 1);
    const auto input = noise (256, 9);
    Signal out0 (256), out1 (256);
    const float* ins[] = { input.data(), input.data() };
    float* outs[] = { out0.data(), out1.data() };
    bool finite = true;

    for (int b = 0; b < 3000; ++b)
    {
        rig.engine.process (ins, outs, 2, 256, false);

        for (int i = 0; i < 256; ++i)
            finite = finite && std::isfinite (out0[(size_t) i]) && std::abs (out0[(size_t) i]) < 100.0f;
    }

    running = false;
    first.join();
    second.join();
    EXPECT_TRUE (finite);
    EXPECT_GT (rebuilds.load(), 0);

    // The last curve handed over is the one heard. What a phase vocoder makes
    // of a steady sine depends on the phases it starts from, which the
    // threads above leave to chance, so the check starts where the streams
    // restart: on a change of frame size, whichever size they ran.
    for (const int order : { 8, 10 })
    {
        rig.engine.requestFrameOrder (order);
        ASSERT_TRUE (rig.engine.rebuildTables (TindralCurve()));
        rig.engine.process (ins, outs, 2, 256, false);
    }

    rig.engine.setMix (1.0f);
    const auto sine = sines (40 * 256, rate, { { 3000.0, 0.25f } });
    Signal out (sine.size());

    for (size_t at = 0; at < sine.size(); at += 256)
    {
        const float* in[] = { sine.data() + at, sine.data() + at };
        float* o[] = { out.data() + at, out1.data() };
        rig.engine.process (in, o, 2, 256, false);
    }

    EXPECT_NEAR (amplitudeAt (out, 3000.0, rate, 4096) / 0.25, 1.018, 0.01);
}
