/*
 * Edits a curve of input/output points with mouse, touch, wheel, keys and a menu, and draws it.
 * Points are stored as shares from 0 to 1 with output growing upwards, and turned into pixels for
 * hit tests and painting. An edit changes the points array, calls send() to announce it and
 * repaints; in curve mode the line itself comes from samples that rebuildSpline() prepares. The
 * hit test leaves its result in selectedPoint, which most edits then act on, and touchPoints
 * remembers which point each finger drags, so its indices must follow insertions and removals.
 */
#include "TindralControl.h"

#include <cmath>

#include "gui/WidgetMenu.h"
#include "platform/KeyState.h"

namespace
{
// A point's pixel, rounded for drawing or truncated for hit tests.
int pixelX (float input, int width, float offset) { return (int) (short) (int) ((float) width * input + offset); }
// Output 1 is the top edge, hence the flip: output 0.25 in a height of 261 gives 195.75, which is
// pixel 195 with offset 0 and 196 with offset 0.5.
int pixelY (float output, int height, float offset) { return (int) (short) (int) ((1.0f - output) * (float) height + offset); }

float clamp01 (float v) { return juce::jlimit (0.0f, 1.0f, v); }

enum MenuItem
{
    // Numbering starts at 1 because a JUCE popup menu reports 0 when it is closed without a
    // choice; menuChosen() lets that fall through to its default case.
    snapItem = 1,
    flipHorizontalItem,
    flipVerticalItem,
    flipDiagonalItem
};
} // namespace

TindralControl::TindralControl()
    : juce::Component ("TindralControl"),
      splineSamples (std::make_unique<std::array<juce::Point<float>, numSamples>>())
{
    // -1 means that the touch holds no point.
    touchPoints.fill (-1);
    setWantsKeyboardFocus (true);
}

TindralControl::~TindralControl() = default;

//==============================================================================
bool TindralControl::addPoint (juce::Point<float> position, bool snapToSegment)
{
    // Checked before anything is written, because the new point goes straight into slot
    // pointCount. Callers must look at the result: on false neither the points nor the selection
    // have changed.
    if (pointCount >= maxEditedPoints)
        return false;

    const auto n = pointCount;
    auto& added = points[(size_t) n];
    added.input = (float) ((double) position.x / getWidth());
    added.output = (float) (1.0 - (double) position.y / getHeight());
    added.flag = 0;

    if (snapToSegment && interpolationMode < 0.5f && n >= 2 && points[0].input < added.input && added.input < points[(size_t) n - 1].input)
    {
        // Finds the last point left of the click, so that the click lies on the segment from i to
        // i + 1.
        int i = 0;

        for (int j = 0; j <= n - 2; ++j)
            if (points[(size_t) j].input < added.input)
                i = j;

        const auto& a = points[(size_t) i];
        const auto& b = points[(size_t) i + 1];
        // Drops a perpendicular from the click onto the segment's line, output = l × input + k.
        // For a segment from (0, 0) to (1, 1) and a click at (0.5, 0.504), l is 1, k is 0 and m is
        // -1, so the foot is (0.502, 0.502). That is about 0.0028 away, within 0.005, so the point
        // is put on the line.
        const auto l = (b.output - a.output) / (b.input - a.input);
        const auto k = a.output - l * a.input;
        const auto m = (float) (-1.0 / (double) l);
        const auto fx = (added.output - m * added.input - k) / (l - m);
        const auto fy = fx * l + k;

        // A level segment has l = 0, which makes m infinite and fx not a number; the finite check
        // then leaves the click where it was.
        if (std::isfinite (fx) && std::isfinite (fy) && std::sqrt ((added.input - fx) * (added.input - fx) + (added.output - fy) * (added.output - fy)) < 0.005f)
        {
            added.input = fx;
            added.output = fy;
        }
    }

    // Sorts the n + 1 entries by input, the new one included. The strict comparison leaves equal
    // inputs in their order, so the new point stays behind an old one with the same input.
    for (int pass = 0; pass < n; ++pass)
        for (int j = 0; j < n; ++j)
            if (points[(size_t) j].input > points[(size_t) j + 1].input)
                std::swap (points[(size_t) j], points[(size_t) j + 1]);

    pointCount = n + 1;
    // Sorting may have moved the new point, so it is looked up again by its pixel. mouseDown()
    // relies on selectedPoint being its index afterwards.
    findPointNear (position, 4);

    if (pointCount > 2)
        rebuildSpline();

    return true;
}

