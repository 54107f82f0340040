/*
 * Draws a waveform and turns mouse gestures into a loop region and a cursor position. The loop is
 * held twice, as times and as pixel positions, and timeToX and xToTime convert between them with a
 * scale worked out from the view range and the width. Hovering or pressing picks the drag mode,
 * dragging moves the markers in that mode, and releasing the button clears it. Most gestures end
 * in constrainLoop, which fits the loop into the view, and loopChanged, which tells the listeners.
 */
#include "SoundEditorComponent.h"

#include <cmath>

#include "gui/SharedFont.h"
#include "platform/KeyState.h"

SoundEditorComponent::SoundEditorComponent()
{
    setWantsKeyboardFocus (false);
    setSize (20000, 150);
    loopEndX = getWidth();
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

SoundEditorComponent::~SoundEditorComponent()
{
    // The thumbnail is not owned and must still exist here; a registration left behind would call
    // into a destroyed component.
    if (thumbnail != nullptr)
        thumbnail->removeChangeListener (this);
}

//==============================================================================
void SoundEditorComponent::updateScale()
{
    const auto span = viewEnd - viewStart;
    // A width of 200 showing 4 seconds gives 50 pixels per second. An empty view gives 0, which
    // xToTime tests before it divides.
    pixelsPerSecond = span > 0.0 ? getWidth() / span : 0.0;
}

int SoundEditorComponent::timeToX (double t)
{
    updateScale();

    // Limited so that no time, however far outside the view, overflows an
    // int (and one that is not a number is the view's start); the margin
    // keeps a time made from a pixel on that pixel.
    const auto offset = (t - viewStart) * pixelsPerSecond;
    const auto x = std::isnan (offset) ? 0.0 : juce::jlimit (-1.0e8, 1.0e8, offset);
    // Rounds towards zero on both sides. A time made from pixel 100 may come back as 99.9999999,
    // which the margin lifts to 100 where a plain cast would give 99.
    return (int) (x >= 0.0 ? std::floor (x + 1.0e-6) : std::ceil (x - 1.0e-6));
}

double SoundEditorComponent::xToTime (double x)
{
    updateScale();

    // An empty file shows no time range: every x is its start.
    if (pixelsPerSecond <= 0.0)
        return viewStart;

    return x / pixelsPerSecond + viewStart;
}

int SoundEditorComponent::clampX (int x) const noexcept
{
    if (x < 0)
        return 0;

    if (x >= getWidth())
        return getWidth() - 1;

    return x;
}

// Derives the pixels from the times, which stay as they are. Clamping keeps a marker at the
// component's edge when the loop reaches outside the view: with 5 to 10 s shown in 200 pixels, a
// loop start at 0 s lies at -200 and is held at 0.
void SoundEditorComponent::updateMarkers (bool clamped)
{
    loopBeginX = timeToX (loopBegin);
    loopEndX = timeToX (loopEnd);

    if (clamped)
    {
        loopBeginX = juce::jlimit (0.0, (double) getWidth(), loopBeginX);
        loopEndX = juce::jlimit (0.0, (double) getWidth(), loopEndX);
    }
}

// Works the other way round from updateMarkers: the pixel is given and the time follows from it,
// so the two agree after a drag.
void SoundEditorComponent::setBeginX (double x)
{
    loopBeginX = x;
    loopBegin = xToTime (x);
}

void SoundEditorComponent::setEndX (double x)
{
    loopEndX = x;
    loopEnd = xToTime (x);
}

//==============================================================================
void SoundEditorComponent::setThumbnail (juce::AudioThumbnail* newThumbnail)
{
    // The same thumbnail may be set again: its registration stays, as JUCE adds a listener only
    // once, but view and loop are still reset.
    if (thumbnail != nullptr && thumbnail != newThumbnail)
        thumbnail->removeChangeListener (this);

    thumbnail = newThumbnail;

    if (thumbnail != nullptr)
    {
        thumbnail->addChangeListener (this);
        // The length comes first because view and loop copy it, and the markers last because their
        // scale depends on the view.
        totalLength = thumbnail->getTotalLength();
        viewStart = 0.0;
        viewEnd = totalLength;
        loopBegin = 0.0;
        loopEnd = totalLength;
        updateMarkers (false);
    }

    repaint();
}

void SoundEditorComponent::setViewRange (double start, double end)
{
    // Fractions 0.25 and 0.75 of a 40 s file show 10 to 30 s. The loop keeps its times and only
    // its markers move.
    viewStart = start * totalLength;
    viewEnd = end * totalLength;
    updateMarkers (true);
    repaint();
}

void SoundEditorComponent::setLoop (double begin, double end)
{
    // During a drag the mouse owns the loop, and a value from outside would pull the marker away
    // from it. jlimit would let a NaN through, so it is refused here.
    if (dragMode != none || ! std::isfinite (begin) || ! std::isfinite (end))
        return;

    loopBegin = juce::jlimit (0.0, totalLength, begin);
    loopEnd = juce::jlimit (0.0, totalLength, end);
    updateMarkers (false);
    sendChangeMessage();
    repaint();
}

void SoundEditorComponent::resized()
{
    updateMarkers (true);
}

void SoundEditorComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (thumbnail != nullptr && source == thumbnail)
        repaint();
}

