/*
 * Draws speakers, sources and trajectory curves on a plane and turns mouse work on it into
 * position changes or a newly drawn trajectory. Model coordinates run from 0 to 1 with y upwards,
 * so pixels are converted on the way in and out. In mode 1 a press or drag moves the centre and
 * sends it as text messages between beginChange and endChange; in mode 0 a click passes its point
 * to the effect and a drag collects points. One timer serves the slow drag, the end of a wheel
 * edit and the wait before a drawing is stored. Effect and stores are borrowed pointers.
 */
#include "HalvorControl.h"

#include <cmath>
#include <cstdio>

#include "Halvor.h"
#include "gui/SharedFont.h"
#include "views/PlaneDrawing.h"

namespace
{
const juce::Colour speakerColour (250, 190, 90);
const juce::Colour gridColour (250, 220, 200);

/** A press that moves less than this (|dx| + |dy|, pixels) is a click. */
constexpr float clickDistance = 4.0f;

/** A drawing waits this long after its release for a further stroke. */
constexpr juce::uint32 drawingWaitMs = 1000;
} // namespace

HalvorControl::HalvorControl()
    : speakerIcon (PlaneDrawing::makeSpeakerIcon (3.0f))
{
    displayImage.clear (displayImage.getBounds());
}

HalvorControl::~HalvorControl()
{
    // The timer has to stop before the members that timerCallback reads are destroyed.
    stopTimer();
}

void HalvorControl::setEffect (Halvor* e)
{
    effect = e;
}

void HalvorControl::setTrajectoryStore (TrajectoryStore* store)
{
    trajectoryStore = store;
    // With a null store the old paths stay, as rebuildCurves replaces them only from a store; the
    // fade restarts either way.
    rebuildCurves();
}

void HalvorControl::setLayoutStore (LayoutStore* store)
{
    layoutStore = store;
    // Fetches the speakers at once, so that the cached pointer does not go on pointing into the
    // previous store.
    takeSpeakers();
}

void HalvorControl::setSourceSet (SourceSet* set)
{
    sourceSet = set;
}

void HalvorControl::setEditMode (int mode)
{
    editMode = mode;
}

//==============================================================================
juce::Point<float> HalvorControl::unitOf (juce::Point<float> pixel) const
{
    // A size of at least 1 keeps the conversion from dividing by zero before the view has been
    // laid out.
    return PlaneDrawing::toUnit (pixel, (float) juce::jmax (1, getWidth()), (float) juce::jmax (1, getHeight()));
}

juce::Point<float> HalvorControl::pixelOf (float x, float y) const
{
    return PlaneDrawing::toPixel (x, y, (float) getWidth(), (float) getHeight());
}

void HalvorControl::takeSpeakers()
{
    // The pointer leads into the store's current layout and is not a copy, so it is fetched afresh
    // before use. Without a store it is null and the count 0, which makes the speaker loops do
    // nothing.
    speakers = layoutStore != nullptr ? layoutStore->currentLayout.speakers : nullptr;
    speakerCount = layoutStore != nullptr ? juce::jmin (maxSpeakers, layoutStore->currentLayout.getCount()) : 0;
}

void HalvorControl::computeSpeakerAngles()
{
    // The angle is that of the line from speaker to middle in pixels, with y downwards on screen,
    // hence the scaling by width and height. A speaker at (0, 0.5) gets atan2 (0, w / 2) = 0 and
    // faces right; one at (0.5, 1) gets atan2 (h / 2, 0), a quarter turn, and faces down.
    takeSpeakers();
    const auto w = (float) getWidth(), h = (float) getHeight();

    // The spare float of each speaker holds the angle its cone faces the middle at.
    for (int i = 0; i < speakerCount; ++i)
        speakers[i].reserved = std::atan2 ((speakers[i].y - 0.5f) * h, (0.5f - speakers[i].x) * w);
}

void HalvorControl::refresh (bool redrawDisplays)
{
    computeSpeakerAngles();

    // The gain map of a hovered speaker and the level image share displayImage, and the map has
    // precedence: the levels are rendered only if no map applies. A false redrawDisplays holds
    // back the levels, not the map.
    if ((sourceSet == nullptr || ! drawGainMap (hoveredSpeaker)) && redrawDisplays && layoutStore != nullptr)
        renderLevelImage();

    repaint();
}

