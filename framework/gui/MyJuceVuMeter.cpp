/*
 * Shows a level as the uncovered part of an image: paint draws the image first, then black over
 * the part beyond the level, then the peak line on top. setBoundsAndLayout settles the direction
 * and the image size, so it has to follow setImage for the image to fit.
 */
#include "MyJuceVuMeter.h"

MyJuceVuMeter::MyJuceVuMeter (const juce::String& componentName)
    : juce::Component (componentName)
{
    setWantsKeyboardFocus (false);
}

void MyJuceVuMeter::setImage (const juce::Image& image)
{
    meterImage = image;
    // Until the next layout the image is drawn at its own size.
    scaledImage = image.isValid() ? image.createCopy() : juce::Image();
}

void MyJuceVuMeter::setBoundsAndLayout (int x, int y, int width, int height)
{
    vertical = width < height;
    setBounds (x, y, width, height);

    if (meterImage.isValid() && width > 0 && height > 0)
        scaledImage = meterImage.rescaled (width, height, juce::Graphics::mediumResamplingQuality);
}

void MyJuceVuMeter::setLevels (float newLevel, float newPeak)
{
    if (newLevel == level && newPeak == peak)
        return;

    level = newLevel;
    peak = newPeak;
    repaint();
}

void MyJuceVuMeter::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    g.setColour (juce::Colour (0xff000000));

    if (scaledImage.isValid())
        g.drawImageAt (scaledImage, 0, 0);
    else
        g.fillAll();

    // At level 0.25 and height 100 the black covers the upper 75 pixels; a horizontal meter 200
    // wide is black from x = 50.
    if (vertical)
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, width - 1.0f, (1.0f - level) * height));
    else
        g.fillRect (juce::Rectangle<float> (level * width, 0.0f, (1.0f - level) * width, height - 1.0f));

    if (peak >= 0.0f)
    {
        g.setColour (juce::Colour (0xffff0000));

        if (vertical)
            g.drawLine (0.0f, (1.0f - peak) * height, width, (1.0f - peak) * height, 1.0f);
        else
            g.drawLine (peak * width, 0.0f, peak * width, height, 1.0f);
    }
}
