#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of MyJuceSlider2D: an optional background image with the thumb
    image over it, and the pad's pixel geometry. */
class MySlider2DLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MySlider2DLookAndFeel();

    /** Draws the background unscaled and the thumb at the pad's values. */
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    int getSliderThumbRadius (juce::Slider&) override { return thumbSize / 2; }

    /** Lays out the geometry for a pad of this size and rescales the background. */
    void updateLayout (int width, int height);

    /** Stores the background without rescaling it. */
    void setBackgroundImage (const juce::Image& image);

    /** The thumb; its width becomes the thumb size at the next layout's geometry. */
    void setThumbImage (const juce::Image& image);

    /** The thumb centre of a pair of values, in pad pixels. */
    juce::Point<float> thumbCentreOf (double x, double y) const noexcept;

    /** The built-in 16 × 16 thumb: a grey shaded ball, drawn once and kept in JUCE's image cache. */
    static juce::Image builtInThumb();

    juce::Image thumbImage;
    juce::Image backgroundSource, background;
    int thumbSize = 16;
    int thumbOffsetX = 8, thumbOffsetY = 8;
    int rangeWidth = 1, rangeHeight = 1;
};
