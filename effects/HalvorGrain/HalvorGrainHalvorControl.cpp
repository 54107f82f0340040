#include "HalvorGrainHalvorControl.h"

#include <cmath>

#include "HalvorGrain.h"
#include "HalvorGrainPictures.h"
#include "gui/SharedFont.h"
#include "gui/WidgetMenu.h"

namespace
{
const juce::Colour gridColour (250, 220, 200);
const juce::Colour speakerColour (250, 190, 90);
const juce::Colour grainColour (247, 142, 0);

juce::String twoDecimals (double v) { return juce::String (v, 2); }

float toDb (float v) { return v < 1.0e-6f ? -120.0f : 20.0f * std::log10 (v); }

WidgetMenuLookAndFeel& menuLook()
{
    static WidgetMenuLookAndFeel look;
    look.setMenuColours (juce::Colours::black, juce::Colour (255, 215, 157));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (139, 0, 0));
    return look;
}
} // namespace

//==============================================================================
HalvorGrainHalvorControl::HalvorGrainHalvorControl()
{
    speakerIcon.startNewSubPath (-2.0f, 1.0f);
    speakerIcon.lineTo (-1.0f, 1.0f);
    speakerIcon.lineTo (1.0f, 3.0f);
    speakerIcon.lineTo (1.0f, -3.0f);
    speakerIcon.lineTo (-1.0f, -1.0f);
    speakerIcon.lineTo (-2.0f, -1.0f);
    speakerIcon.closeSubPath();

    centreImage = HalvorGrainPictures::centreMarker();
    displayImage = juce::Image (juce::Image::ARGB, 512, 512, true);
}

HalvorGrainHalvorControl::~HalvorGrainHalvorControl() = default;

void HalvorGrainHalvorControl::setLayoutStore (LayoutStore* store)
{
    layoutStore = store;
    speakers = store != nullptr ? store->currentLayout.speakers : nullptr;
    speakerCount = store != nullptr ? juce::jmin (maxSpeakers, store->currentLayout.getCount()) : 0;
}

void HalvorGrainHalvorControl::setSourcePosition (float x, float y)
{
    smoothX = (float) getWidth() * x;
    smoothY = (float) getHeight() * (1.0f - y);
}

void HalvorGrainHalvorControl::refresh()
{
    setLayoutStore (layoutStore);
    updateSpeakerAngles();

    if (hoveredSpeaker != -1)
        drawGainMap (hoveredSpeaker);
    else if (layoutStore != nullptr)
        renderLevelImage();

    repaint();
}

//==============================================================================
void HalvorGrainHalvorControl::updateSpeakerAngles()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // Every cone faces the middle of the view.
    for (int i = 0; i < speakerCount; ++i)
        speakers[i].reserved = std::atan2 ((speakers[i].y - 0.5f) * h, (0.5f - speakers[i].x) * w);
}

void HalvorGrainHalvorControl::drawGainMap (int speaker)
{
    if (speaker == -1 || effect == nullptr || speaker == gainMapSpeaker || speakers == nullptr)
        return;

    gainMapPanner.setNumSpeakers (speakerCount);
    const auto spread = effect->getParameterValue (HalvorGrain::spreadIndex);
    const juce::Image::BitmapData pixels (displayImage, juce::Image::BitmapData::writeOnly);

    for (int j = 0; j < imageHeight; ++j)
    {
        for (int i = 0; i < imageWidth; ++i)
        {
            SourcePoint point;
            point.x = (float) i / (float) imageWidth;
            point.y = 1.0f - (float) j / (float) imageHeight;
            const auto g = gainMapPanner.computeGain (speaker, speakers, point, spread);
            pixels.setPixelColour (i, j, juce::Colour ((juce::uint8) (int) (255.0f * std::pow (g, 0.5f)), (juce::uint8) (int) (150.0f * std::pow (g, 0.9f)), (juce::uint8) 0));
        }
    }

    gainMapSpeaker = speaker;
}

void HalvorGrainHalvorControl::renderLevelImage()
{
    // A picture of levels replaces any gain map.
    gainMapSpeaker = -1;

    if (! picturesShown() || effect == nullptr)
        return;

    displayImage.clear (displayImage.getBounds(), juce::Colours::black);
    juce::Graphics g (displayImage);

    const auto& values = displayGains ? effect->getSpeakerGains() : effect->takeOutputLevels();
    const auto r0 = std::sqrt ((float) imageWidth * (float) imageHeight) / 3.0f;

    for (int i = 0; i < speakerCount; ++i)
    {
        const auto v = values[(size_t) i];
        speakerLevelsDb[(size_t) i] = toDb (v);
        const auto cx = (float) imageWidth * speakers[i].x;
        const auto cy = (float) imageHeight * (1.0f - speakers[i].y);
        const auto r = std::pow (v, 0.8f) * r0;

        if (r <= 0.0f)
            continue;

        g.setGradientFill (juce::ColourGradient (juce::Colour (0, 100, 255), cx, cy, juce::Colour (0, 0, 200).withAlpha (0.0f), cx + r / 2.0f, cy + r / 2.0f, true));
        g.fillEllipse (cx - r, cy - r, 2.0f * r + 1.0f, 2.0f * r + 1.0f);
    }
}