bool HalvorControl::drawGainMap (int speaker)
{
    // True means that displayImage holds this speaker's map; false leaves the image free for the
    // levels.
    if (speaker < 0 || effect == nullptr || speakers == nullptr || speaker >= speakerCount)
        return false;

    // The map already in the image is kept, so resting on a speaker does not render it again at
    // each refresh.
    if (speaker == gainMapSpeaker)
        return true;

    dbap.setNumSpeakers (speakerCount);
    PlaneDrawing::renderGainMap (displayImage, dbap, speaker, speakers, effect->getParameterValue (Halvor::spreadIndex));
    gainMapSpeaker = speaker;
    ++gainMapRenders;
    return true;
}

void HalvorControl::renderLevelImage()
{
    if (! displayGains && ! displayLevels)
        return;

    const float* values = nullptr;

    // Without an effect the values stay null: the image is still rendered, but the decibel figures
    // keep their last state.
    if (effect != nullptr)
        values = displayGains ? effect->computeDisplayGains().data() : effect->takeOutputLevels().data();

    PlaneDrawing::renderLevelImage (displayImage, speakers, speakerCount, values);

    for (int i = 0; i < speakerCount && values != nullptr; ++i)
        speakerLevelsDb[(size_t) i] = PlaneDrawing::levelToDecibels (values[i]);
}

//==============================================================================
juce::Path HalvorControl::buildCurvePath (const TrajectoryPoint* points, int n) const
{
    juce::Path path;

    // No points give an empty path, which draws nothing.
    if (points == nullptr || n <= 0)
        return path;

    path.startNewSubPath (pixelOf (points[0].x, points[0].y));

    for (int i = 1; i < n; ++i)
    {
        const auto p = pixelOf (points[i].x, points[i].y);
        path.lineTo (p);

        // An end mark closes the sub-path; the last point still joins it.
        if (points[i].end == 1.0f && i + 1 < n)
        {
            // With n = 5 and an end mark on point 2, point 3 starts a new sub-path and point 4 is
            // joined to it. With the mark on point 3, only point 4 is left; a sub-path of one
            // point would show nothing, so a line is drawn to it instead.
            if (i + 1 == n - 1)
                path.lineTo (pixelOf (points[i + 1].x, points[i + 1].y));
            else
                path.startNewSubPath (pixelOf (points[i + 1].x, points[i + 1].y));

            // The point after the mark has just been used, so the loop steps over it.
            ++i;
        }
    }

    return path;
}

void HalvorControl::rebuildCurves()
{
    if (trajectoryStore != nullptr)
    {
        curveAPath = buildCurvePath (trajectoryStore->getCurveA(), TrajectoryStore::curveSize);
        curveBPath = buildCurvePath (trajectoryStore->getCurveB(), TrajectoryStore::curveSize);
        currentCurvePath = buildCurvePath (trajectoryStore->getCurrentCurve(), TrajectoryStore::curveSize);
    }

    // Full strength again: paint lowers this a little each time, so changed curves light up and
    // then fade.
    curveFade = 1.0f;
}

void HalvorControl::rebuildDrawnPath (int n)
{
    drawnPath = buildCurvePath (drawnPoints.get(), juce::jmin (n, (int) maxDrawnPoints));
}

void HalvorControl::appendDrawnPoint (juce::Point<float> unit, float end)
{
    // A full buffer ignores further points, which keeps drawnCount within maxDrawnPoints.
    if (drawnPoints == nullptr || drawnCount >= maxDrawnPoints)
        return;

    drawnPoints[(size_t) drawnCount++] = { unit.x, unit.y, 0.5f, end };
    rebuildDrawnPath (drawnCount);
}

void HalvorControl::resized()
{
    // The paths hold pixels, not unit coordinates, so a new size makes them all stale.
    rebuildCurves();

    const auto imageSize = PlaneDrawing::imageSizeFor (getWidth(), getHeight());
    imageWidth = imageSize.x;
    imageHeight = imageSize.y;

    displayImage = displayImage.rescaled (imageWidth, imageHeight, juce::Graphics::lowResamplingQuality);
    gainMapSpeaker = -1; // the map no longer has the view's shape
}

