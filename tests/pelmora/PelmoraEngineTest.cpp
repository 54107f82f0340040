#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "PelmoraEngine.h"
#include "PelmoraParams.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
constexpr double rate = 44100.0;
constexpr double pi = 3.14159265358979323846;

/** The engine with both voices at their own pitch and full level, the dry
    signal at unity and no modulation, fed block by block. */
struct EngineRig
{
    EngineRig()
    {
        for (int v = 0; v < 2; ++v)
        {
            engine.setSlopeOffset (v, PelmoraParams::slopeOffset (0.5f));
            engine.setVoiceGain (v, 1.0f);
        }

        engine.setMinimumPeriod (264.6f);
    }

    /** Runs numFrames frames of the input in blocks; returns the left (or only) output. */
    std::vector<float> run (const std::function<float (int64_t)>& input, int numFrames, int blockSize = 256, bool stereoOut = true, bool bypassed = false)
    {
        std::vector<float> left ((size_t) numFrames), right ((size_t) numFrames);

        for (int start = 0; start < numFrames; start += blockSize)
        {
            const auto n = std::min (blockSize, numFrames - start);

            for (int i = 0; i < n; ++i)
                left[(size_t) (start + i)] = input (frame++);

            engine.process (left.data() + start, nullptr, left.data() + start, stereoOut ? right.data() + start : nullptr, n, rate, bypassed);
        }

        lastRight = right;
        return left;
    }

    Random15 random { 1 };
    PelmoraEngine engine { random };
    int64_t frame = 0;
    std::vector<float> lastRight;
};

std::function<float (int64_t)> sineAt (double hertz, float amplitude = 0.5f)
{
    return [=] (int64_t n)
    { return amplitude * (float) std::sin (2.0 * pi * hertz * (double) n / rate); };
}

std::function<float (int64_t)> noiseOf (int seed)
{
    auto random = std::make_shared<Random15> ((uint32_t) seed);
    return [random] (int64_t)
    { return 2.0f * randomUnit (*random) - 1.0f; };
}

const auto silent = [] (int64_t)
{ return 0.0f; };
} // namespace

TEST (PelmoraEngine, SilenceInGivesSilenceOutWhateverTheSettings)
{
    EngineRig rig;
    rig.engine.setFeedbackAmount (1.0f);
    rig.engine.setSlopeOffset (0, PelmoraParams::slopeOffset (1.0f));
    rig.engine.setLfoDepth (0.6f);
    rig.engine.setLfoFrequency (5.0f);
    rig.engine.setRandomAmplitude (1.0f);

    for (auto v : rig.run (silent, 20000))
        ASSERT_EQ (v, 0.0f);
}

TEST (PelmoraEngine, FeedsBackTheDifferenceOfTheVoicesHeldNearItsCeiling)
{
    // Two equal voices: nothing goes back.
    EngineRig equal;
    equal.engine.setFeedbackAmount (1.0f);
    equal.engine.requestSplice (1);
    equal.run (noiseOf (3), 20000, 64);
    EXPECT_EQ (equal.engine.getLastFeedback(), 0.0f);
    EXPECT_EQ (equal.engine.getFeedbackGain(), 1.0f);

    // The limiter holds the fed-back difference at about 0.45: a steady sine
    // of 0.8 through voice 1 alone peaks at about 0.5 in the feedback path,
    // where the limiter's fast attack and slow release balance.
    struct Case
    {
        const char* name;
        float feedback, semitones1, gain2;
        float lowest, highest; // of the peak
    };

    const Case cases[] = {
        { "one voice", 0.0f, 0.0f, 0.0f, 0.47f, 0.54f },
        { "octave against unison, fed back", 1.0f, 12.0f, 1.0f, 0.45f, 1.2f },
    };

    for (const auto& c : cases)
    {
        EngineRig rig;
        rig.engine.setFeedbackAmount (c.feedback);
        rig.engine.setSlopeOffset (0, PelmoraParams::slopeOffset (PelmoraParams::semitonesToTranspose (c.semitones1)));
        rig.engine.setVoiceGain (1, c.gain2);
        const auto input = sineAt (440.0, 0.8f);
        rig.run (input, 5 * 44100, 64);

        float peak = 0.0f;
        double sumSquares = 0.0;

        for (int i = 0; i < 44100; ++i)
        {
            rig.run (input, 1, 1);
            const auto f = rig.engine.getLastFeedback();
            peak = std::max (peak, std::abs (f));
            sumSquares += (double) f * f;
        }

        const auto amplitude = std::sqrt (2.0 * sumSquares / 44100.0);
        EXPECT_LT (rig.engine.getFeedbackGain(), 0.8f) << c.name;
        EXPECT_GT (peak, c.lowest) << c.name;
        EXPECT_LT (peak, c.highest) << c.name;
        EXPECT_NEAR (amplitude, 0.45, 0.1) << c.name;
    }
}

