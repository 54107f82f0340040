#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

/*  The trajectory records, stored raw in state chunks (little-endian, the
    machine's order): their sizes and offsets are part of the format. Points
    lie in the room's unit cube, (0.5, 0.5, 0.5) its centre.
*/

/** One point of a trajectory or curve. */
struct TrajectoryPoint
{
    float x, y, z;

    /** Non-zero ends a stroke: the path jumps from this point to the next. In
        a mixed curve exactly 1 or 0. */
    float end;
};

/** A stored trajectory: up to 1024 points, a closed flag, and its smoothing
    order kept in the point slot after the one that follows the last point
    (the order sentinel), for records of at most 64 points. The slot right
    after the last point is kept for the closing copy of the first. */
struct TrajectoryRecord
{
    static constexpr int maxPoints = 1024;
    static constexpr int maxPointsWithOrder = 64;
    static constexpr float orderMarker = 1202.1956f;

    int32_t count;
    uint8_t closed;
    uint8_t reserved[3];
    TrajectoryPoint points[maxPoints];

    /** The count held to 0..1024, whatever the record holds. */
    int getCount() const noexcept { return count < 0 ? 0 : (count > maxPoints ? maxPoints : (int) count); }

    bool isClosed() const noexcept { return closed != 0; }

    /** True when the record has at most 64 points and its sentinel slot holds the marker. */
    bool carriesOrder() const noexcept
    {
        const auto n = getCount();
        return n <= maxPointsWithOrder && std::abs (points[n + 1].x - orderMarker) < 0.01f;
    }

    /** The order of the sentinel, held to −1..1 (0 when not a number); 0 without a sentinel. */
    float getOrder() const noexcept
    {
        if (! carriesOrder())
            return 0.0f;

        const auto order = points[getCount() + 1].y;
        return order >= -1.0f ? (order <= 1.0f ? order : 1.0f) : (order < -1.0f ? -1.0f : 0.0f);
    }

    /** Writes the sentinel when the record has at most 64 points. */
    void setOrder (float order) noexcept
    {
        const auto n = getCount();

        if (n <= maxPointsWithOrder)
        {
            points[n + 1].x = orderMarker;
            points[n + 1].y = order;
        }
    }
};

static_assert (sizeof (TrajectoryPoint) == 16, "TrajectoryPoint records are stored raw");
static_assert (offsetof (TrajectoryRecord, closed) == 4, "TrajectoryRecord records are stored raw");
static_assert (offsetof (TrajectoryRecord, points) == 8, "TrajectoryRecord records are stored raw");
static_assert (sizeof (TrajectoryRecord) == 16392, "TrajectoryRecord records are stored raw");
