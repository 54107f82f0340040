/*
 * Drives the text buttons, the agitation selector and the level meter with scripted mouse input,
 * then checks their clicks, messages, state and painted pixels. Listeners collect what the widgets
 * report, and colours are read from an image the widget is painted into. Action messages and
 * repaints arrive through the message loop, so the tests pump it before they look. The widgets
 * under test are created afresh in each test, and for each row of the click and meter tables, so
 * no state carries over.
 */
#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceTextButton.h"
#include "gui/MyJuceVuMeter.h"
#include "gui/MySelectAgitButton.h"

namespace
{
/** Records each click with the button's state at the moment of the call. */
struct ClickRecorder : juce::Button::Listener
{
    void buttonClicked (juce::Button* button) override
    {
        // The button state tells a call made at the press from one made at the release, which a
        // plain count could not.
        states.push_back (button->isDown() ? "down" : "normal");
    }

    std::vector<std::string> states;
};

struct ActionRecorder : juce::ActionListener
{
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
    juce::StringArray messages;
};

// Rescaling may shift a channel by a step or two.
bool isNear (juce::Colour actual, juce::uint32 expected)
{
    const juce::Colour e (expected);
    // Alpha has to match exactly. In the other channels 0xfc passes for 0xff, being 3 away, while
    // 0xfa, 5 away, does not.
    return std::abs (actual.getRed() - e.getRed()) <= 4 && std::abs (actual.getGreen() - e.getGreen()) <= 4
           && std::abs (actual.getBlue() - e.getBlue()) <= 4 && actual.getAlpha() == e.getAlpha();
}

juce::uint32 centreColour (juce::Component& c)
{
    // Probes two pixels in from the left at half height. Column 0 is avoided because the highlight
    // frame is drawn there.
    return paintToImage (c).getPixelAt (2, c.getHeight() / 2).getARGB();
}
} // namespace

TEST (MyJuceSimpleTextButton, ClickTable)
{
    struct Case
    {
        const char* name;
        bool toggle, onMouseDown;
        std::vector<Step> steps;
        std::vector<std::string> clicks;
        // Last and defaulted, so only the disabled case has to spell it out.
        bool enabled = true;
    };

    const std::vector<Case> cases {
        { "momentary: one click, at the release", false, false, { Step::clickAt (10, 10) }, { "normal" } },
        { "momentary: also when the pointer left before the release", false, false, { Step::pressAt (10, 10), Step::dragTo (150, 80), Step::releaseAt (150, 80) }, { "normal" } },
        { "momentary on mouse down: at the press and again at the release", false, true, { Step::clickAt (10, 10) }, { "down", "normal" } },
        { "toggle: one click", true, false, { Step::clickAt (10, 10) }, { "normal" } },
        { "toggle on mouse down: one click, at the press", true, true, { Step::clickAt (10, 10) }, { "down" } },
        { "disabled momentary: nothing", false, false, { Step::clickAt (10, 10) }, {}, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestWindow window { 200, 100 };
        HeldKeys keys;
        ScriptedMouse mouse { window };
        MyJuceSimpleTextButton button ("button");
        window.addAndMakeVisible (button);
        button.setBounds (10, 10, 60, 20);
        button.setup ("Off", "On", c.toggle, c.onMouseDown);
        button.setEnabled (c.enabled);
        ClickRecorder recorder;
        button.addListener (&recorder);

        runSteps (mouse, keys, button, c.steps);

        // A toggle button's state during the call is JUCE's; only the number of clicks is ours.
        if (c.toggle)
        {
            EXPECT_EQ (recorder.states.size(), c.clicks.size());
        }
        else
        {
            EXPECT_EQ (recorder.states, c.clicks);
        }

        // The steps of each case amount to one click, so an enabled toggle button ends switched on
        // and a momentary one stays off.
        EXPECT_EQ (button.getToggleState(), c.toggle && c.enabled);
    }
}

TEST (MyJuceSimpleTextButton, ToggleShowsItsStateTextAndFill)
{
    TestWindow window { 200, 100 };
    ScriptedMouse mouse { window };
    MyJuceSimpleTextButton button ("button");
    window.addAndMakeVisible (button);
    button.setBounds (10, 10, 60, 20);
    button.setup ("Off", "On", true, false);

    mouse.click (button, { 10, 10 });
    EXPECT_EQ (button.getCurrentText(), "On");
    EXPECT_EQ (centreColour (button), 0xff555555u);

    mouse.click (button, { 10, 10 });
    EXPECT_EQ (button.getCurrentText(), "Off");
    EXPECT_EQ (centreColour (button), 0xff808080u);

    // The default off fill is the same grey that a disabled button shows. Another colour is needed
    // to prove that the disabled state ignores the fill.
    button.offColour = juce::Colour (0xff123456);
    button.setEnabled (false);
    EXPECT_EQ (centreColour (button), 0xff808080u) << "disabled: grey whatever the fills";

    button.setHighlight (true, 2);
    EXPECT_EQ (paintToImage (button).getPixelAt (0, 10).getARGB(), 0xff90ee90u) << "the highlight frame";
}

TEST (MyJuceTextButton, CurrentImageAndPalette)
{
    MyJuceTextButton button ("transport");
    // Cleared to black, while normal is made white below. The comparisons further down do not
    // depend on that: two juce::Image objects are equal when they share the same pixel data.
    juce::Image normal (juce::Image::RGB, 4, 4, true), down (juce::Image::RGB, 4, 4, true);
    normal.clear (normal.getBounds(), juce::Colours::white);
    button.setImages (false, true, true, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});

    EXPECT_FALSE (button.getCurrentImage().isValid()) << "a momentary button has no current image";

    button.setup ("Play", "Stop", true, false);
    EXPECT_EQ (button.getCurrentImage(), normal);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_EQ (button.getCurrentImage(), down);
    EXPECT_EQ (button.getCurrentText(), "Stop");

    bool on = false;
    // Starts at 0, so the 4 expected below must have been written by getHighlight.
    int index = 0;
    button.setHighlight (true, 1);
    button.setSize (30, 20);
    EXPECT_EQ (paintToImage (button).getPixelAt (0, 10).getARGB(), 0xff0000ffu) << "the image button's own blue";
    button.setHighlight (false, 0);
    button.getHighlight (on, index);
    EXPECT_FALSE (on);
    EXPECT_EQ (index, 4);
}

