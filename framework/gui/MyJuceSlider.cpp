/*
 * Turns presses, drags and wheel steps into a value in 0 … 1 and reports it to the slider's own
 * listeners. Drags and wheel steps end in setValueFromUser, which stores the value without
 * juce::Slider notification and calls the listeners at once through handleAsyncUpdate; owners
 * enter by setSliderValue instead. One 50 ms timer serves both the easing of a Ctrl drag and the
 * closing of idle wheel gestures. A listener may delete the slider during a call, so the mouse
 * handlers hold a SafePointer and test it before touching members again.
 */
#include "MyJuceSlider.h"

#include "../platform/KeyState.h"

MyJuceSlider::MyJuceSlider (const juce::String& componentName)
    : juce::Slider (componentName)
{
    setLookAndFeel (&lookAndFeel);
    setWantsKeyboardFocus (false);

    // The drag code assumes this range; owners set it too.
    setRange (0.0, 1.0, 0.0);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
}

MyJuceSlider::~MyJuceSlider()
{
    stopTimer();
    cancelPendingUpdate();
    gesture.listeners.clear();
    // The look and feel is a member and is destroyed before the juce::Slider base, so it is
    // detached here, after ticks, queued updates and listeners are gone.
    setLookAndFeel (nullptr);
}

void MyJuceSlider::setSliderStyle (juce::Slider::SliderStyle style)
{
    juce::Slider::setSliderStyle (style);
    // The style has to be in place first, because the thumb follows the slider's orientation.
    lookAndFeel.setDefaultThumb (*this);
}

void MyJuceSlider::setThumbImage (const juce::Image& image)
{
    if (! image.isValid())
        return;

    lookAndFeel.setThumbImage (image);
    lookAndFeel.setDefaultThumb (*this);
    // The size has not changed, so resized is called by hand to update the track geometry for the
    // new thumb.
    resized();
}

void MyJuceSlider::setHighlightThumbImages (const juce::Image& red, const juce::Image& blue, const juce::Image& green, const juce::Image& spare, const juce::Image& yellow)
{
    lookAndFeel.setHighlightThumbImages (red, blue, green, spare, yellow);
    lookAndFeel.setDefaultThumb (*this);
}

void MyJuceSlider::setSliderValue (double value, bool notify, bool synchronous)
{
    if (value == getValue())
        return;

    setValue (value, juce::dontSendNotification);

    if (notify)
        notifyListeners (synchronous);
}

void MyJuceSlider::notifyListeners (bool synchronous)
{
    if (synchronous)
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void MyJuceSlider::setHighlight (bool on, int index)
{
    lookAndFeel.setHighlight (on, index);
    repaint();
}

void MyJuceSlider::setRangeMarker (float from, float to)
{
    lookAndFeel.setRangeMarker (from, to);
    repaint();
}

void MyJuceSlider::handleAsyncUpdate()
{
    // Drops a queued report, so a synchronous call that overtakes it does not notify twice.
    cancelPendingUpdate();
    gesture.notifyValueChanged();
}

void MyJuceSlider::setValueFromUser (double value)
{
    // Clamping before the comparison keeps a pointer held past the end from reporting 1.0 again
    // and again.
    value = juce::jlimit (0.0, 1.0, value);

    if (value == getValue())
        return;

    setValue (value, juce::dontSendNotification);
    handleAsyncUpdate();
}

//==============================================================================
void MyJuceSlider::mouseDown (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<MyJuceSlider> alive (this);
    beginGesture();

    if (alive == nullptr)
        return;

    if (isAltKeyDown())
    {
        if ((double) defaultValue != getValue())
        {
            setValue (defaultValue, juce::dontSendNotification);
            triggerAsyncUpdate();
        }

        return;
    }

    if (KeyState::current().isCtrlDown())
    {
        fineDragActive = true;
        fineDragLastMs = juce::Time::getMillisecondCounter();
        // With the clock starting now and a factor of 0, the press itself leaves the thumb about
        // where it is.
        fineDragFactor = 0.0f;
        startTimer (50);
    }

    lastPointer = e.position;
    easedThumbPosition[0] = easedThumbPosition[1] = getPositionOfValue (getValue());
    mouseDrag (e);
}

void MyJuceSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (isAltKeyDown() || ! isEnabled())
        return;

    const auto vertical = isVertical();
    const auto pointer = vertical ? e.position.y : e.position.x;
    const auto length = (float) (vertical ? getHeight() : getWidth());
    const auto crossSize = (float) (vertical ? getWidth() : getHeight());
    auto& eased = easedThumbPosition[vertical ? 1 : 0];

    // Read from the value each time, so a value set by the owner during the drag is the new
    // starting point.
    eased = getPositionOfValue (getValue());

    if (fineDragActive)
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (now > fineDragLastMs)
        {
            const auto cross = (float) lookAndFeel.thumbCrossCentre;
            const auto thumb = vertical ? juce::Point<float> (cross, eased) : juce::Point<float> (eased, cross);
            fineDragFactor = fineDragFactorFor (e.position.getDistanceFrom (thumb), crossSize, now - fineDragLastMs);
            fineDragLastMs = now;
        }
    }

    if (pointer != eased)
    {
        const auto target = juce::jlimit (0.0f, length, pointer);
        auto p = target;

        if (fineDragActive)
        {
            // From 40 towards 100 with a factor of 0.25, the thumb moves to 55.
            p = eased + (target - eased) * fineDragFactor;

            if (vertical)
                p = p <= 0.0f ? 1.0f : (p > length ? length : p);
            else
                p = p < 0.0f ? 0.0f : (p >= length ? length - 1.0f : p);
        }

        eased = p;

        if (lookAndFeel.trackLength > 0)
        {
            // With trackStart 10 and trackLength 200, p = 60 gives 0.25; a vertical slider turns
            // it into 0.75, because y grows downwards and the value upwards.
            const auto proportion = (double) (p - (float) lookAndFeel.trackStart) / (double) lookAndFeel.trackLength;
            juce::Component::SafePointer<MyJuceSlider> alive (this);
            setValueFromUser (vertical ? 1.0 - proportion : proportion);

            if (alive == nullptr)
                return;
        }
    }

    lastPointer = e.position;

    if (fineDragActive)
        if (auto* parent = getParentComponent())
            parent->repaint();
}

