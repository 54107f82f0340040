/*
 * Turns small numbers into marking colours and back again. A highlight mark stores only its
 * current colour and a pointer to its palette; the index is searched for afresh whenever it is
 * asked for. A palette must therefore outlive its marks, which the function-local statics here do,
 * and needs distinct, non-transparent colours, or an index would not survive the round trip.
 */
#include "WidgetColours.h"

juce::Colour WidgetColours::agitationColour (int generator) noexcept
{
    static const juce::uint32 colours[] = { 0xffff0000, 0xffffff00, 0xff008000, 0xff6495ed };

    if (generator < 1 || generator > 4)
        return juce::Colour (0x00000000);

    // Generators count from 1, so generator 1 takes entry 0; the range check above keeps the index
    // inside the table.
    return juce::Colour (colours[generator - 1]);
}

const HighlightPalette& hostHighlightPalette() noexcept
{
    static const HighlightPalette palette { juce::Colour (0xffff0000), juce::Colour (0xff6495ed), juce::Colour (0xff90ee90), juce::Colour (0xffffff00) };
    return palette;
}

const HighlightPalette& imageButtonHighlightPalette() noexcept
{
    static const HighlightPalette palette { juce::Colour (0xffff0000), juce::Colour (0xff0000ff), juce::Colour (0xff008000), juce::Colour (0xffffff00) };
    return palette;
}

int highlightIndexOf (juce::Colour colour, const HighlightPalette& palette) noexcept
{
    for (int i = 0; i < (int) palette.size(); ++i)
        if (palette[(size_t) i] == colour)
            return i;

    // One past the last index, which HighlightColour::get reads as off; the transparent colour of
    // a cleared mark ends up here.
    return 4;
}

void HighlightColour::set (bool on, int index) noexcept
{
    if (! on)
        colour = juce::Colour (0x00000000);
    else if (index >= 0 && index < (int) palette->size())
        colour = (*palette)[(size_t) index];
}

void HighlightColour::get (bool& on, int& index) const noexcept
{
    index = highlightIndexOf (colour, *palette);
    on = index < 4;
}

void HighlightColour::paintFrame (juce::Graphics& g, juce::Rectangle<int> area) const
{
    if (! isOn())
        return;

    g.setColour (colour);
    g.drawRect (area, 1);
}
