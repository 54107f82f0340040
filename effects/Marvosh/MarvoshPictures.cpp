/*
 * Paints the editor's small pictures in code, with no image files read here. Each public method
 * creates a fixed-size image, draws into it through a local graphics context, background first and
 * details over it, and returns it. No state is kept between calls, so a caller that repaints often
 * should hold on to the result.
 */
#include "MarvoshPictures.h"

#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"

namespace
{
using SP = SuitePictures;

// Fragments of a sound strewn over time: the effect's own picture of one.
void drawFragments (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    // Paired by index with the heights below; the loop counts the starts alone, so both arrays
    // must keep the same length.
    const float starts[] = { 0.02f, 0.18f, 0.31f, 0.47f, 0.58f, 0.74f, 0.86f };
    const float heights[] = { 0.55f, 0.9f, 0.35f, 0.7f, 1.0f, 0.45f, 0.8f };

    for (size_t i = 0; i < std::size (starts); ++i)
    {
        const auto x = area.getX() + starts[i] * area.getWidth();
        const auto height = heights[i] * area.getHeight();
        // Taller bars are also more opaque: height 0.35 gives alpha 0.625, height 1.0 gives 0.95.
        g.setColour (colour.withMultipliedAlpha (0.45f + 0.5f * heights[i]));
        // The width equals the smallest gap between starts (0.47 to 0.58), so bars never overlap,
        // and the last ends at 0.97, inside the area.
        g.fillRoundedRectangle (x, area.getBottom() - height, 0.11f * area.getWidth(), height, 1.5f);
    }
}
} // namespace

juce::Image MarvoshPictures::title()
{
    juce::Image image (juce::Image::ARGB, 147, 23, true);
    juce::Graphics g (image);

    // The shadow goes first, one pixel right and down, so that the lettering covers it.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.setFont (SharedFont::makeFont (20.0f, true));
    g.drawText ("Marvosh", 1, 1, 147, 23, juce::Justification::centred, false);
    g.setColour (SP::ink);
    g.drawText ("Marvosh", 0, 0, 147, 23, juce::Justification::centred, false);
    return image;
}

juce::Image MarvoshPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, juce::Colour (0xff1f3358), juce::Colour (0xff070a12));
    // The two bands span y 10 to 38 and 44 to 72, leaving 6 pixels between them.
    drawFragments (g, { 6.0f, 10.0f, 68.0f, 28.0f }, SP::teal);
    drawFragments (g, { 6.0f, 44.0f, 68.0f, 28.0f }, SP::amber);
    return image;
}

juce::Image MarvoshPictures::padBackground()
{
    juce::Image image (juce::Image::RGB, 211, 143, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, juce::Colour (0xff17305a), juce::Colour (0xff0a1630));

    // A dotted grid: delay across, fragment time upwards. No lettering: the
    // pad stretches its ground to any size.
    g.setColour (juce::Colours::white.withAlpha (0.22f));

    // Both counters skip the edges, giving 9 by 6 dots, from x 21.1 to 189.9.
    for (int i = 1; i < 10; ++i)
        for (int j = 1; j < 7; ++j)
            g.fillRect (bounds.getWidth() * (float) i / 10.0f, bounds.getHeight() * (float) j / 7.0f, 1.0f, 1.0f);

    return image;
}

juce::Image MarvoshPictures::viewBackground()
{
    juce::Image image (juce::Image::RGB, 183, 14, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    // Recent input at the left, the oldest at the right.
    g.setGradientFill (juce::ColourGradient (SP::amber, 0.0f, 0.0f, SP::teal.withMultipliedBrightness (0.6f), bounds.getWidth(), 0.0f, false));
    g.fillRect (bounds);
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.35f), 0.0f, 0.0f, juce::Colours::transparentBlack, 0.0f, bounds.getHeight(), false));
    // Translucent white, fading downwards; it must follow the opaque colour fill, which would hide
    // it.
    g.fillRect (bounds);
    return image;
}