void TindralControl::removePoint (int index)
{
    if (index < 0 || index >= pointCount)
        return;

    // Closes the gap by moving later points down one slot. Indices kept in touchPoints are left
    // alone, so a caller that may run during a drag has to correct them, as mouseUp() does.
    for (int i = index; i < pointCount - 1; ++i)
        points[(size_t) i] = points[(size_t) i + 1];

    --pointCount;

    // Only a selection past the end is moved. Otherwise the index stays and now names the point
    // that followed the removed one.
    if (selectedPoint >= pointCount)
        selectedPoint = pointCount - 1;
}

bool TindralControl::findPointNear (juce::Point<float> position, int radius)
{
    const auto px = (int) position.x;
    const auto py = (int) position.y;
    auto best = 1000;
    auto hit = false;

    for (int i = 0; i < pointCount; ++i)
    {
        const auto dx = std::abs (pixelX (points[(size_t) i].input, curveWidth, 0.0f) - px);
        const auto dy = std::abs (pixelY (points[(size_t) i].output, curveHeight, 0.0f) - py);

        // A point must lie within the square of the given radius; among those the smallest dx + dy
        // wins, so offsets (3, 4) beat (6, 2). On a tie the later index wins, and without a hit
        // the selection stays as it was.
        if (dx <= radius && dy <= radius && dx + dy <= best)
        {
            best = dx + dy;
            selectedPoint = i;
            hit = true;
        }
    }

    return hit;
}

void TindralControl::moveGroup (juce::Point<float> delta)
{
    const auto n = pointCount;
    // Pixels grow downwards and outputs upwards, hence the minus sign.
    auto dOut = -(float) (int) delta.y / (float) curveHeight;
    auto dIn = (float) (int) delta.x / (float) curveWidth;
    const auto onePixel = 1.0f / (float) curveWidth;
    auto& p = points;

    for (int i = 0; i < n; ++i)
    {
        if (! isGrouped (i))
            continue;

        // The whole group shares one shift, so its shape is kept and the tightest point sets the
        // limit. With outputs 0.7 and 0.9 and a shift of 0.2, the second point cuts it to 0.1 and
        // they end at 0.8 and 1.0.
        if (p[(size_t) i].output + dOut > 1.0f)
            dOut = 1.0f - p[(size_t) i].output;

        if (p[(size_t) i].output + dOut < 0.0f)
            dOut = -p[(size_t) i].output;
    }

    // A grouped point may not reach an ungrouped neighbour on its right. From 0.4 towards 0.5 with
    // a shift of 0.2 and a width of 200, the shift becomes 0.1 - 0.005 and the point stops one
    // pixel short, at 0.495.
    for (int i = 0; i <= n - 2; ++i)
        if (isGrouped (i) && ! isGrouped (i + 1) && p[(size_t) i].input + dIn >= p[(size_t) i + 1].input)
            dIn = (p[(size_t) i + 1].input - p[(size_t) i].input) - onePixel;

    if (n > 0 && isGrouped (n - 1) && p[(size_t) n - 1].input + dIn > 1.0f)
        dIn = 1.0f - p[(size_t) n - 1].input;

    // The same limit for ungrouped neighbours on the left, with the signs turned round.
    for (int j = 0; j <= n - 2; ++j)
        if (isGrouped (j + 1) && ! isGrouped (j) && p[(size_t) j].input >= p[(size_t) j + 1].input + dIn)
            dIn = (p[(size_t) j].input - p[(size_t) j + 1].input) + onePixel;

    if (n > 0 && isGrouped (0) && p[0].input + dIn < 0.0f)
        dIn = -p[0].input;

    for (int i = 0; i < n; ++i)
    {
        if (isGrouped (i))
        {
            p[(size_t) i].input = clamp01 (p[(size_t) i].input + dIn);
            p[(size_t) i].output = clamp01 (p[(size_t) i].output + dOut);
        }
    }
}

