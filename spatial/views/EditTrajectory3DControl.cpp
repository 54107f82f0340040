/*
 * Shows the points and curve of the trajectory selected as A in a room view, with the layout's
 * speakers as an optional backdrop, and lets the mouse pick and move points. Edits go through
 * trajectoryStore; publishScene then copies record, curve, layout and flags into pendingScene, and
 * takeScene hands them to drawnScene for drawing. The projected positions hold the pickable points
 * first and the speakers after them, an order shared by drawScene, drawLabels and mouseMove. A
 * double-click arms a commit, which Return or a second double-click carries out and Escape
 * abandons.
 */
#include "EditTrajectory3DControl.h"

#include <algorithm>

#include "RoomDrawing.h"
#include "RoomGL.h"
#include "RoomSnapping.h"
#include "layouts/LayoutStore.h"
#include "platform/KeyState.h"

using namespace juce::gl;

namespace
{
enum MenuItem
{
    topViewItem = 5,
    frontViewItem = 6,
    threeDViewItem = 10
};

const juce::Colour pointColour (250, 180, 0);
const juce::Colour speakerColour (0, 180, 250);
} // namespace

EditTrajectory3DControl::EditTrajectory3DControl (const juce::String& componentName)
    : RoomView (componentName)
{
}

EditTrajectory3DControl::~EditTrajectory3DControl()
{
    // Ends rendering while drawnScene and this class's overrides still exist; by the time the base
    // destructor runs, both are gone.
    shutdownRendering();
}

const TrajectoryRecord* EditTrajectory3DControl::getRecord() const noexcept
{
    // Looked up on each call, so the result follows a change of the slot selected as A. Null
    // without a store.
    return trajectoryStore != nullptr ? &trajectoryStore->getTrajectoryRecord (trajectoryStore->getTrajectoryA()) : nullptr;
}

// dragItem asks this before it uses selectedPoint as an index into the record.
bool EditTrajectory3DControl::hasSelectedPoint() const noexcept
{
    // A selection left from another record, or of a record too long to show
    // its points, moves nothing.
    return pointCount <= maxShownPoints && selectedPoint >= 0 && selectedPoint < pointCount;
}

void EditTrajectory3DControl::refreshPoints()
{
    if (trajectoryStore == nullptr)
        return;

    const auto slot = trajectoryStore->getTrajectoryA();
    // mouseMove and hasSelectedPoint judge by this stored count, so call refreshPoints whenever
    // the record or the selected slot changes.
    pointCount = trajectoryStore->getTrajectoryRecord (slot).getCount();
    trajectoryStore->selectTrajectoryA (slot, true);
    updateFrame();
}

juce::String EditTrajectory3DControl::pointLabelText (const TrajectoryPoint& p)
{
    return coordinateText (p.x) + "\n y : " + coordinateText (p.y) + "\n z : " + coordinateText (p.z);
}

//==============================================================================
void EditTrajectory3DControl::publishScene()
{
    auto& scene = pendingScene;
    const auto* record = getRecord();
    scene.pointCount = record != nullptr ? record->getCount() : 0;

    if (record != nullptr)
    {
        // Copies at most maxShownPoints, while scene.pointCount keeps the full count. That
        // difference tells the drawing code that a record is too long to show its points.
        std::copy_n (record->points, std::min (scene.pointCount, maxShownPoints), scene.points.begin());
        std::copy_n (trajectoryStore->getCurveA(), TrajectoryStore::curveSize, scene.curve.begin());
    }
    else
    {
        // Without a record the whole curve collapses onto the middle of the room.
        scene.curve.fill ({ 0.5f, 0.5f, 0.5f, 0.0f });
    }

    if (layoutStore != nullptr)
        scene.speakers = layoutStore->currentLayout;

    // The speakers of an earlier store may still be in the copy; the count of 0 marks them as
    // absent.
    scene.speakers.count = layoutStore != nullptr ? layoutStore->currentLayout.getCount() : 0;
    scene.selected = selectedPoint;
    scene.mouseHeld = mouseHeld;
    scene.projections = showCurveProjections;
    scene.pointMarks = showPointMarks;
    scene.speakerMarks = showSpeakerMarks;
    scene.speakersShown = showSpeakers;
}

void EditTrajectory3DControl::takeScene()
{
    drawnScene = pendingScene;
}

