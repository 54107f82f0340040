/*
 * Draws the suite's shared artwork at run time with JUCE graphics calls. The title, logo and badge
 * functions each make a cleared ARGB image, paint into it through a local Graphics and return it,
 * so whatever is not painted stays transparent. The wave and gradient functions paint straight
 * into the caller's Graphics instead and change its current colour or fill. Nothing is cached
 * between calls; the constant colours are all that the functions share.
 */
#include "SuitePictures.h"

#include "SharedFont.h"

#include <cmath>

const juce::Colour SuitePictures::ink (0xfff2f2f2);
const juce::Colour SuitePictures::amber (0xffd8a45f);
const juce::Colour SuitePictures::teal (0xff5fc4d8);
const juce::Colour SuitePictures::night (0xff10262e);

void SuitePictures::fillVertical (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, area.getX(), area.getY(), bottom, area.getX(), area.getBottom(), false));
    g.fillRect (area);
}

juce::Image SuitePictures::title (const juce::String& name, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);

    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.setFont (SharedFont::makeFont (20.0f, true));
    // The shadow goes down first, one pixel right and down, so that the ink drawn next covers all
    // but its edge.
    g.drawText (name, 1, 1, width, height, juce::Justification::centred, false);
    g.setColour (ink);
    g.drawText (name, 0, 0, width, height, juce::Justification::centred, false);
    return image;
}

void SuitePictures::strokeWave (juce::Graphics& g, juce::Rectangle<float> area, float cycles, float fade, juce::Colour colour, float thickness)
{
    juce::Path wave;
    // The step count is fixed whatever the number of cycles: 4 cycles get 24 segments each, and
    // many more cycles would look angular.
    const auto steps = 96;

    for (int i = 0; i <= steps; ++i)
    {
        const auto t = (float) i / (float) steps;
        const auto x = area.getX() + t * area.getWidth();
        // The swing shrinks linearly: with a height of 40 and a fade of 0.5 it is 20 at the left
        // edge and 10 at the right. The sine is subtracted because y grows downwards, so a wave
        // with positive cycles first rises.
        const auto y = area.getCentreY() - 0.5f * area.getHeight() * (1.0f - fade * t) * std::sin (juce::MathConstants<float>::twoPi * cycles * t);

        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }

    g.setColour (colour);
    g.strokePath (wave, juce::PathStrokeType (thickness));
}

juce::Image SuitePictures::makerLogo()
{
    juce::Image image (juce::Image::ARGB, 127, 26, true);
    juce::Graphics g (image);

    // Five strokes fading away: the maker's mark.
    auto height = 20.0f;

    for (int i = 0; i < 5; ++i)
    {
        // The strokes are centred 4.4 apart, at 3.2, 7.6, 12, 16.4 and 20.8, so the last ends at
        // 21.8, clear of the lettering that starts at 26.
        const auto x = 1.0f + 22.0f / 5.0f * ((float) i + 0.5f);
        // The opacity follows the height, 1, 0.72, 0.52, 0.37 and 0.27; the floor of 0.25 would
        // first take effect at a sixth stroke.
        g.setColour (amber.withMultipliedAlpha (juce::jmax (0.25f, height / 20.0f)));
        // Subtracting the height from 23 keeps all the feet on one line while the tops come down.
        g.fillRect (x - 1.0f, 23.0f - height, 2.0f, height);
        height *= 0.72f;
    }

    g.setColour (ink);
    g.setFont (SharedFont::makeFont (15.0f, true));
    g.drawText ("TREVANT", 26, 1, 100, 15, juce::Justification::centredLeft, false);
    g.setColour (teal);
    g.setFont (SharedFont::makeFont (9.0f, false));
    g.drawText ("T O O L S", 27, 15, 100, 10, juce::Justification::centredLeft, false);
    return image;
}

juce::Image SuitePictures::badge (const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, 31, 14, true);
    juce::Graphics g (image);

    g.setColour (juce::Colour (0xff2a2a30));
    // The half-pixel inset lets the 1-pixel outline cover whole pixels and stay inside the image.
    g.fillRoundedRectangle (0.5f, 0.5f, 30.0f, 13.0f, 3.0f);
    g.setColour (amber);
    g.drawRoundedRectangle (0.5f, 0.5f, 30.0f, 13.0f, 3.0f, 1.0f);
    g.setFont (SharedFont::makeFont (9.0f, true));
    g.drawText (text, 0, 0, 31, 14, juce::Justification::centred, false);
    return image;
}
