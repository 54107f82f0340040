#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <vector>

#include "GrainManager.h"
#include "GrainVoiceKernels.h"

// The granular engine on its own: draws, voices, pairs, and the hand-over
// between the manager's pass and the audio thread.

namespace
{
using Inputs = GrainManager::DrawInputs;

Inputs plainInputs()
{
    Inputs in;
    in.envelopeShape = 0.5f;
    in.randomPosition = 0.0f;
    in.delaySeconds = 1.0f;
    in.durationSeconds = 0.1;
    in.sampleRate = 48000.0;
    in.historyLength = 48000 * 40;
    in.pitch = 0.5f;
    return in;
}

/** A voice started from a draw, stepped until idle or ended; its envelope per sample. */
std::vector<float> envelopeOf (const GrainStart& g, bool stop = true)
{
    GrainVoice v;
    v.start (g, 0);
    v.stopRequested = stop;
    std::vector<float> out;

    for (uint64_t clock = 1; clock < 1000000 && v.state != GrainVoice::idle && v.state != GrainVoice::ended; ++clock)
    {
        v.step (clock);
        out.push_back (v.envelope);
    }

    return out;
}

/** An engine rendering blocks from a history of a constant 1. */
struct Rendering
{
    explicit Rendering (int64_t length = 48000) : samples ((size_t) length, 1.0f) { pointer = samples.data(); }

    void block (GrainManager& m, int frames = 512)
    {
        m.beginBlock (&pointer, 1, (int64_t) samples.size(), random);

        for (int s = 0; s < frames; ++s)
        {
            position = (position + 1) % (int64_t) samples.size();
            m.renderSample (position);
        }

        m.endBlock();
    }

    std::vector<float> samples;
    const float* pointer = nullptr;
    int64_t position = 0;
    Random15 random { 7 };
};

int slotsWithVoices (const GrainManager& m)
{
    auto n = 0;

    for (int k = 0; k < GrainManager::numPairs; ++k)
        n += (m.getVoice (2 * k).state != GrainVoice::idle || m.getVoice (2 * k + 1).state != GrainVoice::idle) ? 1 : 0;

    return n;
}
} // namespace

