#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ReferenceTindral.h"
#include "TindralSpline.h"

namespace
{
struct Points
{
    std::vector<double> x, y;
};

// A curve of eight points with uneven gaps, rising and falling.
const Points wavy { { 0.0, 0.05, 0.2, 0.21, 0.5, 0.7, 0.95, 1.0 }, { 0.0, 0.3, 0.1, 0.15, 0.9, 0.2, 0.6, 1.0 } };
} // namespace

TEST (TindralSpline, TwoPointsAreTheStraightLineAndExtendBeyondTheEnds)
{
    const double x[] = { 0.0, 1.0 }, y[] = { 0.0, 1.0 };
    TindralSpline spline (x, y, 2);
    int hint = 0;

    for (auto u : { 0.0, 0.3, 0.75, 1.0, 1.5, -0.5 })
        EXPECT_NEAR (spline.evaluate (u, hint), u, 1.0e-15) << u;

    EXPECT_EQ (spline.getSecondDerivative (0), 0.0);
    EXPECT_EQ (spline.getSecondDerivative (1), 0.0);
}

TEST (TindralSpline, ThreePointsMakeASymmetricArch)
{
    const double x[] = { 0.0, 0.5, 1.0 }, y[] = { 0.0, 1.0, 0.0 };
    TindralSpline spline (x, y, 3);

    EXPECT_DOUBLE_EQ (spline.getSecondDerivative (1), -12.0);
    EXPECT_EQ (spline.getSecondDerivative (0), 0.0);
    EXPECT_EQ (spline.getSecondDerivative (2), 0.0);

    int hint = 0;
    EXPECT_NEAR (spline.evaluate (0.25, hint), 0.6875, 1.0e-14);

    for (auto d : { 0.01, 0.1, 0.25, 0.4, 0.5 })
    {
        int left = 0, right = 0;
        EXPECT_NEAR (spline.evaluate (0.5 - d, left), spline.evaluate (0.5 + d, right), 1.0e-14) << d;
    }
}

TEST (TindralSpline, FollowsTheTextbookSplineAndReturnsEveryPointExactly)
{
    TindralSpline spline (wavy.x.data(), wavy.y.data(), (int) wavy.x.size());
    const auto n = (int) wavy.x.size();

    // One hint for a rising pass, as the table rebuild uses it.
    int hint = 0;

    for (int i = 0; i <= 1000; ++i)
    {
        const auto u = i / 1000.0;
        ASSERT_NEAR (spline.evaluate (u, hint), ReferenceTindral::splineAt (wavy.x, wavy.y, u), 1.0e-12) << u;
    }

    // Each point, whichever neighbouring segment the hint names, or none.
    for (int i = 0; i < n; ++i)
        for (int h : { i, i + 1, 0, 99 })
        {
            int hintHere = h;
            EXPECT_NEAR (spline.evaluate (wavy.x[(size_t) i], hintHere), wavy.y[(size_t) i], 1.0e-14) << "point " << i << ", hint " << h;
        }

    // New points in the same storage: nothing of the old solve stays.
    const double x[] = { 0.0, 0.5, 1.0 }, y[] = { 0.0, 1.0, 0.0 };
    ASSERT_TRUE (spline.setPoints (x, y, 3));
    EXPECT_NEAR (spline.evaluate (0.25, hint), 0.6875, 1.0e-14);
}

TEST (TindralSpline, AHintOfZeroBisectsAndKeepsTheSegmentsNumber)
{
    const auto n = (int) wavy.x.size();

    struct Case
    {
        double x;
        int startHint, segment;
    };

    const Case cases[] = {
        { 0.01, 0, 1 },
        { 0.205, 0, 3 },
        { 0.6, 0, 5 },
        { 0.97, 0, 7 },
        { 0.6, 2, 5 }, // a hint that names another segment
        { 0.6, -3, 5 },
        { 0.6, 40, 5 },
        { 0.3, 5, 4 },
        { -0.2, 0, 1 }, // below the first point: the first cubic
        { 0.6, 5, 5 }, // the hint's own segment
    };

    for (const auto& c : cases)
    {
        TindralSpline fresh (wavy.x.data(), wavy.y.data(), n);
        int hint = c.startHint;
        const auto v = fresh.evaluate (c.x, hint);
        EXPECT_EQ (hint, c.segment) << c.x << " from hint " << c.startHint;

        // The segment's cubic, extended below the first point.
        EXPECT_NEAR (v, ReferenceTindral::splineAt (wavy.x, wavy.y, c.x), 1.0e-12) << c.x;
    }

    // At or beyond the last point the last segment serves and the hint stays.
    TindralSpline fresh (wavy.x.data(), wavy.y.data(), n);
    int hint = 0;
    EXPECT_NEAR (fresh.evaluate (1.0, hint), 1.0, 1.0e-14);
    EXPECT_EQ (hint, 0);
}

TEST (TindralSpline, RefusesPointsItCannotSolve)
{
    const double nan = std::nan ("");
    const std::vector<Points> bad {
        { { 0.0, 0.5, 0.5, 1.0 }, { 0.0, 1.0, 0.0, 1.0 } }, // equal inputs
        { { 0.0, 0.6, 0.5, 1.0 }, { 0.0, 1.0, 0.0, 1.0 } }, // falling
        { { 0.0, nan, 1.0 }, { 0.0, 1.0, 0.0 } },
        { { 0.0, 0.5, 1.0 }, { 0.0, HUGE_VAL, 0.0 } },
        { { 0.0 }, { 0.0 } },
        { std::vector<double> (33, 0.0), std::vector<double> (33, 0.0) },
    };

    for (const auto& p : bad)
    {
        TindralSpline spline;
        EXPECT_FALSE (spline.setPoints (p.x.data(), p.y.data(), (int) p.x.size())) << p.x.size() << " points";
        EXPECT_EQ (spline.getCount(), 0);
        int hint = 0;
        EXPECT_EQ (spline.evaluate (0.5, hint), 0.0);
    }
}
