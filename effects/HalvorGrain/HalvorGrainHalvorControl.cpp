/*
 * Draws the speakers, the grains and the centre on a plane, and turns mouse moves into moves of
 * the centre. The owner calls setSourcePosition() and then refresh(), which reads the layout
 * again, renders a gain map or a level picture into one shared image and repaints. Mouse edits do
 * not touch the parameters here: they leave as action messages, positions between a begin and an
 * end, and the listener applies them. Positions are shares of the view with y counted upwards,
 * while the stored centre is in pixels. One timer drives both the slow drag and the end of a wheel
 * edit.
 */
#include "HalvorGrainHalvorControl.h"

#include <cmath>

#include "HalvorGrain.h"
#include "HalvorGrainPictures.h"
#include "gui/SharedFont.h"
#include "gui/WidgetMenu.h"
#include "views/PlaneDragging.h"
#include "views/PlaneDrawing.h"

namespace
{
const juce::Colour gridColour (250, 220, 200);
const juce::Colour speakerColour (250, 190, 90);
const juce::Colour grainColour (247, 142, 0);

juce::String twoDecimals (double v) { return juce::String (v, 2); }

WidgetMenuLookAndFeel& menuLook()
{
    // Static, because the menu keeps only a pointer to its look and is still open after showMenu()
    // has returned.
    static WidgetMenuLookAndFeel look;
    look.setMenuColours (juce::Colours::black, juce::Colour (255, 215, 157));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (139, 0, 0));
    return look;
}
} // namespace

//==============================================================================
HalvorGrainHalvorControl::HalvorGrainHalvorControl()
{
    speakerIcon = PlaneDrawing::makeSpeakerIcon (3.0f);

    centreImage = HalvorGrainPictures::centreMarker();
    displayImage = juce::Image (juce::Image::ARGB, 512, 512, true);
}

HalvorGrainHalvorControl::~HalvorGrainHalvorControl() = default;

// Borrows the speakers of the store's current layout rather than copying them, so the pointer and
// count must be renewed when the layout may have changed; refresh() and paint() both do so. A null
// store gives a count of 0, which keeps the speaker loops from touching the null pointer.
void HalvorGrainHalvorControl::setLayoutStore (LayoutStore* store)
{
    layoutStore = store;
    speakers = store != nullptr ? store->currentLayout.speakers : nullptr;
    speakerCount = store != nullptr ? juce::jmin (maxSpeakers, store->currentLayout.getCount()) : 0;
}

// Converts shares of the view to pixels: in a view of 400 by 400, (0.25, 0.75) becomes (100, 100).
// The result holds for the current size only.
void HalvorGrainHalvorControl::setSourcePosition (float x, float y)
{
    smoothX = (float) getWidth() * x;
    smoothY = (float) getHeight() * (1.0f - y);
}

void HalvorGrainHalvorControl::refresh()
{
    setLayoutStore (layoutStore);
    updateSpeakerAngles();

    // A hovered speaker's gain map takes precedence over the levels, as both are drawn into
    // displayImage.
    if (hoveredSpeaker != -1)
        drawGainMap (hoveredSpeaker);
    else if (layoutStore != nullptr)
        renderLevelImage();

    repaint();
}

//==============================================================================
void HalvorGrainHalvorControl::updateSpeakerAngles()
{
    // The angle is kept in the speaker's reserved field, from which paintSpeakers() turns the
    // icon. It is measured in pixels, so it stays right in a view that isn't square: a speaker at
    // the middle of the left edge gets 0, one at the middle of the top edge a quarter turn.
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Every cone faces the middle of the view.
    for (int i = 0; i < speakerCount; ++i)
        speakers[i].reserved = std::atan2 ((speakers[i].y - 0.5f) * h, (0.5f - speakers[i].x) * w);
}

void HalvorGrainHalvorControl::drawGainMap (int speaker)
{
    // gainMapSpeaker names the speaker whose map displayImage holds, so hovering over the same one
    // does not render again. Whatever else changes the image must set it back to -1.
    if (speaker == -1 || effect == nullptr || speaker == gainMapSpeaker || speakers == nullptr)
        return;

    gainMapPanner.setNumSpeakers (speakerCount);
    PlaneDrawing::renderGainMap (displayImage, gainMapPanner, speaker, speakers, effect->getParameterValue (HalvorGrain::spreadIndex));
    gainMapSpeaker = speaker;
}

