/*
 * Checks a multi-tap delay engine against formulas, an output table and bounds, and at last
 * against a plain model run on the same input. The tests work through a Rig, which owns generator,
 * engine and eight output buffers. The usual course is to set a layout, spread the pans, settle on
 * silence until glides and tap switches are done, then run a signal and read roles. Engine state
 * carries over from run to run, whereas the buffers are refilled at the start of each. The
 * comparison with the model calls process itself, because it needs changing block sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ReferenceTessils.h"
#include "TessilsEngine.h"
#include "platform/Random15.h"

namespace
{
using Roles = std::array<std::vector<float>, 8>;

// A role that still holds this value was not written, which a fill with 0 could not tell from a
// silent one.
constexpr float sentinel = 123.0f;

// Even noise within plus or minus amplitude. The same seed gives the same samples, so two engines
// can be fed alike.
std::vector<float> noise (int numSamples, uint32_t seed, float amplitude = 1.0f)
{
    Random15 random (seed);
    std::vector<float> v ((size_t) numSamples);

    for (auto& x : v)
        x = amplitude * (2.0f * randomUnit (random) - 1.0f);

    return v;
}

/** An engine with its own generator and eight role buffers. */
struct Rig
{
    Rig (bool stereoInput, int outputs, const TessilsKernels::Kernels& kernels = TessilsKernels::chosenKernels())
        : stereo (stereoInput), numOutputs (outputs), engine (random, kernels)
    {
        engine.setGainTarget (1.0f);
        engine.setFeedback (0.0f);
    }

    // first and last are fractions of the line: 0.03 of 262144 samples is a delay of 7864.
    void layout (int taps, float ampRatio, float delRatio, float first, float last)
    {
        engine.setTapCount (taps);
        engine.layoutTapAmplitudes (ampRatio);
        engine.layoutTapPositions (delRatio, first, last);
    }

    void spread (float s)
    {
        engine.setStereoSpread (s);
        engine.redrawTapPans (stereo, numOutputs);
    }

    /** Processes the inputs in blocks; the outputs of the run are in roles. */
    void run (const std::vector<float>& in0, const std::vector<float>* in1, float mix, int blockSize = 512)
    {
        const auto total = (int) in0.size();

        for (auto& role : roles)
            role.assign ((size_t) total, sentinel);

        for (int start = 0; start < total; start += blockSize)
        {
            float* pointers[8];

            for (int r = 0; r < 8; ++r)
                pointers[r] = roles[(size_t) r].data() + start;

            engine.process (in0.data() + start, in1 != nullptr ? in1->data() + start : nullptr, pointers, numOutputs, std::min (blockSize, total - start), mix);
        }
    }

    // Lets mix, gain, pans and tap switches reach their targets without putting sound into the
    // lines. The mix moves 0.05 % of the way per sample, so 100000 samples leave about e^-50 of
    // it. The mix given here should be that of the next run, or a new glide begins there.
    void settle (int numSamples = 100000, float mix = 1.0f)
    {
        const std::vector<float> silence ((size_t) numSamples, 0.0f);
        run (silence, stereo ? &silence : nullptr, mix);
    }

    const bool stereo;
    const int numOutputs;
    // Has to stay ahead of engine: members are built in declaration order, and the engine's
    // constructor is handed this generator.
    Random15 random { 4711 };
    TessilsEngine engine;
    Roles roles;
};

// Bit r of used selects role r, so 0x03 checks roles 0 and 1. The others may hold the sentinel,
// which is finite and says nothing about the engine.
bool allFinite (const Roles& roles, int used)
{
    for (int r = 0; r < 8; ++r)
        if (((used >> r) & 1) != 0)
            for (auto v : roles[(size_t) r])
                if (! std::isfinite (v))
                    return false;

    return true;
}

float peak (const std::vector<float>& v, size_t from)
{
    float p = 0.0f;

    for (auto i = from; i < v.size(); ++i)
        p = std::max (p, std::abs (v[i]));

    return p;
}
} // namespace

