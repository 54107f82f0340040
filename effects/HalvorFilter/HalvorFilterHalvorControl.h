#pragma once

#include <array>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "panning/AlgoDBAP.h"

class HalvorFilter;
class WidgetMenuLookAndFeel;
class LayoutStore;
struct Speaker;

/** The square window of the filter bank's editor: the speakers of the
    current layout, the four band sources with their satellites, and a
    picture of the speaker gains or output peaks, or the gain map of the
    speaker under the mouse. Band sources are placed with the mouse (Ctrl
    slows the drag, Shift locks it to the leading axis) and the wheel.

    The view changes no parameter: it reports every placement to its owner
    as "HalvorFilterHalvor <band> <x> <y>" (relative to the centre, each
    within ±0.5, y upward), bracketed by "beginChange <band>" and
    "endChange <band>". It shows what the effect publishes: the turned band
    positions (its Angle and Radius values) and satellites, the levels and
    peaks (readPlacement at each refresh).

    Model points lie in the unit square with y upward: (x, y) is drawn at
    (width·x, height·(1 − y)).

    Message thread only.
*/
class HalvorFilterHalvorControl : public juce::Component,
                                  public juce::ActionBroadcaster,
                                  public juce::Timer
{
public:
    static constexpr int numBands = 4;
    static constexpr int maxSpeakers = 32;
    static constexpr juce::uint32 wheelGestureMs = 500;

    HalvorFilterHalvorControl();
    ~HalvorFilterHalvorControl() override;

    /** The effect's layout store; nothing but the ground is drawn without it. */
    void setLayoutStore (LayoutStore* store);

    /** The effect whose read-outs the view shows; its band positions are
        read at once. */
    void setEffect (HalvorFilter* filter);

    /** Takes the effect's turned band positions and satellites. */
    void readPlacement();

    /** Icon angles, speaker count, the gain map of a newly hovered speaker
        or the gain or level picture; then a repaint. */
    void refresh();

    /** The band under the mouse and of the wheel; a wheel gesture open on
        another band is closed first. Any value outside 0 … 3 is no band. */
    void selectBand (int band);

    void sendBeginChange (int band);
    void sendEndChange (int band);

    /** Closes a wheel gesture whose last step is more than 500 ms before now. */
    void closeIdleWheelGesture (juce::uint32 nowMs);

    /** The menu's entries as the popup menu offers them (item ids 1 … 6). */
    juce::PopupMenu makeMenu();
    void menuItemChosen (int itemId);

    /** How many times a gain map was rendered (it is dear: only on a new hover). */
    int getGainMapRenders() const noexcept { return gainMapRenders; }

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    //==============================================================================
    LayoutStore* layoutStore = nullptr;
    HalvorFilter* effect = nullptr;
    int speakerCount = 0;

    /** Band sources and their satellites in model coordinates; the satellites
        in use per band (1, none drawn, for a mono input; 2 for stereo). */
    std::array<juce::Point<float>, numBands> bandPoints {};
    std::array<std::array<juce::Point<float>, 2>, numBands> satellitePoints {};
    int satellitesPerBand = 1;

    int selectedBand = -1;
    int hoveredSpeaker = -1;
    int gainMapSpeaker = -1;
    std::array<bool, numBands> bandOn { true, true, true, true };
    std::array<float, maxSpeakers> speakerLevelsDb {};
    std::array<float, maxSpeakers> iconAngles {};
    juce::Path speakerIcon;
    juce::Image displayImage;
    int imageWidth = 512, imageHeight = 512;
    bool displayGains = false, displayInfos = false, displayLevels = true, rectangularGrid = false, polarGrid = false;
    int axisLock = 0;
    bool wheelEditPending = false;
    juce::uint32 wheelTimeMs = 0;
    bool changeBegun = false;
    int wheelBand = 0;
    float lastMouseX = 0.0f, lastMouseY = 0.0f;
    float smoothX = 0.0f, smoothY = 0.0f;
    bool slowDrag = false;
    juce::uint32 lastStepMs = 0;
    float slowFactor = 0.0f;

private:
    const Speaker* currentSpeakers() const;
    juce::Point<float> toPixel (juce::Point<float> model) const;
    bool hasBand (int band) const noexcept { return juce::isPositiveAndBelow (band, numBands); }
    void sendPlacement (int band, float x, float y);
    void computeSpeakerAngles();
    void renderLevelImage();
    void renderGainMap (int speaker);
    void dragTo (float mx, float my, bool shift, juce::uint32 now);
    void paintGrid (juce::Graphics& g) const;
    void paintSpeakers (juce::Graphics& g) const;
    void paintBands (juce::Graphics& g) const;

    AlgoDBAP panner;
    std::unique_ptr<WidgetMenuLookAndFeel> menuLook;
    int gainMapRenders = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalvorFilterHalvorControl)
};
