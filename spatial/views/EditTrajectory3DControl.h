#pragma once

#include <array>

#include "RoomView.h"
#include "layouts/SpeakerLayout.h"
#include "trajectories/TrajectoryStore.h"

class LayoutStore;

/*  The room view of the trajectory editor: the trajectory edited, which is
    always trajectory A of the editor's working store, as its points (only
    for records of at most 64 points) and its curve A, and on request the
    speakers of the editor's working layouts. Hovering over one of the first
    32 points selects it, dragging moves the selected point (each changed
    coordinate held to −1..2, the room with a margin of a room on each side;
    M snaps to tenths, else S onto a shown speaker), and the panel is told
    with one action message:

        "Selected %d"   a hover pick, and every drag step of the selected point

    A double-click arms a conversion of curve A into the record's points,
    which Return (or a second double-click) carries out and Escape drops.

    Drags write into the store's record on the message thread; the frames
    draw a copy of the record, curve A and the speakers handed over by
    refreshPoints and the mouse handlers (RoomView). Message thread, except
    for the frames.
*/
class EditTrajectory3DControl : public RoomView
{
public:
    explicit EditTrajectory3DControl (const juce::String& componentName = "theEditTrajectoryControl");
    ~EditTrajectory3DControl() override;

    /** The working store whose trajectory A the view shows; not owned. */
    void setTrajectoryStore (TrajectoryStore* store) noexcept { trajectoryStore = store; }

    /** Takes the record of trajectory A again, rebuilds curve A and draws a
        frame; nothing without a store. */
    void refreshPoints();

    /** The point count of trajectory A's record at the last refreshPoints. */
    int getPointCount() const noexcept { return pointCount; }

    bool isCommitArmed() const noexcept { return commitArmed; }

    /** A point's label while the mouse is held: its bare x, then the lines
        " y : " and " z : ", each coordinate as 2v − 1 with two decimals. */
    static juce::String pointLabelText (const TrajectoryPoint& point);

    /** The working layouts whose current layout the view shows; not owned. */
    LayoutStore* layoutStore = nullptr;

    /** The point shown selected and moved by drags, −1 for none. */
    int selectedPoint = -1;

    /** The panel's switches: the curve flattened onto the walls ("Trajectory"),
        every point's wall marks ("Points"), the speakers' wall marks
        ("Speakers"), the speakers themselves ("Show Speakers"). */
    bool showCurveProjections = false;
    bool showPointMarks = false;
    bool showSpeakerMarks = false;
    bool showSpeakers = false;

    /** The most points a record may have to be drawn and edited as points;
        the first pickablePoints of them can be picked. */
    static constexpr int maxShownPoints = TrajectoryRecord::maxPointsWithOrder;
    static constexpr int pickablePoints = 32;

    //==============================================================================
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void resized() override;

protected:
    void publishScene() override;
    void takeScene() override;
    void drawScene (float scale, std::vector<juce::Vector3D<float>>& itemsToProject) override;
    size_t countPickableItems (size_t projected) const override;
    void drawLabels (juce::Graphics& g, float scale, const std::vector<juce::Point<double>>& positions) override;
    void dragItem (double dx, double dy, bool verticalMovesZ) override;
    void showPopupMenu() override;
    float getFrameLineWidth() const override { return 1.0f; }

private:
    struct Scene
    {
        int pointCount = 0;
        std::array<TrajectoryPoint, maxShownPoints> points {};
        std::array<TrajectoryPoint, TrajectoryStore::curveSize> curve {};
        SpeakerLayout speakers {};
        int selected = -1;
        bool mouseHeld = false;
        bool projections = false, pointMarks = false, speakerMarks = false, speakersShown = false;
    };

    const TrajectoryRecord* getRecord() const noexcept;
    bool hasSelectedPoint() const noexcept;

    TrajectoryStore* trajectoryStore = nullptr;
    int pointCount = 0;
    bool mouseHeld = false;
    bool commitArmed = false;

    Scene pendingScene {}; // under the frame lock
    Scene drawnScene {}; // render thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditTrajectory3DControl)
};
