#include "PelmoraPictures.h"

#include <cmath>

#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"

namespace
{
using SP = SuitePictures;

// A wave read at two speeds: the effect's own picture of a sound.
void drawWave (juce::Graphics& g, juce::Rectangle<float> area, float cycles, juce::Colour colour, float thickness)
{
    juce::Path wave;
    const auto steps = 96;

    for (int i = 0; i <= steps; ++i)
    {
        const auto t = (float) i / (float) steps;
        const auto x = area.getX() + t * area.getWidth();
        const auto y = area.getCentreY() - 0.5f * area.getHeight() * std::sin (juce::MathConstants<float>::twoPi * cycles * t);

        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }

    g.setColour (colour);
    g.strokePath (wave, juce::PathStrokeType (thickness));
}
} // namespace

juce::Image PelmoraPictures::title()
{
    juce::Image image (juce::Image::ARGB, 164, 22, true);
    juce::Graphics g (image);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.setFont (SharedFont::makeFont (20.0f, true));
    g.drawText ("Pelmora", 1, 1, 164, 22, juce::Justification::centred, false);
    g.setColour (SP::ink);
    g.drawText ("Pelmora", 0, 0, 164, 22, juce::Justification::centred, false);
    return image;
}

juce::Image PelmoraPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SP::fillVertical (g, bounds, juce::Colour (0xff3a2448), juce::Colour (0xff0a0710));
    drawWave (g, { 6.0f, 14.0f, 68.0f, 22.0f }, 2.0f, SP::teal, 1.6f);
    drawWave (g, { 6.0f, 44.0f, 68.0f, 22.0f }, 4.0f, SP::amber, 1.6f);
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
