#pragma once

#include "gui/MyJuceSlider2D.h"

/** The scale and offset pad: the framework's two-dimensional pad, its
    horizontal value the normalised "Freq Shift" and its vertical value the
    normalised "Freq Scale", drawn under a line plot of the effect's output
    spectrum. The pad does not talk to the effect: its owner feeds it the
    values and the spectrum and turns its moves into parameter changes.
    Message thread only. */
class VanquorView : public MyJuceSlider2D
{
public:
    explicit VanquorView (const juce::String& componentName);
    ~VanquorView() override;

    /** Sets the bounds, lays the pad out and sizes the plot. */
    void setBoundsAndLayout (int x, int y, int width, int height);

    /** The output power of bins 0 … bins − 1 (bin 0: DC and Nyquist); the
        top of the plot stands for a power of 20 × bins, the bottom 96 dB
        below it. Nothing is allocated. */
    void setSpectrum (const float* power, int bins);

    void setSpectrumColour (juce::Colour colour);

private:
    juce::Colour spectrumColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VanquorView)
};
