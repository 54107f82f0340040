/*
 * Turns mouse gestures into 31 gains and paints them as thumbs over level lines. mouseDown picks
 * the drag mode and stores its starting values, dragTo moves the gains from there, and mouseUp
 * closes the gesture; while a curve is drawn or rotated, the timer also calls dragTo with the last
 * pointer position. Changed gains are written before broadcast tells the listeners.
 * setBoundsAndLayout has to run before paint draws anything, because it sets the knob size,
 * columns and usable height that painting and mouse mapping share.
 */
#include "SefrinControl.h"

#include <cmath>

#include "gui/MyEditor.h"
#include "platform/KeyState.h"

namespace
{
// A tick of 50 ms is longer than the 10 ms and 20 ms that dragTo waits between steps, so a resting
// pointer still moves the curve on each normal tick.
constexpr int layoutHoldMs = 200, tickMs = 50, blinkMs = 250;
const juce::Colour grooveLight (200, 200, 200);

// The counter wraps around, so times are compared only by unsigned subtraction, which stays right
// across the wrap.
juce::uint32 now() { return juce::Time::getMillisecondCounter(); }
} // namespace

//==============================================================================
SefrinControl::SefrinControl() : juce::Component ("noName")
{
    // -1 means no highlight; 0 would already mean red.
    highlightColours.fill (-1);
}

SefrinControl::~SefrinControl()
{
    stopTimer();
    layoutHold.stopTimer();
}

//==============================================================================
void SefrinControl::setBoundsAndLayout (int x, int y, int width, int height)
{
    // The bounds come first because rebuildGradient reads the height back from the component.
    setBounds (x, y, width, height);
    const auto bw = (float) width / (float) numBands;

    if (! laidOut)
    {
        // At a first width of 620 a band is 20 pixels wide and the knob 16. Later layouts keep
        // both, and paint derives the thumb's growth from them.
        firstBandWidth = (int) bw;
        knobSize = thumbSize = (int) (bw - 4.0f);
    }

    // This is the travel of a thumb's top edge: height 218 with a knob of 16 gives 200. It stays
    // at 1 or more because gainAt divides by it.
    usableHeight = juce::jmax (1, height - knobSize - 2);

    for (int i = 0; i < numBands; ++i)
        columns[(size_t) i] = { (int) ((float) i * bw), 0, (int) bw, height };

    rebuildGradient();

    if (background.isValid() && width > 0 && height > 0)
        scaledBackground = background.rescaled (width, height, juce::Graphics::lowResamplingQuality);

    laidOut = true;
    levelRepaintsHeld = true;
    // Another layout within the 200 ms restarts the timer, so during a continuous resize the hold
    // ends only after the last layout.
    layoutHold.startTimer (layoutHoldMs);
}

void SefrinControl::LayoutHold::timerCallback()
{
    // Nothing is repainted here; the next setLevels call does that. Stopping the timer makes it
    // fire once per layout.
    owner.levelRepaintsHeld = false;
    stopTimer();
}

void SefrinControl::rebuildGradient()
{
    const auto h = (float) getHeight();
    // The gradient runs from the bottom edge (position 0, blue) to the top (position 1, red), so a
    // line's colours depend on its height in the control and not on its own length.
    levelGradient = juce::ColourGradient (juce::Colour (0, 156, 250), 0.0f, h, juce::Colour (255, 0, 0), 0.0f, 0.0f, false);
    levelGradient.clearColours();
    levelGradient.addColour (0.0, juce::Colour (0, 156, 250));
    levelGradient.addColour (0.4, juce::Colour (250, 195, 0));
    levelGradient.addColour (0.7, juce::Colour (255, 0, 0));
    levelGradient.addColour (1.0, juce::Colour (255, 0, 0));
    gradientHeight = getHeight();
}

//==============================================================================
void SefrinControl::setBackgroundImage (const juce::Image& image)
{
    background = image;
    // The copy keeps the image's own size until a layout or paint scales it to the control.
    scaledBackground = image.createCopy();
}

void SefrinControl::setBandImage (const juce::Image& image)
{
    normalThumb = image;
    bandImages.fill (image);
    imagesChanged = true;
}

