#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "KelvaneEngine.h"
#include "KelvaneParams.h"
#include "ReferenceKelvane.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"
#include "values/ValueHelpers.h"

namespace
{
using Channels = std::vector<std::vector<float>>;

constexpr float sentinel = 123.0f;

/** An engine with its own generator, laid out as the setter would. */
struct Rig
{
    Rig (bool stereoInput, int outputs, uint32_t seed = 5) : random (seed), stereo (stereoInput), numOutputs (outputs)
    {
        setGlobalSampleRate (44100);
        engine.setGainTarget (1.0f);
    }

    void layout (int count, float low, float high, float curve, float resonance)
    {
        float coefficients[KelvaneEngine::maxEntries];
        engine.setFilterCount (count);
        KelvaneParams::distributeFilterCoefficients (low, high, curve, count, stereo, coefficients);
        engine.setBaseCoefficients (coefficients, count);
        engine.applyRandomFactors (stereo);
        engine.setDampingTarget (KelvaneParams::valueToDamping (resonance));
        engine.setInputGainTarget (KelvaneParams::filterInputGain (resonance, count));
        inputGainTarget = KelvaneParams::filterInputGain (resonance, count);
        dampingTarget = KelvaneParams::valueToDamping (resonance);
    }

    void spread (float s) { engine.redrawPans (s, ! stereo, numOutputs); }

    /** Processes the inputs in blocks into outputs (numOutputs channels plus one spare). */
    void run (const std::vector<float>& in0, const std::vector<float>& in1, float mix, float type, int blockSize = 512)
    {
        const auto total = (int) in0.size();
        outputs.assign ((size_t) numOutputs + 1, std::vector<float> ((size_t) total, sentinel));

        for (int start = 0; start < total; start += blockSize)
        {
            const auto n = std::min (blockSize, total - start);
            std::vector<float*> pointers;

            for (auto& channel : outputs)
                pointers.push_back (channel.data() + start);

            engine.process (in0.data() + start, stereo ? in1.data() + start : nullptr, pointers.data(), numOutputs, n, mix, type);
        }
    }

    Random15 random;
    KelvaneEngine engine { random };
    bool stereo;
    int numOutputs;
    float inputGainTarget = 1.0f, dampingTarget = 0.4f;
    Channels outputs;
};

std::vector<float> impulse (int numSamples, int at, float amplitude)
{
    std::vector<float> v ((size_t) numSamples, 0.0f);
    v[(size_t) at] = amplitude;
    return v;
}

std::vector<float> noise (int numSamples, uint32_t seed, float amplitude = 1.0f)
{
    Random15 random (seed);
    std::vector<float> v ((size_t) numSamples);

    for (auto& x : v)
        x = amplitude * (2.0f * randomUnit (random) - 1.0f);

    return v;
}

float peakOf (const std::vector<float>& v)
{
    float peak = 0.0f;

    for (auto x : v)
        peak = std::max (peak, std::abs (x));

    return peak;
}

struct Layout
{
    bool stereo;
    int outputs;
};

// The rows of the output table.
const Layout layouts[] = {
    { true, 2 },
    { true, 4 },
    { true, 5 },
    { true, 6 },
    { true, 8 },
    { false, 1 },
    { false, 2 },
    { false, 3 },
    { false, 4 },
    { false, 5 },
    { false, 6 },
    { false, 8 }
};
} // namespace

TEST (KelvaneEngine, ImpulseResponsesFollowTheModelInEveryLayoutAndType)
{
    constexpr int total = 1536;

    for (const auto& l : layouts)
    {
        for (const auto type : { 0.0f, 0.5f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << (l.stereo ? "stereo" : "mono") << " into " << l.outputs << ", type " << type);

            // 22 filters: the last vector of entries is half used.
            Rig rig (l.stereo, l.outputs);
            rig.layout (22, 0.2f, 0.8f, 0.7f, 0.98f);
            rig.spread (0.8f);

            // Gain, mix, dampings and pans on their way to the targets first.
            rig.run (std::vector<float> (512 * 200), std::vector<float> (512 * 200), 0.7f, type);

            ReferenceKelvane model (rig.engine, 1.0f, rig.inputGainTarget, rig.dampingTarget);
            const auto in0 = impulse (total, 0, 1.0f);
            const auto in1 = impulse (total, 3, -0.5f);
            rig.run (in0, in1, 0.7f, type);

            Channels expected ((size_t) l.outputs, std::vector<float> (total));

            for (int start = 0; start < total; start += 512)
            {
                Channels block ((size_t) l.outputs, std::vector<float> (512));
                model.process (in0.data() + start, l.stereo ? in1.data() + start : nullptr, block, l.outputs, 512, 0.7f, type);

                for (int c = 0; c < l.outputs; ++c)
                    std::copy (block[(size_t) c].begin(), block[(size_t) c].end(), expected[(size_t) c].begin() + start);
            }

            for (int c = 0; c < l.outputs; ++c)
            {
                const auto scale = std::max (peakOf (expected[(size_t) c]), 1.0e-6f);

                for (int i = 0; i < total; ++i)
                    ASSERT_NEAR (rig.outputs[(size_t) c][(size_t) i], expected[(size_t) c][(size_t) i], 2.0e-4f * scale) << "channel " << c << ", sample " << i;
            }

            // A channel beyond the layout is left alone by the engine's caller.
            EXPECT_EQ (rig.outputs[(size_t) l.outputs][0], sentinel);
        }
    }
}

