/*
 * Paints small fixed-size images in memory and returns them by value, keeping nothing between
 * calls. Each picture drawn here lays an opaque ground first and puts strokes and text over it, so
 * the paint order matters; the lettered title is left wholly to SuitePictures. The two accent
 * colours are shared, so changing one alters both the logo and the frequency bar.
 */
#include "LorimetPictures.h"

#include <cmath>

#include "gui/SharedFont.h"
#include "gui/SuitePictures.h"

namespace
{
const juce::Colour steel (0xff8fb8d8);
const juce::Colour ember (0xffd86a4f);

// A pass band between two slopes: the effect's own picture of a sound.
void drawBand (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, float thickness)
{
    juce::Path band;
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    band.startNewSubPath (x, y + h);
    // Each control point lies level with its nearer end, so the slopes leave the base and meet the
    // flat top without a corner. The path stays open, so no base line is stroked.
    band.cubicTo (x + 0.2f * w, y + h, x + 0.25f * w, y, x + 0.4f * w, y);
    band.lineTo (x + 0.6f * w, y);
    band.cubicTo (x + 0.75f * w, y, x + 0.8f * w, y + h, x + w, y + h);
    g.setColour (colour);
    g.strokePath (band, juce::PathStrokeType (thickness));
}
} // namespace

juce::Image LorimetPictures::title()
{
    return SuitePictures::title ("Lorimet", 141, 23);
}

juce::Image LorimetPictures::logo()
{
    juce::Image image (juce::Image::RGB, 80, 80, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    SuitePictures::fillVertical (g, bounds, juce::Colour (0xff1d3552), juce::Colour (0xff0a0b12));

    // The insets grow from 10 by 18 to 22 by 33, nesting bands from 60 × 44 down to 36 × 14.
    // Dividing by 3 makes the fourth pure ember; another count needs another divisor.
    for (int i = 0; i < 4; ++i)
        drawBand (g, bounds.reduced (10.0f + 4.0f * (float) i, 18.0f + 5.0f * (float) i), steel.interpolatedWith (ember, (float) i / 3.0f), 1.5f);

    g.setColour (SuitePictures::ink);
    g.setFont (SharedFont::makeFont (11.0f, true));
    // The outermost band ends at y = 80 − 18 = 62, just where the text box starts.
    g.drawText ("TREVANT", 0, 62, 80, 14, juce::Justification::centred, false);
    return image;
}

juce::Image LorimetPictures::padBackground()
{
    juce::Image image (juce::Image::RGB, 291, 82, true);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff142a5a), 0.0f, 0.0f, juce::Colour (0xff5a1420), bounds.getWidth(), 0.0f, false));
    g.fillRect (bounds);

    // A fine hexagonal grid: no lettering, the pad stretches its ground.
    const auto side = 6.0f;
    // Half a hexagon's height, 5.2 for side 6: odd rows, shifted by 9, fit between even ones.
    const auto rowHeight = side * std::sqrt (3.0f) / 2.0f;
    g.setColour (juce::Colours::white.withAlpha (0.08f));

    // Runs past the bottom edge, as the inner loop does on the right, so cut-off cells still fill
    // the border.
    for (int row = 0; (float) row * rowHeight < bounds.getHeight() + rowHeight; ++row)
    {
        for (float x = (row % 2 == 0 ? 0.0f : 1.5f * side); x < bounds.getWidth() + side; x += 3.0f * side)
        {
            juce::Path hexagon;
            hexagon.addPolygon ({ x, (float) row * rowHeight }, 6, side, juce::MathConstants<float>::pi / 6.0f);
            g.strokePath (hexagon, juce::PathStrokeType (0.6f));
        }
    }

    return image;
}

juce::Image LorimetPictures::bandImage()
{
    juce::Image image (juce::Image::RGB, 293, 11, true);
    juce::Graphics g (image);

    // From the lowest to the highest frequency: warm to cold.
    juce::ColourGradient gradient (ember, 0.0f, 0.0f, juce::Colour (0xff4f8fd8), 293.0f, 0.0f, false);
    gradient.addColour (0.5, juce::Colour (0xffd8c84f));
    g.setGradientFill (gradient);
    g.fillRect (image.getBounds());
    return image;
}
