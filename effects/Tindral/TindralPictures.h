#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the frequency remapper's editor, drawn in code at the
    sizes the layout was made for (the maker's logo, the title and the
    badge are the suite's). Each call draws a new image. */
struct TindralPictures
{
    /** The picture of the About button, 80 × 80, opaque. */
    static juce::Image aboutArt();

    /** The ground of the curve editor, 158 × 157, opaque: a dark gradient
        with a faint diagonal, stretched to the editor's size. */
    static juce::Image curveBackground();
};