void HalvorGrainHalvorControl::renderLevelImage()
{
    // A picture of levels replaces any gain map.
    gainMapSpeaker = -1;

    if (! switches.picturesShown() || effect == nullptr)
        return;

    const auto& values = switches.displayGains ? effect->getSpeakerGains() : effect->takeOutputLevels();
    PlaneDrawing::renderLevelImage (displayImage, speakers, speakerCount, values.data());

    // Kept for the "dB" line that paintSpeakers() writes beside each speaker.
    for (int i = 0; i < speakerCount; ++i)
        speakerLevelsDb[(size_t) i] = PlaneDrawing::levelToDecibels (values[(size_t) i]);
}

//==============================================================================
HalvorGrainHalvorControl::GrainSquare HalvorGrainHalvorControl::grainSquareAt (float px, float py, float level, float envelopeShape) noexcept
{
    // Level sets both size and opacity, and the envelope shape rounds the corners. Level 0.5 and
    // shape 0.5 give r = 4: a square of 9 by 9, corner size 4, half opaque. The radius stops
    // growing at level 1.25, the opacity at 1.
    GrainSquare square;
    const auto r = juce::jlimit (0.0f, 10.0f, 8.0f * level);
    square.area = { px - r, py - r, 2.0f * r + 1.0f, 2.0f * r + 1.0f };
    square.cornerSize = (r * envelopeShape) * (r * envelopeShape);
    square.opacity = juce::jlimit (0.0f, 1.0f, level);
    return square;
}

void HalvorGrainHalvorControl::paintGrains (juce::Graphics& g, const SourcePoint* records, int count, float width, float height)
{
    for (int v = 0; v < count; ++v)
    {
        const auto& grain = records[v];

        if (grain.off != 0.0f)
            continue;

        // The record keeps the grain's level and envelope shape in its spare fields.
        const auto square = grainSquareAt (width * grain.x, height * (1.0f - grain.y), grain.reserved, grain.reserved2);
        g.setColour (grainColour.withAlpha (square.opacity));
        g.fillRoundedRectangle (square.area, square.cornerSize);
    }
}

juce::Point<int> HalvorGrainHalvorControl::getCentreImagePosition() const noexcept
{
    // Dividing by 2.25 instead of 2 sets the picture slightly right of and below the centre: one
    // 45 pixels wide is moved back by 20, not 22.5. The width serves for both axes.
    const auto half = (float) centreImage.getWidth() / 2.25f;
    return { (int) (smoothX - half), (int) (smoothY - half) };
}

//==============================================================================
void HalvorGrainHalvorControl::resized()
{
    const auto imageSize = PlaneDrawing::imageSizeFor (getWidth(), getHeight());
    imageWidth = imageSize.x;
    imageHeight = imageSize.y;

    displayImage = displayImage.rescaled (imageWidth, imageHeight, juce::Graphics::lowResamplingQuality);
    // The old picture was only stretched, so a gain map must be rendered anew at the new size.
    gainMapSpeaker = -1;
}

void HalvorGrainHalvorControl::paintSpeakers (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setFont (SharedFont::makeFont (11.0f, false));

    for (int i = 0; i < speakerCount; ++i)
    {
        const auto& s = speakers[i];
        const auto pixel = PlaneDrawing::toPixel (s.x, s.y, w, h);
        const auto px = pixel.x, py = pixel.y;

        g.setColour (speakerColour);
        PlaneDrawing::fillSpeakerIcon (g, speakerIcon, pixel, s.reserved);

        if (s.off != 0.0f)
        {
            g.setColour (juce::Colours::red);
            g.drawLine (px - 6.0f, py - 6.0f, px + 6.0f, py + 6.0f, 1.0f);
            g.drawLine (px + 6.0f, py - 6.0f, px - 6.0f, py + 6.0f, 1.0f);
        }

        juce::String text;

        if (i == hoveredSpeaker)
        {
            g.setColour (switches.picturesShown() && s.off == 0.0f ? juce::Colours::black : speakerColour);
            // Coordinates are shown from -1 to 1 instead of 0 to 1: 0.75 reads "0.50".
            text << s.getName() << " "
                 << "\nx : " << twoDecimals (2.0 * s.x - 1.0) << "\ny : " << twoDecimals (2.0 * s.y - 1.0)
                 << "\nw : " << twoDecimals (PlaneDrawing::weightToDecibels (s.weight));
        }
        else if (switches.displayInfos && s.off == 0.0f)
        {
            g.setColour (juce::Colours::white);
            // Speakers and outputs are counted from 1 in the text: output index 2 reads "Out: 3".
            text << (i + 1) << ": " << s.getName() << "\n"
                 << "Out: " << (effect != nullptr ? 1 + effect->findOutputIndex (i) : 1) << "\n";

            if (switches.picturesShown())
                text << twoDecimals (speakerLevelsDb[(size_t) i]) << " dB";
        }
        else
        {
            continue;
        }

        const auto start = PlaneDrawing::textStart (pixel, w, 40.0f, 10.0f, -6.0f);
        const auto x = start.x;
        auto baseline = start.y;

        // drawSingleLineText() does not break lines, so each is drawn by itself, one font height
        // below the last.
        for (const auto& line : juce::StringArray::fromLines (text))
        {
            g.drawSingleLineText (line, (int) x, (int) baseline);
            baseline += 11.0f;
        }
    }
}

