/*
 * Draws the editor's artwork, partly through the shared SuitePictures helpers and partly here.
 * Logo, title and badge are passed straight on; the other three fill an opaque image with a
 * vertical gradient and paint translucent shapes over it. The gradient has to come first, since it
 * covers the whole image.
 */
#include "TessilsPictures.h"

#include "gui/SuitePictures.h"

namespace
{
// References rather than copies: binding them reads no colour, so the order in which static
// objects are initialised does not matter.
const auto& amber = SuitePictures::amber;
const auto& teal = SuitePictures::teal;
const auto& night = SuitePictures::night;

// A row of taps fading away: the effect's own picture of a sound.
void drawTaps (juce::Graphics& g, juce::Rectangle<float> area, int count, float ratio, juce::Colour colour)
{
    auto height = area.getHeight();
    // The count must be above 0, as it divides the width.
    const auto step = area.getWidth() / (float) count;

    for (int i = 0; i < count; ++i)
    {
        const auto x = area.getX() + step * ((float) i + 0.5f);
        // Opacity follows the height but stops at a quarter, so that late taps stay visible. With
        // a ratio of 0.8 the eighth tap is at 0.21 and is drawn at 0.25.
        g.setColour (colour.withMultipliedAlpha (juce::jmax (0.25f, height / area.getHeight())));
        // y grows downward, so the top edge is the bottom minus the height, and all taps share one
        // base line.
        g.fillRect (x - 1.0f, area.getBottom() - height, 2.0f, height);
        height *= ratio;
    }
}

} // namespace

juce::Image TessilsPictures::logo()
{
    return SuitePictures::makerLogo();
}

juce::Image TessilsPictures::title()
{
    return SuitePictures::title ("Tessils", 107, 23);
}

juce::Image TessilsPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SuitePictures::fillVertical (g, bounds, juce::Colour (0xff1d4652), juce::Colour (0xff070b10));

    // Rings around (14, 66) with radii from 10 to 42, fading from full to 0.28 opacity. From the
    // second on they run past the left and bottom edges and are clipped.
    for (int i = 0; i < 5; ++i)
    {
        const auto radius = 10.0f + 8.0f * (float) i;
        g.setColour (teal.withMultipliedAlpha (1.0f - 0.18f * (float) i));
        g.drawEllipse (14.0f - radius, 66.0f - radius, 2.0f * radius, 2.0f * radius, 1.2f);
    }

    // Drawn last, so that the taps stand in front of the rings.
    drawTaps (g, { 8.0f, 14.0f, 68.0f, 58.0f }, 8, 0.8f, amber);
    return image;
}

juce::Image TessilsPictures::badge()
{
    return SuitePictures::badge ("2 x 2");
}

juce::Image TessilsPictures::padBackground()
{
    juce::Image image (juce::Image::RGB, 212, 102, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SuitePictures::fillVertical (g, bounds, juce::Colour (0xff1b3540), night);

    // The pad's axes are delay times: a faint grid of tenths. No lettering:
    // the pad stretches its ground to any size.
    for (int i = 1; i < 10; ++i)
    {
        // The middle line is stronger, to mark half of the range.
        g.setColour (juce::Colours::white.withAlpha (i == 5 ? 0.16f : 0.07f));
        g.fillRect (bounds.getWidth() * (float) i / 10.0f, 0.0f, 1.0f, bounds.getHeight());
    }

    for (int i = 1; i < 4; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        g.fillRect (0.0f, bounds.getHeight() * (float) i / 4.0f, bounds.getWidth(), 1.0f);
    }

    return image;
}

juce::Image TessilsPictures::displayBackground()
{
    juce::Image image (juce::Image::RGB, 211, 46, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SuitePictures::fillVertical (g, bounds, juce::Colour (0xff141c22), juce::Colour (0xff243640));

    // A time ruler along the bottom: the taps stand on it.
    for (int i = 0; i <= 20; ++i)
    {
        // Every fifth mark is 8 pixels tall, the others 4.
        const auto tall = i % 5 == 0;
        g.setColour (juce::Colours::white.withAlpha (tall ? 0.22f : 0.1f));
        g.fillRect (bounds.getWidth() * (float) i / 20.0f, bounds.getHeight() - (tall ? 8.0f : 4.0f), 1.0f, tall ? 8.0f : 4.0f);
    }

    g.setColour (juce::Colours::white.withAlpha (0.06f));
    g.fillRect (0.0f, bounds.getHeight() * 0.2f, bounds.getWidth(), 1.0f);
    return image;
}
