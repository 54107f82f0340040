#pragma once

#include <array>
#include <juce_graphics/juce_graphics.h>

/** Colours that the suite's widgets share (0xAARRGGBB). */
struct WidgetColours
{
    static constexpr juce::uint32 valueText = 0xffffd79d;
    static constexpr juce::uint32 valueTextOn = 0xff9dd1ff;
    static constexpr juce::uint32 offFill = 0xff808080;
    static constexpr juce::uint32 onFill = 0xff555555;
    static constexpr juce::uint32 lightGrey = 0xffd3d3d3;
    static constexpr juce::uint32 menuBackground = 0xff000000;
    static constexpr juce::uint32 menuText = 0xffffd79d;
    static constexpr juce::uint32 menuHighlight = 0xff8b0000;

    /** The colour of agitation generator 1 … 4; transparent for any other number. */
    static juce::Colour agitationColour (int generator) noexcept;
};

/** The four colours a host may ask a widget to be marked with (index 0 … 3). */
using HighlightPalette = std::array<juce::Colour, 4>;

/** Red, cornflower blue, light green and yellow: the palette of most widgets. */
const HighlightPalette& hostHighlightPalette() noexcept;

/** Red, blue, green and yellow: the palette of the image text button. */
const HighlightPalette& imageButtonHighlightPalette() noexcept;

/** The palette index of a colour: 0 … 3, or 4 when it is not in the palette. */
int highlightIndexOf (juce::Colour colour, const HighlightPalette& palette) noexcept;

/** A widget's highlight mark: transparent when off, else one of its palette's colours. */
class HighlightColour
{
public:
    explicit HighlightColour (const HighlightPalette& paletteToUse = hostHighlightPalette()) noexcept
        : palette (&paletteToUse)
    {
    }

    /** Off clears the mark; on with an index 0 … 3 takes that palette colour;
        on with any other index leaves the mark as it was. */
    void set (bool on, int index) noexcept;

    /** Whether the mark is on, and its palette index (4 when off). */
    void get (bool& on, int& index) const noexcept;

    juce::Colour getColour() const noexcept { return colour; }
    bool isOn() const noexcept { return ! colour.isTransparent(); }

    /** Draws the 1-pixel frame around the area while the mark is on. */
    void paintFrame (juce::Graphics& g, juce::Rectangle<int> area) const;

private:
    const HighlightPalette* palette;
    juce::Colour colour { 0x00000000 };
};