// Paints from back to front: picture, grid, speakers, centre, grains, drag line. Without a layout
// store it stops after the picture, without a grain manager after the speakers.
void HalvorGrainHalvorControl::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (switches.picturesShown() || hoveredSpeaker != -1)
    {
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (displayImage, getLocalBounds().toFloat());
    }

    if (layoutStore == nullptr)
        return;

    // If both grid switches are on, the rectangular grid wins.
    PlaneDrawing::paintGrid (g, w, h, switches.rectangularGrid ? PlaneDrawing::Grid::rectangular : (switches.polarGrid ? PlaneDrawing::Grid::polar : PlaneDrawing::Grid::none), gridColour);
    // A repaint can come without a refresh(), so the speakers and their angles are renewed here
    // too.
    setLayoutStore (layoutStore);
    updateSpeakerAngles();
    paintSpeakers (g);

    if (grainManager == nullptr)
        return;

    // Images are drawn with the context's current opacity, which earlier drawing may have changed.
    g.setOpacity (1.0f);
    const auto at = getCentreImagePosition();
    g.drawImageAt (centreImage, at.x, at.y);

    const auto records = grainManager->getGrainRecords();
    paintGrains (g, records.data(), (int) records.size(), w, h);

    // During a slow drag the centre lags behind the mouse; the line joins the two, with a black
    // copy one pixel off to keep it visible on bright pictures.
    if (slowDrag)
    {
        g.setColour (juce::Colours::black);
        g.drawLine (lastMouseX + 1.0f, lastMouseY + 1.0f, smoothX + 1.0f, smoothY + 1.0f, 1.0f);
        g.setColour (juce::Colours::white);
        g.drawLine (lastMouseX, lastMouseY, smoothX, smoothY, 1.0f);
    }
}

//==============================================================================
void HalvorGrainHalvorControl::showMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&menuLook());
    switches.addItemsTo (menu, "Open Layout Editor");

    // The choice arrives later, when the view may already be deleted; the SafePointer is null
    // then.
    WidgetMenu::show (menu, WidgetMenu::optionsFor (*this, PlaneViewSwitches::gainsItem, 15), [view = juce::Component::SafePointer<HalvorGrainHalvorControl> (this)] (int result)
                      {
                          if (view != nullptr)
                              view->applyMenuResult (result); });
}

void HalvorGrainHalvorControl::applyMenuResult (int itemId)
{
    if (switches.choose (itemId))
        repaint();
    else if (itemId == PlaneViewSwitches::editorItem && effect != nullptr)
        effect->openLayoutEditor();
}

//==============================================================================
void HalvorGrainHalvorControl::sendPosition (float x, float y)
{
    // The format is a contract with readCentreMessage(): the name, then two numbers separated by
    // spaces.
    sendActionMessage ("HalvorGrainHalvor " + juce::String (x, 6) + " " + juce::String (y, 6));
}

void HalvorGrainHalvorControl::sendBeginChange()
{
    // Drags and wheel edits share this flag, so overlapping ones send a single begin: a press
    // during a wheel edit adds none.
    if (changeBegun)
        return;

    changeBegun = true;
    sendActionMessage ("beginChange");
}

void HalvorGrainHalvorControl::sendEndChange()
{
    // The first end wins. If a release has already closed the change, the wheel's later time-out
    // sends nothing.
    if (! changeBegun)
        return;

    changeBegun = false;
    sendActionMessage ("endChange");
}

void HalvorGrainHalvorControl::mouseMove (const juce::MouseEvent& e)
{
    hoveredSpeaker = -1;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    for (int i = 0; i < speakerCount; ++i)
    {
        // A speaker is hit within 5 pixels on each axis; where several overlap, the lowest index
        // is taken.
        if (std::abs (w * speakers[i].x - e.position.x) < 5.0f && std::abs (h * (1.0f - speakers[i].y) - e.position.y) < 5.0f)
        {
            hoveredSpeaker = i;
            refresh();
            return;
        }
    }
}

