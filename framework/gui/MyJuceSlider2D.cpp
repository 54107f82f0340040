/*
 * Keeps the pad's two values in xValue and yValue rather than in juce::Slider's own value, and
 * turns pointer and wheel input into changes of them. Drags and wheel steps pass through
 * setFromUser, which reports at once and returns false when a listener has deleted the pad; the
 * handlers must then return without touching members. Owners' values go through storeValue, which
 * notifies only on request. The timer drives the eased drag and closes idle wheel gestures, and a
 * subclass may run it too, announced by externalTimer.
 */
#include "MyJuceSlider2D.h"

#include "../platform/KeyState.h"

MyJuceSlider2D::MyJuceSlider2D (const juce::String& componentName)
    : juce::Slider (componentName),
      lookAndFeel (std::make_unique<MySlider2DLookAndFeel>())
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
    juce::Slider::setSliderStyle (juce::Slider::LinearBar);
    setRange (0.0, 1.0, 0.0);
    setWantsKeyboardFocus (false);
    setLookAndFeel (lookAndFeel.get());
}

MyJuceSlider2D::~MyJuceSlider2D()
{
    stopTimer();
    cancelPendingUpdate();
    gesture.listeners.clear();
    // The unique_ptr deletes the look and feel before the juce::Slider base is destroyed, so it
    // must be detached first.
    setLookAndFeel (nullptr);
}

void MyJuceSlider2D::setBoundsAndLayout (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    // This class does not override resized, so the layout for the new size has to be requested
    // here.
    lookAndFeel->updateLayout (width, height);
    repaint();
}

void MyJuceSlider2D::setBackgroundImage (const juce::Image& image)
{
    lookAndFeel->setBackgroundImage (image);
    lookAndFeel->updateLayout (getWidth(), getHeight());
    repaint();
}

void MyJuceSlider2D::setThumbImage (const juce::Image& image)
{
    lookAndFeel->setThumbImage (image);
}

void MyJuceSlider2D::storeValue (double& stored, double value, bool notify, bool synchronous)
{
    if (value == stored)
        return;

    // Stored as given, without the clamp to 0 … 1 that setFromUser applies.
    stored = value;
    repaint();

    if (notify)
        notifyListeners (synchronous);
}

void MyJuceSlider2D::setX (double value, bool notify, bool synchronous)
{
    storeValue (xValue, value, notify, synchronous);
}

void MyJuceSlider2D::setY (double value, bool notify, bool synchronous)
{
    storeValue (yValue, value, notify, synchronous);
}

void MyJuceSlider2D::setXValue (float value)
{
    setX (value, false, false);
}

void MyJuceSlider2D::setYValue (float value)
{
    setY (value, false, false);
}

