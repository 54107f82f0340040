/*
 * Draws the spatialiser's room in OpenGL and turns mouse, wheel, key and menu input into view
 * settings or text messages to its listeners. publishScene gathers the view's settings and the
 * effect's state into one scene, takeScene makes it the drawn one, and drawScene and drawLabels
 * read that copy alone. drawScene lists its points in a fixed order (curve, speakers, sources), on
 * which the labels and the picking in mouseDown rely. Drags move the local point and send
 * messages; with a trajectory store, refreshLevels replaces that point by the store's at each
 * refresh.
 */
#include "Halvor3DControl.h"

#include <algorithm>
#include <cmath>

#include "Halvor3D.h"
#include "layouts/LayoutStore.h"
#include "platform/KeyState.h"
#include "sources/SourceSet.h"
#include "views/RoomDrawing.h"
#include "views/RoomGL.h"
#include "views/RoomSnapping.h"

using namespace juce::gl;

namespace
{
const juce::Colour speakerColour (250, 180, 0);
const juce::Colour pointColour (0, 150, 200);
const juce::Colour pointMarkColour (0, 80, 120);
const juce::Colour projectionColour (80, 80, 90);
const juce::Colour sourceColour (0, 200, 250);
const juce::Colour sourceMarkColour (0, 40, 60);
// The casts choose the constructor that takes red, green, blue and alpha as bytes; plain ints
// would be ambiguous. An alpha of 200 out of 255 lets a little show through.
const juce::Colour gainColour ((juce::uint8) 0, (juce::uint8) 100, (juce::uint8) 250, (juce::uint8) 200);

// This equals -120 dB, the floor used in labelDb, so the label runs down to the floor without a
// jump. It also keeps zero away from the logarithm.
constexpr float silentValue = 0.000001f;

// A speaker's value in dB for its label.
float labelDb (float value) noexcept
{
    return value < silentValue ? -120.0f : 20.0f * std::log10 (value);
}

// OpenGL transforms a light's position by the model-view matrix in force at the call, so this must
// run with the room's matrix set. A fourth coordinate of 1 makes it a lamp at a place, not a
// direction.
void setLight (int light, const GLfloat* diffuse, const GLfloat* position)
{
    const GLfloat specular[] = { 0.5f, 0.5f, 0.5f, 1.0f };
    glLightfv ((GLenum) (GL_LIGHT0 + light), GL_DIFFUSE, diffuse);
    glLightfv ((GLenum) (GL_LIGHT0 + light), GL_SPECULAR, specular);
    glLightfv ((GLenum) (GL_LIGHT0 + light), GL_POSITION, position);
}

// The matrix is pushed and popped around the move, so that one sphere's offset does not add to the
// next one's.
void sphereAt (float x, float y, float z, float radius, int facets)
{
    glPushMatrix();
    glTranslatef (x, y, z);
    RoomDrawing::drawSphere (radius, facets, facets);
    glPopMatrix();
}
} // namespace

//==============================================================================
Halvor3DControl::Halvor3DControl()
    : RoomView ("halvorControl"),
      pendingScene (std::make_unique<Scene>()),
      drawnScene (std::make_unique<Scene>())
{
    // An opaque component must cover its whole area, and in return JUCE does not paint what lies
    // behind it.
    setOpaque (true);
    makeStarfield();
}

Halvor3DControl::~Halvor3DControl()
{
    // Rendering has to stop in this body: the scenes are members and are destroyed right after it,
    // and a frame drawn later would read freed memory.
    shutdownRendering();
}

void Halvor3DControl::setTrajectoryStore (TrajectoryStore* store) noexcept
{
    // The store is not owned and may be null. Its point is taken over at once, so a drag before
    // the first refresh starts from the right place; with null the last point stays.
    trajectoryStore = store;

    if (store != nullptr)
        currentPoint = store->getCurrentPoint();
}