TEST (KelvaneEngine, EveryKernelGivesTheSameOutput)
{
    const auto widest = KelvaneEngine::widestKernel();

    if (widest == KelvaneKernels::baseline)
        GTEST_SKIP() << "this processor runs the baseline kernel only";

    std::vector<Channels> outputs;

    for (int level = KelvaneKernels::baseline; level <= widest; ++level)
    {
        // 54 filters: the last vector of entries is partly used.
        Rig rig (true, 8, 9);
        rig.engine.limitKernel ((KelvaneKernels::Level) level);
        rig.layout (54, 0.05f, 0.95f, 0.3f, 0.8f);
        rig.spread (1.0f);
        rig.run (noise (4096, 1), noise (4096, 2), 0.9f, 0.5f, 333);
        outputs.push_back (rig.outputs);
    }

    for (size_t level = 1; level < outputs.size(); ++level)
    {
        for (int c = 0; c < 8; ++c)
        {
            const auto& baseline = outputs[0][(size_t) c];
            const auto scale = peakOf (baseline);
            ASSERT_GT (scale, 0.0f);

            for (size_t i = 0; i < baseline.size(); ++i)
                ASSERT_NEAR (outputs[level][(size_t) c][i], baseline[i], 1.0e-4f * scale) << "kernel " << level << ", channel " << c << ", sample " << i;
        }
    }
}

// Chamberlin's filter is stable only while q < (4 − k²) ÷ (2k); the
// starting damping 0.4 fails that above k ≈ 1.64. Every filter, running or
// not, stays inside its bound.
TEST (KelvaneEngine, FiltersStayBoundedAtTheTopOfTheRange)
{
    struct Case
    {
        const char* what;
        int firstCount, laterCount;
    };

    const Case cases[] = {
        { "a fresh bank at 15 kHz", 36, 36 },
        { "a count raised from 20 to 64 at 15 kHz", 20, 64 },
    };

    for (const auto& c : cases)
    {
        for (const auto type : { 0.0f, 0.5f, 1.0f })
        {
            Rig rig (true, 2);
            rig.layout (c.firstCount, 0.0f, 1.0f, 0.5f, 0.83f);
            rig.spread (1.0f);
            rig.run (noise (22050, 3), noise (22050, 4), 1.0f, type);
            rig.layout (c.laterCount, 0.0f, 1.0f, 0.5f, 0.83f);
            rig.run (noise (88200, 5), noise (88200, 6), 1.0f, type);

            ASSERT_GT (rig.engine.getCoefficient (2 * c.laterCount - 1), 1.64f) << c.what;

            for (int ch = 0; ch < 2; ++ch)
            {
                for (auto x : rig.outputs[(size_t) ch])
                    ASSERT_TRUE (std::isfinite (x) && std::abs (x) < 100.0f) << c.what << ", type " << type << ": " << x;
            }
        }
    }

    EXPECT_FLOAT_EQ (KelvaneEngine::boundedDamping (1.8f, 0.4f), 0.9f * (4.0f - 3.24f) / 3.6f);
    EXPECT_EQ (KelvaneEngine::boundedDamping (1.8f, 0.1f), 0.1f);
    EXPECT_EQ (KelvaneEngine::boundedDamping (0.5f, 0.4f), 0.4f);
}

TEST (KelvaneEngine, SampleAndHoldDrawsFactorsWithinTheAmountAndCoefficientsStayBelow1Point8)
{
    Rig rig (true, 2);
    float base[KelvaneEngine::maxEntries];
    std::fill (std::begin (base), std::end (base), 1.5f);
    rig.engine.setFilterCount (64);
    rig.engine.setBaseCoefficients (base, 64);

    // Random above 0 but no re-draw: the factors stay 1.
    rig.engine.setRandomAmount (0.8f);
    rig.engine.redrawRandomFactors (true);

    for (int e = 0; e < 128; ++e)
        ASSERT_EQ (rig.engine.getCoefficient (e), 1.5f);

    // Every factor drawn: 1.5 × a factor of 1.2 or more stops at 1.8.
    rig.engine.setSampleHoldProbability (1.0f);
    rig.engine.redrawRandomFactors (true);
    int capped = 0;

    for (int f = 0; f < 64; ++f)
    {
        const auto factor = rig.engine.getRandomFactor (f);
        ASSERT_TRUE (factor >= 0.6f && factor <= 1.4f) << factor;

        for (int c = 0; c < 2; ++c)
        {
            const auto k = rig.engine.getCoefficient (2 * f + c);
            ASSERT_EQ (k, std::min (1.5f * factor, 1.8f)) << "a pair shares its factor";
            capped += k == 1.8f ? 1 : 0;
        }
    }

    EXPECT_GT (capped, 0);

    // Random at 0: the base coefficients, whatever the factors hold.
    rig.engine.setRandomAmount (0.0f);
    rig.engine.redrawRandomFactors (true);

    for (int e = 0; e < 128; ++e)
        ASSERT_EQ (rig.engine.getCoefficient (e), 1.5f);

    // Without a stereo input every entry has a factor of its own.
    rig.engine.setRandomAmount (1.0f);
    rig.engine.redrawRandomFactors (false);
    EXPECT_NE (rig.engine.getCoefficient (0), rig.engine.getCoefficient (1));
}

