/*
 * Drives the editor's main component with simulated mouse, wheel, menu and key input and checks
 * what reaches the effect. The fixture's effect records its calls as texts such as "begin 6" or
 * "set 5", with the parameter's index, so tests can check gesture order as well as final values.
 * Changes made directly on the effect show on the widgets after a refresh. Tests that look at a
 * single action clear the record first, or filter it by index.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Vanquor.h"
#include "VanquorEditor.h"
#include "VanquorParams.h"
#include "dialogs/MidiBindComponent.h"
#include "values/SpectralValues.h"
#include "values/ValueHelpers.h"

namespace
{
using V = Vanquor;
using Calls = std::vector<std::string>;

struct VanquorEditorFixture : EditorFixture<RecordingEffect<Vanquor>, VanquorEditor>
{
    VanquorComponent& main() { return editor->getMainComponent(); }
};
} // namespace

TEST (VanquorComponent, ThePadSetsTheShiftThenTheScaleInsideGesturesOnBoth)
{
    VanquorEditorFixture f;
    auto& c = f.main();

    // A diagonal drag: each report sets "Freq Shift" before "Freq Scale";
    // the gestures begin and end on 6, then 5.
    f.drag (*c.view, { 100.0f, 200.0f }, { 300.0f, 50.0f });
    const auto calls = f.effect.callsFor ({ 5, 6 });
    // Two begins, at least one pair of sets and two ends; with fewer, the iterator ranges below
    // would overlap or leave the list.
    ASSERT_GE (calls.size(), 6u);
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 2), (Calls { "begin 6", "begin 5" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 6", "end 5" }));

    // Steps through the sets in pairs. An odd set at the end would be paired with "end 6" and
    // fail.
    for (auto i = calls.begin() + 2; i < calls.end() - 2; i += 2)
        EXPECT_EQ (Calls (i, i + 2), (Calls { "set 5", "set 6" }));

    EXPECT_FLOAT_EQ (f.effect.getParameterValue (V::freqShiftIndex), (float) c.view->xValue);
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (V::freqScaleIndex), (float) c.view->yValue);
    // The drag went right and up, so both axes must have passed the middle.
    EXPECT_GT (c.view->xValue, 0.5);
    EXPECT_GT (c.view->yValue, 0.5);

    // With "Lock Scale" on, the pad moves only the offset.
    f.click (*c.lockScaleButton);
    EXPECT_EQ (f.effect.getParameterValue (V::lockScaleIndex), 1.0f);
    const auto scale = f.effect.getParameterValue (V::freqScaleIndex);
    // Down and to the left: without the lock this would lower the scale too, so an unchanged scale
    // proves that the lock holds.
    f.drag (*c.view, { 300.0f, 50.0f }, { 50.0f, 220.0f });
    EXPECT_EQ (f.effect.getParameterValue (V::freqScaleIndex), scale);
    EXPECT_LT (f.effect.getParameterValue (V::freqShiftIndex), 0.5f);

    // The next refresh shows the effect's values on the pad and its labels.
    f.refresh();
    // The drag may have moved the pad's own y value; the refresh must bring it back to the locked
    // scale.
    EXPECT_FLOAT_EQ ((float) c.view->yValue, scale);
    EXPECT_EQ (c.scaleLabel->getText(), f.effect.getParameterValueText (V::freqScaleIndex));
    EXPECT_EQ (c.shiftLabel->getText(), f.effect.getParameterValueText (V::freqShiftIndex));
}

TEST (VanquorComponent, AWheelBurstEndsItsGesturesThoughThePadIsLaidOutDuringIt)
{
    VanquorEditorFixture f;
    auto& c = f.main();

    f.mouse.wheel (*c.view, { 100.0f, 100.0f }, 0.0f, 0.1f);
    pumpMessages (5);
    // The resize below has to fall inside the burst, so the test stops here if the gesture has
    // already ended.
    ASSERT_TRUE (c.view->isGestureOpen());

    // The host resizes the editor while the burst runs: the plot holds its
    // repaints, and the pad's own timer still ends the wheel gesture.
    f.editor->setSize (600, 450);
    EXPECT_TRUE (c.view->getPlot().isRepaintHeld());
    // The gesture ends on a timer, so messages must be pumped until it does; a direct check would
    // come too early.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! c.view->isGestureOpen(); }));
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! c.view->getPlot().isRepaintHeld(); }));

    const auto calls = f.effect.callsFor ({ 5, 6 });
    // Two begins, two ends and at least one set between them.
    ASSERT_GE (calls.size(), 5u);
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 2), (Calls { "begin 6", "begin 5" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 6", "end 5" }));
}

TEST (VanquorComponent, TheBandsPopupTheLocksAndTheMixSetTheirParameters)
{
    VanquorEditorFixture f;
    auto& c = f.main();

    // "2048" is item 5: "Bands" 0.8.
    f.click (*c.bandsPopup);
    ASSERT_TRUE (f.menus.isOpen());
    // Menu items count from 1 while the value spans five steps from 0: (5 − 1) / 5 = 0.8.
    f.menus.choose (5);
    f.refresh();
    EXPECT_EQ (f.effect.callsFor ({ V::bandsIndex }), (Calls { "begin 4", "set 4", "end 4" }));
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (V::bandsIndex), 0.8f);
    EXPECT_EQ (c.bandsPopup->getText(), "2048");

    f.click (*c.lockShiftButton);
    EXPECT_EQ (f.effect.callsFor ({ V::lockShiftIndex }), (Calls { "begin 9", "set 9", "end 9" }));
    EXPECT_EQ (f.effect.getParameterValueText (V::lockShiftIndex), "L");
    f.refresh();
    EXPECT_TRUE (c.lockShiftButton->getToggleState());

    f.drag (*c.mixSlider, { 7.0f, 200.0f }, { 7.0f, 120.0f });
    EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ V::mixIndex }), V::mixIndex));
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (V::mixIndex), (float) c.mixSlider->getValue());
}

TEST (VanquorComponent, ValueLabelsStepThroughTheirTexts)
{
    VanquorEditorFixture f;
    auto& c = f.main();

    // One drag on a label: the starting value, whether Ctrl is held, the direction, and the value
    // expected afterwards.
    struct Case
    {
        const char* name;
        MyJuceLabel* label;
        int index;
        float from;
        bool ctrl, up;
        float to;
    };

    // The full range of the scale is 24, so a step of 0.01 adds 0.01 / 24, about 0.000417. One
    // step from −1.0 Hz reaches 0 Hz, which is 0.5. The glide rows check that steps stop at 1 and
    // at 0, and the mix row that a Ctrl step is 5 %.
    const Case cases[] = {
        { "scale 0.00, up", c.scaleLabel, V::freqScaleIndex, 0.5f, false, true, 0.5f + 0.01f / 24.0f },
        { "shift -1.0, up", c.shiftLabel, V::freqShiftIndex, offsetHzToValue (-1.0), false, true, 0.5f },
        { "glide 59.9 s, Ctrl up", c.interSpeedLabel, V::interSpeedIndex, textToInterpolationTime ("59.9"), true, true, 1.0f },
        { "glide 0.0 s, down", c.interSpeedLabel, V::interSpeedIndex, 0.0f, false, false, 0.0f },
        { "mix 100 %, Ctrl down", c.mixLabel, V::mixIndex, 1.0f, true, false, 0.95f },
    };

    for (const auto& cs : cases)
    {
        SCOPED_TRACE (cs.name);
        f.effect.setParameterValue (cs.index, cs.from);
        f.refresh();
        // Cleared after the value is set and shown, so that the record holds just the drag.
        f.effect.calls.clear();
        f.keys.hold (cs.ctrl, false, false);

        const auto middle = cs.label->getLocalBounds().toFloat().getCentre();
        // Screen y grows downwards, so −6 pixels is an upward drag.
        f.drag (*cs.label, middle, middle + juce::Point<float> (0.0f, cs.up ? -6.0f : 6.0f));
        f.keys.releaseAll();

        EXPECT_NEAR (f.effect.getParameterValue (cs.index), cs.to, 1.0e-5f);
        // Also holds for the glide at 0.0 s, where the value can't move: the gesture must still
        // open and close.
        EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ cs.index }), cs.index));
    }

    // With generator 2 shown, the amplitude label steps "Agitation 2 Ampl" by 0.1 %.
    f.selectGenerator (2);
    f.effect.calls.clear();
    f.stepUp (*c.depthLabel);
    EXPECT_EQ (f.effect.getParameterValueText (V::agitation2AmplIndex), "0.1 %");
    // The generators share one set of labels, so a step must not leak into generator 1.
    EXPECT_EQ (f.effect.getParameterValue (V::agitation1AmplIndex), 0.0f);

    // Shift-click switches tempo sync on the glide time's label (an up step
    // then lengthens the note); on the mix label it is an ordinary press.
    f.effect.calls.clear();
    f.keys.hold (false, false, true);
    f.click (*c.interSpeedLabel);
    f.click (*c.mixLabel);
    f.keys.releaseAll();
    EXPECT_TRUE (f.effect.isSyncOn (V::interSpeedIndex));
    // A begin and an end with no set between them: the press opened a gesture but changed nothing.
    EXPECT_EQ (f.effect.callsFor ({ V::mixIndex }), (Calls { "begin 7", "end 7" }));
    f.effect.calls.clear();
    f.stepUp (*c.interSpeedLabel);
    // The second recorded call; at() throws if there is none, where plain indexing would read past
    // the end.
    EXPECT_EQ (f.effect.callsFor ({ V::interSpeedIndex }).at (1), "lengthen 2");

    // A typed value goes through the effect's reader.
    c.shiftLabel->setText ("-1000", juce::sendNotificationSync);
    EXPECT_NEAR (f.effect.getParameterValue (V::freqShiftIndex), 0.1666f, 1.0e-4f);
}

TEST (VanquorComponent, ChoosingAGeneratorShowsItsRowsAndTheSelectorsSetTheirOwn)
{
    VanquorEditorFixture f;
    auto& c = f.main();
    f.effect.setParameterValue (V::agitation4AmplIndex, 0.5f);
    f.effect.setParameterValue (V::agitation4SpeedIndex, 0.25f);

    // The values were set beforehand, so the shared knobs must pick them up from the effect when
    // the generator changes. 0.5 and 0.25 are exact in binary, which allows the exact comparisons.
    f.selectGenerator (4);
    EXPECT_EQ (c.depthKnob->getValue(), 0.5);
    EXPECT_EQ (c.speedKnob->getValue(), 0.25);
    EXPECT_EQ (c.depthLabel->getText(), f.effect.getParameterValueText (V::agitation4AmplIndex));
    EXPECT_EQ (c.speedLabel->getText(), f.effect.getParameterValueText (V::agitation4SpeedIndex));

    // A click on a selector switches it on, with its own generator (the
    // first until its menu chooses another).
    f.effect.calls.clear();
    f.click (*c.getSelector (V::shiftAgitIndex));
    EXPECT_EQ (f.effect.callsFor ({ V::shiftAgitIndex }), (Calls { "begin 14", "set 14", "end 14" }));
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (V::shiftAgitIndex), 1.0f);
    AgitationEntry entry;
    // Generators count from 0 here, so 0 is the first one.
    EXPECT_EQ (f.effect.findAgitationEntry (V::freqShiftIndex, entry), 0);
    // Switching on the shift's selector must leave the scale's alone.
    EXPECT_EQ (f.effect.getParameterValue (V::scaleAgitIndex), 0.0f);
}