void Halvor3DControl::refreshLevels()
{
    // A point moved by dragItem or wheelItem is replaced here, so a move lasts only if its message
    // has reached the store.
    if (trajectoryStore != nullptr)
        currentPoint = trajectoryStore->getCurrentPoint();

    // Without an effect the count is 0. Every index below then counts as past the layout, which is
    // what keeps the null effect from being used.
    const auto count = effect != nullptr ? effect->getEngine().getLayout().getCount() : 0;

    for (int i = 0; i < SpeakerLayout::maxSpeakers; ++i)
    {
        // Gains come before peaks, and with neither shown the value is 0, which labels as -120 dB.
        // The loop covers the whole table, so entries left from a larger layout are reset too.
        const auto value = i >= count ? 0.0f : (displayGains ? effect->getSpeakerLevel (i) : (displayLevels ? effect->getSpeakerPeak (i) : 0.0f));
        speakerLevelsDb[(size_t) i] = labelDb (value);
    }

    updateFrame();
}

void Halvor3DControl::startCurveFade()
{
    // The strength falls by 1 in 5000 ms, and drawScene shows curves A and B only above 0.1. From
    // 0.6 they thus stay for about 2.5 seconds. The time is restarted as well, or the first frame
    // would subtract everything since the last one.
    curveFade = 0.6f;
    lastTrajectoryFrameMs = juce::Time::getMillisecondCounter();
}

void Halvor3DControl::makeStarfield()
{
    // A new set is built instead of changing the old one, because scenes already published share
    // the old stars through their pointer and may still be drawing them.
    auto made = std::make_shared<Stars>();
    auto& random = juce::Random::getSystemRandom();

    for (size_t i = 0; i < (size_t) numStars; ++i)
    {
        // The distance runs from 40 to just under 100, far outside a room whose coordinates go
        // from 0 to 1.
        const auto r = 40.0f + 60.0f * random.nextFloat();
        const auto theta = juce::MathConstants<float>::twoPi * random.nextFloat();
        const auto phi = juce::MathConstants<float>::twoPi * random.nextFloat();
        made->positions[i * 3] = std::cos (phi) * std::sin (theta) * r;
        made->positions[i * 3 + 1] = std::sin (phi) * std::sin (theta) * r;
        made->positions[i * 3 + 2] = std::cos (theta) * r;

        // Each channel lies between 150 and 200 on the 0 to 255 scale, which gives pale, slightly
        // tinted stars. drawScene can therefore cast them to bytes without overflow.
        for (size_t c = 0; c < 3; ++c)
            made->colours[i * 3 + c] = 150.0f + 50.0f * random.nextFloat();
    }

    stars = std::move (made);
}

//==============================================================================
void Halvor3DControl::getViewState (Halvor3DViewState& state) const noexcept
{
    state.eyeX = camera.eyeX;
    state.eyeY = camera.eyeY;
    state.eyeZ = camera.eyeZ;
    state.centreX = camera.centreX;
    state.centreY = camera.centreY;
    state.centreZ = camera.centreZ;
    state.rotationZ = camera.rotationZ;
    state.rotationX = camera.rotationX;
    state.fieldOfView = camera.fieldOfView;

    const auto flag = [] (bool on)
    { return (int16_t) (on ? 1 : 0); };

    // The flags are stored as 0 or 1, and setViewState reads anything above 0 as on.
    state.displayGains = flag (displayGains);
    state.displayLevels = flag (displayLevels);
    state.displayBox = flag (displayBox);
    state.displayInfos = flag (displayInfos);
    state.displayAllInfos = flag (displayAllInfos);
    state.fadeOut = flag (fadeOut);
    state.projectionOnPlanes = flag (projectionOnPlanes);
    state.starfield = flag (starfield);
}

