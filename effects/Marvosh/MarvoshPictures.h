#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the fragment scrambler's editor, drawn in code at the
    sizes the layout was made for (the maker's logo and the badge are the
    suite's). Each call draws a new image. */
struct MarvoshPictures
{
    /** The product title, 147 × 23, transparent around the lettering. */
    static juce::Image title();

    /** The picture of the About button, 80 × 80, opaque. */
    static juce::Image aboutArt();

    /** The ground of the fragment pad, 211 × 143: a dark blue field with a dotted grid. */
    static juce::Image padBackground();

    /** The ground of the delay-window strips, 183 × 14: a shaded bar. */
    static juce::Image viewBackground();
};
