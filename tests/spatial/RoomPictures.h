#pragma once

#include <juce_graphics/juce_graphics.h>

/*  What the windowed tests look for in pictures of the room views. */

/** A lit point or speaker of the editors: orange, brighter than the grid's
    greys and greens. */
inline bool isLit (juce::Colour c)
{
    return c.getRed() > 120 && c.getGreen() > 60 && c.getBlue() < c.getGreen() && c.getRed() > c.getGreen();
}

/** A lit speaker of the trajectory view: blue. */
inline bool isBlueLit (juce::Colour c)
{
    return c.getBlue() > 120 && c.getGreen() > 60 && c.getRed() < c.getGreen();
}

/** The red of a trajectory's curve. */
inline bool isRed (juce::Colour c)
{
    return c.getRed() > 150 && c.getGreen() < 50 && c.getBlue() < 50;
}

/** Whether the room's green grid shows anywhere. */
inline bool showsGrid (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2)
            if (image.getPixelAt (x, y).getGreen() > 40 && image.getPixelAt (x, y).getRed() < 60)
                return true;

    return false;
}

/** Whether any pixel of the square of half-width radius about p matches. */
inline bool anyNear (const juce::Image& image, juce::Point<float> p, int radius, bool (*matches) (juce::Colour))
{
    const auto centre = p.roundToInt();

    for (int y = centre.y - radius; y <= centre.y + radius; ++y)
        for (int x = centre.x - radius; x <= centre.x + radius; ++x)
            if (image.getBounds().contains (x, y) && matches (image.getPixelAt (x, y)))
                return true;

    return false;
}

inline int countPixels (const juce::Image& image, bool (*matches) (juce::Colour))
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += matches (image.getPixelAt (x, y)) ? 1 : 0;

    return n;
}