bool Halvor3DControl::setViewState (const Halvor3DViewState& s) noexcept
{
    // The limits themselves are refused, so 91 as a bound admits a right angle of 90. A NaN fails
    // both comparisons and is refused too.
    const auto within = [] (float v, float low, float high)
    { return v > low && v < high; };

    // Every number is checked before the first member is written, so a refused state leaves camera
    // and switches untouched.
    for (auto v : { s.eyeX, s.eyeY, s.eyeZ, s.centreX, s.centreY, s.centreZ })
        if (! within (v, -10.0f, 10.0f))
            return false;

    if (! within (s.rotationZ, -91.0f, 91.0f) || ! within (s.rotationX, -91.0f, 91.0f) || ! within (s.fieldOfView, 15.0f, 120.0f))
        return false;

    camera = { s.eyeX, s.eyeY, s.eyeZ, s.centreX, s.centreY, s.centreZ, s.rotationZ, s.rotationX, s.fieldOfView };
    displayGains = s.displayGains > 0;
    // If a stored state has both switches on, gains win. This keeps the rule of chooseMenuItem
    // that only one of the two is shown.
    displayLevels = s.displayLevels > 0 && ! displayGains;
    displayBox = s.displayBox > 0;
    displayInfos = s.displayInfos > 0;
    displayAllInfos = s.displayAllInfos > 0;
    fadeOut = s.fadeOut > 0;
    projectionOnPlanes = s.projectionOnPlanes > 0;
    starfield = s.starfield > 0;
    return true;
}

//==============================================================================
Halvor3DControl::Sphere Halvor3DControl::levelSphere (float level) noexcept
{
    // The level is held between -60 and 0 dB; silence goes straight to -60, so no logarithm of
    // zero is taken.
    const auto v = level > silentValue ? juce::jlimit (-60.0f, 0.0f, 20.0f * std::log10 (level)) : -60.0f;
    float r = 0.0f, g = 0.0f;

    if (v < -50.0f)
    {
        g = 80.0f * (-v / 50.0f);
    }
    else if (v < -30.0f)
    {
        // Green rises from 80 at -50 dB to 200 at -30 dB. At -40 dB t is 0.5 and green is 140.
        const auto t = 1.0f - (-30.0f - v) / 20.0f;
        g = 200.0f * t + 80.0f * (1.0f - t);
    }
    else if (v < -10.0f)
    {
        // Red joins a constant green, from 0 at -30 dB to 200 at -10 dB. At -20 dB u is 0.5, which
        // gives red 100 and green 200.
        const auto u = 1.0f - (-10.0f - v) / 20.0f;
        r = 200.0f * u;
        g = 200.0f;
    }
    else
    {
        // From yellow at -10 dB towards orange. As v stops at 0 dB, w ends at 10/11, giving a red
        // of about 250 and a green of about 155.
        const auto w = 1.0f - (1.0f - v) / 11.0f;
        r = 255.0f * w + 200.0f * (1.0f - w);
        g = 150.0f * w + 200.0f * (1.0f - w);
    }

    // The radius grows evenly with the decibels, from 0.01 at -60 dB to 0.07 at 0 dB. Even a
    // silent speaker's sphere is thus larger than the 0.0075 of its marker and covers it.
    return { juce::Colour ((juce::uint8) (int) r, (juce::uint8) (int) g, (juce::uint8) 0, (juce::uint8) 200), (v + 60.0f) * 0.001f + 0.01f };
}

Halvor3DControl::GainLights Halvor3DControl::gainLightsFor (int sourceCount) noexcept
{
    // Without a source there is nothing to light the spheres by, nor to divide by.
    if (sourceCount <= 0)
        return { 0, 0.0f };

    // OpenGL guarantees only eight fixed-function lights, so further sources give none. The
    // brightness still counts them all: 4 sources give 4 lights at 0.5, and 16 give 8 lights at
    // 0.25.
    return { juce::jmin (sourceCount, 8), 1.0f / std::sqrt ((float) sourceCount) };
}

float Halvor3DControl::gainSphereRadius (float gain) noexcept
{
    // The square root makes the sphere's surface, not its radius, grow with the gain: 1 gives 0.05
    // and 0.25 gives 0.025. Negative gains count as 0, since their root would be NaN.
    return std::sqrt (juce::jmax (0.0f, gain)) * 0.05f;
}

