#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures that every effect's editor shows alike, drawn in code at the
    sizes the layouts were made for. Each call draws a new image. */
struct SuitePictures
{
    /** The maker's logo, 127 × 26, transparent around the lettering. */
    static juce::Image makerLogo();

    /** The channel badge beside the logo, 31 × 14, with its short text. */
    static juce::Image badge (const juce::String& text);

    /** An effect's name as its title, width × height, in the suite's ink
        over a soft shadow, transparent around the lettering. */
    static juce::Image title (const juce::String& name, int width, int height);

    /** Strokes a sine of so many cycles across an area, its swing fading
        by the given share from the left edge to the right. */
    static void strokeWave (juce::Graphics& g, juce::Rectangle<float> area, float cycles, float fade, juce::Colour colour, float thickness);

    /** Fills an area with a vertical gradient from top to bottom. */
    static void fillVertical (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom);

    // The colours of the suite's pictures.
    static const juce::Colour ink, amber, teal, night;
};
