/*
 * Draws the filter bank's four band points, their satellites and the speakers on a plane, and
 * turns mouse and wheel moves into edits. refresh pulls the speaker count, angles and placement
 * into members, renders one picture and repaints; the paint methods draw from these and the
 * layout. Edits leave as action messages, beginChange, placements, then endChange, and
 * readPlacement brings the result back from the effect's parameters. selectedBand is the band a
 * press would take, wheelBand the one the wheel moves. One timer serves both the slow drag and the
 * closing of an idle wheel gesture.
 */
#include "HalvorFilterHalvorControl.h"

#include <cmath>
#include <cstdio>

#include "FilterSources.h"
#include "HalvorFilter.h"
#include "HalvorFilterView.h"
#include "gui/SharedFont.h"
#include "gui/WidgetMenu.h"
#include "layouts/LayoutStore.h"
#include "views/PlaneDrawing.h"

namespace
{
constexpr int timerIntervalMs = 50;
const juce::Colour speakerColour (250, 190, 90);
const juce::Colour gridColour (250, 220, 200);

juce::String twoDecimals (float v) { return juce::String (v, 2); }
} // namespace

HalvorFilterHalvorControl::HalvorFilterHalvorControl()
    : juce::Component ("halvorFilterHalvorControl"),
      menuLook (std::make_unique<WidgetMenuLookAndFeel>())
{
    speakerIcon = PlaneDrawing::makeSpeakerIcon (3.0f);
    displayImage = juce::Image (juce::Image::ARGB, 512, 512, true);

    menuLook->setMenuColours (juce::Colours::black, juce::Colour (255, 215, 157));

    // Without an effect readPlacement returns early, so until one is set the bands stand at the
    // centre.
    for (int b = 0; b < numBands; ++b)
        bandPoints[(size_t) b] = { 0.5f, 0.5f };
}

HalvorFilterHalvorControl::~HalvorFilterHalvorControl()
{
    stopTimer();
}

//==============================================================================
void HalvorFilterHalvorControl::setLayoutStore (LayoutStore* store)
{
    layoutStore = store;
    // The count is held to maxSpeakers because the arrays kept per speaker have that length.
    speakerCount = store != nullptr ? juce::jmin (maxSpeakers, store->currentLayout.getCount()) : 0;
}

void HalvorFilterHalvorControl::setEffect (HalvorFilter* filter)
{
    effect = filter;
    // Read at once, so the points are right before the first refresh; a null effect leaves the old
    // points standing.
    readPlacement();
}

const Speaker* HalvorFilterHalvorControl::currentSpeakers() const
{
    return layoutStore != nullptr ? layoutStore->currentLayout.speakers : nullptr;
}

juce::Point<float> HalvorFilterHalvorControl::toPixel (juce::Point<float> model) const
{
    return PlaneDrawing::toPixel (model.x, model.y, (float) getWidth(), (float) getHeight());
}

void HalvorFilterHalvorControl::readPlacement()
{
    if (effect == nullptr)
        return;

    auto& engine = effect->getEngine();
    const auto stereo = effect->hasStereoInput();
    satellitesPerBand = stereo ? 2 : 1;

    for (int b = 0; b < numBands; ++b)
    {
        // Angle and Radius follow the turning at every block, and an edit at
        // once (even while no block runs); the band lies at half its Radius
        // value from the centre.
        const auto angle = FilterSources::angleFromValue (effect->getParameterValue (HalvorFilter::angleIndex + b));
        const auto r = 0.5f * effect->getParameterValue (HalvorFilter::radiusIndex + b);
        // Model coordinates run from 0 to 1 with the centre at 0.5. Radius 0.75 gives r = 0.375,
        // so at angle 0 the point is (0.875, 0.5); Radius 1 just reaches the edge.
        bandPoints[(size_t) b] = { 0.5f + r * std::cos (angle), 0.5f + r * std::sin (angle) };

        for (int side = 0; side < satellitesPerBand; ++side)
        {
            // Sources are numbered side × 4 + band, as the engine's band channels are: band 2 has
            // its left satellite at 2 and its right one at 6.
            const auto p = engine.getSourcePoint (side * numBands + b);
            satellitePoints[(size_t) b][(size_t) side] = { p.x, p.y };
        }
    }
}