TEST (KelvaneEngine, PansFollowTheLawOfTheInputAndOutputs)
{
    // Stereo at 0 into two outputs: every entry in the middle, a pair's
    // gains divided by 1.414; a mono input pans both entries unscaled.
    for (const auto stereo : { true, false })
    {
        Rig rig (stereo, 2);
        rig.spread (0.0f);
        const auto expected = stereo ? 0.5f / 1.414f : 0.5f;

        for (int c = 0; c < 2; ++c)
            for (int f = 0; f < 64; ++f)
                for (int s : { 0, 2 })
                    ASSERT_FLOAT_EQ (rig.engine.getPanTarget (c, f, s), expected) << "channel " << c << ", filter " << f;
    }

    // The pans move 1 % of the way per block.
    Rig rig (true, 2);
    rig.spread (0.0f);
    rig.run (std::vector<float> (64), std::vector<float> (64), 1.0f, 0.5f, 64);
    EXPECT_NEAR (rig.engine.getPan (0, 7, 0), 0.01f * 0.5f / 1.414f, 1.0e-7f);
    EXPECT_NEAR (rig.engine.getPan (0, 7, 1), 0.99f, 1.0e-6f);
}

TEST (KelvaneEngine, GainAndMixFadeInAndMixZeroLeavesTheDryInput)
{
    Rig rig (true, 2);
    rig.layout (20, 0.2f, 0.8f, 1.0f, 0.32f);
    rig.spread (1.0f);
    const auto in0 = noise (44100, 7), in1 = noise (44100, 8);
    rig.run (in0, in1, 1.0f, 0.5f);

    // A new engine's gain and mix rise from 0: the wet part fades in over
    // the dry input.
    for (int c = 0; c < 2; ++c)
        for (size_t i = 0; i < 16; ++i)
            ASSERT_NEAR (rig.outputs[(size_t) c][i], (c == 0 ? in0 : in1)[i], 0.01f) << i;

    EXPECT_GT (peakOf ({ rig.outputs[0].end() - 4100, rig.outputs[0].end() }), 0.01f);

    // At mix 0 the output glides to the dry input, the filters running on.
    rig.run (in0, in1, 0.0f, 0.5f);

    for (int c = 0; c < 2; ++c)
        for (size_t i = 40000; i < 44100; ++i)
            ASSERT_NEAR (rig.outputs[(size_t) c][i], (c == 0 ? in0 : in1)[i], 1.0e-3f);
}

TEST (KelvaneEngine, DisplayDataHoldsEachFiltersFrequencyAndMeanPeakSinceTheLastCall)
{
    Rig rig (true, 2);
    rig.layout (2, 0.25f, 0.75f, 1.0f, 0.5f);
    rig.spread (1.0f);
    rig.run (noise (2048, 11), noise (2048, 12, 0.25f), 1.0f, 0.5f);

    float positions[64], levels[64];
    ASSERT_EQ (rig.engine.getFilterDisplayData (positions, levels), 2);

    // Two filters at Low and High; the coefficient maps back to its frequency.
    EXPECT_NEAR (positions[0], 0.25f, 1.0e-4f);
    EXPECT_NEAR (positions[1], 0.75f, 1.0e-4f);
    EXPECT_GT (levels[0], 0.0f);

    // No block between two calls: the peaks started again from 0.
    ASSERT_EQ (rig.engine.getFilterDisplayData (positions, levels), 2);
    EXPECT_EQ (levels[0], 0.0f);
    EXPECT_EQ (levels[1], 0.0f);
}

TEST (KelvaneEngine, TheMixArrivesAtFullWetSoThatNoDrySignalLeaks)
{
    Rig rig (true, 2);
    rig.layout (8, 0.2f, 0.8f, 0.5f, 0.5f);
    rig.spread (1.0f);

    // Five seconds from dry to wet: a mix kept in single precision stalls
    // at 0.99994 and the dry signal leaks at -84 dB.
    rig.run (noise (220500, 13), noise (220500, 14), 1.0f, 1.0f);
    EXPECT_EQ (rig.engine.getSmoothedMix(), 1.0);
    EXPECT_EQ (rig.engine.getSmoothedGain(), 1.0) << "the gain at its target, 1";
}
