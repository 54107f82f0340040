/*
 * Fits a smooth curve through a small set of points and evaluates it. setPoints checks and copies
 * the points, and the first evaluate or getSecondDerivative after that runs solve, which fills the
 * coefficient arrays and sets computed. Each segment is a cubic in the distance from its left
 * point, with ys as the constant term.
 */
#include "TindralSpline.h"

#include <cmath>

TindralSpline::TindralSpline (const double* x, const double* y, int n) noexcept
{
    setPoints (x, y, n);
}

bool TindralSpline::setPoints (const double* x, const double* y, int n) noexcept
{
    // Emptied first, because the loop below may overwrite some stored points before it meets one
    // it rejects; count then stays 0.
    count = 0;
    computed = false;

    if (x == nullptr || y == nullptr || n < 2 || n > maxPoints)
        return false;

    for (int i = 0; i < n; ++i)
    {
        // Equal or falling x would divide by a zero or negative width.
        if (! std::isfinite (x[i]) || ! std::isfinite (y[i]) || (i > 0 && ! (x[i] > x[i - 1])))
            return false;

        xs[(size_t) i] = x[i];
        ys[(size_t) i] = y[i];
    }

    count = n;
    return true;
}

void TindralSpline::solve() noexcept
{
    // The tridiagonal system of the interior second derivatives M(1) … M(n − 2),
    // eliminated forward without pivoting (it is diagonally dominant) and
    // substituted back.
    const auto n = count;
    // m[0] and m[n − 1] are never assigned, so their initial 0 supplies the natural end condition.
    std::array<double, maxPoints> h {}, sub {}, diagonal {}, super {}, rhs {}, m {};

    for (int i = 0; i + 1 < n; ++i)
        h[(size_t) i] = xs[(size_t) i + 1] - xs[(size_t) i];

    for (int i = 1; i + 1 < n; ++i)
    {
        const auto u = (size_t) i;
        sub[u] = h[u - 1];
        diagonal[u] = 2.0 * (h[u - 1] + h[u]);
        super[u] = h[u];
        // For (0, 0), (1, 1), (2, 0) the one interior row has diagonal 4 and right side 6 × (−1 −
        // 1) = −12, so M(1) = −3.
        rhs[u] = 6.0 * ((ys[u + 1] - ys[u]) / h[u] - (ys[u] - ys[u - 1]) / h[u - 1]);
    }

    for (int i = 2; i + 1 < n; ++i)
    {
        const auto u = (size_t) i;
        const auto factor = sub[u] / diagonal[u - 1];
        diagonal[u] -= factor * super[u - 1];
        rhs[u] -= factor * rhs[u - 1];
    }

    // Two points leave no interior unknown: m stays 0 and the segment becomes a straight line.
    if (n > 2)
    {
        m[(size_t) n - 2] = rhs[(size_t) n - 2] / diagonal[(size_t) n - 2];

        for (int i = n - 3; i >= 1; --i)
            m[(size_t) i] = (rhs[(size_t) i] - super[(size_t) i] * m[(size_t) i + 1]) / diagonal[(size_t) i];
    }

    for (int j = 0; j + 1 < n; ++j)
    {
        const auto u = (size_t) j;
        cubic[u] = (m[u + 1] - m[u]) / (6.0 * h[u]);
        quadratic[u] = m[u] / 2.0;
        linear[u] = (ys[u + 1] - ys[u]) / h[u] - (2.0 * h[u] * m[u] + h[u] * m[u + 1]) / 6.0;
    }

    computed = true;
}

double TindralSpline::evaluate (double x, int& hint) noexcept
{
    const auto n = count;

    if (n < 2)
        return 0.0;

    if (! computed)
        solve();

    int j;

    if (x >= xs[(size_t) n - 1])
    {
        j = n - 2;
    }
    else if (hint >= 1 && hint <= n - 1 && xs[(size_t) hint - 1] <= x && x <= xs[(size_t) hint])
    {
        j = hint - 1;
    }
    else
    {
        // Bisects over 1-based point numbers. With x values 0, 1, 2, 3 and x = 1.5, high drops to
        // 3, low rises to 2, and hint = 2 gives j = 1. An x below the first point leaves low at 1,
        // so the first cubic is extrapolated with a negative t.
        int low = 1, high = n + 1;
        hint = 1;

        while (low + 1 < high)
        {
            const auto mid = (low + high) / 2;

            if (xs[(size_t) mid - 1] > x)
            {
                high = mid;
            }
            else
            {
                low = mid;
                hint = mid;
            }
        }

        // Only a NaN x gets past the last point here.
        j = low - 1 < n - 1 ? low - 1 : n - 2;
    }

    const auto u = (size_t) j;
    const auto t = x - xs[u];
    return ((cubic[u] * t + quadratic[u]) * t + linear[u]) * t + ys[u];
}

double TindralSpline::getSecondDerivative (int i) noexcept
{
    if (i < 0 || i >= count)
        return 0.0;

    if (! computed)
        solve();

    // b(j) = M(j) / 2; the last point's is the natural end's 0.
    return i < count - 1 ? 2.0 * quadratic[(size_t) i] : 0.0;
}
