#include "TrajectoryStore.h"

#include <algorithm>

/*  The edits of a slot's points: the order, adding and removing points,
    centring, moving, turning and scaling, taking over curve A. They change
    records only. */

namespace
{
/** Points that a record of trajectory A may gain by addPoint. */
constexpr int maxAddedPoints = 32;

/** The largest index that removePoint takes. */
constexpr int maxRemovedIndex = 32;
} // namespace

void TrajectoryStore::setOrder (float newOrder) noexcept
{
    const auto held = newOrder >= -1.0f ? std::min (newOrder, 1.0f) : (newOrder < -1.0f ? -1.0f : 0.0f);
    order.store (held);
    record (trajectoryA.load()).setOrder (held);
}

void TrajectoryStore::addPoint() noexcept
{
    auto& r = record (trajectoryA.load());
    const auto c = r.getCount();

    if (c >= maxAddedPoints)
        return;

    // The new point takes the closing slot, and the order sentinel follows.
    r.points[c].x = r.points[c].y = r.points[c].z = 0.5f;
    r.points[c + 2].x = r.points[c + 1].x;
    r.points[c + 2].y = r.points[c + 1].y;
    r.count = c + 1;
}

void TrajectoryStore::removePoint (int index) noexcept
{
    auto& r = record (trajectoryA.load());
    const auto c = r.getCount();

    if (c < 3 || index < 0 || index >= c || index > maxRemovedIndex)
        return;

    // Positions move down, the sentinel after the last point with them; the
    // end values stay at their indices. Nothing is read beyond the record.
    for (int m = index; m <= std::min (c, TrajectoryRecord::maxPoints - 2); ++m)
    {
        r.points[m].x = r.points[m + 1].x;
        r.points[m].y = r.points[m + 1].y;
        r.points[m].z = r.points[m + 1].z;
    }

    r.count = c - 1;
}

void TrajectoryStore::setPointPosition (int index, float x, float y, float z) noexcept
{
    auto& r = record (trajectoryA.load());

    // Only the live points: the slots after them hold the closing copy and the order sentinel.
    if (index < 0 || index >= r.getCount())
        return;

    r.points[index].x = x;
    r.points[index].y = y;
    r.points[index].z = z;
}

void TrajectoryStore::setClosed (bool closed) noexcept
{
    record (trajectoryA.load()).closed = closed ? 1 : 0;
}

TrajectoryStore::Centre TrajectoryStore::computeCentre (int slot) noexcept
{
    centre = isSlot (slot) ? PointGeometry::centreOf (record (slot).points, record (slot).getCount()) : Centre { 0.5f, 0.5f, 0.5f };
    return centre;
}

void TrajectoryStore::translateTrajectory (int slot, float dx, float dy, float dz) noexcept
{
    if (isSlot (slot))
        PointGeometry::translate (record (slot).points, record (slot).getCount(), computeCentre (slot), dx, dy, dz);
}

void TrajectoryStore::centreTrajectory (int slot) noexcept
{
    const auto c = computeCentre (slot);
    translateTrajectory (slot, 0.5f - c.x, 0.5f - c.y, 0.5f - c.z);
}

void TrajectoryStore::rotateTrajectory (int slot, float a, float b) noexcept
{
    if (isSlot (slot))
        PointGeometry::rotate (record (slot).points, record (slot).getCount(), computeCentre (slot), a, b);
}

void TrajectoryStore::scaleTrajectory (int slot, float factor, int axes) noexcept
{
    // About the centre of the last computeCentre: the editor takes it when a drag starts.
    if (isSlot (slot))
        PointGeometry::scale (record (slot).points, record (slot).getCount(), centre, factor, axes);
}

void TrajectoryStore::storeCurveAInSlot() noexcept
{
    auto& r = record (trajectoryA.load());
    std::copy (curveA.begin(), curveA.end(), r.points);
    r.count = TrajectoryRecord::maxPoints;
}