TEST (PelmoraEngine, AConstantFedBackDifferenceIsRemovedOverAboutAMillionSamples)
{
    EngineRig rig;
    rig.engine.setVoiceGain (0, 0.0f); // off: the difference is voice 2 alone
    const auto dc = [] (int64_t)
    { return 0.1f; };

    rig.run (dc, 1000000, 2048);
    const auto afterOne = rig.engine.getLastFeedback();
    rig.run (dc, 2000000, 2048);
    const auto afterThree = rig.engine.getLastFeedback();

    EXPECT_NEAR (afterOne, 0.1f * std::exp (-1.0f), 0.01f);
    EXPECT_LT (std::abs (afterThree), 0.01f);
    EXPECT_NEAR (rig.engine.getDcEstimate(), 0.1, 0.01);
}

TEST (PelmoraEngine, TheDetectorSettlesOnTheInputPeriod)
{
    EngineRig rig;
    rig.engine.setPitchDetectorOn (true);
    rig.run (sineAt (100.0), 44100);

    // 100 Hz at 44.1 kHz: 441 samples, approached from below.
    EXPECT_EQ (rig.engine.getDetectedPeriod(), 441.0f);
    EXPECT_NEAR (rig.engine.getSmoothedPeriod(), 441.0f, 0.5f);
    EXPECT_GE (rig.engine.getPeriodAt (0), 440);

    // Off, the period is the shortest one of the window.
    rig.engine.setPitchDetectorOn (false);
    rig.run (sineAt (100.0), 256);
    EXPECT_EQ (rig.engine.getSmoothedPeriod(), 264.6f);
    EXPECT_EQ (rig.engine.getPeriodAt (0), 264);
}

TEST (PelmoraEngine, PeriodsLongerThanSixteenBitsAreKept)
{
    // A window of 1000 ms at 48 kHz with the narrowest crossfade.
    EngineRig rig;
    const auto window = PelmoraParams::windowLength (1.0f, 48000.0);
    rig.engine.setMinimumPeriod (window - window * 0.55f * 0.5f);
    rig.run (silent, 16);
    EXPECT_EQ (rig.engine.getPeriodAt (0), (int) (window - window * 0.55f * 0.5f));
    EXPECT_GT (rig.engine.getPeriodAt (0), 32767);
}

TEST (PelmoraEngine, AVoiceAtItsFloorGainIsSilentAndFrozen)
{
    EngineRig rig;
    rig.engine.setVoiceGain (0, 0.01f);
    rig.engine.setVoiceGain (1, 0.01f);
    rig.engine.setDirectGain (0.01f);
    rig.engine.setSlopeOffset (0, PelmoraParams::slopeOffset (1.0f));
    const auto before = rig.engine.getReadDistance (0);
    const auto out = rig.run (sineAt (440.0), 8192);

    EXPECT_EQ (rig.engine.getReadDistance (0), before);

    // Only the dry signal, ramping from 0 towards -40 dB.
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_LE (std::abs (out[i]), 0.5f * 0.01f + 1e-6f) << i;
}

TEST (PelmoraEngine, VoicePlaysTheDelayedInputAcrossTheEndOfTheLine)
{
    // The impulse is written just before the line wraps and read after it,
    // from a distance beyond the write position.
    EngineRig rig;
    rig.engine.setVoiceGain (1, 0.0f);
    rig.engine.setDirectGain (0.0f);
    rig.engine.setDelayTarget (0, 1000.0f);
    rig.engine.requestSplice (0);

    const int line = rig.engine.getLineLength();
    rig.run (silent, line - 300, 2048);

    // The smoothed voice gain has reached 1 by now; the distance has crept on
    // by 0.0001 a sample since the splice.
    const auto impulseAt = rig.frame;
    const auto distance = rig.engine.getReadDistance (0);
    const auto out = rig.run ([impulseAt] (int64_t n)
                              { return n == impulseAt ? 1.0f : 0.0f; },
                              3000,
                              512);

    size_t peakAt = 0;
    double sum = 0.0;

    for (size_t i = 0; i < out.size(); ++i)
    {
        sum += out[i];
        peakAt = std::abs (out[i]) > std::abs (out[peakAt]) ? i : peakAt;
    }

    EXPECT_NEAR ((double) peakAt, distance, 1.0);
    EXPECT_LT ((double) ((impulseAt + (int64_t) peakAt + 1) % line), distance); // read from behind the start
    EXPECT_NEAR (sum, 1.0, 0.01); // linear interpolation keeps the impulse's area
}

