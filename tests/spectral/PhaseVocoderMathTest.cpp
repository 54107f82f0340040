#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PhaseVocoderMath.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
using namespace PhaseVocoderMath;

// The distance of two angles on the circle.
double angleError (double a, double b)
{
    const auto d = std::remainder (a - b, 2.0 * M_PI);
    return std::abs (d);
}

std::vector<float> randomSpectrum (int bins, Random15& random)
{
    std::vector<float> packed ((size_t) (2 * bins));

    for (auto& v : packed)
        v = 200.0f * randomCentred (random);

    return packed;
}
} // namespace

TEST (PhaseVocoderMath, TheApproximationsStayWithinAMicroradianOfLibm)
{
    // Every direction, with the axes, both zeros and tiny and huge radii.
    double worstAngle = 0.0;
    const float radii[] = { 1.0e-30f, 1.0e-3f, 1.0f, 3.0e3f, 1.0e18f };

    for (auto radius : radii)
    {
        for (int i = 0; i <= 20000; ++i)
        {
            const auto a = -M_PI + 2.0 * M_PI * i / 20000.0;
            const auto x = (float) (radius * std::cos (a)), y = (float) (radius * std::sin (a));
            worstAngle = std::max (worstAngle, angleError (PhaseVocoderMath::atan2 (y, x), std::atan2 ((double) y, (double) x)));
        }
    }

    for (auto [y, x] : { std::pair { 0.0f, 1.0f }, { 0.0f, -1.0f }, { 1.0f, 0.0f }, { -1.0f, 0.0f }, { 0.0f, 0.0f }, { -0.0f, -0.0f } })
        EXPECT_EQ (PhaseVocoderMath::atan2 (y, x), std::atan2 (y, x)) << y << ", " << x;

    EXPECT_LT (worstAngle, 1.0e-6);

    // The synthesis phases lie in [−π, π] after reduction, a little beyond
    // before it.
    double worstSinCos = 0.0;

    for (int i = 0; i <= 200000; ++i)
    {
        const auto w = (float) (-3.5 + 7.0 * i / 200000.0);
        float s, c;
        sinCos (w, s, c);
        worstSinCos = std::max ({ worstSinCos, std::abs (s - std::sin ((double) w)), std::abs (c - std::cos ((double) w)) });
    }

    EXPECT_LT (worstSinCos, 1.0e-6);

    for (auto w : { 0.0f, 10.0f, -100.0f, 6433.98f, -6433.98f, 1.0e5f })
    {
        const auto wrapped = wrapPhase (w);
        EXPECT_LE (std::abs (wrapped), pi * 1.000001f) << w;
        EXPECT_LT (angleError (wrapped, w), 1.0e-6 * std::max (1.0, std::abs ((double) w) / 100.0)) << w;
    }
}

