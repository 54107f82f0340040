/*
 * Checks the audio engine in two ways: against a plain per-sample model fed with the same noise,
 * and against numbers worked out by hand for levels, silence, limits, line lengths and glides.
 * Audio is processed in place, so buffers are refilled before a block whose output is checked.
 * Glides and delays carry over from one block to the next, and a test that wants settled values
 * has to run enough blocks first. Layouts are published to the engine before the blocks that use
 * them, and the points stay owned by the test while a block refers to them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HalvorEngine.h"
#include "HalvorTestSupport.h"
#include "ReferenceHalvor.h"
#include "layouts/LayoutStore.h"

namespace
{
// The fifth field switches a source off: at 1 its level is 0, as the level test shows.
SourcePoint pointAt (float x, float y, float off = 0.0f) { return { x, y, 0.0f, 0.0f, off, 0.0f }; }

/** Runs the engine and the model over the same random blocks; the largest difference. */
double runAgainstModel (int inputs, int outputs, const SpeakerLayout& layout, std::vector<SourcePoint> points, ReferenceHalvor::Settings s, int blocks, int frames, bool movePoints)
{
    // Engine and model live through all the blocks, so a small drift in a glide or delay would
    // build up and show in later blocks.
    HalvorEngine engine;
    ReferenceHalvor model;
    engine.publishLayout (layout);
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    juce::Random random (7);
    auto worst = 0.0;
    // Inputs and outputs share one set of channels, so there must be enough for the larger count;
    // those past the inputs start at zero.
    const auto channels = std::max (inputs, outputs);

    for (int b = 0; b < blocks; ++b)
    {
        std::vector<std::vector<float>> buffer ((size_t) channels, std::vector<float> ((size_t) frames, 0.0f));

        for (int c = 0; c < inputs; ++c)
            for (auto& v : buffer[(size_t) c])
                v = random.nextFloat() * 2.0f - 1.0f;

        // Copied before the engine runs, since the engine overwrites its input and the model needs
        // the same samples.
        auto expected = buffer;
        std::vector<float*> pointers;

        for (auto& c : buffer)
            pointers.push_back (c.data());

        // Built again for each block from the same settings the model gets. A setting added to the
        // model must be copied here as well, or the two would play different things.
        HalvorEngine::Block block;
        block.points = points.data();
        block.numSources = (int) points.size();
        block.distance = s.distance;
        block.spread = s.spread;
        block.linearGain = s.linearGain;
        block.mix = s.mix;
        block.dopplerVariation = s.dravik;
        block.independentDoppler = s.independent;
        block.globalDistance = s.globalDistance;

        engine.process (pointers.data(), pointers.data(), inputs, outputs, frames, block);
        model.process (expected, inputs, outputs, layout, points.data(), (int) points.size(), s);

        worst = std::max (worst, ReferenceSpatialRenderer::largestDifference (buffer, expected, outputs));

        // The sources move between blocks, as the trajectory moves them.
        if (movePoints)
            for (auto& p : points)
                p.x = std::clamp (p.x + 0.01f, 0.0f, 1.0f);
    }

    return worst;
}
} // namespace