//==============================================================================
void HalvorFilterHalvorControl::computeSpeakerAngles()
{
    const auto* speakers = currentSpeakers();

    for (int i = 0; i < speakerCount && speakers != nullptr; ++i)
    {
        const auto p = toPixel ({ speakers[i].x, speakers[i].y });
        // The angle from the speaker to the centre is taken in pixels rather than model units, so
        // icons still face the middle when the view is not square.
        iconAngles[(size_t) i] = std::atan2 ((float) getHeight() * 0.5f - p.y, (float) getWidth() * 0.5f - p.x);
    }
}

// The layout is read before the picture is made, since the angles and both pictures run over
// speakerCount. Both pictures share displayImage: a hovered speaker shows its gain map and holds
// the level picture back.
void HalvorFilterHalvorControl::refresh()
{
    speakerCount = layoutStore != nullptr ? juce::jmin (maxSpeakers, layoutStore->currentLayout.getCount()) : 0;
    computeSpeakerAngles();
    readPlacement();

    if (hoveredSpeaker >= 0)
    {
        // The map is rendered once per hovered speaker; gainMapSpeaker remembers whose map the
        // image holds, and -1 forces a new one.
        if (effect != nullptr && hoveredSpeaker != gainMapSpeaker)
        {
            renderGainMap (hoveredSpeaker);
            gainMapSpeaker = hoveredSpeaker;
        }
    }
    else if (layoutStore != nullptr)
    {
        renderLevelImage();
    }

    repaint();
}

void HalvorFilterHalvorControl::renderLevelImage()
{
    // Leaving here also leaves the engine's peaks unread, so they go on gathering until levels are
    // displayed.
    if (! displayGains && ! displayLevels)
        return;

    // The largest panning gain of each speaker, or its peak since the last picture.
    std::array<float, maxSpeakers> values {};

    // getSpeakerLevel can be read repeatedly, but takePeak clears what it returns, so each level
    // picture covers only the time since the previous one. Without an effect the values stay 0.
    for (int i = 0; i < speakerCount && effect != nullptr; ++i)
        values[(size_t) i] = displayGains ? effect->getEngine().getSpeakerLevel (i) : effect->getEngine().takePeak (i);

    for (int i = 0; i < speakerCount; ++i)
        speakerLevelsDb[(size_t) i] = PlaneDrawing::levelToDecibels (values[(size_t) i]);

    PlaneDrawing::renderLevelImage (displayImage, currentSpeakers(), speakerCount, values.data());
}

void HalvorFilterHalvorControl::renderGainMap (int speaker)
{
    const auto* speakers = currentSpeakers();

    if (speakers == nullptr || effect == nullptr)
        return;

    ++gainMapRenders;
    // The view has its own panner, so the map is computed without touching the one the audio
    // thread uses.
    panner.setNumSpeakers (speakerCount);
    PlaneDrawing::renderGainMap (displayImage, panner, speaker, speakers, effect->getParameterValue (HalvorFilter::spreadIndex));
}

void HalvorFilterHalvorControl::resized()
{
    const auto imageSize = PlaneDrawing::imageSizeFor (getWidth(), getHeight());
    imageWidth = imageSize.x;
    imageHeight = imageSize.y;

    displayImage = displayImage.rescaled (imageWidth, imageHeight, juce::Graphics::lowResamplingQuality);
    // The rescaled image is only a stretched copy, so a hovered speaker's map must be rendered
    // anew at the next refresh.
    gainMapSpeaker = -1;
}

//==============================================================================
void HalvorFilterHalvorControl::selectBand (int band)
{
    // The end message carries the old band's number, so it has to go out before wheelBand is
    // overwritten.
    if (wheelEditPending && band != wheelBand)
    {
        sendEndChange (wheelBand);
        wheelEditPending = false;
    }

    selectedBand = wheelBand = band;
}

