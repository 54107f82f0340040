/*
 * Runs the slider through scripted clicks, drags, wheel notches and modifier keys, and checks the
 * order of the listener calls together with the final value. The calls go to the slider's own
 * listener list, framed by "started" and "ended"; a value set with Alt, or set asynchronously,
 * arrives through the message loop as "value later". A Ctrl drag creeps towards the pointer on a
 * timer until the release. Further tests cover deletion from within a callback, the highlight and
 * the painted colours.
 */
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "gui/MyJuceSlider.h"

namespace
{
using Calls = std::vector<std::string>;

struct SliderFixture
{
    explicit SliderFixture (juce::Rectangle<int> bounds = { 10, 10, 200, 20 },
                            juce::Slider::SliderStyle style = juce::Slider::LinearHorizontal)
    {
        // The fixture sets the style before the bounds and the default to 0.75, a value that no
        // click in the table lands on, so a restored default cannot be mistaken for a jump to the
        // pointer.
        window.addAndMakeVisible (slider);
        slider.setSliderStyle (style);
        slider.setBounds (bounds);
        slider.defaultValue = 0.75f;
        slider.addListener (&calls);
    }

    TestWindow window { 400, 300 };
    HeldKeys keys;
    ScriptedMouse mouse { window };
    MyJuceSlider slider { "slider" };
    SliderCalls calls;
};

struct SliderCase
{
    const char* name;
    double start;
    std::vector<Step> steps;
    Calls calls;
    double end;
    // Rows that leave this out run with an enabled slider.
    bool enabled = true;
};
} // namespace

