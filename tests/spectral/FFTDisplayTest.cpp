#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FFTDisplay.h"
#include "MessagePump.h"

namespace
{
/** Counts the repaints a component asks for: JUCE hands every repaint of a
    component with a cached image to that image first. */
struct RepaintCounter : juce::CachedComponentImage
{
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return ++count > 0; }
    bool invalidate (const juce::Rectangle<int>&) override { return ++count > 0; }
    void releaseResources() override {}

    int count = 0;
};

class FFTDisplayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        display.setVisible (true);
        display.setCachedComponentImage (counter);
        display.setDisplayBounds (0, 0, 512, height);
        display.timerCallback(); // past the hold-off
    }

    void TearDown() override { display.setCachedComponentImage (nullptr); }

    static constexpr int height = 150;
    static constexpr float H = (float) height;
    FFTDisplay display;
    RepaintCounter* counter = new RepaintCounter(); // owned by the display
};

std::vector<float> flat (int bins, float v)
{
    return std::vector<float> ((size_t) bins + 1, v);
}

void clickAt (FFTDisplay& display, float x, float y)
{
    const juce::Point<float> at { x, y };
    const auto now = juce::Time::getCurrentTime();
    display.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &display, &display, now, at, now, 1, false));
}
} // namespace

TEST_F (FFTDisplayTest, TheLinearAxisGivesAPointPerColumnOverItsBins)
{
    // A bin of 200 × B draws at the top, a tenth of it 10 dB lower; column
    // n covers bins 16n … 16n + 16, and the last one bin 8192.
    constexpr int bins = 8192;
    auto values = flat (bins, 0.0f);
    const float full = 200.0f * bins;
    values[16 * 100] = full; // columns 99 and 100
    values[16 * 200 + 5] = full / 10.0f; // column 200
    values[16 * 300 + 3] = std::nanf (""); // passed over
    values[bins] = full; // read by the last column only

    display.setSpectrum (values.data(), bins);
    ASSERT_EQ (display.getPointCount(), 512);
    EXPECT_EQ (display.getPointX (0), 0.0f);
    EXPECT_EQ (display.getCurveY (0), H);
    EXPECT_EQ (display.getPointX (511), 511.0f);
    EXPECT_EQ (display.getCurveY (511), H) << "the curve ends on the bottom edge";
    EXPECT_EQ (display.getCurveY (99), 0.0f);
    EXPECT_EQ (display.getCurveY (100), 0.0f);
    EXPECT_EQ (display.getCurveY (101), H);
    EXPECT_NEAR (display.getCurveY (200), H * 10.0f / 96.0f, 1e-4f);
    EXPECT_EQ (display.getCurveY (300), H);
    EXPECT_EQ (display.getCurveY (510), H);

    // Above full scale stays on the top edge.
    values[16 * 400] = 10.0f * full;
    display.setSpectrum (values.data(), bins);
    EXPECT_EQ (display.getCurveY (400), 0.0f);
}

TEST_F (FFTDisplayTest, TheLogarithmicAxisSkipsColumnsOfTheSameBins)
{
    constexpr int bins = 8192;
    clickAt (display, 5.0f, H - 5.0f);
    ASSERT_TRUE (display.isLogAxis());

    auto values = flat (bins, 0.0f);
    values[8] = 200.0f * bins; // the first bin the axis shows
    values[7] = 200.0f * bins; // below it: never shown
    display.setSpectrum (values.data(), bins);

    const auto count = display.getPointCount();
    EXPECT_NEAR (count, 410, 5);
    EXPECT_EQ (display.getPointX (0), 0.0f);
    EXPECT_EQ (display.getCurveY (0), 0.0f) << "column 0 starts at bin 8";
    EXPECT_EQ (display.getPointX (1), 9.0f);
    EXPECT_EQ (display.getCurveY (count - 1), H) << "only the last point is forced to the bottom";
    EXPECT_EQ (display.getPointX (count - 1), 511.0f);
    EXPECT_EQ (display.positionToFrequency (0.0f), 1.0f / 1024.0f);
    EXPECT_FLOAT_EQ (display.frequencyToPosition (display.positionToFrequency (300.0f)), 300.0f);
}