void TindralControl::rebuildSpline()
{
    const auto n = pointCount;

    // Straight lines need no samples: paint() draws them from the points themselves, also in curve
    // mode when there are just two.
    if (interpolationMode <= 0.5f || n <= 2)
        return;

    std::array<double, maxPoints> xs {}, ys {};

    for (int i = 0; i < n; ++i)
    {
        xs[(size_t) i] = points[(size_t) i].input;
        ys[(size_t) i] = points[(size_t) i].output;
    }

    // A curve the spline refuses (inputs not rising) draws nothing.
    const auto valid = spline.setPoints (xs.data(), ys.data(), n);
    auto hint = 1;

    for (int j = 0; j < numSamples; ++j)
    {
        const auto t = (float) j / 100.0f;
        // -1 marks a sample without a curve, such as those outside the range of the points;
        // paint() leaves these out.
        auto y = -1.0f;

        if (valid && t > points[0].input && t <= points[(size_t) n - 1].input)
        {
            const auto s = spline.evaluate (t, hint);
            y = (float) (curveHeight * (1.0 - s));

            // Keeps real samples within 0 and curveHeight - 1, so none can be mistaken for the -1
            // marker.
            if (std::isnan (y) || y < 0.0f)
                y = 0.0f;
            else if (y >= (float) curveHeight)
                y = (float) (curveHeight - 1);
        }

        (*splineSamples)[(size_t) j] = { (float) (j * curveWidth) / 99.0f, y };
    }
}

void TindralControl::setBackgroundImage (const juce::Image& image)
{
    // A juce::Image shares its pixels when copied, so createCopy() is needed to be independent of
    // the caller's image.
    backgroundSource = image.createCopy();
    backgroundImage = backgroundSource;
}

//==============================================================================
int TindralControl::touchOf (const juce::MouseEvent& e) const noexcept
{
    // Sources beyond the table (JUCE does not bound their indices) drag nothing.
    const auto i = e.source.getIndex();
    return i >= 0 && i < numTouches ? i : -1;
}

void TindralControl::clampSelected()
{
    auto& p = points[(size_t) selectedPoint];
    p.input = clamp01 (p.input);
    p.output = clamp01 (p.output);
}

void TindralControl::resetCurve()
{
    // Removing index 1 again and again leaves the first and last points, which then become the
    // corners of the diagonal.
    while (pointCount > 2)
        removePoint (1);

    points[0].input = 0.0f;
    points[0].output = 0.0f;
    points[1].input = 1.0f;
    points[1].output = 1.0f;
    selectedPoint = 1;
}

void TindralControl::toggleGroupOfInnerPoints()
{
    auto anyGrouped = false;

    // One grouped inner point is enough to make the call clear the group; only when there is none
    // are all inner points grouped. The end points leave the group either way, and the flag bits
    // above the low byte are kept.
    for (int i = 1; i < pointCount - 1; ++i)
        anyGrouped = anyGrouped || isGrouped (i);

    for (int i = 0; i < pointCount; ++i)
    {
        auto& flag = points[(size_t) i].flag;
        const auto inner = i > 0 && i < pointCount - 1;
        flag = (flag & ~0xffu) | (! anyGrouped && inner ? 1u : 0u);
    }
}

//==============================================================================
void TindralControl::mouseMove (const juce::MouseEvent& e)
{
    lastMouse = e.position;
    const auto old = selectedPoint;
    const auto hit = findPointNear (e.position, 8);

    // Passing over another point selects it without a click. The message goes out only when the
    // selection changes, and the keyboard focus lets Delete act on that point.
    if (hit && selectedPoint != old)
    {
        send();

        if (isShowing())
            grabKeyboardFocus();
    }

    hoverPoint = hit;
}