void SefrinControl::setHighlightImages (const juce::Image& red, const juce::Image& blue, const juce::Image& green, const juce::Image& yellow)
{
    // This only stores the thumbs. Bands pick them up later through setBandHighlight, the blink or
    // ownThumbOf.
    highlightThumbs = { red, blue, green, yellow };
}

void SefrinControl::setBandHighlight (int band, bool on, int colourIndex)
{
    if (band < 0 || band >= numBands)
        return;

    // An index out of range is pulled to the nearest colour, so 7 becomes 3, while a band out of
    // range is ignored above.
    const auto colour = juce::jlimit (0, 3, colourIndex);
    highlightColours[(size_t) band] = on ? colour : -1;
    bandImages[(size_t) band] = on ? highlightThumbs[(size_t) colour] : normalThumb;
    imagesChanged = true;
}

// Gives the thumb a band has apart from the blink. It goes by highlightColours because the blink
// may have overwritten the entry in bandImages.
const juce::Image& SefrinControl::ownThumbOf (int band) const
{
    const auto colour = highlightColours[(size_t) band];
    return colour >= 0 ? highlightThumbs[(size_t) colour] : normalThumb;
}

int SefrinControl::highlightIndexForColour (juce::Colour colour)
{
    return MyEditor::colourIndexOf (colour);
}

//==============================================================================
void SefrinControl::setLevels (const float* levels)
{
    const auto h = getHeight();
    const auto top = (int) (0.2 * h);

    for (int i = 0; i < numBands; ++i)
    {
        // Larger levels lie lower. With height 200 and knob 16, level 0 lands at 42 and level 1 at
        // 182; results are kept between 40 and 196.
        const auto p = (int) (((double) levels[i] + 0.3) * h * 0.7);
        levelPositions[(size_t) i] = (float) (p < top ? top : juce::jmin (p, h - knobSize / 4));
    }

    // The group blinks as often as levels come.
    if (const auto t = now(); t - lastBlinkTime > (juce::uint32) blinkMs)
    {
        lastBlinkTime = t;
        blinkPhase = ! blinkPhase;
        const auto& mark = highlightThumbs[3];

        for (int i = 0; i < numBands; ++i)
        {
            auto& shown = bandImages[(size_t) i];

            // Image comparison checks for the same shared pixel data, not for equal pixels. The
            // off phase looks at every band showing the mark, selected or not, so a band taken out
            // of the group while marked gets its own thumb back.
            if (blinkPhase && selected[(size_t) i] && shown != mark)
                shown = mark;
            else if (! blinkPhase && shown == mark && mark.isValid())
                shown = ownThumbOf (i);
            else
                continue;

            imagesChanged = true;
        }
    }

    if (! levelRepaintsHeld)
        repaint();
}

//==============================================================================
int SefrinControl::bandAt (int x) const
{
    // The right edge counts as part of the band. With columns 20 wide, x = 20 is still band 0 and
    // x = 21 is band 1; a negative x also gives band 0.
    for (int i = 0; i < numBands; ++i)
        if (x <= columns[(size_t) i].getRight())
            return i;

    return numBands - 1;
}

// Maps the pointer to the thumb's centre, hence the half knob. With knob 16 and usable height 200,
// y = 58 gives 1 - 50 / 200 = 0.75, and thumbTop turns 0.75 back into 50, whose centre is 58.
float SefrinControl::gainAt (int y) const
{
    return juce::jlimit (0.0f, 1.0f, 1.0f - (float) (y - knobSize / 2) / (float) usableHeight);
}

int SefrinControl::thumbTop (int band) const
{
    return (int) ((1.0f - gains[(size_t) band]) * (float) usableHeight);
}

void SefrinControl::broadcast (int code)
{
    // The code is set before the call because listeners run inside it and read changedBand there.
    changedBand = code;
    sendSynchronousChangeMessage();
}

void SefrinControl::clearSelection()
{
    selected.fill (false);

    // A band may be showing the blink mark at this moment, so each one gets its own thumb back at
    // once.
    for (int i = 0; i < numBands; ++i)
        bandImages[(size_t) i] = ownThumbOf (i);

    selectionActive = false;
    imagesChanged = true;
}

