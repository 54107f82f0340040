#pragma once

#include <juce_graphics/juce_graphics.h>

/** The About window's pictures, drawn in code and kept in JUCE's image cache. */
struct AboutPictures
{
    /** The background: 530 × 300, dark, with the product name. */
    static juce::Image background();

    /** The logo: a square of 92 × 92, meant to be drawn at half size. */
    static juce::Image logo();
};