//==============================================================================
TEST (TessilsEngine, ImpulseResponseFollowsTheTapFormulas)
{
    struct Case
    {
        int taps;
        double ampRatio, delRatio;
        float first, last;
    };

    const Case cases[] = {
        { 8, 1.0, 1.0, 0.0f, 0.03f }, // even gaps, equal heights, the first tap at delay 0
        { 8, 0.7, 1.3, 1.0f / 64.0f, 0.08f }, // the first tap loudest, gaps widening
        { 16, 1.4, 0.8, 0.001f, 0.05f }, // the last tap loudest, gaps narrowing
        { 128, 0.5, 1.0, 0.0f, 0.2f }, // heights reach their floor of 1e-7
        { 2, 1.0, 1.0, 1.0f, 1.0f }, // a delay of the whole line reads the newest sample
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.taps << " taps, ratios " << c.ampRatio << " and " << c.delRatio);

        Rig rig (false, 2);
        rig.layout (c.taps, (float) c.ampRatio, (float) c.delRatio, c.first, c.last);
        rig.spread (0.0f);
        rig.settle();

        // Heights: a geometric series normalised to its largest term; delays
        // at geometric positions between first and last.
        std::vector<double> raw ((size_t) c.taps, 1.0), position ((size_t) c.taps, 0.0);

        // Position k is the sum of delRatio^1 to delRatio^k, so 1.3 makes gaps of 1.3, 1.69 and so
        // on before scaling. With an ampRatio of 0.5 the height meets its floor at k = 24, where
        // 0.5^24 is about 6e-8.
        for (int k = 1; k < c.taps; ++k)
        {
            raw[(size_t) k] = std::max (raw[(size_t) k - 1] * c.ampRatio, 1.0e-7);
            position[(size_t) k] = position[(size_t) k - 1] + std::pow (c.delRatio, k);
        }

        const auto largest = *std::max_element (raw.begin(), raw.end());
        const auto tapNorm = std::pow (2.0 / c.taps, 0.3);
        // Reaches 64 samples past the longest delay. For 0.03 that is 7864 + 64; a delay of the
        // whole line wraps to 0 and leaves 64 samples.
        const auto length = (int) (std::max (c.first, c.last) * TessilsEngine::lineLength) % TessilsEngine::lineLength + 64;
        std::vector<float> expected ((size_t) length, 0.0f);
        float positions[128], heights[128];
        ASSERT_EQ (rig.engine.getTapDisplay (positions, heights), c.taps);

        for (int k = 0; k < c.taps; ++k)
        {
            const auto p = (float) (position[(size_t) k] / position[(size_t) c.taps - 1]);
            // The float arithmetic and the cut to int matter, as the delay is compared exactly:
            // tap 1 of 8 between 0 and 0.03 lies at 1/7 of the way, which is 1123.47 and becomes
            // 1123.
            const auto delay = (int) ((c.first + (c.last - c.first) * p) * 262144.0f);
            const auto height = std::max (raw[(size_t) k] / largest, 1.0e-7);

            // Added and not assigned, because taps can share a sample: in the last case both wrap
            // to index 0, and 2 * 0.5 * 1 * 1 gives 1. The 0.5 is a tap's weight on either side at
            // spread 0.
            expected[(size_t) (delay & TessilsEngine::lineMask)] += (float) (0.5 * height * tapNorm);
            EXPECT_EQ (rig.engine.getTapDelay (k), delay) << "tap " << k;
            EXPECT_FLOAT_EQ (positions[k], (float) delay / 262144.0f);
            EXPECT_NEAR (heights[k], 0.8 * height, 1.0e-6);
        }

        std::vector<float> impulse ((size_t) length, 0.0f);
        impulse[0] = 1.0f;
        rig.run (impulse, nullptr, 1.0f);

        for (int i = 0; i < length; ++i)
        {
            ASSERT_NEAR (rig.roles[0][(size_t) i], expected[(size_t) i], 1.0e-5) << "sample " << i;
            ASSERT_NEAR (rig.roles[1][(size_t) i], expected[(size_t) i], 1.0e-5) << "sample " << i;
        }
    }
}

TEST (TessilsEngine, TwoTapsAtDelayZeroPassTheInput)
{
    // Mono: each tap weighted 0.5 to both sides. Stereo: both pan sets are
    // divided by 1.414, so each side carries 0.707 (left + right).
    for (const auto stereo : { false, true })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");

        Rig rig (stereo, 2);
        rig.layout (2, 1.0f, 1.0f, 0.0f, 0.0f);
        rig.spread (0.0f);
        rig.settle();

        const auto left = noise (4096, 1), right = noise (4096, 2);
        rig.run (left, stereo ? &right : nullptr, 1.0f);

        for (size_t i = 0; i < left.size(); ++i)
        {
            const auto expected = stereo ? 2.0f * 0.5f / 1.414f * (left[i] + right[i]) : left[i];
            ASSERT_NEAR (rig.roles[0][i], expected, 1.0e-5) << i;
            ASSERT_NEAR (rig.roles[1][i], expected, 1.0e-5) << i;
        }
    }
}

