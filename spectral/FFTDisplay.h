#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

/** The spectrum view of the spectral effects: one or two magnitude spectra
    drawn as polylines, at most one point per pixel column, in decibels over
    96 dB, against a linear or a logarithmic (10-octave) frequency axis, over
    a background image or black. A click in the lower-left corner switches
    the axis, and a small "Lin" or "Log" there shows which one is active.

    A spectrum of B bins is given as B + 1 values (the last column reaches
    bin B). A bin of 200·B draws at the top, 96 dB below it at the bottom;
    values that are not numbers are passed over. Each column takes the peak
    of the bins it covers.

    Owners place it with setDisplayBounds, which starts a 200 ms hold-off
    during which new spectra update the points without repainting, so that
    a stream of spectra does not repaint while the layout changes. A derived
    view calls setDisplayBounds and paint of this class first and draws over
    the result.

    The setters allocate nothing (the point arrays hold 16384 columns, more
    only after a wider bounds change). Message thread only; it keeps no
    reference to the arrays it is given.
*/
class FFTDisplay : public juce::Component,
                   public juce::Timer
{
public:
    static constexpr int initialCapacity = 16384;
    static constexpr int holdOffMs = 200;

    FFTDisplay();
    ~FFTDisplay() override;

    /** Places the view and prepares the points for its width (the y values
        go to the top edge until the next spectrum); no repaint for 200 ms. */
    virtual void setDisplayBounds (int x, int y, int width, int height);

    /** Two spectra of bins + 1 values each, drawn in light green and light
        coral; on both axes a column that starts or ends on the bin of the
        previous point adds no point. */
    virtual void setStereoSpectra (const float* left, const float* right, int bins);

    /** One spectrum of bins + 1 values. On the linear axis every column is a
        point (the first and the last on the bottom edge); on the logarithmic
        axis a column that starts or ends on the bin of the previous point
        adds no point. */
    virtual void setSpectrum (const float* values, int bins);

    /** The picture behind the curves, rescaled to the view. */
    void setBackgroundImage (const juce::Image& image);

    /** The logarithmic axis (on) or the linear one (off, unless set). */
    void setLogAxis (bool on) { logAxis = on; }

    /** The octaves of the logarithmic axis (10 unless set). */
    void setOctaves (float octaves);

    /** Whether the corner click switches the axis and the label is drawn. */
    void setAxisSwitchEnabled (bool enabled);

    /** Whether paint covers the view with black where there is no background
        image (on unless set): a display laid over another component's picture
        turns it off and draws its curves alone. */
    void setFillsBackground (bool fills);

    void setCurveColour (juce::Colour colour) { curveColour = colour; }

    /** The normalised frequency (0 … 1 of the bins) at pixel x, and back. */
    float positionToFrequency (float x) const;
    float frequencyToPosition (float f) const;

    /** frequencyToPosition without the width: 0 … 1 along the axis. */
    float frequencyToProportion (float f) const;

    //==============================================================================
    bool isLogAxis() const noexcept { return logAxis; }
    bool isRepaintHeld() const noexcept { return repaintHeld; }
    int getSpectrumCount() const noexcept { return spectrumCount; }
    int getPointCount() const noexcept { return pointCount; }
    int getCapacity() const noexcept { return (int) pointX.size(); }
    float getPointX (int i) const noexcept { return pointX[(size_t) i]; }
    float getCurveY (int i) const noexcept { return curveY[(size_t) i]; }
    float getCurve2Y (int i) const noexcept { return curve2Y[(size_t) i]; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void timerCallback() override;

protected:
    /** Asks for a repaint after new spectra, unless held. */
    virtual void repaintSpectrum();

private:
    struct Column
    {
        int first, last;
    };

    Column columnBins (int n, int bins) const;

    /** Walks the columns with the skip rule, placing a point at each column
        kept; value (column) writes its y values at pointCount. */
    template <typename Value>
    void forEachDistinctColumn (int bins, Value&& value);
    float columnValue (const float* values, Column column, float scale) const;
    static float scaleFor (int bins);

    int spectrumCount = 1;
    int columnCount = 0;
    int pointCount = 0;
    std::vector<float> curve2Y, curveY, pointX;
    float octaves = 10.0f;
    float octaveSpan = 1024.0f;
    juce::Image backgroundImage, scaledBackground;
    juce::Colour curveColour { 127, 175, 255 };
    bool logAxis = false;
    bool axisSwitchEnabled = true;
    bool fillsBackground = true;
    bool repaintHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFTDisplay)
};
