#include "PelmoraPictures.h"

#include "gui/SuitePictures.h"

namespace
{
using SP = SuitePictures;
} // namespace

juce::Image PelmoraPictures::title()
{
    return SP::title ("Pelmora", 164, 22);
}

juce::Image PelmoraPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, juce::Colour (0xff3a2448), juce::Colour (0xff0a0710));
    SP::strokeWave (g, { 6.0f, 14.0f, 68.0f, 22.0f }, 2.0f, 0.0f, SP::teal, 1.6f);
    SP::strokeWave (g, { 6.0f, 44.0f, 68.0f, 22.0f }, 4.0f, 0.0f, SP::amber, 1.6f);
    return image;
}

juce::Image PelmoraPictures::padBackground()
{
    juce::Image image (juce::Image::RGB, 218, 100, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, juce::Colour (0xff2c2038), SP::night);

    // The pad's axes: the centre of the transpositions across, their spread
    // upwards. A faint line at no transposition, fainter octaves. No
    // lettering: the pad stretches its ground to any size.
    for (int i = 1; i < 8; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (i == 4 ? 0.16f : 0.06f));
        g.fillRect (bounds.getWidth() * (float) i / 8.0f, 0.0f, 1.0f, bounds.getHeight());
    }

    for (int i = 1; i < 4; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        g.fillRect (0.0f, bounds.getHeight() * (float) i / 4.0f, bounds.getWidth(), 1.0f);
    }

    return image;
}