TEST (TessilsEngine, OutputLayoutsRouteWeightsAndDrySignal)
{
    // Per role: the pan weight it sums (-1 not written, -2 silent, 9 the mean
    // of weights 0 and 2) and the dry signal it carries (0 none, 1 left, 2 right).
    struct Role
    {
        int weight, dry;
    };

    struct Row
    {
        bool stereo;
        int outputs;
        Role roles[8];
    };

    constexpr Role none { -1, 0 };
    // Three outputs are handled by input: mono falls back to the single mean, stereo to the pair.
    // Seven behave like six, and mono into five to seven has its dry signal in role 2.
    const Row rows[] = {
        { false, 8, { { 0, 1 }, { 2, 1 }, { 1, 0 }, { 3, 0 }, { 4, 0 }, { 6, 0 }, { 7, 0 }, { 5, 0 } } },
        { false, 7, { { 0, 0 }, { 2, 0 }, { 1, 1 }, { 3, 0 }, { 4, 0 }, none, none, { -2, 0 } } },
        { false, 6, { { 0, 0 }, { 2, 0 }, { 1, 1 }, { 3, 0 }, { 4, 0 }, none, none, { -2, 0 } } },
        { false, 5, { { 0, 0 }, { 2, 0 }, { 1, 1 }, { 3, 0 }, { 4, 0 }, none, none, none } },
        { false, 4, { { 0, 1 }, { 2, 1 }, none, { 3, 0 }, { 4, 0 }, none, none, none } },
        { false, 2, { { 0, 1 }, { 2, 1 }, none, none, none, none, none, none } },
        { false, 3, { { 9, 1 }, none, none, none, none, none, none, none } },
        { false, 1, { { 9, 1 }, none, none, none, none, none, none, none } },
        { true, 8, { { 0, 1 }, { 2, 2 }, { 1, 0 }, { 3, 0 }, { 4, 0 }, { 6, 0 }, { 7, 0 }, { 5, 0 } } },
        { true, 6, { { 0, 1 }, { 2, 2 }, { 1, 0 }, { 3, 0 }, { 4, 0 }, none, none, { -2, 0 } } },
        { true, 5, { { 0, 1 }, { 2, 2 }, { 1, 0 }, { 3, 0 }, { 4, 0 }, none, none, none } },
        { true, 4, { { 0, 1 }, { 2, 2 }, none, { 3, 0 }, { 4, 0 }, none, none, none } },
        { true, 2, { { 0, 1 }, { 2, 2 }, none, none, none, none, none, none } },
        { true, 3, { { 0, 1 }, { 2, 2 }, none, none, none, none, none, none } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << (row.stereo ? "stereo" : "mono") << " into " << row.outputs);

        Rig rig (row.stereo, row.outputs);
        // With all taps at delay 0 and a constant input, the wet sum no longer depends on time, so
        // one sample per role is enough.
        rig.layout (4, 1.0f, 1.0f, 0.0f, 0.0f);
        rig.spread (1.0f);
        // Settles at the mix of the run below; by then the pans have reached the targets that wet
        // reads.
        rig.settle (100000, 0.5f);

        const auto x0 = 0.3f, x1 = -0.7f;
        const std::vector<float> left (256, x0), right (256, x1);
        rig.run (left, row.stereo ? &right : nullptr, 0.5f);

        const auto tapNorm = (float) std::pow (2.0 / 4.0, 0.3);
        // Weight k summed over the four taps and the pan sets of the inputs in use. Amplitudes are
        // left out because a ratio of 1 makes them all 1; tapNorm is 0.5^0.3, about 0.812.
        auto wet = [&] (int k)
        {
            float sum = 0.0f;

            for (int t = 0; t < 4; ++t)
                sum += x0 * rig.engine.getPanTarget (0, t, k) + (row.stereo ? x1 * rig.engine.getPanTarget (1, t, k) : 0.0f);

            return tapNorm * sum;
        };

        int used = 0;

        for (int r = 0; r < 8; ++r)
        {
            const auto& role = row.roles[r];
            const auto out = rig.roles[(size_t) r].back();

            if (role.weight == -1)
            {
                EXPECT_EQ (out, sentinel) << "role " << r << " is written";
                continue;
            }

            // A role written with silence counts as used too. Mono into 6 writes roles 0 to 4 and
            // 7, which is 0x9F.
            used |= 1 << r;
            const auto dry = role.dry == 1 ? x0 : (role.dry == 2 ? x1 : 0.0f);
            const auto w = role.weight == -2 ? 0.0f : (role.weight == 9 ? (wet (0) + wet (2)) / 2.0f : wet (role.weight));
            EXPECT_NEAR (out, 0.5f * dry + 0.5f * w, 1.0e-5) << "role " << r;
        }

        EXPECT_EQ (TessilsEngine::usedRoles (row.outputs, row.stereo), used);
    }
}

