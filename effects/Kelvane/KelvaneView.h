#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

/** The filter view of the resonant filter bank: over a background picture,
    one vertical line per filter at the filter's frequency on the eight-octave
    scale, as high and as opaque as the filter has lately been loud. The main
    component feeds it the processor's display data every 50 ms.
*/
class KelvaneView : public juce::Component
{
public:
    static constexpr int maxFilters = 128;

    /** The name is not used; the owner names the view. */
    explicit KelvaneView (const juce::String& name);

    /** The picture becomes the source (a private copy) and is drawn at its
        own size until the next setBoundsAndLayout. */
    void setImage (const juce::Image& image);

    /** Sets the bounds and rescales the source picture to them. Painting
        never rescales. */
    void setBoundsAndLayout (int x, int y, int width, int height);

    /** Takes count positions (normalised frequencies) and levels (peak
        magnitudes); a level above 0 becomes a brightness of 20 log10 (level)
        ÷ 50 + 1 within 0 … 1, a level of 0 or less keeps the brightness there
        was. Repaints. A count outside 0 … maxFilters is limited to it. */
    void setFilters (const float* positions, const float* levels, int count);

    int getFilterCount() const noexcept { return count; }
    float getPosition (int i) const noexcept { return positions[(size_t) juce::jlimit (0, maxFilters - 1, i)]; }
    float getBrightness (int i) const noexcept { return levels[(size_t) juce::jlimit (0, maxFilters - 1, i)]; }
    const juce::Image& getDrawnImage() const noexcept { return drawnImage; }

    void paint (juce::Graphics& g) override;

    /** Light goldenrod yellow. */
    static constexpr juce::uint32 lineColour = 0xfffafad2;

private:
    juce::Image sourceImage, drawnImage;
    int count = maxFilters;
    std::array<float, maxFilters> positions {};
    std::array<float, maxFilters> levels {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KelvaneView)
};