//==============================================================================
void SefrinControl::mouseDown (const juce::MouseEvent& e)
{
    ignoredGesture = false;
    pointerX = e.x;

    if (ignoresCtrlAltPress && e.mods.isCtrlDown() && e.mods.isAltDown())
    {
        // The flag makes mouseDrag and mouseUp skip the rest of this gesture, so no gestureEnds
        // goes out without a gestureBegins.
        ignoredGesture = true;
        return;
    }

    pressPosition = e.getPosition();
    resetDone = false;

    // A reset is complete on the press. It sends resetAll without gestureBegins, and resetDone
    // keeps mouseUp from sending gestureEnds.
    if (KeyState::current().isAltDown())
    {
        gains.fill (resetGain);
        broadcast (resetAll);
        resetDone = true;
        repaint();
        return;
    }

    broadcast (gestureBegins);
    const auto band = bandAt (e.x);
    selectedBand = band;

    if (e.mods.isCtrlDown())
    {
        if (e.mods.isShiftDown())
        {
            dragMode = rotation;
            rotationAnchor = e.x;
            rotationAccumulator = (float) e.x;
        }
        else
        {
            dragMode = drawing;
            // Easing starts at the centre of the thumb, so the band glides from its present gain
            // instead of jumping to the pointer.
            smoothedY = (1.0f - gains[(size_t) band]) * (float) usableHeight + (float) (knobSize / 2);
            // The neighbours are blended from these starting gains on every step, so repeated
            // ticks don't add up.
            savedGains = gains;
        }

        lastPointer = e.getPosition();
        // With a factor of 0, an event within the first 10 ms leaves smoothedY where it is.
        easeFactor = 0.0f;
        lastEaseTime = now();
        startTimer (tickMs);
        return;
    }

    if (e.mods.isShiftDown())
    {
        selected[(size_t) band] = ! selected[(size_t) band];

        if (selected[(size_t) band])
        {
            selectionActive = true;
            savedGains = gains;
            dragMode = group;
        }
        else
        {
            // A band just taken out of the group is not moved by the press, but a drag from here
            // sets single bands.
            dragMode = singleBand;
        }

        return;
    }

    // A plain press outside the group dissolves it and then sets the pressed band like any other.
    if (selectionActive && ! selected[(size_t) band])
        clearSelection();

    if (selected[(size_t) band])
    {
        // The press itself moves nothing. The drag measures from savedGains, taken by an earlier
        // Shift press or by mouseUp.
        dragMode = group;
        return;
    }

    dragMode = singleBand;
    gains[(size_t) band] = gainAt (e.y);
    broadcast (band);
    repaint();
}

void SefrinControl::mouseDrag (const juce::MouseEvent& e)
{
    pointerX = e.x;

    if (ignoredGesture || resetDone)
        return;

    dragTo (e.x, e.y);
}

