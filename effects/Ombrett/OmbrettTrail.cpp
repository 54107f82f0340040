/*
 * Turns a power spectrum into a 512-point curve and keeps a sliding, fading picture of the earlier
 * curves. setSpectrum() reduces the bins to column heights and redraws the curve image. advance()
 * then shifts and darkens the history image and lays the curve image over it, and drawInto()
 * copies the history to the screen. A new spectrum therefore shows only after the next advance(),
 * and advancing without one draws the same curve again.
 */
#include "OmbrettTrail.h"

#include <cmath>

namespace
{
// The columns' x positions never change: the layout of the picture, not of the window.
const std::array<int, OmbrettTrail::numColumns>& columnPositions()
{
    static const auto positions = []
    {
        std::array<int, OmbrettTrail::numColumns> x {};

        // The power of 0.4 widens the low columns: column 1 lands at x = 42 and column 256 at x =
        // 388, while column 0 stays at 0.
        for (int i = 0; i < OmbrettTrail::numColumns; ++i)
            x[(size_t) i] = (int) (std::pow ((float) (i * OmbrettTrail::size / OmbrettTrail::numColumns) / (float) OmbrettTrail::size, 0.4f) * (float) OmbrettTrail::size);

        return x;
    }();

    return positions;
}
} // namespace

juce::Colour OmbrettTrail::outlineColour (int index) noexcept
{
    static const juce::Colour colours[] {
        juce::Colour::fromRGBA (128, 128, 253, 51),
        juce::Colour::fromRGBA (64, 179, 64, 51),
        juce::Colour::fromRGBA (179, 102, 64, 51),
        juce::Colour::fromRGBA (89, 166, 243, 51),
    };

    return colours[juce::jlimit (0, 3, index)];
}

// Each graphics context stays bound to its image for the object's life. The images must be
// declared before the contexts, since members are initialised in declaration order.
OmbrettTrail::OmbrettTrail()
    : historyImage (juce::Image::ARGB, size, size, true),
      curveImage (juce::Image::ARGB, size, size, true),
      movedHistory (juce::Image::ARGB, size, size, true),
      historyGraphics (historyImage),
      curveGraphics (curveImage),
      movedGraphics (movedHistory)
{
    // The history starts opaque, unlike the transparent curve image, so the blends in advance()
    // work on solid black.
    historyGraphics.fillAll (juce::Colours::black);
    resetCurve();
}

int OmbrettTrail::columnX (int column) noexcept
{
    return columnPositions()[(size_t) juce::jlimit (0, numColumns - 1, column)];
}

float OmbrettTrail::normalisation (int binCount) noexcept
{
    return (float) (12.0 / std::pow ((float) binCount, 1.85f));
}

juce::Range<int> OmbrettTrail::columnBins (int column, int binCount) noexcept
{
    const auto n = (float) binCount;
    const auto lo = (int) ((float) column * n / (float) numColumns);
    const auto hi = (int) ((float) (column + 1) * n / (float) numColumns);

    // The last column's upper bound is one past the last bin.
    return { juce::jmin (lo, binCount - 1), juce::jmin (hi, binCount - 1) };
}

void OmbrettTrail::resetCurve()
{
    curveHeights.fill ((float) size);
}

void OmbrettTrail::setSpectrum (const float* power, int binCount, int outlineIndex)
{
    if (power == nullptr || binCount < 1)
    {
        // Only the heights are reset here; the drawing below still runs, so the old curve leaves
        // the image.
        resetCurve();
    }
    else
    {
        const auto norm = normalisation (binCount);

        for (int i = 0; i < numColumns; ++i)
        {
            const auto bins = columnBins (i, binCount);
            auto m = 0.0f;

            for (int k = bins.getStart(); k <= bins.getEnd(); ++k)
                m = juce::jmax (m, power[k]); // NaN never wins a comparison

            const auto v = m * norm;
            auto h = (float) size;

            if (v != 0.0f)
                h = juce::jlimit (0.0f, (float) size, (float) (10.0 * std::log10 (1.0 / (double) v) * size / 60.0));

            curveHeights[(size_t) i] = std::isfinite (h) ? h : (float) size;
        }
    }

    // The curve always ends on the bottom edge.
    curveHeights[numColumns - 1] = (float) size;

    curvePath.clear();
    curvePath.startNewSubPath (0.0f, curveHeights[0]);

    for (int j = 1; j < numColumns; ++j)
        curvePath.lineTo ((float) columnX (j), curveHeights[(size_t) j]);

    curvePath.lineTo ((float) size, (float) size);
    curvePath.lineTo (0.0f, (float) size);
    curvePath.closeSubPath();

    curveImage.clear (curveImage.getBounds());
    curveGraphics.setOpacity (1.0f);
    curveGraphics.setColour (outlineColour (3));
    curveGraphics.fillPath (curvePath);
    curveGraphics.setColour (outlineColour (outlineIndex));
    curveGraphics.strokePath (curvePath, juce::PathStrokeType (1.0f));
}

void OmbrettTrail::advance()
{
    // The copy keeps the move from reading what it has just written.
    movedHistory.clear (movedHistory.getBounds());
    movedGraphics.drawImageAt (historyImage, 0, 0);

    // The order matters: the fade comes before the new curve, so only older curves darken. Each
    // keeps about 96% per frame, roughly half after 17 frames.
    historyGraphics.drawImageAt (movedHistory, 1, 4);
    historyGraphics.fillAll (juce::Colours::black.withAlpha (0.04f));
    historyGraphics.drawImageAt (curveImage, 0, 0);
}

void OmbrettTrail::drawInto (juce::Graphics& g, juce::Rectangle<int> area) const
{
    g.drawImage (historyImage, area.toFloat(), juce::RectanglePlacement::stretchToFit);
}