TEST (TessilsEngine, MixZeroConvergesToTheDryInput)
{
    Rig rig (true, 2);
    rig.layout (14, 1.0f, 1.0f, 0.0f, 0.03f);
    rig.spread (1.0f);
    rig.settle();

    const auto left = noise (30000, 3), right = noise (30000, 4);
    rig.run (left, &right, 0.0f);

    // The mix moves 0.05 % of the way per sample.
    EXPECT_GT (std::abs (rig.roles[0][100] - left[100]), 0.01f);

    // 0.9995^25000 is about 4e-6, well within the tolerance, while after 100 samples some 95 % of
    // the wet share is still there.
    for (size_t i = 25000; i < left.size(); ++i)
    {
        ASSERT_NEAR (rig.roles[0][i], left[i], 2.0e-5) << i;
        ASSERT_NEAR (rig.roles[1][i], right[i], 2.0e-5) << i;
    }
}

TEST (TessilsEngine, RetapsOneTapAtATime)
{
    Rig rig (false, 2);
    rig.layout (14, 1.0f, 1.0f, 0.0f, 0.03f);
    rig.settle();
    rig.engine.layoutTapDelays (0.01f, 0.05f);

    auto atTarget = [&]
    {
        int count = 0;

        for (int t = 0; t < 14; ++t)
            count += rig.engine.getTapDelay (t) == rig.engine.getTapTargetDelay (t) ? 1 : 0;

        return count;
    };

    // A switch is a pick, 20 samples out and 20 in: two taps never change
    // within 41 samples.
    auto previous = atTarget();
    // The block is as long as one switch: 1/40 lies below the fade step's floor of 0.05, which
    // makes 20 steps each way plus the pick. The 400 blocks below are a limit, not the expected
    // time.
    const std::vector<float> silence (41, 0.0f);

    for (int block = 0; block < 400 && previous < 14; ++block)
    {
        rig.run (silence, nullptr, 1.0f, 41);
        const auto now = atTarget();
        ASSERT_LE (now - previous, 1) << "block " << block;
        previous = now;
    }

    EXPECT_EQ (previous, 14);

    // With a random depth and no period, a new switch starts whenever none
    // runs: about one every 41 samples.
    rig.engine.setRandomDepth (4410.0f);
    rig.engine.setVariationPeriod (0);
    int changes = 0;
    std::array<int, 14> delays {};

    for (int t = 0; t < 14; ++t)
        delays[(size_t) t] = rig.engine.getTapDelay (t);

    for (int block = 0; block < 1000; ++block)
    {
        rig.run (silence, nullptr, 1.0f, 41);
        int changed = 0;

        for (int t = 0; t < 14; ++t)
        {
            changed += rig.engine.getTapDelay (t) != delays[(size_t) t] ? 1 : 0;
            delays[(size_t) t] = rig.engine.getTapDelay (t);
        }

        ASSERT_LE (changed, 1) << "block " << block;
        changes += changed;
    }

    // At most 1000 changes can be counted; the margin allows for a fade that takes a sample longer
    // or a drawn delay equal to the old one.
    EXPECT_GT (changes, 900);
}

