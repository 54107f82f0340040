#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The own listener list of the suite's sliders and pads. Listeners are not
    owned; a null listener is ignored and none is added twice. */
class SliderListenerList
{
public:
    void add (juce::Slider::Listener* listener);
    void remove (juce::Slider::Listener* listener);
    void clear() { listeners.clear(); }
    int size() const noexcept { return listeners.size(); }

    /** Calls every listener with the slider, from the last added to the
        first, and stops as soon as a listener has deleted the slider. */
    void call (juce::Slider& slider, void (juce::Slider::Listener::*callback) (juce::Slider*));

private:
    juce::Array<juce::Slider::Listener*> listeners;
};

/** The gesture bracket, the own listener list and the wheel-gesture timing
    that the slider and the pad share. */
class SliderGesture
{
public:
    explicit SliderGesture (juce::Slider& owner) noexcept : slider (owner) {}

    SliderListenerList listeners;

    /** Opens the gesture unless one is open: juce::Slider's startedDragging,
        then sliderDragStarted on the listeners. A press during a wheel
        gesture therefore begins no second one. */
    void begin();

    /** Closes an open gesture: stoppedDragging, then sliderDragEnded. */
    void end();

    bool isOpen() const noexcept { return gestureStarted; }

    void notifyValueChanged() { listeners.call (slider, &juce::Slider::Listener::sliderValueChanged); }

    /** Notes a wheel event: the wheel gesture lasts until 500 ms after the last one. */
    void noteWheelEvent() noexcept;
    bool isWheelActive() const noexcept { return wheelActive; }

    /** For the 50 ms timer: more than 500 ms after the last wheel event, with
        no fine drag in progress, the wheel gesture is over, and the gesture
        ends unless a mouse button is down. False when a listener deleted
        the slider. */
    bool closeIdleWheelGesture (bool fineDragActive);

private:
    juce::Slider& slider;
    bool gestureStarted = false;
    bool wheelActive = false;
    juce::uint32 lastWheelMs = 0;
};

/** The fraction of the remaining distance that a fine drag covers after
    elapsedMs milliseconds: the per-millisecond fraction is
    crossSize / max (150 × distance, crossSize), so the thumb eases slowly from
    far away and arrives at once when the pointer is close. At most 1. */
float fineDragFactorFor (float distance, float crossSize, juce::uint32 elapsedMs) noexcept;

/** The elastic line of a fine drag: 1-pixel black shadow one pixel down and
    right, then the 1-pixel white line. */
void drawElasticLine (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end);

/** A drag event at a position of the component with the current modifier
    keys, for the timers that keep a fine drag easing while the pointer rests. */
juce::MouseEvent makeSyntheticDrag (juce::Component& component, juce::Point<float> position);