void HalvorFilterHalvorControl::sendBeginChange (int band)
{
    // One flag covers all bands. A second begin before the end is dropped, which keeps begin and
    // end messages paired, but an open gesture must be ended before another band can begin its
    // own.
    if (changeBegun)
        return;

    sendActionMessage ("beginChange " + juce::String (band));
    changeBegun = true;
}

void HalvorFilterHalvorControl::sendEndChange (int band)
{
    if (! changeBegun)
        return;

    sendActionMessage ("endChange " + juce::String (band));
    changeBegun = false;
}

void HalvorFilterHalvorControl::sendPlacement (int band, float x, float y)
{
    // The position is sent relative to the centre, y upwards. In a 200 × 200 view a press at pixel
    // (150, 50) gives x = 0.25 and y = 0.25.
    char text[64];
    std::snprintf (text, sizeof (text), "HalvorFilterHalvor %d %f %f", band, (double) x, (double) y);
    sendActionMessage (text);
}

void HalvorFilterHalvorControl::closeIdleWheelGesture (juce::uint32 nowMs)
{
    // A wheel has no release event, so a pause longer than wheelGestureMs counts as the end. The
    // unsigned difference stays right when the millisecond counter wraps. During a slow drag the
    // gesture is left open, as the drag still needs it.
    if (wheelEditPending && ! slowDrag && nowMs - wheelTimeMs > wheelGestureMs)
    {
        sendEndChange (wheelBand);
        wheelEditPending = false;
    }
}

//==============================================================================
juce::PopupMenu HalvorFilterHalvorControl::makeMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLook.get());
    // The item numbers must match the cases in menuItemChosen; they need not follow the menu's
    // order.
    menu.addItem (1, "Display Gains", true, displayGains);
    menu.addItem (2, "Display Levels", true, displayLevels);
    menu.addItem (3, "Display Infos", true, displayInfos);
    menu.addSeparator();
    menu.addItem (5, "Rectangulat Grid", true, rectangularGrid);
    menu.addItem (6, "Polar Grid", true, polarGrid);
    menu.addSeparator();
    menu.addItem (4, "Open Layout Editor");
    return menu;
}

void HalvorFilterHalvorControl::menuItemChosen (int itemId)
{
    switch (itemId)
    {
        case 1:
            displayGains = ! displayGains;
            // Gains and levels exclude each other. With gains on, choosing levels turns gains off;
            // choosing levels again leaves both off.
            displayLevels = displayLevels && ! displayGains;
            break;
        case 2:
            displayLevels = ! displayLevels;
            displayGains = displayGains && ! displayLevels;
            break;
        case 3:
            displayInfos = ! displayInfos;
            break;
        case 5:
            // The other grid is cleared first, so at most one is on, and choosing the grid that is
            // shown removes it.
            polarGrid = false;
            rectangularGrid = ! rectangularGrid;
            break;
        case 6:
            rectangularGrid = false;
            polarGrid = ! polarGrid;
            break;
        case 4:
            if (effect != nullptr)
                effect->openLayoutEditor();
            break;
        default:
            break;
    }
}

//==============================================================================
void HalvorFilterHalvorControl::mouseMove (const juce::MouseEvent& e)
{
    const auto mouse = e.position;

    // Bands are tested before speakers, within 5 pixels on each axis, and the lowest numbered band
    // wins where several overlap.
    for (int b = 0; b < numBands; ++b)
    {
        const auto p = toPixel (bandPoints[(size_t) b]);

        if (std::abs (p.x - mouse.x) < 5.0f && std::abs (p.y - mouse.y) < 5.0f)
        {
            selectedBand = b;
            return;
        }
    }

    selectedBand = -1;
    hoveredSpeaker = -1;

    if (const auto* speakers = currentSpeakers())
        for (int i = 0; i < speakerCount; ++i)
        {
            const auto p = toPixel ({ speakers[i].x, speakers[i].y });

            if (std::abs (p.x - mouse.x) < 5.0f && std::abs (p.y - mouse.y) < 5.0f)
            {
                hoveredSpeaker = i;
                break;
            }
        }

    // The level picture may overwrite the image from now on, so coming back to the same speaker
    // has to render its map again.
    if (hoveredSpeaker < 0)
        gainMapSpeaker = -1;

    refresh();
}

