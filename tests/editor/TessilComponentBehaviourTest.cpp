/*
 * Drives the Tessils editor with simulated clicks, drags, keys and typed text, and checks both
 * directions of its link to the effect. A widget's change reaches the effect as begin, set and end
 * calls, which the fixture's effect records in one list; tests clear that list before the action
 * they want to judge. The effect's own changes reach the widgets only with a refresh, so a test
 * that sets a value refreshes before it reads a widget. Menus and some clicks finish through
 * messages, hence the short pumps after them. The agitation widgets stand for whichever generator
 * is selected, so the same knob sets different parameters.
 */
#include <gtest/gtest.h>

#include "ManualChecks.h"
#include "TessilsEditorFixture.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using Calls = std::vector<std::string>;

/** Whether the calls are a begin of each index, then sets, then an end of
    each index, with at least one set of every index in between. */
::testing::AssertionResult isOneGesture (const Calls& calls, const std::vector<int>& indices)
{
    // One begin, one set and one end per index is the least a gesture can hold. For the pad's { 7,
    // 8 } the shortest accepted list is begin 7, begin 8, set 7, set 8, end 7, end 8.
    const auto n = indices.size();

    // This also protects the code below: the subtraction of n is unsigned and would wrap on a
    // shorter list, and the loops index without a check of their own.
    if (calls.size() < 3 * n)
        return ::testing::AssertionFailure() << calls.size() << " calls";

    size_t i = 0;

    for (auto index : indices)
        if (calls[i++] != "begin " + std::to_string (index))
            return ::testing::AssertionFailure() << "call " << i - 1 << " is " << calls[i - 1];

    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Which index was set is not compared here; the last loop looks for a set of each expected
    // one.
    for (; i < calls.size() - n; ++i)
        if (calls[i].rfind ("set ", 0) != 0)
            return ::testing::AssertionFailure() << "call " << i << " is " << calls[i];

    // The loop above stopped n calls before the end, so the ends have to be the last calls, in the
    // same order as the begins.
    for (auto index : indices)
        if (calls[i++] != "end " + std::to_string (index))
            return ::testing::AssertionFailure() << "call " << i - 1 << " is " << calls[i - 1];

    for (auto index : indices)
        if (std::find (calls.begin(), calls.end(), "set " + std::to_string (index)) == calls.end())
            return ::testing::AssertionFailure() << "no set of " << index;

    return ::testing::AssertionSuccess();
}

// Item ids count from 1, while the selected generator counts from 0: item 3 gives 2. The menu's
// result arrives as a message, so the pump is needed before the selection can be relied on. A
// failed ASSERT leaves only this helper, and the calling test goes on.
void selectGenerator (TessilsEditorFixture& f, int itemId)
{
    f.click (*f.main().generatorSelector);
    ASSERT_TRUE (f.menus.isOpen());
    f.menus.choose (itemId);
    pumpMessages (5);
}

juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); }
} // namespace