TEST (MyJuceSlider, MouseAndWheelTable)
{
    // On the 200-pixel track x 100 gives 0.5, and x beyond either end is clamped to 1 or 0. Three
    // wheel notches of 0.05 take 0.25 to 0.40 within one gesture, which ends by itself after a
    // pause; the wait of 700 ms covers that. A click during this time joins the open gesture, so
    // "started" and "ended" still come once. The Alt case waits before its release, which is why
    // "value later" falls inside the gesture.
    const std::vector<SliderCase> cases {
        { "a click jumps to the pointer", 0.25, { Step::clickAt (100, 10) }, { "started", "value", "ended" }, 0.5 },
        { "a drag follows and clamps at the end", 0.25, { Step::pressAt (100, 10), Step::dragTo (150, 10), Step::dragTo (260, 10), Step::releaseAt (260, 10) }, { "started", "value", "value", "value", "ended" }, 1.0 },
        { "a drag off the left end gives 0", 0.5, { Step::pressAt (20, 10), Step::dragTo (-30, 10), Step::releaseAt (-30, 10) }, { "started", "value", "value", "ended" }, 0.0 },
        { "Alt-click restores the default through the message loop", 0.25, { Step::hold (false, true, false), Step::pressAt (100, 10), Step::waitFor (20), Step::releaseAt (100, 10) }, { "started", "value later", "ended" }, 0.75 },
        { "Alt-click at the default changes nothing", 0.75, { Step::hold (false, true, false), Step::clickAt (100, 10) }, { "started", "ended" }, 0.75 },
        { "three wheel notches make one gesture", 0.25, { Step::wheelBy (1), Step::wheelBy (1), Step::wheelBy (1), Step::waitFor (700) }, { "started", "value", "value", "value", "ended" }, 0.40 },
        { "Ctrl wheel steps finely", 0.25, { Step::hold (true, false, false), Step::wheelBy (1), Step::waitFor (700) }, { "started", "value", "ended" }, 0.255 },
        { "a reversed wheel steps down", 0.25, { Step::wheelBy (1, 0, true), Step::waitFor (700) }, { "started", "value", "ended" }, 0.20 },
        { "a wheel step at the top sends no value", 1.0, { Step::wheelBy (1), Step::waitFor (700) }, { "started", "ended" }, 1.0 },
        { "a horizontal wheel is ignored", 0.25, { Step::wheelBy (0, 1), Step::waitFor (700) }, {}, 0.25 },
        { "a press during a wheel gesture opens no second one", 0.25, { Step::wheelBy (1), Step::clickAt (100, 10), Step::waitFor (700) }, { "started", "value", "value", "ended" }, 0.5 },
        { "a disabled slider keeps its value", 0.25, { Step::clickAt (100, 10) }, { "started", "ended" }, 0.25, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SliderFixture f;
        f.slider.setEnabled (c.enabled);
        // The start value is set without a notification, so the recorded calls begin with the
        // first step.
        f.slider.setSliderValue (c.start, false, true);

        runSteps (f.mouse, f.keys, f.slider, c.steps);

        EXPECT_EQ (f.calls.names, c.calls);
        EXPECT_NEAR (f.slider.getValue(), c.end, 1e-6);
        EXPECT_FALSE (f.slider.isGestureOpen());
    }
}

TEST (MyJuceSlider, VerticalSliderHasOneAtTheTop)
{
    struct Case
    {
        float pressY, dragY;
        double value;
    };

    // On a 200-pixel track the value is 1 - y / 200, so y 50 gives 0.75. Above the slider, at -40,
    // it is clamped to 1, and below it, at 250, to 0.
    for (auto c : { Case { 50, 50, 0.75 }, Case { 100, -40, 1.0 }, Case { 100, 250, 0.0 } })
    {
        SliderFixture f ({ 10, 10, 20, 200 }, juce::Slider::LinearVertical);
        f.mouse.press (f.slider, { 10, c.pressY });
        f.mouse.drag (f.slider, { 10, c.dragY });
        f.mouse.release (f.slider, { 10, c.dragY });
        EXPECT_NEAR (f.slider.getValue(), c.value, 1e-6) << "drag to y " << c.dragY;
    }
}

TEST (MyJuceSlider, CtrlDragEasesTowardsARestingPointer)
{
    SliderFixture f;
    f.slider.setSliderValue (0.25, false, true);
    f.keys.hold (true, false, false);

    // The pointer is near the right end, far from the thumb at 0.25. Without Ctrl this press would
    // jump there.
    f.mouse.press (f.slider, { 190, 10 });
    EXPECT_NEAR (f.slider.getValue(), 0.25, 0.01) << "a Ctrl-click does not jump";
    EXPECT_TRUE (f.slider.isFineDragActive());

    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The line runs in screen coordinates from the thumb, (x1, y1), to the pointer, (x2, y2). Half
    // the height of 20 puts y1 at 10 below the slider's top, level with the pointer.
    ASSERT_TRUE (f.slider.getFineDragLine (x1, y1, x2, y2));
    const auto screen = f.slider.getScreenPosition().toFloat();
    EXPECT_FLOAT_EQ (x2, screen.x + 190.0f);
    EXPECT_FLOAT_EQ (y2, screen.y + 10.0f);
    EXPECT_FLOAT_EQ (y1, screen.y + 10.0f) << "the line starts at the thumb, across the middle";

    // The pointer rests while the loop runs, so what moves the value here is the timer. The bounds
    // are loose because the distance covered depends on how long the pump really takes.
    pumpMessages (300);
    const auto crept = f.slider.getValue();
    EXPECT_GT (crept, 0.26) << "the timer moves the thumb while the pointer rests";
    EXPECT_LT (crept, 0.90) << "but only part of the way";

    pumpMessages (200);
    EXPECT_GT (f.slider.getValue(), crept);

    f.mouse.release (f.slider, { 190, 10 });
    EXPECT_FALSE (f.slider.isFineDragActive());
    // The line exists only during a fine drag; after the release the call returns false.
    EXPECT_FALSE (f.slider.getFineDragLine (x1, y1, x2, y2));
    EXPECT_FALSE (f.slider.isTimerRunning());
    EXPECT_EQ (f.calls.names.front(), "started");
    EXPECT_EQ (f.calls.names.back(), "ended");
}

TEST (MyJuceSlider, SetSliderValueNotifiesOnlyTheOwnListenersWhenAsked)
{
    SliderFixture f;
    SliderCalls juceListener;
    // The cast reaches the base class's addListener. Called on the slider itself, the name would
    // find the slider's own version, and the listener would join the list that is called.
    static_cast<juce::Slider&> (f.slider).addListener (&juceListener);
    f.slider.setSliderValue (0.25, false, true);

    // The arguments after the value ask for a notification and for a synchronous one. Without the
    // first no call goes out, and an unchanged value stays silent even when both are set.
    f.slider.setSliderValue (0.25, true, true);
    EXPECT_TRUE (f.calls.names.empty()) << "the same value sends nothing";

    f.slider.setSliderValue (0.5, false, true);
    EXPECT_TRUE (f.calls.names.empty());

    f.slider.setSliderValue (0.6, true, true);
    EXPECT_EQ (f.calls.names.size(), 1u) << "synchronous";

    f.slider.setSliderValue (0.7, true, false);
    // The count is still 1, as the asynchronous call waits for the message loop.
    EXPECT_EQ (f.calls.names.size(), 1u);
    pumpMessages (20);
    EXPECT_EQ (f.calls.names.size(), 2u) << "asynchronous";

    f.mouse.click (f.slider, { 20, 10 });
    EXPECT_TRUE (juceListener.names.empty()) << "juce::Slider's own listeners are never called";
}

TEST (MyJuceSlider, ListenerThatDeletesTheSliderStopsTheCalls)
{
    TestWindow window { 400, 300 };
    ScriptedMouse mouse { window };
    auto slider = std::make_unique<MyJuceSlider> ("slider");
    window.addAndMakeVisible (*slider);
    slider->setBounds (10, 10, 200, 20);

    struct Deleter : juce::Slider::Listener
    {
        void sliderValueChanged (juce::Slider*) override {}
        // Destroys the slider while it is still inside its own notification, so the slider must
        // not touch its members or its list once this call returns.
        void sliderDragStarted (juce::Slider*) override { owner->reset(); }
        std::unique_ptr<MyJuceSlider>* owner = nullptr;
    };

    SliderCalls earlier;
    Deleter deleter;
    deleter.owner = &slider;
    slider->addListener (&earlier);
    // The deleter is added last and so is called first. It is added twice: the first call already
    // takes the slider away, and nothing may be called from the list after that.
    slider->addListener (&deleter);
    slider->addListener (&deleter);

    mouse.press (*slider, { 100, 10 });
    // The slider is gone, so the release goes to the window instead. (110, 20) is the same spot as
    // (100, 10) in the slider, which sat at (10, 10).
    mouse.release (window, { 110, 20 });
    // Gives messages that the slider may have posted before its end the chance to arrive; they
    // must not reach it any more.
    pumpMessages (20);

    EXPECT_EQ (slider, nullptr);
    EXPECT_TRUE (earlier.names.empty()) << "listeners are called from the last added, and not after the deletion";
}

TEST (MyJuceSlider, HighlightKeepsItsColourForUnknownIndices)
{
    struct Case
    {
        bool on;
        int index;
        bool expectOn;
        int expectIndex;
    };
    // One slider serves all the rows, because each row builds on the state the one before it left.
    SliderFixture f;

    // Index 5 is unknown and keeps colour 1 from the row before. Switching off stores 4, whatever
    // index is passed, and 4 reads back as off. The unknown -1 then keeps that 4, so the highlight
    // stays off although on was true.
    for (auto c : { Case { true, 0, true, 0 }, Case { true, 3, true, 3 }, Case { true, 1, true, 1 }, Case { true, 5, true, 1 }, Case { false, 2, false, 4 }, Case { true, -1, false, 4 } })
    {
        f.slider.setHighlight (c.on, c.index);
        bool on = false;
        int index = -1;
        f.slider.getHighlight (on, index);
        EXPECT_EQ (on, c.expectOn) << c.index;
        EXPECT_EQ (index, c.expectIndex) << c.index;
    }
}

TEST (MyJuceSlider, DrawsTheTwoToneTrackMarkAndRange)
{
    struct Probe
    {
        int x, y;
        juce::uint32 colour;
    };
    struct Case
    {
        const char* name;
        juce::Rectangle<int> bounds;
        juce::Slider::SliderStyle style;
        bool enabled;
        // -1 leaves setHighlight uncalled, so the row is drawn with the slider's initial state.
        int highlight;
        bool range;
        std::vector<Probe> probes;
    };

    // The value is 0.5, so the track changes tone at its middle: dark below the value, light above
    // it. The vertical slider has its low end at the bottom, hence the dark probe at y 160. The
    // range 0.25 … 0.75 spans x 50 … 150, and its probes at 80 and 140 lie on both sides of the
    // mark to show that one colour runs across it. The highlight shows at the mark, near x 100,
    // and leaves the track alone.
    const std::vector<Case> cases {
        { "horizontal", { 0, 0, 200, 20 }, juce::Slider::LinearHorizontal, true, -1, false, { { 40, 10, 0xff555555 }, { 160, 10, 0xffc8c8c8 } } },
        { "disabled", { 0, 0, 200, 20 }, juce::Slider::LinearHorizontal, false, -1, false, { { 40, 10, 0xffa0a0a0 }, { 160, 10, 0xffe0e0e0 } } },
        { "highlighted in red", { 0, 0, 200, 20 }, juce::Slider::LinearHorizontal, true, 0, false, { { 99, 10, 0xffff0000 }, { 40, 10, 0xff555555 } } },
        { "with a range", { 0, 0, 200, 20 }, juce::Slider::LinearHorizontal, true, -1, true, { { 80, 14, 0xffd3d3d3 }, { 140, 14, 0xffd3d3d3 } } },
        { "vertical", { 0, 0, 20, 200 }, juce::Slider::LinearVertical, true, -1, false, { { 10, 160, 0xff555555 }, { 10, 40, 0xffc8c8c8 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MyJuceSlider slider ("slider");
        slider.setSliderStyle (c.style);
        slider.setBounds (c.bounds);
        slider.setEnabled (c.enabled);
        slider.setSliderValue (0.5, false, true);

        if (c.highlight >= 0)
            slider.setHighlight (true, c.highlight);

        if (c.range)
            slider.setRangeMarker (0.25f, 0.75f);

        const auto image = paintToImage (slider);

        for (const auto& p : c.probes)
            EXPECT_EQ (image.getPixelAt (p.x, p.y).getARGB(), p.colour) << "at " << p.x << ", " << p.y;
    }
}