// The closed forms of the block (gains within a block, settled values
// between) against the per-sample model: levels, DBAP, Doppler in both
// modes with its 1/10000 glides, the gain's 1/1000 and the mix's, level's
// and gains' 1/100 steps, dry channels and silent speakers.
TEST (HalvorEngine, PlaysAsThePlainPerSampleModel)
{
    ReferenceHalvor::Settings global;
    global.distance = 0.8f;
    global.spread = 0.4f;
    global.linearGain = 0.7f;
    global.mix = 0.6f;
    global.dravik = 0.3f;
    global.globalDistance = 0.2f;

    // Differs from the global settings in the Doppler mode and in the distance, 0.1 instead of
    // 0.8. That puts it on the other side of 0.5, where near sources are lowered instead of far
    // ones.
    auto independent = global;
    independent.independent = true;
    independent.distance = 0.1f;

    // The counts are uneven on purpose: outputs without a speaker, more speakers than outputs, a
    // source switched off among playing ones, and fewer sources than inputs.
    const struct
    {
        const char* name;
        int inputs, outputs, speakers;
        ReferenceHalvor::Settings settings;
        std::vector<SourcePoint> points;
    } cases[] = {
        { "2 in, 6 out, 5 speakers, global", 2, 6, 5, global, { pointAt (0.3f, 0.4f), pointAt (0.7f, 0.6f) } },
        { "2 in, 8 out, 5 speakers, independent", 2, 8, 5, independent, { pointAt (0.2f, 0.5f), pointAt (0.6f, 0.9f) } },
        { "4 in, 3 out, 8 speakers, one off", 4, 3, 8, independent, { pointAt (0.1f, 0.1f), pointAt (0.5f, 0.5f, 1.0f), pointAt (0.9f, 0.2f), pointAt (0.4f, 0.8f) } },
        { "6 in, 6 out, 6 speakers, 3 sources", 6, 6, 6, global, { pointAt (0.3f, 0.3f), pointAt (0.6f, 0.6f), pointAt (0.45f, 0.55f) } },
    };

    for (const auto& c : cases)
        EXPECT_LT (runAgainstModel (c.inputs, c.outputs, circleOf (c.speakers), c.points, c.settings, 6, 700, true), 1.0e-6) << c.name;

    // The benchmark's sizes: sources on a circle, as many speakers (32 on
    // 32 also in the longest blocks).
    const auto circle = [] (int n)
    {
        // Points lie 0.2 radians apart on a circle of radius 0.3 around the middle, so they stay
        // between 0.2 and 0.8. 32 of them cover 6.2 radians, just short of a full turn, and no two
        // coincide.
        std::vector<SourcePoint> points;

        for (int j = 0; j < n; ++j)
            points.push_back (pointAt (0.5f + 0.3f * std::cos (0.2f * (float) j), 0.5f + 0.3f * std::sin (0.2f * (float) j)));

        return points;
    };

    EXPECT_LT (runAgainstModel (32, 32, circleOf (32), circle (32), independent, 3, 2048, false), 1.0e-6);

    // Outputs are the larger of the two counts: 32 sources on 2 speakers still gives 32 outputs,
    // 30 of them without a speaker.
    for (const auto& [sources, speakers] : { std::pair (2, 2), std::pair (8, 8), std::pair (16, 16), std::pair (2, 32), std::pair (32, 2) })
        EXPECT_LT (runAgainstModel (sources, std::max (sources, speakers), circleOf (speakers), circle (sources), independent, 4, 512, true), 1.0e-6) << sources << " x " << speakers;
}

// 2 in, 8 out, a 5-speaker layout: 5 to 7 silent whatever they held; with
// the mix at 0 (after its glide) each output below both counts carries its input.
TEST (HalvorEngine, DryOutputsAndSilentSpeakers)
{
    HalvorEngine engine;
    engine.publishLayout (circleOf (5));
    const SourcePoint points[] = { pointAt (0.3f, 0.5f), pointAt (0.7f, 0.5f) };
    HalvorEngine::Block block;
    block.points = points;
    block.numSources = 2;
    block.mix = 0.0f;

    std::vector<std::vector<float>> buffer (8, std::vector<float> (2048));
    std::vector<float*> pointers;

    for (auto& c : buffer)
        pointers.push_back (c.data());

    // Four blocks of 2048 samples let the mix settle: 0.99 to the power 8192 is about 1e-36, which
    // leaves nothing to see in a float and allows the exact comparison below.
    for (int b = 0; b < 4; ++b)
    {
        // Channels 2 to 7 carry no input and are filled with 9, so anything the engine failed to
        // clear would stand out. They are refilled before each block because the engine has
        // written over them.
        for (int c = 0; c < 8; ++c)
            std::fill (buffer[(size_t) c].begin(), buffer[(size_t) c].end(), c < 2 ? 0.5f + 0.25f * (float) c : 9.0f);

        engine.process (pointers.data(), pointers.data(), 2, 8, 2048, block);
    }

    for (int c = 0; c < 8; ++c)
    {
        // Inputs 0 and 1 come through dry as 0.5 and 0.75. Outputs 2 to 4 have a speaker but no
        // input, and 5 to 7 have neither, so both groups end at 0.
        const auto expected = c == 0 ? 0.5f : (c == 1 ? 0.75f : 0.0f);
        EXPECT_EQ (buffer[(size_t) c][2047], expected) << c;
    }
}

