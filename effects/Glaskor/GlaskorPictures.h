#pragma once

#include <juce_graphics/juce_graphics.h>

/** The sound-holding effect's own pictures in its editor, drawn once by the
    main component that shows them (the maker's logo and the channel badge
    are the suite's). */
struct GlaskorPictures
{
    /** The effect's wordmark, 104 × 25, transparent around the lettering. */
    static juce::Image wordmark();

    /** The maker's logo on the About button, 80 × 80, opaque. */
    static juce::Image logo();

    /** The dark red texture of the capture view's looped region, 59 × 47, opaque. */
    static juce::Image selectionTexture();
};
