/*
 * Turns one or two power spectra into curves over a linear or logarithmic frequency axis and
 * paints them over an image or a plain background. Frequencies are proportions of the top of the
 * axis, from 0 to 1. setDisplayBounds fixes the number of pixel columns; the spectrum setters map
 * each column to a range of bins and store points, and paint only joins those points. A resize
 * resets the curves, so a new spectrum has to follow it.
 */
#include "FFTDisplay.h"

#include <cmath>

#include "gui/SharedFont.h"

FFTDisplay::FFTDisplay()
    : juce::Component ("noName"),
      curve2Y ((size_t) initialCapacity, 0.0f),
      curveY ((size_t) initialCapacity, 0.0f),
      pointX ((size_t) initialCapacity, 0.0f)
{
}

FFTDisplay::~FFTDisplay() = default;

//==============================================================================
float FFTDisplay::positionToFrequency (float x) const
{
    const auto w = (float) columnCount;

    // The log axis runs from 1 / octaveSpan at x = 0 to 1 at the right edge. With 10 octaves and
    // 1000 columns, x = 500 gives 2^5 / 1024 = 0.03125.
    if (logAxis)
        return std::pow (2.0f, x * octaves / w) / octaveSpan;

    return x / w;
}

// The inverse of positionToFrequency: with 10 octaves, 0.03125 gives log2(32) / 10 = 0.5. On the
// log axis a frequency below 1 / octaveSpan gives a negative proportion, and 0 gives minus
// infinity.
float FFTDisplay::frequencyToProportion (float f) const
{
    if (! logAxis)
        return f;

    return (float) ((double) std::log (f * octaveSpan) / (std::log (2.0) * (double) octaves));
}

float FFTDisplay::frequencyToPosition (float f) const
{
    return (float) columnCount * frequencyToProportion (f);
}

// octaveSpan is kept as 2^octaves; both axis conversions rely on the two agreeing, so change them
// together.
void FFTDisplay::setOctaves (float newOctaves)
{
    octaves = newOctaves;
    octaveSpan = std::pow (2.0f, newOctaves);
}

void FFTDisplay::setAxisSwitchEnabled (bool enabled)
{
    axisSwitchEnabled = enabled;
    repaint();
}

void FFTDisplay::setFillsBackground (bool fills)
{
    fillsBackground = fills;
    repaint();
}

// The image given stays the source of each rescale, so the losses of repeated resizing do not add
// up.
void FFTDisplay::setBackgroundImage (const juce::Image& image)
{
    backgroundImage = image;
    scaledBackground = image.createCopy();
}

//==============================================================================
FFTDisplay::Column FFTDisplay::columnBins (int n, int bins) const
{
    // Both ends are cut to whole bins and both are included, so neighbouring columns may share a
    // bin: with a linear axis, 100 columns and 1024 bins, column 50 covers bins 512 to 522. The
    // right edge of the last column is frequency 1, which is bin number bins itself, so the arrays
    // passed in need at least bins + 1 values.
    const auto left = positionToFrequency ((float) n);
    const auto right = positionToFrequency ((float) (n + 1));
    return { (int) (left * (float) bins), (int) ((float) bins * right) };
}

// A value of bins · 200 scales to 1, the top edge of the display: 204800 for 1024 bins.
float FFTDisplay::scaleFor (int bins)
{
    return (float) (1.0 / ((double) bins * 200.0));
}

// Takes the largest value in the column, so that a narrow peak survives when many bins fall on one
// pixel. The result is a y position with 0 dB at the top and −96 dB at the bottom: at a height of
// 192, a scaled peak of 0.001 is −30 dB and gives y = 60.
float FFTDisplay::columnValue (const float* values, Column column, float scale) const
{
    const auto h = (float) getHeight();

    if (column.first > column.last)
        return h;

    auto peak = 0.0f;

    for (int i = column.first; i <= column.last; ++i)
    {
        const auto v = std::abs (scale * values[i]);

        if (v > peak) // a value that is not a number never is
            peak = v;
    }

    // Silence has no logarithm, so it goes straight to the bottom edge.
    if (peak == 0.0f)
        return h;

    const auto y = (float) (std::log10 (1.0 / (double) peak) * 10.0 * (double) h / 96.0);
    // Peaks above 1 come out negative and are held at the top edge. An infinite peak in a view of
    // height 0 gives NaN, which the limit would not catch.
    return std::isnan (y) ? h : juce::jlimit (0.0f, h, y);
}

template <typename Value>
void FFTDisplay::forEachDistinctColumn (int bins, Value&& value)
{
    // A column that starts or ends on the bin of the previous point adds none.
    pointCount = 0;
    // No column has bin −1, so the first column makes a point. After that previous is the last
    // column kept, not the last one looked at: of the ranges 1–1, 1–1, 1–2 and 2–2, the first and
    // the last make points.
    Column previous { -1, -1 };

    for (int n = 0; n < columnCount; ++n)
    {
        const auto column = columnBins (n, bins);

        if (column.first == previous.first || column.last == previous.last)
            continue;

        pointX[(size_t) pointCount] = (float) n;
        // The callback stores its curve values at index pointCount, so it has to run before the
        // increment.
        value (column);
        ++pointCount;
        previous = column;
    }
}

