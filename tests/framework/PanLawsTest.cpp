/*
 * Checks the pan laws, which turn a position from −1 to 1 into one gain per output, and the
 * helpers that draw random positions for them. Small wrappers run each law on an array of eight
 * gains prefilled with a marker, so a test sees both what a law wrote and what it left alone. Laws
 * that close into a circle share a table of slots and full positions, and the sweep tests loop
 * over it. The random tests run a second generator from the same seed to work out the expected
 * draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "dsp/PanLaws.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
using Gains = std::array<float, 8>;

// Far outside the range of a gain, so a slot still at 42 was not written.
constexpr float untouched = 42.0f;
// The floor the laws leave in a muted slot instead of 0. It matters where gains are compared
// exactly, and it lies below the 1e-12 at which the sweep counts a slot as sounding.
constexpr float silent = 1.0e-13f;

Gains filled (float value = untouched)
{
    Gains g;
    g.fill (value);
    return g;
}

// Slot 1 is skipped and keeps the marker, so the four gains sit in the same slots, with the same
// full positions, as in the five-output law.
Gains four (float p)
{
    auto g = filled();
    panFourChannels (p, &g[0], &g[2], &g[3], &g[4]);
    return g;
}

Gains five (float p)
{
    auto g = filled();
    panFiveChannels (p, &g[0], &g[1], &g[2], &g[3], &g[4]);
    return g;
}

Gains eight (float p)
{
    auto g = filled();
    panEightChannels (p, &g[0], &g[1], &g[2], &g[3], &g[4], &g[5], &g[6], &g[7]);
    return g;
}

// Writes slots 0 and 2 only, the slots the two-output case of randomPan fills.
Gains two (float p)
{
    auto g = filled();
    panTwoChannels (p, g[0], g[2]);
    return g;
}

struct Law
{
    const char* name;
    std::function<Gains (float)> pan;
    std::vector<int> slots; // the slots the law writes
    // Runs parallel to `slots`: at fullPosition[i] the gain in slots[i] is 1 and the law's other
    // gains are near 0.
    std::vector<float> fullPosition; // per slot of `slots`
};

// The two-channel law is left out because its ends do not meet: slot 0 is full at −1 and slot 2
// has taken over towards 1.
const std::vector<Law>& circularLaws()
{
    static const std::vector<Law> laws {
        { "four", four, { 0, 2, 3, 4 }, { -0.25f, 0.25f, -0.75f, 0.75f } },
        { "five", five, { 0, 1, 2, 3, 4 }, { -0.25f, 0.0f, 0.25f, -0.75f, 0.75f } },
        { "eight", eight, { 0, 1, 2, 3, 4, 5, 6, 7 }, { -0.125f, -0.625f, 0.125f, -0.875f, 0.875f, 0.625f, -0.375f, 0.375f } },
    };
    return laws;
}
} // namespace

//==============================================================================
TEST (PanLaws, NamedPositions)
{
    struct Case
    {
        Gains actual, expected;
    };

    const float u = untouched, s = silent;
    // Halfway between two full positions both neighbours get 0.5: five at −0.125 lies between slot
    // 0 (−0.25) and slot 1 (0). The two-channel law gives slot 2 (p + 1) / 2, so 0.5 gives 0.75.
    const Case cases[] = {
        { five (0.0f), { s, 1, 0, s, s, u, u, u } },
        { five (-1.0f), { s, s, s, 0.5f, 0.5f, u, u, u } },
        { five (1.0f), { s, s, s, 0.5f, 0.5f, u, u, u } },
        { five (-0.125f), { 0.5f, 0.5f, s, s, s, u, u, u } },
        { four (0.0f), { 0.5f, u, 0.5f, s, s, u, u, u } },
        { four (-1.0f), { s, u, s, 0.5f, 0.5f, u, u, u } },
        { four (0.5f), { s, u, 0.5f, s, 0.5f, u, u, u } },
        { eight (0.0f), { 0.5f, s, 0.5f, s, s, s, s, s } },
        { eight (-1.0f), { s, s, s, 0.5f, 0.5f, s, s, s } },
        { eight (0.999999f), { s, s, s, 0.5f, 0.5f, s, s, s } },
        { eight (-0.5f), { s, 0.5f, s, s, s, s, 0.5f, s } },
        { two (-1.0f), { 1, u, 0, u, u, u, u, u } },
        { two (0.0f), { 0.5f, u, 0.5f, u, u, u, u, u } },
        { two (0.5f), { 0.25f, u, 0.75f, u, u, u, u, u } },
    };

    // The tolerance makes `s` and 0 equal here, but a marker slot that was written fails by about
    // 41.
    for (size_t i = 0; i < std::size (cases); ++i)
        for (int slot = 0; slot < 8; ++slot)
            EXPECT_NEAR (cases[i].actual[slot], cases[i].expected[slot], 1.0e-5f) << "case " << i << " slot " << slot;
}

TEST (PanLaws, EachSlotIsFullAtItsPositionAlone)
{
    for (const auto& law : circularLaws())
    {
        for (size_t i = 0; i < law.slots.size(); ++i)
        {
            const auto g = law.pan (law.fullPosition[i]);

            for (size_t j = 0; j < law.slots.size(); ++j)
            {
                const auto expected = i == j ? 1.0f : 0.0f;
                EXPECT_NEAR (g[law.slots[j]], expected, 1.0e-6f) << law.name << " at " << law.fullPosition[i] << " slot " << law.slots[j];
            }
        }
    }
}

TEST (PanLaws, SweepsAreContinuousCrossfadesAroundTheCircle)
{
    for (const auto& law : circularLaws())
    {
        auto previous = law.pan (-1.0f);

        for (int step = 1; step <= 2000; ++step)
        {
            const auto p = -1.0f + (float) step / 1000.0f;
            const auto g = law.pan (p);

            float sum = 0;
            int active = 0;

            for (auto slot : law.slots)
            {
                EXPECT_GE (g[slot], 0.0f) << law.name << " p " << p;
                // A straight fade between neighbours 0.25 apart moves 0.004 per step of 0.001, so
                // the limit leaves room for slope but catches a jump.
                EXPECT_LT (std::abs (g[slot] - previous[slot]), 0.0101f) << law.name << " jumps at p " << p;
                sum += g[slot];
                active += g[slot] > 1.0e-12f ? 1 : 0;
            }

            EXPECT_NEAR (sum, 1.0f, 1.0e-5f) << law.name << " p " << p;
            // At most two, not exactly two: at a full position one slot sounds alone.
            EXPECT_LE (active, 2) << law.name << " p " << p;

            for (int slot = 0; slot < 8; ++slot)
            {
                if (std::find (law.slots.begin(), law.slots.end(), slot) == law.slots.end())
                {
                    EXPECT_EQ (g[slot], untouched) << law.name;
                }
            }

            previous = g;
        }

        // −1 and 1 are one point.
        const auto atMinus = law.pan (-1.0f), atPlus = law.pan (1.0f);
        for (auto slot : law.slots)
            EXPECT_NEAR (atMinus[slot], atPlus[slot], 1.0e-6f) << law.name;
    }
}

// Whole arrays are compared with a fresh one, so a single written gain would fail.
TEST (PanLaws, FourAndFiveOutputLawsLeaveGainsAbovePositionOne)
{
    EXPECT_EQ (four (1.01f), filled());
    EXPECT_EQ (five (1.5f), filled());
}

// Counts below 4 fall to the two-channel law, 5 and 7 to the five-output law, and 16 to the
// eight-output law.
TEST (PanLaws, RandomPanChoosesTheLawByOutputCount)
{
    struct Case
    {
        int numOutputs;
        Gains expected; // spread 0: the position is always 0
    };

    const float u = untouched, s = silent;
    const Case cases[] = {
        { 0, { 0.5f, u, 0.5f, u, u, u, u, u } },
        { 2, { 0.5f, u, 0.5f, u, u, u, u, u } },
        { 3, { 0.5f, u, 0.5f, u, u, u, u, u } },
        { 4, { 0.5f, u, 0.5f, s, s, u, u, u } },
        { 5, { s, 1, 0, s, s, u, u, u } },
        { 7, { s, 1, 0, s, s, u, u, u } },
        { 8, { 0.5f, s, 0.5f, s, s, s, s, s } },
        { 16, { 0.5f, s, 0.5f, s, s, s, s, s } },
    };

    Random15 random;

    for (const auto& c : cases)
    {
        auto g = filled();
        randomPan (random, 0.0f, c.numOutputs, g.data());
        // Exact equality, so here the 1e-13 floor and a true 0 are told apart.
        EXPECT_EQ (g, c.expected) << c.numOutputs << " outputs";
    }
}

TEST (PanLaws, RandomPanDrawsUniformPositionsWithinTheSpread)
{
    // Both generators stay in step only if randomPan takes one draw per call.
    Random15 random (7), twin (7);
    float lowest = 1, highest = -1;

    for (int i = 0; i < 20000; ++i)
    {
        auto g = filled();
        randomPan (random, 0.5f, 2, g.data());

        // Inverts the two-channel law: a gain of 0.75 in slot 2 means position 0.5.
        const auto p = g[2] * 2.0f - 1.0f;
        lowest = std::min (lowest, p);
        highest = std::max (highest, p);

        // A unit draw of 0 gives +0.5 and one near 1 gives almost −0.5, so larger draws move
        // towards slot 0.
        const auto expected = (1.0f - 2.0f * randomUnit (twin)) * 0.5f;
        ASSERT_NEAR (p, expected, 1.0e-5f);
    }

    EXPECT_GE (lowest, -0.5f);
    EXPECT_LE (highest, 0.5f);
    // The draws must also come close to both ends, or a spread that is too narrow would pass.
    EXPECT_LT (lowest, -0.49f);
    EXPECT_GT (highest, 0.49f);
}

TEST (PanLaws, RandomPanPairDrawsOnePositionForEachArray)
{
    for (int numOutputs : { 2, 4, 5, 8 })
    {
        Random15 random (99), twin (99);
        auto a = filled(), b = filled(), expectedA = filled(), expectedB = filled();

        randomPanPair (random, 1.0f, numOutputs, a.data(), b.data());
        // The order matters: the first draw belongs to the first array, the second to the other.
        randomPan (twin, 1.0f, numOutputs, expectedA.data());
        randomPan (twin, 1.0f, numOutputs, expectedB.data());

        EXPECT_EQ (a, expectedA) << numOutputs;
        EXPECT_EQ (b, expectedB) << numOutputs;
        EXPECT_NE (a, b) << "two independent positions";
    }
}

// The divisor is the rounded 1.414, not the exact root, so 1.414 must come out as 1.
TEST (PanLaws, ScaleByInverseSqrt2DividesBothArrays)
{
    Gains a, b;
    for (int i = 0; i < 8; ++i)
    {
        a[i] = (float) i;
        b[i] = 1.414f;
    }

    scaleByInverseSqrt2 (a.data(), b.data());

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ (a[i], (float) i / 1.414f);
        EXPECT_FLOAT_EQ (b[i], 1.0f);
    }
}