void EditTrajectory3DControl::drawScene (float scale, std::vector<juce::Vector3D<float>>& itemsToProject)
{
    const auto& scene = drawnScene;
    RoomDrawing::drawRoomGrid (scale);

    // All or nothing: a record with more than maxShownPoints points shows none of them, though its
    // curve is still drawn.
    const auto shownPoints = scene.pointCount <= maxShownPoints ? scene.pointCount : 0;

    for (int i = 0; i < shownPoints; ++i)
    {
        const auto& p = scene.points[(size_t) i];
        RoomDrawing::setColour (pointColour);
        RoomDrawing::drawItemSphere (p.x, p.y, p.z);

        if (i == scene.selected)
        {
            // The projection lines are one pixel wide at any scale.
            glLineWidth (1.0f);
            RoomDrawing::drawSelectionMarks (p.x, p.y, p.z, pointColour);
            glLineWidth (scale);
        }
        else if (scene.pointMarks)
        {
            RoomDrawing::setColour (pointColour.withAlpha ((juce::uint8) 200));
            RoomDrawing::drawWallMarks (p.x, p.y, p.z, 0.005f);
        }
    }

    if (scene.speakersShown)
    {
        for (int j = 0; j < scene.speakers.getCount(); ++j)
        {
            const auto& s = scene.speakers.speakers[j];
            RoomDrawing::setColour (speakerColour);
            RoomDrawing::drawItemSphere (s.x, s.y, s.z);

            if (scene.speakerMarks)
                RoomDrawing::drawWallMarks (s.x, s.y, s.z, 0.005f);
        }
    }

    // With lighting on, OpenGL would shade these lines by normals instead of using their plain
    // colours. It is switched on again after the projections because GL state outlives this call.
    glDisable (GL_LIGHTING);
    RoomDrawing::drawTrajectoryCurve (scene.curve.data(), TrajectoryStore::curveSize, scale);

    if (scene.projections)
        RoomDrawing::drawCurveProjections (scene.curve.data(), TrajectoryStore::curveSize);

    glEnable (GL_LIGHTING);

    // The first points, which the mouse may pick, then the speakers for their labels.
    for (int i = 0; i < std::min (scene.pointCount, pickablePoints); ++i)
        itemsToProject.push_back ({ scene.points[(size_t) i].x, scene.points[(size_t) i].y, scene.points[(size_t) i].z });

    // Speakers are listed even while they are hidden. They start after the listed points: with 3
    // pickable points and 2 speakers, the points have positions 0 to 2 and the speakers 3 and 4.
    for (int j = 0; j < scene.speakers.getCount(); ++j)
        itemsToProject.push_back ({ scene.speakers.speakers[j].x, scene.speakers.speakers[j].y, scene.speakers.speakers[j].z });
}

size_t EditTrajectory3DControl::countPickableItems (size_t) const
{
    // For a record that is too long this is 0 although its first points are still in the position
    // list, so points that are not drawn cannot be picked. Speakers are never part of the count.
    return drawnScene.pointCount <= maxShownPoints ? (size_t) std::min (drawnScene.pointCount, pickablePoints) : 0;
}

void EditTrajectory3DControl::drawLabels (juce::Graphics& g, float, const std::vector<juce::Point<double>>& positions)
{
    const auto& scene = drawnScene;
    // Must equal the number of points drawScene listed, also for a record too long to show, or the
    // speaker labels would land on the wrong positions.
    const auto pointPositions = (size_t) std::min (scene.pointCount, pickablePoints);

    // The coordinates appear just while the mouse button is down. The index checks cover a
    // selection left from another record and points beyond the pickable ones.
    if (scene.mouseHeld && scene.pointCount <= maxShownPoints && scene.selected >= 0 && (size_t) scene.selected < pointPositions && (size_t) scene.selected < positions.size())
    {
        g.setColour (juce::Colour (0xffffffff));
        drawLabel (g, pointLabelText (scene.points[(size_t) scene.selected]), positions[(size_t) scene.selected]);
    }

    if (! scene.speakersShown)
        return;

    g.setColour (juce::Colour (0xff808080));

    for (int j = 0; j < scene.speakers.getCount() && pointPositions + (size_t) j < positions.size(); ++j)
        drawLabel (g, juce::String (j + 1) + ": " + scene.speakers.speakers[j].getName(), positions[pointPositions + (size_t) j]);
}

//==============================================================================
bool EditTrajectory3DControl::keyPressed (const juce::KeyPress& key)
{
    // Until a commit is armed, Return and Escape are reported as unused and can go on to other
    // components.
    if (! commitArmed)
        return false;

    const auto code = key.getKeyCode();

    if (code != juce::KeyPress::escapeKey && code != juce::KeyPress::returnKey)
        return false;

    if (trajectoryStore != nullptr)
    {
        // Return stores the curve before the slot is selected again below; Escape skips the
        // storing and goes straight to that selection.
        if (code == juce::KeyPress::returnKey)
            trajectoryStore->storeCurveAInSlot();

        trajectoryStore->selectTrajectoryA (trajectoryStore->getTrajectoryA(), true);
    }

    refreshPoints();
    // Cleared for both keys, so a further Return or Escape does nothing here until a double-click
    // arms the commit again.
    commitArmed = false;
    updateFrame();
    return true;
}