//==============================================================================
void Halvor3DControl::publishScene()
{
    // Everything the drawing needs is copied, apart from the stars, which are shared by pointer. A
    // new display switch has to be added here too, or drawScene will not see it.
    auto& s = *pendingScene;
    s.camera = camera;
    s.editMode = editMode;
    s.point = currentPoint;
    s.stars = stars;
    s.gains = displayGains;
    s.levels = displayLevels;
    s.box = displayBox;
    s.infos = displayInfos;
    s.allInfos = displayAllInfos;
    s.fog = fadeOut;
    s.projections = projectionOnPlanes;
    s.starfield = starfield;

    // The fade runs on the frames of trajectory mode only.
    if (editMode == 0)
    {
        // The unsigned difference stays right when the millisecond counter wraps; 50 ms take off
        // 0.01. Layout mode does not move the time on, so the first frame back subtracts the whole
        // absence, and three seconds away end any fade.
        const auto now = juce::Time::getMillisecondCounter();
        curveFade = juce::jmax (0.0f, curveFade - (float) (now - lastTrajectoryFrameMs) / 5000.0f);
        lastTrajectoryFrameMs = now;
    }

    s.curveFade = curveFade;
    // The answer is stored with the scene, so that the drawing and the labels of one frame decide
    // alike whether there are curves.
    s.hasCurves = trajectoryStore != nullptr;

    if (trajectoryStore != nullptr)
    {
        // Each getter must point to at least curveSize points, because the copies run that far
        // without a check.
        std::copy_n (trajectoryStore->getCurrentCurve(), TrajectoryStore::curveSize, s.curve.begin());
        std::copy_n (trajectoryStore->getCurveA(), TrajectoryStore::curveSize, s.curveA.begin());
        std::copy_n (trajectoryStore->getCurveB(), TrajectoryStore::curveSize, s.curveB.begin());
    }

    s.hasValues = effect != nullptr && (displayGains || displayLevels);

    if (effect == nullptr)
    {
        // A view without its effect shows the store's layout alone.
        s.speakers = layoutStore != nullptr ? layoutStore->currentLayout : SpeakerLayout {};
        // The pending scene still holds what was published before, so the count has to be cleared
        // or old sources would be drawn again.
        s.sources.count = 0;
        return;
    }

    // What the last block played, never the tables other threads write.
    s.speakers = effect->getEngine().getLayout();
    s.sources = effect->getEngine().getSources();

    // Only the entries of existing speakers are filled. Those beyond the count may be old, and the
    // drawing must not read them.
    for (int i = 0; i < s.speakers.getCount(); ++i)
    {
        // The linear value sets the size and colour of the sphere, while the decibel text comes
        // from the last refreshLevels. The output is a zero-based index, to which the label adds
        // 1.
        s.values[(size_t) i] = displayGains ? effect->getSpeakerLevel (i) : (displayLevels ? effect->getSpeakerPeak (i) : 0.0f);
        s.valuesDb[(size_t) i] = speakerLevelsDb[(size_t) i];
        s.outputs[(size_t) i] = effect->getOutputChannelOfSpeaker (i);
    }
}

void Halvor3DControl::takeScene()
{
    // The swap brings the newest scene to the front, and the copy then makes both equal. Without
    // the copy, a second take with nothing published between would bring back an older scene. This
    // and publishScene use the pending scene without a lock of their own, so they must not
    // overlap.
    std::swap (pendingScene, drawnScene);
    *pendingScene = *drawnScene;
}