void MyJuceSlider2D::notifyListeners (bool synchronous)
{
    if (synchronous)
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void MyJuceSlider2D::handleAsyncUpdate()
{
    cancelPendingUpdate();
    gesture.notifyValueChanged();
}

bool MyJuceSlider2D::setFromUser (double& stored, double value)
{
    value = juce::jlimit (0.0, 1.0, value);

    // True means the pad still exists, not that the value changed.
    if (value == stored)
        return true;

    juce::Component::SafePointer<MyJuceSlider2D> alive (this);
    stored = value;
    repaint();
    handleAsyncUpdate();
    return alive != nullptr;
}

//==============================================================================
void MyJuceSlider2D::mouseDown (const juce::MouseEvent& e)
{
    juce::Component::SafePointer<MyJuceSlider2D> alive (this);

    if (KeyState::current().isCtrlDown())
    {
        // The easing clock is not reset: the first step covers the time since
        // the last fine drag, so the thumb reaches the pointer at the press.
        fineDragActive = true;

        if (! externalTimer)
            startTimer (50);
    }
    else if (isAltKeyDown())
    {
        // Alt-click opens and closes its gesture within the press. Two changed values share one
        // queued update, since triggers before the next message merge.
        beginGesture();

        if (alive != nullptr && xValue != (double) defaultX)
        {
            xValue = defaultX;
            repaint();
            triggerAsyncUpdate();
        }

        if (alive != nullptr && yValue != (double) defaultY)
        {
            yValue = defaultY;
            repaint();
            triggerAsyncUpdate();
        }

        if (alive != nullptr)
            endGesture();

        return;
    }

    lastPointer = e.position;
    axisLock = 0;
    beginGesture();

    if (alive != nullptr)
        mouseDrag (e);
}

void MyJuceSlider2D::mouseDrag (const juce::MouseEvent& e)
{
    if (isAltKeyDown())
        return;

    auto a = e.position.x;
    auto b = e.position.y;

    if (KeyState::current().isShiftDown())
    {
        if (axisLock == 0)
        {
            const auto dx = std::abs (lastPointer.x - a);
            const auto dy = std::abs (lastPointer.y - b);
            // A step of 5 across and 2 down locks to x (5 > 4); 4 and 2 decides nothing yet. Steps
            // are measured from the last handled position, not from the press.
            axisLock = dx > dy + 2.0f ? 1 : (dy > dx + 2.0f ? 2 : 0);
        }

        if (axisLock == 1)
            b = lastPointer.y;
        else if (axisLock == 2)
            a = lastPointer.x;
    }
    else
    {
        axisLock = 0;
    }

    if (! isEnabled())
        return;

    easedThumbPosition = lookAndFeel->thumbCentreOf (xValue, yValue);

    if (fineDragActive)
    {
        const auto now = juce::Time::getMillisecondCounter();

        // Events within one millisecond reuse the last factor, and the unsigned difference cannot
        // wrap below zero.
        if (now > fineDragLastMs)
        {
            // One factor from the straight distance serves both axes, so the thumb heads straight
            // for the pointer.
            fineDragFactor = fineDragFactorFor (juce::Point<float> (a, b).getDistanceFrom (easedThumbPosition), 16.0f, now - fineDragLastMs);
            fineDragLastMs = now;
        }
    }

    auto easeTowards = [this] (float pointer, float& eased, float extent)
    {
        const auto target = juce::jlimit (0.0f, extent, pointer);

        if (! fineDragActive)
            return eased = target;

        auto p = eased + (target - eased) * fineDragFactor;
        p = p < 0.0f ? 0.0f : (p >= extent ? extent - 1.0f : p);
        return eased = p;
    };

    const auto& layout = *lookAndFeel;

    if (a != easedThumbPosition.x)
    {
        const auto p = easeTowards (a, easedThumbPosition.x, (float) getWidth());

        // With thumbOffsetX 8 and rangeWidth 184, p = 100 gives 0.5. x is reported before y is
        // worked out, so in a diagonal drag listeners first see the new x with the old y.
        if (! setFromUser (xValue, (p - (float) layout.thumbOffsetX) / (double) layout.rangeWidth))
            return;
    }

    if (b != easedThumbPosition.y)
    {
        const auto p = easeTowards (b, easedThumbPosition.y, (float) getHeight());

        // y is inverted: with thumbOffsetY 8 and rangeHeight 184, p = 54 gives 1 - 0.25 = 0.75.
        if (! setFromUser (yValue, 1.0 - (p - (float) layout.thumbOffsetY) / (double) layout.rangeHeight))
            return;
    }

    // Stores the locked position, not the raw pointer, so the held axis stays put while Shift is
    // down.
    lastPointer = { a, b };

    if (fineDragActive)
        if (auto* parent = getParentComponent())
            parent->repaint();
}

void MyJuceSlider2D::mouseUp (const juce::MouseEvent&)
{
    juce::Component::SafePointer<MyJuceSlider2D> alive (this);
    endGesture();

    if (alive == nullptr || ! fineDragActive)
        return;

    if (auto* parent = getParentComponent())
        parent->repaint();

    if (! externalTimer)
        stopTimer();

    fineDragActive = false;
}

void MyJuceSlider2D::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f)
        return;

    juce::Component::SafePointer<MyJuceSlider2D> alive (this);
    beginGesture();

    if (alive == nullptr)
        return;

    const auto step = KeyState::current().isCtrlDown() ? 0.005 : 0.05;

    if (wheel.deltaX != 0.0f && ! setFromUser (xValue, xValue - (double) wheel.deltaX * step))
        return;

    if (wheel.deltaY != 0.0f)
    {
        const auto direction = wheel.isReversed ? -1.0 : 1.0;

        if (! setFromUser (yValue, yValue + direction * (double) wheel.deltaY * step))
            return;
    }

    gesture.noteWheelEvent();
    startTimer (50);
}

void MyJuceSlider2D::timerCallback()
{
    // On false nothing of the pad is touched again. A subclass overriding this callback must call
    // it to keep easing and wheel gestures going.
    if (! gesture.closeIdleWheelGesture (fineDragActive))
        return;

    if (fineDragActive)
        mouseDrag (makeSyntheticDrag (*this, lastPointer));
    else if (! gesture.isWheelActive() && ! externalTimer)
        stopTimer();
}

void MyJuceSlider2D::paint (juce::Graphics& g)
{
    if (! noBlackBackground)
        g.fillAll (juce::Colour (0xff000000));

    juce::Slider::paint (g);
}

void MyJuceSlider2D::paintFineDragLine (juce::Graphics& g, float dx, float dy)
{
    if (! fineDragActive)
        return;

    // With the pad at (30, 40) and a shift of (10, 0), the local origin is drawn at (40, 40).
    const auto origin = getPosition().toFloat() + juce::Point<float> (dx, dy);
    drawElasticLine (g, origin + lookAndFeel->thumbCentreOf (xValue, yValue), origin + lastPointer);
}
