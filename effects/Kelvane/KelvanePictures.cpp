/*
 * Draws the editor's background, wordmark and logo with JUCE graphics, at fixed pixel sizes. The
 * background layers a gradient, a seeded grain and octave lines in that order, so the lines lie
 * over the grain. The logo draws overlapping resonance curves through drawPeak, while the wordmark
 * is left entirely to SuitePictures.
 */
#include "KelvanePictures.h"

#include <cmath>

#include "gui/SuitePictures.h"
#include "platform/Random15.h"

namespace
{
const juce::Colour glow (0xfffafad2);
const juce::Colour violet (0xffa58bd8);

// A resonance: a narrow peak over a low floor, the effect's picture of a filter.
void drawPeak (juce::Graphics& g, juce::Rectangle<float> area, float centre, float sharpness, juce::Colour colour)
{
    juce::Path path;
    path.startNewSubPath (area.getX(), area.getBottom());

    for (float x = 0.0f; x <= area.getWidth(); x += 0.5f)
    {
        // The distance from the peak in widths, times sharpness. The height is 1 ÷ (1 + d²) of the
        // area, so with sharpness 10 it has halved a tenth of the width away.
        const auto d = (x / area.getWidth() - centre) * sharpness;
        path.lineTo (area.getX() + x, area.getBottom() - area.getHeight() / (1.0f + d * d));
    }

    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.2f));
}
} // namespace

juce::Image KelvanePictures::background()
{
    juce::Image image (juce::Image::RGB, 209, 99, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SuitePictures::fillVertical (g, bounds, juce::Colour (0xff1f1a2e), juce::Colour (0xff0b0a12));

    // A fixed grain, so that the ground looks the same in every editor.
    Random15 random (4);

    for (int i = 0; i < 900; ++i)
    {
        // Each speck takes three draws: x, y, then brightness. Changing their order or number
        // changes the whole grain, and the divisors must match the image size.
        const auto x = (float) (random.next() % 209);
        const auto y = (float) (random.next() % 99);
        g.setColour (juce::Colours::white.withAlpha (0.02f + 0.05f * (float) (random.next() % 100) / 100.0f));
        g.fillRect (x, y, 1.0f, 1.0f);
    }

    // Octave lines: the view's frequency axis spans eight of them.
    for (int i = 1; i < 8; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (bounds.getWidth() * (float) i / 8.0f, 0.0f, 1.0f, bounds.getHeight());
    }

    return image;
}

juce::Image KelvanePictures::productWordmark()
{
    return SuitePictures::title ("Kelvane", 101, 25);
}

juce::Image KelvanePictures::makerLogo()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SuitePictures::fillVertical (g, bounds, juce::Colour (0xff3a2f5c), juce::Colour (0xff08070d));

    // Centres move from 0.15 to 0.83 of the width while the peaks narrow and fade, each drawn over
    // the one before.
    for (int i = 0; i < 5; ++i)
        drawPeak (g, { 6.0f, 12.0f, 68.0f, 58.0f }, 0.15f + 0.17f * (float) i, 10.0f + 4.0f * (float) i, (i % 2 == 0 ? glow : violet).withAlpha (0.9f - 0.12f * (float) i));

    return image;
}