void TindralControl::mouseDown (const juce::MouseEvent& e)
{
    ignoreGesture = false;

    // Ctrl with Alt is left alone here; the flag makes mouseDrag() and mouseUp() skip the rest of
    // the gesture too.
    if (e.mods.isCtrlDown() && e.mods.isAltDown())
    {
        ignoreGesture = true;
        return;
    }

    lastMouse = e.position;

    if (e.mods.isRightButtonDown())
    {
        showMenu();
        return;
    }

    groupDrag = altPress = shiftPress = false;
    const auto& keys = KeyState::current();

    // Alt is tested before Shift and Shift before Ctrl, so the first one held decides. Alt puts
    // the point under the pointer on the diagonal, or resets the curve when there is none.
    if (keys.isAltDown())
    {
        altPress = true;

        if (pointUnderPointer())
            points[(size_t) selectedPoint].output = points[(size_t) selectedPoint].input;
        else
            resetCurve();

        send();
    }
    else if (keys.isShiftDown())
    {
        shiftPress = true;

        if (pointUnderPointer())
            points[(size_t) selectedPoint].flag ^= 1u;
        else if (pointCount > 2)
            toggleGroupOfInnerPoints();

        send();
    }
    else if (keys.isCtrlDown())
    {
        groupDrag = true;
    }
    else
    {
        const auto touch = touchOf (e);

        if (pointUnderPointer())
        {
            if (touch >= 0)
                touchPoints[(size_t) touch] = selectedPoint;
        }
        else if (addPoint (lastMouse, true))
        {
            // The insertion moved later points up one slot, so other fingers holding them must
            // follow: with a new point at 2, a touch on 3 now holds 4. Free touches are at -1 and
            // never match.
            for (int t = 0; t < numTouches; ++t)
                if (t != touch && touchPoints[(size_t) t] >= selectedPoint)
                    ++touchPoints[(size_t) t];

            if (touch >= 0)
                touchPoints[(size_t) touch] = selectedPoint;

            send();
        }
    }

    repaint();
}

void TindralControl::mouseDrag (const juce::MouseEvent& e)
{
    // Alt and Shift presses did all their work in mouseDown().
    if (ignoreGesture || altPress || shiftPress)
        return;

    if (groupDrag)
    {
        dragDelta = e.position - lastMouse;
        lastMouse = e.position;

        if (dragDelta.isOrigin())
            return;

        moveGroup (dragDelta);
        send();
        repaint();
        return;
    }

    previousMouse = lastMouse;
    lastMouse = e.position;
    const auto touch = touchOf (e);

    // The last test covers a point count that has shrunk since the press, which would leave the
    // touch with an index past the end.
    if (lastMouse == previousMouse || touch < 0 || touchPoints[(size_t) touch] < 0 || touchPoints[(size_t) touch] >= pointCount)
        return;

    const auto p = touchPoints[(size_t) touch];
    const auto n = pointCount;
    auto& point = points[(size_t) p];
    const auto x = e.position.x, y = e.position.y;
    point.input = (float) ((double) x / curveWidth);
    point.output = (float) (1.0 - (double) y / curveHeight);

    // Inputs must keep rising for the spline and the segment search. A point dragged onto or past
    // its left neighbour at 0.4 stops at 0.401, and one dragged past a right neighbour at 0.6
    // stops at 0.599.
    if (p > 0 && points[(size_t) p - 1].input >= point.input)
        point.input = points[(size_t) p - 1].input + 0.001f;

    if (p == 0 && x < 0.0f)
        point.input = 0.0f;

    if (p < n - 1 && point.input >= points[(size_t) p + 1].input)
        point.input = points[(size_t) p + 1].input - 0.001f;

    if (p > 0 && p == n - 1 && x > (float) getWidth())
        point.input = 1.0f;

    if (y < 0.0f)
        point.output = 1.0f;
    else if (y > (float) getHeight())
        point.output = 0.0f;

    // Only the output is changed, so the order of inputs just secured still holds. Input 0.5 with
    // output 0.515 becomes 0.5 for both.
    if (snapToDiagonal && std::abs (point.output - point.input) < 0.02f)
        point.output = point.input;

    send();
    repaint();
}

