#pragma once

#include <array>
#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "layouts/SpeakerLayout.h"
#include "panning/AlgoDBAP.h"
#include "trajectories/TrajectoryRecord.h"

class Halvor;
class LayoutStore;
class SourceSet;
class TrajectoryStore;

/** The source and speaker view of the 2-D spatialiser: the speakers of the
    current layout, the sources as the last block placed them, the point
    they are centred on, trajectories A, B and their mix, a grid and a
    picture of a speaker's gain, of the speakers' gains or of their levels.

    In Edit Mode the mouse and the wheel place the centre, which the view
    reports to its owner as "beginChange", "setX %f", "setY %f" and
    "endChange"; in trajectory mode a click jumps to the nearest position of
    the trajectory, and a drawn trajectory (strokes within a second of each
    other, or polylines with Ctrl, Shift snapping their segments) goes into
    slot 0 through the effect's hand-over, after which "Trajectory update"
    is sent. The menu of the right button switches the pictures and grids
    and opens the editor of layouts or trajectories (onOpenEditor).

    Message thread only; it reads what the audio thread publishes.
*/
class HalvorControl : public juce::Component,
                      public juce::ActionBroadcaster,
                      private juce::Timer
{
public:
    static constexpr int maxDrawnPoints = TrajectoryRecord::maxPoints;
    static constexpr int maxSpeakers = 32;

    HalvorControl();
    ~HalvorControl() override;

    void setEffect (Halvor* effect);
    void setTrajectoryStore (TrajectoryStore* store);
    void setLayoutStore (LayoutStore* store);
    void setSourceSet (SourceSet* set);

    /** 1: the mouse places the centre; 0: trajectories. */
    void setEditMode (int mode);
    int getEditMode() const noexcept { return editMode; }

    /** The speaker angles and count again; unless a hovered speaker's gain
        map stands, with redrawDisplays the gain or level picture; a repaint. */
    void refresh (bool redrawDisplays);

    /** The paths of the three curves from the store; the curves fully shown again. */
    void rebuildCurves();

    /** Opens the layout editor in Edit Mode, the trajectory editor otherwise. */
    std::function<void()> onOpenEditor;

    /** The menu's choices (ids of the right button's menu). */
    enum MenuItem
    {
        displayGainsItem = 1,
        displayLevelsItem = 2,
        displayInfosItem = 3,
        openEditorItem = 4,
        rectangularGridItem = 5,
        polarGridItem = 6
    };

    void chooseMenuItem (int item);

    /** Stores a drawing that waits (what the timer does a second after the release). */
    void storePendingDrawing();

    //==============================================================================
    // What tests and the owner read.
    bool displayGains = true, displayLevels = false, displayInfos = false, rectangularGrid = false, polarGrid = false;
    int getHoveredSpeaker() const noexcept { return hoveredSpeaker; }
    int getGainMapSpeaker() const noexcept { return gainMapSpeaker; }
    int getGainMapRenders() const noexcept { return gainMapRenders; }
    int getDrawnCount() const noexcept { return drawnCount; }
    bool isDrawingPending() const noexcept { return drawingPending; }
    bool isPolylineMode() const noexcept { return polylineMode; }
    bool isCentreActive() const noexcept { return centreActive; }
    const TrajectoryPoint* getDrawnPoints() const noexcept { return drawnPoints.get(); }
    const juce::Image& getDisplayImage() const noexcept { return displayImage; }

    /** Where a speaker's texts start for a speaker at that pixel. */
    juce::Point<float> speakerTextStart (juce::Point<float> pixel) const;

    /** The texts shown beside speaker i: hovered or not. */
    juce::String speakerText (int i, bool hovered) const;

    /** Whether speaker i shows its texts. */
    bool showsSpeakerText (int i) const;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void showMenu();
    void computeSpeakerAngles();
    void takeSpeakers();
    bool drawGainMap (int speaker);
    void renderLevelImage();
    juce::Path buildCurvePath (const TrajectoryPoint* points, int n) const;
    void rebuildDrawnPath (int n);
    void appendDrawnPoint (juce::Point<float> unit, float end);
    void sendBeginChange();
    void sendEndChange();
    void sendCentre();
    juce::Point<float> unitOf (juce::Point<float> pixel) const;
    juce::Point<float> pixelOf (float x, float y) const;
    bool hasModels() const noexcept { return trajectoryStore != nullptr && sourceSet != nullptr; }

    Halvor* effect = nullptr;
    TrajectoryStore* trajectoryStore = nullptr;
    LayoutStore* layoutStore = nullptr;
    SourceSet* sourceSet = nullptr;
    Speaker* speakers = nullptr;
    int speakerCount = 0;

    int editMode = 0;
    juce::Point<float> centre { 0.5f, 0.5f };
    bool centreActive = false;
    int hoveredSpeaker = -1, gainMapSpeaker = -1, gainMapRenders = 0;
    std::array<float, maxSpeakers> speakerLevelsDb {};
    juce::Path curveAPath, curveBPath, currentCurvePath, drawnPath, speakerIcon;
    float curveFade = 1.0f;
    juce::Image displayImage { juce::Image::ARGB, 512, 512, true };
    int imageWidth = 512, imageHeight = 512;
    AlgoDBAP dbap;

    std::unique_ptr<TrajectoryPoint[]> drawnPoints;
    int drawnCount = 0;
    bool drawingShown = false, drawingPending = false, polylineMode = false;
    bool pressPending = false;
    float pressX = 0.0f, pressY = 0.0f;
    bool closeIndicator = false, drawnClosed = false;
    int axisLock = 0;
    float lastMouseX = 0.0f, lastMouseY = 0.0f, smoothX = 0.0f, smoothY = 0.0f;
    bool slowDrag = false;
    juce::uint32 lastStepMs = 0;
    float slowFactor = 0.0f;
    bool wheelEditPending = false;
    juce::uint32 wheelTimeMs = 0;
    bool changeBegun = false;
    juce::uint32 drawingReleasedMs = 0;

    std::unique_ptr<juce::LookAndFeel_V3> menuLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorControl)
};