// Distance 0.5 leaves the level at 1 wherever the source is. Above it sources away from the middle
// are lowered (at 1.0, r = 0.2 gives 0.125), below it sources near the middle are (at 0.0, r =
// 0.25 gives 0.25). A source that is off has level 0 regardless.
TEST (HalvorEngine, DistanceLevels)
{
    const struct
    {
        float distance, r;
        bool off;
        float level;
    } cases[] = {
        { 0.5f, 0.05f, false, 1.0f },
        { 0.5f, 0.45f, false, 1.0f },
        { 1.0f, 0.2f, false, 0.125f },
        { 1.0f, 0.05f, false, 1.0f },
        { 0.0f, 0.25f, false, 0.25f },
        { 0.0f, 0.6f, false, 1.0f },
        { 0.5f, 0.3f, true, 0.0f },
    };

    const auto layout = circleOf (4);
    AlgoDBAP panner;
    // The panner is given the same speaker count as the layout it is used with.
    panner.setNumSpeakers (4);

    for (const auto& c : cases)
    {
        // r is the distance from the middle, (0.5, 0.5), laid along x; r = 0.6 puts the source at
        // x = 1.1, outside the unit square.
        const SourcePoint p = pointAt (0.5f + c.r, 0.5f, c.off ? 1.0f : 0.0f);
        SpatialRenderer::AmplitudeTables tables;
        SpatialRenderer::computeAmplitudes (tables, &p, 1, layout, panner, c.distance, 0.25f, 1.0f);
        // Engine and model are held to the same written numbers. Comparing them only with each
        // other would miss an error they share.
        EXPECT_NEAR (tables.sourceGains[0], c.level, 1.0e-5) << c.distance << " at " << c.r;
        EXPECT_NEAR (ReferenceHalvor::levelOf (p, c.distance), c.level, 1.0e-5) << "the model, " << c.distance << " at " << c.r;
    }
}

// A layout of 64 speakers (as a file may bring) plays 32 of them.
TEST (HalvorEngine, CountsAreHeldTo32)
{
    HalvorEngine engine;
    engine.publishLayout (circleOf (64));
    EXPECT_EQ (engine.getLayout().count, 32);

    // Twice as many sources and channels as the engine plays, all with real storage behind them,
    // so the limit is tested with valid pointers.
    std::vector<SourcePoint> points (64, pointAt (0.4f, 0.4f));
    std::vector<std::vector<float>> buffer (64, std::vector<float> (256, 1.0f));
    std::vector<float*> pointers;

    for (auto& c : buffer)
        pointers.push_back (c.data());

    HalvorEngine::Block block;
    block.points = points.data();
    block.numSources = 64;
    engine.process (pointers.data(), pointers.data(), 64, 64, 256, block);

    for (int c = 0; c < 64; ++c)
        for (const auto v : buffer[(size_t) c])
            ASSERT_TRUE (std::isfinite (v)) << c;

    // Channels beyond 32 are not the engine's: left as they were.
    EXPECT_EQ (buffer[40][100], 1.0f);
    EXPECT_EQ (engine.getSources().count, 32);
}

TEST (HalvorEngine, LinesFollowTheRate)
{
    // One engine goes through all the rates. The last step, from 65536 back to 16384, shows that
    // the length also shrinks and is not just kept at the longest so far.
    const std::pair<double, int> cases[] = { { 44100.0, 16384 }, { 96000.0, 32768 }, { 192000.0, 65536 }, { 22000.0, 65536 }, { 48000.0, 16384 } };
    HalvorEngine engine;
    std::vector<float> a (64);
    float* pointers[1] = { a.data() };

    for (const auto& [rate, length] : cases)
    {
        engine.prepare (rate);
        // The length is read after a block has been processed, not straight after prepare.
        engine.process (pointers, pointers, 1, 1, 64, {});
        EXPECT_EQ (engine.getLineLength(), length) << rate;
    }
}

