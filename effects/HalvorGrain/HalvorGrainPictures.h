#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the spatial granulator's editor, drawn in code at the
    sizes the layout was made for. Each call draws a new image. */
struct HalvorGrainPictures
{
    /** The picture of the About button, 80 × 80, opaque. */
    static juce::Image aboutArt();

    /** The marker of the grain-cloud centre, 32 × 32, transparent around it. */
    static juce::Image centreMarker();
};
