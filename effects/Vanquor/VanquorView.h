#pragma once

#include "FFTDisplay.h"
#include "gui/MyJuceSlider2D.h"

/** The scale and offset pad: the framework's two-dimensional pad, its
    horizontal value the normalised "Freq Shift" and its vertical value the
    normalised "Freq Scale", with a line plot of the effect's output spectrum
    drawn over it by the suite's spectrum display on the linear axis. The
    plot takes no clicks and keeps its own repaint hold-off after each
    relayout, so the pad's wheel and fine-drag timer run on undisturbed.
    The pad does not talk to the effect: its owner feeds it the values and
    the spectrum and turns its moves into parameter changes. Message thread
    only. */
class VanquorView : public MyJuceSlider2D
{
public:
    explicit VanquorView (const juce::String& componentName);
    ~VanquorView() override;

    /** Sets the bounds, lays the pad out and sizes the plot. */
    void setBoundsAndLayout (int x, int y, int width, int height);

    /** The spectrum of bins + 1 values as the spectrum display takes them
        (a value of 200 × bins at the top edge, 96 dB below it at the
        bottom). Nothing is allocated. */
    void setSpectrum (const float* values, int bins);

    void setSpectrumColour (juce::Colour colour);

    const FFTDisplay& getPlot() const noexcept { return plot; }

private:
    FFTDisplay plot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VanquorView)
};
