/*
 * Paints the editor's pictures into memory images with JUCE. The two opaque ones start from a full
 * gradient ending in the same brown and put their detail on top, while the marker leaves its
 * corners transparent. No state is kept between calls, so the same call paints the same picture.
 */
#include "DravikPictures.h"

#include "gui/SuitePictures.h"

namespace
{
using SP = SuitePictures;

const juce::Colour earth (0xff2e180b);

// Two sources on their circles around a listener: the effect's own picture.
void drawOrbits (juce::Graphics& g, juce::Rectangle<float> area)
{
    // Both circles have radius r and centres r to the left and right, so they touch at the
    // listener's dot.
    const auto centre = area.getCentre();
    const auto r = 0.36f * juce::jmin (area.getWidth(), area.getHeight());

    g.setColour (SP::ink.withAlpha (0.35f));
    g.drawEllipse (centre.x - 2.0f * r, centre.y - r, 2.0f * r, 2.0f * r, 1.2f);
    g.drawEllipse (centre.x, centre.y - r, 2.0f * r, 2.0f * r, 1.2f);

    g.setColour (SP::ink);
    g.fillEllipse (centre.x - 3.0f, centre.y - 3.0f, 6.0f, 6.0f);
    g.setColour (juce::Colour (0xffd83a2e));
    // The red dot sits at the top of the left circle, the green one at the bottom of the right;
    // subtracting 4 centres each 8-pixel dot on its point.
    g.fillEllipse (centre.x - r - 4.0f, centre.y - r - 4.0f, 8.0f, 8.0f);
    g.setColour (juce::Colour (0xff3ad85a));
    g.fillEllipse (centre.x + r - 4.0f, centre.y + r - 4.0f, 8.0f, 8.0f);
}
} // namespace

juce::Image DravikPictures::title()
{
    return SP::title ("Dravik", 127, 23);
}

juce::Image DravikPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, juce::Colour (0xff5a341c), earth);
    drawOrbits (g, bounds.reduced (6.0f));
    return image;
}

juce::Image DravikPictures::padBackground()
{
    juce::Image image (juce::Image::RGB, 210, 112, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, juce::Colour (0xff3a2010), earth);

    // A grain of its own, the same at every drawing: short strokes of lighter
    // and darker brown, from a fixed sequence.
    juce::Random grain (1917);

    for (int i = 0; i < 900; ++i)
    {
        // Each stroke takes its random numbers in a fixed order: x, y, shade, opacity, length.
        // Adding, dropping or reordering a draw changes the whole texture.
        const auto x = grain.nextFloat() * bounds.getWidth();
        const auto y = grain.nextFloat() * bounds.getHeight();
        const auto light = grain.nextBool();
        g.setColour ((light ? juce::Colour (0xff6b4325) : juce::Colour (0xff1a0c04)).withAlpha (0.35f + 0.3f * grain.nextFloat()));
        g.fillRect (x, y, 1.0f + 3.0f * grain.nextFloat(), 1.0f);
    }

    // The listener's place, faintly.
    g.setColour (juce::Colours::white.withAlpha (0.08f));
    g.fillRect (bounds.getCentreX(), 0.0f, 1.0f, bounds.getHeight());
    g.fillRect (0.0f, bounds.getCentreY(), bounds.getWidth(), 1.0f);
    return image;
}

juce::Image DravikPictures::sourceMarker (int source)
{
    juce::Image image (juce::Image::ARGB, 16, 16, true);
    juce::Graphics g (image);
    // The index counts from 0, and any value other than 0 gives green.
    const auto colour = source == 0 ? juce::Colour (0xffe8321e) : juce::Colour (0xff2ee84a);

    // A radial gradient centred up and left of the disc's middle, so the disc looks lit from
    // there.
    g.setGradientFill (juce::ColourGradient (colour.brighter (0.6f), 5.0f, 5.0f, colour.darker (0.4f), 12.0f, 13.0f, true));
    // The one-pixel inset leaves room for the outline, which reaches half a pixel beyond the disc.
    g.fillEllipse (1.0f, 1.0f, 14.0f, 14.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (1.0f, 1.0f, 14.0f, 14.0f, 1.0f);
    return image;
}
