/*
 * Keeps the region in two forms: whole pixels (selStart, selWidth), which drags change, and
 * fractions (selBegin, selEnd), which setSelection and the wheel change and then turn into pixels.
 * Drags and wheel steps go through clampSelection, then notify calls the owner, then a repaint
 * follows. beginGesture and endGesture share one flag, so a drag that overlaps a wheel gesture
 * does not open a second one. The view's timer serves both the glide and the wheel's timeout, and
 * may stop only when neither needs it.
 */
#include "GlaskorView.h"

#include <cmath>

#include "platform/KeyState.h"

namespace
{
constexpr int tickMs = 50;
constexpr int layoutHoldMs = 200;
constexpr uint32_t wheelGestureMs = 500;
constexpr int edgeReach = 5;
} // namespace

GlaskorView::GlaskorView (const juce::String&)
{
}

GlaskorView::~GlaskorView()
{
    stopTimer();
    resizeHold.stopTimer();
}

//==============================================================================
void GlaskorView::setBoundsAndLayout (int width, int height)
{
    setBounds (6, 6, width, height);
    // Has to follow setBounds, as the pixels are worked out from the new getWidth().
    setSelection (selBegin, selEnd);
    resizePending = true;
    resizeHold.startTimer (layoutHoldMs);
}

void GlaskorView::ResizeHold::timerCallback()
{
    // JUCE timers repeat, so this makes the hold one-shot. A further layout restarts it and so
    // extends the hold.
    stopTimer();
    view.resizePending = false;
}

void GlaskorView::setSelection (float begin, float end)
{
    const auto width = (float) getWidth();
    selBegin = begin;
    selEnd = end;
    // Rounds to the nearest pixel: at width 250, 0.251 to 0.5 gives start 63 and width 62. The
    // width comes from end − begin, not from two rounded edges, so a region that only moves keeps
    // its size.
    selStart = (int) (width * begin + 0.5f);
    selWidth = (int) ((end - begin) * width + 0.5f);
    clampSelection();
}

void GlaskorView::setVoiceMarkers (const float* positions, int count)
{
    markerCount = juce::jlimit (0, maxMarkers, count);
    std::copy (positions, positions + markerCount, markers.begin());
}

void GlaskorView::repaintUnlessResizing()
{
    // A call during the hold is dropped, not postponed; the next call after it draws.
    if (! resizePending)
        repaint();
}

float GlaskorView::getSelectionBegin() const noexcept
{
    return getWidth() > 0 ? (float) selStart / (float) getWidth() : 0.0f;
}

float GlaskorView::getSelectionEnd() const noexcept
{
    return getWidth() > 0 ? (float) (selStart + selWidth) / (float) getWidth() : 0.0f;
}

float GlaskorView::getCenter() const noexcept
{
    return juce::jlimit (0.0f, 1.0f, (getSelectionBegin() + getSelectionEnd()) * 0.5f);
}

float GlaskorView::getDuration() const noexcept
{
    return juce::jlimit (0.0f, 1.0f, getSelectionEnd() - getSelectionBegin());
}

//==============================================================================
void GlaskorView::beginGesture()
{
    if (gestureOpen)
        return;

    // Sent before the flag changes, so isGestureOpen() is still false inside the owner's callback
    // for 2, and likewise still true inside the one for −2.
    notify (2);
    gestureOpen = true;
}

void GlaskorView::endGesture()
{
    if (! gestureOpen)
        return;

    notify (-2);
    gestureOpen = false;
}

void GlaskorView::notify (int code)
{
    gestureCode = code;
    // Synchronous, so the owner reads gestureCode before a later step overwrites it.
    sendSynchronousChangeMessage();
}

void GlaskorView::clampSelection()
{
    const auto width = getWidth();
    // The width is limited first, to at least one pixel even in an empty view, because the shift
    // below relies on it: in a view 100 wide, start 90 and width 30 become start 70, width 30.
    selWidth = juce::jlimit (1, juce::jmax (1, width), selWidth);
    selStart = juce::jmax (0, selStart);

    if (selStart + selWidth > width)
        selStart = juce::jmax (0, width - selWidth);
}

bool GlaskorView::hitTestEdge (int x)
{
    // Also sets dragMode, even on a mere hover. The left edge wins on a narrow region: with start
    // 100 and width 6, x = 104 counts as left although the right edge is nearer.
    if (std::abs (selStart - x) < edgeReach)
        dragMode = leftEdge;
    else if (std::abs (selStart + selWidth - x) < edgeReach)
        dragMode = rightEdge;
    else
        dragMode = none;

    return dragMode != none;
}

//==============================================================================
void GlaskorView::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (hitTestEdge (e.x) ? juce::MouseCursor::LeftRightResizeCursor : juce::MouseCursor::DraggingHandCursor);
}