void HalvorFilterHalvorControl::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
    {
        // Without a modal loop: the choice arrives later, while the view lives.
        juce::Component::SafePointer<HalvorFilterHalvorControl> view (this);
        WidgetMenu::show (makeMenu(), WidgetMenu::optionsFor (*this, 1, 15).withMinimumWidth (0), [view] (int result)
                          {
                              // Result 0 means the menu was dismissed without a choice.
                              if (view != nullptr && result != 0)
                                  view->menuItemChosen (result); });
        return;
    }

    if (hasBand (selectedBand))
    {
        // Without this end, changeBegun would still be set and the begin message for the pressed
        // band would be dropped.
        if (wheelEditPending && wheelBand != selectedBand)
            sendEndChange (wheelBand);

        // The press takes over a wheel gesture still open on its band.
        wheelEditPending = false;
        wheelBand = selectedBand;
        sendBeginChange (selectedBand);
        sendPlacement (selectedBand, e.position.x / (float) getWidth() - 0.5f, (1.0f - e.position.y / (float) getHeight()) - 0.5f);

        if (e.mods.isCtrlDown())
        {
            // The slowed point starts at the band's own point, not at the mouse, and a factor of 0
            // keeps it there until time has passed.
            const auto p = toPixel (bandPoints[(size_t) selectedBand]);
            smoothX = p.x;
            smoothY = p.y;
            slowDrag = true;
            lastStepMs = juce::Time::getMillisecondCounter();
            slowFactor = 0.0f;
            startTimer (timerIntervalMs);
        }
    }

    axisLock = 0;
    lastMouseX = e.position.x;
    lastMouseY = e.position.y;
}

