/*
 * Turns a spectrum into a strip of coloured lines. setBoundsAndAllocate fixes the number of cells,
 * setSpectrum stores a palette index from 0 to 255 in each, and paint looks the colours up in the
 * palette that mouseDown last selected.
 */
#include "TindralView.h"

#include <cmath>

namespace
{
struct Key
{
    int index;
    juce::uint8 r, g, b;
};

// Interpolates linearly between neighbouring keys, whose indices must rise strictly because their
// difference is a divisor. Each pair fills up to but not including its right key, so a last key at
// 256 is needed to reach entry 255.
TindralView::Palette makePalette (std::initializer_list<Key> keys)
{
    TindralView::Palette palette;
    const auto* a = keys.begin();

    for (const auto* b = a + 1; b != keys.end(); ++a, ++b)
    {
        const auto f = (float) (1.0 / (b->index - a->index));

        for (int i = a->index; i < b->index && i < 256; ++i)
        {
            const auto t = (float) i * f - (float) a->index * f;
            // The cast drops the fraction; halfway between 0 and 248 gives about 124.
            const auto mix = [t] (juce::uint8 from, juce::uint8 to)
            { return (juce::uint8) (int) ((float) to * t + (float) from * (1.0f - t)); };
            palette[(size_t) i] = juce::Colour (mix (a->r, b->r), mix (a->g, b->g), mix (a->b, b->b));
        }
    }

    return palette;
}
} // namespace

TindralView::TindralView() : juce::Component ("noName")
{
    for (int i = 0; i < 256; ++i)
        palettes[0][(size_t) i] = juce::Colour ((juce::uint8) i, (juce::uint8) i, (juce::uint8) i);

    palettes[1] = makePalette ({ { 0, 0, 0, 0 }, { 180, 248, 0, 0 }, { 256, 248, 194, 0 } });
    palettes[2] = makePalette ({ { 0, 0, 0, 0 }, { 60, 0, 0, 194 }, { 120, 0, 194, 0 }, { 180, 194, 194, 0 }, { 256, 248, 0, 0 } });
    palettes[3] = makePalette ({ { 0, 0, 0, 0 }, { 180, 0, 0, 248 }, { 256, 0, 194, 248 } });
}

TindralView::~TindralView() = default;

void TindralView::setBoundsAndAllocate (int x, int y, int w, int h)
{
    setBounds (x, y, w, h);
    vertical = h > w;
    levels.assign ((size_t) juce::jmax (0, juce::jmax (w, h)), 0.0f);
}

void TindralView::setSpectrum (const float* data, int count)
{
    const auto cells = (int) levels.size();

    if (cells == 0 || data == nullptr || count <= 0)
        return;

    const auto scale = (float) (1.0 / (count * 60.0));

    for (int i = 0; i < cells; ++i)
    {
        // Both ends are inclusive, so neighbouring cells share a bin and a cell still covers one
        // when there are more cells than bins. With 8 bins in 4 cells, cell 1 takes bins 2 to 4.
        const auto lo = (int) ((float) i * (float) count / (float) cells);
        const auto hi = juce::jmin (count - 1, (int) ((float) (i + 1) * (float) count / (float) cells));
        auto m = 0.0f;

        for (int j = lo; j <= hi; ++j)
            m = juce::jmax (m, std::abs (data[j] * scale));

        // Maps 0 dB to 1 and −96 dB to 0; silence is handled apart to avoid dividing by zero.
        const auto level = m != 0.0f ? 1.0f - 10.0f * std::log10 (1.0f / m) / 96.0f : 0.0f;
        // The limits keep the value a valid palette index for paint. For m = 0.0001 (−40 dB) level
        // is about 0.583, which gives 154.
        levels[(size_t) i] = (float) (int) juce::jlimit (0.0f, 255.0f, (level * 1.25f - 0.125f) * 256.0f);
    }

    // The last cell is forced to entry 0, black in all four palettes, whatever its bins hold.
    levels[(size_t) cells - 1] = 0.0f;
    repaint();
}

void TindralView::mouseDown (const juce::MouseEvent&)
{
    currentPalette = (currentPalette + 1) % numPalettes;
}

void TindralView::paint (juce::Graphics& g)
{
    const auto& palette = palettes[(size_t) currentPalette];
    const auto w = (float) getWidth(), h = (float) getHeight();

    for (size_t i = 0; i < levels.size(); ++i)
    {
        g.setColour (palette[(size_t) levels[i]]);
        const auto at = (float) i;

        if (vertical)
            g.drawLine (0.0f, h - at - 1.0f, w, h - at - 1.0f, 2.0f);
        else
            g.drawLine (at, 0.0f, at, h, 2.0f);
    }

    g.setColour (juce::Colours::white);

    if (vertical)
        g.drawFittedText ("o u t p u t", 0, 2, getWidth() - 2, getHeight() - 2, juce::Justification::centredTop, 12, 1.0f);
    else
        g.drawText ("input ", 0, 2, getWidth(), getHeight() - 4, juce::Justification::centredRight, false);
}