void EditTrajectory3DControl::mouseMove (const juce::MouseEvent& e)
{
    // The points of such a record are not drawn, so hovering drops the selection instead of
    // picking one.
    if (pointCount > maxShownPoints)
    {
        selectedPoint = -1;
        updateFrame();
        return;
    }

    const auto picture = getPicture();
    // Four logical pixels in physical ones, cut to a whole number: scale 1.3 gives 5.2 and so a
    // threshold of 5.
    const auto threshold = (double) (int) (4.0f * picture.scale);
    const auto mouse = e.position.toDouble() * (double) picture.scale;

    // The limit of pickable stops the search before the speakers, which follow the points in the
    // same list.
    for (size_t i = 0; i < picture.pickable && i < picture.positions.size(); ++i)
    {
        const auto& screen = picture.positions[i];

        if (std::abs (screen.x - mouse.x) < threshold && std::abs (screen.y - mouse.y) < threshold)
        {
            // The position index is also the point index, because drawScene lists the points from
            // 0 without gaps.
            selectedPoint = (int) i;
            refreshPoints();
            sendActionMessage ("Selected " + juce::String (selectedPoint));
            break;
        }
    }

    updateFrame();
}

void EditTrajectory3DControl::mouseDown (const juce::MouseEvent& e)
{
    // Set before the base handler runs, so that a frame published from there already shows the
    // selected point's coordinates.
    mouseHeld = true;
    RoomView::mouseDown (e);
    updateFrame();
}

void EditTrajectory3DControl::mouseUp (const juce::MouseEvent&)
{
    mouseHeld = false;
    updateFrame();
}

void EditTrajectory3DControl::mouseDoubleClick (const juce::MouseEvent&)
{
    // The second double-click takes the same path as Return, which also clears commitArmed; the
    // one after that arms it again.
    if (commitArmed)
    {
        keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        return;
    }

    commitArmed = true;
    updateFrame();
}

void EditTrajectory3DControl::resized()
{
    refreshPoints();
    updateFrame();
}

void EditTrajectory3DControl::dragItem (double dx, double dy, bool verticalMovesZ)
{
    if (trajectoryStore != nullptr && hasSelectedPoint())
    {
        // A copy: the moves and snaps below work on it, and the store sees the finished position
        // once, through setPointPosition.
        auto p = trajectoryStore->getTrajectoryRecord (trajectoryStore->getTrajectoryA()).points[selectedPoint];

        // 400 pixels move a point by one room length. Points may leave the room by one length on
        // either side, so 1.9 dragged right by 80 pixels gives 2.1 and is cut to 2.0.
        auto move = [] (float& coordinate, double by)
        { coordinate = (float) juce::jlimit (-1.0, 2.0, (double) coordinate + by); };

        move (p.x, dx / 400.0);
        move (verticalMovesZ ? p.z : p.y, -dy / 400.0);

        // The magnet key wins over the speakers. It snaps all three coordinates, including the one
        // this drag did not move; without it, points are offered to the speakers, but just while
        // those are shown.
        if (KeyState::current().isKeyDown (RoomSnapping::magnetKey))
        {
            RoomSnapping::snapToTenth (p.x);
            RoomSnapping::snapToTenth (p.y);
            RoomSnapping::snapToTenth (p.z);
        }
        else if (showSpeakers && layoutStore != nullptr)
        {
            RoomSnapping::snapToSpeakers (p.x, p.y, p.z, layoutStore->currentLayout);
        }

        trajectoryStore->setPointPosition (selectedPoint, p.x, p.y, p.z);
        sendActionMessage ("Selected " + juce::String (selectedPoint));
    }

    // Outside the condition, so a drag without a selected point asks for a frame too.
    updateFrame();
}

void EditTrajectory3DControl::showPopupMenu()
{
    juce::PopupMenu menu;
    addPresetItems (menu, topViewItem, frontViewItem, threeDViewItem);

    showMenu (menu, [this] (int item)
              {
        switch (item)
        {
            case topViewItem:
                applyPreset (RoomViewCamera::Preset::top);
                break;
            case frontViewItem:
                applyPreset (RoomViewCamera::Preset::front);
                break;
            case threeDViewItem:
                applyPreset (RoomViewCamera::Preset::threeD);
                break;
            default:
                break;
        } });
}