void FFTDisplay::setSpectrum (const float* values, int bins)
{
    spectrumCount = 1;
    const auto h = (float) getHeight();
    const auto scale = scaleFor (bins);

    if (logAxis)
    {
        forEachDistinctColumn (bins, [&] (Column column)
                               { curveY[(size_t) pointCount] = columnValue (values, column, scale); });

        // Drops the last point to the bottom edge, so the curve closes there; with no columns
        // there is no point to move.
        if (pointCount > 0)
            curveY[(size_t) pointCount - 1] = h;
    }
    else
    {
        pointCount = columnCount;

        for (int n = 0; n < columnCount; ++n)
        {
            pointX[(size_t) n] = (float) n;
            curveY[(size_t) n] = columnValue (values, columnBins (n, bins), scale);
        }

        // The curve starts and ends on the bottom edge.
        if (columnCount > 0)
        {
            pointX[0] = 0.0f;
            curveY[0] = h;
            curveY[(size_t) columnCount - 1] = h;
        }
    }

    repaintSpectrum();
}

void FFTDisplay::setStereoSpectra (const float* left, const float* right, int bins)
{
    spectrumCount = 2;
    const auto h = (float) getHeight();
    const auto scale = scaleFor (bins);

    // Both curves share pointX, so they are filled in one pass from the same columns. This path
    // thins the points on the linear axis too, unlike setSpectrum.
    forEachDistinctColumn (bins, [&] (Column column)
                           {
                               curveY[(size_t) pointCount] = columnValue (left, column, scale);
                               curve2Y[(size_t) pointCount] = columnValue (right, column, scale); });

    if (pointCount > 0)
    {
        curveY[(size_t) pointCount - 1] = h;
        curve2Y[(size_t) pointCount - 1] = h;
    }

    repaintSpectrum();
}

void FFTDisplay::repaintSpectrum()
{
    if (! repaintHeld)
        repaint();
}

//==============================================================================
void FFTDisplay::setDisplayBounds (int x, int y, int width, int height)
{
    setBounds (x, y, width, height);
    const auto columns = juce::jmax (0, width);
    columnCount = pointCount = columns;

    // The arrays never hold fewer than initialCapacity entries, so narrower views need no new
    // memory.
    if (columns > initialCapacity)
    {
        curve2Y.assign ((size_t) columns, 0.0f);
        curveY.assign ((size_t) columns, 0.0f);
        pointX.assign ((size_t) columns, 0.0f);
    }

    std::fill_n (curveY.begin(), columns, 0.0f);
    std::fill_n (curve2Y.begin(), columns, 0.0f);

    // Cheap while the owner is resizing; paint rescales it properly once the
    // size has settled.
    if (backgroundImage.isValid() && width > 0 && height > 0)
        scaledBackground = backgroundImage.rescaled (width, height, juce::Graphics::lowResamplingQuality);
    else
        scaledBackground = backgroundImage;

    // Each resize starts the timer again, so the hold ends holdOffMs after the last one. It stops
    // only the repaints that new spectra ask for.
    repaintHeld = true;
    startTimer (holdOffMs);
}

// Ends the hold without a repaint of its own; points stored meanwhile appear with the next
// repaint.
void FFTDisplay::timerCallback()
{
    repaintHeld = false;
    stopTimer();
}

//==============================================================================
void FFTDisplay::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (curveColour);

    if (scaledBackground.isValid())
    {
        if (scaledBackground.getWidth() != w && w > 0 && h > 0)
            scaledBackground = backgroundImage.rescaled (w, h, juce::Graphics::mediumResamplingQuality);

        g.drawImageAt (scaledBackground, 0, 0);
    }
    else if (fillsBackground)
    {
        g.fillAll (juce::Colours::black);
    }

    auto drawCurve = [this, &g] (const std::vector<float>& ys, juce::Colour colour)
    {
        g.setColour (colour);

        // Starts at the second point, since each line needs the one before it; fewer than two
        // points draw nothing.
        for (int i = 1; i < pointCount; ++i)
            g.drawLine (pointX[(size_t) i - 1], ys[(size_t) i - 1], pointX[(size_t) i], ys[(size_t) i], 1.0f);
    };

    if (spectrumCount == 2)
    {
        // The left curve is drawn first, so the right one lies on top where they cross.
        drawCurve (curveY, juce::Colour (144, 238, 144));
        drawCurve (curve2Y, juce::Colour (240, 128, 128));
    }
    else
    {
        drawCurve (curveY, curveColour);
    }

    if (axisSwitchEnabled)
    {
        g.setFont (SharedFont::makeFont (12.0f, false));
        g.setColour (juce::Colour (173, 216, 230));
        g.drawSingleLineText (logAxis ? "Log" : "Lin", 2, (int) ((float) h - 2.0f));
    }
}

// The switch is the bottom-left corner where paint puts the label: in a view 200 pixels high, x
// below 20 and y from 181.
void FFTDisplay::mouseDown (const juce::MouseEvent& e)
{
    // The new axis applies from the next spectrum; the label changes at once.
    if (axisSwitchEnabled && e.x < 20 && e.y > getHeight() - 20)
    {
        logAxis = ! logAxis;
        repaint();
    }
}