TEST (TessilComponent, AWidgetChangeReachesTheEffectInsideAGesture)
{
    TessilsEditorFixture f;
    auto& c = f.main();

    // "Agitation 3": the depth knob stands for "Agitation 3 Ampl".
    selectGenerator (f, 3);
    // Without a refresh the knobs would not yet show the values of the generator just chosen.
    f.refresh();
    EXPECT_EQ (f.effect.selectedAgitation.load(), 2);

    struct Case
    {
        const char* name;
        juce::Component* widget;
        juce::Point<float> from, to;
        std::vector<int> indices;
    };

    // The knobs' indices, 32 and 35, hold for generator 3 only; with generator 2 the same knobs
    // stand for 31 and 34. The knob drags go upwards, and the depth knob's ends above the widget,
    // at y = -24.
    const std::vector<Case> cases {
        { "Mix slider", c.rowSliders[1], { 70.0f, 7.0f }, { 20.0f, 7.0f }, { 3 } },
        { "SuperSlider slider", c.superSlider, { 10.0f, 8.0f }, { 200.0f, 8.0f }, { 1 } },
        { "InterSpeed slider", c.interSpeedSlider, { 8.0f, 100.0f }, { 8.0f, 40.0f }, { 2 } },
        { "depth knob", c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f }, { 32 } },
        { "speed knob", c.speedKnob, { 16.0f, 16.0f }, { 16.0f, -4.0f }, { 35 } },
        { "pad", c.pad, { 50.0f, 50.0f }, { 150.0f, 120.0f }, { 7, 8 } },
    };

    for (const auto& cs : cases)
    {
        f.effect.calls.clear();
        f.drag (*cs.widget, cs.from, cs.to);
        EXPECT_TRUE (isOneGesture (f.effect.calls, cs.indices)) << cs.name;

        // Checked at once: a later super-slider move sets the rows from the presets.
        if (cs.widget == c.pad)
        {
            EXPECT_NEAR (f.effect.getParameterValue (7), c.pad->xValue, 1e-6);
            EXPECT_NEAR (f.effect.getParameterValue (8), c.pad->yValue, 1e-6);
        }
        else
        {
            // All the widgets but the pad have to be juce::Slider objects for this cast, so a new
            // case of another kind needs a branch of its own.
            EXPECT_NEAR (f.effect.getParameterValue (cs.indices[0]), dynamic_cast<juce::Slider*> (cs.widget)->getValue(), 1e-6) << cs.name;
        }
    }

    EXPECT_GT (f.effect.getParameterValue (32), 0.1f);
    EXPECT_EQ (f.effect.getParameterValue (17), 0.0f) << "generator 1 is left alone";

    // Every move of the pad sets both axes, x first.
    f.effect.calls.clear();
    f.drag (*c.pad, { 60.0f, 60.0f }, { 100.0f, 90.0f });
    const auto calls = f.effect.callsFor ({ 7, 8 });

    // Starts after the two begins and stops before the two ends. With eight calls it compares the
    // pairs at 2 and 4, and at 6 the condition 8 < 8 fails.
    for (size_t i = 2; i + 2 < calls.size(); i += 2)
        EXPECT_EQ (Calls (calls.begin() + (long) i, calls.begin() + (long) i + 2), (Calls { "set 7", "set 8" }));
}

TEST (TessilComponent, TheEffectsValuesReachTheWidgetsAtTheNextRefresh)
{
    TessilsEditorFixture f;
    auto& c = f.main();

    f.effect.setParameterValue (3, 0.25f);
    f.effect.setParameterValue (9, 1.0f);
    f.effect.setParameterValue (19, 1.0f);
    f.effect.setParameterValue (24, 3.0f / 7.0f);
    EXPECT_NE (c.rowSliders[1]->getValue(), 0.25) << "not before the change message";

    f.refresh();
    // 0.25 has an exact binary form, so it survives the trip through float and double and can be
    // compared exactly. 3/7 has none, hence the tolerance for the selector below.
    EXPECT_EQ (c.rowSliders[1]->getValue(), 0.25);
    EXPECT_EQ (c.rowLabels[1]->getText(), f.effect.getParameterValueText (3));
    EXPECT_EQ (c.rowLabels[2]->getText(), "128");
    EXPECT_TRUE (c.agitationButton->getToggleState());
    EXPECT_NEAR (c.getSelector (24)->getValue(), 3.0f / 7.0f, 1e-6f);

    // Width alone moves the span: both labels and both axes follow.
    f.effect.setParameterValue (8, 0.2f);
    f.refresh();
    EXPECT_FLOAT_EQ ((float) c.pad->yValue, 0.2f);
    EXPECT_FLOAT_EQ ((float) c.pad->xValue, f.effect.getParameterValue (7));
    EXPECT_EQ (c.firstLabel->getText(), f.effect.getParameterValueText (5));
    EXPECT_EQ (c.rangeLabel->getText(), f.effect.getParameterValueText (6));

    // At another rate the same span lasts another time: the labels follow.
    f.effect.setParameterValue (5, 0.5f);
    f.refresh();
    const auto firstBefore = c.firstLabel->getText();
    f.effect.prepareToPlay (48000.0, 512);
    f.refresh();
    EXPECT_NE (c.firstLabel->getText(), firstBefore);
    EXPECT_EQ (c.firstLabel->getText(), f.effect.getParameterValueText (5));
    EXPECT_EQ (c.rangeLabel->getText(), f.effect.getParameterValueText (6));

    // A new generator shows its own values, although none of them changed.
    f.effect.setParameterValue (31, 0.5f);
    f.effect.setParameterValue (34, 0.25f);
    f.refresh();
    EXPECT_EQ (c.depthKnob->getValue(), 0.0) << "generator 1 is shown";

    selectGenerator (f, 2);
    f.refresh();
    // Menu item 2 is index 1. Parameters 31 and 34 were already refreshed while generator 1 was
    // shown, so only the change of generator can bring them to the knobs now.
    EXPECT_EQ (c.generatorSelector->getSelectedIndex(), 1);
    EXPECT_EQ (c.depthKnob->getValue(), 0.5);
    EXPECT_EQ (c.speedKnob->getValue(), 0.25);
    EXPECT_EQ (c.depthLabel->getText(), f.effect.getParameterValueText (31));
    EXPECT_EQ (c.speedLabel->getText(), f.effect.getParameterValueText (34));

    // The refresh never feeds back into the effect.
    f.effect.calls.clear();
    // Marking every parameter as changed makes the refresh update all the widgets, and a widget
    // that notified its listeners on such an update would leave a call in the list.
    f.effect.setAllParametersChanged (true);
    f.effect.requestChangeNotification();
    f.refresh();
    // The message is evaluated only when the check fails, that is when the list has an entry, so
    // front() is never called on an empty one.
    EXPECT_TRUE (f.effect.calls.empty()) << f.effect.calls.front();
}

