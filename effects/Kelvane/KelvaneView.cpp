/*
 * Draws one vertical line per filter over a picture. setFilters stores positions and brightnesses
 * and asks for a repaint; paint works from that stored state. Resizing scales from the untouched
 * source picture, so repeated resizes don't add up losses.
 */
#include "KelvaneView.h"

#include <cmath>

KelvaneView::KelvaneView (const juce::String&)
{
}

void KelvaneView::setImage (const juce::Image& image)
{
    sourceImage = image.createCopy();
    drawnImage = image;
    repaint();
}

void KelvaneView::setBoundsAndLayout (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);

    if (sourceImage.isValid() && width > 0 && height > 0)
        drawnImage = sourceImage.rescaled (width, height, juce::Graphics::mediumResamplingQuality);
}

void KelvaneView::setFilters (const float* newPositions, const float* newLevels, int newCount)
{
    count = juce::jlimit (0, maxFilters, newCount);

    for (size_t i = 0; i < (size_t) count; ++i)
    {
        positions[i] = newPositions[i];

        // 0 dB is full brightness, -50 dB and below none; silence keeps the last.
        if (newLevels[i] > 0.0f)
            levels[i] = juce::jlimit (0.0f, 1.0f, 20.0f * std::log10 (newLevels[i]) / 50.0f + 1.0f);
    }

    repaint();
}

void KelvaneView::paint (juce::Graphics& g)
{
    g.drawImageAt (drawnImage, 0, 0);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    for (size_t i = 0; i < (size_t) count; ++i)
    {
        // Brightness 0 still leaves a faint line, a fifth of the height at alpha 0.2. A level of
        // 0.1 (-20 dB) gives brightness 0.6, m 0.48, height 0.68 and alpha 0.92.
        const auto m = 0.8f * levels[i];
        const auto x = w * positions[i];
        g.setColour (juce::Colour (lineColour).withAlpha (juce::jmin (1.0f, 1.5f * m + 0.2f)));
        g.drawLine (x, (1.0f - (m + 0.2f)) * h, x, h, 1.0f);
    }
}