void GlaskorView::mouseDown (const juce::MouseEvent& e)
{
    const auto x = clampX (e.x);
    lastY = e.y;
    glideX = (float) (selStart + selWidth / 2);
    glideY = (float) e.y;

    if (KeyState::current().isCtrlDown())
    {
        beginGesture();
        gliding = true;
        startTimer (tickMs);
        dragMode = move;
        // Two milliseconds back, so that the mouseDrag below already finds time elapsed and
        // computes a glide rate.
        lastGlideTime = now() - 2;
        mouseDrag (e);
        return;
    }

    // The edge under the pointer, as the last move found it.
    hitTestEdge (e.x);

    if (dragMode == leftEdge)
    {
        // The width must be taken before selStart changes, to keep the right edge in place: start
        // 100, width 50 and x = 97 give width 53, and the edge stays at 150.
        selWidth = selStart + selWidth - x;
        selStart = x;
    }
    else if (dragMode == rightEdge)
    {
        selWidth = x - selStart;
    }
    else
    {
        dragMode = move;
        selStart = x - selWidth / 2;
    }

    clampSelection();
    beginGesture();
    repaint();
}

void GlaskorView::mouseDrag (const juce::MouseEvent& e)
{
    lastMouseX = e.x;
    lastMouseY = e.y;
    dragTo (clampX (e.x), e.y, KeyState::current().isShiftDown());
}

void GlaskorView::dragTo (int x, int y, bool shiftDown)
{
    gestureCode = 0;

    // The glide eases a point towards the pointer: about 0.107 pixel per
    // millisecond far from it, slower near it, onto it within a pixel.
    if (gliding && now() > lastGlideTime)
    {
        const auto distance = std::hypot ((float) x - glideX, (float) y - glideY);
        // r is the share of the distance covered per millisecond, compounded below over the
        // elapsed time. At 100 pixels r is about 0.00107, so a 50 ms tick covers about 5.2 pixels.
        const auto r = 16.0f / juce::jmax (150.0f * distance, 16.0f);
        const auto elapsed = (float) (now() - lastGlideTime);
        lastGlideTime = now();
        glideRate = juce::jmin (1.0f, 1.0f - std::pow (1.0f - r, elapsed));
    }

    if (dragMode == leftEdge)
    {
        const auto end = selStart + selWidth;
        const auto n = end - x;
        // Dragged past the right edge, the region stays one pixel wide against it: end 150 and x =
        // 160 give start 149.
        selWidth = juce::jmax (n, 1);
        selStart = n > 0 ? x : end - 1;
    }
    else if (dragMode == rightEdge)
    {
        // May turn negative left of selStart; clampSelection brings it back to 1.
        selWidth = x - selStart;
    }
    else if (dragMode == move)
    {
        const auto width = (float) getWidth();

        if (gliding)
        {
            glideX = juce::jlimit (0.0f, width, glideX + ((float) x - glideX) * glideRate);
            // Only the copy is truncated. glideX keeps its fraction, so steps of less than a pixel
            // add up.
            x = (int) glideX;
            glideY = juce::jlimit (0.0f, width, glideY + ((float) y - glideY) * glideRate);
            y = (int) glideY;
        }
        else
        {
            glideX = (float) x;
            glideY = (float) y;
        }

        // Up widens, down narrows, around the centre; Shift only moves.
        const auto dy = lastY - y;

        // Twice dy, since both edges move: dy = 3 takes width 50 to 56 and, with x = 100, start 75
        // to 72.
        if ((selWidth > 2 || dy > 0) && ! shiftDown)
            selWidth += 2 * dy;

        selStart = x - selWidth / 2;
    }

    clampSelection();
    // Updated under Shift too, so releasing it causes no jump in width. In a glide y is the eased
    // position, not the pointer's.
    lastY = y;
    notify (0);
    repaint();

    if (gliding)
        if (auto* owner = getParentComponent())
            owner->repaint();
}

void GlaskorView::mouseUp (const juce::MouseEvent&)
{
    dragMode = none;

    if (gliding)
    {
        gliding = false;

        // A recent wheel gesture still needs the timer to clear wheelActive.
        if (! wheelActive)
            stopTimer();

        // The glide line goes with the glide.
        if (auto* owner = getParentComponent())
            owner->repaint();
    }

    endGesture();
}

void GlaskorView::mouseDoubleClick (const juce::MouseEvent&)
{
    selStart = 0;
    selWidth = juce::jmax (1, getWidth());
    repaint();
    gestureCode = 0;
    // Asynchronous, unlike notify: the owner's callback runs later, from the message loop.
    sendChangeMessage();
}