TEST (TessilComponent, ValueLabelsStepTypeAndSwitchTempoSync)
{
    TessilsEditorFixture f;
    auto& c = f.main();
    // Six pixels upwards from the label's centre make exactly one step; a longer drag could make
    // several and upset the values expected below.
    const auto stepUp = [&f] (MyJuceLabel& label)
    {
        const auto middle = centreOf (label);
        f.drag (label, middle, middle - juce::Point<float> (0.0f, 6.0f));
    };

    // Gain starts at 0 dB: one step is 1 dB, or 6 dB with Ctrl.
    stepUp (*c.rowLabels[0]);
    EXPECT_EQ (f.effect.getParameterValueText (4).trim(), "1 dB");
    EXPECT_EQ (f.effect.callsFor ({ 4 }), (Calls { "begin 4", "set 4", "end 4" }));

    f.keys.hold (true, false, false);
    stepUp (*c.rowLabels[0]);
    // The coarse step adds to the earlier one: 1 dB + 6 dB = 7 dB.
    EXPECT_EQ (f.effect.getParameterValueText (4).trim(), "7 dB");
    f.keys.releaseAll();

    // The depth label of generator 3 steps "Agitation 3 Ampl" by 0.1 %.
    selectGenerator (f, 3);
    f.refresh();
    stepUp (*c.depthLabel);
    EXPECT_EQ (f.effect.getParameterValueText (32).trim(), "0.1 %");
    EXPECT_EQ (f.effect.getParameterValue (17), 0.0f);

    // Shift-click on First switches its tempo sync, without a gesture.
    f.effect.calls.clear();
    f.keys.hold (false, false, true);
    f.click (*c.firstLabel);
    EXPECT_TRUE (f.effect.isSyncOn (5));
    // The recorded calls alone would not prove the switch, since an empty list passes this loop;
    // isSyncOn does that.
    for (const auto& call : f.effect.callsFor ({ 5 }))
        EXPECT_EQ (call, "set 5") << "no gesture";

    // On Gain, which has no sync, it is an ordinary press.
    f.click (*c.rowLabels[0]);
    EXPECT_FALSE (f.effect.isSyncOn (4));
    // Shift is still held from the click on First. The press opens and closes a gesture, but
    // without movement it sets nothing.
    EXPECT_EQ (f.effect.callsFor ({ 4 }), (Calls { "begin 4", "end 4" }));
    f.keys.releaseAll();

    // A synchronised First is lengthened rather than stepped through its text.
    f.effect.calls.clear();
    stepUp (*c.firstLabel);
    // Call 0 is the gesture's begin, so the change itself is call 1. With fewer calls, at() throws
    // and the test fails instead of reading past the end.
    EXPECT_EQ (f.effect.callsFor ({ 5 }).at (1), "lengthen 5");

    // A typed value goes through the effect's reader.
    c.rowLabels[1]->setText ("40", juce::sendNotificationSync);
    // The synchronous notification runs the label's listener inside setText, so the value can be
    // checked without a pump.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (3), 0.4f);
    c.generatorSelector->setText ("0.5", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (3), 0.4f) << "the generator selector sets nothing";
}

