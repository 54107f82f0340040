/*
 * Drives the editor's widgets with simulated mouse, keyboard and menu input and checks what
 * reaches the effect. The recording effect logs each call as text, such as "begin 13", "set 13"
 * and "end 13", and callsFor picks out the entries of given parameters, so the tests check the
 * order of a gesture as well as the final value. The opposite direction, from effect to widgets,
 * takes effect at f.refresh(), which a test must call before it reads a widget. Clearing the log
 * before an action keeps the entries of earlier steps out of the comparison.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Lorimet.h"
#include "LorimetEditor.h"
#include "dialogs/MidiBindComponent.h"
#include "values/ValueHelpers.h"

namespace
{
using L = Lorimet;
using Calls = std::vector<std::string>;

struct LorimetEditorFixture : EditorFixture<RecordingEffect<Lorimet>, LorimetEditor>
{
    LorimetComponent& main() { return editor->getMainComponent(); }
};

// Builds the expected log of one complete edit: gesture (7) gives "begin 7", "set 7", "end 7".
// Tests compare the whole list, so a missing end or an additional set fails as well as a wrong
// order.
Calls gesture (int index, int sets = 1)
{
    Calls calls { "begin " + std::to_string (index) };

    for (int i = 0; i < sets; ++i)
        calls.push_back ("set " + std::to_string (index));

    calls.push_back ("end " + std::to_string (index));
    return calls;
}

// Goes through the popup menu as a user would. Item ids count from 1 while selectedAgitation
// counts from 0, so item 2 selects 1. A failing ASSERT leaves only this helper and the calling
// test runs on.
void selectGenerator (LorimetEditorFixture& f, int itemId)
{
    f.click (*f.main().generatorSelector);
    ASSERT_TRUE (f.menus.isOpen());
    f.menus.choose (itemId);
    pumpMessages (5);
}

juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); }

// Drags upwards by 6 pixels, as y grows downwards. The callers rely on this distance making
// exactly one step, which they see as a single "set" in the log.
void stepUp (LorimetEditorFixture& f, MyJuceLabel& label)
{
    const auto middle = centreOf (label);
    f.drag (label, middle, middle - juce::Point<float> (0.0f, 6.0f));
}
} // namespace

TEST (LorimetComponent, CutoffSlidersNeverCrossTheirChannelsOtherEdge)
{
    LorimetEditorFixture f;
    auto& c = f.main();

    for (int side = 0; side < 2; ++side)
    {
        auto& ch = c.channels[(size_t) side];
        // The two channels' parameters lie channelStride apart, so p is 0 for the left channel and
        // one stride for the right, and the left channel's index names serve both passes.
        const auto p = side * L::channelStride;
        const auto width = (float) ch.highSlider->getWidth();

        // The high cutoff dragged to the far left stops at the low one.
        f.effect.calls.clear();
        f.drag (*ch.highSlider, { width * 0.75f, 8.0f }, { 2.0f, 8.0f });
        EXPECT_FLOAT_EQ ((float) ch.highSlider->getValue(), (float) ch.lowSlider->getValue()) << side;
        EXPECT_EQ (f.effect.getParameterValue (L::lHighIndex + p), (float) ch.lowSlider->getValue()) << side;
        EXPECT_EQ (f.effect.callsFor ({ L::lHighIndex + p }).front(), "begin " + std::to_string (L::lHighIndex + p));

        // The low cutoff dragged to the far right stops at the high one.
        f.drag (*ch.highSlider, { 2.0f, 8.0f }, { width * 0.6f, 8.0f });
        // The first half left both edges at the same place. The drag just before this one takes
        // the high edge back up, so that the low edge has room to travel before it meets it.
        f.drag (*ch.lowSlider, { 2.0f, 8.0f }, { width - 2.0f, 8.0f });
        EXPECT_FLOAT_EQ ((float) ch.lowSlider->getValue(), (float) ch.highSlider->getValue()) << side;
        EXPECT_EQ (f.effect.getParameterValue (L::lLowIndex + p), (float) ch.highSlider->getValue()) << side;
    }
}

TEST (LorimetComponent, ThePadSetsTheBandwidthThenTheCentreInsideTwoGestures)
{
    LorimetEditorFixture f;
    auto& pad = *f.main().channels[1].pad;

    f.drag (pad, { 60.0f, 60.0f }, { 200.0f, 30.0f });
    const auto calls = f.effect.callsFor ({ L::rCenterIndex, L::rBandWidthIndex });
    // The shortest valid log has six entries: two begins, two sets and two ends. The iterator
    // ranges below need at least that many.
    ASSERT_GE (calls.size(), 6u);
    // Here 13 is the centre and 14 the bandwidth. Both gestures open before the first value and
    // close after the last one, so neither parameter changes outside its gesture; the first move
    // sets the bandwidth ahead of the centre.
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 2), (Calls { "begin 13", "begin 14" }));
    EXPECT_EQ (Calls (calls.begin() + 2, calls.begin() + 4), (Calls { "set 14", "set 13" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 13", "end 14" }));
    EXPECT_NEAR (f.effect.getParameterValue (L::rCenterIndex), pad.xValue, 1e-6);
    EXPECT_NEAR (f.effect.getParameterValue (L::rBandWidthIndex), pad.yValue, 1e-6);
}

TEST (LorimetComponent, SwitchesTogglesAndMomentaryButtonsSetTheirParameters)
{
    LorimetEditorFixture f;
    auto& c = f.main();

    struct Toggle
    {
        juce::Button* button;
        int index;
    };

    // Link last: linked, the left switch would set the right one too.
    for (const auto t : { Toggle { c.channels[0].passRejectButton, L::lPassRejectIndex }, Toggle { c.channels[1].passRejectButton, L::rPassRejectIndex }, Toggle { c.loadSpeedButton, L::loadSpeedIndex }, Toggle { c.agitationButton, L::agitationIndex }, Toggle { c.mixAgitButton, L::mixAgitIndex }, Toggle { c.linkButton, L::linkIndex } })
    {
        f.effect.calls.clear();
        f.click (*t.button);
        EXPECT_EQ (f.effect.callsFor ({ t.index }), gesture (t.index)) << t.index;
        EXPECT_GT (f.effect.getParameterValue (t.index), 0.5f) << t.index;
    }

    // Pressing sets a copy or the flip to 1, releasing to 0: two gestures.
    for (const auto t : { Toggle { c.flipButton, L::flipIndex }, Toggle { c.copyLRButton, L::copyLToRIndex }, Toggle { c.copyRLButton, L::copyRToLIndex } })
    {
        f.effect.calls.clear();
        f.mouse.press (*t.button, centreOf (*t.button));
        pumpMessages (5);
        // Read while the button is still held: the 1 lasts until the release, which a plain click
        // could not show.
        EXPECT_EQ (f.effect.getParameterValue (t.index), 1.0f) << t.index;
        f.mouse.release (*t.button, centreOf (*t.button));
        pumpMessages (5);
        EXPECT_EQ (f.effect.getParameterValue (t.index), 0.0f) << t.index;

        // The press and the release each log a full gesture, so the same three entries are
        // expected twice. The second copy is a separate vector because insert must not be given a
        // range of the vector it inserts into.
        auto both = gesture (t.index);
        const auto second = gesture (t.index);
        both.insert (both.end(), second.begin(), second.end());
        EXPECT_EQ (f.effect.callsFor ({ t.index }), both) << t.index;
    }

    // Midi acts on the press: the panel shows and learns.
    f.mouse.press (*c.midiButton, centreOf (*c.midiButton));
    pumpMessages (5);
    EXPECT_TRUE (c.midiPanel->isVisible());
    EXPECT_TRUE (f.effect.isMidiLearnOn());
    f.mouse.release (*c.midiButton, centreOf (*c.midiButton));
    pumpMessages (5);
    EXPECT_TRUE (c.midiPanel->isVisible()) << "the release does nothing";
}

TEST (LorimetComponent, TheAgitationControlsServeTheSelectedGenerator)
{
    LorimetEditorFixture f;
    auto& c = f.main();
    // Only generator 2 gets an amplitude of 0.5, while generator 1 stays at 0, so the depth knob's
    // value tells which generator it is showing.
    f.effect.setParameterValue (L::agitation2AmplIndex, 0.5f);

    // Choosing a generator changes the knobs only at the next refresh.
    selectGenerator (f, 2);
    EXPECT_EQ (f.effect.selectedAgitation.load(), 1);
    EXPECT_EQ (c.depthKnob->getValue(), 0.0);
    f.refresh();
    EXPECT_EQ (c.depthKnob->getValue(), 0.5);
    EXPECT_EQ (c.depthLabel->getText(), f.effect.getParameterValueText (L::agitation2AmplIndex));

    selectGenerator (f, 3);
    f.refresh();
    f.effect.calls.clear();
    f.drag (*c.speedKnob, { 16.0f, 16.0f }, { 16.0f, -10.0f });
    const auto calls = f.effect.callsFor ({ L::agitation3SpeedIndex });
    // One begin, at least one set and one end. How many sets a drag makes is left open, so only
    // the first and last entries are compared.
    ASSERT_GE (calls.size(), 3u);
    EXPECT_EQ (calls.front(), "begin 35");
    EXPECT_EQ (calls.back(), "end 35");
    EXPECT_GT (f.effect.getParameterValue (L::agitation3SpeedIndex), 0.0f);
    // Generator 1 must keep its speed: the drag belongs to the selected generator alone, although
    // all generators share this one knob.
    EXPECT_EQ (f.effect.getParameterValue (L::agitation1SpeedIndex), 0.0f);

    // Typing into the depth label sets the selected generator's amplitude.
    c.depthLabel->setText ("12", juce::sendNotificationSync);
    EXPECT_EQ (f.effect.getParameterValue (L::agitation3AmplIndex), textToAgitationAmount ("12"));

    // A Shift-click on the speed label switches its tempo sync, without a gesture.
    f.effect.calls.clear();
    // The last argument holds Shift; the first, used for storing a preset further down, holds
    // Ctrl. The keys stay down until releaseAll, so leaving that out would alter the clicks that
    // follow.
    f.keys.hold (false, false, true);
    f.click (*c.speedLabel);
    f.keys.releaseAll();
    EXPECT_TRUE (f.effect.isSyncOn (L::agitation3SpeedIndex));

    // Accepts any number of "set 35" entries, even none, but a begin or an end fails.
    for (const auto& call : f.effect.callsFor ({ L::agitation3SpeedIndex }))
        EXPECT_EQ (call, "set 35") << "no gesture";
}

TEST (LorimetComponent, ValueLabelsStepThroughTheEditorAndTheInterSpeedLabelBeginsNoGesture)
{
    LorimetEditorFixture f;
    auto& c = f.main();

    stepUp (f, *c.channels[1].gainLabel);
    EXPECT_EQ (f.effect.getParameterValueText (L::rGainIndex), "   1 dB");
    EXPECT_EQ (f.effect.callsFor ({ L::rGainIndex }), gesture (L::rGainIndex));

    // Without a drag, the InterSpeed label reports nothing; with one it steps.
    f.effect.calls.clear();
    f.click (*c.interSpeedLabel);
    EXPECT_EQ (f.effect.callsFor ({ L::interSpeedIndex }).size(), 0u);

    stepUp (f, *c.interSpeedLabel);
    // The whole log is one set, where the gain label above wraps the same step in a begin and an
    // end.
    EXPECT_EQ (f.effect.callsFor ({ L::interSpeedIndex }), (Calls { "set 2" }));
    EXPECT_EQ (f.effect.getParameterValueText (L::interSpeedIndex), "1.4 s");

    // A typed frequency goes through the effect's reader.
    c.channels[0].highLabel->setText ("5000", juce::sendNotificationSync);
    EXPECT_EQ (f.effect.getParameterValue (L::lHighIndex), f.effect.getParameterValueFromText (L::lHighIndex, "5000"));
}

TEST (LorimetComponent, PresetsActionMessagesAndUndo)
{
    auto f = std::make_unique<LorimetEditorFixture>();
    auto& c = f->main();

    // A click on cell 5 recalls it inside one gesture; a Ctrl-click stores it.
    f->click (*c.presetGrid, c.presetGrid->getCellBounds (5).getCentre());
    pumpMessages (20);
    EXPECT_EQ (f->effect.callsFor ({ 0 }), gesture (0));
    // The value is the cell number over 15, so cell 5 gives about 0.333. The click above must
    // arrive as exactly one begin, set and end of parameter 0.
    EXPECT_FLOAT_EQ (f->effect.getParameterValue (L::presetIndex), 5.0f / 15.0f);

    f->keys.hold (true, false, false);
    f->click (*c.presetGrid, c.presetGrid->getCellBounds (5).getCentre());
    f->keys.releaseAll();
    pumpMessages (20);
    EXPECT_EQ (f->effect.livePresets[5].state, 1);

    // Only "ChangeAgitation" messages set a selector, without a gesture.
    f->effect.calls.clear();
    c.actionListenerCallback ("Agitation 25 0.5");
    EXPECT_EQ (f->effect.getParameterValue (L::leftBandAgitIndex), 0.0f);
    // The message holds a word, a parameter index and a value. 0.571429 is 4/7 cut to six
    // decimals, hence the tolerance. The message before it differs in its first word and must
    // leave parameter 25 at 0.
    c.actionListenerCallback ("ChangeAgitation 25 0.571429");
    EXPECT_NEAR (f->effect.getParameterValue (L::leftBandAgitIndex), 0.571429f, 1e-5f);
    EXPECT_EQ (f->effect.callsFor ({ L::leftBandAgitIndex }), (Calls { "set 25" }));

    // An edit enables undo at the next refresh.
    f->drag (*c.mixSlider, { 60.0f, 8.0f }, { 10.0f, 8.0f });
    f->refresh();
    EXPECT_TRUE (c.undoButton->isEnabled());
    // Taken after the drag, as the undo has to move away from this value. The check asks for a
    // change and not for a particular earlier value.
    const auto mix = f->effect.getParameterValue (L::mixIndex);
    f->click (*c.undoButton);
    EXPECT_NE (f->effect.getParameterValue (L::mixIndex), mix);
}

TEST (LorimetComponent, AHostChangeReachesTheWidgetsAtTheNextRefresh)
{
    LorimetEditorFixture f;
    auto& c = f.main();

    f.effect.setParameterValue (L::rLowIndex, 0.5f);
    f.effect.setParameterValue (L::rHighIndex, 0.9f);
    f.effect.setParameterValue (L::lPassRejectIndex, 1.0f);
    // Link comes after the edges and the pass/reject switch, so that those values stay on the side
    // they were set for.
    f.effect.setParameterValue (L::linkIndex, 1.0f);
    f.effect.setParameterValue (L::rightBandAgitIndex, 6.0f / 7.0f);
    f.effect.setParameterValue (L::agitationIndex, 1.0f);
    EXPECT_NE (c.channels[1].lowSlider->getValue(), 0.5) << "not before the change message";

    f.refresh();
    EXPECT_EQ (c.channels[1].lowSlider->getValue(), 0.5);
    EXPECT_EQ (c.channels[1].highLabel->getText(), f.effect.getParameterValueText (L::rHighIndex));
    EXPECT_EQ (c.channels[1].bandView->getLow(), 0.5f);
    EXPECT_EQ (c.channels[1].bandView->getHigh(), 0.9f);
    // Low 0.5 and high 0.9 put the centre at (0.5 + 0.9) / 2 = 0.7. The test never sets the centre
    // itself, so the pad's position shows that it follows the edges.
    EXPECT_NEAR (c.channels[1].pad->xValue, 0.7, 1e-6);
    EXPECT_TRUE (c.channels[0].bandView->isReject());
    EXPECT_TRUE (c.channels[0].passRejectButton->getToggleState());
    EXPECT_TRUE (c.linkButton->getToggleState());
    EXPECT_TRUE (c.agitationButton->getToggleState());
    EXPECT_EQ (c.channels[1].bandAgitButton->getValue(), 6.0f / 7.0f);
}