// Serves both mouse drags and timer ticks. Shift holds one axis, the slow drag eases the point
// towards the mouse, and the result is clamped to the view and sent as a placement.
void HalvorFilterHalvorControl::dragTo (float mx, float my, bool shift, juce::uint32 now)
{
    if (shift)
    {
        if (axisLock == 0)
        {
            // The axis is chosen from the move since the last call, and must lead by more than 2
            // pixels: dx = 5 and dy = 1 hold y. A smaller lead leaves both axes free and the
            // choice open.
            const auto dx = std::abs (lastMouseX - mx), dy = std::abs (lastMouseY - my);

            if (dx > dy + 2.0f)
                axisLock = 1;
            else if (dy > dx + 2.0f)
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

    if (slowDrag && now > lastStepMs)
    {
        // About 16/150 pixel per millisecond towards the mouse.
        const auto d = std::hypot (mx - smoothX, my - smoothY);
        // The floor of 16 avoids a division by zero and keeps f at most 1, so within about 0.1
        // pixel the point lands on the mouse.
        const auto f = 16.0f / juce::jmax (150.0f * d, 16.0f);
        // Compounding f per millisecond makes the speed independent of how often this runs. At d =
        // 100, f is about 0.00107, and 50 ms give a factor of about 0.052, a step of 5.2 pixels.
        slowFactor = juce::jmin (1.0f, 1.0f - std::pow (1.0f - f, (float) (now - lastStepMs)));
        lastStepMs = now;
    }

    const auto w = (float) getWidth(), h = (float) getHeight();

    if (smoothX != mx)
    {
        const auto x = juce::jlimit (0.0f, w, mx);
        smoothX = slowDrag ? juce::jlimit (0.0f, w - 1.0f, smoothX + (x - smoothX) * slowFactor) : x;
    }

    if (smoothY != my)
    {
        const auto y = juce::jlimit (0.0f, h, my);
        smoothY = slowDrag ? juce::jlimit (0.0f, h - 1.0f, smoothY + (y - smoothY) * slowFactor) : y;
    }

    // With an axis held, the held coordinate is stored here, so the lock keeps its line from call
    // to call.
    lastMouseX = mx;
    lastMouseY = my;

    if (hasBand (selectedBand))
        sendPlacement (selectedBand, smoothX / w - 0.5f, (1.0f - smoothY / h) - 0.5f);
}

void HalvorFilterHalvorControl::mouseDrag (const juce::MouseEvent& e)
{
    dragTo (e.position.x, e.position.y, e.mods.isShiftDown(), juce::Time::getMillisecondCounter());
}

void HalvorFilterHalvorControl::mouseUp (const juce::MouseEvent&)
{
    if (hasBand (selectedBand))
    {
        sendEndChange (selectedBand);
        // wheelBand is left as it is, so the wheel still moves the band that was last dragged.
        selectedBand = -1;
    }

    if (slowDrag)
    {
        if (auto* parent = getParentComponent())
            parent->repaint();

        stopTimer();
        slowDrag = false;
    }
}

void HalvorFilterHalvorControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // With no band there is nothing to move.
    if (! hasBand (wheelBand))
        return;

    if (! wheelEditPending)
        sendBeginChange (wheelBand);

    // Ctrl makes the wheel ten times finer: a deltaY of 0.5 moves the point by 0.025 of the plane,
    // or by 0.0025 with Ctrl.
    const auto step = e.mods.isCtrlDown() ? 0.005f : 0.05f;
    auto& p = bandPoints[(size_t) wheelBand];
    // The stored point is moved at once, so quick wheel events add up even when no refresh comes
    // between them.
    p.x = juce::jlimit (0.0f, 1.0f, p.x - wheel.deltaX * step);
    p.y = juce::jlimit (0.0f, 1.0f, p.y + (wheel.isReversed ? -wheel.deltaY : wheel.deltaY) * step);
    sendPlacement (wheelBand, p.x - 0.5f, p.y - 0.5f);

    wheelEditPending = true;
    // Each wheel event restarts the idle time, so a run of them forms one gesture with a single
    // begin and end.
    wheelTimeMs = juce::Time::getMillisecondCounter();
    startTimer (timerIntervalMs);
}

void HalvorFilterHalvorControl::timerCallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    closeIdleWheelGesture (now);

    // The slowed point keeps moving while the mouse rests.
    if (slowDrag)
        dragTo (lastMouseX, lastMouseY, juce::ModifierKeys::getCurrentModifiersRealtime().isShiftDown(), now);

    // The timer stops itself only when neither of its two users needs it.
    if (! wheelEditPending && ! slowDrag)
        stopTimer();
}

//==============================================================================
void HalvorFilterHalvorControl::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);

    if (displayLevels || displayGains || hoveredSpeaker >= 0)
    {
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (displayImage, getLocalBounds().toFloat());
    }

    if (layoutStore == nullptr)
        return;

    paintGrid (g);
    paintSpeakers (g);
    paintBands (g);

    if (slowDrag)
    {
        g.setColour (juce::Colours::black);
        // The black line, one pixel down and right, keeps the white one visible over a bright
        // picture.
        g.drawLine (lastMouseX + 1.0f, lastMouseY + 1.0f, smoothX + 1.0f, smoothY + 1.0f, 1.0f);
        g.setColour (juce::Colours::white);
        g.drawLine (lastMouseX, lastMouseY, smoothX, smoothY, 1.0f);
    }
}

void HalvorFilterHalvorControl::paintGrid (juce::Graphics& g) const
{
    const auto grid = rectangularGrid ? PlaneDrawing::Grid::rectangular : (polarGrid ? PlaneDrawing::Grid::polar : PlaneDrawing::Grid::none);
    PlaneDrawing::paintGrid (g, (float) getWidth(), (float) getHeight(), grid, gridColour);
}

