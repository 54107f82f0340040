/*
 * Paints the title, About picture, pad ground and pad thumb by drawing into newly made images, so
 * no picture files are needed. Each function sizes its own image and uses fixed pixel coordinates,
 * so changing a size means changing the coordinates with it. Where shapes overlap, the later
 * drawing covers the earlier.
 */
#include "VanquorPictures.h"

#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"

namespace
{
using SP = SuitePictures;

// Partials as bars, each moved up by the same ratio: the effect's own
// picture of a spectrum.
void drawPartials (juce::Graphics& g, juce::Rectangle<float> area, float ratio, juce::Colour colour)
{
    g.setColour (colour);

    for (int k = 1; k <= 5; ++k)
    {
        // With ratio 1.5 in an area 68 wide starting at 6, bar 5 stands at 6 + 68 × 1.5 × 5 / 12 =
        // 48.5. The five heights are the full height divided by 1 to 5.
        const auto x = area.getX() + area.getWidth() * ratio * (float) k / 12.0f;
        const auto height = area.getHeight() / (float) k;

        // Bar 5 reaches the right edge at a ratio of 2.4; from there on, bars are left out rather
        // than drawn outside the area.
        if (x < area.getRight())
            g.fillRect (x, area.getBottom() - height, 2.0f, height);
    }
}
} // namespace

juce::Image VanquorPictures::title()
{
    juce::Image image (juce::Image::ARGB, 85, 24, true);
    juce::Graphics g (image);

    g.setFont (SharedFont::makeFont (18.0f, true));
    // The shadow goes first, one pixel right and down, so that the ink covers all but its rim.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawText ("Vanquor", 1, 1, 85, 24, juce::Justification::centred, false);
    g.setColour (SP::ink);
    g.drawText ("Vanquor", 0, 0, 85, 24, juce::Justification::centred, false);
    return image;
}

juce::Image VanquorPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, juce::Colour (0xff1d2c52), juce::Colour (0xff070b16));
    drawPartials (g, { 6.0f, 8.0f, 68.0f, 30.0f }, 1.0f, SP::teal);
    drawPartials (g, { 6.0f, 44.0f, 68.0f, 30.0f }, 1.5f, SP::amber);
    return image;
}

juce::Image VanquorPictures::padBackground()
{
    juce::Image image (juce::Image::RGB, 341, 147, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, juce::Colour (0xff1d2c52), juce::Colour (0xff060a18));

    // Faint lines at no transposition and no offset. No lettering: the pad
    // stretches its ground to any size.
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    // The centre is at 170.5 × 73.5, so each line is spread over two pixel rows or columns.
    g.fillRect (bounds.getCentreX(), 0.0f, 1.0f, bounds.getHeight());
    g.fillRect (0.0f, bounds.getCentreY(), bounds.getWidth(), 1.0f);
    return image;
}

juce::Image VanquorPictures::padThumb()
{
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    juce::Graphics g (image);

    // The cross's centre is the thumb's: the pad's values are there.
    g.setColour (SP::ink);
    g.drawArrow ({ 16.0f, 16.0f, 16.0f, 2.0f }, 1.0f, 4.0f, 4.0f);
    g.drawArrow ({ 16.0f, 16.0f, 30.0f, 16.0f }, 1.0f, 4.0f, 4.0f);
    g.fillEllipse (14.0f, 14.0f, 4.0f, 4.0f);

    g.setFont (SharedFont::makeFont (6.5f, false));
    g.setColour (SP::amber);
    // A minimum scale of 1.0 keeps the letters from being squeezed to fit the box.
    g.drawFittedText ("Scale", 0, 0, 15, 9, juce::Justification::centredLeft, 1, 1.0f);
    g.drawFittedText ("Shift", 17, 21, 15, 9, juce::Justification::centredRight, 1, 1.0f);
    return image;
}
