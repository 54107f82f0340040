/*
 * Draws a picture stretched to the component's size and blacks out the part of its width that the
 * filter removes, using a copy scaled before painting and band edges held as fractions of the
 * width.
 */
#include "MyLorimetView.h"

MyLorimetView::MyLorimetView (const juce::String& name)
    : juce::Component (name)
{
}

void MyLorimetView::setImage (const juce::Image& newImage)
{
    image = newImage;
    rescale();
}

void MyLorimetView::setBoundsAndRescale (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    // Must follow setBounds(), as it reads the new size back from the component.
    rescale();
}

void MyLorimetView::rescale()
{
    // An invalid picture or empty size gives a null image, which paint() skips.
    scaledImage = image.isValid() && getWidth() > 0 && getHeight() > 0
                      ? image.rescaled (getWidth(), getHeight(), juce::Graphics::mediumResamplingQuality)
                      : juce::Image();
}

void MyLorimetView::setBand (float newLow, float newHigh, bool newReject)
{
    if (newLow == low && newHigh == high && newReject == reject)
        return;

    low = newLow;
    high = newHigh;
    reject = newReject;
    repaint();
}

void MyLorimetView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colours::black);

    if (scaledImage.isValid())
        g.drawImageAt (scaledImage, 0, 0);

    // What the filter removes is covered: the band in reject mode, what
    // lies outside it in pass mode.
    if (reject)
    {
        g.fillRect (juce::Rectangle<float> (w * low, 0.0f, w * (high - low), h));
    }
    else
    {
        // At width 200, low 0.25 and high 0.75 cover 0 to 50 and 150 to 200.
        g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w * low, h));
        g.fillRect (juce::Rectangle<float> (w * high, 0.0f, w * (1.0f - high), h));
    }
}