//==============================================================================
void HalvorControl::sendBeginChange()
{
    // The flag lets through one begin until the matching end, so a drag that starts during a wheel
    // edit does not open the gesture twice.
    if (! changeBegun)
    {
        changeBegun = true;
        sendActionMessage ("beginChange");
    }
}

void HalvorControl::sendEndChange()
{
    if (changeBegun)
    {
        changeBegun = false;
        sendActionMessage ("endChange");
    }
}

void HalvorControl::sendCentre()
{
    // The receiver parses exactly this form, the name, a space and the number, so the two sides
    // must change together.
    char text[64];
    std::snprintf (text, sizeof (text), "setX %f", (double) centre.x);
    sendActionMessage (text);
    std::snprintf (text, sizeof (text), "setY %f", (double) centre.y);
    sendActionMessage (text);
}

//==============================================================================
void HalvorControl::mouseMove (const juce::MouseEvent& e)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    if (editMode == 1)
    {
        if (trajectoryStore != nullptr)
        {
            // The centre is compared where the trajectory stands now, since it may have moved
            // since the last paint.
            const auto p = trajectoryStore->getCurrentPoint();
            centre = { p.x, p.y };
        }

        const auto c = pixelOf (centre.x, centre.y);

        // Less than 6 pixels off on both axes counts as over the centre. It is tested before the
        // speakers, so it wins where they overlap.
        if (std::abs (c.x - e.position.x) < 6.0f && std::abs (c.y - e.position.y) < 6.0f)
        {
            centreActive = true;
            repaint();
            return;
        }

        // A miss leaves the centre: the wheel moves it only from over it.
        centreActive = false;
        hoveredSpeaker = -1;
        takeSpeakers();

        for (int i = 0; i < speakerCount; ++i)
        {
            const auto p = pixelOf (speakers[i].x, speakers[i].y);

            if (std::abs (p.x - e.position.x) < 5.0f && std::abs (p.y - e.position.y) < 5.0f)
            {
                hoveredSpeaker = i;
                // False is enough here: the hovered speaker's map is drawn regardless of that
                // argument.
                refresh (false);
                return;
            }
        }

        // No speaker is under the pointer, and the next refresh may draw levels over the image.
        // Forgetting the map makes the next hover render it anew.
        gainMapSpeaker = -1;
        return;
    }

    // Polyline mode begins when a stroke is released with Ctrl held. From then on, moving the
    // mouse previews the next corner until a press fixes it.
    if (! polylineMode || drawnPoints == nullptr || drawnCount >= maxDrawnPoints || drawnCount < 1)
        return;

    auto p = unitOf (e.position);

    if (e.mods.isShiftDown())
    {
        // Shift holds the line from the last corner to horizontal, vertical or diagonal. With dx =
        // 0.3 and dy = 0.1 the first test holds and y is kept. With dx = 0.2 and dy = 0.15 neither
        // does, and x is shortened to 0.2 * 0.15 / 0.2 = 0.15 from the corner, equal to dy in unit
        // coordinates. The last test avoids a division by zero.
        const auto q = drawnPoints[(size_t) drawnCount - 1];
        const auto dx = std::abs (p.x - q.x), dy = std::abs (p.y - q.y);

        if (dx > 2.0f * dy)
            p.y = q.y;
        else if (dy > 2.0f * dx)
            p.x = q.x;
        else if (dx > 0.0001f)
            p.x = q.x + (p.x - q.x) * dy / dx;
    }

    // The preview sits in the slot behind the last fixed point and drawnCount stays as it is, so
    // the next move overwrites it.
    drawnPoints[(size_t) drawnCount] = { p.x, p.y, 0.5f, 0.0f };
    rebuildDrawnPath (drawnCount + 1);
    closeIndicator = std::abs (drawnPoints[0].x - p.x) < 0.01f && std::abs (drawnPoints[0].y - p.y) < 0.01f;
    repaint();
    juce::ignoreUnused (w, h);
}

