#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "Halvor3DTestSupport.h"
#include "SpatialiserLayouts.h"
#include "SpatialiserRouting.h"
#include "values/SpatialValues.h"

namespace
{
using H = Halvor3D;
using E = Halvor3DEngine;

SpeakerLayout ringOf (int n)
{
    SpeakerLayout layout {};
    layout.count = n;

    for (int i = 0; i < n; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * (float) i / (float) n;
        layout.speakers[i].x = 0.5f + 0.5f * std::cos (a);
        layout.speakers[i].y = 0.5f + 0.5f * std::sin (a);
        layout.speakers[i].z = 0.5f;
        layout.speakers[i].weight = 1.0f;
    }

    return layout;
}

SourcePoint pointAt (float x, float y, float off = 0.0f) { return { x, y, 0.5f, 0.0f, off, 0.0f }; }

/** One source at a point on two speakers, run for blocks of frames of silence. */
void runOneSource (E& engine, SourcePoint point, E::BlockSettings settings, int blocks, int frames)
{
    const auto layout = ringOf (2);
    AlgoDBAP panner;
    panner.setNumSpeakers (2);
    engine.publishLayout (layout);
    engine.publishSources (&point, 1);
    engine.publishAmplitudes (panner, 0.5f, 0.5f, 0.0f, 1);

    settings.numSources = 1;
    settings.numSpeakers = 2;
    std::vector<float> a ((size_t) frames), b ((size_t) frames);
    float* pointers[2] = { a.data(), b.data() };

    for (int block = 0; block < blocks; ++block)
        engine.process (pointers, pointers, 2, frames, settings);
}
} // namespace

// The block's closed form against the per-sample loop of the plain model:
// every gain stepped towards its target each sample, the delayed sample
// weighted by its smoothed gains.
TEST (Halvor3DEngine, MixesAsThePlainPerSampleModel)
{
    constexpr int S = 2, K = 5, N = 300, blocks = 4;
    AlgoDBAP panner;
    panner.set3D (true);
    panner.setNumSpeakers (K);
    const auto layout = ringOf (K);
    const SourcePoint points[S] = { pointAt (0.3f, 0.4f), pointAt (0.8f, 0.6f) };

    E engine;
    engine.publishLayout (layout);
    engine.publishSources (points, S);
    engine.publishAmplitudes (panner, 0.7f, 0.3f, 0.0f, S);

    E::AmplitudeTables tables;
    E::computeAmplitudes (tables, points, S, layout, panner, 0.7f, 0.3f, 0.0f);

    E::BlockSettings settings;
    settings.numSources = S;
    settings.numSpeakers = K;
    settings.numDry = 2;
    settings.linearGain = 0.8f;
    settings.mix = 0.75f;

    // The model: delay 4 (variation 0), every gain stepped each sample.
    double g[S][K] = {}, sg[S] = {}, gain = 0.0, mix = 0.0;
    std::vector<float> history[S];
    juce::Random random (3);

    for (int b = 0; b < blocks; ++b)
    {
        std::vector<std::vector<float>> channels (K, std::vector<float> (N));

        for (auto& c : channels)
            for (auto& v : c)
                v = random.nextFloat() * 2.0f - 1.0f;

        const auto dry = channels;
        float* pointers[K];

        for (int c = 0; c < K; ++c)
            pointers[c] = channels[(size_t) c].data();

        engine.process (pointers, pointers, K, N, settings);

        for (int n = 0; n < N; ++n)
        {
            gain += (0.8 - gain) * 0.001;
            mix += (0.75 - mix) * 0.01;
            double acc[K] = {};

            for (int k = 0; k < S; ++k)
            {
                history[k].push_back (dry[(size_t) k][(size_t) n]);
                const auto at = (int) history[k].size() - 1 - 4;
                const auto s = at >= 0 ? history[k][(size_t) at] : 0.0f;
                sg[k] += (tables.sourceGains[k] - sg[k]) * 0.01;

                for (int c = 0; c < K; ++c)
                {
                    g[k][c] += (tables.targets[k][c] - g[k][c]) * 0.01;
                    acc[c] += s * g[k][c] * sg[k];
                }
            }

            for (int c = 0; c < K; ++c)
            {
                const auto expected = acc[c] * gain * mix + (c < 2 ? (1.0 - mix) * dry[(size_t) c][(size_t) n] : 0.0);
                ASSERT_NEAR (channels[(size_t) c][(size_t) n], expected, 2.0e-5) << "block " << b << " frame " << n << " speaker " << c;
            }
        }
    }
}

