/*
 * Shows the background picture through a trapezoid by painting two black shapes over it. The
 * window is kept as fractions of the width and turned into pixels in paint, so it survives a
 * resize. The picture is scaled in setBoundsAndLayout, which has to follow setImage, or paint
 * draws the picture at its own size.
 */
#include "MarvoshView.h"

void MarvoshView::setImage (const juce::Image& image)
{
    backgroundImage = image;
    scaledImage = image;
    scaledImage.duplicateIfShared();
}

void MarvoshView::setBoundsAndLayout (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);

    if (backgroundImage.isValid() && width > 0 && height > 0)
    {
        scaledImage = backgroundImage.rescaled (width, height, juce::Graphics::mediumResamplingQuality);
        scaledImage.duplicateIfShared();
    }
}

void MarvoshView::setWindow (float start, float end, float shape, bool isMuted)
{
    if (start == windowStart && end == windowEnd && shape == envelopeShape && isMuted == muted)
        return;

    windowStart = start;
    windowEnd = end;
    envelopeShape = shape;
    muted = isMuted;
    // At shape 1 each side leans in by half the span: a window from 0.25 to 0.75 gives 0.25, and
    // the two sides meet at 0.5 on the top edge.
    rampWidth = (end - start) * shape * 0.5f;
    repaint();
}

void MarvoshView::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.drawImageAt (scaledImage, 0, 0, false);
    g.setColour (juce::Colours::black);

    if (muted)
    {
        // The black covers the picture just drawn.
        g.fillRect (getLocalBounds());
        return;
    }

    auto s = w * windowStart;
    auto e = w * windowEnd;
    auto r = w * rampWidth;

    // A window narrower than two pixels stays visible, two pixels wide.
    if (e - s < 2.0f)
    {
        if (s < 1.0f)
            e += 2.0f;
        else if (e > w - 1.0f)
            s -= 2.0f;
        else
        {
            s -= 1.0f;
            e += 1.0f;
        }

        r = 1.0f;
    }

    juce::Path masks;
    masks.startNewSubPath (0.0f, 0.0f);
    masks.lineTo (s + r, 0.0f);
    masks.lineTo (s, h);
    masks.lineTo (0.0f, h);
    masks.closeSubPath();
    masks.startNewSubPath (w, 0.0f);
    masks.lineTo (e - r, 0.0f);
    masks.lineTo (e, h);
    masks.lineTo (w, h);
    masks.closeSubPath();
    g.fillPath (masks);
}