// The glides as step responses, one source on one speaker (gain 1) at
// level 1, input 1: the gain factor by 1/1000 a sample, the mix by 1/100,
// Dravik Variation (and with it the delay) by 1/10000.
TEST (HalvorEngine, GlidesAsStepResponses)
{
    SpeakerLayout one {};
    one.count = 1;
    one.speakers[0] = { 0.5f, 0.9f, 0.0f, 0.0f, 0.0f, 1.0f, {} };
    const SourcePoint point = pointAt (0.5f, 0.7f);
    constexpr int N = 2048;

    // Runs 80 blocks of 2048 samples, 163840 in all, with constant input. Even the slowest glide,
    // 1/10000 a sample, is then within about 1e-7 of its target, so a step made afterwards starts
    // from a settled value.
    const auto settle = [&] (HalvorEngine& engine, HalvorEngine::Block block, std::vector<float>& channel)
    {
        float* pointers[1] = { channel.data() };

        for (int b = 0; b < 80; ++b)
        {
            std::fill (channel.begin(), channel.end(), 1.0f);
            engine.process (pointers, pointers, 1, 1, N, block);
        }
    };

    HalvorEngine::Block settled;
    settled.points = &point;
    settled.numSources = 1;
    settled.globalDistance = 0.5f;

    // The exponent is n + 1 because the first sample after the step has already moved once: the
    // gain starts at 0.5 + 0.5 * 0.999 = 0.9995. For the mix the wet feed is 0.5 and the dry 1, so
    // the output climbs from 1 - 0.5 * 0.99 = 0.505 towards 1.
    const struct
    {
        const char* name;
        void (*step) (HalvorEngine::Block&);
        double (*expected) (int n);
    } cases[] = {
        { "gain", [] (HalvorEngine::Block& b)
          { b.linearGain = 0.5f; },
          [] (int n)
          { return 0.5 + 0.5 * std::pow (0.999, n + 1); } },
        { "mix", [] (HalvorEngine::Block& b)
          { b.mix = 0.0f; },
          [] (int n)
          { return 1.0 - 0.5 * std::pow (0.99, n + 1); } },
    };

    for (const auto& c : cases)
    {
        HalvorEngine engine;
        engine.publishLayout (one);
        std::vector<float> channel (N);
        auto block = settled;
        block.linearGain = std::string (c.name) == "mix" ? 0.5f : 1.0f; // a wet feed apart from the dry
        settle (engine, block, channel);
        c.step (block);
        // Settling left the engine's output in the channel; the step needs the constant input 1
        // again.
        std::fill (channel.begin(), channel.end(), 1.0f);
        float* pointers[1] = { channel.data() };
        engine.process (pointers, pointers, 1, 1, N, block);

        for (int n = 0; n < N; n += 97)
            EXPECT_NEAR (channel[(size_t) n], c.expected (n), 2.0e-5) << c.name << " " << n;
    }

    // The delay of the global distance 0.5 as Dravik Variation steps to 1.
    HalvorEngine engine;
    // A fresh engine, so its glides owe nothing to the cases above.
    engine.publishLayout (one);
    std::vector<float> channel (N);
    settle (engine, settled, channel);
    EXPECT_EQ (engine.getRenderer().getLastDelay (0), 4.0); // no variation: the shortest delay
    settled.dopplerVariation = 1.0f;
    float* pointers[1] = { channel.data() };

    // The blocks follow each other without settling, so the glide has run b * N samples. After the
    // first, the variation is 1 - 0.9999^2048, about 0.185, and the delay about 1518 samples on
    // its way to 8193. The channel is not refilled, since only the delay is read.
    for (int b = 1; b <= 4; ++b)
    {
        engine.process (pointers, pointers, 1, 1, N, settled);
        const auto variation = 1.0 - std::pow (0.9999, b * N);
        EXPECT_NEAR (engine.getRenderer().getLastDelay (0), std::max (4.0, 0.5 * variation * 16384 + 1.0), 0.05) << b;
    }
}
