#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

#include "TindralCurve.h"
#include "TindralSpline.h"

/** The remapping curve's editing surface: input along x, output along y,
    both axis positions in [0, 1]. It shows a background picture, three grid
    lines, the diagonal while points snap to it, the curve (straight or the
    spline) and a square per point, and edits a working copy of the points
    with the mouse, the wheel, three keys ('S', Delete, Ctrl+Z) and a menu.

    After every edit it sends a change message; its owner copies the points
    into the effect and copies the effect's curve back on every refresh, so
    the editor never touches the effect itself. Message thread only.
*/
class TindralControl : public juce::Component, public juce::ChangeBroadcaster
{
public:
    static constexpr int maxPoints = TindralCurve::maxPoints;
    static constexpr int maxEditedPoints = maxPoints - 1; // no edit adds a 32nd point
    static constexpr int numSamples = 100;
    static constexpr int numTouches = 10;

    TindralControl();
    ~TindralControl() override;

    /** Adds the point at a pixel position, onto a straight segment it lies
        within 0.005 of when snapToSegment is set; selects it. False, and
        nothing changed, with 31 points. */
    bool addPoint (juce::Point<float> position, bool snapToSegment);

    /** Removes a point; the callers keep at least two. */
    void removePoint (int index);

    /** Selects the nearest point within radius pixels (the later of two at
        the same distance); false, and the selection kept, with none. */
    bool findPointNear (juce::Point<float> position, int radius);

    /** Moves the grouped points by a pixel delta, stopping a pixel short of
        an ungrouped neighbour and inside [0, 1]. */
    void moveGroup (juce::Point<float> delta);

    /** Samples the spline through the points (spline form, three points or
        more); otherwise leaves the samples as they are. */
    void rebuildSpline();

    /** A private copy of the picture painted under the curve. */
    void setBackgroundImage (const juce::Image& image);

    bool isGrouped (int i) const noexcept { return (points[(size_t) i].flag & 0xff) != 0; }

    /** True from a press of a pointer on the editor to its release. */
    bool isGestureRunning() const { return isMouseButtonDown(); }

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;

    //==============================================================================
    // Read and written by the owner.
    std::array<CurvePoint, maxPoints> points {};
    int pointCount = 0;
    int selectedPoint = 0;
    int curveWidth = 0, curveHeight = 0;
    float interpolationMode = 0.0f;
    bool initialised = false;
    bool gridVisible = true;
    std::array<float, 3> gridPositions { 0.1f, 0.2f, 0.5f };
    bool snapToDiagonal = false;

    /** The sampled spline, in pixels; y = -1 outside the curve's inputs. */
    const std::array<juce::Point<float>, numSamples>& getSplineSamples() const noexcept { return *splineSamples; }

private:
    void send() { sendChangeMessage(); }
    int touchOf (const juce::MouseEvent& e) const noexcept;
    void clampSelected();
    void resetCurve();
    void toggleGroupOfInnerPoints();
    void showMenu();
    void menuChosen (int result);
    bool pointUnderPointer() const noexcept { return hoverPoint; }

    bool hoverPoint = false;
    std::array<int, numTouches> touchPoints;
    juce::Point<float> lastMouse, previousMouse, dragDelta;
    juce::Point<float> deletedPoint { -1.0f, 0.0f }; // (input, output); input -1 is none
    bool ignoreGesture = false, altPress = false, shiftPress = false, groupDrag = false;

    TindralSpline spline;
    std::unique_ptr<std::array<juce::Point<float>, numSamples>> splineSamples;
    juce::Image backgroundSource, backgroundImage;
    juce::Colour gridColour { 32, 60, 128 }, curveColour { 207, 223, 255 }, groupColour { 0, 255, 0 };

    JUCE_DECLARE_WEAK_REFERENCEABLE (TindralControl)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TindralControl)
};