TEST (Halvor3DEngine, DelaysFollowTheDistanceAndStayInsideTheLine)
{
    constexpr int N = 2048;

    const struct
    {
        float variation, x;
        bool independent;
        double delay;
    } cases[] = {
        { 0.0f, 1.0f, true, 4.0 }, // no variation: the shortest delay
        { 1.0f, 1.0f, true, 0.5 * 16384 + 1 }, // distance 0.5
        { 1.0f, 0.5f, false, 0.5 * 16384 + 1 }, // the trajectory point's distance for every source
    };

    for (const auto& c : cases)
    {
        E engine;
        E::BlockSettings settings;
        settings.dopplerVariation = c.variation;
        settings.independentDoppler = c.independent;
        settings.globalDistance = 0.5f;

        // The distance and the variation glide by 1/10000 a sample.
        runOneSource (engine, pointAt (c.x, 0.5f), settings, 100, N);
        EXPECT_NEAR (engine.getLastDelay (0), c.delay, 1.0) << c.variation << " " << c.independent;
    }

    // After 10000 samples the distance is two thirds of the way there.
    {
        E engine;
        E::BlockSettings settings;
        settings.independentDoppler = true;
        runOneSource (engine, pointAt (1.0f, 0.5f), settings, 5, 2000);
        EXPECT_NEAR (engine.getSmoothedDistance (0), 0.5 * (1.0 - std::exp (-1.0)), 0.002);
    }

    // A source beyond distance 1 is held to the line's length less 2.
    {
        E engine;
        E::BlockSettings settings;
        settings.dopplerVariation = 1.0f;
        settings.independentDoppler = true;
        runOneSource (engine, pointAt (2.5f, 2.5f), settings, 400, N);
        EXPECT_EQ (engine.getLastDelay (0), 16384.0 - 2.0);
    }
}

TEST (Halvor3DEngine, LinesFollowTheRate)
{
    const std::pair<double, int> cases[] = { { 44100.0, 16384 }, { 96000.0, 32768 }, { 192000.0, 65536 }, { 22000.0, 65536 }, { 48000.0, 16384 } };
    E engine;
    std::vector<float> a (64);
    float* pointers[1] = { a.data() };

    for (const auto& [rate, length] : cases)
    {
        engine.prepareLines (rate);
        engine.process (pointers, pointers, 1, 64, {});
        EXPECT_EQ (engine.getLineLength(), length) << rate;
    }
}

TEST (Halvor3DAmplitudes, DistanceGainsAndThePannersPairs)
{
    AlgoDBAP panner;
    panner.set3D (true);
    panner.nearestSpeakerBlend = true;
    panner.setNumSpeakers (5);
    const auto layout = ringOf (5);

    const struct
    {
        float distanceValue, d;
        bool off;
        float gain;
    } cases[] = {
        { 0.5f, 0.3f, false, 1.0f },
        { 1.0f, 0.2f, false, 0.125f },
        { 0.0f, 0.25f, false, 0.25f },
        { 0.0f, 0.8f, false, 1.0f },
        { 0.5f, 0.3f, true, 0.0f },
    };

    for (const auto& c : cases)
    {
        const SourcePoint p[1] = { pointAt (0.5f + c.d, 0.5f, c.off ? 1.0f : 0.0f) };
        E::AmplitudeTables tables;
        E::computeAmplitudes (tables, p, 1, layout, panner, c.distanceValue, 0.4f, 0.2f);
        EXPECT_NEAR (tables.sourceGains[0], c.gain, 1.0e-5) << c.distanceValue << " " << c.d;

        float gains[64] = {};
        panner.computeGains (gains, layout.speakers, p[0], 0.4f, 0.2f);

        for (int s = 0; s < 64; ++s)
            EXPECT_EQ (tables.targets[0][s], s < 5 ? gains[s] : 0.0f) << s;
    }
}