void HalvorControl::mouseDown (const juce::MouseEvent& e)
{
    pressPending = false;
    axisLock = 0;

    if (e.mods.isPopupMenu())
    {
        showMenu();
        return;
    }

    centreActive = false;

    if (editMode == 1)
    {
        // While a released drawing still waits to be stored, a press does not grab the centre.
        if (! drawingPending)
        {
            if (e.mods.isCtrlDown() && trajectoryStore != nullptr)
            {
                // Ctrl starts a slow drag: the centre trails behind the pointer, beginning where
                // the trajectory stands. The 50 ms timer keeps it moving while the mouse rests.
                slowDrag = true;
                lastStepMs = juce::Time::getMillisecondCounter();
                slowFactor = 0.0f;
                const auto p = trajectoryStore->getCurrentPoint();
                const auto c = pixelOf (p.x, p.y);
                smoothX = c.x;
                smoothY = c.y;
                startTimer (50);
            }

            centreActive = true;
            centre = unitOf (e.position);
            centre.x = juce::jlimit (0.0f, 1.0f, centre.x);
            centre.y = juce::jlimit (0.0f, 1.0f, centre.y);
            // The begin has to go out before the first position, so that the receiver has its
            // gestures open when the values arrive.
            sendBeginChange();
            sendCentre();
        }
    }
    else if (polylineMode && drawnPoints != nullptr && drawnCount < maxDrawnPoints)
    {
        polylineMode = false;

        if (closeIndicator)
        {
            closeIndicator = false;
            drawnClosed = true;
            // Closing copies the first point exactly; the pointer only had to come within 0.01 of
            // it on both axes.
            drawnPoints[(size_t) drawnCount].x = drawnPoints[0].x;
            drawnPoints[(size_t) drawnCount].y = drawnPoints[0].y;
        }

        const auto& v = drawnPoints[(size_t) drawnCount];
        // The pointer is put on the corner actually stored, which Shift or the closing may have
        // moved away from it. In a view 400 by 300, the point (0.25, 0.75) lies at pixel (100,
        // 75), as y is turned over.
        const auto at = localPointToGlobal (juce::Point<int> ((int) ((float) getWidth() * v.x), (int) ((float) getHeight() * (1.0f - v.y))));

        if (isShowing())
            juce::Desktop::setMousePosition (at);

        // Only now does the previewed corner count as a fixed point.
        ++drawnCount;
        rebuildDrawnPath (drawnCount);
    }
    else
    {
        // Whether this is a click or the start of a stroke is not known yet: mouseDrag decides by
        // distance, and mouseUp treats what is still pending as a click.
        pressPending = true;
        pressX = e.position.x;
        pressY = e.position.y;
    }

    lastMouseX = e.position.x;
    lastMouseY = e.position.y;
}

