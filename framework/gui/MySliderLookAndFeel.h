#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of MyJuceSlider: a 2-pixel track, darker on the value side, an
    optional thumb image, a highlight mark and a range marker. It draws with
    its own members only; the slider's colour identifiers do not change it.
    It also keeps the track geometry that the slider's drag code reads. */
class MySliderLookAndFeel : public juce::LookAndFeel_V2
{
public:
    MySliderLookAndFeel();

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;

    int getSliderThumbRadius (juce::Slider&) override { return thumbLength / 2; }

    /** A valid image becomes the thumb and the normal thumb; an invalid one is ignored. */
    void setThumbImage (const juce::Image& image);

    /** The thumbs shown for highlight colours red, blue, green, (spare) and yellow. */
    void setHighlightThumbImages (const juce::Image& red, const juce::Image& blue, const juce::Image& green, const juce::Image& spare, const juce::Image& yellow);

    /** Thumb geometry for the slider's orientation, when a thumb image is set. */
    void setDefaultThumb (juce::Slider& slider);

    /** The marker's ends as fractions of the track; a from of exactly -1 hides it. */
    void setRangeMarker (float from, float to);
    void setRangeMark (float from, float to) { setRangeMarker (from, to); }

    /** Off clears the mark; on with an index 0 … 3 shows that colour (and its
        thumb image); any other index with on changes nothing. */
    void setHighlight (bool on, int index);
    void getHighlight (bool& on, int& index) const;

    /** Writes the track start and length from the slider's layout. */
    void updateTrackGeometry (juce::Slider& slider);

    juce::Colour trackColour { 0xffc8c8c8 };
    juce::Colour valueColour { 0xff555555 };
    juce::Colour trackColourDisabled;
    juce::Colour valueColourDisabled;
    juce::Colour rangeColour { 0xffd3d3d3 };

    juce::Image thumbImage, normalThumbImage;
    juce::Image highlightThumbImages[5];

    int thumbLength = 0;
    int thumbWidth = 0, thumbHeight = 0;
    int thumbCrossCentre = 0;
    int trackStart = 0, trackLength = 100;
    bool noThumbImage = true;

    juce::Colour markColour { 0x00000000 };
    bool rangeShown = false;
    float rangeFrom = 0.0f, rangeTo = 0.0f;

private:
    void applyThumbGeometry (bool vertical);
};
