/*
 * Draws the editor's pictures into new images with JUCE, taking shared colours, the bold font and
 * two ready pictures from SuitePictures and SharedFont. The functions are independent of each
 * other. Within each one, later drawing covers earlier drawing, so the background comes first.
 */
#include "ZintarPictures.h"

#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"

juce::Image ZintarPictures::familyWordmark()
{
    return SuitePictures::makerLogo();
}

juce::Image ZintarPictures::productWordmark()
{
    juce::Image image (juce::Image::ARGB, 176, 26, true);
    juce::Graphics g (image);

    g.setFont (SharedFont::makeFont (21.0f, true));
    // The shadow sits one pixel right and down and must be drawn before the lettering that covers
    // it.
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawText ("Zintar", 1, 1, 176, 26, juce::Justification::centred, false);
    g.setColour (SuitePictures::ink);
    g.drawText ("Zintar", 0, 0, 176, 26, juce::Justification::centred, false);
    return image;
}

juce::Image ZintarPictures::makerLogo()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SuitePictures::fillVertical (g, bounds, juce::Colour (0xff22324f), juce::Colour (0xff06080f));

    // Five combs: the teeth of a harmonic series, one row each.
    for (int comb = 0; comb < 5; ++comb)
    {
        // Rows start at y = 14 and the last ends at 70. Spacing grows from 6 to 14 pixels, so the
        // first row has 11 teeth and the last 5, while the opacity falls from 1 to 0.4.
        const auto y = 14.0f + 12.0f * (float) comb;
        const auto spacing = 6.0f + 2.0f * (float) comb;
        g.setColour (SuitePictures::teal.withMultipliedAlpha (1.0f - 0.15f * (float) comb));

        for (auto x = 8.0f; x < 72.0f; x += spacing)
            g.fillRect (x, y, 1.5f, 8.0f);
    }

    g.setColour (SuitePictures::amber);
    g.drawRect (bounds.reduced (3.0f), 1.0f);
    return image;
}

juce::Image ZintarPictures::makerMark()
{
    return SuitePictures::badge ("5 x 2");
}

juce::Image ZintarPictures::meterGradient()
{
    juce::Image image (juce::Image::RGB, 8, 127, true);
    juce::Graphics g (image);
    juce::ColourGradient gradient (juce::Colour (0xffff2020), 0.0f, 0.0f, juce::Colour (0xff20c040), 0.0f, 127.0f, false);
    // Yellow sits 30 % of the way down, at about y = 38.
    gradient.addColour (0.3, juce::Colour (0xffffe020));
    g.setGradientFill (gradient);
    g.fillAll();
    return image;
}

juce::Image ZintarPictures::spectrumBackground()
{
    juce::Image image (juce::Image::RGB, 343, 150, true);
    juce::Graphics g (image);
    juce::ColourGradient gradient (juce::Colour (0xff081226), 0.0f, 0.0f, juce::Colour (0xff081226), 0.0f, 150.0f, false);
    // Both ends share one colour, so this stop alone makes the middle lighter.
    gradient.addColour (0.5, juce::Colour (0xff1c3464));
    g.setGradientFill (gradient);
    g.fillAll();

    // Faint lines every 12 dB of the 96 the view spans.
    for (int i = 1; i < 8; ++i)
    {
        g.setColour (juce::Colours::white.withAlpha (0.06f));
        // One line per 150 ÷ 8 = 18.75 pixels; the loop leaves out the top and bottom edges.
        g.fillRect (0.0f, 150.0f * (float) i / 8.0f, 343.0f, 1.0f);
    }

    return image;
}
