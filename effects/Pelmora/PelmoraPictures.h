#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the pitch shifter's editor, drawn in code at the sizes
    the layout was made for (the maker's logo and the badge are the
    suite's). Each call draws a new image. */
struct PelmoraPictures
{
    /** The product title, 164 × 22, transparent around the lettering. */
    static juce::Image title();

    /** The picture of the About button, 80 × 80, opaque. */
    static juce::Image aboutArt();

    /** The ground of the transposition pad, 218 × 100, opaque. */
    static juce::Image padBackground();
};
