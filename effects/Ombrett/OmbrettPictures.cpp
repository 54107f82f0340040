/*
 * Supplies the effect's bitmaps, either passed on from SuitePictures or painted here at fixed
 * pixel sizes. The painted ones start from a cleared image and lay the background down first,
 * because later strokes cover earlier ones. Nothing is kept between calls.
 */
#include "OmbrettPictures.h"

#include <cmath>

#include "gui/SuitePictures.h"

namespace
{
// A spectrum drifting towards another: the effect's own picture of a sound.
void drawDrift (juce::Graphics& g, juce::Rectangle<float> area, int curves)
{
    for (int c = 0; c < curves; ++c)
    {
        juce::Path p;
        const auto shift = (float) c * 4.0f;
        // The path starts on the bottom edge, so the point at i = 0 adds an upright stroke before
        // the curve.
        p.startNewSubPath (area.getX() + shift, area.getBottom());

        for (int i = 0; i <= 24; ++i)
        {
            const auto t = (float) i / 24.0f;
            // The factor 1 - t damps the ripple, so the curves settle at 0.5 on the right and stay
            // within 0 … 1.
            const auto peak = 0.5f + 0.5f * std::sin (t * 11.0f + (float) c * 0.7f) * (1.0f - t);
            p.lineTo (area.getX() + shift + t * (area.getWidth() - shift), area.getBottom() - shift - peak * (area.getHeight() - shift) * 0.8f);
        }

        // Four curves fade through 1, 0.75, 0.5 and 0.25; a fifth would be invisible.
        g.setColour (SuitePictures::teal.withMultipliedAlpha (1.0f - 0.25f * (float) c));
        g.strokePath (p, juce::PathStrokeType (1.2f));
    }
}
} // namespace

juce::Image OmbrettPictures::logo()
{
    return SuitePictures::makerLogo();
}

juce::Image OmbrettPictures::footer()
{
    return SuitePictures::title ("Ombrett", 146, 24);
}

juce::Image OmbrettPictures::footerSmall()
{
    return SuitePictures::badge ("2 x 2");
}

juce::Image OmbrettPictures::aboutArt()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SuitePictures::fillVertical (g, bounds, juce::Colour (0xff1d3552), SuitePictures::night);
    drawDrift (g, bounds.reduced (8.0f), 4);
    return image;
}

juce::Image OmbrettPictures::levelMeter()
{
    juce::Image image (juce::Image::RGB, 13, 192, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xffe04030), 0.0f, juce::Colour (0xff40c060), 192.0f));
    g.fillAll();

    // A dB ruler of twelfths.
    for (int i = 1; i < 12; ++i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.25f));
        // 192 rows / 12 = 16, so the marks fall on rows 16 to 176 and both ends stay unmarked.
        g.fillRect (0, i * 16, 13, 1);
    }

    return image;
}

juce::Image OmbrettPictures::cpuMeter()
{
    juce::Image image (juce::Image::RGB, 75, 10, true);
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff40a0d0), 0.0f, 0.0f, juce::Colour (0xffe08030), 75.0f, 0.0f, false));
    g.fillAll();
    return image;
}

juce::Image OmbrettPictures::padThumb()
{
    // The alpha channel leaves the corners around the ring transparent.
    juce::Image image (juce::Image::ARGB, 14, 14, true);
    juce::Graphics g (image);
    g.setColour (SuitePictures::ink);
    // The ring is centred on 7, 7 and its stroke reaches from 0.5 to 13.5, so it just fits the 14
    // pixels.
    g.drawEllipse (1.5f, 1.5f, 11.0f, 11.0f, 2.0f);
    g.setColour (SuitePictures::teal);
    g.fillEllipse (5.0f, 5.0f, 4.0f, 4.0f);
    return image;
}