void MyJuceSlider::mouseUp (const juce::MouseEvent&)
{
    juce::Component::SafePointer<MyJuceSlider> alive (this);
    endGesture();

    // Without a fine drag the timer is left alone, as a wheel gesture may still rely on it to
    // close.
    if (alive == nullptr || ! fineDragActive)
        return;

    // Painting happens later, with fineDragActive already false, so this repaint erases the
    // elastic line.
    if (auto* parent = getParentComponent())
        parent->repaint();

    stopTimer();
    fineDragActive = false;
}

void MyJuceSlider::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;

    // Opens the gesture unless one is open already (a press may have closed
    // a wheel gesture that had not yet timed out).
    juce::Component::SafePointer<MyJuceSlider> alive (this);
    beginGesture();

    if (alive == nullptr)
        return;

    // A deltaY of 0.5 moves the value by 0.025, or by 0.0025 with Ctrl.
    auto step = (KeyState::current().isCtrlDown() ? 0.005 : 0.05) * (double) wheel.deltaY;

    if (wheel.isReversed)
        step = -step;

    setValueFromUser (getValue() + step);

    if (alive == nullptr)
        return;

    // A wheel sends no release, so the timer polls until the gesture has been idle long enough to
    // close.
    gesture.noteWheelEvent();
    startTimer (50);
}

void MyJuceSlider::timerCallback()
{
    if (! gesture.closeIdleWheelGesture (fineDragActive))
        return;

    // A pointer at rest sends no drag events; repeating the last position keeps the thumb easing
    // towards it.
    if (fineDragActive)
        mouseDrag (makeSyntheticDrag (*this, lastPointer));
    else if (! gesture.isWheelActive())
        stopTimer();
}

void MyJuceSlider::resized()
{
    juce::Slider::resized();

    // The track geometry is also written at every paint; having it from the
    // layout lets a press map correctly before the first paint.
    lookAndFeel.updateTrackGeometry (*this);
}

//==============================================================================
juce::Point<float> MyJuceSlider::thumbPoint()
{
    const auto position = getPositionOfValue (getValue());

    if (isVertical())
        return { (float) getWidth() / 2.0f, position };

    return { position, (float) getHeight() / 2.0f };
}

void MyJuceSlider::paintFineDragLine (juce::Graphics& g)
{
    if (! fineDragActive)
        return;

    const auto origin = getPosition().toFloat();
    drawElasticLine (g, origin + thumbPoint(), origin + lastPointer);
}

bool MyJuceSlider::getFineDragLine (float& x1, float& y1, float& x2, float& y2)
{
    if (! fineDragActive)
        return false;

    const auto origin = getScreenPosition().toFloat();
    const auto start = origin + thumbPoint();
    const auto end = origin + lastPointer;
    x1 = start.x;
    y1 = start.y;
    x2 = end.x;
    y2 = end.y;
    return true;
}
