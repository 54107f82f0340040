#pragma once

#include <array>
#include <cstdint>

#include <juce_gui_basics/juce_gui_basics.h>

#include "GrainManager.h"
#include "layouts/LayoutStore.h"
#include "panning/AlgoDBAP.h"
#include "views/PlaneViewSwitches.h"

class HalvorGrain;

/** The grain-cloud window of the spatial granulator's editor: the speakers
    of the current layout, the cloud centre as a small picture, every
    sounding grain as an orange square sized by its level, an optional grid
    and an optional picture of the speakers' gains or output levels.

    The mouse moves the centre: a click puts it at the pointer, a drag
    follows the pointer (with Ctrl it approaches it gradually and keeps
    moving on the timer while the pointer rests; with Shift it keeps to the
    axis that led), the wheel steps it. Each move is sent to the owner as
    "HalvorGrainHalvor <x> <y>" in unit coordinates, inside "beginChange" and
    "endChange"; the owner gives the centre back with setSourcePosition.

    Everything it shows is what the effect published for the last block:
    the grain records, the display gains and the output levels.

    Message thread only.
*/
class HalvorGrainHalvorControl : public juce::Component,
                                 public juce::ActionBroadcaster,
                                 private juce::Timer
{
public:
    static constexpr int maxSpeakers = 32;

    HalvorGrainHalvorControl();
    ~HalvorGrainHalvorControl() override;

    void setEffect (HalvorGrain* newEffect) noexcept { effect = newEffect; }
    void setLayoutStore (LayoutStore* store);
    void setGrainManager (GrainManager* manager) noexcept { grainManager = manager; }

    /** The centre in unit coordinates (y up). */
    void setSourcePosition (float x, float y);

    /** Takes the layout and the pictures anew and repaints. */
    void refresh();

    /** Shows the menu; its result arrives later (applyMenuResult). */
    void showMenu();

    /** What a chosen menu item does; 0 (dismissed) does nothing. */
    void applyMenuResult (int itemId);

    /** Where a grain is drawn: its square, the corner size and the opacity. */
    struct GrainSquare
    {
        juce::Rectangle<float> area;
        float cornerSize = 0.0f, opacity = 0.0f;
    };

    /** The square of a grain at pixel (px, py) with its level and envelope shape. */
    static GrainSquare grainSquareAt (float px, float py, float level, float envelopeShape) noexcept;

    /** Draws every record whose off flag is 0 over an area of width × height. */
    static void paintGrains (juce::Graphics& g, const SourcePoint* records, int count, float width, float height);

    /** Where the centre's picture is drawn for the centre in pixels. */
    juce::Point<int> getCentreImagePosition() const noexcept;

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    PlaneViewSwitches switches; // the menu's

    int hoveredSpeaker = -1;
    int gainMapSpeaker = -1;
    int axisLock = 0; // 0 none, 1 horizontal drags only, 2 vertical drags only
    float smoothX = 0.0f, smoothY = 0.0f; // the centre in pixels
    float lastMouseX = 0.0f, lastMouseY = 0.0f;
    bool slowDrag = false;

    juce::Image displayImage;
    juce::Image centreImage;

private:
    void timerCallback() override;
    void sendPosition (float x, float y);
    void sendBeginChange();
    void sendEndChange();
    void updateSpeakerAngles();
    void drawGainMap (int speaker);
    void renderLevelImage();
    void paintSpeakers (juce::Graphics& g);

    HalvorGrain* effect = nullptr;
    LayoutStore* layoutStore = nullptr;
    GrainManager* grainManager = nullptr;
    Speaker* speakers = nullptr;
    int speakerCount = 0;

    AlgoDBAP gainMapPanner; // the effect's law (2-D DBAP), over the layout shown
    juce::Path speakerIcon;
    int imageWidth = 512, imageHeight = 512;
    std::array<float, maxSpeakers> speakerLevelsDb {};

    uint32_t lastStepMs = 0;
    float slowFactor = 0.0f;
    bool wheelEditPending = false;
    uint32_t wheelTimeMs = 0;
    bool changeBegun = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorGrainHalvorControl)
};
