#pragma once

#include "trajectories/TrajectoryRecord.h"

/*  The drawing routines that the room views share. Render thread, with the
    view's context current and the model-view matrix on the room (its
    centre at the origin, z up).
*/
namespace RoomDrawing
{
/** The grids of the front wall (y = 1), the left wall (x = 0) and the floor,
    10 × 10 cells each, then the letters "F", "B" and "L" on them in lines
    lineScale × 2 wide. Lighting is off while they are drawn and on after;
    the line width stays at 2 × lineScale. */
void drawRoomGrid (float lineScale);

/** A GLU sphere at the model-view origin. */
void drawSphere (float radius, int slices, int stacks);

/** The curve as line strips, broken at its end points, which are not drawn. */
void drawCurveStrips (const TrajectoryPoint* points, int count);

/** Disks of the given radius where the point projects onto the floor, the
    front wall and the left wall. */
void drawWallMarks (float x, float y, float z, float radius);

/** Lines from the point to the floor, the front wall and the left wall. */
void drawProjectionLines (float x, float y, float z);

/** Calls stroke (first, end) for each run of points whose end value is 0, in
    order: the strips of drawCurveStrips. */
template <typename Stroke>
void forEachCurveStrip (const TrajectoryPoint* points, int count, Stroke&& stroke)
{
    int i = 0;

    while (i < count)
    {
        const auto first = i;

        while (i < count && points[i].end == 0.0f)
            ++i;

        if (i > first)
            stroke (first, i);

        ++i;
    }
}
} // namespace RoomDrawing
