#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The band display of one channel of the band-pass filter: a strip over
    the frequency axis that shows its background picture where the filter
    lets the sound through and covers in black what it removes. low and high
    are the band's edges as fractions of the width (positions on the
    normalised frequency scale). Message thread only; no link to the effect.
*/
class MyLorimetView : public juce::Component
{
public:
    explicit MyLorimetView (const juce::String& name);

    /** Keeps the picture and a copy rescaled to the current size. */
    void setImage (const juce::Image& image);

    /** Sets the bounds, then rescales the picture to them, so that painting
        never rescales. */
    void setBoundsAndRescale (int x, int y, int width, int height);

    /** Stores the band and repaints, unless it is the band shown already. */
    void setBand (float low, float high, bool reject);

    float getLow() const noexcept { return low; }
    float getHigh() const noexcept { return high; }
    bool isReject() const noexcept { return reject; }

    void paint (juce::Graphics& g) override;

private:
    void rescale();

    juce::Image image, scaledImage;
    float low = 0.0f, high = 0.0f;
    bool reject = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyLorimetView)
};