//==============================================================================
HalvorGrainHalvorControl::GrainSquare HalvorGrainHalvorControl::grainSquareAt (float px, float py, float level, float envelopeShape) noexcept
{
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
    const auto half = (float) centreImage.getWidth() / 2.25f;
    return { (int) (smoothX - half), (int) (smoothY - half) };
}

//==============================================================================
void HalvorGrainHalvorControl::resized()
{
    const auto w = juce::jmax (1, getWidth());
    const auto h = juce::jmax (1, getHeight());
    const auto aspect = (float) w / (float) h;

    if (aspect >= 1.0f)
    {
        imageWidth = 512;
        imageHeight = juce::jmax (1, (int) (512.0f / aspect));
    }
    else
    {
        imageWidth = juce::jmax (1, (int) (512.0f * aspect));
        imageHeight = 512;
    }

    displayImage = displayImage.rescaled (imageWidth, imageHeight, juce::Graphics::lowResamplingQuality);
    gainMapSpeaker = -1;
}

void HalvorGrainHalvorControl::paintGrid (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto line = [&g] (bool emphasised)
    { g.setColour (gridColour.withAlpha ((juce::uint8) (emphasised ? 200 : 100))); };

    if (rectangularGrid)
    {
        for (float a = 0.05f; a < 0.975f; a += 0.05f)
        {
            line (std::abs (a - 0.5f) < 0.01f);
            g.drawVerticalLine ((int) (w * a), 0.0f, h);
            g.drawHorizontalLine ((int) (h * a), 0.0f, w);
        }
    }
    else if (polarGrid)
    {
        for (float a = 0.05f; a < 1.2f; a += 0.05f)
        {
            line (std::abs (a - 0.3f) < 0.01f);
            g.drawEllipse ((0.5f - a) * w, (0.5f - a) * h, 2.0f * a * w, 2.0f * a * h, 1.0f);
        }

        for (int k = 0; k < 8; ++k)
        {
            const auto angle = (float) k * juce::MathConstants<float>::pi / 8.0f;
            const auto s = std::sin (angle);
            const auto c = std::cos (angle);
            line (k == 0 || k == 4);
            g.drawLine ((0.5f + 2.0f * s) * w, (0.5f + 2.0f * c) * h, (0.5f - 2.0f * s) * w, (0.5f - 2.0f * c) * h);
        }
    }
}

void HalvorGrainHalvorControl::paintSpeakers (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setFont (SharedFont::makeFont (11.0f, false));

    for (int i = 0; i < speakerCount; ++i)
    {
        const auto& s = speakers[i];
        const auto px = w * s.x;
        const auto py = h * (1.0f - s.y);

        g.setColour (speakerColour);
        g.fillPath (speakerIcon, juce::AffineTransform::scale (3.0f).rotated (s.reserved).translated (px, py));

        if (s.off != 0.0f)
        {
            g.setColour (juce::Colours::red);
            g.drawLine (px - 6.0f, py - 6.0f, px + 6.0f, py + 6.0f, 1.0f);
            g.drawLine (px + 6.0f, py - 6.0f, px - 6.0f, py + 6.0f, 1.0f);
        }

        juce::String text;

        if (i == hoveredSpeaker)
        {
            g.setColour (picturesShown() && s.off == 0.0f ? juce::Colours::black : speakerColour);
            text << s.getName() << " "
                 << "\nx : " << twoDecimals (2.0 * s.x - 1.0) << "\ny : " << twoDecimals (2.0 * s.y - 1.0)
                 << "\nw : " << twoDecimals (s.weight > 0.0f ? 20.0 * std::log10 ((double) s.weight) : -120.0);
        }
        else if (displayInfos && s.off == 0.0f)
        {
            g.setColour (juce::Colours::white);
            text << (i + 1) << ": " << s.getName() << "\n"
                 << "Out: " << (effect != nullptr ? 1 + effect->findOutputIndex (i) : 1) << "\n";

            if (picturesShown())
                text << twoDecimals (speakerLevelsDb[(size_t) i]) << " dB";
        }
        else
        {
            continue;
        }

        const auto x = px > w - 50.0f ? px - 40.0f : px + 10.0f;
        auto baseline = py - 6.0f;

        for (const auto& line : juce::StringArray::fromLines (text))
        {
            g.drawSingleLineText (line, (int) x, (int) baseline);
            baseline += 11.0f;
        }
    }
}

