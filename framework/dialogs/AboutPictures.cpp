/*
 * Draws two pictures with vector calls and hands them out through JUCE's image cache. Each public
 * function passes its key and its drawing function to cached, which runs the drawing only when the
 * cache has no picture under that key.
 */
#include "AboutPictures.h"

#include "../gui/SharedFont.h"

namespace
{
// Keys of the pictures in the image cache.
constexpr juce::int64 backgroundKey = 0x5472764162743031;
// The two keys must differ: cached looks a picture up by key alone, so a shared key would return
// whichever was drawn first for both.
constexpr juce::int64 logoKey = 0x5472764c676f3031;

juce::Image cached (juce::int64 key, juce::Image (*draw)())
{
    auto image = juce::ImageCache::getFromHashCode (key);

    if (! image.isValid())
    {
        // A miss can happen again later, since the cache may drop pictures that nobody holds. The
        // drawing functions must therefore give the same result each time.
        image = draw();
        juce::ImageCache::addImageToCache (image, key);
    }

    return image;
}

// Echoes fading away from a source: what the suite's effects do to a sound.
void drawEchoes (juce::Graphics& g, juce::Point<float> centre, float firstRadius, float spacing, int count, juce::Colour colour)
{
    for (int i = 0; i < count; ++i)
    {
        const auto radius = firstRadius + spacing * (float) i;
        // The first ring keeps the full alpha and the last keeps 1/count: with nine rings, the
        // ninth is drawn at 1/9.
        g.setColour (colour.withMultipliedAlpha (1.0f - (float) i / (float) count));
        g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, 1.5f);
    }
}

juce::Image drawBackground()
{
    juce::Image image (juce::Image::RGB, 530, 300, true);
    juce::Graphics g (image);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff123a46), 0.0f, 0.0f, juce::Colour (0xff05080c), 0.0f, 300.0f, false));
    g.fillAll();

    // Radii run from 18 to 18 + 8 × 22 = 194, so the outer rings are cut off by the picture's
    // edges.
    drawEchoes (g, { 430.0f, 120.0f }, 18.0f, 22.0f, 9, juce::Colour (0xff5fc4d8));
    drawEchoes (g, { 430.0f, 120.0f }, 8.0f, 44.0f, 5, juce::Colour (0xffd8a45f));

    g.setColour (juce::Colour (0xfff2f2f2));
    g.setFont (SharedFont::makeFont (34.0f, true));
    g.drawText ("Trevant Tools", 160, 10, 300, 40, juce::Justification::centredLeft);

    g.setColour (juce::Colour (0xff9fd3de));
    g.setFont (SharedFont::makeFont (13.0f, false));
    g.drawText ("real-time audio effects", 162, 72, 300, 18, juce::Justification::centredLeft);

    return image;
}

juce::Image drawLogo()
{
    constexpr float size = 92.0f;
    // ARGB keeps the corners outside the disc transparent.
    juce::Image image (juce::Image::ARGB, (int) size, (int) size, true);
    juce::Graphics g (image);

    g.setColour (juce::Colour (0xff123a46));
    g.fillEllipse (2.0f, 2.0f, size - 4.0f, size - 4.0f);
    g.setColour (juce::Colour (0xff5fc4d8));
    g.drawEllipse (2.0f, 2.0f, size - 4.0f, size - 4.0f, 3.0f);

    // A T whose stem casts three fading echoes.
    g.setColour (juce::Colour (0xfff2f2f2));
    g.fillRect (24.0f, 24.0f, 44.0f, 9.0f);
    g.fillRect (41.0f, 24.0f, 10.0f, 44.0f);

    for (int i = 1; i <= 3; ++i)
    {
        g.setColour (juce::Colour (0xffd8a45f).withMultipliedAlpha (1.0f - 0.25f * (float) i));
        // Each bar starts 4 lower and is 4 shorter, so all end at y = 68 like the stem: 44 + 24
        // for the first, 52 + 16 for the third.
        g.fillRect (51.0f + 7.0f * (float) i, 40.0f + 4.0f * (float) i, 3.0f, 28.0f - 4.0f * (float) i);
    }

    return image;
}
} // namespace

juce::Image AboutPictures::background()
{
    return cached (backgroundKey, drawBackground);
}

juce::Image AboutPictures::logo()
{
    return cached (logoKey, drawLogo);
}
