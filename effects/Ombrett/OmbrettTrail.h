#pragma once

#include <array>
#include <juce_graphics/juce_graphics.h>

/*  The picture of the spectral drift display, apart from any window: the
    newest spectrum as a filled curve over a trail of the earlier curves,
    which slides one pixel right and four down and fades a little at every
    frame drawn. Everything is drawn on two 512 × 512 images, so that the
    display only copies the trail into its own painting.

    The curve spans 60 dB: a power at or above the normalisation 12 / n^1.85
    (n the bin count) is at the top, 60 dB below it at the bottom. The bins
    are reduced to 512 columns by the maximum of each column's bins, placed
    at x = 512 (i / 512)^0.4, so that the low bins take the left part.

    One thread at a time (the display's message thread, or its painting
    with the message thread locked); nothing here allocates after
    construction.
*/
class OmbrettTrail
{
public:
    static constexpr int size = 512;
    static constexpr int numColumns = 512;

    /** The outline colours, all at alpha 0.2: 0 … 2 while the drift runs
        (one per new target, in turn), 3 for the fill and the outline while
        it does not. */
    static juce::Colour outlineColour (int index) noexcept;

    OmbrettTrail();

    /** The curve from the power of each of binCount bins (power[k], k below
        binCount): the columns' heights and the outline, drawn into the
        curve image in outline colour outlineIndex (3 while the drift is
        off). A count below 1 or a null array gives the empty curve. */
    void setSpectrum (const float* power, int binCount, int outlineIndex);

    /** One frame of the trail: the trail moved by (1, 4), faded by black of
        alpha 0.04, and the newest curve drawn over it. */
    void advance();

    /** The trail stretched into an area of a graphics context. */
    void drawInto (juce::Graphics& g, juce::Rectangle<int> area) const;

    /** The heights back at the bottom edge, as after a new layout. */
    void resetCurve();

    static int columnX (int column) noexcept;
    float getCurveHeight (int column) const noexcept { return curveHeights[(size_t) juce::jlimit (0, numColumns - 1, column)]; }

    /** The normalisation of a spectrum of n bins: 12 / n^1.85. */
    static float normalisation (int binCount) noexcept;

    /** The bins a column takes, both ends included (neighbours share their
        boundary bin), within 0 … binCount − 1. */
    static juce::Range<int> columnBins (int column, int binCount) noexcept;

    const juce::Image& getHistory() const noexcept { return historyImage; }
    const juce::Image& getCurve() const noexcept { return curveImage; }

private:
    juce::Image historyImage, curveImage, movedHistory;
    juce::Graphics historyGraphics, curveGraphics, movedGraphics;
    std::array<float, numColumns> curveHeights {};
    juce::Path curvePath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrettTrail)
};
