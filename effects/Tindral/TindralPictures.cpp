/*
 * Draws two fixed-size images from scratch, each starting with a vertical gradient over the whole
 * area; the button picture then gets its lines on top.
 */
#include "TindralPictures.h"

#include "gui/SuitePictures.h"

namespace
{
using SP = SuitePictures;
} // namespace

juce::Image TindralPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);

    SP::fillVertical (g, image.getBounds().toFloat(), juce::Colour (0xff3a403a), juce::Colour (0xff101210));

    // A bent curve over the diagonal: the effect's own picture.
    juce::Path curve;
    curve.startNewSubPath (8.0f, 72.0f);
    // Since y grows downwards, the control point near the top left bends the curve above the
    // diagonal between the same end points.
    curve.quadraticTo (20.0f, 14.0f, 72.0f, 8.0f);
    g.setColour (SP::amber);
    g.strokePath (curve, juce::PathStrokeType (2.5f));
    g.setColour (SP::teal.withAlpha (0.6f));
    g.drawLine (8.0f, 72.0f, 72.0f, 8.0f, 1.0f);
    return image;
}

juce::Image TindralPictures::curveBackground()
{
    juce::Image image (juce::Image::RGB, 158, 157, true);
    juce::Graphics g (image);

    SP::fillVertical (g, image.getBounds().toFloat(), juce::Colour (0xff1c2230), juce::Colour (0xff06080c));
    return image;
}