//==============================================================================
TEST (MySelectAgitButton, ValuesDecodeToStateAndGenerator)
{
    struct Case
    {
        float value;
        bool on;
        int generator;
    };
    MySelectAgitButton selector ("selector");
    selector.setup ({}, {}, true, true);

    // The expected pairs fit eight values in steps of 1/7: generator g is (8 - g) / 7 when on and
    // (g - 1) / 7 when off. Values in between go to the nearest step: 0.2 × 7 = 1.4 gives step 1,
    // off with generator 2, and 0.8 × 7 = 5.6 gives step 6, on with generator 2.
    for (auto c : { Case { 0.2f, false, 2 }, Case { 0.8f, true, 2 }, Case { 1.0f, true, 1 }, Case { 0.0f, false, 1 }, Case { 4.0f / 7.0f, true, 4 }, Case { 3.0f / 7.0f, false, 4 } })
    {
        selector.setValue (c.value);
        EXPECT_EQ (selector.getToggleState(), c.on) << c.value;
        EXPECT_EQ (selector.selectedAgitation, c.generator) << c.value;
    }

    selector.setValue (1.0f);
    // Changes the generator behind the value, so getValue has to compute it from the current
    // state: on with generator 3 is (8 - 3) / 7.
    selector.selectedAgitation = 3;
    EXPECT_NEAR (selector.getValue(), 5.0f / 7.0f, 1e-6f);
}

TEST (MySelectAgitButton, GeneratorMenuAndMessage)
{
    TestWindow window { 200, 100 };
    ScriptedMouse mouse { window };
    RecordingMenuPresenter menus;
    MySelectAgitButton selector ("selector");
    window.addAndMakeVisible (selector);
    selector.setBounds (10, 10, 20, 20);
    selector.setup ({}, {}, true, true);
    selector.setParameterIndex (25);
    selector.setValue (1.0f);
    ActionRecorder actions;
    selector.addActionListener (&actions);
    ClickRecorder clicks;
    selector.addListener (&clicks);

    mouse.click (selector, { 5, 5 }, true);
    ASSERT_TRUE (menus.isOpen());
    EXPECT_TRUE (clicks.states.empty()) << "the right click is not a click";
    EXPECT_TRUE (selector.getToggleState());

    const auto items = menus.items();
    ASSERT_EQ (items.size(), 4u);
    // Indexed like the menu items; the first entry is a placeholder, since generator 1 is ticked
    // and has no icon.
    const juce::uint32 swatches[] = { 0, 0xffffff00, 0xff008000, 0xff6495ed };

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (items[(size_t) i].text, "Agitation " + juce::String (i + 1));
        EXPECT_EQ (items[(size_t) i].ticked, i == 0);
        EXPECT_EQ (items[(size_t) i].icon.isValid(), i != 0) << "the ticked item has no icon";

        if (i != 0)
        {
            EXPECT_EQ (items[(size_t) i].icon.getPixelAt (10, 10).getARGB(), swatches[i]);
        }
    }

    // Choices count from 1, so this is generator 3. The selector is on, hence the value 5/7 =
    // 0.714286 in the message, after the parameter index 25.
    menus.choose (3);
    pumpMessages (20);
    ASSERT_EQ (actions.messages.size(), 1);
    EXPECT_EQ (actions.messages[0], "ChangeAgitation 25 0.714286");
    EXPECT_EQ (centreColour (selector), 0xff008000u) << "green at the next paint";

    // Switched without notification, so the click recorder stays empty for the count of one
    // further down.
    selector.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (centreColour (selector), 0xff004700u) << "darker while off";

    mouse.click (selector, { 5, 5 }, true);
    // Generator 2 while off is (2 - 1) / 7 = 0.142857: choosing from the menu keeps the on/off
    // state.
    menus.choose (2);
    pumpMessages (20);
    EXPECT_EQ (actions.messages[1], "ChangeAgitation 25 0.142857");

    mouse.click (selector, { 5, 5 });
    EXPECT_EQ (clicks.states.size(), 1u);
    EXPECT_TRUE (selector.getToggleState()) << "a left click switches it";

    selector.setNumAgitations (2);
    // The menu still has two items afterwards, so a count of 5 is ignored and does not replace the
    // earlier 2.
    selector.setNumAgitations (5);
    // Without a parameter the choice still changes the generator, but the message count stays at
    // the two sent before.
    selector.parameterIndex = -1;
    mouse.click (selector, { 5, 5 }, true);
    EXPECT_EQ (menus.items().size(), 2u);
    menus.choose (1);
    pumpMessages (20);
    EXPECT_EQ (selector.selectedAgitation, 1);
    EXPECT_EQ (actions.messages.size(), 2) << "no parameter, no message";
}

