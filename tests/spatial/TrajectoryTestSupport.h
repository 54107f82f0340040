#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>

#include "trajectories/TrajectoryStore.h"

/** A record of the given points (z 0.5 unless given), zero elsewhere. */
inline TrajectoryRecord makeRecord (std::initializer_list<TrajectoryPoint> points, bool closed)
{
    TrajectoryRecord r;
    std::memset (&r, 0, sizeof (r));

    for (const auto& p : points)
        r.points[r.count++] = p;

    r.closed = closed ? 1 : 0;
    return r;
}

inline TrajectoryPoint xy (float x, float y, float end = 0.0f)
{
    return { x, y, 0.5f, end };
}

/** The store of most cases, made on the heap: it holds five curves. */
inline std::unique_ptr<TrajectoryStore> makeStore()
{
    return std::make_unique<TrajectoryStore>();
}

/** Puts the record into the slot and plays it alone as trajectory A, with the
    given easing. */
inline void playAlone (TrajectoryStore& store, int slot, const TrajectoryRecord& r, int easingType = 0, int easingMode = 0)
{
    store.setTrajectoryRecord (slot, r);
    store.selectTrajectoryA (slot, true);
    store.setInterpolation (0.0f);
    store.setEasing (easingType, easingMode);
}
