#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

/** A thin strip along one axis of the curve editor that shows a spectrum as
    one coloured line per pixel: vertical (low frequencies at the bottom)
    when taller than wide, else horizontal. A click moves on to the next of
    four palettes. Message thread only.
*/
class TindralView : public juce::Component
{
public:
    static constexpr int numPalettes = 4;
    using Palette = std::array<juce::Colour, 256>;

    TindralView();
    ~TindralView() override;

    /** Places the strip and makes one cell per pixel along its length, all 0. */
    virtual void setBoundsAndAllocate (int x, int y, int w, int h);

    /** Turns count bin powers (as the effect publishes them, not
        normalised) into the cells' colour indices and repaints; a cell
        shows the loudest bin it covers. Nothing before the cells exist. */
    virtual void setSpectrum (const float* data, int count);

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    const std::vector<float>& getLevels() const noexcept { return levels; }
    int getPaletteIndex() const noexcept { return currentPalette; }
    const Palette& getPalette (int i) const noexcept { return palettes[(size_t) i]; }

private:
    std::vector<float> levels;
    std::array<Palette, numPalettes> palettes;
    int currentPalette = 1;
    bool vertical = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TindralView)
};