//==============================================================================
juce::String SoundEditorComponent::formatTime (double t)
{
    // Each part is cut off, not rounded: 83.5 s gives 1 minute, 23 seconds and 50 hundredths.
    const auto m = (int) (t / 60.0);
    const auto s = (int) (t - 60.0 * m);
    const auto h = (int) ((t - 60.0 * m - s) * 100.0);

    if (m != 0)
        return juce::String::formatted ("%3d:%02d:%02d", m, s, h);

    return juce::String::formatted ("%02d:%02d", s, h);
}

void SoundEditorComponent::paintTimeLabel (juce::Graphics& g, double time, int x, int baseline, bool atMouse)
{
    const auto font = SharedFont::makeFont (12.0f, true);
    const auto text = formatTime (time);
    const auto textWidth = font.getStringWidth (text);
    // The box extends 2 pixels beyond the text on either side, hence the 4 added to the text's
    // width below.
    auto boxX = atMouse ? x - 2 : x;
    auto textX = atMouse ? x : x + 2;

    // Too close to the right edge: drawn further left.
    if (x >= getWidth() - 42)
    {
        boxX -= 42;
        textX -= 42;
    }

    const auto top = (float) baseline - font.getHeight() + 1.0f;
    g.setColour (juce::Colour (0xff555555));
    g.fillRoundedRectangle ((float) boxX, top, (float) textWidth + 4.0f, font.getHeight() + 2.0f, 4.0f);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawSingleLineText (text, textX, baseline, juce::Justification::left);
}

void SoundEditorComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The order of painting makes the layers: loop background, waveform, shade outside the loop,
    // cursor, then the labels on top.
    g.fillAll (juce::Colour (0xff000000));

    const auto beginX = clampX ((int) loopBeginX);
    const auto endX = clampX ((int) loopEndX);
    g.setColour (juce::Colour (0xff555555).darker (0.5f));
    g.fillRect (beginX, 0, endX - beginX, h);

    if (thumbnail == nullptr)
        return;

    const auto channels = thumbnail->getNumChannels();

    if (channels > 0)
    {
        // The channels are drawn over one another in the same area, so each is more transparent
        // the more there are: 1.0 for one channel, about 0.71 for two, 0.5 for four.
        g.setColour (juce::Colours::white.withAlpha ((float) (1.0 / std::sqrt ((double) channels))));

        for (int ch = 0; ch < channels; ++ch)
            thumbnail->drawChannel (g, getLocalBounds(), viewStart, viewEnd, ch, 1.0f);
    }

    g.setColour (juce::Colour (0xff555555).darker (0.8f).withAlpha (0.5f));
    g.fillRect (0, 0, beginX, h);
    g.fillRect (endX, 0, w - endX, h);

    // Not clamped, so a cursor outside the view is clipped away instead of sticking to an edge.
    const auto cursorX = timeToX (cursorTime);
    g.setColour (juce::Colour (0xffff0000));
    g.fillRect (cursorX, 0, 1, h);

    if (showTimeAtCursor)
        paintTimeLabel (g, cursorTime, cursorX, h - 2, false);

    if (showTimeAtMouse && mouseInside)
        paintTimeLabel (g, xToTime (mousePosition.x), mousePosition.x, mousePosition.y, true);
}