void HalvorGrainHalvorControl::mouseDown (const juce::MouseEvent& e)
{
    hoveredSpeaker = -1;

    // Returns before sendBeginChange(), so opening the menu starts no change; mouseDrag() and
    // mouseUp() skip the menu button likewise.
    if (e.mods.isPopupMenu())
    {
        showMenu();
        return;
    }

    // Ctrl at the press makes the whole drag slow. The timer repeats the drag every 50 ms, so the
    // centre keeps moving towards a mouse at rest.
    if (e.mods.isCtrlDown())
    {
        slowDrag = true;
        lastStepMs = juce::Time::getMillisecondCounter();
        slowFactor = 0.0f;
        startTimer (50);
    }

    lastMouseX = e.position.x;
    lastMouseY = e.position.y;
    axisLock = 0;
    sendBeginChange();
    // Sent at the press, so a click without a drag moves the centre too: (100, 100) in a view of
    // 400 by 400 sends 0.25 and 0.75.
    sendPosition (e.position.x / (float) getWidth(), 1.0f - e.position.y / (float) getHeight());
}

void HalvorGrainHalvorControl::mouseDrag (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    auto mx = e.position.x;
    auto my = e.position.y;
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Comes before the slow drag, which must aim at the locked point and not at the raw mouse
    // position.
    PlaneDragging::lockToLeadingAxis (axisLock, e.mods.isShiftDown(), lastMouseX, lastMouseY, mx, my);

    if (slowDrag)
    {
        const auto now = juce::Time::getMillisecondCounter();

        // Two events within one millisecond keep the previous factor, so the factor is never
        // worked out for an elapsed time of zero.
        if (now > lastStepMs)
        {
            slowFactor = PlaneDragging::slowDragFactor (std::hypot (mx - smoothX, my - smoothY), now - lastStepMs);
            lastStepMs = now;
        }
    }

    if (smoothX != mx)
        smoothX = PlaneDragging::dragTowards (smoothX, mx, w, slowDrag, slowFactor);

    if (smoothY != my)
        smoothY = PlaneDragging::dragTowards (smoothY, my, h, slowDrag, slowFactor);

    // Stores the point after axis locking; the timer's repeated drags and the line in paint()
    // start from it.
    lastMouseX = mx;
    lastMouseY = my;
    sendPosition (smoothX / w, 1.0f - smoothY / h);
}

void HalvorGrainHalvorControl::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    sendEndChange();

    // No position is sent at the release: a slow drag leaves the centre where it had got to
    // instead of jumping to the mouse.
    if (slowDrag)
    {
        if (auto* parent = getParentComponent())
            parent->repaint();

        stopTimer();
        slowDrag = false;
    }
}

void HalvorGrainHalvorControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A wheel has no release, so its first event begins the change and timerCallback() ends it
    // after a pause.
    if (! wheelEditPending)
        sendBeginChange();

    // Ctrl makes the wheel ten times finer. Without it, a deltaY of 0.5 moves the point up by
    // 0.025 of the height, 10 pixels of 400.
    auto k = e.mods.isCtrlDown() ? 0.005f : 0.05f;

    if (wheel.isReversed)
        k = -k;

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Not held to the square: the effect clamps the centre it is given.
    if (wheel.deltaX != 0.0f)
        lastMouseX = (lastMouseX / w - wheel.deltaX * k) * w;

    if (wheel.deltaY != 0.0f)
        lastMouseY = (lastMouseY / h - wheel.deltaY * k) * h;

    sendPosition (lastMouseX / w, 1.0f - lastMouseY / h);
    wheelEditPending = true;
    // Each wheel event restarts the wait of 500 ms, so a continuous turn stays one change.
    wheelTimeMs = juce::Time::getMillisecondCounter();
    startTimer (50);
}

void HalvorGrainHalvorControl::timerCallback()
{
    if (wheelEditPending && ! slowDrag && juce::Time::getMillisecondCounter() - wheelTimeMs > 500)
    {
        // With a button still down the change belongs to a drag, and mouseUp() will end it.
        if (! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
            sendEndChange();

        wheelEditPending = false;
    }

    if (slowDrag)
    {
        // A mouse at rest sends no events, so the last drag point is replayed as an event of its
        // own. The modifiers are the live ones, which lets Shift take effect between mouse moves.
        const auto mods = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> at (lastMouseX, lastMouseY);
        const auto now = juce::Time::getCurrentTime();
        mouseDrag (juce::MouseEvent (source, at, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, this, this, now, at, now, 1, false));
    }
}
