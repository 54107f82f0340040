/*
 * Maps a pair of values to pixels on a pad and draws a thumb there over an optional background.
 * updateLayout derives the travel range and offsets from the pad and thumb sizes, and both drawing
 * and thumbCentreOf read them. It therefore has to run after a change of pad size, thumb or
 * background.
 */
#include "MySlider2DLookAndFeel.h"

#include "MyJuceSlider2D.h"

MySlider2DLookAndFeel::MySlider2DLookAndFeel()
    : thumbImage (builtInThumb()),
      thumbSize (thumbImage.getWidth())
{
    thumbOffsetX = thumbOffsetY = thumbSize / 2;
}

juce::Image MySlider2DLookAndFeel::builtInThumb()
{
    constexpr juce::int64 hash = 0x54727650616454; // the pad thumb's key in the image cache

    auto image = juce::ImageCache::getFromHashCode (hash);

    if (image.isValid())
        return image;

    // Cleared to transparent, so the corners outside the ball stay see-through.
    image = juce::Image (juce::Image::ARGB, 16, 16, true);
    {
        juce::Graphics g (image);
        juce::ColourGradient shade (juce::Colour (0xffffffff), 7.5f, 6.0f, juce::Colour (0xff303030), 7.5f + 8.0f, 6.0f + 5.0f, true);
        shade.addColour (0.55, juce::Colour (0xffa0a0a0));
        g.setGradientFill (shade);
        // The half-pixel inset keeps the 1-pixel outline, centred on the ellipse's edge, inside
        // the 16 pixels.
        g.fillEllipse (0.5f, 0.5f, 15.0f, 15.0f);
        g.setColour (juce::Colour (0xff303030));
        g.drawEllipse (0.5f, 0.5f, 15.0f, 15.0f, 1.0f);
    }

    juce::ImageCache::addImageToCache (image, hash);
    return image;
}

void MySlider2DLookAndFeel::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    if (background.isValid())
        g.drawImageAt (background, 0, 0);

    auto* pad = dynamic_cast<MyJuceSlider2D*> (&slider);

    if (pad == nullptr || ! thumbImage.isValid())
        return;

    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto left = (int) ((double) rangeWidth * pad->xValue + thumbOffsetX - thumbSize / 2);
    // The y value grows upwards while pixels grow downwards. With a height of 116 and a 16-pixel
    // thumb the range is 100, so y = 0.75 puts the top at 25.
    const auto top = (int) ((1.0 - pad->yValue) * rangeHeight + thumbOffsetY - thumbSize / 2);
    g.drawImage (thumbImage, juce::Rectangle<int> (left, top, thumbSize, thumbSize).toFloat());
}

void MySlider2DLookAndFeel::updateLayout (int width, int height)
{
    thumbOffsetX = thumbOffsetY = thumbSize / 2;
    // A pad no larger than its thumb still gets a range of 1, never zero or negative.
    rangeWidth = juce::jmax (width - thumbSize, 1);
    rangeHeight = juce::jmax (height - thumbSize, 1);

    if (backgroundSource.isValid() && width > 0 && height > 0)
        background = backgroundSource.rescaled (width, height, juce::Graphics::lowResamplingQuality);
}

void MySlider2DLookAndFeel::setBackgroundImage (const juce::Image& image)
{
    backgroundSource = background = image;
}

void MySlider2DLookAndFeel::setThumbImage (const juce::Image& image)
{
    thumbImage = image;
    thumbSize = image.getWidth();
}

juce::Point<float> MySlider2DLookAndFeel::thumbCentreOf (double x, double y) const noexcept
{
    // Same mapping as in drawLinearSlider, without rounding; the two must change together.
    return { (float) (rangeWidth * x + thumbOffsetX), (float) ((1.0 - y) * rangeHeight + thumbOffsetY) };
}