TEST (PelmoraEngine, TheFirstSpliceOverAClearedHistoryStaysFinite)
{
    // A new engine's history holds 0 where nothing was written yet.
    for (const double semitones : { -24.0, -5.0, 12.0, 24.0 })
    {
        EngineRig rig;
        rig.engine.setSlopeOffset (0, PelmoraParams::slopeOffset (PelmoraParams::semitonesToTranspose (semitones)));
        rig.engine.setSlopeOffset (1, PelmoraParams::slopeOffset (PelmoraParams::semitonesToTranspose (-semitones)));
        rig.engine.setDelayTarget (1, 5000.0f);

        for (const auto v : rig.run (noiseOf (9), 8192, 1))
            ASSERT_TRUE (std::isfinite (v) && std::abs (v) < 4.0f) << semitones << " " << v;
    }
}

TEST (PelmoraEngine, BypassRampsTheDryPathToUnityWhileTheVoicesFadeOut)
{
    EngineRig rig;
    rig.engine.setDirectGain (0.01f);
    rig.engine.setFeedbackAmount (0.5f);
    rig.engine.setSlopeOffset (0, PelmoraParams::slopeOffset (0.8f));
    rig.run (noiseOf (4), 20000);

    // The same noise twice: the input, and the reference it is compared with.
    const auto out = rig.run (noiseOf (11), 40000, 256, true, true);
    auto reference = noiseOf (11);
    float error = 0.0f;

    for (int i = 0; i < 40000; ++i)
    {
        const auto x = reference (i);

        if (i >= 30000)
            error = std::max (error, std::abs (out[(size_t) i] - x));
    }

    EXPECT_LT (error, 0.01f);
}

TEST (PelmoraEngine, OneInputFeedsBothLinesAndBothOutputs)
{
    EngineRig rig;
    rig.engine.setVoiceGain (0, 0.0f);
    rig.engine.setVoiceGain (1, 0.0f);
    const auto left = rig.run (sineAt (300.0), 4096);

    for (size_t i = 0; i < left.size(); ++i)
        ASSERT_EQ (left[i], rig.lastRight[i]) << i;

    // One output takes the mean of both sums: with the stereo width at 0 and
    // only voice 1 sounding, that is the dry part plus voice 1.
    EngineRig mono, stereo;

    for (auto* r : { &mono, &stereo })
    {
        r->engine.setVoiceGain (1, 0.0f);
        r->engine.setCrossMix (1.0f);
    }

    const auto m = mono.run (sineAt (300.0), 4096, 256, false);
    const auto s = stereo.run (sineAt (300.0), 4096, 256, true);

    for (size_t i = 0; i < m.size(); ++i)
        ASSERT_NEAR (m[i], 0.5f * (s[i] + stereo.lastRight[i]), 1e-6f) << i;
}

TEST (PelmoraEngine, ModulatorsAdvanceOncePerBlock)
{
    // 20 Hz in blocks of 4096 frames at 44.1 kHz: more than a cycle a block.
    EngineRig rig;
    rig.engine.setLfoFrequency (20.0f);
    double expected = 0.0;

    for (int b = 0; b < 10; ++b)
    {
        rig.run (silent, 4096, 4096);
        expected = std::fmod (expected + 20.0 * 1024.0 / (rate / 4096.0), 1024.0);
        EXPECT_NEAR (rig.engine.getLfoPhase(), expected, 0.01) << b;
        EXPECT_LT (rig.engine.getLfoPhase(), 1024.0f);
    }

    // "Random: Smooth" at 1 freezes the random values; at 0 each block jumps
    // to the new target times the amplitude.
    EngineRig frozen;
    frozen.engine.setRandomAmplitude (1.0f);
    frozen.engine.setRandomSmoothing (0.0f);
    frozen.run (silent, 4096, 64);
    EXPECT_EQ (frozen.engine.getRandomValue (0), 0.0f);

    EngineRig jumping;
    jumping.engine.setRandomAmplitude (0.5f);
    jumping.engine.setRandomSmoothing (1.0f);
    jumping.engine.setRandomFrequency (20.0f);
    std::vector<float> seen;

    for (int b = 0; b < 32; ++b)
    {
        jumping.run (silent, 4096, 4096);
        seen.push_back (jumping.engine.getRandomValue (1));
        ASSERT_LE (std::abs (seen.back()), 0.5f);
    }

    std::sort (seen.begin(), seen.end());
    EXPECT_GT (std::unique (seen.begin(), seen.end()) - seen.begin(), 10);

    // The tables, as their names say.
    EXPECT_NEAR (rig.engine.getLfoTableValue (0, 256), 1.0f, 1e-6f);
    EXPECT_EQ (rig.engine.getLfoTableValue (1, 511), 1.0f);
    EXPECT_EQ (rig.engine.getLfoTableValue (1, 512), -1.0f);
    EXPECT_EQ (rig.engine.getLfoTableValue (2, 256), 0.0f);
    EXPECT_EQ (rig.engine.getLfoTableValue (2, 512), 1.0f);
    EXPECT_EQ (rig.engine.getLfoTableValue (3, 0), -1.0f);
    EXPECT_EQ (rig.engine.getLfoTableValue (4, 0), 1.0f);
}