void HalvorGrainHalvorControl::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    if (picturesShown() || hoveredSpeaker != -1)
    {
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (displayImage, getLocalBounds().toFloat());
    }

    if (layoutStore == nullptr)
        return;

    paintGrid (g);
    setLayoutStore (layoutStore);
    updateSpeakerAngles();
    paintSpeakers (g);

    if (grainManager == nullptr)
        return;

    g.setOpacity (1.0f);
    const auto at = getCentreImagePosition();
    g.drawImageAt (centreImage, at.x, at.y);

    const auto records = grainManager->getGrainRecords();
    paintGrains (g, records.data(), (int) records.size(), w, h);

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
    menu.addItem (gainsItem, "Display Gains", true, displayGains);
    menu.addItem (levelsItem, "Display Levels", true, displayLevels);
    menu.addItem (infosItem, "Display Infos", true, displayInfos);
    menu.addSeparator();
    menu.addItem (rectangularGridItem, "Rectangulat Grid", true, rectangularGrid);
    menu.addItem (polarGridItem, "Polar Grid", true, polarGrid);
    menu.addSeparator();
    menu.addItem (layoutEditorItem, "Open Layout Editor");

    WidgetMenu::show (menu, WidgetMenu::optionsFor (*this, gainsItem, 15), [view = juce::Component::SafePointer<HalvorGrainHalvorControl> (this)] (int result)
                      {
                          if (view != nullptr)
                              view->applyMenuResult (result); });
}

void HalvorGrainHalvorControl::applyMenuResult (int itemId)
{
    switch (itemId)
    {
        case gainsItem:
            displayGains = ! displayGains;
            displayLevels = displayLevels && ! displayGains;
            break;
        case levelsItem:
            displayLevels = ! displayLevels;
            displayGains = displayGains && ! displayLevels;
            break;
        case infosItem:
            displayInfos = ! displayInfos;
            break;
        case rectangularGridItem:
            polarGrid = false;
            rectangularGrid = ! rectangularGrid;
            break;
        case polarGridItem:
            rectangularGrid = false;
            polarGrid = ! polarGrid;
            break;
        case layoutEditorItem:
            if (effect != nullptr)
                effect->openLayoutEditor();

            return;
        default:
            return;
    }

    repaint();
}

//==============================================================================
void HalvorGrainHalvorControl::sendPosition (float x, float y)
{
    sendActionMessage ("HalvorGrainHalvor " + juce::String (x, 6) + " " + juce::String (y, 6));
}

void HalvorGrainHalvorControl::sendBeginChange()
{
    if (changeBegun)
        return;

    changeBegun = true;
    sendActionMessage ("beginChange");
}

void HalvorGrainHalvorControl::sendEndChange()
{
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

    if (e.mods.isPopupMenu())
    {
        showMenu();
        return;
    }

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

    if (e.mods.isShiftDown())
    {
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

    if (slowDrag)
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (now > lastStepMs)
        {
            const auto d = std::hypot (mx - smoothX, my - smoothY);
            const auto f = 16.0f / juce::jmax (150.0f * d, 16.0f);
            slowFactor = juce::jmin (1.0f, 1.0f - std::pow (1.0f - f, (float) (now - lastStepMs)));
            lastStepMs = now;
        }
    }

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

    lastMouseX = mx;
    lastMouseY = my;
    sendPosition (smoothX / w, 1.0f - smoothY / h);
}

void HalvorGrainHalvorControl::mouseUp (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    sendEndChange();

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
    if (! wheelEditPending)
        sendBeginChange();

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
    wheelTimeMs = juce::Time::getMillisecondCounter();
    startTimer (50);
}

void HalvorGrainHalvorControl::timerCallback()
{
    if (wheelEditPending && ! slowDrag && juce::Time::getMillisecondCounter() - wheelTimeMs > 500)
    {
        if (! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
            sendEndChange();

        wheelEditPending = false;
    }

    if (slowDrag)
    {
        const auto mods = juce::ModifierKeys::currentModifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> at (lastMouseX, lastMouseY);
        const auto now = juce::Time::getCurrentTime();
        mouseDrag (juce::MouseEvent (source, at, mods, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, this, this, now, at, now, 1, false));
    }
}
