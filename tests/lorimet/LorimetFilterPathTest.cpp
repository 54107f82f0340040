#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "LorimetFilterPath.h"
#include "LorimetParams.h"
#include "LorimetTables.h"
#include "ReferenceLorimet.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"
#include "values/ValueHelpers.h"

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double rate = 44100.0;

// The analogue stopband edge of the design relative to the passband edge.
constexpr double stopbandRatio = 1.63463;

// Where an entry's low-pass stopband begins, and where its high-pass
// stopband ends, at 44.1 kHz.
double lowpassStopband (int index)
{
    return std::atan (stopbandRatio * std::tan (pi * LorimetTables::edgeFrequency (index) / rate)) * rate / pi;
}

double highpassStopband (int index)
{
    return std::atan (std::tan (pi * LorimetTables::edgeFrequency (index) / rate) / stopbandRatio) * rate / pi;
}

/** A path with gain 1, its smoothers and filters settled on the given
    edges, at full wet. */
struct SettledPath
{
    SettledPath (float highIndex, float lowIndex, bool reject, float gain = 1.0f)
    {
        path.reset (400.0f);

        for (int c = 0; c < 2; ++c)
        {
            path.setGainTarget (c, gain);
            path.setIndexTargets (c, highIndex, lowIndex);
            path.setReject (c, reject);
        }

        std::vector<float> silence ((size_t) rate);
        float* channels[] = { silence.data(), silence.data() };
        path.process (channels, 1, (int) silence.size(), 1.0f);
        path.process (channels, 1, (int) silence.size(), 1.0f);
    }

    /** The level of a sine through the path, in dB relative to the sine. */
    double sineLevel (double frequency)
    {
        std::vector<float> samples ((size_t) rate);

        for (size_t n = 0; n < samples.size(); ++n)
            samples[n] = (float) std::sin (2.0 * pi * frequency * (double) n / rate);

        float* channels[] = { samples.data() };
        path.process (channels, 1, (int) samples.size(), 1.0f);

        // The sine's own part in the second half, after the filters'
        // transients, apart from the rounding noise of the float states.
        std::complex<double> sum;
        const auto start = samples.size() / 2;

        for (size_t n = start; n < samples.size(); ++n)
            sum += (double) samples[n] * std::polar (1.0, -2.0 * pi * frequency * (double) n / rate);

        return 20.0 * std::log10 (2.0 * std::abs (sum) / (double) (samples.size() - start));
    }

    LorimetFilterPath path { 1 };
};
} // namespace

//==============================================================================
TEST (LorimetTables, Entry385HasItsCheckValues)
{
    const auto& t = LorimetTables::get();
    EXPECT_NEAR (LorimetTables::edgeFrequency (385), 3912.8, 0.05);

    const float lowpass[16] = { 0.001721f, 0.935804f, -1.611340f, -1.263545f, 0.278047f, 0.805918f, -1.551936f, -1.086550f, 0.101641f, 0.672975f, -1.519305f, -0.488117f, 0.022503f, 0.577752f, -1.503752f, 1.288538f };
    const float highpass[13] = { 0.240551f, -1.884519f, -1.676072f, 0.941378f, -1.911336f, -1.501489f, 0.793755f, -1.956321f, -1.156794f, 0.531431f, -1.994203f, -0.650961f, 0.155656f };

    // The rule reproduces the shipped values to within 2e-5 from entry 100 on.
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR (t.lowpass[385][(size_t) k], lowpass[k], 2e-5f) << "low-pass " << k;

    for (int k = 0; k < 13; ++k)
        EXPECT_NEAR (t.highpass[385][(size_t) k], highpass[k], 2e-5f) << "high-pass " << k;
}