//==============================================================================
TEST (MyJuceVuMeter, ShowsTheImageUpToTheLevel)
{
    juce::Image gradient (juce::Image::RGB, 10, 10, false);
    // One solid colour, so a probe shows whether the image is visible at that point, wherever it
    // is taken from.
    gradient.clear (gradient.getBounds(), juce::Colour (0xff00ff00));

    struct Case
    {
        int width, height;
        float level, peak;
        juce::Point<int> probe;
        juce::uint32 colour;
    };

    // A vertical meter fills from the bottom: at level 0.5 and height 100, y = 70 is lit and y =
    // 30 is black. A horizontal one fills from the left. The probes at x = 9 and at y = 9 show
    // that the last column or row displays the image above the level too.
    for (auto c : { Case { 10, 100, 0.0f, -1.0f, { 5, 50 }, 0xff000000 }, Case { 10, 100, 0.0f, -1.0f, { 9, 50 }, 0xff00ff00 }, Case { 10, 100, 1.0f, -1.0f, { 5, 2 }, 0xff00ff00 }, Case { 10, 100, 0.5f, -1.0f, { 5, 70 }, 0xff00ff00 }, Case { 10, 100, 0.5f, -1.0f, { 5, 30 }, 0xff000000 }, Case { 100, 10, 0.5f, -1.0f, { 30, 5 }, 0xff00ff00 }, Case { 100, 10, 0.5f, -1.0f, { 70, 5 }, 0xff000000 }, Case { 100, 10, 0.5f, -1.0f, { 70, 9 }, 0xff00ff00 } })
    {
        MyJuceVuMeter meter ("meter");
        meter.setImage (gradient);
        meter.setBoundsAndLayout (0, 0, c.width, c.height);
        meter.setLevels (c.level, c.peak);
        EXPECT_EQ (meter.isVertical(), c.width < c.height);
        EXPECT_TRUE (isNear (paintToImage (meter).getPixelAt (c.probe.x, c.probe.y), c.colour))
            << c.width << "x" << c.height << " level " << c.level << " at " << c.probe.x << ", " << c.probe.y;
    }

    MyJuceVuMeter peaked ("meter");
    peaked.setImage (gradient);
    peaked.setBoundsAndLayout (0, 0, 10, 100);
    peaked.setLevels (0.5f, 0.8f);
    // The peak of 0.8 lies at 100 × (1 - 0.8) = 20 from the top, above the lit half, so the red is
    // drawn over black and green must be 0.
    const auto line = paintToImage (peaked).getPixelAt (5, 20);
    EXPECT_GT (line.getRed(), 0x70) << "the peak line is red";
    EXPECT_EQ (line.getGreen(), 0);

    MyJuceVuMeter blank ("meter");
    blank.setBoundsAndLayout (0, 0, 10, 100);
    blank.setLevels (1.0f, -1.0f);
    EXPECT_EQ (paintToImage (blank).getPixelAt (5, 50).getARGB(), 0xff000000u) << "without an image only black";
}

TEST (MyJuceVuMeter, SameLevelsDoNotRepaint)
{
    TestWindow window { 100, 150 };
    PaintCounting<MyJuceVuMeter> meter ("meter");
    window.addAndMakeVisible (meter);
    meter.setBoundsAndLayout (10, 10, 10, 100);
    meter.setLevels (0.5f, 0.6f);
    // Paints caused by the layout and the first levels have to be over, or they would be mistaken
    // for a reaction to the repeated levels.
    settlePaints (meter.paints);

    meter.setLevels (0.5f, 0.6f);
    EXPECT_FALSE (paintArrives (meter.paints, 300));

    // The peak alone differs here, which has to be enough for a repaint.
    meter.setLevels (0.5f, 0.7f);
    EXPECT_TRUE (paintArrives (meter.paints));
}