//==============================================================================
void SoundEditorComponent::constrainLoop()
{
    // The loop is pushed back into the view with its length kept: in a view of 10 to 20 s, a loop
    // of 8 to 12 s becomes 10 to 14 s.
    const auto length = loopEnd - loopBegin;

    if (loopBegin < viewStart)
    {
        loopBegin = viewStart;
        loopEnd = viewStart + length;
    }

    if (loopEnd > viewEnd)
    {
        loopEnd = viewEnd;
        loopBegin = viewEnd - length;
    }

    loopBegin = juce::jmax (0.0, loopBegin);
    loopEnd = juce::jmin (totalLength, loopEnd);
    updateMarkers (false);

    const auto w = (double) getWidth();

    // Holds the loop at least 2 pixels wide. At an edge the opposite marker gives way; elsewhere
    // the loop is widened around its centre, so markers at 50 and 51 become 49 and 51.
    if (loopEndX - loopBeginX <= 2.0)
    {
        if (loopBeginX == 0.0 && loopEndX < 2.0)
        {
            setEndX (2.0);
        }
        else if (loopEndX == w && loopBeginX > w - 2.0)
        {
            setBeginX (w - 2.0);
        }
        else
        {
            const auto c = (int) ((loopBeginX + loopEndX) / 2.0);
            setBeginX (c - 1);
            setEndX (c + 1);
        }
    }
}

void SoundEditorComponent::loopChanged()
{
    // JUCE delivers change messages later and merges pending ones, so a fast drag does not flood
    // the listeners.
    sendChangeMessage();
    repaint();
}

void SoundEditorComponent::mouseMove (const juce::MouseEvent& e)
{
    mousePosition = e.getPosition();

    if (thumbnail == nullptr)
        return;

    // The mode found while hovering is the one mouseDown acts on. Where both markers are within 5
    // pixels, the begin marker wins.
    if (std::abs (e.x - loopBeginX) <= 5.0)
        dragMode = beginMarker;
    else if (std::abs (e.x - loopEndX) <= 5.0)
        dragMode = endMarker;
    else
        dragMode = none;

    setMouseCursor (dragMode == none ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::LeftRightResizeCursor);

    if (showTimeAtMouse)
        repaint();
}

void SoundEditorComponent::mouseEnter (const juce::MouseEvent& e)
{
    mouseInside = true;
    mousePosition = e.getPosition();
    repaint();
}

void SoundEditorComponent::mouseExit (const juce::MouseEvent& e)
{
    mouseInside = false;

    // A mode chosen by hovering over a marker must not outlive the hover,
    // or the loop could no longer be set from outside.
    if (! e.mods.isAnyMouseButtonDown() && (dragMode == beginMarker || dragMode == endMarker))
        dragMode = none;

    repaint();
}

void SoundEditorComponent::showMenu()
{
    juce::PopupMenu menu;
    menu.addItem (1, "Time at cursor", true, showTimeAtCursor);
    menu.addItem (2, "Time at mouse", true, showTimeAtMouse);
    menu.setLookAndFeel (&menuLookAndFeel);

    // The menu's callback may run after the component is gone, so it holds a SafePointer instead
    // of this.
    juce::Component::SafePointer<SoundEditorComponent> safeThis (this);
    WidgetMenu::show (menu, WidgetMenu::optionsFor (*this, 0, 15), [safeThis] (int result)
                      {
                          if (safeThis == nullptr)
                              return;

                          if (result == 1)
                              safeThis->showTimeAtCursor = ! safeThis->showTimeAtCursor;
                          else if (result == 2)
                              safeThis->showTimeAtMouse = ! safeThis->showTimeAtMouse;

                          safeThis->repaint(); });
}