void HalvorControl::mouseDrag (const juce::MouseEvent& e)
{
    auto mx = e.position.x, my = e.position.y;

    if (e.mods.isShiftDown())
    {
        // The axis is chosen once, when one direction leads the other by more than 2 pixels
        // between two events, and holds until Shift is let go. 1 keeps y and 2 keeps x.
        if (axisLock == 0)
        {
            if (std::abs (lastMouseX - mx) > std::abs (lastMouseY - my) + 2.0f)
                axisLock = 1;
            else if (std::abs (lastMouseY - my) > std::abs (lastMouseX - mx) + 2.0f)
                axisLock = 2;
        }

        if (axisLock == 1)
            my = lastMouseY;
        else if (axisLock == 2)
            mx = lastMouseX;
    }
    else
    {
        axisLock = 0;
    }

    lastMouseX = mx;
    lastMouseY = my;

    // A move of 3 and 2 pixels adds up to 5 and starts a stroke; 2 and 2 make 4 and remain a
    // click.
    if (pressPending && std::abs (pressX - mx) + std::abs (pressY - my) > clickDistance && drawnCount < maxDrawnPoints - 1)
    {
        pressPending = false;

        // A stroke begun within the wait joins the waiting drawing, keeping its points. Otherwise
        // a fresh, zeroed buffer is taken and the count starts at 0.
        if (! drawingPending)
        {
            drawingShown = true;
            drawnCount = 0;
            drawnPoints.reset (new TrajectoryPoint[(size_t) maxDrawnPoints] {});
        }

        drawingPending = false;
        // The stroke starts where the button went down, not where the threshold was crossed.
        appendDrawnPoint (unitOf ({ pressX, pressY }), 0.0f);
    }

    const auto w = (float) getWidth(), h = (float) getHeight();

    if (centreActive && ! drawingPending)
    {
        if (slowDrag)
        {
            const auto now = juce::Time::getMillisecondCounter();

            if (now > lastStepMs)
            {
                // The share of the remaining distance d to cover depends on the time passed, so
                // irregular events do not change the speed. At d = 100, f = 16 / 15000, and 50 ms
                // give a factor of about 0.052, or 5 pixels. At d = 1, f is about 0.107 and the
                // factor about 0.996, so the centre practically arrives.
                const auto d = std::hypot (smoothX - mx, smoothY - my);
                const auto f = 16.0f / juce::jmax (150.0f * d, 16.0f);
                slowFactor = juce::jmin (1.0f, 1.0f - std::pow (1.0f - f, (float) (now - lastStepMs)));
                lastStepMs = now;
            }
        }

        const auto x = juce::jlimit (0.0f, w, mx), y = juce::jlimit (0.0f, h, my);
        smoothX = slowDrag ? juce::jlimit (0.0f, w - 1.0f, smoothX + (x - smoothX) * slowFactor) : x;
        smoothY = slowDrag ? juce::jlimit (0.0f, h - 1.0f, smoothY + (y - smoothY) * slowFactor) : y;
        centre = { juce::jlimit (0.0f, 1.0f, smoothX / w), juce::jlimit (0.0f, 1.0f, 1.0f - smoothY / h) };
        sendCentre();
        return;
    }

    if (editMode == 0 && drawnPoints != nullptr && drawnCount > 0 && drawnCount < maxDrawnPoints)
    {
        const auto p = unitOf ({ mx, my });
        const auto& last = drawnPoints[(size_t) drawnCount - 1];

        // Points closer than 0.001 to the last one are dropped, so a resting mouse does not fill
        // the buffer.
        if (std::abs (p.y - last.y) + std::abs (p.x - last.x) > 0.001f)
            appendDrawnPoint (p, 0.0f);
    }
}

void HalvorControl::mouseUp (const juce::MouseEvent& e)
{
    if (pressPending)
    {
        pressPending = false;

        if (effect != nullptr)
        {
            // Still pending means the pointer hardly moved: a click, whose point goes to the
            // effect. No gesture was begun, so none is ended.
            const auto p = unitOf (e.position);
            effect->setPositionNearPoint (p.x, p.y);
        }

        return;
    }

    if (centreActive && ! drawingPending)
    {
        if (slowDrag)
        {
            if (auto* parent = getParentComponent())
                parent->repaint();

            // Stopping the timer ends the synthetic drags, which would otherwise go on after the
            // release.
            stopTimer();
            slowDrag = false;
        }

        sendEndChange();
        return;
    }

    if (editMode != 0 || drawnPoints == nullptr)
        return;

    if (e.mods.isCtrlDown())
    {
        // Released with Ctrl, the drawing stays open, without an end mark or a wait, and goes on
        // as a polyline.
        polylineMode = true;
        return;
    }

    drawingPending = true;

    if (drawnCount < maxDrawnPoints)
    {
        const auto p = unitOf (e.position);

        // If the last point already lies at the release, it is replaced and not doubled: 40 points
        // go to 39 and back to 40, the last now carrying the end mark 1 that separates this stroke
        // from a following one.
        if (drawnCount > 0 && std::abs (drawnPoints[(size_t) drawnCount - 1].x - p.x) < 0.001f && std::abs (drawnPoints[(size_t) drawnCount - 1].y - p.y) < 0.001f)
            --drawnCount;

        appendDrawnPoint (p, 1.0f);
    }

    drawingReleasedMs = juce::Time::getMillisecondCounter();
    startTimer ((int) drawingWaitMs);
}

void HalvorControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel works only after the centre has been hovered or grabbed, and not while a drawing
    // waits.
    if (! centreActive || drawingPending)
        return;

    if (! wheelEditPending)
        sendBeginChange();

    // A wheel step of 0.2 moves the centre by 0.01, or by 0.001 with Ctrl.
    const auto k = e.mods.isCtrlDown() ? 0.005f : 0.05f;
    char text[64];

    if (wheel.deltaX != 0.0f)
    {
        centre.x -= wheel.deltaX * k;
        std::snprintf (text, sizeof (text), "setX %f", (double) centre.x);
        sendActionMessage (text);
    }

    if (wheel.deltaY != 0.0f)
    {
        centre.y += (wheel.isReversed ? -wheel.deltaY : wheel.deltaY) * k;
        std::snprintf (text, sizeof (text), "setY %f", (double) centre.y);
        sendActionMessage (text);
    }

    // A wheel has no release, so the timer ends the change once no step has come for more than 500
    // ms. Each step restarts that time.
    wheelEditPending = true;
    wheelTimeMs = juce::Time::getMillisecondCounter();
    startTimer (50);
}

void HalvorControl::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();

    if (wheelEditPending && ! slowDrag && now - wheelTimeMs > 500)
    {
        // With a mouse button down, the end is left to the release in mouseUp, so the gesture is
        // not closed in the middle of a drag.
        if (! juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
            sendEndChange();

        wheelEditPending = false;
    }

    if (slowDrag)
    {
        // A resting mouse sends no events, yet the centre must go on catching up. The last
        // position is therefore fed through mouseDrag again, so real and synthetic steps share one
        // calculation.
        const auto position = juce::Point<float> (lastMouseX, lastMouseY);
        const juce::MouseEvent synthetic (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys::getCurrentModifiersRealtime(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, this, this, juce::Time::getCurrentTime(), position, juce::Time::getCurrentTime(), 1, false);
        mouseDrag (synthetic);
    }

    if (drawingPending && now - drawingReleasedMs >= drawingWaitMs)
        storePendingDrawing();
}

void HalvorControl::storePendingDrawing()
{
    if (! drawingPending)
        return;

    stopTimer();
    // Cleared first, so that the drawing is stored once.
    drawingPending = false;

    // Slot 0 takes the drawing through the effect's hand-over, not under the audio thread.
    if (effect != nullptr && drawnPoints != nullptr)
        effect->storeDrawnTrajectory (drawnPoints.get(), drawnCount, drawnClosed);

    drawnClosed = false;
    drawingShown = false;
    drawnPoints.reset();
    // Tells the main component to adjust its parameters to the new drawing.
    sendActionMessage ("Trajectory update");
    rebuildCurves();
    repaint();
    drawnCount = 0;
}

//==============================================================================
void HalvorControl::showMenu()
{
    // Kept as a member because the menu is still open after this method returns and goes on using
    // the look.
    if (menuLook == nullptr)
    {
        menuLook = std::make_unique<juce::LookAndFeel_V3>();
        menuLook->setColour (juce::PopupMenu::backgroundColourId, juce::Colours::black);
        menuLook->setColour (juce::PopupMenu::textColourId, juce::Colour (255, 215, 157));
        menuLook->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (139, 0, 0));
    }

    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLook.get());
    menu.addItem (displayGainsItem, "Display Gains", true, displayGains);
    menu.addItem (displayLevelsItem, "Display Levels", true, displayLevels);
    menu.addItem (displayInfosItem, "Display Infos", true, displayInfos);
    menu.addSeparator();
    menu.addItem (rectangularGridItem, "Rectangulat Grid", true, rectangularGrid);
    menu.addItem (polarGridItem, "Polar Grid", true, polarGrid);
    menu.addSeparator();
    menu.addItem (openEditorItem, editMode == 1 ? "Open Layout Editor" : "Open Trajectory Editor");

    // A menu of its own loop would stall a host's editor: the choice comes back later.
    menu.showMenuAsync (juce::PopupMenu::Options().withItemThatMustBeVisible (1).withMaximumNumColumns (4).withStandardItemHeight (15),
                        [safe = juce::Component::SafePointer<HalvorControl> (this)] (int result)
                        {
                            // The view may be gone by the time a choice arrives. A menu closed
                            // without a choice returns 0, which chooseMenuItem ignores.
                            if (safe != nullptr)
                                safe->chooseMenuItem (result);
                        });
}

