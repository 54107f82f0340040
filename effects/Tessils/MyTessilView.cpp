/*
 * Draws the taps as vertical lines over a picture, from the snapshot that setTaps last copied in;
 * each resize scales the untouched source afresh, so repeated resizing does not add up blur.
 */
#include "MyTessilView.h"

#include <algorithm>

MyTessilView::MyTessilView (const juce::String&)
{
}

void MyTessilView::setBackgroundImage (const juce::Image& image)
{
    sourceBackground = image.createCopy();
    shownBackground = image.createCopy();
    repaint();
}

void MyTessilView::setBoundsAndRescale (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);

    if (sourceBackground.isValid())
        shownBackground = sourceBackground.rescaled (juce::jmax (1, width + 1), juce::jmax (1, height + 1), juce::Graphics::mediumResamplingQuality);
}

void MyTessilView::setTaps (const float* newPositions, const float* newAmplitudes, int count)
{
    // The limit keeps both copies inside the arrays; a negative count becomes 0 and leaves no tap
    // to draw.
    tapCount = juce::jlimit (0, maxTaps, count);
    std::copy (newPositions, newPositions + tapCount, positions.begin());
    std::copy (newAmplitudes, newAmplitudes + tapCount, amplitudes.begin());
    repaint();
}

void MyTessilView::paint (juce::Graphics& g)
{
    g.drawImageAt (shownBackground, 0, 0);
    g.setColour (tapColour());

    const auto width = (float) getWidth();
    const auto height = (float) getHeight();

    for (int i = 0; i < tapCount; ++i)
    {
        const auto x = width * positions[(size_t) i];
        // y grows downwards: amplitude 0.25 in a view 35 high gives a line from 26.25 to 35.
        g.drawLine (x, (1.0f - amplitudes[(size_t) i]) * height, x, height, 1.0f);
    }
}