void Halvor3DControl::drawScene (float scale, std::vector<juce::Vector3D<float>>& itemsToProject)
{
    const auto& s = *drawnScene;

    if (s.fog)
    {
        // The fog is tied to the distance between eye and centre, so it keeps its place in the
        // room as the camera moves. At a distance of 2 it begins at 1.6 and is full at 2.8. Linear
        // mode uses only these two limits; the density has no effect in it.
        const auto dx = s.camera.eyeX - s.camera.centreX, dy = s.camera.eyeY - s.camera.centreY, dz = s.camera.eyeZ - s.camera.centreZ;
        const auto d = std::sqrt (dx * dx + dy * dy + dz * dz);
        const GLfloat fogColour[] = { 0.0f, 0.0f, 0.0f, 0.0f };
        glEnable (GL_FOG);
        glFogi (GL_FOG_MODE, GL_LINEAR);
        glFogfv (GL_FOG_COLOR, fogColour);
        glFogf (GL_FOG_DENSITY, 1.0f);
        glFogf (GL_FOG_START, d - 0.4f);
        glFogf (GL_FOG_END, d + 0.8f);
    }
    else
    {
        // OpenGL keeps its state between frames, so fog from an earlier frame has to be switched
        // off here.
        glDisable (GL_FOG);
    }

    if (s.box)
        RoomDrawing::drawRoomGrid (scale);

    glLineWidth (1.5f * scale);
    const auto speakerCount = s.speakers.getCount();

    for (int i = 0; i < speakerCount; ++i)
    {
        const auto& sp = s.speakers.speakers[i];
        RoomDrawing::setColour (speakerColour);
        sphereAt (sp.x, sp.y, sp.z, 0.0075f, 40);
    }

    // This also decides below whether the curve's points are projected. drawLabels repeats the
    // same condition to find its first index, so the two must change together.
    const auto trajectoryMode = s.editMode == 0 && s.hasCurves;

    if (trajectoryMode)
    {
        // Lines have no useful normals, so the curves are drawn unlit in their plain colours.
        // Lighting is turned on again for the spheres that follow.
        glDisable (GL_LIGHTING);
        glLineWidth (2.0f * scale);
        glColor4f (0.99f, 0.0f, 0.0f, 1.0f);
        RoomDrawing::drawCurveStrips (s.curve.data(), TrajectoryStore::curveSize);

        // The fade also serves as the alpha of the two curves, and they are left out once it is
        // down to 0.1.
        if (s.curveFade > 0.1f)
        {
            glColor4f (0.5f, 0.7f, 0.5f, s.curveFade);
            RoomDrawing::drawCurveStrips (s.curveA.data(), TrajectoryStore::curveSize);
            glColor4f (0.5f, 0.5f, 0.7f, s.curveFade);
            RoomDrawing::drawCurveStrips (s.curveB.data(), TrajectoryStore::curveSize);
        }

        glEnable (GL_LIGHTING);
    }

    const auto& p = s.point;
    RoomDrawing::setColour (pointColour);
    sphereAt (p.x, p.y, p.z, 0.005f, 40);

    if (s.projections)
    {
        RoomDrawing::setColour (pointMarkColour);
        RoomDrawing::drawWallMarks (p.x, p.y, p.z, 0.005f);
        glDisable (GL_LIGHTING);
        RoomDrawing::setColour (projectionColour);
        RoomDrawing::drawProjectionLines (p.x, p.y, p.z);
        glEnable (GL_LIGHTING);
    }

    // The limit keeps the loops inside the array of points, whatever count the sources report.
    const auto sourceCount = juce::jlimit (0, SpatialRenderer::maxChannels, s.sources.count);

    for (int i = 0; i < sourceCount; ++i)
    {
        const auto& source = s.sources.points[(size_t) i];

        // A muted source gets no sphere, but its place is still projected at the end, so the label
        // indexes stay in step with the sources.
        if (source.isMuted())
            continue;

        RoomDrawing::setColour (sourceColour);
        sphereAt (source.x, source.y, source.z, 0.01f, 40);

        if (s.projections)
        {
            RoomDrawing::setColour (sourceMarkColour);
            RoomDrawing::drawWallMarks (source.x, source.y, source.z, 0.01f);
        }
    }

    // This moves the lights to the sources for its own spheres, so the points and marks drawn
    // before it keep the ordinary light.
    if (s.hasValues)
        drawGainsOrLevels (s);

    if (s.starfield && s.stars != nullptr)
    {
        // At 40 or more from the middle the stars lie far beyond the end of the fog and would come
        // out black. The next frame sets the fog afresh from its own switch.
        glDisable (GL_FOG);

        for (size_t i = 0; i < (size_t) numStars; ++i)
        {
            const auto* c = s.stars->colours.data() + i * 3;
            const auto* at = s.stars->positions.data() + i * 3;
            glColor3ub ((GLubyte) (int) c[0], (GLubyte) (int) c[1], (GLubyte) (int) c[2]);
            sphereAt (at[0], at[1], at[2], 0.04f, 5);
        }

        glEnable (GL_LIGHTING);
    }

    // Screen positions: the curve's points (picked by a click), the
    // speakers and the sources (their labels).
    if (trajectoryMode)
        for (const auto& point : s.curve)
            itemsToProject.push_back ({ point.x, point.y, point.z });

    // The order is fixed: the curve's points, if shown, then all speakers, then all sources.
    // Anything inserted between them would shift the labels.
    for (int i = 0; i < speakerCount; ++i)
        itemsToProject.push_back ({ s.speakers.speakers[i].x, s.speakers.speakers[i].y, s.speakers.speakers[i].z });

    for (int i = 0; i < sourceCount; ++i)
        itemsToProject.push_back ({ s.sources.points[(size_t) i].x, s.sources.points[(size_t) i].y, s.sources.points[(size_t) i].z });
}

