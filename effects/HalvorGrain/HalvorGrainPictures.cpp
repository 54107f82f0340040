/*
 * Draws the editor's two small pictures from plain shapes; each call fills a new image and returns
 * it, so the functions share no state and can be called in any order.
 */
#include "HalvorGrainPictures.h"

#include "gui/SuitePictures.h"

using SP = SuitePictures;

juce::Image HalvorGrainPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);

    SP::fillVertical (g, image.getBounds().toFloat(), juce::Colour (0xff30343c), juce::Colour (0xff0c0e12));

    // A cloud of grains about a centre: the effect's own picture.
    const float grains[][3] = { { 40, 40, 6 }, { 26, 30, 4 }, { 54, 28, 3 }, { 30, 54, 5 }, { 52, 52, 4 }, { 18, 46, 2 }, { 62, 40, 2.5f }, { 40, 18, 2 }, { 42, 64, 3 } };

    for (const auto& grain : grains)
    {
        // The third number r sets size and opacity together: 6 gives a 13-pixel square at full
        // opacity, 2 a 5-pixel square at about 0.67. An r above 6 would push the alpha past 1.
        g.setColour (SP::amber.withAlpha (0.5f + grain[2] / 12.0f));
        g.fillRoundedRectangle (grain[0] - grain[2], grain[1] - grain[2], 2.0f * grain[2] + 1.0f, 2.0f * grain[2] + 1.0f, grain[2] * 0.6f);
    }

    g.setColour (SP::teal.withAlpha (0.7f));
    g.drawEllipse (12.0f, 12.0f, 56.0f, 56.0f, 1.0f);
    return image;
}

juce::Image HalvorGrainPictures::centreMarker()
{
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    juce::Graphics g (image);

    // A ring with a cross, centred where the view puts the cloud's centre.
    const auto c = 32.0f / 2.25f;
    // The centre c is about 14.2, not the image's middle at 16, so both rings and the cross are
    // drawn from c.
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.drawEllipse (c - 9.0f, c - 9.0f, 18.0f, 18.0f, 2.0f);
    g.setColour (SP::teal);
    g.drawEllipse (c - 6.0f, c - 6.0f, 12.0f, 12.0f, 1.5f);
    g.drawLine (c - 4.0f, c, c + 4.0f, c, 1.0f);
    g.drawLine (c, c - 4.0f, c, c + 4.0f, 1.0f);
    return image;
}
