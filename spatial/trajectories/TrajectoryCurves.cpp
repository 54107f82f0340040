#include "TrajectoryStore.h"

#include <algorithm>
#include <cstring>

/*  Resampling a record into a curve of 1024 points at an even step along
    its path (the jumps after end marks take no length), as a polyline or,
    for a record of at most 64 points with an order, as cubic segments whose
    handles follow the neighbouring points. */

namespace
{
struct Vec
{
    float x, y, z;
};

Vec operator- (const TrajectoryPoint& a, const TrajectoryPoint& b) noexcept { return { a.x - b.x, a.y - b.y, a.z - b.z }; }
TrajectoryPoint operator+ (const TrajectoryPoint& p, const Vec& v) noexcept { return { p.x + v.x, p.y + v.y, p.z + v.z, p.end }; }
TrajectoryPoint operator- (const TrajectoryPoint& p, const Vec& v) noexcept { return { p.x - v.x, p.y - v.y, p.z - v.z, p.end }; }

double distance (const TrajectoryPoint& a, const TrajectoryPoint& b) noexcept
{
    const auto v = b - a;
    return std::sqrt ((double) v.x * v.x + (double) v.y * v.y + (double) v.z * v.z);
}

TrajectoryPoint lerp (const TrajectoryPoint& a, const TrajectoryPoint& b, float t) noexcept
{
    return { a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t, a.z * (1.0f - t) + b.z * t, 0.0f };
}

/** The walk along a record's points, with the handles of its smooth form. */
class CurveWalk
{
public:
    CurveWalk (const TrajectoryPoint* pointsToUse, int numPoints, bool isClosed, float orderToUse, bool isSmooth) noexcept
        : P (pointsToUse), n (numPoints), closed (isClosed), order (orderToUse), smooth (isSmooth)
    {
        if (n >= 2)
        {
            s = distance (P[0], P[1]);

            if (smooth)
            {
                c1 = P[0] + handle (1, closed ? n - 2 : 0);
                endHandle = handleAtEndOf (0);
                c2 = P[1] - endHandle;
            }
        }
    }

    void build (TrajectoryPoint* out, double step) noexcept
    {
        constexpr int N = TrajectoryStore::curveSize;
        out[0] = P[0];
        auto d = step;
        int j = 1;

        auto fill = [&] (const TrajectoryPoint& p)
        {
            for (; j < N; ++j)
                out[j] = p;
        };

        while (j < N)
        {
            if (k > n - 2)
            {
                // No segment left: the rest stays on the last point.
                fill (P[n - 1]);
                break;
            }

            if (s > d)
            {
                out[j++] = at ((float) (d / s));
                d += step;
            }
            else if (P[k + 1].end == 0.0f)
            {
                // A joint: on to the next segment, the same output index again.
                d -= s;
                ++k;

                if (k <= n - 2)
                    enterSegment();
            }
            else if (j < N - 1 && k < n - 2)
            {
                // The end of a stroke, then a jump to the start of the next.
                out[j++] = P[k + 1];
                out[j] = P[k + 2];
                out[j++].end = 0.0f;
                k += 2;
                d = step;

                if (k <= n - 2)
                    s = distance (P[k], P[k + 1]);
            }
            else
            {
                fill (P[k + 1]);
                break;
            }
        }
    }

private:
    /** order × (Q − R) ÷ |Q − R|, the distance taken as 1 below 0.01. */
    Vec handle (int q, int r) const noexcept
    {
        const auto v = P[q] - P[r];
        auto length = (float) std::sqrt (v.x * v.x + v.y * v.y + v.z * v.z);

        if (length < 0.01f)
            length = 1.0f;

        const auto f = order / length;
        return { v.x * f, v.y * f, v.z * f };
    }

    /** The handle at the end point k + 1 of segment k. */
    Vec handleAtEndOf (int segment) const noexcept
    {
        if (segment < n - 2)
            return handle (segment + 2, segment);

        return handle (closed ? 1 : segment + 1, segment);
    }

    void enterSegment() noexcept
    {
        s = distance (P[k], P[k + 1]);

        if (smooth)
        {
            c1 = P[k] + endHandle;
            endHandle = handleAtEndOf (k);
            c2 = P[k + 1] - endHandle;
        }
    }