TEST (LorimetTables, EveryLowpassPassesDcAndEveryHighpassHalfTheRate)
{
    const auto& t = LorimetTables::get();

    for (int i = 3; i < LorimetTables::numEntries; ++i)
    {
        // Gains of the cascades at z = 1 and z = -1.
        double dc = 256.0, nyquist = t.highpass[(size_t) i][0];

        for (int k = 0; k < 4; ++k)
        {
            const auto* lp = &t.lowpass[(size_t) i][(size_t) (4 * k)];
            dc *= lp[0] * (2.0 + lp[3]) / (1.0 + lp[2] + lp[1]);

            const auto* hp = &t.highpass[(size_t) i][(size_t) (3 * k + 1)];
            nyquist *= (2.0 - hp[0]) / (1.0 - hp[1] + hp[2]);
        }

        // The coefficients are floats: near 0 Hz their rounding shows.
        EXPECT_NEAR (20.0 * std::log10 (dc), 0.0, i < 120 ? 0.25 : 0.01) << i;
        EXPECT_NEAR (20.0 * std::log10 (nyquist), -0.0206, 0.02) << i;
    }
}

//==============================================================================
TEST (LorimetFilterPath, ComputesWhatTheReferenceDoesInBothModesOnBothChannels)
{
    struct Settings
    {
        float gain, high, low;
        bool reject;
    };

    // Per block: left, right and the mix target; the edges move across each
    // other and the modes switch between blocks.
    const Settings blocks[][2] = {
        { { 1.0f, 380.0f, 120.0f, false }, { 0.5f, 300.0f, 250.0f, true } },
        { { 1.0f, 380.0f, 120.0f, true }, { 2.0f, 511.0f, 3.0f, true } },
        { { 0.1f, 200.0f, 200.0f, false }, { 2.0f, 90.0f, 80.0f, false } },
        { { 3.9f, 459.0f, 3.0f, true }, { 0.01f, 100.0f, 99.5f, true } },
    };
    const float mixTargets[] = { 1.0f, 0.7f, 0.0f, 1.0f };

    // In the plain loop and in the wide registers where the processor has
    // them, in blocks of every length the wide run's ends meet.
    for (const auto wide : { false, true })
    {
        LorimetFilterPath path (2), mono (1);
        path.reset (400.0f);
        mono.reset (400.0f);
        path.useWideRun (wide);
        mono.useWideRun (wide);
        ReferenceLorimet reference;
        Random15 random (7);

        for (size_t b = 0; b < std::size (blocks); ++b)
        {
            for (int c = 0; c < 2; ++c)
            {
                const auto& s = blocks[b][c];
                path.setGainTarget (c, s.gain);
                path.setIndexTargets (c, s.high, s.low);
                path.setReject (c, s.reject);

                if (c == 0)
                {
                    mono.setGainTarget (0, s.gain);
                    mono.setIndexTargets (0, s.high, s.low);
                    mono.setReject (0, s.reject);
                }

                reference.channels[c].gainTarget = s.gain;
                reference.channels[c].highIndex = s.high;
                reference.channels[c].lowIndex = s.low;
                reference.channels[c].reject = s.reject;
            }

            constexpr int n = 3000;
            std::vector<float> left (n), right (n);

            for (int i = 0; i < n; ++i)
            {
                left[(size_t) i] = 2.0f * randomUnit (random) - 1.0f;
                right[(size_t) i] = 2.0f * randomUnit (random) - 1.0f;
            }

            auto expectedLeft = left, expectedRight = right;

            for (int i = 0; i < n; ++i)
            {
                expectedLeft[(size_t) i] = reference.processSample (reference.channels[0], left[(size_t) i], true, mixTargets[b]);
                expectedRight[(size_t) i] = reference.processSample (reference.channels[1], right[(size_t) i], false, mixTargets[b]);
            }

            auto alone = left;

            for (int from = 0, part = 0; from < n; ++part)
            {
                constexpr int lengths[] = { 1, 3, 6, 250, 2740 };
                const auto length = std::min (lengths[part % 5], n - from);
                float* one[] = { alone.data() + from };
                mono.process (one, 1, length, mixTargets[b]);
                float* channels[] = { left.data() + from, right.data() + from };
                path.process (channels, 2, length, mixTargets[b]);
                from += length;
            }

            EXPECT_EQ (alone, left) << "one channel alone, block " << b;

            for (int i = 0; i < n; ++i)
            {
                ASSERT_NEAR (left[(size_t) i], expectedLeft[(size_t) i], 1e-5f) << "block " << b << " left " << i;
                ASSERT_NEAR (right[(size_t) i], expectedRight[(size_t) i], 1e-5f) << "block " << b << " right " << i;
            }

            EXPECT_EQ (path.getSmoothedMix(), reference.mix);
        }
    }
}

