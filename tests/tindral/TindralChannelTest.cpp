#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <vector>

#include "PhaseVocoderMath.h"
#include "TindralChannel.h"
#include "TindralCurve.h"
#include "TindralTestSupport.h"

namespace
{
using TindralTest::curveOf;

/** One channel's step on hand-made spectra, with the tables of a curve. */
struct Step
{
    explicit Step (int b, const TindralCurve& curve = {})
        : bins (b), curveTable ((size_t) b + 4), remapTable ((size_t) b + 4), in ((size_t) (2 * b), 0.0f), out ((size_t) (2 * b), 0.0f)
    {
        TindralCurveTables builder;
        builder.build (curve, bins, curveTable.data(), remapTable.data());
        settings.binWidth = 48000.0f / (float) (2 * bins);
        settings.resetPhases = true;
    }

    void setBin (int k, float magnitude, float phase)
    {
        in[(size_t) (2 * k)] = magnitude * std::cos (phase);
        in[(size_t) (2 * k + 1)] = magnitude * std::sin (phase);
    }

    std::complex<float> outBin (int k) const { return { out[(size_t) (2 * k)], out[(size_t) (2 * k + 1)] }; }

    void run() { channel.process (in.data(), out.data(), bins, settings, { curveTable.data(), remapTable.data() }, work, nullptr, nullptr); }

    int bins;
    std::vector<float> curveTable, remapTable, in, out;
    TindralChannel::Settings settings;
    TindralChannel channel;
    TindralChannel::Work work;
};

// The wet path's level: 1.44 × √2 × ½ at overlap 2, × ¼ at overlap 8.
float wetLevel (int overlap)
{
    return 1.44f * std::sqrt (2.0f) * (overlap == 2 ? 0.5f : 0.25f);
}
} // namespace

TEST (TindralChannel, TheDefaultCurveKeepsEveryBin)
{
    for (int overlap : { 2, 8 })
    {
        Step s (256);
        s.settings.overlap = overlap;
        s.settings.gain = 0.5f;
        Random15 random (7);

        for (int k = 1; k < s.bins; ++k)
            s.setBin (k, 0.1f + randomUnit (random), 6.0f * randomCentred (random));

        s.in[0] = 3.0f; // DC and Nyquist: no wet path
        s.in[1] = -2.0f;
        s.run();

        for (int k = 1; k < s.bins; ++k)
        {
            const std::complex<float> source (s.in[(size_t) (2 * k)], s.in[(size_t) (2 * k + 1)]);
            ASSERT_NEAR (std::abs (s.outBin (k) - source * wetLevel (overlap) * 0.5f), 0.0f, 2.0e-6f * std::abs (source)) << "overlap " << overlap << ", bin " << k;
        }

        EXPECT_EQ (s.out[0], 0.0f);
        EXPECT_EQ (s.out[1], 0.0f);
    }
}

TEST (TindralChannel, MixZeroKeepsTheDrySpectrumAtTwoOverTheOverlapWithDCAndNyquist)
{
    for (int overlap : { 2, 8 })
    {
        Step s (128, curveOf ({ { 0.0f, 0.0f }, { 1.0f, 0.5f } }));
        s.settings.overlap = overlap;
        s.settings.mix = 0.0f;
        Random15 random (3);

        for (auto& v : s.in)
            v = randomCentred (random);

        s.run();

        for (size_t i = 0; i < s.in.size(); ++i)
            ASSERT_FLOAT_EQ (s.out[i], s.in[i] * 2.0f / (float) overlap) << "overlap " << overlap << ", word " << i;
    }
}

TEST (TindralChannel, TheLouderSourceWinsABinAndTheLowerOneATie)
{
    // Bins 64 … 127 of 256 all map to bin 64: a flat stretch of the curve,
    // which does not start at output 0, so moves go by the bins' centres.
    const auto curve = curveOf ({ { 0.0f, 0.01f }, { 0.25f, 0.25f }, { 0.5f, 0.25f }, { 1.0f, 1.0f } });

    struct Case
    {
        float lower, upper, gain;
        bool lowerWins;
    };

    const Case cases[] = {
        { 1.0f, 2.0f, 1.0f, false },
        { 2.0f, 1.0f, 1.0f, true },
        { 1.0f, 1.0f, 1.0f, true }, // a tie: the lower bin stays
        { 1.0f, 1.5f, 2.0f, true }, // the later one must beat the earlier one × the gain
        { 1.0f, 2.5f, 2.0f, false },
    };

    for (const auto& c : cases)
    {
        Step s (256, curve);
        s.settings.gain = c.gain;
        // On the axes, so that equal magnitudes are equal to the last bit.
        s.in[140] = c.lower;
        s.in[201] = -c.upper;
        s.run();

        const auto winner = std::polar ((c.lowerWins ? c.lower : c.upper) * c.gain * wetLevel (2), c.lowerWins ? 0.0f : -PhaseVocoderMath::halfPi);
        EXPECT_LT (std::abs (s.outBin (64) - winner), 1.0e-5f) << c.lower << " against " << c.upper << " at gain " << c.gain;
        EXPECT_EQ (std::abs (s.outBin (70)), 0.0f);
        EXPECT_EQ (std::abs (s.outBin (100)), 0.0f);
    }
}

TEST (TindralChannel, TablesValuesThatAreNotFiniteOrOutOfReachDropTheirBins)
{
    Step s (128);
    const auto inf = std::numeric_limits<float>::infinity();
    const float hostile[] = { std::nanf (""), inf, -inf, 1.0e30f, -1.0e30f, 3.0e9f, -2.5f, 1.0f };

    for (int i = 0; i < 8; ++i)
    {
        s.setBin (10 + i, 1.0f, 0.3f);
        s.remapTable[(size_t) (10 + i)] = hostile[i];
    }

    // By the bins' centres bin 17 (ratio 2) goes to 34; by its measured
    // frequency (a phase step of 0.3 rad below its centre's) to 33.
    for (auto [curveStart, target] : { std::pair { 0.5f, 34 }, { 0.0f, 33 } })
    {
        s.curveTable[0] = curveStart;
        s.channel.clear (s.bins);
        s.run();

        for (auto v : s.out)
            ASSERT_TRUE (std::isfinite (v));

        for (int k = 0; k < s.bins; ++k)
        {
            if (k != target)
            {
                EXPECT_EQ (std::abs (s.outBin (k)), 0.0f) << "curve start " << curveStart << ", bin " << k;
            }
        }

        EXPECT_NEAR (std::abs (s.outBin (target)), wetLevel (2), 1.0e-5f) << "curve start " << curveStart;
    }
}
