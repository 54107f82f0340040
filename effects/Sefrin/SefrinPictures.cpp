/*
 * Paints small fixed-size images in code, each call returning a fresh one that nothing here
 * caches. Each picture follows the same path: a cleared image, a Graphics on it, then layers from
 * back to front, so the order of the drawing calls decides what stays visible. The opaque pictures
 * start with a vertical gradient over their whole bounds.
 */
#include "SefrinPictures.h"

#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"

namespace
{
using SP = SuitePictures;

// A band curve as bars: the effect's own picture.
void drawBands (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    g.setColour (colour);

    for (int k = 0; k < 9; ++k)
    {
        // The sine keeps each bar between 0.05 and 0.85 of the area's height, so none vanishes or
        // overshoots: in a 60 high area, k = 2 gives about 51 and k = 6 about 3.
        const auto height = area.getHeight() * (0.45f + 0.4f * std::sin ((float) k * 0.8f));
        // Bars start a ninth of the width apart but are a twelfth wide, which leaves the gaps:
        // 7.33 against 5.5 for a width of 66.
        g.fillRect (area.getX() + (float) k * area.getWidth() / 9.0f, area.getBottom() - height, area.getWidth() / 12.0f, height);
    }
}
} // namespace

const juce::Colour SefrinPictures::thumbGrey (0xffa8acb0);

juce::Image SefrinPictures::title()
{
    juce::Image image (juce::Image::ARGB, 129, 24, true);
    juce::Graphics g (image);

    g.setFont (SharedFont::makeFont (18.0f, true));
    // The shadow goes first, one pixel right and down, so that the ink covers all but its edge.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawText ("Sefrinize", 1, 1, 129, 24, juce::Justification::centred, false);
    g.setColour (SP::ink);
    g.drawText ("Sefrinize", 0, 0, 129, 24, juce::Justification::centred, false);
    return image;
}

juce::Image SefrinPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);

    SP::fillVertical (g, image.getBounds().toFloat(), juce::Colour (0xff3a403a), juce::Colour (0xff101210));
    drawBands (g, { 8.0f, 10.0f, 66.0f, 60.0f }, SP::amber);
    return image;
}

juce::Image SefrinPictures::controlBackground()
{
    juce::Image image (juce::Image::RGB, 345, 150, true);
    juce::Graphics g (image);

    // No lettering: the editor stretches its ground to any size.
    SP::fillVertical (g, image.getBounds().toFloat(), juce::Colour (0xff8a8a8a), juce::Colour (0xff3c3c3c));
    return image;
}

juce::Image SefrinPictures::bandThumb (juce::Colour colour)
{
    juce::Image image (juce::Image::RGB, 12, 13, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, colour.brighter (0.4f), colour.darker (0.5f));
    // The frame must follow the gradient, which fills the same bounds and would hide it.
    g.setColour (juce::Colours::black);
    g.drawRect (bounds, 1.0f);
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    // Row 6 of 13 is the exact middle, with two pixels left free at either end.
    g.fillRect (2.0f, 6.0f, 8.0f, 1.0f);
    return image;
}