// A pass reads the speaker count once: a layout of four speakers meeting a
// panner still set for eight (a Speakers Set change between the two) is
// panned over its four alone, their gains' squares summing to one.
TEST (Halvor3DAmplitudes, APassPansOverTheCountItReadOnce)
{
    AlgoDBAP panner;
    panner.set3D (true);
    panner.setNumSpeakers (8);
    auto layout = ringOf (8);
    layout.count = 4;

    const SourcePoint p[1] = { pointAt (0.6f, 0.45f, 0.0f) };
    E::AmplitudeTables tables;
    E::computeAmplitudes (tables, p, 1, layout, panner, 0.5f, 0.4f, 0.0f);

    auto squares = 0.0;

    for (int s = 0; s < 4; ++s)
        squares += (double) tables.targets[0][s] * tables.targets[0][s];

    EXPECT_NEAR (squares, 1.0, 1.0e-5);

    for (int s = 4; s < 64; ++s)
        EXPECT_EQ (tables.targets[0][s], 0.0f) << s;
}

//==============================================================================
// 2 in, 8 out, a 5-speaker layout.
TEST (Halvor3DEffect, SpeakersBeyondTheLayoutAndDryChannels)
{
    auto effect = makeHalvor3D (2, 8);
    auto& layouts = effect->getLayouts();
    layouts.makeDefaultLayout (5, 5);
    effect->setParameterValue (H::speakersSetIndex, stepIndexToValue (5, 32));
    ASSERT_EQ (layouts.currentLayout.getCount(), 5);
    EXPECT_EQ (effect->getPanner().getNumSpeakers(), 5);

    // The sources off the centre, where the wet mix differs from the dry.
    effect->setParameterValue (H::followingTimeIndex, 0.0f);
    effect->setParameterValue (H::sourceYIndex, 0.05f);
    effect->setParameterValue (H::mixIndex, 0.0f);
    effect->computeAmplitudesOnce();
    const auto out = runBlocks (*effect, 40);

    for (int c = 0; c < 8; ++c)
    {
        const auto expected = c < 2 ? 1.0f : 0.0f; // the dry input, below both counts
        EXPECT_NEAR (out.getSample (c, 511), expected, 1.0e-3) << c;
    }

    // Bypass glides the mix to 0 in about 100 samples: the output is
    // m·wet + (1 − m)·dry with m = 0.99ⁿ⁺¹.
    effect->setParameterValue (H::mixIndex, 1.0f);
    const auto wet = runBlocks (*effect, 40).getSample (0, 511);
    ASSERT_GT (std::abs (wet - 1.0f), 0.2f);
    juce::AudioBuffer<float> buffer (8, 512);
    juce::MidiBuffer midi;
    buffer.clear();

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), 1.0f, 512);

    effect->processBlockBypassed (buffer, midi);

    for (int n : { 0, 99, 299, 511 })
        EXPECT_NEAR ((buffer.getSample (0, n) - 1.0f) / (wet - 1.0f), std::pow (0.99, n + 1), 2.0e-3) << n;
}

// A block without input channels: no source is read and every output is silent.
TEST (Halvor3DEngine, NoInputsGiveSilence)
{
    E engine;
    std::vector<float> a (256, 1.0f), b (256, 1.0f);
    float* pointers[2] = { a.data(), b.data() };
    E::BlockSettings settings;
    settings.numSpeakers = 2;
    settings.mix = 0.5f;
    engine.process (pointers, pointers, 2, 256, settings);

    for (int n = 0; n < 256; ++n)
        ASSERT_TRUE (a[(size_t) n] == 0.0f && b[(size_t) n] == 0.0f) << n;
}