void HalvorControl::chooseMenuItem (int item)
{
    switch (item)
    {
        case displayGainsItem:
            // Gains and levels share one image, so switching one on switches the other off; both
            // may be off. With levels on, choosing gains leaves gains true and levels false.
            displayGains = ! displayGains;
            displayLevels = displayGains ? false : displayLevels;
            break;
        case displayLevelsItem:
            displayLevels = ! displayLevels;
            displayGains = displayLevels ? false : displayGains;
            break;
        case displayInfosItem:
            displayInfos = ! displayInfos;
            break;
        case rectangularGridItem:
            // The two grids exclude each other in the same way, and choosing the active one again
            // removes it.
            polarGrid = false;
            rectangularGrid = ! rectangularGrid;
            break;
        case polarGridItem:
            rectangularGrid = false;
            polarGrid = ! polarGrid;
            break;
        case openEditorItem:
            if (onOpenEditor)
                onOpenEditor();
            break;
        default:
            break;
    }
}

//==============================================================================
juce::Point<float> HalvorControl::speakerTextStart (juce::Point<float> pixel) const
{
    return PlaneDrawing::textStart (pixel, (float) getWidth(), 40.0f, 10.0f, -6.0f);
}

bool HalvorControl::showsSpeakerText (int i) const
{
    if (speakers == nullptr || i < 0 || i >= speakerCount)
        return false;

    // The hovered speaker shows its text even when muted; the others need the infos switched on
    // and must not be muted.
    return i == hoveredSpeaker || (displayInfos && ! speakers[i].isMuted());
}

juce::String HalvorControl::speakerText (int i, bool hovered) const
{
    if (speakers == nullptr || i < 0 || i >= speakerCount)
        return {};

    const auto& s = speakers[i];
    // Speakers and outputs are shown counted from 1, though indexed from 0. Without an effect the
    // output reads 0.
    const auto output = effect != nullptr ? 1 + effect->findHostOutputForSpeaker (i) : 0;
    auto text = juce::String (i + 1) + ": " + s.getName() + "\nOut: " + juce::String (output);

    // Positions are shown from -1 to 1 with the middle at 0: a stored 0.75 reads 2 * 0.75 - 1 =
    // 0.50.
    if (hovered)
        return text + "\nx : " + juce::String (2.0f * s.x - 1.0f, 2) + "\ny : " + juce::String (2.0f * s.y - 1.0f, 2) + "\nw : " + juce::String (PlaneDrawing::weightToDecibels (s.weight), 2);

    text += "\n";

    if (displayGains || displayLevels)
        text += juce::String (speakerLevelsDb[(size_t) i], 2) + " dB";

    return text;
}

