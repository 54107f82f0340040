/*
 * Checks the filter view without an editor or an effect: first the numbers it keeps, then the
 * picture it paints. Both tests hand it arrays of positions and levels through setFilters. The
 * first reads back the resulting brightnesses, and the second paints over a black ground and looks
 * for the highest lit pixel of a column.
 */
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "KelvaneView.h"

namespace
{
// A black ground, so that every lit pixel is a filter's line.
juce::Image blackGround (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    image.clear (image.getBounds(), juce::Colours::black);
    return image;
}

// Scans downwards from row 0, so a smaller result means a taller line. A column with nothing lit
// gives the image height, one past the last row.
int topOfColumn (const juce::Image& image, int x)
{
    for (int y = 0; y < image.getHeight(); ++y)
        if (image.getPixelAt (x, y).getBrightness() > 0.05f)
            return y;

    return image.getHeight();
}
} // namespace

TEST (KelvaneView, LevelsBecomeBrightnessesThatSilenceKeeps)
{
    KelvaneView view ("any");
    EXPECT_EQ (view.getFilterCount(), 128) << "128 filters at the left edge until the first update";

    const float positions[] = { 0.1f, 0.2f, 0.3f, 0.4f };
    const float levels[] = { 1.0f, 0.001f, 0.1f, 4.0f };
    view.setFilters (positions, levels, 4);

    EXPECT_EQ (view.getFilterCount(), 4);
    EXPECT_FLOAT_EQ (view.getBrightness (0), 1.0f) << "0 dB";
    EXPECT_FLOAT_EQ (view.getBrightness (1), 0.0f) << "-60 dB";
    // A straight 60 dB scale would give 0.67 here, so the brightness does not fall evenly from 0
    // dB to -60 dB.
    EXPECT_FLOAT_EQ (view.getBrightness (2), 0.6f) << "-20 dB";
    EXPECT_FLOAT_EQ (view.getBrightness (3), 1.0f) << "above 0 dB is limited";

    const float quiet[] = { 0.0f, -1.0f, 0.0f, 0.0f };
    view.setFilters (positions, quiet, 4);
    EXPECT_FLOAT_EQ (view.getBrightness (0), 1.0f) << "a level of 0 keeps the brightness";
    EXPECT_FLOAT_EQ (view.getBrightness (2), 0.6f);

    view.setFilters (positions, levels, 500);
    EXPECT_EQ (view.getFilterCount(), KelvaneView::maxFilters);
}

TEST (KelvaneView, DrawsEachFilterAtItsFrequencyAsHighAsItIsBright)
{
    KelvaneView view ("any");
    view.setImage (blackGround (209, 99));
    view.setBoundsAndLayout (0, 0, 200, 50);
    EXPECT_EQ (view.getDrawnImage().getBounds(), juce::Rectangle<int> (0, 0, 200, 50));

    const float positions[] = { 0.25f, 0.75f };
    // 1.0e-9 is -180 dB, far below the range. It is not written as 0, because a level of 0 would
    // keep the earlier brightness instead of setting a new one.
    const float levels[] = { 1.0f, 1.0e-9f };
    view.setFilters (positions, levels, 2);
    const auto image = paintToImage (view);

    // Full brightness reaches the top; level 0 stands over the lowest fifth.
    EXPECT_LE (std::min (topOfColumn (image, 49), topOfColumn (image, 50)), 1);
    // Position 0.75 of 200 pixels is x = 150, on the border of columns 149 and 150, so the taller
    // of the two counts. The lowest fifth of 50 rows starts at row 40.
    EXPECT_NEAR (std::min (topOfColumn (image, 149), topOfColumn (image, 150)), 40, 1);
    EXPECT_EQ (topOfColumn (image, 100), 50) << "nothing between the filters";
}
