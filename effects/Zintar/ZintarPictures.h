#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the comb bank's editor, drawn in code at the sizes the
    layout was made for. Each call draws a new image. */
struct ZintarPictures
{
    /** The product family's wordmark, 127 × 26, transparent around the lettering. */
    static juce::Image familyWordmark();

    /** The product's wordmark, 176 × 26, transparent around the lettering. */
    static juce::Image productWordmark();

    /** The maker's logo, 80 × 80, opaque: the About button's picture. */
    static juce::Image makerLogo();

    /** The small mark beside the family's wordmark, 31 × 14. */
    static juce::Image makerMark();

    /** The output meter's scale, 8 × 127: green at the bottom through
        yellow to red at the top. */
    static juce::Image meterGradient();

    /** The spectrum view's ground, 343 × 150: dark blue, lighter in the middle. */
    static juce::Image spectrumBackground();
};