void Halvor3DControl::drawGainsOrLevels (const Scene& s)
{
    const auto sourceCount = juce::jlimit (0, SpatialRenderer::maxChannels, s.sources.count);

    const auto [lights, g] = gainLightsFor (sourceCount);

    if (lights > 0)
    {
        // The same grey goes to each light, scaled by gainLightsFor so that many sources do not
        // overexpose the spheres.
        const GLfloat diffuse[] = { g, g, g, 1.0f };

        for (int i = 0; i < lights; ++i)
        {
            const GLfloat position[] = { s.sources.points[(size_t) i].x, s.sources.points[(size_t) i].y, s.point.z, 1.0f };
            glEnable ((GLenum) (GL_LIGHT0 + i));
            setLight (i, diffuse, position);
        }
    }

    const GLint white[] = { 1, 1, 1, 1 };
    glMaterialiv (GL_FRONT, GL_SPECULAR, white);
    glMaterialiv (GL_FRONT, GL_DIFFUSE, white);
    glMateriali (GL_FRONT_AND_BACK, GL_SHININESS, 100);
    glColor4ub (0, 100, 250, 150);
    glColorMaterial (GL_FRONT, GL_SPECULAR);
    glColorMaterial (GL_FRONT, GL_AMBIENT_AND_DIFFUSE);

    for (int i = 0; i < s.speakers.getCount(); ++i)
    {
        const auto& sp = s.speakers.speakers[i];
        const auto value = s.values[(size_t) i];

        // Gains and levels exclude each other, and this runs only with one of them on, so the
        // other branch means levels. Both take the linear value and not the decibels.
        if (s.gains)
        {
            RoomDrawing::setColour (gainColour);
            sphereAt (sp.x, sp.y, sp.z, gainSphereRadius (value), 40);
        }
        else
        {
            const auto sphere = levelSphere (value);
            RoomDrawing::setColour (sphere.colour);
            sphereAt (sp.x, sp.y, sp.z, sphere.radius, 40);
        }
    }

    if (lights > 0)
    {
        // The additional lights are switched off, or they would go on lighting the next frame.
        // Light 0 stays on and is set back to white at its fixed place; without sources it was not
        // moved, so nothing needs restoring.
        for (int i = 1; i < lights; ++i)
            glDisable ((GLenum) (GL_LIGHT0 + i));

        const GLfloat diffuse[] = { 1.0f, 1.0f, 1.0f, 1.0f };
        const GLfloat position[] = { 2.0f, -2.0f, 2.0f, 1.0f };
        setLight (0, diffuse, position);
    }
}

