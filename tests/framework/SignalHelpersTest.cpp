/*
 * Compares the signal helpers with known values, with their own inverses, or with a second random
 * generator started from the same seed. The generator tests depend on both sides making the same
 * number of draws in the same order, since one extra draw would shift what follows. The smoother
 * is stepped until it reports its target, with its direction and step size watched on the way.
 * Tests share no objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "dsp/SignalHelpers.h"
#include "dsp/Smoother.h"
#include "platform/Random15.h"

//==============================================================================
TEST (SignalHelpers, DecibelsAndGain)
{
    struct Case
    {
        float dB, gain;
    };

    // -6 dB is 10 to the power of -6/20, or 0.501187. The last case is the lowest level that still
    // has a gain.
    const Case cases[] = {
        { 0.0f, 1.0f },
        { -20.0f, 0.1f },
        { 20.0f, 10.0f },
        { -6.0f, 0.501187f },
        { -120.0f, 1.0e-6f },
    };

    for (const auto& c : cases)
    {
        // The tolerance scales with the gain, so 1e-6 is held to the same relative accuracy as 10.
        EXPECT_NEAR (decibelsToGain (c.dB), c.gain, c.gain * 1.0e-5f) << c.dB;
        EXPECT_NEAR (gainToDecibels (c.gain), c.dB, 1.0e-3f) << c.gain;
    }

    // The cut is just below -120 dB: that level still gives 1e-6, while -120.01 gives exactly 0.
    EXPECT_EQ (decibelsToGain (-120.01f), 0.0f);
    EXPECT_EQ (decibelsToGain (-121.0f), 0.0f);
    EXPECT_EQ (gainToDecibels (0.0f), -120.0f);
    EXPECT_EQ (gainToDecibels (-0.5f), -120.0f) << "a negative gain has no level, and must not give NaN";
    EXPECT_NEAR (gainToDecibels (1.0e-9f), -180.0f, 1.0e-3f) << "only exact silence is floored";
}

TEST (SignalHelpers, ExpCurveAndItsInverse)
{
    for (float k : { 0.5f, 1.0f, 9.0f, 20.0f, 300.0f })
    {
        EXPECT_EQ (unitToExpCurve (1.0f, k), 1.0f) << k;
        // Inputs below 0.001 give 0 instead of the curve's small positive value.
        EXPECT_EQ (unitToExpCurve (0.0009f, k), 0.0f) << k;
        EXPECT_EQ (unitToExpCurve (-1.0f, k), 0.0f) << k;
        EXPECT_TRUE (std::isfinite (unitToExpCurve (0.5f, k))) << k;

        for (float x : { 0.001f, 0.1f, 0.5f, 0.9f })
        {
            // A steep curve can underflow and then has no inverse to test. With k at 300, x = 0.5
            // gives 2^-150, which is 0 in a float, while x = 0.9 gives 2^-30 and is tested.
            if (unitToExpCurve (x, k) > 1.0e-30f)
            {
                EXPECT_NEAR (expCurveToUnit (unitToExpCurve (x, k), k), x, 1.0e-4f) << k << " " << x;
            }
        }
    }

    EXPECT_FLOAT_EQ (unitToExpCurve (0.5f, 9.0f), std::pow (2.0f, -4.5f));
    EXPECT_FLOAT_EQ (unitToExpCurve (0.001f, 9.0f), std::pow (2.0f, 9.0f * 0.001f - 9.0f));

    // The inverse of the curve's floor, and of a flat curve, are numbers, not NaN or infinity.
    EXPECT_EQ (expCurveToUnit (0.0f, 9.0f), 0.0f);
    EXPECT_EQ (expCurveToUnit (-1.0f, 9.0f), 0.0f);
    // With k at 0 the curve is 1 for every x, so no single x belongs to 0.5; the result is fixed
    // at 1.
    EXPECT_EQ (expCurveToUnit (0.5f, 0.0f), 1.0f);
}

TEST (SignalHelpers, RandomDrawsFollowTheGenerator)
{
    Random15 random (3), twin (3);
    float lowest = 1, highest = 0;

    for (int i = 0; i < 100000; ++i)
    {
        const auto x = randomUnit (random);
        ASSERT_EQ (x, (float) twin.next() / 32767.0f);
        lowest = std::min (lowest, x);
        highest = std::max (highest, x);
    }

    // Both ends belong to the range, since the draw is divided by 32767. 100000 draws are about
    // three for each of the 32768 possible values.
    EXPECT_EQ (lowest, 0.0f);
    EXPECT_EQ (highest, 1.0f);

    Random15 centred (5), reference (5);
    for (int i = 0; i < 1000; ++i)
    {
        const auto y = randomCentred (centred);
        ASSERT_EQ (y, randomUnit (reference) - 0.5f);
        ASSERT_GE (y, -0.5f);
        ASSERT_LE (y, 0.5f);
    }
}

TEST (SignalHelpers, RandomRunGivesTheGeneratorsSequence)
{
    // The run draws from one generator while the twin makes the same draws singly, as the
    // reference.
    Random15 random (9), twin (9);

    // Draws and skips of a run, then the generator goes on after them.
    for (const auto skipped : { 0, 1, 2, 7, 1000, 65539, -3 })
    {
        Random15::Run run (random);

        for (int i = 0; i < 5; ++i)
            ASSERT_EQ (run.nextUnit(), randomUnit (twin));

        run.skip (skipped);

        // For -3 this loop makes no draws, so a negative skip must leave the run where it was.
        for (int i = 0; i < skipped; ++i)
            twin.next();

        // The generator passed in must stand at the run's position, and the run must go on after
        // the draw made here. A failed ASSERT leaves only the lambda.
        run.withGenerator ([&] (Random15& generator)
                           { ASSERT_EQ (generator.next(), twin.next()); });

        ASSERT_EQ (run.next(), twin.next()) << skipped;
        // The run hands its position back before the generator is used directly again.
        run.giveBack();
        ASSERT_EQ (random.next(), twin.next()) << skipped;
    }
}

TEST (Smoother, ArrivesAtItsTargetWithoutStallingOrJumping)
{
    for (const auto& [from, to, rate] : { std::tuple { 0.0, 1.0, 0.0005 }, std::tuple { 1.0, 0.0, 0.001 }, std::tuple { 0.3, 0.7, 0.005 }, std::tuple { 500.0, 100.0, 0.0001 } })
    {
        SCOPED_TRACE (testing::Message() << from << " to " << to << " at " << rate);
        Smoother smoother (rate, from);
        auto previous = from;
        auto largestStep = 0.0;
        int steps = 0;

        // The step limit ends the loop if a glide stalls, and the check of the final value then
        // fails.
        while (! smoother.isAt (to) && steps < 10000000)
        {
            const auto v = smoother.next (to);
            EXPECT_TRUE ((to > from) ? v >= previous : v <= previous) << "never overshoots back";
            largestStep = std::max (largestStep, std::abs (v - previous));
            previous = v;
            ++steps;
        }

        // A single-precision glide stalls short of 1 at 0.99994 (0.0005 per
        // step); this one reaches the target, and its last step is as small
        // as the others.
        EXPECT_EQ (smoother.getValue(), to);
        EXPECT_LT (std::abs (to - previous), 1.0e-9);
        // The bound is the first step, the whole distance times the rate: from 500 to 100 at
        // 0.0001 that is 0.04. The last factor leaves room for rounding.
        EXPECT_LE (largestStep, std::abs (to - from) * rate * 1.0000001);
    }

    // A block at its target is filled at once; scale multiplies each value.
    Smoother held (0.001, 0.5);
    float out[4];
    held.fill (0.5, out, 4, 2.0f);
    EXPECT_EQ (out[3], 1.0f);
}
