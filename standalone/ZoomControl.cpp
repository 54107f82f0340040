/*
 * A horizontal bar that shows a range and the play position, and lets the mouse change the range.
 * The range is kept as fractions of the width; mouseDown turns them into pixels, mouseDrag works
 * on those pixels and turns them back. Hovering in mouseMove chooses what a drag will do.
 */
#include "ZoomControl.h"

ZoomControl::ZoomControl()
{
    setWantsKeyboardFocus (false);
}

void ZoomControl::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto from = zoomStart * w;
    const auto to = zoomEnd * w;

    g.setColour (outsideColour);
    g.fillRect (0.0f, 0.0f, from, h);
    g.fillRect (to, 0.0f, w - to, h);
    g.setColour (rangeColour);
    g.fillRect (from, 0.0f, to - from, h);

    const auto x = (float) (cursorPosition * w);
    // The end is exclusive: with the full range, a cursor at exactly 1.0 gets the outside colour.
    const auto inside = cursorPosition >= zoomStart && cursorPosition < zoomEnd;
    g.setColour (juce::Colour (inside ? 0xffff0000 : 0xfff08080));
    g.fillRect (x, 0.0f, 2.0f, h);
}

void ZoomControl::mouseMove (const juce::MouseEvent& e)
{
    const auto w = getWidth();

    // The right-hand zone begins 5 pixels beyond the range: with the range at
    // the end of the bar, a press there grabs the middle.
    if (e.x < (int) ((float) w * zoomStart) + 5)
        dragMode = leftEdge;
    else if (e.x > (int) ((float) w * zoomEnd) + 5)
        dragMode = rightEdge;
    else
        dragMode = middle;

    setMouseCursor (dragMode == middle ? juce::MouseCursor::UpDownLeftRightResizeCursor
                                       : juce::MouseCursor::LeftRightResizeCursor);
}

void ZoomControl::mouseDown (const juce::MouseEvent& e)
{
    const auto w = getWidth();
    lastX = juce::jlimit (0, w, e.x);
    lastY = e.y;
    rangeStartX = (int) ((float) w * zoomStart);
    rangeWidth = (int) ((float) w * zoomEnd - (float) rangeStartX);
    anchor = rangeStartX + rangeWidth / 2 - lastX;
}

void ZoomControl::mouseDrag (const juce::MouseEvent& e)
{
    const auto w = getWidth();

    if (w <= 0)
        return;

    const auto x = juce::jlimit (0, w, e.x);

    if (dragMode == middle)
    {
        if (rangeWidth > 2 || e.y < lastY)
            rangeWidth += lastY - e.y;

        // The range's centre follows the pointer. In a bar 400 wide with the range 100 to 200, a
        // press at 150 gives anchor 0; dragging to 170 and 10 pixels up makes the width 110 and
        // the start 170 - 55 = 115.
        rangeStartX = anchor + x - rangeWidth / 2;
    }
    else if (dragMode == leftEdge)
    {
        const auto g = rangeWidth + lastX - x;

        if (g > 4)
        {
            rangeStartX += x - lastX;
            rangeWidth = g;
            lastX = x;
        }
    }
    else if (dragMode == rightEdge)
    {
        const auto g = x + rangeWidth - lastX;

        if (g > 4)
        {
            rangeWidth = g;
            lastX = x;
        }
    }

    // The width comes first: the start's upper limit depends on it and must not be negative.
    rangeWidth = juce::jlimit (1, w, rangeWidth);
    rangeStartX = juce::jlimit (0, w - rangeWidth, rangeStartX);
    lastY = e.y;
    zoomStart = (float) rangeStartX / (float) w;
    zoomEnd = (float) (rangeStartX + rangeWidth) / (float) w;
    sendChangeMessage();
    repaint();
}

void ZoomControl::mouseDoubleClick (const juce::MouseEvent&)
{
    zoomStart = 0.0f;
    zoomEnd = 1.0f;
    sendChangeMessage();
    repaint();
}
