#pragma once

#include <cmath>

/*  The geometric edits that speaker layouts and trajectories share, over any
    array of points with float members x, y and z: the centre, a move that
    stops at the room, turns about the centre and scaling about it.
    Message thread; nothing here allocates.
*/
namespace PointGeometry
{
struct Centre
{
    float x, y, z;
};

/** The mean of the points (single-precision sums); the room's centre for none. */
template <typename Point>
Centre centreOf (const Point* points, int n) noexcept
{
    if (n <= 0)
        return { 0.5f, 0.5f, 0.5f };

    float sx = 0.0f, sy = 0.0f, sz = 0.0f;

    for (int i = 0; i < n; ++i)
    {
        sx += points[i].x;
        sy += points[i].y;
        sz += points[i].z;
    }

    return { sx / (float) n, sy / (float) n, sz / (float) n };
}

/** Moves every point, unless the centre already lies beyond the room (0..1)
    in the direction of the move on some axis. */
template <typename Point>
void translate (Point* points, int n, Centre c, float dx, float dy, float dz) noexcept
{
    auto beyond = [] (float d, float v)
    { return (d > 0.0f && v > 1.0f) || (d < 0.0f && v < 0.0f); };

    if (beyond (dx, c.x) || beyond (dy, c.y) || beyond (dz, c.z))
        return;

    for (int i = 0; i < n; ++i)
    {
        points[i].x += dx;
        points[i].y += dy;
        points[i].z += dz;
    }
}

/** Turns about the centre, first in the y–z plane, then in the x–y plane
    (radians, cosines and sines in single precision). */
template <typename Point>
void rotate (Point* points, int n, Centre c, float angleXY, float angleYZ) noexcept
{
    const auto cosYZ = std::cos (angleYZ), sinYZ = std::sin (angleYZ);
    const auto cosXY = std::cos (angleXY), sinXY = std::sin (angleXY);

    for (int i = 0; i < n; ++i)
    {
        auto& p = points[i];
        const auto y = c.y + cosYZ * (p.y - c.y) - sinYZ * (p.z - c.z);
        p.z = c.z + sinYZ * (p.y - c.y) + cosYZ * (p.z - c.z);
        p.y = y;

        const auto x = c.x + cosXY * (p.x - c.x) - sinXY * (p.y - c.y);
        p.y = c.y + sinXY * (p.x - c.x) + cosXY * (p.y - c.y);
        p.x = x;
    }
}

/** Scales about the centre: axes 0 all, 1 x, 2 z, 3 y (any other: nothing).
    An enlargement is refused while any coordinate lies outside −1..2. */
template <typename Point>
void scale (Point* points, int n, Centre c, float factor, int axes) noexcept
{
    if (axes < 0 || axes > 3)
        return;

    if (factor > 1.0f)
    {
        auto outside = [] (float v)
        { return v > 2.0f || v < -1.0f; };

        for (int i = 0; i < n; ++i)
            if (outside (points[i].x) || outside (points[i].y) || outside (points[i].z))
                return;
    }

    for (int i = 0; i < n; ++i)
    {
        auto& p = points[i];

        if (axes == 0 || axes == 1)
            p.x = c.x + (p.x - c.x) * factor;

        if (axes == 0 || axes == 3)
            p.y = c.y + (p.y - c.y) * factor;

        if (axes == 0 || axes == 2)
            p.z = c.z + (p.z - c.z) * factor;
    }
}
} // namespace PointGeometry