TEST (TessilComponent, PresetsSelectorsAndButtonsCallTheEffect)
{
    TessilsEditorFixture f;
    auto& c = f.main();

    // A click on preset 6 (index 5) recalls it inside one gesture.
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (5).getCentre());
    pumpMessages (20);
    EXPECT_EQ (f.effect.callsFor ({ 0 }), (Calls { "begin 0", "set 0", "end 0" }));
    // Sixteen presets share the range 0 to 1, so the index is divided by 15: preset 6 has index 5
    // and value 0.3333.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (0), 5.0f / 15.0f);

    // With a minute-long glide running, the status line ends it at once.
    f.effect.setParameterValue (2, 1.0f);
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (2).getCentre());
    pumpMessages (20);
    // The glide has to be still running here, or the click on the status line would prove nothing.
    ASSERT_LT (f.effect.getInterpolationProgress(), 1.0f);
    f.click (*c.presetGrid, c.presetGrid->getStatusBounds().getCentre());
    pumpMessages (20);
    EXPECT_EQ (f.effect.getInterpolationProgress(), 1.0f);

    // The switches and the selectors set their parameters inside gestures.
    struct Case
    {
        juce::Button* button;
        int index;
        float value;
    };

    for (const auto cs : { Case { c.loadSpeedButton, 16, 1.0f }, Case { c.agitationButton, 19, 1.0f }, Case { c.getSelector (22), 22, 1.0f } })
    {
        f.effect.calls.clear();
        f.click (*cs.button);
        EXPECT_EQ (f.effect.callsFor ({ cs.index }), (Calls { "begin " + std::to_string (cs.index), "set " + std::to_string (cs.index), "end " + std::to_string (cs.index) }));
        EXPECT_EQ (f.effect.getParameterValue (cs.index), cs.value) << cs.index;
    }

    // A generator chosen from a selector's menu arrives as an action message.
    struct Message
    {
        const char* text;
        int index;
        float value;
    };

    // A message needs the word, an index and a value, and further text is ignored. The order
    // matters because the cases share one effect: parameter 23 has to stay at 0 through the four
    // malformed messages before the last one sets it to 2/7. With "x" as the value, the result is
    // 0 whether the message is dropped or read as zero.
    for (const auto m : { Message { "ChangeAgitation 22 0.571429", 22, 0.571429f },
                          Message { "ChangeAgitation 23 x", 23, 0.0f },
                          Message { "ChangeAgitation 23", 23, 0.0f },
                          Message { "ChangeAgitation", 23, 0.0f },
                          Message { "Agitation 23 0.5", 23, 0.0f },
                          Message { "ChangeAgitation 23 0.285714 and more", 23, 0.285714f } })
    {
        f.effect.calls.clear();
        c.actionListenerCallback (m.text);
        EXPECT_NEAR (f.effect.getParameterValue (m.index), m.value, 1e-5f) << m.text;
        // A gesture would add a begin and an end, three calls in all. None is accepted too, since
        // a malformed message may be dropped.
        EXPECT_TRUE (f.effect.callsFor ({ m.index }).size() <= 1) << m.text << ": no gesture";
    }

    // The super-preset row hands every slot to the effect.
    const auto slot = c.superPreset->getSlotBounds (3).getCentre();
    f.drag (*c.superPreset, slot, slot - juce::Point<float> (0.0f, 12.0f));
    pumpMessages (20);

    // The drag moves only slot 3, but the whole row is compared, so a slot handed over in the
    // wrong place would show.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (f.effect.getSuperPresetSlot (i), c.superPreset->getSlotPreset (i)) << i;

    EXPECT_GT (f.effect.getSuperPresetSlot (3), 3);
}

TEST (TessilComponent, UndoRedoAndMidi)
{
    auto f = std::make_unique<TessilsEditorFixture>();
    auto& c = f->main();
    EXPECT_FALSE (c.undoButton->isEnabled());
    EXPECT_FALSE (c.redoButton->isEnabled());

    f->drag (*c.rowSliders[7], { 10.0f, 7.0f }, { 60.0f, 7.0f });
    const auto feedback = f->effect.getParameterValue (14);
    // The value has to have left 0 first, otherwise the undo below could not be told from no undo
    // at all.
    ASSERT_GT (feedback, 0.0f);
    f->refresh();
    EXPECT_TRUE (c.undoButton->isEnabled());

    f->click (*c.undoButton);
    EXPECT_EQ (f->effect.getParameterValue (14), 0.0f);
    // The buttons' enabled state follows the undo history only at a refresh, so each step
    // refreshes before the next button is looked at.
    f->refresh();
    EXPECT_TRUE (c.redoButton->isEnabled());
    f->click (*c.redoButton);
    EXPECT_EQ (f->effect.getParameterValue (14), feedback);

    // The MIDI button shows the binding panel, which learns while shown.
    f->click (*c.midiButton);
    EXPECT_TRUE (c.midiPanel->isVisible());
    EXPECT_TRUE (f->effect.isMidiLearnOn());
    f->click (*c.midiButton);
    EXPECT_FALSE (c.midiPanel->isVisible());
    EXPECT_FALSE (f->effect.isMidiLearnOn());
}

