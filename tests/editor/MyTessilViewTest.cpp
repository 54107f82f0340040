/*
 * Checks the tap view by itself: what it paints, how it keeps its background and how it limits the
 * number of taps. The tests pass positions and amplitudes as fractions through setTaps and read
 * either the painted pixels or the view's own getters. The black ground makes any lit pixel the
 * work of a tap.
 */
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "MyTessilView.h"

namespace
{
// A black ground, so that every lit pixel is a tap.
juce::Image blackGround (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    image.clear (image.getBounds(), juce::Colours::black);
    return image;
}

bool isLit (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getBrightness() > 0.2f;
}

// A 1-pixel line at x covers the column x straddles most.
bool columnLit (const juce::Image& image, float x, int y)
{
    // A line centred on x covers half of column x - 1 and half of column x, so either may be the
    // one that passes the limit.
    return isLit (image, (int) x - 1, y) || isLit (image, (int) x, y);
}
} // namespace

TEST (MyTessilView, DrawsOneLinePerTapAsHighAsItIsLoud)
{
    MyTessilView view ("any");
    view.setBackgroundImage (blackGround (240, 35));
    view.setBoundsAndRescale (0, 0, 240, 35);

    {
        const auto image = paintToImage (view);

        for (int y = 0; y < 35; ++y)
            for (int x = 0; x < 240; ++x)
                ASSERT_FALSE (isLit (image, x, y)) << "before the first snapshot only the ground shows: " << x << ", " << y;
    }

    // Over 240 pixels these are x = 60, 120 and 360; the last is beyond the right edge.
    const float positions[] = { 0.25f, 0.5f, 1.5f };
    const float amplitudes[] = { 0.8f, 0.4f, 1.0f };
    view.setTaps (positions, amplitudes, 3);
    const auto image = paintToImage (view);

    struct Line
    {
        float x;
        int top; // the first lit row
    };

    // The tops follow from the 35 rows: 35 * (1 - 0.8) = 7 and 35 * (1 - 0.4) = 21. Looking two
    // rows above and one row below leaves room for a softened end.
    for (const auto line : { Line { 60.0f, 7 }, Line { 120.0f, 21 } })
    {
        EXPECT_FALSE (columnLit (image, line.x, line.top - 2)) << line.x;
        EXPECT_TRUE (columnLit (image, line.x, line.top + 1)) << line.x;
        EXPECT_TRUE (columnLit (image, line.x, 34)) << line.x << ": the line stands on the bottom edge";
    }

    EXPECT_TRUE (isLit (image, 60, 20) || isLit (image, 59, 20));
    // The line's colour is split over the two columns, so their sum is compared rather than either
    // one.
    EXPECT_NEAR (image.getPixelAt (60, 20).getBrightness() + image.getPixelAt (59, 20).getBrightness(), 0.8f * 0.98f, 0.1f)
        << "the tap colour at 80 %";

    // The third tap lies past the line's end and is clipped away.
    for (int x = 0; x < 240; ++x)
    {
        // The other lines start at rows 7 and 21, so light in row 3 could come from the
        // full-height third tap alone.
        EXPECT_FALSE (isLit (image, x, 3)) << x;
    }
}

TEST (MyTessilView, RescalesItsGroundOnlyWhenResized)
{
    MyTessilView view ("any");
    view.setBackgroundImage (blackGround (211, 46));
    EXPECT_EQ (view.getShownBackground().getBounds(), juce::Rectangle<int> (0, 0, 211, 46));

    view.setBoundsAndRescale (5, 224, 400, 35);
    const auto shown = view.getShownBackground();
    // The scaled ground is one pixel larger each way than the 400 x 35 view.
    EXPECT_EQ (shown.getBounds(), juce::Rectangle<int> (0, 0, 401, 36));

    const float positions[] = { 0.5f };
    const float amplitudes[] = { 0.5f };
    view.setTaps (positions, amplitudes, 1);
    paintToImage (view);
    // Comparing juce::Image objects asks whether they share the same pixel data, so a fresh copy
    // that looked alike would fail.
    EXPECT_EQ (view.getShownBackground(), shown) << "neither the taps nor a paint rescale it";

    // The caller's image is not shared.
    auto ground = blackGround (10, 10);
    view.setBackgroundImage (ground);
    // Copies of a juce::Image share their pixels, so a view that had merely kept the image would
    // now show white.
    ground.clear (ground.getBounds(), juce::Colours::white);
    EXPECT_EQ (view.getShownBackground().getPixelAt (5, 5), juce::Colour (0xff000000));
}

TEST (MyTessilView, KeepsTheTapCountWithinItsCapacity)
{
    MyTessilView view ("any");
    EXPECT_EQ (view.getTapCount(), 128);

    // As long as the largest count passed below, so the count never runs past the array.
    std::vector<float> values (300, 0.5f);
    view.setTaps (values.data(), values.data(), 300);
    EXPECT_EQ (view.getTapCount(), 128);
    view.setTaps (values.data(), values.data(), -4);
    EXPECT_EQ (view.getTapCount(), 0);
}
