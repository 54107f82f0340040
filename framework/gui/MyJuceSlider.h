#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "MySliderLookAndFeel.h"
#include "SliderSupport.h"

/** The linear slider of the effect editors and the player panel, holding a
    normalised value in 0 … 1.

    It replaces juce::Slider's mouse handling: a click jumps to the pointer,
    a Ctrl drag eases the thumb towards the pointer (the parent draws the
    elastic line with paintFineDragLine), the wheel steps the value (finer
    with Ctrl) and Alt-click restores defaultValue. Every interaction is
    bracketed by sliderDragStarted and sliderDragEnded on the slider's own
    listener list; listeners registered with juce::Slider are never called.
    Owners set the value back with setSliderValue without notification.
*/
class MyJuceSlider : public juce::Slider,
                     public juce::Timer,
                     public juce::AsyncUpdater
{
public:
    explicit MyJuceSlider (const juce::String& componentName);
    ~MyJuceSlider() override;

    /** Sets the slider style; with a thumb image, the thumb geometry follows the orientation. */
    void setSliderStyle (juce::Slider::SliderStyle style);

    /** The slider's own listener list. */
    void addListener (juce::Slider::Listener* listener) { gesture.listeners.add (listener); }
    void removeListener (juce::Slider::Listener* listener) { gesture.listeners.remove (listener); }

    void setThumbImage (const juce::Image& image);
    void setHighlightThumbImages (const juce::Image& red, const juce::Image& blue, const juce::Image& green, const juce::Image& spare, const juce::Image& yellow);

    /** Sets a different value without juce::Slider notification, then tells
        the own listeners when asked, at once or through the message loop. */
    void setSliderValue (double value, bool notify, bool synchronous);
    void notifyListeners (bool synchronous);

    /** Marks the slider in host highlight colour 0 … 3, or clears the mark. */
    void setHighlight (bool on, int index);
    void getHighlight (bool& on, int& index) const { lookAndFeel.getHighlight (on, index); }

    void setRangeMarker (float from, float to);

    /** Draws the elastic line of a fine drag in the parent's coordinates. */
    void paintFineDragLine (juce::Graphics& g);

    /** The elastic line in screen coordinates while a fine drag is in
        progress; false (outputs untouched) otherwise. */
    bool getFineDragLine (float& x1, float& y1, float& x2, float& y2);

    void beginGesture() { gesture.begin(); }
    void endGesture() { gesture.end(); }

    bool isGestureOpen() const noexcept { return gesture.isOpen(); }
    bool isFineDragActive() const noexcept { return fineDragActive; }
    MySliderLookAndFeel& getSliderLookAndFeel() noexcept { return lookAndFeel; }

    /** The value Alt-click restores: the parameter's default. */
    float defaultValue = 0.0f;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

private:
    juce::Point<float> thumbPoint();
    void setValueFromUser (double value);

    bool fineDragActive = false;
    juce::uint32 fineDragLastMs = 0;
    float fineDragFactor = 0.0f;
    float easedThumbPosition[2] = { 0.0f, 0.0f };
    MySliderLookAndFeel lookAndFeel;
    juce::Point<float> lastPointer;
    SliderGesture gesture { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJuceSlider)
};
