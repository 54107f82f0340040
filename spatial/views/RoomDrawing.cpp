/*
 * Draws the room and what stands in it with immediate-mode OpenGL, in room coordinates where the
 * walls and floor span 0..1. Items are built from GLU quadrics, while curves go through
 * forEachCurveStrip, which splits them at their end points before any vertex is sent. The
 * functions share the context's current colour, line width and lighting switch, and some leave
 * these changed, so the order of calls matters. Matrix changes are undone before a function
 * returns.
 */
#include "RoomDrawing.h"

#include "RoomGL.h"

using namespace juce::gl;

namespace
{
/*  The letters of the walls as strokes of x, y pairs in a glyph box 100
    units high, drawn in the x-y plane from its bottom-left corner. The
    views draw them as line strips of their own, so that no font library
    needs a display connection of its own inside a host. */
constexpr float letterFStem[] = { 0, 0, 0, 100 };
// F and B take several strokes, since a line strip cannot lift the pen between two separate lines.
constexpr float letterFTop[] = { 0, 100, 62, 100 };
constexpr float letterFMiddle[] = { 0, 52, 40, 52 };
constexpr float letterL[] = { 0, 100, 0, 0, 60, 0 };
constexpr float letterBStem[] = { 0, 0, 0, 100 };
constexpr float letterBUpper[] = { 0, 100, 44, 100, 56, 96, 62, 88, 62, 76, 56, 68, 44, 55, 0, 55 };
constexpr float letterBLower[] = { 44, 55, 52, 52, 62, 46, 67, 36, 67, 18, 62, 8, 52, 2, 42, 0, 0, 0 };

template <size_t n>
void drawStroke (const float (&coordinates)[n])
{
    glBegin (GL_LINE_STRIP);

    // The array's length n counts floats, two to a vertex: letterL's six make three vertices in
    // one strip.
    for (size_t i = 0; i + 1 < n; i += 2)
        glVertex3f (coordinates[i], coordinates[i + 1], 0.0f);

    glEnd();
}

/** The stroke font's scale: a capital 100 units high is 0.05 of the room. */
constexpr float letterScale = 0.0005f;

void drawLetterF()
{
    drawStroke (letterFStem);
    drawStroke (letterFTop);
    drawStroke (letterFMiddle);
}

void drawLetterB()
{
    drawStroke (letterBStem);
    drawStroke (letterBUpper);
    drawStroke (letterBLower);
}

void drawLetterL()
{
    drawStroke (letterL);
}

// Sends two vertices only, so it must be called between glBegin (GL_LINES) and glEnd.
void gridLine (float x1, float y1, float z1, float x2, float y2, float z2)
{
    glVertex3f (x1, y1, z1);
    glVertex3f (x2, y2, z2);
}
} // namespace

void RoomDrawing::drawRoomGrid (float lineScale)
{
    glDisable (GL_LIGHTING);
    glColor3ub (50, 80, 50);
    glBegin (GL_LINES);

    // Eleven values of t, 0 to 1, bound the ten cells, so the outer edges are drawn too.
    for (int i = 0; i <= 10; ++i)
    {
        const auto t = (float) i / 10.0f;
        gridLine (t, 1, 0, t, 1, 1); // front wall
        gridLine (0, 1, t, 1, 1, t);
        gridLine (0, t, 0, 0, t, 1); // left wall
        gridLine (0, 0, t, 0, 1, t);
        gridLine (t, 0, 0, t, 1, 0); // floor
        gridLine (0, t, 0, 1, t, 0);
    }

    glEnd();

    glColor3ub (70, 70, 70);
    glLineWidth (2.0f * lineScale);

    glPushMatrix();
    glTranslatef (0.525f, 1.0f, 0.525f);
    // The last transform acts first: the letter is scaled, then tipped up so that its y becomes
    // the room's z, then moved to the wall y = 1. It stands from z = 0.525 to 0.575.
    glRotatef (90.0f, 1.0f, 0.0f, 0.0f);
    glScalef (letterScale, letterScale, letterScale);
    drawLetterF();
    glPopMatrix();

    glPushMatrix();
    // The floor is the x-y plane in which the glyphs are defined, so B needs no rotation.
    glTranslatef (0.525f, 0.525f, 0.0f);
    glScalef (letterScale, letterScale, letterScale);
    drawLetterB();
    glPopMatrix();

    glPushMatrix();
    glTranslatef (0.0f, 0.525f, 0.525f);
    // The turn about x acts first and stands the letter up; this one then swings its writing
    // direction from x to y, which lays it in the wall x = 0.
    glRotatef (90.0f, 0.0f, 0.0f, 1.0f);
    glRotatef (90.0f, 1.0f, 0.0f, 0.0f);
    glScalef (letterScale, letterScale, letterScale);
    drawLetterL();
    glPopMatrix();

    glEnable (GL_LIGHTING);
}

void RoomDrawing::drawSphere (float radius, int slices, int stacks)
{
    auto* quadric = gluNewQuadric();

    // GLU returns null when it runs out of memory; the sphere is then left out of the frame.
    if (quadric == nullptr)
        return;

    gluSphere (quadric, radius, slices, stacks);
    gluDeleteQuadric (quadric);
}