TEST (Halvor3DEffect, RotationAdvancesByTheClockAndStaysWithinPi)
{
    auto effect = makeHalvor3D (2, 2);
    effect->setParameterValue (H::rotationZIndex, 1.0f);
    runBlocks (*effect, 1);
    auto previous = effect->getRotationAngle (0);

    for (int b = 0; b < 20; ++b)
    {
        runBlocks (*effect, 1);
        const auto angle = effect->getRotationAngle (0);
        EXPECT_LE (std::abs (angle), juce::MathConstants<float>::pi);
        auto step = angle - previous;

        if (step < 0.0f)
            step += juce::MathConstants<float>::twoPi;

        EXPECT_NEAR (step, 0.7295f, 0.01f);
        previous = angle;
    }
}

// A clock jump (a host block of three seconds) turns the set by the speed of
// 1000 ms, no more.
TEST (Halvor3DEffect, AClockJumpMovesAtMostOneSecond)
{
    auto effect = makeHalvor3D (2, 2);
    effect->setParameterValue (H::rotationZIndex, 0.6f);
    const auto second = unitToRotationSpeed (0.6f) * 1000.0f;
    ASSERT_LT (3.0f * second, juce::MathConstants<float>::pi);

    runBlocks (*effect, 4);
    const auto before = effect->getRotationAngle (0);
    runBlocks (*effect, 1, 3 * 44100);
    EXPECT_NEAR (effect->getRotationAngle (0) - before, second, 1.0e-4f);
}

// prepareToPlay at new rates and counts while blocks run and layouts change:
// no block may read freed lines (the sanitised twin watches).
TEST (Halvor3DEffect, PreparesWhileBlocksRunAndLayoutsChange)
{
    auto effect = makeHalvor3D (2, 8);
    std::atomic<bool> done { false };

    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> buffer (8, 512);
                           juce::MidiBuffer midi;

                           while (! done)
                           {
                               buffer.clear();
                               effect->processBlock (buffer, midi);
                           } });

    std::thread setter ([&]
                        {
                            for (int i = 0; ! done; ++i)
                                effect->setParameterValue (H::speakersSetIndex, stepIndexToValue (i % 32, 32)); });

    const double rates[] = { 96000.0, 44100.0, 192000.0, 48000.0, 96000.0 };

    for (int round = 0; round < 10; ++round)
    {
        effect->prepareToPlay (rates[round % 5], 512);
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    done = true;
    audio.join();
    setter.join();
    EXPECT_EQ (effect->getEngine().getPreparedLineLength(), 32768);
}

TEST (Halvor3DEffect, ARoutingOfOtherCountsFitsTheOutputs)
{
    SpatialiserRouting::expectRoutingsOfOtherCountsFit<Halvor3D> ([] (int inputs, int outputs)
                                                                  { return makeHalvor3D (inputs, outputs); },
                                                                  Halvor3D::speakersSetIndex);
}

// Made for its counts (the AAX form, from the host's stems), then prepared
// as hosts and the application do; both sides changing in one preparation
// take the best layouts for both.
TEST (Halvor3DEffect, TheBestLayoutForTheOutputsPlays)
{
    SpatialiserLayouts::expectLayoutsFollowTheOutputs<Halvor3D> ([]
                                                                 { return std::make_unique<Halvor3D> (2, 6); },
                                                                 Halvor3D::speakersSetIndex,
                                                                 true);

    auto effect = makeHalvor3D (8, 2);
    SpatialiserLayouts::expectBestSpeakersPlay (*effect, Halvor3D::speakersSetIndex, 2);
    prepareWithBuses (*effect, 2, 8, 44100.0);
    SpatialiserLayouts::expectBestSpeakersPlay (*effect, Halvor3D::speakersSetIndex, 8);
    EXPECT_EQ (effect->getParameterValueText (Halvor3D::speakersSetIndex), "Octophonic");
    EXPECT_EQ (valueToStepIndex (effect->getParameterValue (Halvor3D::sourcesSetIndex), 32), effect->getLayouts().findBestLayout (2));

    Halvor3D octo (2, 8);
    EXPECT_EQ (octo.getLayouts().getCurrentIndex(), 4);
}
