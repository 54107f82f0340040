/*
 * Adds source markers to the base pad: setSourcePositions turns fractions of the thumb's span into
 * stored pixel corners, and paint draws the images there on top of what the base painted. A layout
 * change starts a hold during which positions are still stored but request no repaint, until the
 * timer ends it.
 */
#include "DravikControl.h"

#include "DravikPictures.h"

DravikControl::DravikControl()
    : MyJuceSlider2D ("DravikControl")
{
    sourceImage1 = DravikPictures::sourceMarker (0);
    sourceImage2 = DravikPictures::sourceMarker (1);
    markerSize = getPadLookAndFeel().getSliderThumbRadius (*this);
    setBufferedToImage (true);
}

DravikControl::~DravikControl()
{
    holdTimer.stopTimer();
}

juce::Point<float> DravikControl::placeOf (float x, float y)
{
    // The thumb's span: r inside each edge, the size less the thumb.
    const auto r = getPadLookAndFeel().getSliderThumbRadius (*this);
    const auto usableWidth = (float) (getWidth() - 2 * r);
    const auto usableHeight = (float) (getHeight() - 2 * r);
    // The result is a top-left corner, hence the half marker taken off. With width 249, r = 10 and
    // markerSize 10, x = 0.5 gives 229 × 0.5 + 10 − 5 = 119.5.
    const auto half = (double) markerSize / 2.0;

    return { (float) ((double) (usableWidth * x + (float) r) - half), (float) ((double) (usableHeight * y + (float) r) - half) };
}

void DravikControl::setSourcePositions (float x1, float y1, float x2, float y2)
{
    // Stored in pixels for the present size, so after a layout change the corners stay as they
    // were until the next call.
    source1Position = placeOf (x1, y1);

    if (secondSourceShown)
        source2Position = placeOf (x2, y2);

    if (! repaintSuppressed)
        repaint();
}

void DravikControl::setSourceImages (const juce::Image& first, const juce::Image& second)
{
    sourceImage1 = first;
    sourceImage2 = second;
    markerSize = first.getWidth();
}

void DravikControl::setSecondSourceShown (bool shown)
{
    secondSourceShown = shown;
}

void DravikControl::setBoundsAndLayout (int x, int y, int width, int height)
{
    MyJuceSlider2D::setBoundsAndLayout (x, y, width, height);
    repaintSuppressed = true;
    // Starting a running timer restarts its countdown, so the hold lasts until 200 ms after the
    // last layout change.
    holdTimer.startTimer (holdMs);
}

void DravikControl::HoldTimer::timerCallback()
{
    // A juce::Timer repeats until stopped, and the hold must end just once.
    stopTimer();
    control.repaintSuppressed = false;
}

void DravikControl::paint (juce::Graphics& g)
{
    MyJuceSlider2D::paint (g);
    g.setImageResamplingQuality (juce::Graphics::mediumResamplingQuality);

    auto draw = [&] (const juce::Image& image, juce::Point<float> at)
    { g.drawImage (image, (int) at.x, (int) at.y, markerSize, markerSize, 0, 0, image.getWidth(), image.getHeight()); };

    draw (sourceImage1, source1Position);

    if (secondSourceShown)
        draw (sourceImage2, source2Position);
}
