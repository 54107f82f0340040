#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the resonant filter bank's editor, drawn in code at the
    sizes the layout was made for. Each call draws a new image. */
struct KelvanePictures
{
    /** The dark textured ground of the pad and of the filter view, 209 × 99, opaque. */
    static juce::Image background();

    /** The product's wordmark, 101 × 25, transparent around the lettering. */
    static juce::Image productWordmark();

    /** The maker's logo, 80 × 80, opaque; also the About button's picture. */
    static juce::Image makerLogo();
};
