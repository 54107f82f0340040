/*
 * Checks the two tables built from a curve: one gives the output for each position along the input
 * axis, the other gives each bin's shift, where 0 leaves the bin in place and −1 drops it. Curves
 * go through one shared builder and the results are compared with identities, hand-worked
 * positions or a separate reference calculation. Further tests feed in unsorted, crowded,
 * non-finite or miscounted points, and check that the point spacing is stable when applied twice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ReferenceTindral.h"
#include "TindralCurve.h"
#include "TindralTestSupport.h"

namespace
{
using TindralTest::curveOf;
using P = TindralParams;

// Both vectors hold one entry per bin; curve is indexed by axis position and remap by bin, so the
// two indices mean the same place only on the linear axis.
struct Tables
{
    std::vector<float> curve, remap;
};

Tables build (const TindralCurve& curve, int bins)
{
    // The builder outlives the call, so each build runs on whatever the previous curve and bin
    // count left in it. A build that failed to reset its state would show up as a mismatch in a
    // later case.
    static TindralCurveTables builder;
    Tables t { std::vector<float> ((size_t) bins), std::vector<float> ((size_t) bins) };
    builder.build (curve, bins, t.curve.data(), t.remap.data());
    return t;
}
} // namespace

TEST (TindralCurveTables, TheDefaultCurveMapsEveryBinToItself)
{
    for (int bins : { 128, 1024, 4096 })
    {
        const auto t = build (TindralCurve(), bins);
        EXPECT_EQ (t.curve[0], 0.0f);
        EXPECT_EQ (t.remap[0], -1.0f) << "bin 0 is dropped";

        for (int k = 1; k < bins; ++k)
        {
            // The identity's output equals its position as a fraction of the axis: entry 32 of 128
            // is 0.25.
            ASSERT_FLOAT_EQ (t.curve[(size_t) k], (float) k / (float) bins) << k;
            ASSERT_NEAR (t.remap[(size_t) k], 0.0f, 1.0e-6f) << k;
        }
    }
}

TEST (TindralCurveTables, TablesFollowTheirFormulas)
{
    struct Case
    {
        const char* name;
        TindralCurve curve;
    };

    // Pairs are input first, then output. The crowded case puts 0.3, 0.301 and 0.302 at 38.4 to
    // 38.7 of 128 positions, so no position falls between them; at 2048 bins they are about two
    // positions apart and each one shapes the table.
    const Case cases[] = {
        { "first point above 0", curveOf ({ { 0.25f, 0.25f }, { 1.0f, 1.0f } }) },
        { "beyond the top", curveOf ({ { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 1.0f } }) },
        { "falling, ending early", curveOf ({ { 0.1f, 0.9f }, { 0.4f, 0.2f }, { 0.7f, 0.5f } }) },
        { "points closer than a position", curveOf ({ { 0.0f, 0.0f }, { 0.3f, 0.3f }, { 0.301f, 0.9f }, { 0.302f, 0.1f }, { 1.0f, 1.0f } }) },
        { "log A straight", curveOf ({ { 0.0f, 0.0f }, { 0.5f, 0.8f }, { 1.0f, 1.0f } }, false, P::logAScale) },
        { "log B spline", curveOf ({ { 0.0f, 0.0f }, { 0.2f, 0.5f }, { 0.6f, 0.3f }, { 0.9f, 0.95f }, { 1.0f, 1.0f } }, true, P::logBScale) },
        { "spline overshooting [0, 1]", curveOf ({ { 0.0f, 0.0f }, { 0.1f, 1.0f }, { 0.2f, 0.0f }, { 1.0f, 1.0f } }, true) },
        { "two points splined stay straight", curveOf ({ { 0.2f, 0.1f }, { 0.8f, 0.7f } }, true) },
        { "not starting at output 0", curveOf ({ { 0.0f, 0.1f }, { 1.0f, 0.9f } }, true, P::logAScale) },
    };

    for (const auto& c : cases)
    {
        for (int bins : { 128, 2048 })
        {
            SCOPED_TRACE (std::string (c.name) + ", " + std::to_string (bins) + " bins");
            const auto t = build (c.curve, bins);
            const auto curve = ReferenceTindral::curveTable (c.curve, bins);
            // The reference remap is derived from the reference curve, not from the table under
            // test, so an error in t.curve cannot cancel itself out here.
            const auto remap = ReferenceTindral::remapTable (curve, bins, c.curve.scale);

            for (int k = 0; k < bins; ++k)
            {
                ASSERT_NEAR (t.curve[(size_t) k], curve[(size_t) k], 2.0e-6) << "position " << k;
                // The tolerance is absolute up to a magnitude of 1 and relative beyond it: a shift
                // of 5 may differ by 1.0e-5.
                ASSERT_NEAR (t.remap[(size_t) k], remap[(size_t) k], 2.0e-6 * std::max (1.0, std::abs (remap[(size_t) k]))) << "bin " << k;
            }
        }
    }
}

TEST (TindralCurveTables, StraightSegmentsLeaveOutTheLastInputTheSplineKeepsIt)
{
    constexpr int bins = 256;

    for (const auto spline : { false, true })
    {
        // With 256 bins the inputs 0.25, 0.5 and 0.75 land exactly on positions 64, 128 and 192,
        // so the edge entries can be tested without rounding.
        const auto t = build (curveOf ({ { 0.25f, 0.2f }, { 0.5f, 0.6f }, { 0.75f, 0.9f } }, spline), bins);
        SCOPED_TRACE (spline ? "spline" : "straight");

        EXPECT_EQ (t.curve[63], -1.0f) << "below the first input";
        EXPECT_NEAR (t.curve[64], 0.2f, 1.0e-6f) << "the first input";
        EXPECT_NEAR (t.curve[128], 0.6f, 1.0e-6f);
        EXPECT_EQ (t.curve[193], -1.0f) << "above the last input";

        if (spline)
            EXPECT_NEAR (t.curve[192], 0.9f, 1.0e-6f) << "the last input";
        else
            EXPECT_EQ (t.curve[192], -1.0f) << "the last input";

        // Bin 192 sits at position 192 here, so it is dropped exactly when the curve leaves out
        // its last input. Bin 10, at 0.039, lies below the first input in both forms.
        EXPECT_EQ (t.remap[192] == -1.0f, ! spline);
        EXPECT_EQ (t.remap[10], -1.0f);
    }
}

TEST (TindralCurveTables, TheLogAxesStartAtTheirMiddleAtASixthAndATwelfthOfNyquist)
{
    // A curve from input 0.5: the bins below that axis position are dropped.
    constexpr int bins = 1200;

    for (auto [scale, edge] : { std::pair { P::logAScale, bins / 6 }, { P::logBScale, bins / 12 } })
    {
        // 1200 divides evenly by 6 and by 12, which puts the edges at bins 200 and 100.
        const auto t = build (curveOf ({ { 0.5f, 0.5f }, { 1.0f, 1.0f } }, false, scale), bins);

        for (int k = 1; k < bins; ++k)
        {
            // The edge bin and its two neighbours are left unchecked, since rounding may put them
            // on either side: for log A these are bins 199 to 201.
            if (k < edge - 1)
            {
                ASSERT_EQ (t.remap[(size_t) k], -1.0f) << scale << ", bin " << k;
            }
            else if (k > edge + 1)
            {
                ASSERT_NEAR (t.remap[(size_t) k], 0.0f, 0.02f) << scale << ", bin " << k;
            }
        }
    }
}

TEST (TindralCurveTables, CurvesThatCannotBeSolvedAreCleanedFirst)
{
    const auto inf = std::numeric_limits<float>::infinity(), nan = std::nanf ("");
    constexpr int bins = 512;

    // Equal and unsorted inputs give what the sorted curve, pushed apart, gives.
    TindralCurveTables builder;
    // This test needs its own builder because it reads the cleaned points back from it after the
    // build.
    std::vector<float> curve (bins), remap (bins);
    builder.build (curveOf ({ { 0.6f, 0.4f }, { 0.0f, 0.0f }, { 0.6f, 0.9f }, { 0.6f, 0.1f }, { 1.0f, 1.0f } }, true), bins, curve.data(), remap.data());
    ASSERT_EQ (builder.getPointCount(), 5);
    // Points with equal inputs keep the order they were given in, 0.4, 0.9, 0.1, and each moves
    // 0.001 beyond the one before.
    const double inputs[] = { 0.0, 0.6, 0.601, 0.602, 1.0 }, outputs[] = { 0.0, 0.4, 0.9, 0.1, 1.0 };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR (builder.getInput (i), inputs[i], 1.0e-7) << i;
        // The cast through float gives the value the point really holds; 0.4 as a double would not
        // compare equal to it.
        EXPECT_EQ (builder.getOutput (i), (double) (float) outputs[i]) << i;
    }

    // The tolerance below is wide because the curve is steep here: it rises 0.5 over 0.001, so an
    // input that differs by 1.0e-7 moves the output by about 5.0e-5.
    const auto sorted = build (curveOf ({ { 0.0f, 0.0f }, { 0.6f, 0.4f }, { 0.601f, 0.9f }, { 0.602f, 0.1f }, { 1.0f, 1.0f } }, true), bins);

    for (int k = 0; k < bins; ++k)
        ASSERT_NEAR (curve[(size_t) k], sorted.curve[(size_t) k], 1.0e-4f) << k;

    // Whatever the points, every entry is −1 or a finite number.
    struct Case
    {
        const char* name;
        TindralCurve curve;
    };

    // Only the count is overwritten; 40 is above the 32 points a curve may have, and the points
    // themselves stay valid.
    auto tooMany = curveOf ({ { 0.0f, 0.0f }, { 1.0f, 1.0f } });
    tooMany.count = 40;
    auto negative = tooMany;
    negative.count = -3;
    auto allEqual = curveOf ({ { 0.5f, 0.2f }, { 0.5f, 0.4f }, { 0.5f, 0.6f }, { 0.5f, 0.8f } }, true, P::logBScale);

    const Case cases[] = {
        { "not finite", curveOf ({ { 0.0f, 0.0f }, { nan, 0.5f }, { 0.5f, inf }, { 1.0f, 1.0f } }, true) },
        { "one finite point", curveOf ({ { 0.0f, nan }, { 0.5f, 0.5f } }) },
        { "beyond [0, 1]", curveOf ({ { -3.0f, 7.0f }, { 0.5f, -2.0f }, { 1.0e30f, 1.0f } }, true) },
        { "all equal", allEqual },
        { "too many", tooMany },
        { "negative count", negative },
    };

    for (const auto& c : cases)
    {
        const auto t = build (c.curve, bins);

        for (int k = 0; k < bins; ++k)
        {
            // A NaN fails every one of these comparisons, so it is caught here as well.
            ASSERT_TRUE (t.curve[(size_t) k] == -1.0f || (t.curve[(size_t) k] >= 0.0f && t.curve[(size_t) k] <= 1.0f)) << c.name << ", position " << k;
            ASSERT_TRUE (std::isfinite (t.remap[(size_t) k])) << c.name << ", bin " << k;
        }
    }

    // The point with the NaN is discarded, which leaves one, and no segment can be drawn from
    // that.
    EXPECT_EQ (build (curveOf ({ { 0.0f, nan }, { 0.5f, 0.5f } }), bins).remap, std::vector<float> (bins, -1.0f)) << "fewer than two points drop every bin";
}

TEST (TindralPoints, CheckedPointsStayInRangeAndASecondCheckChangesNothing)
{
    // Crowded at both ends: spacing pushes the last point beyond 1 and the
    // steps back down are not the exact inverse of the steps up.
    const float inputs[] = { 0.0f, 0.0f, 0.0f, 0.003f, 1.0f, 1.0f };
    CurvePoint points[TindralPoints::slots] {};

    // A CurvePoint takes its output first and its input second, the reverse of the pairs given to
    // curveOf.
    for (int i = 0; i < 6; ++i)
        points[i] = { 0.5f, inputs[i], 0 };

    // At a spacing of 0.001 the inputs go up as 0, 0.001, 0.002, 0.003, 1, 1.001; the last is then
    // brought back to 1 and the one before it to about 0.999.
    ASSERT_TRUE (TindralPoints::check (points, 6));

    CurvePoint again[TindralPoints::slots];
    std::copy (std::begin (points), std::end (points), again);
    ASSERT_TRUE (TindralPoints::check (again, 6));

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_GE (points[i].input, 0.0f) << i;
        EXPECT_LE (points[i].input, 1.0f) << i;
        // Exact equality is intended: a point that drifted by even one float step per check would
        // keep changing each time a curve is checked again.
        EXPECT_EQ (again[i].input, points[i].input) << i;

        // The slack covers float rounding, because two inputs near 1 cannot be exactly one spacing
        // apart.
        if (i > 0)
            EXPECT_GT (points[i].input - points[i - 1].input, TindralPoints::minimumSpacing - 1.0e-6f) << i;
    }
}
