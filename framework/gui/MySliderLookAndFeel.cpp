/*
 * Paints a linear slider as a two-part line split at the thumb edge, then adds the highlight mark,
 * range marker and thumb image. A highlight appears as a swapped thumb image when one is in use,
 * otherwise as a short coloured mark on the line. Thumb geometry stays zero until an image has
 * been set and setDefaultThumb has run, in that order. Drawing also stores the track's start and
 * length, the same members that updateTrackGeometry fills from the layout.
 */
#include "MySliderLookAndFeel.h"

#include "WidgetColours.h"

namespace
{
// Highlight index 0 … 3 to the slot of its thumb image (slot 3 is the spare).
constexpr int thumbSlotOfHighlight[] = { 0, 1, 2, 4 };
} // namespace

MySliderLookAndFeel::MySliderLookAndFeel()
    : trackColourDisabled (trackColour.brighter (0.8f)),
      valueColourDisabled (valueColour.brighter (0.8f))
{
}

void MySliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto enabled = slider.isEnabled();
    const auto value = enabled ? valueColour : valueColourDisabled;
    const auto track = enabled ? trackColour : trackColourDisabled;
    const auto showMark = noThumbImage && ! markColour.isTransparent();

    auto markPosition = [] (int thumbEdge, int extent)
    {
        // Keeps the 4-pixel mark within the track: for an extent of 100, an edge of 99 becomes 98
        // (96 to 100) and an edge of 0 becomes 2 (0 to 4).
        auto m = thumbEdge + 2 > extent ? extent - 2 : thumbEdge;
        return juce::jmax (2, m);
    };

    int thumbEdge = 0;

    if (slider.isVertical())
    {
        trackStart = y;
        trackLength = height;
        // sliderPos is the thumb's centre. With a 12-pixel thumb, position 50 gives edge 44;
        // without geometry the edge is the position itself.
        thumbEdge = (int) (sliderPos - (float) (thumbHeight / 2));
        const auto cx = (float) (width / 2);

        g.setColour (value);
        // JUCE's layout takes the thumb radius off both ends of the track, so adding thumbLength
        // (2 × 6 = 12) reaches the end of the full strip.
        g.drawLine (cx, (float) (thumbLength + height), cx, (float) thumbEdge, 2.0f);
        g.setColour (track);
        g.drawLine (cx, (float) thumbEdge, cx, 0.0f, 2.0f);

        auto rangeTop = thumbEdge;

        if (showMark)
        {
            const auto m = markPosition (thumbEdge, height);
            g.setColour (markColour);
            g.drawLine (cx, (float) (m - 2), cx, (float) (m + 2), 2.0f);
            rangeTop = m;
        }

        if (rangeShown)
        {
            g.setColour (rangeColour);
            g.drawLine (cx, (float) rangeTop, cx, 0.0f, 2.0f);
        }
    }
    else
    {
        trackStart = x;
        trackLength = width;
        thumbEdge = (int) (sliderPos - (float) (thumbWidth / 2));
        const auto cy = (float) (height / 2);

        g.setColour (value);
        g.drawLine (0.0f, cy, (float) thumbEdge, cy, 2.0f);
        g.setColour (track);
        g.drawLine ((float) thumbEdge, cy, (float) (width + thumbLength), cy, 2.0f);

        if (showMark)
        {
            const auto m = markPosition (thumbEdge, width);
            g.setColour (markColour);
            g.drawLine ((float) (m - 2), cy, (float) (m + 2), cy, 2.0f);
        }

        if (rangeShown)
        {
            // Places the marker relative to the top of a centred thumb: height 24 and thumb height
            // 10 give 7 + 4 = 11.
            const auto r = (float) ((height - thumbHeight) / 2 + 4);
            g.setColour (rangeColour);
            g.drawLine ((float) width * rangeFrom, r, (float) width * rangeTo, r, 4.0f);
        }
    }

    if (! noThumbImage && thumbImage.isValid())
    {
        g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);
        // JUCE draws images with the current opacity, which the colours set above would otherwise
        // decide.
        g.setOpacity (enabled ? 1.0f : 0.5f);

        const auto area = slider.isVertical()
                              ? juce::Rectangle<int> ((width - thumbWidth) / 2, thumbEdge, thumbWidth, thumbHeight)
                              : juce::Rectangle<int> (thumbEdge, (height - thumbHeight) / 2, thumbWidth, thumbHeight);

        g.drawImage (thumbImage, area.toFloat());
        g.setOpacity (1.0f);
    }
}

void MySliderLookAndFeel::setThumbImage (const juce::Image& image)
{
    if (! image.isValid())
        return;

    // The normal copy is what setHighlight returns to when the highlight goes off.
    thumbImage = normalThumbImage = image;
    noThumbImage = false;
}

void MySliderLookAndFeel::setHighlightThumbImages (const juce::Image& red, const juce::Image& blue, const juce::Image& green, const juce::Image& spare, const juce::Image& yellow)
{
    // Only stores the images; a highlight already showing keeps its thumb until the next
    // setHighlight.
    highlightThumbImages[0] = red;
    highlightThumbImages[1] = blue;
    highlightThumbImages[2] = green;
    highlightThumbImages[3] = spare;
    highlightThumbImages[4] = yellow;
}

void MySliderLookAndFeel::setDefaultThumb (juce::Slider& slider)
{
    // Without an image the geometry is left alone, so no room is reserved for a thumb.
    if (! noThumbImage)
        applyThumbGeometry (slider.isVertical());
}

void MySliderLookAndFeel::applyThumbGeometry (bool vertical)
{
    thumbLength = 12;
    thumbCrossCentre = 5;
    thumbWidth = vertical ? 10 : 12;
    thumbHeight = vertical ? 12 : 10;
}

void MySliderLookAndFeel::setRangeMarker (float from, float to)
{
    rangeFrom = from;
    rangeTo = to;
    // Only the start is tested, and exactly, so other negative values still show the marker.
    rangeShown = from != -1.0f;
}

void MySliderLookAndFeel::setHighlight (bool on, int index)
{
    if (! on)
    {
        thumbImage = normalThumbImage;
        // The transparent mark colour is itself the "off" state; no separate flag is kept.
        markColour = juce::Colour (0x00000000);
        return;
    }

    if (index < 0 || index > 3)
        return;

    // Index 3 takes slot 4, the yellow thumb. An invalid image here means no thumb is drawn.
    thumbImage = highlightThumbImages[thumbSlotOfHighlight[index]];
    markColour = hostHighlightPalette()[(size_t) index];
}

void MySliderLookAndFeel::getHighlight (bool& on, int& index) const
{
    // The state is recovered from the mark colour, so markColour must hold a palette colour for a
    // highlight to be recognised.
    index = highlightIndexOf (markColour, hostHighlightPalette());
    on = index < 4;
}

void MySliderLookAndFeel::updateTrackGeometry (juce::Slider& slider)
{
    const auto track = getSliderLayout (slider).sliderBounds;
    trackStart = slider.isVertical() ? track.getY() : track.getX();
    trackLength = slider.isVertical() ? track.getHeight() : track.getWidth();
}
