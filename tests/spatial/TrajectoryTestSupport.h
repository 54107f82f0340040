#pragma once

#include <cmath>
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

/** A record of n points along a rising spiral about the centre, none end-marked. */
inline TrajectoryRecord spiralOf (int n)
{
    auto r = makeRecord ({}, false);

    for (int i = 0; i < n; ++i)
    {
        const auto a = (float) i * 0.3f;
        const auto radius = 0.15f + 0.25f * (float) i / (float) n;
        r.points[i] = { 0.5f + radius * std::sin (a), 0.5f + radius * std::cos (a), 0.3f + 0.4f * (float) i / (float) n, 0.0f };
    }

    r.count = n;
    return r;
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
