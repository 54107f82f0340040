#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the moving-source effect's editor, drawn in code at the
    sizes the layout was made for (the maker's logo and the badge are the
    suite's). Each call draws a new image. */
struct DravikPictures
{
    /** The product title, 127 × 23, transparent around the lettering. */
    static juce::Image title();

    /** The picture of the About button, 80 × 80, opaque. */
    static juce::Image aboutArt();

    /** The ground of the position pad, 210 × 112, opaque: a dark brown texture. */
    static juce::Image padBackground();

    /** The markers of the two sources on the pad, 16 × 16 with alpha: a red
        disc for source 1, a green one for source 2. */
    static juce::Image sourceMarker (int source);
};