TEST (PhaseVocoderMath, TheVectorAndScalarKernelsAgreeWithLibm)
{
    constexpr int bins = 256;
    constexpr float binWidth = 48000.0f / 512.0f;
    Random15 random (3);
    const auto spectrum = randomSpectrum (bins, random);
    const auto next = randomSpectrum (bins, random);

    for (const auto* kernels : { &PhaseVocoderMath::kernels(), &scalarKernels() })
    {
        SCOPED_TRACE (kernels == &scalarKernels() ? "scalar" : "vector");
        std::vector<float> magnitudes (bins), phases (bins), lastPhases (bins), frequencies (bins);

        kernels->polar (spectrum.data(), bins, magnitudes.data(), phases.data());
        EXPECT_EQ (magnitudes[0], 0.0f);
        EXPECT_EQ (phases[0], 0.0f);

        for (int k = 1; k < bins; ++k)
        {
            const double re = spectrum[2 * k], im = spectrum[2 * k + 1];
            ASSERT_NEAR (magnitudes[(size_t) k], std::hypot (re, im), 1.0e-6 * std::hypot (re, im)) << k;
            ASSERT_LT (angleError (phases[(size_t) k], std::atan2 (im, re)), 1.0e-6) << k;
        }

        // The frequency from the advance over a hop of a half, a quarter or
        // an eighth frame: the bin plus the deviation (overlap/2)·(y − q), y
        // being the advance beyond k·2π/overlap in half turns.
        std::vector<float> nextPhases (bins);
        kernels->polar (next.data(), bins, magnitudes.data(), nextPhases.data());

        for (const auto overlap : { 2, 4, 8 })
        {
            SCOPED_TRACE (overlap);
            const auto hop = 2 * bins / overlap;
            std::fill (lastPhases.begin(), lastPhases.end(), 0.0f);
            kernels->frequencies (phases.data(), lastPhases.data(), bins, hop, binWidth, frequencies.data());
            kernels->frequencies (nextPhases.data(), lastPhases.data(), bins, hop, binWidth, frequencies.data());
            EXPECT_EQ (lastPhases, nextPhases);
            EXPECT_EQ (frequencies[0], 0.0f);

            for (int k = 1; k < bins; ++k)
            {
                const auto advance = std::atan2 ((double) next[2 * k + 1], (double) next[2 * k]) - std::atan2 ((double) spectrum[2 * k + 1], (double) spectrum[2 * k]);
                const auto deviation = std::remainder (advance - k * 2.0 * M_PI / overlap, 2.0 * M_PI) / M_PI;
                ASSERT_NEAR (frequencies[(size_t) k], (k + overlap * 0.5 * deviation) * binWidth, 1.0e-6 * k * binWidth + 1.0e-3) << k;
            }
        }

        // Synthesis: phases advanced and reduced, the polar form rebuilt
        // and the dry share added.
        std::vector<float> accumulators (bins), out (2 * bins), power (bins), targetPhases (bins);

        for (int b = 0; b < bins; ++b)
        {
            accumulators[(size_t) b] = 3.0f * randomCentred (random);
            targetPhases[(size_t) b] = 3.0f * randomCentred (random);
        }

        for (const auto reset : { false, true })
        {
            auto acc = accumulators;
            kernels->synthesise (next.data(), magnitudes.data(), frequencies.data(), targetPhases.data(), acc.data(), bins, 0.01f, 0.7f, 0.3f, reset, out.data(), power.data());

            for (int b = 0; b < bins; ++b)
            {
                const auto w = reset ? (double) targetPhases[(size_t) b] : (double) accumulators[(size_t) b] + (double) frequencies[(size_t) b] * 0.01;
                ASSERT_LT (angleError (acc[(size_t) b], w), 2.0e-6 + 2.0e-7 * std::abs (w)) << b;
                ASSERT_LE (std::abs (acc[(size_t) b]), pi * 1.000001f) << b;

                const auto re = std::cos (w) * magnitudes[(size_t) b] * 0.7 + 0.3 * next[2 * b];
                const auto im = std::sin (w) * magnitudes[(size_t) b] * 0.7 + 0.3 * next[2 * b + 1];
                ASSERT_NEAR (out[2 * b], re, 2.0e-3) << b;
                ASSERT_NEAR (out[2 * b + 1], im, 2.0e-3) << b;
                ASSERT_NEAR (power[(size_t) b], re * re + im * im, 3.0e-5 * (re * re + im * im) + 1.0e-2) << b;
            }
        }
    }
}

TEST (PhaseVocoderMath, SynthesisPhasesAdvanceTrueThroughAnHourOfFramesOf8192)
{
    // Frames of 8192 samples at 48 kHz, a hop of 2048: a partial near the
    // top advances by about 6400 rad a frame. An accumulator left to grow
    // passes 1e7 rad within a few thousand frames, where floats lie a whole
    // radian apart, and its advance from frame to frame becomes noise; one
    // reduced every frame keeps the advance to the rounding of one addition
    // near 6400 (4.9e-4 rad apart), however long it runs.
    constexpr int bins = 4096, hop = 2048;
    constexpr double rate = 48000.0;
    constexpr int frames = (int) (3600.0 * rate / hop);
    const auto binWidth = (float) (rate / (2 * bins));
    const auto phasePerHz = halfPi / binWidth;

    std::vector<float> magnitudes (bins, 1.0f), frequencies (bins), startPhases (bins), accumulators (bins), dry (2 * bins), out (2 * bins), power (bins);

    for (int b = 0; b < bins; ++b)
        frequencies[(size_t) b] = ((float) b + 0.37f) * binWidth;

    const auto& kernels = PhaseVocoderMath::kernels();
    auto synthesise = [&] (bool reset)
    {
        kernels.synthesise (dry.data(), magnitudes.data(), frequencies.data(), startPhases.data(), accumulators.data(), bins, phasePerHz, 1.0f, 0.0f, reset, out.data(), power.data());
    };

    synthesise (true);
    double worst = 0.0;

    for (int f = 1; f <= frames; ++f)
    {
        const auto before = accumulators;
        const auto outBefore = out;
        synthesise (false);

        // Every 997th frame and the last: each bin's advance, in its
        // accumulator and in the phase of its output, against its step.
        if (f % 997 != 0 && f != frames)
            continue;

        for (int b = 1; b < bins; ++b)
        {
            const auto step = (double) frequencies[(size_t) b] * phasePerHz;
            const auto advance = (double) accumulators[(size_t) b] - before[(size_t) b];
            const auto heard = std::atan2 (out[2 * b + 1], out[2 * b]) - std::atan2 (outBefore[2 * b + 1], outBefore[2 * b]);
            worst = std::max ({ worst, angleError (advance, step), angleError (heard, step) });
        }

        ASSERT_LT (worst, 1.0e-3) << "at frame " << f;
    }
}