void HalvorFilterHalvorControl::paintSpeakers (juce::Graphics& g) const
{
    const auto* speakers = currentSpeakers();

    if (speakers == nullptr)
        return;

    const auto w = (float) getWidth();
    const auto pictureShown = displayGains || displayLevels;

    for (int i = 0; i < speakerCount; ++i)
    {
        const auto& s = speakers[i];
        const auto p = toPixel ({ s.x, s.y });
        const auto on = ! s.isMuted();

        g.setColour (speakerColour);
        PlaneDrawing::fillSpeakerIcon (g, speakerIcon, p, iconAngles[(size_t) i]);

        if (! on)
        {
            g.setColour (juce::Colours::red);
            g.drawLine (p.x - 6.0f, p.y - 6.0f, p.x + 6.0f, p.y + 6.0f, 1.0f);
            g.drawLine (p.x + 6.0f, p.y - 6.0f, p.x - 6.0f, p.y + 6.0f, 1.0f);
        }

        const auto start = PlaneDrawing::textStart (p, w, 40.0f, 10.0f, -6.0f);
        juce::String text;

        if (i == hoveredSpeaker)
        {
            // Over a level or gain picture the label turns black to stay readable; a muted speaker
            // keeps the speaker colour.
            g.setColour (pictureShown && on ? juce::Colours::black : speakerColour);
            const auto db = PlaneDrawing::weightToDecibels (s.weight);
            // Positions are shown from -1 to 1 about the centre, so a model x of 0.75 reads 0.50.
            text = s.getName() + " " + "\nx : " + twoDecimals (2.0f * s.x - 1.0f) + "\ny : " + twoDecimals (2.0f * s.y - 1.0f) + "\nw : " + twoDecimals (db);
        }
        else if (on && displayInfos)
        {
            g.setColour (juce::Colours::white);
            const auto output = effect != nullptr ? effect->getOutputChannelOfSpeaker (i) : 0;
            text = juce::String (i + 1) + ": " + s.getName() + "\n" + "Out: " + juce::String (output + 1) + "\n";

            // These decibels come from the last level picture, so they stand still while a speaker
            // is hovered.
            if (pictureShown)
                text += twoDecimals (speakerLevelsDb[(size_t) i]) + " dB";
        }

        if (text.isNotEmpty())
        {
            g.setFont (SharedFont::makeFont (11.0f, false));
            g.drawMultiLineText (text, (int) start.x, (int) start.y, 200, juce::Justification::left);
        }
    }
}

void HalvorFilterHalvorControl::paintBands (juce::Graphics& g) const
{
    for (int b = 0; b < numBands; ++b)
    {
        const auto i = (size_t) b;
        const auto colour = HalvorFilterView::bandColour (b, bandOn[i]);
        const auto p = toPixel (bandPoints[i]);

        g.setColour (colour);
        g.fillEllipse (p.x - 6.0f, p.y - 6.0f, 13.0f, 13.0f);
        g.drawEllipse (p.x - 6.0f, p.y - 6.0f, 13.0f, 13.0f, 1.5f);

        if (b == selectedBand)
            g.drawEllipse (p.x - 7.0f, p.y - 7.0f, 14.0f, 14.0f, 3.0f);

        g.setColour (juce::Colours::white);
        g.setFont (SharedFont::makeFont (11.0f, true));
        g.drawText (juce::String (b + 1), (int) (p.x - 6.0f), (int) (p.y - 6.0f), 13, 13, juce::Justification::centred);

        // With a mono input the single satellite point is read but not drawn.
        if (satellitesPerBand > 1)
        {
            g.setColour (colour);

            for (int side = 0; side < satellitesPerBand; ++side)
            {
                const auto sp = toPixel (satellitePoints[i][(size_t) side]);
                g.fillEllipse (sp.x - 3.0f, sp.y - 3.0f, 7.0f, 7.0f);
            }
        }
    }
}
