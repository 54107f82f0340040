#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the spectral drift effect's editor, drawn in code at the
    sizes the layout was made for. Each call draws a new image. */
struct OmbrettPictures
{
    /** The maker's logo, 127 × 26, transparent around the lettering. */
    static juce::Image logo();

    /** The product title of the bottom row, 146 × 24. */
    static juce::Image footer();

    /** The channel badge left of the title, 31 × 14. */
    static juce::Image footerSmall();

    /** The picture of the About button, 80 × 80, opaque. */
    static juce::Image aboutArt();

    /** The level meter's scale, 13 × 192, green at the bottom to red at the top. */
    static juce::Image levelMeter();

    /** The processing-load meter's scale, 75 × 10, from left to right. */
    static juce::Image cpuMeter();

    /** The pad's thumb, 14 × 14, a ring transparent around and inside. */
    static juce::Image padThumb();
};