void TindralControl::mouseUp (const juce::MouseEvent& e)
{
    if (ignoreGesture || altPress || shiftPress || groupDrag)
        return;

    // A press that took no point (a click refused at 31 points) ends with
    // nothing to clamp, move or say.
    const auto touch = touchOf (e);

    if (touch < 0 || touchPoints[(size_t) touch] < 0)
        return;

    const auto x = e.position.x, y = e.position.y;
    // Letting go well outside the editor throws the point away; the margins of 40 and 20 pixels
    // keep a slight overshoot from doing so. With two points left, the point is clamped instead.
    const auto outside = x < -40.0f || x > (float) getWidth() + 40.0f || y < -20.0f || y > (float) getHeight() + 20.0f;

    if (outside && pointCount > 2)
    {
        removePoint (selectedPoint);

        // The reverse of the step in mouseDown(): touches holding later points move down one slot.
        for (int t = 0; t < numTouches; ++t)
            if (t != touch && touchPoints[(size_t) t] >= selectedPoint)
                --touchPoints[(size_t) t];
    }
    else
    {
        clampSelected();
    }

    touchPoints[(size_t) touch] = -1;
    send();
    repaint();
}

void TindralControl::mouseDoubleClick (const juce::MouseEvent& e)
{
    lastMouse = e.position;

    if (pointUnderPointer() && pointCount > 2)
        removePoint (selectedPoint);

    send();
    repaint();
}

void TindralControl::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (pointCount <= 0)
        return;

    // A full wheel unit moves the point by 0.05, or by 0.005 with Ctrl held.
    const auto step = (KeyState::current().isCtrlDown() ? 0.1f : 1.0f) * 0.5f * 0.1f;
    auto& p = points[(size_t) selectedPoint];

    if (wheel.deltaX != 0.0f)
        p.input = clamp01 (p.input - wheel.deltaX * step);

    if (wheel.deltaY != 0.0f)
        p.output = clamp01 (p.output + (wheel.isReversed ? -wheel.deltaY : wheel.deltaY) * step);

    send();
    repaint();
}

bool TindralControl::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) && pointCount > 2)
    {
        const auto& p = points[(size_t) selectedPoint];
        // Remembers one deletion made by key for Ctrl+Z; the next one replaces it.
        deletedPoint = { p.input, p.output };
        removePoint (selectedPoint);
        send();
        repaint();
        return true;
    }

    if ((code == 'Z' || code == 'z') && key.getModifiers().isCtrlDown())
    {
        // A negative input means nothing is stored. Returning false lets JUCE offer the key to
        // other components.
        if (deletedPoint.x < 0.0f)
            return false;

        // addPoint() expects pixels, so the stored shares are scaled back and the output flipped.
        // Snapping is off so that the point returns to its old place rather than onto the line.
        addPoint ({ (float) getWidth() * deletedPoint.x, (float) getHeight() * (1.0f - deletedPoint.y) }, false);
        deletedPoint = { -1.0f, 0.0f };
        send();
        repaint();
        return true;
    }

    if (code == 'S' || code == 's')
    {
        snapToDiagonal = ! snapToDiagonal;
        send();
        repaint();
        return true;
    }

    return false;
}

//==============================================================================
void TindralControl::showMenu()
{
    juce::PopupMenu menu;
    menu.addItem (snapItem, "Snap to diagonal", true, snapToDiagonal);
    menu.addSeparator();
    menu.addItem (flipHorizontalItem, "Flip horizontal");
    menu.addItem (flipVerticalItem, "Flip vertical");
    menu.addItem (flipDiagonalItem, "Flip diagonal");

    // Static because the menu keeps only a pointer to it and may still be open when this function
    // has returned.
    static WidgetMenuLookAndFeel look;
    menu.setLookAndFeel (&look);

    // Turns null if the editor is deleted while the menu is open, so a late choice is dropped.
    juce::Component::SafePointer<TindralControl> safe (this);
    WidgetMenu::show (menu, WidgetMenu::optionsFor (*this, snapItem, 15), [safe] (int result)
                      {
                          if (safe != nullptr)
                              safe->menuChosen (result); });
}

