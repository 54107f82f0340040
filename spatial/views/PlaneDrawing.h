#pragma once

#include <juce_graphics/juce_graphics.h>

#include "layouts/SpeakerLayout.h"

class AlgoDBAP;

/*  What the plane views of the spatial effects draw alike: unit points as
    pixels (y upward), the rectangular and polar grids, a speaker's panning
    gain over the plane, the picture of per-speaker gains or levels, the
    loudspeaker icon and where a speaker's text starts. Free functions over
    the caller's graphics context and images. Message thread (or any thread
    that owns the image).
*/
namespace PlaneDrawing
{
/** The pixel of a unit point in a view of w × h: (w·x, h·(1 − y)). */
inline juce::Point<float> toPixel (float x, float y, float w, float h) noexcept { return { w * x, h * (1.0f - y) }; }

/** The unit point of a pixel in a view of w × h. */
inline juce::Point<float> toUnit (juce::Point<float> pixel, float w, float h) noexcept { return { pixel.x / w, 1.0f - pixel.y / h }; }

/** A weight in dB: 20·log10 of it, −120 for 0 (and for anything not above it). */
float weightToDecibels (float weight) noexcept;

/** A level in dB: −120 below 1e-6, else 20·log10. */
float levelToDecibels (float level) noexcept;

enum class Grid
{
    none,
    rectangular,
    polar
};

/** The grid over a view of w × h in colour, faint lines at alpha 100 and
    the emphasised ones (the middle lines, the circle of radius 0.3, the
    axes) at alpha 200: 19 vertical and horizontal lines 0.05 apart, or 24
    circles 0.05 apart about the centre and 8 lines through it. */
void paintGrid (juce::Graphics& g, float w, float h, Grid grid, juce::Colour colour);

/** The size of a view's gain-map or level image: 512 pixels along the
    view's longer side, the other side in the view's proportions (at least
    one pixel). */
juce::Point<int> imageSizeFor (int viewWidth, int viewHeight) noexcept;

/** Each pixel (i, j) of the image becomes the opaque colour
    (255·√g, 150·g^0.9, 0) of the speaker's gain g at the unit point
    (i / width, 1 − j / height). The DBAP must know the speaker count. */
void renderGainMap (juce::Image& image, const AlgoDBAP& dbap, int speaker, const Speaker* speakers, float spread);

/** The image black, then for each speaker with value v a blue blob of
    radius v^0.8 · √(width · height) / 3 about its pixel, opaque at the
    centre and fading out towards half the radius diagonally. */
void renderLevelImage (juce::Image& image, const Speaker* speakers, int count, const float* values);

/** The loudspeaker outline, a box with a cone opening towards +x, scaled. */
juce::Path makeSpeakerIcon (float scale);

/** The icon turned by angle (radians) and moved to the pixel, filled. */
void fillSpeakerIcon (juce::Graphics& g, const juce::Path& icon, juce::Point<float> pixel, float angle);

/** Where a text beside a pixel starts: its left edge (before, to the left,
    when the pixel lies beyond width − 50, else after it) and its first
    baseline. */
inline juce::Point<float> textStart (juce::Point<float> pixel, float width, float before, float after, float baselineOffset) noexcept
{
    return { pixel.x > width - 50.0f ? pixel.x - before : pixel.x + after, pixel.y + baselineOffset };
}
} // namespace PlaneDrawing
