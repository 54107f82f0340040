#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

/** The capture view of the sound-holding effect: the captured sound's peak
    outline across the width, the looped region (Begin to End) in a texture
    with the rest shaded, and a tick for the position of every voice.

    The user moves and resizes the region with the mouse and the wheel; each
    change goes to the owner as a change message, with a gesture code the
    owner reads in the callback: 2 a gesture begins, 0 the region changed,
    −2 the gesture ends. A press with Ctrl glides the region's centre towards
    the pointer, and keeps gliding while the pointer stands still.

    The owner feeds the peaks, the voice positions and the frozen look every
    50 ms, and sets the region from the effect's Begin and End. Message
    thread only.
*/
class GlaskorView : public juce::Component,
                    public juce::ChangeBroadcaster,
                    private juce::Timer
{
public:
    static constexpr int numPeaks = 1024;
    static constexpr int maxMarkers = 128;

    /** The name is not used; the owner names the view. */
    explicit GlaskorView (const juce::String& name);
    ~GlaskorView() override;

    /** Bounds (6, 6, width, height); the region is laid out again for the
        new width, and repaints wait 200 ms for the layout to settle. */
    void setBoundsAndLayout (int width, int height);

    /** The region as fractions of the width. No notification, no repaint. */
    void setSelection (float begin, float end);

    /** The voice positions (fractions 0 … 1), at most 128. */
    void setVoiceMarkers (const float* positions, int count);

    void setSelectionImage (const juce::Image& image) { selectionImage = image; }
    void repaintUnlessResizing();

    /** The region in whole pixels, as fractions of the width. */
    float getSelectionBegin() const noexcept;
    float getSelectionEnd() const noexcept;

    /** (begin + end) ÷ 2 and end − begin of the region, within 0 … 1. */
    float getCenter() const noexcept;
    float getDuration() const noexcept;

    int getSelectionStart() const noexcept { return selStart; }
    int getSelectionWidth() const noexcept { return selWidth; }
    bool isGliding() const noexcept { return gliding; }
    bool isGestureOpen() const noexcept { return gestureOpen; }
    bool isResizePending() const noexcept { return resizePending; }

    /** The glide's line from the region's centre to the pointer, drawn by
        the owner over its children (in the owner's coordinates). */
    void paintFineDragLine (juce::Graphics& g);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** Written by the owner: the overview peaks, oldest first, and the frozen look. */
    std::array<float, numPeaks> waveform {};
    bool frozen = false;

    /** Read by the owner in its change callback. */
    int gestureCode = 0;

    /** The clock of glides and wheel gestures, in ms; tests replace it. */
    std::function<uint32_t()> now = []
    { return juce::Time::getMillisecondCounter(); };

    /** Whether a mouse button is held; tests replace it. */
    std::function<bool()> isButtonHeld = []
    { return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(); };

    static juce::Colour waveformColour() { return juce::Colour (0xffcdeef8); }

    /** Called by the timer, and by tests that drive time by hand. */
    void timerCallback() override;

private:
    enum DragMode
    {
        none = 0,
        leftEdge = 3,
        rightEdge = 4,
        move = 5
    };

    /** Holds repaints back for 200 ms after each layout, on a timer of its
        own: the view's timer ends wheel gestures and drives the glide. */
    struct ResizeHold : juce::Timer
    {
        explicit ResizeHold (GlaskorView& v) : view (v) {}
        void timerCallback() override;
        GlaskorView& view;
    };

    void beginGesture();
    void endGesture();
    void notify (int code);
    void clampSelection();
    bool hitTestEdge (int x);
    void dragTo (int x, int y, bool shiftDown);
    int clampX (int x) const noexcept { return juce::jlimit (0, getWidth(), x); }

    int dragMode = none;
    int lastY = 0;
    bool gliding = false;
    uint32_t lastGlideTime = 0;
    float glideRate = 0.0f, glideX = 0.0f, glideY = 0.0f;
    int lastMouseX = 0, lastMouseY = 0;
    juce::Image selectionImage;
    float selBegin = 0.0f, selEnd = 0.0f;
    int selStart = 0, selWidth = 1;
    int markerCount = 0;
    std::array<float, maxMarkers> markers {};
    bool wheelActive = false;
    uint32_t lastWheelTime = 0;
    bool gestureOpen = false;
    bool resizePending = false;
    ResizeHold resizeHold { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlaskorView)
};
