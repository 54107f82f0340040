#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

#include "Halvor3DTestSupport.h"
#include "ReferenceSpatialRenderer.h"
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

std::unique_ptr<ReferenceSpatialRenderer::Tables> modelTablesOf (const E::AmplitudeTables& tables)
{
    auto t = std::make_unique<ReferenceSpatialRenderer::Tables>();
    std::memcpy (t->targets, tables.targets, sizeof (tables.targets));
    std::copy_n (tables.sourceGains, E::maxChannels, t->sourceGains);
    std::copy_n (tables.distances, E::maxChannels, t->distances);
    return t;
}

/** Blocks of noise through the engine and the per-sample model, with the
    amplitude tables of every block given: sources on a circle that turns
    and breathes, so that every panning gain, distance gain and distance
    glides. The largest difference of an output sample, of full scale (or
    of the loudest output, where many sources sum beyond it). */
double runAgainstModel (RenderKernels::Level level, int sources, int speakers, int frames, int blocks, E::BlockSettings settings)
{
    AlgoDBAP panner;
    panner.set3D (true);
    panner.setNumSpeakers (speakers);
    const auto layout = ringOf (speakers);

    E engine;
    engine.useKernels (level);
    ReferenceSpatialRenderer model;
    ReferenceSpatialRenderer::Settings s;
    s.linearGain = settings.linearGain;
    s.mix = settings.mix;
    s.dravik = settings.dopplerVariation;
    s.globalDistance = settings.globalDistance;
    s.independent = settings.independentDoppler;

    const auto outputs = std::max (sources, speakers);
    settings.numSources = sources;
    settings.numSpeakers = speakers;
    settings.numDry = std::min (sources, speakers);
    juce::Random random (3);
    auto worst = 0.0, loudest = 0.0;

    for (int b = 0; b < blocks; ++b)
    {
        std::vector<SourcePoint> points;

        for (int k = 0; k < sources; ++k)
        {
            const auto a = 0.3 * b + juce::MathConstants<double>::twoPi * k / sources;
            const auto radius = 0.2 + 0.15 * std::sin (0.7 * b + k);
            points.push_back (pointAt ((float) (0.5 + radius * std::cos (a)), (float) (0.5 + radius * std::sin (a))));
        }

        auto tables = std::make_unique<E::AmplitudeTables>();
        E::computeAmplitudes (*tables, points.data(), sources, layout, panner, 0.7f, 0.3f, 0.0f);
        const auto modelTables = modelTablesOf (*tables);

        std::vector<std::vector<float>> channels ((size_t) outputs, std::vector<float> ((size_t) frames, 0.0f));

        for (int c = 0; c < sources; ++c)
            for (auto& v : channels[(size_t) c])
                v = random.nextFloat() * 2.0f - 1.0f;

        const auto inputs = channels;
        auto expected = channels;
        std::vector<float*> pointers;

        for (auto& c : channels)
            pointers.push_back (c.data());

        engine.process (pointers.data(), pointers.data(), outputs, frames, settings, *tables);
        model.process (inputs, expected, sources, speakers, settings.numDry, outputs, *modelTables, s);

        worst = std::max (worst, ReferenceSpatialRenderer::largestDifference (channels, expected, outputs));

        for (const auto& c : expected)
            for (auto v : c)
                loudest = std::max (loudest, (double) std::abs (v));
    }

    return worst / std::max (1.0, loudest);
}
} // namespace

// The block's closed forms, in the kernels of each build, against the
// per-sample loop of the plain model: every gain, distance and the doppler
// amount stepped towards its target each sample, the delayed sample read
// and weighted, at every size the benchmark plays and in both doppler modes.
TEST (Halvor3DEngine, PlaysAsThePlainPerSampleModel)
{
    E::BlockSettings independent;
    independent.linearGain = 0.8f;
    independent.mix = 0.75f;
    independent.dopplerVariation = 0.5f;
    independent.independentDoppler = true;

    auto global = independent;
    global.independentDoppler = false;
    global.globalDistance = 0.3f;
    global.dopplerVariation = 1.0f;

    const struct
    {
        int sources, speakers, frames;
        E::BlockSettings settings;
    } cases[] = {
        { 2, 2, 512, independent },
        { 8, 8, 512, independent },
        { 16, 16, 512, global },
        { 32, 32, 512, independent },
        { 64, 64, 512, independent },
        { 2, 64, 512, independent },
        { 64, 2, 512, global },
        { 5, 3, 333, independent }, // blocks of no whole tile
        { 3, 7, 2048, global },
    };

    for (const auto level : { RenderKernels::Level::baseline, RenderKernels::widestAvailable() })
        for (const auto& c : cases)
            EXPECT_LT (runAgainstModel (level, c.sources, c.speakers, c.frames, 8, c.settings), 1.0e-6)
                << RenderKernels::get (level).name << ", " << c.sources << " x " << c.speakers << " in blocks of " << c.frames;
}

// The delays glide in double precision and the reads are single precision:
// over 30 s of noise, with delays sweeping from the shortest to nearly the
// line's length and back, the output stays within 1e-6 of the model's.
TEST (Halvor3DEngine, DelayedReadsKeepToTheModelOverThirtySeconds)
{
    constexpr int frames = 512, blocks = 30 * 48000 / frames, speakers = 2;
    const SourcePoint points[2] = { pointAt (0.3f, 0.4f), pointAt (0.8f, 0.6f) };
    AlgoDBAP panner;
    panner.setNumSpeakers (speakers);
    E::AmplitudeTables tables;
    E::computeAmplitudes (tables, points, 2, ringOf (speakers), panner, 0.5f, 0.3f, 0.0f);
    const auto modelTables = modelTablesOf (tables);

    for (const auto level : { RenderKernels::Level::baseline, RenderKernels::widestAvailable() })
    {
        E engine;
        engine.useKernels (level);
        ReferenceSpatialRenderer model;
        E::BlockSettings settings;
        settings.numSources = 2;
        settings.numSpeakers = speakers;
        settings.independentDoppler = true;
        ReferenceSpatialRenderer::Settings s;
        s.independent = true;
        juce::Random random (11);
        std::vector<std::vector<float>> inputs (2, std::vector<float> (frames));
        auto worst = 0.0;

        for (int b = 0; b < blocks; ++b)
        {
            // The doppler amount at 1 after the first second; one distance
            // jumps every block, the other sweeps and stays a while as far
            // as the line allows.
            settings.dopplerVariation = s.dravik = b < 94 ? 0.0f : 1.0f;
            tables.distances[0] = modelTables->distances[0] = 0.9995f * ((b / 200) % 2 == 1 ? 1.0f : (float) (0.5 + 0.5 * std::sin (0.01 * b)));
            tables.distances[1] = modelTables->distances[1] = random.nextFloat() * 0.7f;

            for (auto& input : inputs)
                for (auto& v : input)
                    v = random.nextFloat() * 2.0f - 1.0f;

            auto channels = inputs, expected = inputs;
            float* pointers[2] = { channels[0].data(), channels[1].data() };
            engine.process (pointers, pointers, speakers, frames, settings, tables);
            model.process (inputs, expected, 2, speakers, 0, speakers, *modelTables, s);

            worst = std::max (worst, ReferenceSpatialRenderer::largestDifference (channels, expected, speakers));
        }

        EXPECT_LT (worst, 1.0e-6) << RenderKernels::get (level).name;
        EXPECT_GT (engine.getLastDelay (0), 8000.0);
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
