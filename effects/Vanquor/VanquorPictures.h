#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the spectral transposer's editor, drawn in code at the
    sizes the layout was made for (the maker's logo and the badge are the
    suite's). Each call draws a new image. */
struct VanquorPictures
{
    /** The product title, 85 × 24, transparent around the lettering. */
    static juce::Image title();

    /** The picture of the About button, 80 × 80, opaque. */
    static juce::Image aboutArt();

    /** The ground of the scale and offset pad, 341 × 147, opaque: a dark
        blue gradient. */
    static juce::Image padBackground();

    /** The pad's thumb, 32 × 32: a small axis cross, scale upwards and
        shift to the right. */
    static juce::Image padThumb();
};
