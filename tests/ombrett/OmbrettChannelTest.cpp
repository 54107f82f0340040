#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <vector>

#include "OmbrettChannel.h"
#include "dsp/SignalHelpers.h"

namespace
{
/** One channel on synthetic spectra: each frame takes a target and drifts
    all the way to it (a hop count of 1), so the drifting spectrum is the
    analysed one and what comes out shows the mask, the transposition and
    the scatter alone. */
struct OneChannel
{
    explicit OneChannel (int binsToUse, uint32_t seed = 7) : bins (binsToUse), random (seed)
    {
        channel.reset (bins, 1.0f);
        work.reset (bins, 1.0f);
        settings.binWidth = 1.0f;
        settings.driftOn = true;
        settings.hopCount = 1.0f;
        settings.wet = 1.0f;
        settings.dryGain = 0.0f;
        settings.resetPhases = true;
    }

    /** A frame whose bins have the given magnitudes (all others floor);
        the magnitudes of the output bins. */
    std::vector<float> frame (const std::map<int, float>& magnitudes, float floor = 0.0f)
    {
        std::vector<float> in ((size_t) (2 * bins), 0.0f), out ((size_t) (2 * bins)), power ((size_t) bins);

        for (int k = 1; k < bins; ++k)
        {
            const auto it = magnitudes.find (k);
            const auto m = it != magnitudes.end() ? it->second : floor;
            in[(size_t) (2 * k)] = m * std::cos (0.3f * (float) k);
            in[(size_t) (2 * k + 1)] = m * std::sin (0.3f * (float) k);
        }

        Random15::Run draws (random);
        channel.process (in.data(), out.data(), bins, settings, false, work, draws, inverseCount, power.data());
        draws.giveBack();

        std::vector<float> result ((size_t) bins);

        for (int k = 0; k < bins; ++k)
        {
            result[(size_t) k] = std::abs (std::complex<float> (out[(size_t) (2 * k)], out[(size_t) (2 * k + 1)]));
            EXPECT_NEAR (power[(size_t) k], result[(size_t) k] * result[(size_t) k], 1.0e-5f * (1.0f + power[(size_t) k])) << "the power of bin " << k;
        }

        return result;
    }

    int bins;
    Random15 random;
    OmbrettChannel channel;
    OmbrettChannel::Work work;
    OmbrettChannel::Settings settings;
    float inverseCount = 1.0f;
};
} // namespace

TEST (OmbrettChannel, EachSourceBinLandsInTheBinNearestToItsScaledAndShiftedPlace)
{
    struct Case
    {
        const char* what;
        float ratio, offsetBins;
        std::map<int, float> sources;
        std::map<int, float> expected; // every other bin silent
    };

    const Case cases[] = {
        { "ratio 2: k to 2k, beyond the top dropped", 2.0f, 0.0f, { { 5, 1.0f }, { 7, 0.5f }, { 40, 0.8f } }, { { 10, 1.0f }, { 14, 0.5f } } },
        { "ratio 1, +2.4 bins: rounded", 1.0f, 2.4f, { { 5, 1.0f }, { 62, 1.0f } }, { { 7, 1.0f } } },
        // k − 1.6 + 0.5 truncated towards zero: bins 1 and 2 land in bin 0,
        // whose output is cleared; bin 3 lands in bin 1.
        { "a shift to -0.6 bins lands in bin 0", 1.0f, -1.6f, { { 1, 1.0f }, { 2, 0.7f }, { 3, 0.4f } }, { { 1, 0.4f } } },
        // 9 and 10 both land in 5: the later source keeps it unless the one
        // written there is louder than it.
        { "two sources, the later louder", 0.5f, 0.0f, { { 9, 1.0f }, { 10, 2.0f } }, { { 5, 2.0f } } },
        { "two sources, the earlier louder", 0.5f, 0.0f, { { 9, 2.0f }, { 10, 1.0f } }, { { 5, 2.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        OneChannel one (64);
        one.settings.scaleRatio = c.ratio;
        one.settings.offsetHz = c.offsetBins; // a bin is 1 Hz wide
        const auto out = one.frame (c.sources);

        for (int k = 0; k < 64; ++k)
        {
            const auto it = c.expected.find (k);
            EXPECT_NEAR (out[(size_t) k], it != c.expected.end() ? it->second : 0.0f, 1.0e-5f) << "bin " << k;
        }
    }
}

TEST (OmbrettChannel, PurityMasksAllButThePeaksAtARateThatGrowsWithTheBins)
{
    // 8192 bins: a peak of 1 on a floor of 0.01. Up to 0.0005 nothing is
    // masked; above it the mask starts at 0 and goes towards its goal at
    // min (1, 8192/16000) = 0.512 per frame: 1 for a peak, 1 for the floor
    // too while the threshold is low, 1e-15 for it once Purity is high.
    struct Case
    {
        float purity;
        float peak1, floor1, peak2, floor2; // after one frame and two
    };

    const auto r = 8192.0f / 16000.0f;
    const Case cases[] = {
        { 0.0f, 1.0f, 0.01f, 1.0f, 0.01f },
        { 0.0005f, 1.0f, 0.01f, 1.0f, 0.01f },
        { 0.0006f, r, 0.01f * r, r + (1 - r) * r, 0.01f * (r + (1 - r) * r) },
        { 1.0f, r, 0.0f, r + (1 - r) * r, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "Purity " << c.purity);
        OneChannel one (8192);
        one.settings.purity = c.purity;

        auto out = one.frame ({ { 1000, 1.0f } }, 0.01f);
        EXPECT_NEAR (out[1000], c.peak1, 1.0e-5f);
        EXPECT_NEAR (out[3000], c.floor1, 1.0e-6f);

        out = one.frame ({ { 1000, 1.0f } }, 0.01f);
        EXPECT_NEAR (out[1000], c.peak2, 1.0e-5f);
        EXPECT_NEAR (out[3000], c.floor2, 1.0e-6f);
    }
}

TEST (OmbrettChannel, GrainScattersEachBinByItsOwnDrawInBinOrder)
{
    // Every source bin 1 … n − 1 draws once, in order, whether or not it is
    // heard: bin k's amplitude is (u_k − 0.5) × 2 Grain³ + 1.
    for (const auto grain : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE (testing::Message() << "Grain " << grain);
        OneChannel one (128, 99);
        one.settings.grain = grain;
        std::map<int, float> flat;

        for (int k = 1; k < 128; ++k)
            flat[k] = 1.0f;

        one.frame (flat);
        const auto out = one.frame (flat); // the second frame's draws

        Random15 expected (99);
        const auto spread = 2.0f * grain * grain * grain;

        for (int k = 1; k < 128; ++k)
            randomUnit (expected);

        for (int k = 1; k < 128; ++k)
        {
            const auto g = (randomUnit (expected) - 0.5f) * spread + 1.0f;
            ASSERT_NEAR (out[(size_t) k], g, 1.0e-5f) << "bin " << k;
        }

        EXPECT_EQ (one.random.next(), expected.next()) << "as many draws as source bins";
    }
}