void HalvorControl::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.fillAll (juce::Colours::black);

    const auto picture = displayGains || displayLevels;

    if (picture && displayImage.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (displayImage, 0, 0, getWidth(), getHeight(), 0, 0, displayImage.getWidth(), displayImage.getHeight());
    }

    if (layoutStore == nullptr)
        return;

    PlaneDrawing::paintGrid (g, w, h, rectangularGrid ? PlaneDrawing::Grid::rectangular : (polarGrid ? PlaneDrawing::Grid::polar : PlaneDrawing::Grid::none), gridColour);
    // Fetches the speakers and their angles again, so a layout changed since the last refresh is
    // drawn as it now stands. The icons below take their direction from the reserved field.
    computeSpeakerAngles();

    const auto plain = SharedFont::makeFont (11.0f, false);

    for (int i = 0; i < speakerCount; ++i)
    {
        const auto& s = speakers[i];
        const auto p = pixelOf (s.x, s.y);
        g.setColour (speakerColour);
        PlaneDrawing::fillSpeakerIcon (g, speakerIcon, p, s.reserved);

        if (s.isMuted())
        {
            g.setColour (juce::Colours::red);
            g.drawLine (p.x - 6.0f, p.y - 6.0f, p.x + 6.0f, p.y + 6.0f, 1.0f);
            g.drawLine (p.x + 6.0f, p.y - 6.0f, p.x - 6.0f, p.y + 6.0f, 1.0f);
        }

        if (! showsSpeakerText (i))
            continue;

        const auto hovered = i == hoveredSpeaker;
        // Over a picture the hovered text turns black to stand out, unless the speaker is muted.
        g.setColour (hovered ? (picture && ! s.isMuted() ? juce::Colours::black : speakerColour) : juce::Colours::white);
        g.setFont (plain);
        const auto at = speakerTextStart (p);
        g.drawMultiLineText (speakerText (i, hovered), (int) at.x, (int) at.y, 200, juce::Justification::left);
    }

    // The code below uses trajectoryStore without testing it, so this check has to cover that
    // pointer.
    if (! hasModels())
        return;

    if (editMode == 0)
    {
        // Each paint takes off 0.01, so curves A and B vanish after about 100 paints, while the
        // current curve only falls from full to half strength.
        curveFade = juce::jmax (0.0f, curveFade - 0.01f);
        const juce::PathStrokeType stroke (1.5f);
        g.setColour (juce::Colour (127, 178, 127).withAlpha (curveFade));
        g.strokePath (curveAPath, stroke);
        g.setColour (juce::Colour (127, 127, 178).withAlpha (curveFade));
        g.strokePath (curveBPath, stroke);
        g.setColour (juce::Colour (229, 0, 0).withAlpha (0.5f * curveFade + 0.5f));
        g.strokePath (currentCurvePath, stroke);

        if (drawingShown)
        {
            g.setColour (juce::Colour (229, 229, 0));
            g.strokePath (drawnPath, stroke);
        }
    }

    const auto current = trajectoryStore->getCurrentPoint();

    // The dot follows the trajectory except while the user holds it in mode 1; there it would
    // otherwise jump back to a position the effect has not yet caught up with.
    if (! centreActive || editMode == 0)
        centre = { current.x, current.y };

    const auto c = pixelOf (centre.x, centre.y);
    g.setColour (juce::Colour (133, 190, 255));
    g.fillEllipse (c.x - 3.0f, c.y - 3.0f, 7.0f, 7.0f);

    if (centreActive)
    {
        g.setColour (juce::Colours::white);
        g.setFont (plain);
        const auto at = PlaneDrawing::textStart (c, w, 40.0f, 12.0f, -2.0f);
        g.drawMultiLineText ("x : " + juce::String (2.0f * centre.x - 1.0f, 2) + "\ny : " + juce::String (2.0f * centre.y - 1.0f, 2), (int) at.x, (int) at.y, 200, juce::Justification::left);
    }

    if (effect != nullptr)
    {
        const auto frame = effect->getEngine().getSources();
        g.setFont (SharedFont::makeFont (11.0f, true));

        // The count is limited to the size of the points array, so a larger count cannot read past
        // its end.
        for (int i = 0; i < juce::jmin (frame.count, (int) frame.points.size()); ++i)
        {
            const auto& s = frame.points[(size_t) i];

            if (s.isMuted())
                continue;

            const auto p = pixelOf (s.x, s.y);
            g.setColour (juce::Colour (102, 102, 229));
            g.drawEllipse (p.x - 5.0f, p.y - 5.0f, 11.0f, 11.0f, 1.5f);
            g.setColour (juce::Colours::white);
            g.drawText (juce::String (i + 1), (int) (p.x - 5.0f), (int) (p.y - 5.0f), 11, 11, juce::Justification::centred, false);
        }
    }

    if (closeIndicator && drawnPoints != nullptr)
    {
        g.setColour (juce::Colours::white);
        // The ring marks the first point, telling the user that a press now closes the polyline.
        g.drawEllipse (w * drawnPoints[0].x - 3.0f, h * (1.0f - drawnPoints[0].y) - 3.0f, 7.0f, 7.0f, 1.0f);
    }

    if (slowDrag)
    {
        g.setColour (juce::Colours::black);
        // A line joins the pointer to the trailing centre. The black copy, one pixel off, keeps
        // the white one visible on a bright picture.
        g.drawLine (lastMouseX + 1.0f, lastMouseY + 1.0f, c.x + 1.0f, c.y + 1.0f, 1.0f);
        g.setColour (juce::Colours::white);
        g.drawLine (lastMouseX, lastMouseY, c.x, c.y, 1.0f);
    }
}
