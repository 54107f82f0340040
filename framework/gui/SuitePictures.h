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

    /** Fills an area with a vertical gradient from top to bottom. */
    static void fillVertical (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom);

    // The colours of the suite's pictures.
    static const juce::Colour ink, amber, teal, night;
};