void Halvor3DControl::drawLabels (juce::Graphics& g, float, const std::vector<juce::Point<double>>& positions)
{
    const auto& s = *drawnScene;

    if (! s.infos && ! s.allInfos)
        return;

    g.setColour (juce::Colours::white);
    // The curve's points come first in the list when they were drawn. Speaker i then sits at
    // curveSize + i, and source i behind all the speakers.
    const size_t first = s.editMode == 0 && s.hasCurves ? (size_t) TrajectoryStore::curveSize : 0;
    const auto speakerCount = s.speakers.getCount();
    const auto coordinates = [] (float x, float y, float z)
    { return "\n x : " + coordinateText (x) + "\n y : " + coordinateText (y) + "\n z : " + coordinateText (z); };

    // The positions may be fewer than the scene's items, so each index is checked against their
    // number as well.
    for (int i = 0; i < speakerCount && first + (size_t) i < positions.size(); ++i)
    {
        const auto& sp = s.speakers.speakers[i];
        juce::String text (i + 1);

        // All infos: the name, the output, the gain or level and the place.
        if (s.allInfos)
        {
            // The output is stored from zero and shown from one, so index 0 reads "Out: 1".
            text << ": " << sp.getName() << "\nOut: " << (s.outputs[(size_t) i] + 1) << "\n";

            // The decibels end without a line break, because the text of the coordinates begins
            // with one.
            if (s.gains || s.levels)
                text << juce::String (s.valuesDb[(size_t) i], 2) << " dB";

            text << coordinates (sp.x, sp.y, sp.z);
        }

        drawLabel (g, text, positions[first + (size_t) i]);
    }

    const auto sourceCount = juce::jlimit (0, SpatialRenderer::maxChannels, s.sources.count);

    // The numbering starts again at 1 for the sources, and muted ones keep their number and label.
    for (int i = 0; i < sourceCount && first + (size_t) (speakerCount + i) < positions.size(); ++i)
    {
        const auto& source = s.sources.points[(size_t) i];
        juce::String text (i + 1);

        if (s.allInfos)
            text << coordinates (source.x, source.y, source.z);

        drawLabel (g, text, positions[first + (size_t) (speakerCount + i)]);
    }
}

//==============================================================================
void Halvor3DControl::send (const char* format, double value)
{
    // "%f" expects a double, hence the parameter's type. A value of 0.25 goes out as "setX
    // 0.250000", and the listener reads it back with the same word and format, so both sides must
    // change together.
    sendActionMessage (juce::String::formatted (format, value));
}

void Halvor3DControl::mouseDown (const juce::MouseEvent& e)
{
    RoomView::mouseDown (e);

    // A plain right click opens no change, so no gesture starts on the parameters.
    if (e.mods.isRightButtonDown() && ! e.mods.isCtrlDown())
        return;

    if (editMode == 0 && ! e.mods.isShiftDown() && ! e.mods.isCtrlDown() && ! e.mods.isAltDown())
    {
        const auto picture = getPicture();
        // The projected positions are in picture pixels, so the mouse position is scaled to them
        // before distances are compared.
        const auto mouse = e.position * picture.scale;
        // The curve's points are the first curveSize entries. The limit keeps speakers and
        // sources, which follow them, out of the search.
        const auto count = juce::jmin ((size_t) TrajectoryStore::curveSize, picture.positions.size());
        auto best = 1.0e9;
        size_t nearest = 0;

        for (size_t i = 0; i < count; ++i)
        {
            const auto dx = picture.positions[i].x - (double) mouse.x;
            const auto dy = picture.positions[i].y - (double) mouse.y;

            // Squared distances are enough to find the nearest point. On a tie the earlier point
            // stays.
            if (dx * dx + dy * dy < best)
            {
                best = dx * dx + dy * dy;
                nearest = i;
            }
        }

        // The index becomes a share of the curve: a point a quarter of the way along gives 0.25.
        // As the last index is curveSize - 1, the value stays below 1.
        send ("setPosition %f", (double) nearest / (double) TrajectoryStore::curveSize);
    }

    // The flag keeps the messages in pairs: a second button pressed during a drag does not open
    // the change again.
    if (! changeOpen)
    {
        sendActionMessage ("beginChange");
        changeOpen = true;
    }
}

void Halvor3DControl::mouseUp (const juce::MouseEvent&)
{
    // A release without an open change, as after a plain right click, sends nothing.
    if (changeOpen)
    {
        sendActionMessage ("endChange");
        changeOpen = false;
    }
}

void Halvor3DControl::dragItem (double dx, double dy, bool verticalMovesZ)
{
    // 400 units of mouse travel cross the whole room, so 40 move the point by 0.1. The point is
    // limited and snapped before it is sent, so listeners get exactly the value kept here.
    currentPoint.x = juce::jlimit (0.0f, 1.0f, currentPoint.x + (float) (dx / 400.0));
    RoomSnapping::snapToTenth (currentPoint.x);
    send ("setX %f", (double) currentPoint.x);

    if (verticalMovesZ)
    {
        // Screen coordinates grow downwards, so dy is subtracted and an upward drag raises the
        // point. Vertical movement goes to Z or to Y, not to both.
        currentPoint.z = juce::jlimit (0.0f, 1.0f, currentPoint.z - (float) (dy / 400.0));
        RoomSnapping::snapToTenth (currentPoint.z);
        send ("setZ %f", (double) currentPoint.z);
    }
    else
    {
        currentPoint.y = juce::jlimit (0.0f, 1.0f, currentPoint.y - (float) (dy / 400.0));
        RoomSnapping::snapToTenth (currentPoint.y);
        send ("setY %f", (double) currentPoint.y);
    }
}

