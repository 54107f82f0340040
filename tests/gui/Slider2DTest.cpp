/*
 * Runs scripted mouse, key and wheel steps against the two-dimensional pad and compares the
 * listener calls and the two end values. A gesture is framed by "started" and "ended", with one
 * "value" for each axis that changed, while "value later" marks a call that came through the
 * message loop. Ctrl makes a drag ease towards the pointer under a timer, which a subclass may
 * take over. The last tests cover the layout of tiny pads and the painted pixels.
 */
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "gui/MyJuceSlider2D.h"

namespace
{
using Calls = std::vector<std::string>;

// A 116 × 116 pad with the 16-pixel thumb: values span pixels 8 … 108.
struct PadFixture
{
    PadFixture()
    {
        window.addAndMakeVisible (pad);
        pad.setBoundsAndLayout (10, 10, 116, 116);
        pad.addListener (&calls);
    }

    TestWindow window { 300, 300 };
    HeldKeys keys;
    ScriptedMouse mouse { window };
    MyJuceSlider2D pad { "pad" };
    SliderCalls calls;
};

struct PadCase
{
    const char* name;
    double startX, startY;
    std::vector<Step> steps;
    // The exact order matters: a value sent outside its gesture fails the case even if the end
    // values are right.
    Calls calls;
    double endX, endY;
};
} // namespace

