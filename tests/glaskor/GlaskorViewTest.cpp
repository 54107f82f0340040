#include <gtest/gtest.h>

#include "GlaskorView.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "Snapshots.h"

namespace
{
/** A view of 400 × 100 in a window, its gesture codes recorded, on a clock
    the test moves by hand. */
struct ViewRig
{
    ViewRig()
    {
        window.addAndMakeVisible (view);
        view.setBoundsAndLayout (400, 100);
        view.now = [this]
        { return clock; };
        view.isButtonHeld = [this]
        { return buttonHeld; };
        view.addChangeListener (&recorder);
        pumpMessages (10);
    }

    ~ViewRig() { view.removeChangeListener (&recorder); }

    /** Moves the clock on in ticks of the view's 50 ms timer. */
    void advance (int ms)
    {
        for (int t = 0; t < ms; t += 50)
        {
            clock += 50;
            view.timerCallback();
        }
    }

    struct Recorder : juce::ChangeListener
    {
        explicit Recorder (GlaskorView& v) : view (v) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (view.gestureCode); }
        GlaskorView& view;
        std::vector<int> codes;
    };

    TestWindow window { 420, 120 };
    GlaskorView view { "vumeter" };
    Recorder recorder { view };
    ScriptedMouse mouse { window };
    HeldKeys keys;
    uint32_t clock = 100000;
    bool buttonHeld = false;
};

} // namespace

// The left edge dragged past the right one keeps a region one pixel wide,
// ending where the right edge was.
TEST (GlaskorView, AnEdgeDraggedPastTheOtherLeavesOnePixel)
{
    ViewRig rig;
    rig.view.setSelection (0.25f, 0.5f); // pixels 100 to 200

    rig.mouse.move (rig.view, { 103.0f, 50.0f });
    rig.mouse.press (rig.view, { 103.0f, 50.0f });
    EXPECT_EQ (rig.view.getSelectionStart(), 103);
    rig.mouse.drag (rig.view, { 250.0f, 50.0f });
    rig.mouse.drag (rig.view, { 390.0f, 50.0f });
    EXPECT_EQ (rig.view.getSelectionStart(), 199);
    EXPECT_EQ (rig.view.getSelectionWidth(), 1);
    rig.mouse.release (rig.view, { 390.0f, 50.0f });

    EXPECT_EQ (rig.recorder.codes.front(), 2);
    EXPECT_EQ (rig.recorder.codes.back(), -2);
    EXPECT_FALSE (rig.view.isGestureOpen());
}

// A drag down narrows the region twice as much around its centre, Shift
// only moves it, and it never gets narrower than one pixel.
TEST (GlaskorView, DraggingDownNarrowsAndShiftOnlyMoves)
{
    const struct
    {
        bool shift;
        float down;
        int width;
        int centre;
    } cases[] = {
        { false, 10.0f, 80, 250 },
        { true, 10.0f, 100, 250 },
        { false, -10.0f, 120, 250 },
        { false, 200.0f, 1, 250 },
    };

    for (const auto& c : cases)
    {
        ViewRig rig;
        rig.view.setSelection (0.25f, 0.5f);
        rig.keys.hold (false, false, c.shift);

        // A press in the middle of the region centres it on the pointer.
        rig.mouse.press (rig.view, { 250.0f, 40.0f });
        rig.mouse.drag (rig.view, { 250.0f, 40.0f + c.down / 2.0f });
        rig.mouse.drag (rig.view, { 250.0f, 40.0f + c.down });
        rig.mouse.release (rig.view, { 250.0f, 40.0f + c.down });

        EXPECT_EQ (rig.view.getSelectionWidth(), c.width) << c.down << (c.shift ? " with Shift" : "");
        EXPECT_NEAR (rig.view.getSelectionStart() + rig.view.getSelectionWidth() / 2, c.centre, 1) << c.down;
    }
}

// With Ctrl the region's centre glides towards the pointer at about 107
// pixels per second, and on while the pointer stands still; the release
// ends the gesture.
TEST (GlaskorView, ACtrlPressGlidesTheCentre)
{
    ViewRig rig;
    rig.view.setSelection (0.0f, 0.1f); // centre at 20
    rig.keys.hold (true, false, false);

    rig.mouse.press (rig.view, { 380.0f, 50.0f });
    EXPECT_TRUE (rig.view.isGliding());
    const auto startCentre = rig.view.getSelectionStart() + rig.view.getSelectionWidth() / 2;

    // One second with the pointer still.
    rig.advance (1000);
    const auto centre = rig.view.getSelectionStart() + rig.view.getSelectionWidth() / 2;
    EXPECT_NEAR (centre - startCentre, 107, 12);

    rig.advance (1000);
    EXPECT_NEAR (rig.view.getSelectionStart() + rig.view.getSelectionWidth() / 2 - centre, 107, 12) << "glides on";

    rig.mouse.release (rig.view, { 380.0f, 50.0f });
    EXPECT_FALSE (rig.view.isGliding());
    EXPECT_EQ (rig.recorder.codes.back(), -2);
    EXPECT_EQ (std::count (rig.recorder.codes.begin(), rig.recorder.codes.end(), 2), 1);
}

