#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

/** The tap display of the multi-tap delay: one vertical line per tap over a
    background picture, placed at the tap's delay as a fraction of the delay
    line and as high as the tap is loud. The main component feeds it a
    snapshot of the taps every 50 ms.
*/
class MyTessilView : public juce::Component
{
public:
    static constexpr int maxTaps = 128;

    /** The name is not used; the owner names the view. */
    explicit MyTessilView (const juce::String& name);

    /** Keeps copies of the image as the source and as the shown background. */
    void setBackgroundImage (const juce::Image& image);

    /** Sets the bounds and rescales the shown background to one pixel more
        than the view in each direction. Painting never rescales. */
    void setBoundsAndRescale (int x, int y, int width, int height);

    /** Replaces the taps with count positions (fractions of the delay line)
        and heights (0 … 1 of the view) and repaints. A count outside
        0 … maxTaps is limited to it. */
    void setTaps (const float* positions, const float* amplitudes, int count);

    int getTapCount() const noexcept { return tapCount; }
    float getTapPosition (int tap) const noexcept { return positions[(size_t) juce::jlimit (0, maxTaps - 1, tap)]; }
    float getTapAmplitude (int tap) const noexcept { return amplitudes[(size_t) juce::jlimit (0, maxTaps - 1, tap)]; }
    const juce::Image& getShownBackground() const noexcept { return shownBackground; }

    void paint (juce::Graphics& g) override;

    /** Light goldenrod yellow at 80 %. */
    static juce::Colour tapColour() { return juce::Colour (0xfffafad2).withAlpha (0.8f); }

private:
    juce::Image sourceBackground, shownBackground;
    int tapCount = maxTaps;
    std::array<float, maxTaps> positions {};
    std::array<float, maxTaps> amplitudes {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyTessilView)
};
