#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the multi-tap delay's editor, drawn in code at the sizes
    the layout was made for. Each call draws a new image. */
struct TessilsPictures
{
    /** The maker's logo, 127 × 26, transparent around the lettering. */
    static juce::Image logo();

    /** The product title, 107 × 23, transparent around the lettering. */
    static juce::Image title();

    /** The picture of the About button, 80 × 80, opaque. */
    static juce::Image aboutArt();

    /** The channel badge beside the logo, 31 × 14. */
    static juce::Image badge();

    /** The ground of the tap-window pad, 212 × 102, opaque. */
    static juce::Image padBackground();

    /** The ground of the tap display, 211 × 46, opaque. */
    static juce::Image displayBackground();
};