TEST (TessilComponent, TheOscButtonOpensThePanelWhoseOkBindsThePortOnLoopback)
{
    TessilsEditorFixture f;
    auto& c = f.main();
    auto& panel = *c.oscPanel;

    // A port that nothing holds right now.
    const auto freePort = []
    {
        // Binding to port 0 lets the system pick a free port. The probe closes when the lambda
        // returns, which frees that port for the panel to bind.
        juce::DatagramSocket probe;
        probe.bindToPort (0, "127.0.0.1");
        return probe.getBoundPort();
    };

    const auto type = [&f] (juce::Label& field, const juce::String& text)
    {
        f.click (field);
        auto* textEditor = field.getCurrentTextEditor();
        ASSERT_NE (textEditor, nullptr) << "a click opens the field's editor";
        textEditor->setText (text, true);
        // Return commits the text as a user would. The key goes straight to the text editor, so
        // this does not depend on keyboard focus.
        textEditor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pumpMessages (5);
    };

    ASSERT_TRUE (c.oscButton->isShowing());
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (f.effect.isBound()) << "no port is open before the user opens one";

    // The panel takes the MIDI panel's place.
    f.click (*c.midiButton);
    ASSERT_TRUE (c.midiPanel->isVisible());
    f.click (*c.oscButton);
    ASSERT_TRUE (panel.isVisible());
    EXPECT_FALSE (c.midiPanel->isVisible());

    const auto port = freePort();
    ASSERT_GT (port, 0);
    type (panel.localPortField, juce::String (port));
    f.click (panel.okButton);
    EXPECT_FALSE (panel.isVisible());
    ASSERT_TRUE (f.effect.isBound());
    EXPECT_EQ (f.effect.getLocalPort(), port);

    juce::DatagramSocket other;
    // With port reuse on, the system could let a second socket bind the same port, and a
    // successful bind would then say nothing about the panel's.
    other.setEnablePortReuse (false);
    EXPECT_FALSE (other.bindToPort (port, "127.0.0.1")) << "the port is bound on 127.0.0.1";

    // Shown again, a Cancel puts back what was in force when it was shown;
    // a second press of the button closes it.
    f.click (*c.oscButton);
    ASSERT_TRUE (panel.isVisible());
    type (panel.localPortField, juce::String (freePort()));
    // A typed port takes effect as soon as the field is committed, before OK, so Cancel has to
    // bind the earlier port again and not merely hide the panel.
    EXPECT_NE (f.effect.getLocalPort(), port);
    f.click (panel.cancelButton);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_EQ (f.effect.getLocalPort(), port);

    f.click (*c.oscButton);
    EXPECT_TRUE (panel.isVisible());
    f.click (*c.oscButton);
    EXPECT_FALSE (panel.isVisible());
}

TEST (TessilComponent, KeysUndoAndRedoOnlyInTheStandalone)
{
    struct Case
    {
        bool standalone, ctrl, edited;
        juce::KeyPress key;
        bool consumed;
    };

    // Undo is consumed only in the standalone, with Ctrl held and something to undo; in a plug-in
    // the key is left unconsumed. Ctrl+Y is refused here because nothing has been undone. The plus
    // and minus keys, on the main keyboard or the number pad, need Ctrl but no edit.
    const std::vector<Case> cases {
        { false, true, true, juce::KeyPress ('z'), false },
        { true, true, false, juce::KeyPress ('z'), false },
        { true, true, true, juce::KeyPress ('z'), true },
        { true, true, true, juce::KeyPress ('Z'), true },
        { true, true, false, juce::KeyPress ('y'), false },
        { true, false, true, juce::KeyPress ('z'), false },
        { true, true, false, juce::KeyPress ('+'), true },
        { true, true, false, juce::KeyPress ('-'), true },
        { true, true, false, juce::KeyPress (juce::KeyPress::numberPadAdd), true },
        { true, true, false, juce::KeyPress (juce::KeyPress::numberPadSubtract), true },
        { true, false, false, juce::KeyPress ('+'), false },
        { true, true, false, juce::KeyPress ('a'), false },
    };

    for (const auto& cs : cases)
    {
        SCOPED_TRACE (testing::Message() << (cs.standalone ? "standalone " : "plug-in ") << (cs.ctrl ? "Ctrl+" : "") << cs.key.getTextDescription());
        // The processor's constructor reads this type, so it has to be set before the effect is
        // created. It is put back right after, or effects made later would take it too.
        juce::AudioProcessor::setTypeOfNextNewPlugin (cs.standalone ? juce::AudioProcessor::wrapperType_Standalone : juce::AudioProcessor::wrapperType_VST3);
        Tessils effect;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        auto editor = openEditor<TessilsEditor> (effect);
        HeldKeys keys;

        if (cs.edited)
        {
            // The begin and end make the change one undoable step, as a widget's drag would.
            effect.beginParameterGesture (3);
            effect.setParameterFromEditor (3, 0.5f);
            effect.endParameterGesture (3);
        }

        keys.hold (cs.ctrl, false, false);
        // The key press carries no modifiers of its own; whether Ctrl is down comes from the held
        // keys set just above.
        EXPECT_EQ (editor->getMainComponent().keyPressed (cs.key), cs.consumed);

        if (cs.edited)
        {
            // Parameter 3 starts at 1, so an undo brings back 1 and an ignored key leaves 0.5. A
            // case with an edit may therefore expect to be consumed only if its key undoes.
            EXPECT_EQ (effect.getParameterValue (3), cs.consumed ? 1.0f : 0.5f) << "undone exactly when consumed";
        }
    }
}

