#pragma once

#include <juce_graphics/juce_graphics.h>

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

/** The current colour, with its alpha. */
void setColour (juce::Colour colour);

/** A GLU sphere at the model-view origin. */
void drawSphere (float radius, int slices, int stacks);

/** The views' item: a sphere of radius 0.01 (40 slices and stacks) at the point. */
void drawItemSphere (float x, float y, float z);

/** The marks of a selected item: grey lines from it to the walls, unlit,
    then its wall marks of radius 0.005 in its colour, lit. */
void drawSelectionMarks (float x, float y, float z, juce::Colour itemColour);

/** The curve as line strips, broken at its end points, which are not drawn. */
void drawCurveStrips (const TrajectoryPoint* points, int count);

/** How a trajectory's curve is drawn: an orange strip through its first
    points, at most ten, up to the first end-marked one, then red strips
    from the last orange point (from point 0 without orange points) to the
    end. */
struct CurveParts
{
    int orangeCount; // points 0 .. orangeCount − 1 are orange
    int redStart;
};

CurveParts splitCurve (const TrajectoryPoint* points, int count);

/** The curve of splitCurve in lines 2 × lineScale wide; then line width 1
    and the projections' grey. Lighting must be off. */
void drawTrajectoryCurve (const TrajectoryPoint* points, int count, float lineScale);

/** The curve's strips flattened onto the floor, the front wall and the left wall. */
void drawCurveProjections (const TrajectoryPoint* points, int count);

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
