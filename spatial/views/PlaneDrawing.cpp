/*
 * Draws unit-plane data as pixels: grids go straight into a graphics context, gain and level
 * pictures into an image that the caller owns. A caller can size that image with imageSizeFor and
 * fill it with renderGainMap or renderLevelImage; both work from the image's own size, not from
 * the view's. The functions keep no state between calls, so a result depends on the arguments
 * alone.
 */
#include "PlaneDrawing.h"

#include <cmath>

#include "panning/AlgoDBAP.h"
#include "sources/SourcePoint.h"

namespace PlaneDrawing
{
juce::Point<int> imageSizeFor (int viewWidth, int viewHeight) noexcept
{
    // Sides below 1 count as 1, so an empty view causes no division by zero. A view of 800 × 400
    // has aspect 2 and gets 512 × 256; one of 300 × 600 has 0.5 and gets 256 × 512.
    const auto aspect = (float) juce::jmax (1, viewWidth) / (float) juce::jmax (1, viewHeight);

    if (aspect >= 1.0f)
        return { 512, juce::jmax (1, (int) (512.0f / aspect)) };

    return { juce::jmax (1, (int) (aspect * 512.0f)), 512 };
}

float weightToDecibels (float weight) noexcept
{
    return weight > 0.0f ? 20.0f * std::log10 (weight) : -120.0f;
}

float levelToDecibels (float level) noexcept
{
    // The branches meet at 1e-6, where 20·log10 is −120 as well, so a fading level reaches the
    // floor without a jump.
    return level < 1.0e-6f ? -120.0f : 20.0f * std::log10 (level);
}

void paintGrid (juce::Graphics& g, float w, float h, Grid grid, juce::Colour colour)
{
    const auto faint = colour.withAlpha ((juce::uint8) 100), strong = colour.withAlpha ((juce::uint8) 200);

    if (grid == Grid::rectangular)
    {
        for (int k = 1; k < 20; ++k)
        {
            const auto f = 0.05f * (float) k;
            g.setColour (k == 10 ? strong : faint);
            g.drawLine (f * w, 0.0f, f * w, h);
            g.drawLine (0.0f, f * h, w, f * h);
        }
    }
    else if (grid == Grid::polar)
    {
        for (int k = 1; k <= 24; ++k)
        {
            // The radius is a share of the width and of the height, so the circles become ellipses
            // in a view that is not square.
            const auto a = 0.05f * (float) k;
            g.setColour (k == 6 ? strong : faint);
            g.drawEllipse ((0.5f - a) * w, (0.5f - a) * h, 2.0f * a * w, 2.0f * a * h, 1.0f);
        }

        for (int k = 0; k < 8; ++k)
        {
            const auto theta = (float) k * juce::MathConstants<float>::pi / 8.0f;
            const auto s = std::sin (theta), c = std::cos (theta);
            g.setColour (k == 0 || k == 4 ? strong : faint);
            // Half-length 2 reaches past the corners, about 0.71 from the centre, so the lines
            // cross the whole view at every angle.
            g.drawLine ((0.5f + 2.0f * s) * w, (0.5f + 2.0f * c) * h, (0.5f - 2.0f * s) * w, (0.5f - 2.0f * c) * h);
        }
    }
}

void renderGainMap (juce::Image& image, const AlgoDBAP& dbap, int speaker, const Speaker* speakers, float spread)
{
    if (! image.isValid() || speakers == nullptr)
        return;

    const auto width = image.getWidth(), height = image.getHeight();
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
        {
            SourcePoint point;
            point.x = (float) i / (float) width;
            point.y = 1.0f - (float) j / (float) height;
            const auto gain = dbap.computeGain (speaker, speakers, point, spread);
            // The casts need a gain within 0..1. A gain of 0.25 gives red 127 and green 43.
            pixels.setPixelColour (i, j, juce::Colour ((juce::uint8) (int) (255.0f * std::sqrt (gain)), (juce::uint8) (int) (150.0f * std::pow (gain, 0.9f)), (juce::uint8) 0));
        }
}

void renderLevelImage (juce::Image& image, const Speaker* speakers, int count, const float* values)
{
    if (! image.isValid())
        return;

    // Cleared before the arrays are checked, so missing data leaves a black picture and not the
    // previous one.
    image.clear (image.getBounds(), juce::Colours::black);

    if (speakers == nullptr || values == nullptr)
        return;

    const auto width = (float) image.getWidth(), height = (float) image.getHeight();
    // An image of 512 × 256 gives r0 ≈ 120.7: value 1 then has radius 120.7, value 0.5 about 69.
    const auto r0 = std::sqrt (width * height) / 3.0f;
    juce::Graphics g (image);

    for (int i = 0; i < count; ++i)
    {
        const auto v = juce::jmax (0.0f, values[i]);
        const auto centre = toPixel (speakers[i].x, speakers[i].y, width, height);
        const auto r = std::pow (v, 0.8f) * r0;

        if (! (r > 0.0f))
            continue;

        // The gradient is radial and ends at (r/2, r/2) from the centre, a distance of 0.71 r, so
        // the blob has faded out before the ellipse's edge.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0, 100, 255), centre.x, centre.y, juce::Colour ((juce::uint8) 0, (juce::uint8) 0, (juce::uint8) 200, (juce::uint8) 0), centre.x + r / 2.0f, centre.y + r / 2.0f, true));
        g.fillEllipse (centre.x - r, centre.y - r, 2.0f * r + 1.0f, 2.0f * r + 1.0f);
    }
}

juce::Path makeSpeakerIcon (float scale)
{
    juce::Path icon;
    icon.startNewSubPath (-2.0f, 1.0f);
    icon.lineTo (-1.0f, 1.0f);
    icon.lineTo (1.0f, 3.0f);
    icon.lineTo (1.0f, -3.0f);
    icon.lineTo (-1.0f, -1.0f);
    icon.lineTo (-2.0f, -1.0f);
    icon.closeSubPath();
    icon.applyTransform (juce::AffineTransform::scale (scale));
    return icon;
}

void fillSpeakerIcon (juce::Graphics& g, const juce::Path& icon, juce::Point<float> pixel, float angle)
{
    // Rotation comes first, about the icon's own origin; after the move it would swing the icon
    // around the view's corner.
    g.fillPath (icon, juce::AffineTransform::rotation (angle).translated (pixel.x, pixel.y));
}
} // namespace PlaneDrawing