void Halvor3DControl::wheelItem (const juce::MouseWheelDetails& wheel)
{
    // A wheel step of 0.5 lowers Z by 0.05. Unlike a drag, the wheel does not snap.
    currentPoint.z = juce::jlimit (0.0f, 1.0f, currentPoint.z - wheel.deltaY / 10.0f);
    send ("setZ %f", (double) currentPoint.z);
}

bool Halvor3DControl::keyPressed (const juce::KeyPress& key)
{
    // Upper case makes "f" and "F" the same key.
    const auto code = juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode());

    if (code == 'F')
    {
        chooseMenuItem (starfieldItem);
        return true;
    }

    // M does nothing here but is reported as used, so JUCE does not pass it on to the parent
    // components.
    return code == 'M';
}

//==============================================================================
void Halvor3DControl::chooseMenuItem (int item)
{
    switch (item)
    {
        case gainsItem:
            displayGains = ! displayGains;
            // Turning gains on turns levels off, while turning gains off does not bring levels
            // back. The next case does the same the other way round.
            displayLevels = displayLevels && ! displayGains;
            break;
        case levelsItem:
            displayLevels = ! displayLevels;
            displayGains = displayGains && ! displayLevels;
            break;
        case infosItem:
            displayInfos = ! displayInfos;
            break;
        case allInfosItem:
            displayAllInfos = ! displayAllInfos;
            break;
        case boxItem:
            displayBox = ! displayBox;
            break;
        case projectionItem:
            projectionOnPlanes = ! projectionOnPlanes;
            break;
        case fadeItem:
            fadeOut = ! fadeOut;
            break;
        case starfieldItem:
            starfield = ! starfield;

            // Each switching on makes a new sky, and frames already published keep the old one.
            if (starfield)
                makeStarfield();

            break;
        case topItem:
        case frontItem:
        case threeDItem:
            // The preset replaces the whole camera, field of view included, and the box is shown
            // with it so that the new view can be read.
            camera = RoomViewCamera::preset (item == topItem ? RoomViewCamera::Preset::top : (item == frontItem ? RoomViewCamera::Preset::front : RoomViewCamera::Preset::threeD));
            displayBox = true;
            break;
        case openEditorItem:
            // The callback is optional; without one the menu item does nothing.
            if (onOpenEditor != nullptr)
                onOpenEditor();

            break;
        default:
            break;
    }
}

void Halvor3DControl::showPopupMenu()
{
    juce::PopupMenu menu;
    // The menu is rebuilt at each opening, so the ticks show the switches as they stand then.
    menu.addItem (gainsItem, "Display Gains", true, displayGains);
    menu.addItem (levelsItem, "Display Levels", true, displayLevels);
    menu.addItem (infosItem, "Display Infos", true, displayInfos);
    menu.addItem (allInfosItem, "Display All Infos", true, displayAllInfos);
    menu.addSeparator();
    menu.addItem (boxItem, "Display Box", true, displayBox);
    menu.addItem (projectionItem, "Projection on planes", true, projectionOnPlanes);
    menu.addItem (fadeItem, "Fade out", true, fadeOut);
    menu.addItem (starfieldItem, "Starfield", true, starfield);
    menu.addSeparator();
    addPresetItems (menu, topItem, frontItem, threeDItem);
    menu.addSeparator();
    // Only the text follows the mode. The item's number is the same for both, so whoever sets
    // onOpenEditor has to find out which editor is meant.
    menu.addItem (openEditorItem, editMode != 0 ? "Open Layout Editor" : "Open Trajectory Editor");

    // The next refresh draws what the menu changed.
    showMenu (menu, [this] (int item)
              { chooseMenuItem (item); });
}
