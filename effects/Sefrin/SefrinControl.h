#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

/*  The band-gain curve editor of the equalisers: a row of 31 slots, one a
    band, each with a thumb at the band's gain, a groove behind it and a
    line that shows the band's live level.

    The mouse edits the curve in five ways: a press or drag sets the band
    under the pointer; Shift marks bands as a group, which then moves as
    one; Ctrl draws a smooth curve that pulls the neighbours towards the
    band pressed; Shift+Ctrl rotates the whole curve, faster the further
    the pointer is from the press; Alt sets every band to resetGain. Each
    change goes out as a change message with its code in changedBand
    (0 … 30 one band, manyBands, resetAll, gestureBegins, gestureEnds).
    Every change is sent synchronously, so that the owner reads gains
    inside the mouse handler: a release handled in the same batch as the
    last move would cancel a change message still pending, and the owner
    would see the gesture end without its last step. The rotation steps of
    one event go out as one change.

    It knows no effect: the owner copies the band values into gains and
    turns the codes into parameter writes. Message thread only.
*/
class SefrinControl : public juce::Component,
                      public juce::ChangeBroadcaster,
                      private juce::Timer
{
public:
    static constexpr int numBands = 31;

    /** The codes besides a band number. */
    enum ChangeCode
    {
        manyBands = -1,
        resetAll = -2,
        gestureBegins = -3,
        gestureEnds = -4
    };

    /** The ways of a gesture. */
    enum DragMode
    {
        singleBand = 0,
        group = 2,
        drawing = 3,
        rotation = 4
    };

    SefrinControl();
    ~SefrinControl() override;

    /** Places the control and lays its bands out. The band width and the
        knob size of the first layout stay for the control's life; level
        repaints are held for 200 ms. */
    void setBoundsAndLayout (int x, int y, int width, int height);

    void setBackgroundImage (const juce::Image& image);

    /** The normal thumb, shown on every band. */
    void setBandImage (const juce::Image& image);

    /** The thumbs of highlight colours 0 … 3 (red, blue, green, yellow); the
        yellow one also marks the bands of a group as they blink. */
    void setHighlightImages (const juce::Image& red, const juce::Image& blue, const juce::Image& green, const juce::Image& yellow);

    /** Shows a band's thumb in highlight colour 0 … 3, or its normal thumb
        again. Does not repaint. */
    void setBandHighlight (int band, bool on, int colourIndex);

    /** Takes 31 band levels (0 at full scale, larger when quieter), moves
        the level lines, blinks a group and repaints, unless a layout holds
        level repaints. */
    void setLevels (const float* levels);

    /** The line from the drawn or rotated band's thumb to the pointer, in
        the owner's coordinates; the owner calls it from paintOverChildren. */
    void paintDragLine (juce::Graphics& g);

    /** A host's highlight colour as a colour index: red 0, blue 1, green 2,
        yellow 3, any other colour 0. */
    static int highlightIndexForColour (juce::Colour colour);

    /** The band whose column ends at or right of x (band 30 beyond the last). */
    int bandAt (int x) const;

    /** The band under the pointer, as the last mouse event over the control saw it. */
    int bandUnderPointer() const { return bandAt (pointerX); }

    //==============================================================================
    /** Band gains 0 … 1; 1 puts the thumb at the top. */
    std::array<float, numBands> gains {};

    /** The code of the last change message. */
    int changedBand = 0;

    /** The way of the current gesture (DragMode). */
    int dragMode = singleBand;

    /** What an Alt press gives every band. */
    float resetGain = 0.0f;

    /** A press with Ctrl and Alt does nothing (the AAX plug-in's hosts take it for themselves). */
    bool ignoresCtrlAltPress = false;

    //==============================================================================
    // What the layout and the paint worked out, for tests.
    int getBandWidthAtFirstLayout() const noexcept { return firstBandWidth; }
    int getKnobSize() const noexcept { return knobSize; }
    int getThumbSize() const noexcept { return thumbSize; }
    int getUsableHeight() const noexcept { return usableHeight; }
    float getLevelPosition (int band) const noexcept { return levelPositions[(size_t) juce::jlimit (0, numBands - 1, band)]; }
    bool areLevelRepaintsHeld() const noexcept { return levelRepaintsHeld; }
    bool isBandSelected (int band) const noexcept { return selected[(size_t) juce::jlimit (0, numBands - 1, band)]; }
    juce::Rectangle<int> getBandColumn (int band) const noexcept { return columns[(size_t) juce::jlimit (0, numBands - 1, band)]; }

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override { pointerX = e.x; }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    // Clears the hold on level repaints 200 ms after a layout; apart from
    // the drawing and rotation tick, so that a gesture never keeps it.
    struct LayoutHold : juce::Timer
    {
        explicit LayoutHold (SefrinControl& c) : owner (c) {}
        void timerCallback() override;
        SefrinControl& owner;
    };

    void timerCallback() override;
    void dragTo (int x, int y);
    void broadcast (int code);
    float gainAt (int y) const;
    int thumbTop (int band) const;
    void rebuildGradient();
    void clearSelection();
    const juce::Image& ownThumbOf (int band) const;

    std::array<float, numBands> savedGains {};
    std::array<juce::Rectangle<int>, numBands> columns;
    int firstBandWidth = 0, knobSize = 0, thumbSize = 0, usableHeight = 1;
    int selectedBand = 0;
    std::array<bool, numBands> selected {};
    bool selectionActive = false;
    std::array<int, numBands> highlightColours;
    std::array<juce::Image, numBands> bandImages, scaledThumbs;
    juce::Image normalThumb;
    std::array<juce::Image, 4> highlightThumbs;
    juce::Image background, scaledBackground;
    bool imagesChanged = true;
    std::array<float, numBands> levelPositions {};
    juce::uint32 lastBlinkTime = 0;
    bool blinkPhase = false;
    juce::Point<int> pressPosition, lastPointer;
    int pointerX = 0;
    int rotationAnchor = 0;
    float rotationAccumulator = 0.0f;
    float smoothedY = 0.0f;
    float easeFactor = 0.0f;
    juce::uint32 lastEaseTime = 0;
    bool ignoredGesture = false, resetDone = false;
    bool laidOut = false;
    bool levelRepaintsHeld = false;
    juce::ColourGradient levelGradient;
    int gradientHeight = -1;
    LayoutHold layoutHold { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SefrinControl)
};