TEST_F (FFTDisplayTest, TwoSpectraFollowTheSkipRuleOnBothAxes)
{
    const auto left = flat (100, 200.0f * 100), right = flat (100, 0.0f);
    display.setStereoSpectra (left.data(), right.data(), 100);
    ASSERT_EQ (display.getPointCount(), 100);
    EXPECT_EQ (display.getSpectrumCount(), 2);

    const float columns[] = { 0, 6, 11, 16 };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (display.getPointX (i), columns[i]) << i;

    EXPECT_EQ (display.getPointX (99), 507.0f);
    EXPECT_EQ (display.getCurveY (50), 0.0f);
    EXPECT_EQ (display.getCurve2Y (50), H);
    EXPECT_EQ (display.getCurveY (99), H);
    EXPECT_EQ (display.getCurve2Y (99), H);

    // One spectrum of the same bins: every column.
    display.setSpectrum (left.data(), 100);
    EXPECT_EQ (display.getPointCount(), 512);
    EXPECT_EQ (display.getSpectrumCount(), 1);
}

TEST_F (FFTDisplayTest, TheCornerClickSwitchesTheAxisWhereTheLabelIs)
{
    struct Case
    {
        float x, y;
        bool switches;
    };

    const Case cases[] = { { 19, H - 19, true }, { 20, H - 19, false }, { 19, H - 20, false }, { 0, H - 1, true } };

    for (const bool enabled : { true, false })
    {
        display.setAxisSwitchEnabled (enabled);

        for (const auto& c : cases)
        {
            const auto before = display.isLogAxis();
            clickAt (display, c.x, c.y);
            EXPECT_EQ (display.isLogAxis() != before, c.switches && enabled) << c.x << ", " << c.y << (enabled ? "" : " (switch off)");
        }
    }
}

TEST_F (FFTDisplayTest, SpectraDoNotRepaintWhileTheBoundsSettle)
{
    const auto values = flat (64, 1.0f);
    display.setDisplayBounds (0, 0, 300, height);
    counter->count = 0;

    display.setSpectrum (values.data(), 64);
    display.setStereoSpectra (values.data(), values.data(), 64);
    EXPECT_EQ (counter->count, 0);
    EXPECT_EQ (display.getPointCount(), 64) << "the points follow all the same";

    pumpMessagesUntil ([this]
                       { return ! display.isRepaintHeld(); },
                       2000);
    EXPECT_EQ (counter->count, 0) << "the end of the hold-off itself does not repaint";
    display.setSpectrum (values.data(), 64);
    EXPECT_GT (counter->count, 0);
}

TEST_F (FFTDisplayTest, WideViewsGetArraysOfTheirWidth)
{
    const std::pair<int, int> cases[] = { { 20000, 20000 }, { 800, 20000 }, { 17000, 17000 }, { 0, 17000 } };

    for (const auto& [width, capacity] : cases)
    {
        display.setDisplayBounds (0, 0, width, height);
        EXPECT_EQ (display.getCapacity(), capacity) << width;
        EXPECT_EQ (display.getPointCount(), width);
    }

    // A view of width 0 makes no points.
    const auto values = flat (10, 1.0f);
    display.setSpectrum (values.data(), 10);
    EXPECT_EQ (display.getPointCount(), 0);
}

TEST_F (FFTDisplayTest, PaintingDrawsTheCurveAndTheLabel)
{
    // Over black, the curve and the corner label leave their colours.
    auto values = flat (512, 0.0f);
    values[256] = 200.0f * 512;
    display.setSpectrum (values.data(), 512);

    juce::Image image (juce::Image::RGB, 512, height, true);
    {
        juce::Graphics g (image);
        display.paint (g);
    }

    EXPECT_EQ (image.getPixelAt (100, 10), juce::Colours::black);
    auto curve = false, label = false;

    for (int y = 0; y < height; ++y)
        curve = curve || image.getPixelAt (256, y).getBlue() > 200;

    for (int x = 0; x < 20; ++x)
        for (int y = height - 14; y < height; ++y)
            label = label || image.getPixelAt (x, y).getGreen() > 150;

    EXPECT_TRUE (curve);
    EXPECT_TRUE (label);
}

TEST_F (FFTDisplayTest, WithoutItsFillTheDisplayDrawsOnlyItsCurveOverThePicture)
{
    auto values = flat (512, 0.0f);
    values[256] = 200.0f * 512;
    display.setSpectrum (values.data(), 512);
    display.setFillsBackground (false);
    display.setAxisSwitchEnabled (false);

    juce::Image image (juce::Image::RGB, 512, height, true);
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colours::white);
        display.paint (g);
    }

    EXPECT_EQ (image.getPixelAt (100, 10), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (5, height - 5), juce::Colours::white) << "no corner label";
    EXPECT_NE (image.getPixelAt (100, height - 1), juce::Colours::white) << "the curve on the bottom edge";
}