// Wheel notches within half a second are one gesture, which ends 500 ms
// after the last one, unless a button is held.
TEST (GlaskorView, WheelNotchesFormOneGesture)
{
    ViewRig rig;
    rig.view.setSelection (0.4f, 0.6f);

    rig.mouse.wheel (rig.view, { 200.0f, 50.0f }, 0.0f, 1.0f);
    EXPECT_EQ (rig.view.getSelectionWidth(), 88); // 0.01 on each side
    rig.advance (300);
    rig.mouse.wheel (rig.view, { 200.0f, 50.0f }, 0.0f, 1.0f);
    rig.advance (450);
    EXPECT_TRUE (rig.view.isGestureOpen());
    rig.advance (100);
    EXPECT_FALSE (rig.view.isGestureOpen());
    EXPECT_EQ (rig.recorder.codes, (std::vector<int> { 2, 0, 0, -2 }));

    // A held button keeps the gesture for the release to end.
    rig.recorder.codes.clear();
    rig.buttonHeld = true;
    rig.mouse.wheel (rig.view, { 200.0f, 50.0f }, 1.0f, 0.0f);
    rig.advance (600);
    EXPECT_TRUE (rig.view.isGestureOpen());
    EXPECT_EQ (rig.recorder.codes, (std::vector<int> { 2, 0 }));
}

// The selected texture and the shading show how the effect holds: at 100 %
// and 70 % while frozen, at 40 % otherwise.
TEST (GlaskorView, FrozenShowsTheRegionFullyAndShadesTheRestMore)
{
    for (const auto frozen : { true, false })
    {
        GlaskorView view ("vumeter");
        juce::Image red (juce::Image::RGB, 4, 4, true);
        red.clear (red.getBounds(), juce::Colours::red);
        view.setSelectionImage (red);
        view.setBoundsAndLayout (200, 100);
        view.setSelection (0.25f, 0.75f);
        view.frozen = frozen;
        view.waveform.fill (0.5f); // the outline covers the middle half

        const auto image = snapshotComponent (view, 200, 100, juce::String ("glaskor-view-") + (frozen ? "frozen" : "recording") + ".png");
        const auto texture = image.getPixelAt (100, 5);
        const auto shaded = image.getPixelAt (10, 50);

        EXPECT_NEAR (texture.getRed(), frozen ? 255 : 102, 2) << frozen;
        EXPECT_NEAR (shaded.getRed(), (frozen ? 205 : 186) * (frozen ? 0.3 : 0.6), 2) << frozen;
        EXPECT_EQ (image.getPixelAt (10, 5), juce::Colour (0xff000000)) << "no texture outside the region";
    }
}

TEST (GlaskorView, VoiceTicksStandAtTheirPositions)
{
    GlaskorView view ("vumeter");
    view.setBoundsAndLayout (200, 100);
    const float positions[] = { 0.1f, 0.5f };
    view.setVoiceMarkers (positions, 2);

    const auto image = snapshotComponent (view, 200, 100, "glaskor-view-ticks.png");
    EXPECT_EQ (image.getPixelAt (20, 92), juce::Colour (0xffffffff));
    EXPECT_EQ (image.getPixelAt (100, 92), juce::Colour (0xffffffff));
    EXPECT_NE (image.getPixelAt (60, 92), juce::Colour (0xffffffff));
    EXPECT_NE (image.getPixelAt (20, 80), juce::Colour (0xffffffff));
}

// A layout holds repaints back for 200 ms on a timer of its own: one during
// a wheel gesture leaves the gesture to end on time.
TEST (GlaskorView, ALayoutDuringAWheelGestureLetsItEnd)
{
    ViewRig rig;
    rig.view.now = []
    { return juce::Time::getMillisecondCounter(); };
    rig.view.setSelection (0.4f, 0.6f);

    rig.mouse.wheel (rig.view, { 200.0f, 50.0f }, 0.0f, 1.0f);
    rig.view.setBoundsAndLayout (400, 100);
    EXPECT_TRUE (rig.view.isResizePending());

    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! rig.view.isGestureOpen(); },
                                    3000));
    EXPECT_FALSE (rig.view.isResizePending());
    EXPECT_EQ (rig.recorder.codes, (std::vector<int> { 2, 0, -2 }));
}