void SefrinControl::dragTo (int x, int y)
{
    switch (dragMode)
    {
        case singleBand:
        {
            // Bands that the pointer skipped between two events stay.
            const auto band = bandAt (x);
            gains[(size_t) band] = gainAt (y);
            broadcast (band);
            break;
        }

        case group:
        {
            // The grabbed band follows the pointer and the others shift by the same amount. Each
            // is limited from its saved gain, so the spacing survives the limits: with 0.9 and 0.5
            // saved, dragging the second to 0.8 puts the first at 1.0, and going back to 0.55
            // gives it 0.95.
            const auto delta = gainAt (y) - savedGains[(size_t) selectedBand];

            for (int j = 0; j < numBands; ++j)
                if (selected[(size_t) j])
                    gains[(size_t) j] = juce::jlimit (0.0f, 1.0f, savedGains[(size_t) j] + delta);

            broadcast (manyBands);
            break;
        }

        case drawing:
        {
            const auto& column = columns[(size_t) selectedBand];
            const auto offset = std::abs ((float) x - (float) column.getWidth() / 2.0f - (float) column.getX());
            // The sideways distance sets how far the pull reaches. With knob 16, up to 32 pixels
            // give 0 and leave the neighbours at their saved gains; 128 pixels give 1 - sqrt (16 /
            // 64) = 0.5.
            const auto spread = 1.0f - std::sqrt ((float) knobSize / juce::jmax (offset * 0.5f, (float) knobSize));

            // Far from the pointer the thumb moves at about knob/200 pixels a
            // millisecond; near it, it settles within a few ticks.
            if (const auto t = now(); t - lastEaseTime > 10)
            {
                // k is the share of the distance covered per millisecond, compounded over the
                // elapsed time. At 100 pixels with knob 16, k is 0.0008, and a 50 ms tick covers
                // about 3.9 pixels. Within knob / 200 pixels k is 1 and the thumb arrives.
                const auto k = (double) knobSize / juce::jmax (200.0 * std::abs ((double) y - (double) smoothedY), (double) knobSize);
                const auto elapsed = (double) (t - lastEaseTime);
                lastEaseTime = t;
                easeFactor = (float) juce::jmin (1.0, 1.0 - std::pow (1.0 - k, elapsed));
            }

            smoothedY += ((float) y - smoothedY) * easeFactor;
            const auto s = (size_t) selectedBand;
            gains[s] = juce::jlimit (0.0f, 1.0f, 1.0f - (float) (int) (smoothedY - (float) (knobSize / 2)) / (float) usableHeight);

            // The weight shrinks by spread with each band outwards. At spread 0.5, a pressed band
            // at 0.8 and neighbours saved at 0.2 give 0.5 for the first neighbour and 0.35 for the
            // second.
            auto w = 1.0f;

            for (int j = selectedBand - 1; j >= 0; --j)
            {
                w *= spread;
                gains[(size_t) j] = (1.0f - w) * savedGains[(size_t) j] + w * gains[s];
            }

            w = 1.0f;

            for (int j = selectedBand + 1; j < numBands; ++j)
            {
                w *= spread;
                gains[(size_t) j] = (1.0f - w) * savedGains[(size_t) j] + w * gains[s];
            }

            broadcast (manyBands);
            break;
        }

        case rotation:
        {
            // The curve turns at |offset| / 8 bands a second, towards the offset.
            const auto t = now();

            if (t - lastEaseTime <= 20)
                break;

            const auto offset = (float) (x - pressPosition.x);
            const auto elapsed = (float) (t - lastEaseTime);
            lastEaseTime = t;
            // At an offset of 80 pixels a 50 ms tick adds 1.0, and every 2 units turn the curve by
            // one band.
            rotationAccumulator += (elapsed / 20.0f * offset) / 200.0f;
            auto turned = false;

            while ((float) rotationAnchor - rotationAccumulator > 2.0f)
            {
                rotationAnchor -= 2;
                // Turning left moves the first band's gain to the last band; the loop below does
                // the reverse. No gain is lost, so the curve comes round again after 31 steps.
                std::rotate (gains.begin(), gains.begin() + 1, gains.end());
                turned = true;
            }

            while ((float) rotationAnchor - rotationAccumulator < -2.0f)
            {
                rotationAnchor += 2;
                std::rotate (gains.rbegin(), gains.rbegin() + 1, gains.rend());
                turned = true;
            }

            // The steps of one event go out as one change.
            if (turned)
                broadcast (manyBands);

            break;
        }

        default:
            break;
    }

    // Kept for the timer's next tick and for the end of the drag line.
    lastPointer = { x, y };
    repaint();

    // The drag line is drawn by paintDragLine in the owner's coordinates and may leave this
    // control, so the parent has to repaint as well.
    if (dragMode == drawing || dragMode == rotation)
        if (auto* parent = getParentComponent())
            parent->repaint();
}

void SefrinControl::timerCallback()
{
    // Easing and rotation go on while the pointer rests.
    if (dragMode == drawing || dragMode == rotation)
        dragTo (lastPointer.x, lastPointer.y);
    else
        stopTimer();
}

void SefrinControl::mouseUp (const juce::MouseEvent&)
{
    if (ignoredGesture || resetDone)
        return;

    if (dragMode == drawing || dragMode == rotation)
    {
        if (auto* parent = getParentComponent())
            parent->repaint();

        stopTimer();
        // The mode is put back before gestureEnds goes out, so a listener that checks dragMode no
        // longer sees a drawing or rotation.
        dragMode = singleBand;
    }

    if (selectionActive)
        savedGains = gains;

    broadcast (gestureEnds);
}

