#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one typeface of the suite's widgets, shared by every instance of a
    process: acquired by each effect instance and released with it. */
class SharedFont
{
public:
    static void acquire();
    static void release();

    /** A font of the shared face at the given height. */
    static juce::Font getFont (float height, int styleFlags = juce::Font::plain);

    /** The typeface name that the shared face resolved to. */
    static juce::String getResolvedTypefaceName();

    /** The number of instances that hold the font. */
    static int getUserCount();
};
