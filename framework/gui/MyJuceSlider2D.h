#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

#include "MySlider2DLookAndFeel.h"
#include "SliderSupport.h"

/** A pad holding two normalised values, x (0 = left) and y (0 = bottom),
    shown as a thumb over an optional background; also the base of the
    effects' own pads and displays.

    A click jumps to the pointer, Ctrl gives an eased fine drag, Shift locks
    a drag to one axis, the wheel steps both values and Alt-click restores
    defaultX and defaultY. Each interaction is bracketed by sliderDragStarted
    and sliderDragEnded on the pad's own listener list; a value change is
    reported once per value that changed, and listeners read both values.
    Owners lay the pad out with setBoundsAndLayout and set it back from the
    effect with setXValue and setYValue.
*/
class MyJuceSlider2D : public juce::Slider,
                       public juce::Timer,
                       public juce::AsyncUpdater
{
public:
    explicit MyJuceSlider2D (const juce::String& componentName);
    ~MyJuceSlider2D() override;

    void addListener (juce::Slider::Listener* listener) { gesture.listeners.add (listener); }
    void removeListener (juce::Slider::Listener* listener) { gesture.listeners.remove (listener); }

    /** Sets the bounds and lays out the look and feel for that size. */
    void setBoundsAndLayout (int x, int y, int width, int height);

    void setBackgroundImage (const juce::Image& image);
    void setThumbImage (const juce::Image& image);

    /** Stores a different value and repaints; tells the listeners when asked,
        at once or through the message loop. */
    void setX (double value, bool notify, bool synchronous);
    void setY (double value, bool notify, bool synchronous);

    /** Store a different value and repaint, without notification. */
    void setXValue (float value);
    void setYValue (float value);

    void notifyListeners (bool synchronous);

    /** Draws the elastic line of a fine drag in the parent's coordinates, shifted by (dx, dy). */
    void paintFineDragLine (juce::Graphics& g, float dx, float dy);

    void beginGesture() { gesture.begin(); }
    void endGesture() { gesture.end(); }

    bool isGestureOpen() const noexcept { return gesture.isOpen(); }
    bool isFineDragActive() const noexcept { return fineDragActive; }
    int getAxisLock() const noexcept { return axisLock; }
    MySlider2DLookAndFeel& getPadLookAndFeel() noexcept { return *lookAndFeel; }

    double xValue = 0.0, yValue = 0.0;
    float defaultX = 0.5f, defaultY = 0.5f;

    /** Set by subclasses that run the timer for purposes of their own: the
        fine drag then neither starts nor stops it. */
    bool externalTimer = false;

    /** When set, paint does not fill the pad with black first. */
    bool noBlackBackground = false;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void timerCallback() override;
    void handleAsyncUpdate() override;

private:
    void storeValue (double& stored, double value, bool notify, bool synchronous);
    bool setFromUser (double& stored, double value);

    bool fineDragActive = false;
    juce::uint32 fineDragLastMs = 0;
    float fineDragFactor = 0.0f;
    juce::Point<float> easedThumbPosition;
    int axisLock = 0;
    std::unique_ptr<MySlider2DLookAndFeel> lookAndFeel;
    juce::Point<float> lastPointer;
    SliderGesture gesture { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJuceSlider2D)
};