void RoomDrawing::setColour (juce::Colour colour)
{
    glColor4ub (colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha());
}

void RoomDrawing::drawItemSphere (float x, float y, float z)
{
    // The matrix must be back in place afterwards: RoomView reads the model-view matrix after the
    // scene is drawn to find the items' screen positions.
    glPushMatrix();
    glTranslatef (x, y, z);
    drawSphere (0.01f, 40, 40);
    glPopMatrix();
}

void RoomDrawing::drawSelectionMarks (float x, float y, float z, juce::Colour itemColour)
{
    glDisable (GL_LIGHTING);
    glColor3ub (180, 180, 180);
    drawProjectionLines (x, y, z);
    glEnable (GL_LIGHTING);
    // Set after the grey lines, because the marks take the current colour; it also stays current
    // for whatever the caller draws next.
    setColour (itemColour);
    drawWallMarks (x, y, z, 0.005f);
}

void RoomDrawing::drawCurveStrips (const TrajectoryPoint* points, int count)
{
    forEachCurveStrip (points, count, [points] (int first, int end)
                       {
        glBegin (GL_LINE_STRIP);

        // A run of one point sends a single vertex, which draws no line.
        for (int i = first; i < end; ++i)
            glVertex3f (points[i].x, points[i].y, points[i].z);

        glEnd(); });
}

void RoomDrawing::drawWallMarks (float x, float y, float z, float radius)
{
    auto* quadric = gluNewQuadric();

    if (quadric == nullptr)
        return;

    glPushMatrix();
    // A GLU disk faces +z, here up from the floor. The two rotations below turn it towards −y and
    // +x, so all three disks face into the room; with back faces culled they show from that side
    // only.
    glTranslatef (x, y, 0.0f);
    gluDisk (quadric, 0.0, radius, 30, 1);
    glPopMatrix();

    glPushMatrix();
    glTranslatef (x, 1.0f, z);
    glRotatef (90.0f, 1.0f, 0.0f, 0.0f);
    gluDisk (quadric, 0.0, radius, 30, 1);
    glPopMatrix();

    glPushMatrix();
    glTranslatef (0.0f, y, z);
    glRotatef (90.0f, 0.0f, 1.0f, 0.0f);
    gluDisk (quadric, 0.0, radius, 30, 1);
    glPopMatrix();

    gluDeleteQuadric (quadric);
}

void RoomDrawing::drawProjectionLines (float x, float y, float z)
{
    glBegin (GL_LINES);
    gridLine (x, y, z, x, y, 0.0f);
    gridLine (x, y, z, x, 1.0f, z);
    gridLine (x, y, z, 0.0f, y, z);
    glEnd();
}

RoomDrawing::CurveParts RoomDrawing::splitCurve (const TrajectoryPoint* points, int count)
{
    int orange = 0;

    // With the first end mark at point 4 this gives orangeCount 4 and redStart 3; with 50 unmarked
    // points, 10 and 9; with point 0 marked, 0 and 0.
    while (orange < count && orange < 10 && points[orange].end == 0.0f)
        ++orange;

    return { orange, orange > 0 ? orange - 1 : 0 };
}

void RoomDrawing::drawTrajectoryCurve (const TrajectoryPoint* points, int count, float lineScale)
{
    const auto parts = splitCurve (points, count);
    glLineWidth (2.0f * lineScale);

    glColor4f (0.99f, 0.6f, 0.0f, 1.0f);
    glBegin (GL_LINE_STRIP);

    for (int i = 0; i < parts.orangeCount; ++i)
        glVertex3f (points[i].x, points[i].y, points[i].z);

    glEnd();

    glColor4f (0.99f, 0.0f, 0.0f, 1.0f);
    // Starting at the last orange point closes the gap between the two colours. The count shrinks
    // by the same offset, so that the strips stop at the curve's real end.
    drawCurveStrips (points + parts.redStart, count - parts.redStart);

    glLineWidth (1.0f);
    glColor4f (0.8f, 0.8f, 0.8f, 0.4f);
}

void RoomDrawing::drawCurveProjections (const TrajectoryPoint* points, int count)
{
    glLineWidth (1.0f);
    glColor4f (0.8f, 0.8f, 0.8f, 0.4f);

    // Walks the strips once for each wall; vertex decides which coordinate is replaced by the
    // wall's own. Strips break at the same points as in the curve itself.
    const auto flattened = [points, count] (auto&& vertex)
    {
        forEachCurveStrip (points, count, [points, &vertex] (int first, int end)
                           {
            glBegin (GL_LINE_STRIP);

            for (int i = first; i < end; ++i)
                vertex (points[i]);

            glEnd(); });
    };

    flattened ([] (const TrajectoryPoint& p)
               { glVertex3f (p.x, p.y, 0.0f); });
    flattened ([] (const TrajectoryPoint& p)
               { glVertex3f (p.x, 1.0f, p.z); });
    flattened ([] (const TrajectoryPoint& p)
               { glVertex3f (0.0f, p.y, p.z); });
}