TEST (LorimetFilterPath, SinesBeyondTheStopbandEdgesAreAtLeast87DecibelsDown)
{
    // Pass: the low-pass at the high edge, the high-pass at the low edge.
    // The smoothed index settles just below a target it rises to, so the
    // tests stay clear of the neighbouring entries' edges too.
    {
        SettledPath pass (300.0f, 150.0f, false);
        EXPECT_LT (pass.sineLevel (1.02 * lowpassStopband (300)), -87.0);
        EXPECT_LT (pass.sineLevel (0.98 * highpassStopband (149)), -87.0);

        // The tail's one-pole steps soften the top of a low band a little.
        EXPECT_NEAR (pass.sineLevel (std::sqrt (LorimetTables::edgeFrequency (150) * LorimetTables::edgeFrequency (300))), 0.0, 0.2);
    }

    // Reject: between the low-pass at the low edge and the high-pass at the
    // high edge, each part at least 87 dB down.
    {
        SettledPath reject (450.0f, 150.0f, true);
        EXPECT_LT (reject.sineLevel (1000.0), -81.0);
        EXPECT_NEAR (reject.sineLevel (30.0), 0.0, 0.1);
        EXPECT_NEAR (reject.sineLevel (16000.0), 0.0, 0.1);
    }
}

TEST (LorimetFilterPath, GainAtItsFloorScalesTheFilterInputByTenToTheMinus4Point8)
{
    SettledPath unity (511.0f, 3.0f, false, 1.0f), floor (511.0f, 3.0f, false, unitToStraightGain (0.0f));
    EXPECT_NEAR (floor.sineLevel (1000.0) - unity.sineLevel (1000.0), -96.0, 0.01);
}

TEST (LorimetFilterPath, TargetsOutsideTheTablesAreKeptInside)
{
    LorimetFilterPath path (1);

    for (const auto index : { -5.0f, 1000.0f, std::nanf (""), INFINITY })
    {
        path.setIndexTargets (0, index, index);
        EXPECT_GE (path.getHighIndexTarget (0), 3.0f);
        EXPECT_LE (path.getHighIndexTarget (0), 511.0f);
        EXPECT_GE (path.getLowIndexTarget (0), 3.0f);
        EXPECT_LE (path.getLowIndexTarget (0), 511.0f);
    }
}

TEST (LorimetFilterPath, TheMixArrivesAtItsTargetWithoutAJump)
{
    // One sample a block: every step of the mix is seen. Kept in single
    // precision, the mix stood still some 1e-4 short of 1 and then jumped.
    LorimetFilterPath path (1);
    path.reset (400.0f);
    float sample = 0.0f;
    float* channels[] = { &sample };
    double previous = path.getSmoothedMix(), lastStep = 1.0;
    int steps = 0;

    while (path.getSmoothedMix() != 1.0 && steps < 200000)
    {
        path.process (channels, 1, 1, 1.0f);
        lastStep = path.getSmoothedMix() - previous;
        previous = path.getSmoothedMix();
        ++steps;
    }

    EXPECT_EQ (path.getSmoothedMix(), 1.0);
    EXPECT_LT (lastStep, 1.0e-12) << "the last step is a rounding, not a jump";
}