void SoundEditorComponent::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        showMenu();
        return;
    }

    if (thumbnail == nullptr)
        return;

    lastMouseX = clampX (e.x);
    lastMouseY = e.y;

    if (KeyState::current().isShiftDown())
    {
        // The new loop starts 2 pixels wide at the mouse; the drag then moves its end.
        setBeginX (e.x);
        setEndX (e.x + 2);
        dragMode = newLoop;
    }
    else if (dragMode == beginMarker)
    {
        // Keeps the minimum gap: with the end at 100, a press at 103 puts the beginning at 98.
        setBeginX (juce::jmin ((double) e.x, loopEndX - 2.0));
    }
    else if (dragMode == endMarker)
    {
        setEndX (juce::jmax ((double) e.x, loopBeginX + 2.0));
    }
    else
    {
        // A press outside the loop stretches it to the file's start or end on that side. Only the
        // time is set; constrainLoop updates the pixels.
        if (e.x < loopBeginX)
            loopBegin = 0.0;
        else if (e.x > loopEndX)
            loopEnd = totalLength;

        dragMode = pressed;
    }

    // For a press inside the loop, this keeps the loop from jumping to the mouse: markers at 40
    // and 100 with the mouse at 60 give an offset of 10.
    loopCentreOffset = (int) ((loopBeginX + loopEndX) / 2.0 - lastMouseX);
    constrainLoop();
    loopChanged();
}

void SoundEditorComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (thumbnail == nullptr || e.mods.isPopupMenu())
        return;

    const auto x = clampX (e.x);

    if (dragMode == pressed)
    {
        // Only a horizontal move turns the press into a drag; otherwise mouseUp still finds the
        // mode pressed and treats it as a click.
        if (x == lastMouseX)
            return;

        dragMode = movingLoop;
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    }

    if (dragMode == movingLoop)
    {
        mousePosition = e.getPosition();
        lastMouseX = x;
    }

    if (dragMode == beginMarker)
    {
        setBeginX (juce::jmin ((double) x, loopEndX - 2.0));
    }
    else if (dragMode == endMarker || dragMode == newLoop)
    {
        setEndX (juce::jmax ((double) x, loopBeginX + 2.0));
    }
    else if (dragMode == movingLoop)
    {
        const auto w = loopEndX - loopBeginX;
        auto width = (int) w;

        // Each pixel upwards widens the loop by one, unless Shift holds the width. At 2 pixels or
        // less only upward moves count. A fast downward move can make the width negative, which
        // constrainLoop turns back into 2 pixels.
        if (! KeyState::current().isShiftDown() && ((int) w > 2 || e.y < lastMouseY))
            width = lastMouseY + (int) w - e.y;

        // The loop is laid around its centre: offset 10, mouse at 60 and width 65 put the
        // beginning at 38 and the end at 103.
        setBeginX (loopCentreOffset + lastMouseX - width / 2);
        setEndX (loopBeginX + width);
        constrainLoop();
    }

    // Stored after use, so that the next event counts only its own vertical step.
    lastMouseY = e.y;
    loopChanged();
}

void SoundEditorComponent::mouseUp (const juce::MouseEvent& e)
{
    if (thumbnail == nullptr || e.mods.isPopupMenu())
        return;

    if (dragMode == pressed)
    {
        cursorTime = xToTime (clampX (e.x));
        sendActionMessage ("Position " + juce::String (cursorTime));
        repaint();
    }

    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Until the mode is cleared, setLoop ignores values from outside.
    dragMode = none;
}

void SoundEditorComponent::mouseDoubleClick (const juce::MouseEvent&)
{
    if (thumbnail == nullptr)
        return;

    // Set without constrainLoop, which would push the loop into a zoomed view.
    loopBegin = 0.0;
    loopEnd = totalLength;
    updateMarkers (false);
    loopChanged();
}