TEST (MyJuceSlider2D, MouseAndWheelTable)
{
    // With 100 pixels of travel, x is (px - 8) / 100 and y is (108 - py) / 100, so (58, 58) is 0.5
    // on both. In the first Shift case the drag to (68, 60) moves 10 across and 2 down, which
    // locks y; at (78, 90) x is 0.7 and y still 0.5. A wheel notch is 0.05, or 0.005 with Ctrl,
    // and the wait of 700 ms lets the wheel gesture time out and end.
    const std::vector<PadCase> cases {
        { "a click at the centre sets both values", 0, 0, { Step::clickAt (58, 58) }, { "started", "value", "value", "ended" }, 0.5, 0.5 },
        { "a click that moves only x notifies once", 0, 0.5, { Step::clickAt (58, 58) }, { "started", "value", "ended" }, 0.5, 0.5 },
        { "Alt-click restores both defaults after the gesture", 0.2, 0.3, { Step::hold (false, true, false), Step::clickAt (58, 58), Step::waitFor (20) }, { "started", "ended", "value later" }, 0.5, 0.5 },
        { "Alt-click at the defaults", 0.5, 0.5, { Step::hold (false, true, false), Step::clickAt (20, 20) }, { "started", "ended" }, 0.5, 0.5 },
        { "a Shift drag that starts sideways keeps y", 0.5, 0.5, { Step::hold (false, false, true), Step::pressAt (58, 58), Step::dragTo (68, 60), Step::dragTo (78, 90), Step::releaseAt (78, 90) }, { "started", "value", "value", "ended" }, 0.7, 0.5 },
        { "a Shift drag that starts upwards keeps x", 0.5, 0.5, { Step::hold (false, false, true), Step::pressAt (58, 58), Step::dragTo (59, 48), Step::dragTo (90, 38), Step::releaseAt (90, 38) }, { "started", "value", "value", "ended" }, 0.5, 0.7 },
        { "a drag outside clamps both values", 0.5, 0.5, { Step::pressAt (58, 58), Step::dragTo (200, -50), Step::releaseAt (200, -50) }, { "started", "value", "value", "ended" }, 1.0, 1.0 },
        { "a horizontal wheel lowers x", 0.5, 0.5, { Step::wheelBy (0, 1), Step::waitFor (700) }, { "started", "value", "ended" }, 0.45, 0.5 },
        { "a vertical wheel raises y", 0.5, 0.5, { Step::wheelBy (1), Step::waitFor (700) }, { "started", "value", "ended" }, 0.5, 0.55 },
        { "a reversed vertical wheel lowers y", 0.5, 0.5, { Step::wheelBy (1, 0, true), Step::waitFor (700) }, { "started", "value", "ended" }, 0.5, 0.45 },
        { "a Ctrl wheel steps finely", 0.5, 0.5, { Step::hold (true, false, false), Step::wheelBy (1), Step::waitFor (700) }, { "started", "value", "ended" }, 0.5, 0.505 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PadFixture f;
        // The start values go in through setters that call no listener, so the recorded calls come
        // from the steps alone.
        f.pad.setXValue ((float) c.startX);
        f.pad.setYValue ((float) c.startY);

        runSteps (f.mouse, f.keys, f.pad, c.steps);

        EXPECT_EQ (f.calls.names, c.calls);
        EXPECT_NEAR (f.pad.xValue, c.endX, 1e-6);
        EXPECT_NEAR (f.pad.yValue, c.endY, 1e-6);
        EXPECT_FALSE (f.pad.isGestureOpen());
    }
}

TEST (MyJuceSlider2D, CtrlPressReachesThePointerThenDragsEase)
{
    PadFixture f;
    f.keys.hold (true, false, false);

    f.mouse.press (f.pad, { 58, 58 });
    EXPECT_NEAR (f.pad.xValue, 0.5, 1e-6) << "the first step covers the time since the last fine drag";
    EXPECT_NEAR (f.pad.yValue, 0.5, 1e-6);
    EXPECT_TRUE (f.pad.isTimerRunning());

    // A drag in the same millisecond would still use the press's factor.
    pumpMessages (20);
    // Pixel 108 stands for x 1.0, the right end, so a value below 0.9 shows that this step covered
    // only part of the way.
    f.mouse.drag (f.pad, { 108, 58 });
    EXPECT_LT (f.pad.xValue, 0.9) << "later steps are eased";

    const auto before = f.pad.xValue;
    // No mouse event arrives during this wait, so a rise in x can only come from the timer.
    pumpMessages (300);
    EXPECT_GT (f.pad.xValue, before) << "the timer keeps easing towards the resting pointer";

    f.mouse.release (f.pad, { 108, 58 });
    EXPECT_FALSE (f.pad.isFineDragActive());
    EXPECT_FALSE (f.pad.isTimerRunning());
}

TEST (MyJuceSlider2D, ExternalTimerIsLeftToTheSubclass)
{
    PadFixture f;
    // With this flag the pad neither starts nor stops the timer; easing at mouse events goes on as
    // before.
    f.pad.externalTimer = true;
    f.keys.hold (true, false, false);

    f.mouse.press (f.pad, { 58, 58 });
    EXPECT_FALSE (f.pad.isTimerRunning());
    EXPECT_NEAR (f.pad.xValue, 0.5, 1e-6) << "the eased step at the press is unchanged";

    // Stands in for a subclass that runs the timer itself. The release must leave it running,
    // since the pad did not start it.
    f.pad.startTimer (50);
    f.mouse.release (f.pad, { 58, 58 });
    EXPECT_TRUE (f.pad.isTimerRunning()) << "the release does not stop it either";
}

TEST (MyJuceSlider2D, LayoutOfSmallPadsAndAsynchronousSetters)
{
    MyJuceSlider2D pad ("pad");
    // The travel is the size less the 16-pixel thumb: 50 - 16 gives 34, while 10 - 16 would be
    // negative and is held at 1.
    pad.setBoundsAndLayout (0, 0, 10, 50);
    EXPECT_EQ (pad.getPadLookAndFeel().rangeWidth, 1) << "a pad narrower than its thumb";
    EXPECT_EQ (pad.getPadLookAndFeel().rangeHeight, 34);
    EXPECT_EQ (pad.getPadLookAndFeel().getSliderThumbRadius (pad), 8);

    SliderCalls calls;
    pad.addListener (&calls);
    pad.setXValue (0.25f);
    // The flags ask for a notification and for a synchronous one. 0.25 is exact in a float, so the
    // value compares equal to the stored one and no call goes out.
    pad.setX (0.25, true, true);
    EXPECT_TRUE (calls.names.empty()) << "setXValue never notifies, and the same value does nothing";

    pad.setY (0.6, true, false);
    EXPECT_TRUE (calls.names.empty());
    pumpMessages (20);
    EXPECT_EQ (calls.names, Calls { "value later" });
}

TEST (MyJuceSlider2D, PaintsTheThumbAtItsValuesOverBlack)
{
    MyJuceSlider2D pad ("pad");
    pad.setBoundsAndLayout (0, 0, 116, 116);
    pad.setXValue (0.5f);
    pad.setYValue (0.5f);

    auto image = paintToImage (pad);
    // At 0.5 on both axes the thumb is centred on (58, 58). The probe (57, 56) has the same offset
    // from it as (7, 6) has from the centre (8, 8) used further down.
    EXPECT_EQ (image.getPixelAt (10, 10).getARGB(), 0xff000000u);
    EXPECT_GT (image.getPixelAt (57, 56).getBrightness(), 0.6f) << "the ball is bright near its centre";

    pad.setXValue (0.0f);
    pad.setYValue (1.0f);
    image = paintToImage (pad);
    EXPECT_GT (image.getPixelAt (7, 6).getBrightness(), 0.6f) << "x 0 is at the left, y 1 at the top";
    EXPECT_EQ (image.getPixelAt (57, 56).getARGB(), 0xff000000u);

    pad.noBlackBackground = true;
    // The thumb is still in the top left corner, so (60, 60) shows the bare background, which is
    // now transparent.
    image = paintToImage (pad);
    EXPECT_EQ (image.getPixelAt (60, 60).getAlpha(), 0);
}
