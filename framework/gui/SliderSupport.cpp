/*
 * Holds the shared mechanics of slider gestures: notifying listeners, pairing drag start with drag
 * end, and easing a fine drag. Wheel events only record a time, and a regular call to
 * closeIdleWheelGesture later ends the gesture. Any notification may delete the slider, so code
 * that runs after one has to check for that first.
 */
#include "SliderSupport.h"

#include <cmath>

void SliderListenerList::add (juce::Slider::Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void SliderListenerList::remove (juce::Slider::Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void SliderListenerList::call (juce::Slider& slider, void (juce::Slider::Listener::*callback) (juce::Slider*))
{
    juce::Component::SafePointer<juce::Slider> alive (&slider);

    // Running backwards lets a listener remove itself without another being skipped.
    for (int i = listeners.size(); --i >= 0;)
    {
        (listeners.getUnchecked (i)->*callback) (&slider);

        if (alive == nullptr)
            return;

        // A listener may have removed others during its call.
        i = juce::jmin (i, listeners.size());
    }
}

void SliderGesture::begin()
{
    if (gestureStarted)
        return;

    slider.startedDragging();
    // Set before the listeners run, so a begin() from inside a callback does nothing.
    gestureStarted = true;
    listeners.call (slider, &juce::Slider::Listener::sliderDragStarted);
}

void SliderGesture::end()
{
    if (! gestureStarted)
        return;

    slider.stoppedDragging();
    gestureStarted = false;
    // Comes last, because a listener may delete the slider during this call.
    listeners.call (slider, &juce::Slider::Listener::sliderDragEnded);
}

void SliderGesture::noteWheelEvent() noexcept
{
    wheelActive = true;
    lastWheelMs = juce::Time::getMillisecondCounter();
}

bool SliderGesture::closeIdleWheelGesture (bool fineDragActive)
{
    // The unsigned subtraction stays right when the millisecond counter wraps past zero.
    if (! wheelActive || fineDragActive || juce::Time::getMillisecondCounter() - lastWheelMs <= 500)
        return true;

    wheelActive = false;

    // With a button still down, only the wheel state ends and the gesture stays open for the
    // press.
    if (slider.isMouseButtonDown())
        return true;

    juce::Component::SafePointer<juce::Slider> alive (&slider);
    end();
    return alive != nullptr;
}

float fineDragFactorFor (float distance, float crossSize, juce::uint32 elapsedMs) noexcept
{
    const auto denominator = juce::jmax (150.0f * distance, crossSize);

    // The negated test also catches NaN, which a plain "<= 0" would let through.
    if (! (denominator > 0.0f))
        return 1.0f;

    const auto g = crossSize / denominator;
    // Compounds the per-millisecond fraction: crossSize 30 and distance 2 give g = 30 ÷ 300 = 0.1,
    // so 10 ms cover 1 − 0.9^10, about 0.65. Zero elapsed time gives 0.
    const auto factor = 1.0 - std::pow (1.0 - (double) g, (double) elapsedMs);
    return (float) juce::jmin (1.0, factor);
}

void drawElasticLine (juce::Graphics& g, juce::Point<float> start, juce::Point<float> end)
{
    const juce::Point<float> shadow (1.0f, 1.0f);

    g.setColour (juce::Colour (0xff000000));
    g.drawLine ({ start + shadow, end + shadow }, 1.0f);
    g.setColour (juce::Colour (0xffffffff));
    g.drawLine ({ start, end }, 1.0f);
}

juce::MouseEvent makeSyntheticDrag (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    auto source = juce::Desktop::getInstance().getMainMouseSource();

    // The press position and time equal the current ones, so the event reports no distance from
    // the drag's start.
    return juce::MouseEvent (source, position, juce::ModifierKeys::getCurrentModifiers(), juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1, true);
}