void TindralControl::menuChosen (int result)
{
    const auto n = pointCount;

    switch (result)
    {
        case snapItem:
            snapToDiagonal = ! snapToDiagonal;
            break;

        case flipHorizontalItem:
            for (int i = 0; i < n; ++i)
                points[(size_t) i].input = (float) (1.0 - (double) points[(size_t) i].input);

            // Mirroring reverses the order, so the array is reversed to make the inputs rise
            // again: 0, 0.3, 1 becomes 1, 0.7, 0 and then 0, 0.7, 1.
            for (int j = 0; j < n / 2; ++j)
                std::swap (points[(size_t) j], points[(size_t) (n - 1 - j)]);

            send();
            break;

        case flipVerticalItem:
            for (int i = 0; i < n; ++i)
                points[(size_t) i].output = 1.0f - points[(size_t) i].output;

            send();
            break;

        case flipDiagonalItem:
            for (int i = 0; i < n; ++i)
                std::swap (points[(size_t) i].input, points[(size_t) i].output);

            // Outputs can come in any order, and they are the inputs now, so the points have to be
            // sorted: 0, 0.8, 0.2, 1 becomes 0, 0.2, 0.8, 1.
            for (int pass = 0; pass < n - 1; ++pass)
                for (int j = 0; j < n - 1; ++j)
                    if (points[(size_t) j].input > points[(size_t) j + 1].input)
                        std::swap (points[(size_t) j], points[(size_t) j + 1]);

            send();
            break;

        default:
            break;
    }

    repaint();
}

//==============================================================================
void TindralControl::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);

    const auto w = (float) curveWidth, h = (float) curveHeight;
    g.setColour (gridColour);

    if (gridVisible)
    {
        // Each position gives a horizontal and a vertical line, since both axes use the same
        // scale.
        for (const auto p : gridPositions)
        {
            g.drawLine (0.0f, (1.0f - p) * h, w, (1.0f - p) * h, 1.0f);
            g.drawLine (w * p, 0.0f, w * p, h, 1.0f);
        }
    }

    if (snapToDiagonal)
        g.drawLine (0.0f, (float) getHeight(), (float) getWidth(), 0.0f, 1.0f);

    g.setColour (curveColour);
    juce::Path path;

    if (interpolationMode < 0.5f || pointCount == 2)
    {
        for (int i = 0; i < pointCount; ++i)
        {
            const juce::Point<float> at ((float) pixelX (points[(size_t) i].input, curveWidth, 0.5f),
                                         (float) pixelY (points[(size_t) i].output, curveHeight, 0.5f));

            if (i == 0)
                path.startNewSubPath (at);
            else
                path.lineTo (at);
        }
    }
    else
    {
        for (const auto& sample : *splineSamples)
        {
            if (sample.y == -1.0f)
                continue;

            if (path.isEmpty())
                path.startNewSubPath (sample);
            else
                path.lineTo (sample);
        }
    }

    if (! path.isEmpty())
        g.strokePath (path, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    for (int i = 0; i < pointCount; ++i)
    {
        const auto& p = points[(size_t) i];

        if (isGrouped (i))
        {
            g.setColour (groupColour);
            g.fillEllipse (w * p.input - 2.0f, (1.0f - p.output) * h - 2.0f, 4.0f, 4.0f);
        }

        g.setColour (i == selectedPoint ? juce::Colour (0xffff0000) : curveColour);
        // Centres the 4 × 4 square on the point's rounded pixel. It is drawn after the group dot,
        // so its outline stays visible on grouped points.
        g.drawRect (pixelX (p.input, curveWidth, 0.5f) - 2, pixelY (p.output, curveHeight, 0.5f) - 2, 4, 4, 1);
    }
}