TEST (TessilComponent, OpensTheInstalledManualFrenchFirst)
{
    struct Case
    {
        juce::StringArray installed;
        juce::StringArray opened;
    };

    const juce::String fr ("Trevant Tools Brantic_Fr.pdf"), eng ("Trevant Tools Brantic_Eng.pdf");

    // With both manuals installed only the French one opens, the English one serves when it is
    // alone, and with neither nothing opens.
    for (const auto& cs : { Case { { fr, eng }, { fr } }, Case { { eng }, { eng } }, Case { { fr }, { fr } }, Case { {}, {} } })
    {
        TessilsEditorFixture f;
        auto& c = f.main();
        EXPECT_EQ (manualOpenedWith (
                       c, [&]
                       { f.click (*c.documentationButton); },
                       cs.installed),
                   cs.opened)
            << cs.installed.joinIntoString (", ");
    }
}

TEST (TessilComponent, SavesAndLoadsAConfiguration)
{
    TessilsEditorFixture f;
    auto& c = f.main();
    juce::TemporaryFile file (".tessils");

    f.effect.setParameterValue (3, 0.3f);
    ASSERT_TRUE (c.documents.saveConfiguration (file.getFile()));
    // A second save that appended to the file would make it longer, which the equal size rules
    // out.
    const auto size = file.getFile().getSize();
    ASSERT_TRUE (c.documents.saveConfiguration (file.getFile()));
    EXPECT_EQ (file.getFile().getSize(), size) << "saving again replaces the file";

    // Moves away from the saved 0.3, so that only a load that really restores the value can pass.
    f.effect.setParameterValue (3, 0.9f);
    ASSERT_TRUE (c.documents.loadConfiguration (file.getFile()));
    pumpMessages (20);
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (3), 0.3f);

    juce::TemporaryFile garbage;
    garbage.getFile().replaceWithText ("not a program");
    f.effect.setParameterValue (3, 0.9f);
    EXPECT_FALSE (c.documents.loadConfiguration (garbage.getFile()));
    // A file that does not exist has to be refused just like one with unreadable content.
    EXPECT_FALSE (c.documents.loadConfiguration (garbage.getFile().getSiblingFile ("missing.tessils")));
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (3), 0.9f) << "a bad file changes nothing";
}

TEST (TessilComponent, FeedsTheTapDisplayFromTheEffect)
{
    TessilsEditorFixture f;
    auto& view = *f.main().tapView;

    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return view.getTapCount() == f.effect.getTapCount(); },
                                    2000))
        << "the 50 ms timer feeds the display";

    // 128 is the tap count with parameter 9 at its maximum, as the end of this test shows, so the
    // arrays hold the largest set.
    float positions[128], amplitudes[128];
    const auto count = f.effect.getTapDisplay (positions, amplitudes);
    ASSERT_EQ (count, 14);

    for (int i = 0; i < count; ++i)
    {
        // Compared exactly: the display has to hold the very values the effect reports, without
        // rescaling.
        EXPECT_EQ (view.getTapPosition (i), positions[i]) << i;
        EXPECT_EQ (view.getTapAmplitude (i), amplitudes[i]) << i;
    }

    f.effect.setParameterValue (9, 1.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return view.getTapCount() == 128; },
                                    2000));
}
