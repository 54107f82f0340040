/*
 * Paints the effect's wordmark, logo and selection texture in code; each call builds a new image
 * and nothing is cached, so a caller should keep the result.
 */
#include "GlaskorPictures.h"

#include <cmath>

#include "gui/SuitePictures.h"

namespace
{
const juce::Colour ice (0xffcdeef8);
const juce::Colour ember (0xffc8463c);
const juce::Colour deep (0xff0d1b26);
} // namespace

juce::Image GlaskorPictures::wordmark()
{
    return SuitePictures::title ("Glaskor", 104, 25);
}

juce::Image GlaskorPictures::logo()
{
    // The RGB format has no alpha channel, which keeps the logo opaque.
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SuitePictures::fillVertical (g, bounds, juce::Colour (0xff24475a), deep);

    // Ice crystals around a held wave.
    for (int arm = 0; arm < 6; ++arm)
    {
        // 1.0472 is about π / 3, so the six arms stand 60 degrees apart; at 30 pixels long they
        // end inside the 80-pixel square.
        const auto angle = (float) arm * 1.0472f;
        g.setColour (ice.withAlpha (0.35f));
        g.drawLine (40.0f, 40.0f, 40.0f + 30.0f * std::cos (angle), 40.0f + 30.0f * std::sin (angle), 1.0f);
    }

    // A frozen wave: a few periods of a fading sine.
    SuitePictures::strokeWave (g, { 10.0f, 24.0f, 60.0f, 32.0f }, 2.5f, 0.6f, ember, 2.0f);
    return image;
}

juce::Image GlaskorPictures::selectionTexture()
{
    juce::Image image (juce::Image::RGB, 59, 47, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff5a1410), 0.0f, 0.0f, juce::Colour (0xff2a0806), bounds.getWidth(), bounds.getHeight(), false));
    g.fillRect (bounds);

    // A faint weave, so that the stretched texture reads as a surface.
    for (int i = -47; i < 59; i += 6)
    {
        g.setColour (ember.withAlpha (0.12f));
        // Each line moves right by the full height of 47, so starting at -47 is needed to cover
        // the lower left corner.
        g.drawLine ((float) i, 0.0f, (float) i + 47.0f, 47.0f, 1.0f);
    }

    return image;
}