TEST (GrainDraws, PitchDelayAndDurationFollowTheSettings)
{
    Random15 random (3);

    // Rate 2^(2p − 1) − 1 for the pitch, without random pitch.
    for (const auto pitch : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
    {
        auto in = plainInputs();
        in.pitch = pitch;
        const auto g = GrainManager::drawGrain (in, random);
        EXPECT_NEAR (g.rate, std::pow (2.0, 2.0 * pitch - 1.0) - 1.0, 1.0e-6) << pitch;
    }

    // Recorded speed keeps the drawn delay; double speed starts at least a grain back.
    auto in = plainInputs();
    in.delaySeconds = 0.5f;
    EXPECT_EQ (GrainManager::drawGrain (in, random).delaySamples, 24000.0);
    in.pitch = 1.0f;
    in.durationSeconds = 2.0;
    const auto fast = GrainManager::drawGrain (in, random);
    EXPECT_GE (fast.delaySamples, fast.durationSamples);

    // Half speed ends before the oldest sample: at most (length − delay)/(0.5 · rate) seconds.
    in.pitch = 0.0f;
    in.delaySeconds = 39.0f;
    in.durationSeconds = 10.0;
    const auto slow = GrainManager::drawGrain (in, random);
    EXPECT_LE (slow.durationSamples, std::ceil ((double) (in.historyLength - slow.delaySamples) / 0.5));
    EXPECT_GT (slow.durationSamples, 0.0);

    // Seconds at the prepared rate: 0.1 s lasts 4800 samples at 48 kHz.
    in = plainInputs();
    EXPECT_EQ (GrainManager::drawGrain (in, random).durationSamples, 4800.0);
}

TEST (GrainDraws, RandomPartsStayInTheirRanges)
{
    Random15 random (11);
    auto in = plainInputs();
    in.randomPitch = 1.0f;
    in.chromaticRandomPitch = 1.0f;
    in.randomGain = 0.7f;
    in.inputChannels = 2;

    std::set<int> channels;

    for (int i = 0; i < 2000; ++i)
    {
        const auto g = GrainManager::drawGrain (in, random);

        // Chromatic random pitch: ratios 2^(k/12), k in −12..12.
        const auto k = 12.0 * std::log2 (1.0 + (double) g.rate);
        EXPECT_NEAR (k, std::round (k), 1.0e-4);
        EXPECT_LE (std::abs (k), 12.0 + 1.0e-4);

        // Gain 10^(−2·r·g): 0 to −28 dB here.
        EXPECT_LE (g.gain, 1.0f);
        EXPECT_GE (g.gain, std::pow (10.0f, -2.0f * in.randomGain) - 1.0e-6f);

        EXPECT_FALSE (g.muted); // density 1
        EXPECT_TRUE (g.forward); // backward probability 0 (a draw of exactly 0 is rare)
        channels.insert (g.channel);
    }

    EXPECT_EQ (channels, (std::set<int> { 0, 1 }));

    // No source channels: the grain reads nothing.
    in.inputChannels = 0;
    EXPECT_EQ (GrainManager::drawGrain (in, random).channel, -1);
}

TEST (GrainVoices, EnvelopeShapes)
{
    GrainStart g;
    g.durationSamples = 100;

    // Shape 0: one-sample edges.
    g.attackSamples = 0;
    auto e = envelopeOf (g);
    EXPECT_EQ (e.front(), 1.0f);
    EXPECT_EQ (e.back(), 0.0f);
    EXPECT_NEAR ((double) e.size(), 101.0, 2.0);

    // Shape 1: a triangle, up over half, down over the other half.
    g.attackSamples = 50;
    e = envelopeOf (g);
    const auto peak = std::max_element (e.begin(), e.end()) - e.begin();
    EXPECT_NEAR ((double) peak, 49.0, 1.0);
    EXPECT_NEAR ((double) e.size(), 100.0, 2.0);

    for (size_t i = 1; i < e.size(); ++i)
        EXPECT_EQ (e[i] > e[i - 1], (int) i <= peak) << i;
}

TEST (GrainVoices, ThePartnerStartsAsTheVoiceEntersItsRelease)
{
    GrainStart g;
    g.durationSamples = 200;
    g.attackSamples = 50;
    GrainVoice v;
    v.start (g, 0);

    int startedAt = -1;

    for (uint64_t clock = 1; clock < 400; ++clock)
    {
        if (v.step (clock))
        {
            EXPECT_EQ (startedAt, -1);
            startedAt = (int) clock;
            EXPECT_EQ (v.state, GrainVoice::release);
        }
    }

    EXPECT_EQ (startedAt, 151);
    EXPECT_EQ (v.state, GrainVoice::ended);
}

TEST (GrainPairs, TheManagerBringsTheCountToTheTargetAndRetiresAtOnce)
{
    GrainManager m (GrainManager::WithoutThread {});
    m.settings.sampleRate = 48000.0;
    m.settings.durationSeconds = 0.05;
    m.settings.delaySeconds = 0.1f;
    Rendering r;

    m.setNumGrains (10);
    m.managePairs();
    EXPECT_EQ (m.getCurrentPairs(), 10);
    r.block (m);
    EXPECT_EQ (slotsWithVoices (m), 10);

    for (int b = 0; b < 20; ++b)
        r.block (m);

    // Lowered to 5: five retire in one pass, the count reads 5 at once, and
    // the retired pairs sound out their envelopes before falling silent.
    m.setNumGrains (5);
    m.managePairs();
    EXPECT_EQ (m.getCurrentPairs(), 5);
    r.block (m, 16);
    EXPECT_EQ (slotsWithVoices (m), 10);

    for (int b = 0; b < 20; ++b)
        r.block (m);

    EXPECT_EQ (slotsWithVoices (m), 5);
    m.managePairs();
    EXPECT_EQ (m.getCurrentPairs(), 5);

    // Every sounding voice wrote its grain of a constant history.
    auto sounding = 0;

    for (int v = 0; v < GrainManager::numVoices; ++v)
        if (m.voiceWroteAudio (v))
        {
            ++sounding;
            EXPECT_GT (m.getRecord (v).reserved, 0.0f);
        }

    EXPECT_GE (sounding, 5);
}

// The widest reads the processor runs against the plain ones, run by run:
// forwards and backwards, slower and faster than the recorded speed up to
// and past the fastest the groups of eight take, from fractions that carry
// early or late in a group, near both ends of the history, with every
// length of tail: the same samples within float rounding, and nothing
// written past the run.
TEST (GrainReads, TheWidestReadsMatchThePlainOnes)
{
    constexpr int64_t length = 4096;
    constexpr auto scale = GrainVoiceKernels::positionScale;
    std::vector<float> history ((size_t) length + 1);

    for (int64_t i = 0; i < length; ++i)
        history[(size_t) i] = (float) (std::sin (0.37 * (double) i) + 0.5 * std::sin (0.011 * (double) i));

    history[(size_t) length] = history[0]; // x[length] is x[0]

    const double speeds[] = { 0.5, 0.999, 1.0, 1.37, 2.0, 15.0 / 7.0 - 1.0e-6, 2.2, -0.5, -1.0, -1.37, -2.0, -2.2 };
    const double starts[] = { 3.0, 100.25, 100.9999999, 1234.5, (double) length - 40.3, (double) length - 9.0, (double) length - 1.5 };
    auto runs = 0;

    for (const auto speed : speeds)
    {
        for (const auto start : starts)
        {
            for (const auto n : { 1, 3, 4, 7, 8, 9, 17, 31, 64 })
            {
                // The caller keeps every position inside the history.
                const auto last = start + (double) (n - 1) * speed;

                if (last < 0.0 || last >= (double) length - 1.0e-6)
                    continue;

                GrainVoiceKernels::Run run;
                run.x = history.data();
                run.length = length;
                run.start = (int64_t) std::llround (start * scale);
                run.advance = (int64_t) std::llround (speed * scale);
                run.envelopeStart = 3 << 20;
                run.envelopeStep = speed > 0.0 ? 12345 : -12345;
                run.envelopeUnit = 1.0f / 16777216.0f;
                run.gain = 0.8f;

                std::vector<float> wide ((size_t) n + 8, 7.0f), plain ((size_t) n + 8, 7.0f);
                GrainVoiceKernels::get().readRun (run, n, wide.data());
                GrainVoiceKernels::baseline().readRun (run, n, plain.data());
                ++runs;

                for (int i = 0; i < n + 8; ++i)
                    EXPECT_NEAR (wide[(size_t) i], plain[(size_t) i], 1.0e-6f) << "speed " << speed << ", start " << start << ", " << n << " samples, sample " << i;
            }
        }
    }

    EXPECT_GT (runs, 500);
}

// Whole blocks rendered run by run against the same engine stepped one
// sample at a time: the same grains, starts and samples. One pair, as pairs
// draw their partners' starts in another order across a whole block.
TEST (GrainPairs, RunsBetweenBreakpointsMatchSampleBySampleSteps)
{
    const auto render = [] (bool wholeBlocks)
    {
        GrainManager m (GrainManager::WithoutThread {});
        m.settings.sampleRate = 8000.0;
        m.settings.durationSeconds = 0.03;
        m.settings.randomDuration = 0.8f;
        m.settings.delaySeconds = 0.5f;
        m.settings.randomDelay = 0.9f;
        m.settings.randomPitch = 1.0f;
        m.settings.backward = 0.5f;
        m.settings.envelopeShape = 0.6f;
        m.settings.motion = 1.0f;
        m.setNumGrains (1);
        m.managePairs();

        Rendering r (8000 * 4);

        for (size_t i = 0; i < r.samples.size(); ++i)
            r.samples[i] = (float) std::sin (0.01 * (double) i);

        std::vector<float> out;

        for (int b = 0; b < 40; ++b)
        {
            if (b == 30)
            {
                m.setNumGrains (0);
                m.managePairs();
            }

            m.beginBlock (&r.pointer, 1, (int64_t) r.samples.size(), r.random);

            const auto length = (int64_t) r.samples.size();

            if (wholeBlocks)
            {
                m.renderBlock ((r.position + 1) % length, 256);
                r.position = (r.position + 256) % length;
            }
            else
            {
                for (int s = 0; s < 256; ++s)
                {
                    r.position = (r.position + 1) % length;
                    m.renderSample (r.position);
                }
            }

            for (int v = 0; v < GrainManager::numVoices; ++v)
                out.insert (out.end(), m.getVoiceOutput (v), m.getVoiceOutput (v) + 256);
        }

        return out;
    };

    const auto runs = render (true), steps = render (false);
    ASSERT_EQ (runs.size(), steps.size());
    auto largest = 0.0f, loudest = 0.0f;

    for (size_t i = 0; i < runs.size(); ++i)
    {
        largest = std::max (largest, std::abs (runs[i] - steps[i]));
        loudest = std::max (loudest, std::abs (steps[i]));
    }

    EXPECT_GT (loudest, 0.1f);
    EXPECT_LT (largest, 1.0e-4f);
}

// One pair rendered run by run, with the envelopes' breakpoints found in
// closed form and the reads eight at a time, against the plain restatement
// of the engine: both voices stepped sample by sample, each partner started
// as the other enters its release, each sample read on its own. The
// envelopes and states agree exactly, the samples within float rounding.
TEST (GrainPairs, PlaysAsThePlainPerSampleModel)
{
    const struct
    {
        const char* name;
        float shape, pitch, randomPitch, backward;
        double duration;
    } cases[] = {
        { "triangles, every pitch, both ways", 1.0f, 0.5f, 1.0f, 0.5f, 0.03 },
        { "short edges, backward, slow", 0.2f, 0.2f, 0.0f, 1.0f, 0.05 },
        { "rectangles at the recorded speed", 0.0f, 0.5f, 0.0f, 0.0f, 0.02 },
        { "long attacks at double speed", 0.9f, 1.0f, 0.0f, 0.0f, 0.2 },
    };

    for (const auto& c : cases)
    {
        GrainManager m (GrainManager::WithoutThread {});
        auto& s = m.settings;
        s.sampleRate = 8000.0;
        s.durationSeconds = c.duration;
        s.randomDuration = 0.5f;
        s.delaySeconds = 1.0f;
        s.randomDelay = 0.5f;
        s.envelopeShape = c.shape;
        s.pitch = c.pitch;
        s.randomPitch = c.randomPitch;
        s.backward = c.backward;
        s.motion = 1.0f;
        s.randomGain = 0.5f;
        s.historyLength = 8000 * 3;
        m.setNumGrains (1);
        m.managePairs();

        Rendering r (8000 * 3);

        for (size_t i = 0; i < r.samples.size(); ++i)
            r.samples[i] = (float) std::sin (0.013 * (double) i) + 0.3f * (float) std::sin (0.41 * (double) i);

        // The model: the pair's two voices, the manager's first draw and the
        // audio thread's draws from generators of the same seeds.
        const auto inputs = m.takeDrawInputs();
        Random15 managerRandom (0x5eed), audioRandom (7);
        GrainVoice voices[2];
        voices[0].start (GrainManager::drawGrain (inputs, managerRandom), 0);
        const auto length = (int64_t) r.samples.size();
        auto position = (int64_t) 0;
        uint64_t clock = 0;
        auto largest = 0.0f, loudest = 0.0f;

        for (int b = 0; b < 60; ++b)
        {
            if (b == 50)
            {
                m.setNumGrains (0);
                m.managePairs();

                for (auto& v : voices)
                    v.stopRequested = v.state != GrainVoice::idle;
            }

            m.beginBlock (&r.pointer, 1, length, r.random);
            m.renderBlock ((r.position + 1) % length, 256);
            r.position = (r.position + 256) % length;

            for (int n = 0; n < 256; ++n)
            {
                const auto now = ++clock;
                position = (position + 1) % length;

                for (int v = 0; v < 2; ++v)
                {
                    auto& voice = voices[v];
                    auto& partner = voices[1 - v];

                    if (voice.step (now))
                    {
                        partner.start (GrainManager::drawGrain (inputs, audioRandom), now);
                        voice.keepStepAtLeast (partner.envelopeStep);
                    }
                }

                for (int v = 0; v < 2; ++v)
                {
                    const auto expected = voices[v].isSounding() ? voices[v].read (&r.pointer, 1, length, position) * voices[v].envelope * voices[v].gain : 0.0f;
                    largest = std::max (largest, std::abs (m.getVoiceOutput (v)[n] - expected));
                    loudest = std::max (loudest, std::abs (expected));
                }
            }

            for (int v = 0; v < 2; ++v)
            {
                ASSERT_EQ (m.getVoice (v).state, voices[v].state) << c.name << ", block " << b << ", voice " << v;
                ASSERT_EQ (m.getVoice (v).envelope, voices[v].envelope) << c.name << ", block " << b << ", voice " << v;
            }
        }

        EXPECT_GT (loudest, 0.1f) << c.name;
        EXPECT_LT (largest, 1.0e-5f) << c.name;
    }
}

// The manager thread against a rendering thread: the target changes every
// few milliseconds; no slot is started twice or lost, and the count settles.
TEST (GrainPairs, TheThreadAndTheAudioThreadHandOverWithoutRaces)
{
    GrainManager m;
    m.settings.sampleRate = 48000.0;
    m.settings.durationSeconds = 0.02;
    m.settings.delaySeconds = 0.05f;
    Rendering r;

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
                       {
                           while (running)
                           {
                               r.block (m, 256);
                               ++blocks;
                               std::this_thread::sleep_for (std::chrono::microseconds (500));
                           } });

    // Three seconds and some hundred blocks, however slowly a loaded
    // machine gives the rendering thread its turns.
    Random15 targets (5);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (3);

    while (std::chrono::steady_clock::now() < until || blocks.load() < 300)
    {
        m.setNumGrains (1 + targets.next() % 50);
        std::this_thread::sleep_for (std::chrono::milliseconds (1 + targets.next() % 8));
    }

    // The count settles within a few of the thread's rounds, and the
    // retired grains play out within a few blocks; a loaded machine is
    // given longer for both.
    m.setNumGrains (7);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (20);
    std::this_thread::sleep_for (std::chrono::milliseconds (600));

    while (m.getCurrentPairs() != 7 && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for (std::chrono::milliseconds (50));

    for (const auto settled = blocks.load() + 50; blocks.load() < settled && std::chrono::steady_clock::now() < giveUp;)
        std::this_thread::sleep_for (std::chrono::milliseconds (10));

    running = false;
    audio.join();

    EXPECT_EQ (m.getCurrentPairs(), 7);
    EXPECT_EQ (slotsWithVoices (m), 7);
}
