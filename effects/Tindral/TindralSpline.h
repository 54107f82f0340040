#pragma once

#include <array>

/*  The natural cubic spline through the points of the remapping curve, in
    double precision: second derivative 0 at both ends, one cubic per
    segment between neighbouring points, the first and last cubics
    extrapolated beyond the ends.

    Its storage holds the largest curve, 32 points, and is part of the
    object: the table rebuilder keeps one spline and refills it for every
    rebuild, so nothing is ever allocated. The system for the second
    derivatives is solved on the first evaluation after new points, not
    before. One thread at a time.
*/
class TindralSpline
{
public:
    static constexpr int maxPoints = 32;

    /** An empty spline, which evaluates to 0. */
    TindralSpline() noexcept = default;

    /** setPoints of these. */
    TindralSpline (const double* x, const double* y, int count) noexcept;

    /** Copies count points, 2 … maxPoints, whose x values rise strictly and
        which are all finite; false, and an empty spline, for any others.
        The solve waits for the first evaluation. */
    bool setPoints (const double* x, const double* y, int count) noexcept;

    int getCount() const noexcept { return count; }

    /** The value at x. hint is the caller's 1-based segment number, kept
        between calls: when it names the segment that holds x, that one is
        used at once; otherwise the segment is found by bisection and hint
        takes its number. At or beyond the last point the last segment is
        used (and hint left alone). */
    double evaluate (double x, int& hint) noexcept;

    /** The second derivative at point i (0 at both ends). */
    double getSecondDerivative (int i) noexcept;

private:
    void solve() noexcept;

    std::array<double, maxPoints> xs {}, ys {}, cubic {}, quadratic {}, linear {};
    int count = 0;
    bool computed = false;
};