void GlaskorView::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! wheelActive)
    {
        // Drags leave the fractions behind, so a wheel gesture starts from the pixels. Its later
        // events build on the fractions, or small steps would be lost: at width 400, a step of
        // 0.001 is 0.4 pixel.
        selBegin = getSelectionBegin();
        selEnd = getSelectionEnd();
        beginGesture();
    }

    gestureCode = 0;
    const auto step = KeyState::current().isCtrlDown() ? 0.001f : 0.01f;

    if (wheel.deltaY != 0.0f)
    {
        const auto d = wheel.deltaY * step * (wheel.isReversed ? -1.0f : 1.0f);
        selBegin -= d;
        selEnd += d;
    }

    if (wheel.deltaX != 0.0f)
    {
        selBegin -= wheel.deltaX * step;
        selEnd -= wheel.deltaX * step;
    }

    // The fractions go on unclamped for the rest of the wheel gesture.
    const auto width = (float) getWidth();
    selStart = (int) (width * selBegin + 0.5f);
    selWidth = (int) ((selEnd - selBegin) * width + 0.5f);
    clampSelection();
    notify (0);
    repaint();

    wheelActive = true;
    lastWheelTime = now();
    startTimer (tickMs);
}

void GlaskorView::timerCallback()
{
    // The unsigned difference stays right when the millisecond counter wraps.
    if (wheelActive && now() - lastWheelTime > wheelGestureMs)
    {
        // With a button held, the drag still uses the gesture, and mouseUp ends it.
        if (! isButtonHeld())
            endGesture();

        wheelActive = false;
    }

    // A pointer that stands still still draws the gliding region on.
    if (dragMode == move && gliding)
        dragTo (clampX (lastMouseX), lastMouseY, KeyState::current().isShiftDown());

    if (! gliding && ! wheelActive)
        stopTimer();
}

//==============================================================================
void GlaskorView::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = (float) getHeight();

    g.fillAll (juce::Colours::black);

    if (selectionImage.isValid())
    {
        g.setOpacity (frozen ? 1.0f : 0.4f);
        g.drawImage (selectionImage, selStart, 0, selWidth, getHeight(), 0, 0, selectionImage.getWidth(), selectionImage.getHeight());
        g.setOpacity (1.0f);
    }

    // The peaks as an outline around the middle, one column per peak,
    // stretched across the width.
    juce::Path outline;
    // Pins the top of the bounds at 0.5 or above. scaleToFit moves that top to 0, so without this
    // point a quiet outline would slide up from the middle.
    outline.startNewSubPath (0.0f, 0.5f);

    // Lower edge first, then the upper one backwards. At height 100 a peak of 0.5 spans 25 to 76,
    // and a peak of 0 still leaves a one-pixel line.
    for (int i = 0; i < numPeaks; ++i)
        outline.lineTo ((float) i, juce::jmin ((waveform[(size_t) i] + 1.0f) * height * 0.5f, height) + 1.0f);

    for (int i = numPeaks - 1; i >= 0; --i)
        outline.lineTo ((float) i, juce::jmax ((1.0f - waveform[(size_t) i]) * height * 0.5f, 0.0f));

    outline.closeSubPath();
    const auto area = outline.getBounds();
    outline.scaleToFit (0.0f, 0.0f, (float) width, area.getHeight(), false);

    const auto colour = waveformColour();
    g.setColour (frozen ? colour : juce::Colour ((juce::uint8) (colour.getRed() / 1.1f), (juce::uint8) (colour.getGreen() / 1.1f), (juce::uint8) (colour.getBlue() / 1.1f)));
    g.fillPath (outline);

    g.setColour (juce::Colours::black.withAlpha (frozen ? 0.7f : 0.4f));
    g.fillRect (0, 0, selStart, getHeight());
    g.fillRect (selStart + selWidth, 0, width - selStart - selWidth, getHeight());

    g.setColour (juce::Colours::white);

    // One pixel wide, from the voice's position on.
    for (int m = 0; m < markerCount; ++m)
        g.fillRect (juce::Rectangle<float> ((float) width * markers[(size_t) m], height - 10.0f, 1.0f, 5.0f));
}

void GlaskorView::paintFineDragLine (juce::Graphics& g)
{
    if (! gliding)
        return;

    // getX() and getY() turn the view's coordinates into the parent's.
    const auto from = juce::Point<float> ((float) (getX() + selStart + selWidth / 2), (float) getY() + (float) getHeight() / 2.0f);
    const auto to = juce::Point<float> ((float) (getX() + lastMouseX), (float) (getY() + lastMouseY));

    g.setColour (juce::Colours::black);
    g.drawLine (from.x + 1.0f, from.y + 1.0f, to.x + 1.0f, to.y + 1.0f, 1.0f);
    g.setColour (juce::Colours::white);
    g.drawLine (from.x, from.y, to.x, to.y, 1.0f);
}