//==============================================================================
void SefrinControl::paint (juce::Graphics& g)
{
    if (! laidOut)
        return;

    const auto width = getWidth();
    const auto h = getHeight();
    const auto bw = (float) width / (float) numBands;

    // Thumbs grow much more slowly than the control.
    thumbSize = knobSize;

    if (firstBandWidth > 0 && bw > (float) firstBandWidth)
        thumbSize = (int) (std::pow (bw / (float) firstBandWidth, 0.15f) * (float) knobSize);

    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

    if (background.isValid() && scaledBackground.getWidth() != width && width > 0 && h > 0)
        scaledBackground = background.rescaled (width, h, juce::Graphics::mediumResamplingQuality);

    g.setOpacity (1.0f);
    g.drawImageAt (scaledBackground, 0, 0);

    // Catches a height change that did not come through setBoundsAndLayout.
    if (h != gradientHeight)
        rebuildGradient();

    const auto t4 = thumbSize / 4;
    const auto y0 = (int) ((float) h - (float) thumbSize / 2.0f);

    for (int i = 0; i < numBands; ++i)
    {
        const auto cxf = (float) (int) ((float) i * bw) + bw / 2.0f;
        const auto cx = (int) cxf;

        {
            juce::Graphics::ScopedSaveState state (g);
            const auto fill = [&g] (juce::Colour colour, float alpha, int x, int y, int w, int hh)
            {
                g.setColour (colour.withMultipliedAlpha (alpha));
                g.fillRect (x, y, w, hh);
            };
            // The left pixel column ends up mostly dark and the right one mostly light, so the
            // groove looks sunken.
            fill (juce::Colours::black, 0.375f, cx + 1, t4 + 2, 1, y0 - 4);
            fill (grooveLight, 0.375f, cx, t4 + 2, 1, y0 - 4);
            fill (juce::Colours::black, 1.0f, cx, t4, 2, 1);
            fill (juce::Colours::black, 0.75f, cx, t4 + 1, 1, y0 - 2);
            fill (grooveLight, 1.0f, cx, y0 + t4 - 1, 2, 1);
            fill (grooveLight, 0.75f, cx + 1, t4 + 1, 1, y0 - 2);
        }

        g.setGradientFill (levelGradient);
        g.drawLine (cxf + 0.5f, levelPositions[(size_t) i], cxf + 0.5f, (float) (h - t4), 1.0f);

        auto& scaled = scaledThumbs[(size_t) i];
        const auto& image = bandImages[(size_t) i];

        if (image.isValid() && thumbSize > 0 && (scaled.getWidth() != thumbSize || imagesChanged))
            scaled = image.rescaled (thumbSize, thumbSize + 2, juce::Graphics::mediumResamplingQuality);

        if (image.isValid())
            g.drawImageAt (scaled, (int) (bw / 2.0f + (float) i * bw - (float) thumbSize / 2.0f), thumbTop (i));
    }

    // Cleared only after the loop, because every band's scaled thumb depends on it.
    imagesChanged = false;
}

void SefrinControl::paintDragLine (juce::Graphics& g)
{
    if (dragMode != drawing && dragMode != rotation)
        return;

    const auto& column = columns[(size_t) selectedBand];
    const auto origin = getPosition().toFloat();
    // The start is the thumb's centre, shifted by the control's position into the parent's
    // coordinates.
    const auto from = origin + juce::Point<float> ((float) column.getX() + (float) column.getWidth() * 0.5f, (1.0f - gains[(size_t) selectedBand]) * (float) usableHeight + (float) knobSize * 0.5f);
    const auto to = origin + lastPointer.toFloat();

    g.setColour (juce::Colours::black);
    // The black line goes first, one pixel down and right, as a shadow that keeps the white one
    // visible on light ground.
    g.drawLine ({ from + juce::Point<float> (1.0f, 1.0f), to + juce::Point<float> (1.0f, 1.0f) }, 1.0f);
    g.setColour (juce::Colours::white);
    g.drawLine ({ from, to }, 1.0f);
}