TEST (TessilsEngine, StaysBoundedAtFullFeedback)
{
    struct Case
    {
        const char* name;
        int taps;
        float first, last, gain, depth;
        int period;
        bool runaway; // a loop gain far above 1 even at the limiter's lowest headroom
    };

    const Case cases[] = {
        { "14 taps from delay 0 at 0 dB", 14, 0.0f, 0.0336f, 1.0f, 0.0f, 0, false },
        { "24 long taps re-tapped at random", 24, 0.098f, 0.912f, 1.0f, 4238.0f, 485, false },
        { "68 taps re-tapped on every sample", 68, 0.0017f, 0.17f, 1.0f, 44100.0f, 0, false },
        { "128 taps from delay 0 at +24 dB", 128, 0.0f, 0.0336f, 15.85f, 0.0f, 0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Gives the peak of the last 48000 of 480000 samples, long after the loop has started, and
        // hands the loop gain out by reference. A new rig per call keeps the two runs independent,
        // and equal noise makes them comparable.
        auto peakOfLastSecond = [&] (float feedback, float& loopGain)
        {
            Rig rig (true, 2);
            rig.layout (c.taps, 1.0f, 1.0f, c.first, c.last);
            rig.spread (1.0f);
            rig.engine.setGainTarget (c.gain);
            rig.engine.setRandomDepth (c.depth);
            rig.engine.setVariationPeriod (c.period);
            rig.engine.setFeedback (feedback);

            const auto left = noise (480000, 5), right = noise (480000, 6);
            rig.run (left, &right, 1.0f);
            // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this
            // lambda has to return a float.
            EXPECT_TRUE (allFinite (rig.roles, 0x03));
            loopGain = rig.engine.getFeedbackGain();
            return std::max (peak (rig.roles[0], 432000), peak (rig.roles[1], 432000));
        };

        float open = 0.0f, loopGain = 1.0f;
        const auto withoutFeedback = peakOfLastSecond (0.0f, open);
        const auto withFeedback = peakOfLastSecond (1.0f, loopGain);

        // The limiter's headroom never exceeds 0.25, and a loud loop drains it.
        EXPECT_LT (loopGain, 0.25f);

        // A runaway loop is held at the feedback limit instead of overflowing.
        const auto bound = c.runaway ? (1.0f + TessilsEngine::feedbackLimit) * withoutFeedback : 2.0f * withoutFeedback + 1.0f;
        EXPECT_LT (withFeedback, bound) << "without feedback " << withoutFeedback;
    }
}

TEST (TessilsEngine, MatchesTheSampleBySampleModel)
{
    struct Change
    {
        // The earliest sample for the change, which waits for the next block start. The list has
        // to be in rising order, as one index walks through it.
        int at;
        // Has to set on the model whatever synchronise does not copy: gain, feedback, depth,
        // spread or period.
        std::function<void (Rig&, ReferenceTessils&)> apply;
    };

    struct Scenario
    {
        const char* name;
        bool stereo;
        int outputs, taps;
        float first, last, ampRatio, delRatio, depth;
        int period;
        float feedback, gain, mix;
        int length;
        std::vector<Change> changes;
    };

    auto setTaps = [] (int taps, float first, float last)
    {
        // Captures by value, since the returned function outlives the arguments. The model is left
        // alone because synchronise copies the layout to it.
        return [=] (Rig& rig, ReferenceTessils&)
        { rig.layout (taps, 1.1f, 0.95f, first, last); };
    };

    const Scenario scenarios[] = {
        { "mono into 2, past the end of the line", false, 2, 14, 0.0f, 0.03f, 0.7f, 1.2f, 2000.0f, 300, 0.6f, 1.2f, 0.8f, 280000, {} },
        { "stereo into 8, 128 taps", true, 8, 128, 0.0f, 0.02f, 1.0f, 1.0f, 0.0f, 0, 0.3f, 1.0f, 1.0f, 40000, { { 15000, [] (Rig& rig, ReferenceTessils& ref)
                                                                                                                  { rig.engine.setRandomDepth (500.0f); ref.depth = 500.0f; } },
                                                                                                                { 25000, setTaps (128, 0.0f, 0.05f) } } },
        { "stereo into 5, short gaps re-tapped all the time", true, 5, 32, 0.0f, 0.002f, 0.8f, 1.1f, 100.0f, 0, 0.9f, 1.0f, 0.9f, 30000, {} },
        { "mono into 6, delays beyond the line, count changes", false, 6, 64, 0.5f, 1.1f, 1.3f, 0.9f, 0.0f, 0, 0.5f, 1.0f, 1.0f, 30000, { { 8000, setTaps (10, 0.5f, 1.1f) }, { 16000, setTaps (128, 0.0f, 0.5f) } } },
        { "mono into 1, full feedback", false, 1, 2, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0, 1.0f, 2.0f, 1.0f, 20000, {} },
        { "stereo into 4, gain and spread changes", true, 4, 20, 0.01f, 0.03f, 0.6f, 1.4f, 5000.0f, 50, 0.8f, 0.5f, 0.6f, 30000, { { 10000, [] (Rig& rig, ReferenceTessils& ref)
                                                                                                                                     { rig.engine.setGainTarget (3.0f); ref.gainTarget = 3.0f; rig.spread (0.3f); ref.spread = 0.3f; } } } },
        { "mono into 7", false, 7, 16, 0.0f, 0.004f, 1.0f, 1.0f, 50.0f, 20, 0.7f, 1.0f, 0.5f, 20000, {} },
        { "stereo into 3", true, 3, 6, 0.0f, 0.001f, 1.9f, 0.6f, 0.0f, 0, 0.95f, 1.0f, 1.0f, 20000, {} },
    };

    // Uneven sizes, since pan glide and fade step go by block: a block of 1 fades in one step, one
    // of 7 in about six, one of 64 in about twenty. A round is 6061 samples, so even the shortest
    // scenario, 20000 samples long, meets all sizes.
    const int blockSizes[] = { 1, 7, 64, 333, 512, 2048, 3000, 31, 32, 33 };

    // The loops for any processor, and the wide ones where this one has them.
    std::vector<const TessilsKernels::Kernels*> kernelSets { &TessilsKernels::plainKernels() };

    if (const auto* wide = TessilsKernels::wideKernels())
        kernelSets.push_back (wide);

    for (const auto* kernels : kernelSets)
        for (const auto& s : scenarios)
        {
            SCOPED_TRACE (std::string (kernels->name) + " loops, " + s.name);

            Rig rig (s.stereo, s.outputs, *kernels);
            ReferenceTessils ref (1);

            rig.layout (s.taps, s.ampRatio, s.delRatio, s.first, s.last);
            rig.spread (1.0f);
            rig.engine.setGainTarget (s.gain);
            rig.engine.setFeedback (s.feedback);
            rig.engine.setRandomDepth (s.depth);
            rig.engine.setVariationPeriod (s.period);
            ref.gainTarget = s.gain;
            ref.feedback = s.feedback;
            ref.depth = s.depth;
            ref.setVariationPeriod (s.period);

            uint32_t seed = 99;

            // After every change both take the engine's layout and one random sequence.
            auto synchronise = [&]
            {
                // Copied after the change, because redrawn pans land in the engine and have to
                // reach the model. The common seed is needed as set-up may have drawn from the
                // rig's generator, but not from the model's.
                ref.copyLayout (rig.engine);
                rig.random.setSeed (++seed);
                ref.random.setSeed (seed);
            };

            synchronise();

            const auto left = noise (s.length, 11, 0.5f), right = noise (s.length, 12, 0.5f);
            Roles expected;

            for (auto& role : expected)
                role.assign ((size_t) s.length, sentinel);

            // Filled by hand here because run would refill the roles on every call.
            for (auto& role : rig.roles)
                role.assign ((size_t) s.length, sentinel);

            size_t nextChange = 0;
            int block = 0;

            for (int start = 0; start < s.length;)
            {
                // Starts follow the block sizes: a change due at 15000 is applied at 15087, the
                // first start at or after it. One change is taken per block.
                if (nextChange < s.changes.size() && start >= s.changes[nextChange].at)
                {
                    s.changes[nextChange++].apply (rig, ref);
                    synchronise();
                }

                const auto n = std::min (blockSizes[block++ % std::size (blockSizes)], s.length - start);
                float* pointers[8];

                for (int r = 0; r < 8; ++r)
                    pointers[r] = rig.roles[(size_t) r].data() + start;

                rig.engine.process (left.data() + start, s.stereo ? right.data() + start : nullptr, pointers, s.outputs, n, s.mix);

                // The model writes at the run's own offsets.
                Roles piece;

                for (auto& role : piece)
                    role.assign ((size_t) n, sentinel);

                ref.process (left.data() + start, s.stereo ? right.data() + start : nullptr, piece, s.outputs, n, s.mix);

                for (int r = 0; r < 8; ++r)
                    std::copy (piece[(size_t) r].begin(), piece[(size_t) r].end(), expected[(size_t) r].begin() + start);

                start += n;
            }

            const auto used = TessilsEngine::usedRoles (s.outputs, s.stereo);

            for (int r = 0; r < 8; ++r)
            {
                if (((used >> r) & 1) == 0)
                    continue;

                for (int i = 0; i < s.length; ++i)
                {
                    const auto e = expected[(size_t) r][(size_t) i];
                    // The allowance grows with the signal, 1e-4 near 0 and 4e-4 at 3, because sums
                    // taken in another order round differently in float. The first miss ends the
                    // whole test, further scenarios included.
                    ASSERT_NEAR (rig.roles[(size_t) r][(size_t) i], e, 1.0e-4f * (1.0f + std::abs (e))) << "role " << r << ", sample " << i;
                }
            }
        }
}
