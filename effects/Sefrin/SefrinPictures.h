#pragma once

#include <juce_graphics/juce_graphics.h>

/** The pictures of the equalisers' editors (two channels or one), drawn in
    code at the sizes the layouts were made for (the maker's logo and the
    badge are the suite's). Each call draws a new image. */
struct SefrinPictures
{
    /** The product title, 129 × 24, transparent around the lettering. */
    static juce::Image title();

    /** The picture of the About button, 80 × 80, opaque. */
    static juce::Image aboutArt();

    /** The ground of a curve editor, 345 × 150, opaque: a grey gradient. */
    static juce::Image controlBackground();

    /** A band thumb, 12 × 13: grey for the normal thumb, or the colour of a
        highlight (red, blue, green, yellow). */
    static juce::Image bandThumb (juce::Colour colour);

    /** The grey of the normal thumb. */
    static const juce::Colour thumbGrey;
};
