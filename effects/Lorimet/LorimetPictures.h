#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the band-pass filter's editors, drawn in code at the
    sizes the layouts were made for. Each call draws a new image. */
struct LorimetPictures
{
    /** The effect's name as lettering, 141 × 23, transparent around it. */
    static juce::Image title();

    /** The About button's picture, 80 × 80, opaque. */
    static juce::Image logo();

    /** The ground of the pads, 291 × 82, opaque: dark blue to red under a
        fine hexagonal grid. */
    static juce::Image padBackground();

    /** The ground of the band views, 293 × 11, opaque: a bar of colour
        along the frequency axis. */
    static juce::Image bandImage();
};