    /** The point at t on segment k: a straight line, or the cubic through
        P[k], c1, c2, P[k + 1] by de Casteljau's construction. */
    TrajectoryPoint at (float t) const noexcept
    {
        if (! smooth)
            return lerp (P[k], P[k + 1], t);

        const auto a = lerp (P[k], c1, t), b = lerp (c1, c2, t), c = lerp (c2, P[k + 1], t);
        return lerp (lerp (a, b, t), lerp (b, c, t), t);
    }

    const TrajectoryPoint* P;
    const int n;
    const bool closed;
    const float order;
    const bool smooth;

    int k = 0;
    double s = 0.0;
    TrajectoryPoint c1 {}, c2 {};
    Vec endHandle {};
};
} // namespace

double TrajectoryStore::pathLength (const TrajectoryPoint* points, int n) noexcept
{
    double length = 0.0;

    for (int i = 0; i + 1 < n; ++i)
        if (points[i].end == 0.0f)
            length += distance (points[i], points[i + 1]);

    return length;
}

float TrajectoryStore::buildCurve (const TrajectoryRecord& record, TrajectoryPoint* out) noexcept
{
    std::array<TrajectoryPoint, curveSize> points;
    auto n = record.getCount();
    const auto curveOrder = record.getOrder();
    const auto closed = record.isClosed();

    if (n == 0)
    {
        points[0] = { 0.5f, 0.5f, 0.5f, 0.0f };
        n = 1;
    }
    else
    {
        std::copy (record.points, record.points + n, points.begin());
    }

    if (closed)
    {
        if (n < curveSize)
            points[(size_t) n++] = points[0];
        else
            points[curveSize - 1] = points[0];
    }

    const auto smooth = std::abs (curveOrder) >= 0.001f && n <= TrajectoryRecord::maxPointsWithOrder;
    CurveWalk (points.data(), n, closed, curveOrder, smooth).build (out, pathLength (points.data(), n) / curveSize);

    if (closed)
        out[curveSize - 1] = points[(size_t) n - 1];

    return curveOrder;
}

//==============================================================================
void TrajectoryStore::setBuiltinShape (int slot, int shape)
{
    if (! isSlot (slot))
        return;

    auto& r = record (slot);
    std::memset (&r, 0, sizeof (r));

    auto place = [&r] (int i, double x, double y)
    {
        r.points[i] = { (float) x, (float) y, 0.5f, 0.0f };
    };

    auto corners = [&] (std::initializer_list<std::pair<double, double>> xy)
    {
        int i = 0;

        for (const auto& [x, y] : xy)
            place (i++, x, y);

        r.count = i;
        r.closed = 1;
        r.setOrder (0.0f);
    };

    constexpr double twoPi = 2.0 * 3.14159265358979323846;

    switch (shape)
    {
        case 0:
        case 1:
            // 200 points, the last a copy of the first in the closing slot.
            for (int i = 0; i < 200; ++i)
            {
                const auto a = i * twoPi / 199.0;
                place (i, 0.5 + 0.45 * std::sin (a), 0.5 + 0.45 * std::cos (a));
            }

            r.count = 199;
            r.closed = 1;
            names.set (slot, shape == 0 ? "User" : "Circle");
            break;

        case 2:
            corners ({ { 0.5, 0.9 }, { 0.9, 0.9 }, { 0.9, 0.1 }, { 0.1, 0.1 }, { 0.1, 0.9 } });
            names.set (slot, "Square");
            break;

        case 3:
            corners ({ { 0.5, 0.95 }, { 0.8, 0.1 }, { 0.05, 0.7 }, { 0.95, 0.7 }, { 0.2, 0.1 } });
            names.set (slot, "Star");
            break;

        case 4:
        {
            auto radius = 0.45f;

            for (int i = 0; i < 1000; ++i)
            {
                const auto a = i * twoPi / 150.0;
                place (i, 0.5 + radius * std::sin (a), 0.5 + radius * std::cos (a));
                radius = (float) (radius * 0.995);
            }

            r.count = 1000;
            names.set (slot, "Spiral");
            break;
        }

        default:
            place (0, 0.5, 0.5);
            place (1, 0.5, 0.5);
            r.count = 2;
            names.set (slot, shape == 5 ? "Central Point" : "Empty");
            break;
    }
}
