#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A level meter: the owner's image (a colour gradient) up to the level and
    black above it, with an optional red peak line. Vertical when it is
    narrower than it is high. */
class MyJuceVuMeter : public juce::Component
{
public:
    explicit MyJuceVuMeter (const juce::String& componentName);

    /** The meter image; rescaled to the meter at the next setBoundsAndLayout. */
    void setImage (const juce::Image& image);

    /** Sets the bounds and rescales the image to them. */
    void setBoundsAndLayout (int x, int y, int width, int height);

    /** Level and peak in 0 … 1 (a negative peak hides the line); repaints only on a change. */
    void setLevels (float newLevel, float newPeak);

    float getLevel() const noexcept { return level; }
    float getPeak() const noexcept { return peak; }
    bool isVertical() const noexcept { return vertical; }

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    juce::Image meterImage, scaledImage;
    bool vertical = false;
    float level = 0.0f;
    float peak = -1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJuceVuMeter)
};
