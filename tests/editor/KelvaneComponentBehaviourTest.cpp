/*
 * Drives the Kelvane editor with simulated mouse, keys and menus and checks both directions
 * between its controls and the effect. Towards the effect, the recorded calls ("begin n", "set n",
 * "end n") show that a change lies inside one gesture; a test clears them before an action whose
 * calls it compares in full. Towards the editor, values are set on the effect and looked for in
 * the controls after a refresh. Within a test the steps often build on the selection and sync
 * state left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include "KelvaneEditorFixture.h"
#include "dialogs/MidiBindComponent.h"

namespace
{
using Calls = std::vector<std::string>;
using K = Kelvane;

// The click opens the menu, and the choice takes effect only while messages are pumped. Item ids
// equal the generator numbers. A failed ASSERT leaves just this helper, not the test that called
// it.
void selectGenerator (KelvaneEditorFixture& f, int itemId)
{
    f.click (*f.main().generatorSelector);
    ASSERT_TRUE (f.menus.isOpen());
    f.menus.choose (itemId);
    pumpMessages (5);
}

juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); }

// Six pixels upwards, which is towards smaller y, make exactly one step: the label test expects a
// single "set" from it.
void stepUp (KelvaneEditorFixture& f, MyJuceLabel& label)
{
    const auto middle = centreOf (label);
    f.drag (label, middle, middle - juce::Point<float> (0.0f, 6.0f));
}
} // namespace

TEST (KelvaneComponent, ThePadAndTheKnobsSetTheirParametersInsideGestures)
{
    KelvaneEditorFixture f;
    auto& c = f.main();

    // The pad: gestures begin and end in the order Center, Width, and
    // every move sets Width before Center.
    f.drag (*c.pad, { 50.0f, 50.0f }, { 150.0f, 120.0f });
    const auto calls = f.effect.callsFor ({ 7, 8 });
    // Six is the least a drag can give: two begins, one Width and Center pair, two ends. It also
    // keeps the iterator arithmetic below inside the vector.
    ASSERT_GE (calls.size(), 6u);
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 2), (Calls { "begin 7", "begin 8" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 7", "end 8" }));

    // The loop skips the two begins and stops before the two ends: with 8 calls it looks at the
    // pairs at 2 and 4.
    for (size_t i = 2; i + 2 < calls.size(); i += 2)
        EXPECT_EQ (Calls (calls.begin() + (long) i, calls.begin() + (long) i + 2), (Calls { "set 8", "set 7" }));

    EXPECT_NEAR (f.effect.getParameterValue (K::centerIndex), c.pad->xValue, 1e-6);
    EXPECT_NEAR (f.effect.getParameterValue (K::widthIndex), c.pad->yValue, 1e-6);

    // With "Agitation 3" chosen the depth knob is "Agitation 3 Ampl".
    selectGenerator (f, 3);
    f.refresh();
    // Cleared after the selection and the refresh, so the calls compared are the knob's own.
    f.effect.calls.clear();
    // The drag ends 40 pixels higher, above the knob's top edge, and the knob must still follow.
    f.drag (*c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f });
    const auto depth = f.effect.callsFor ({ 31 });
    ASSERT_GE (depth.size(), 3u);
    EXPECT_EQ (depth.front(), "begin 31");
    EXPECT_EQ (depth.back(), "end 31");
    EXPECT_GT (f.effect.getParameterValue (31), 0.1f);
    EXPECT_EQ (f.effect.getParameterValue (17), 0.0f) << "generator 1 is left alone";

    // A preset cell recalls inside one gesture: cell 16 is 1.0.
    f.effect.calls.clear();
    // Cells count from 0 in getCellBounds, so 15 is the cell called 16.
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (15).getCentre());
    pumpMessages (20);
    EXPECT_EQ (f.effect.callsFor ({ 0 }), (Calls { "begin 0", "set 0", "end 0" }));
    EXPECT_EQ (f.effect.getParameterValue (0), 1.0f);
}

TEST (KelvaneComponent, ValueLabelsStepTheirParametersAndSwitchTempoSync)
{
    KelvaneEditorFixture f;
    auto& c = f.main();

    struct Case
    {
        const char* name;
        MyJuceLabel* label;
        int index;
        bool coarse;
        const char* after;
    };

    // The expected texts include their padding, because they are compared as whole strings.
    const Case cases[] = {
        { "Gain", c.rowLabels[0], 3, false, "   1" },
        { "Nr of Filters, coarse", c.rowLabels[2], 12, true, " 28" },
        { "Resonance", c.rowLabels[6], 13, false, "0.33" },
        { "Low", c.lowLabel, 5, false, "  225 Hz" },
        { "InterSpeed, coarse", c.interSpeedLabel, 2, true, "2.3 s" },
    };

    for (const auto& cs : cases)
    {
        f.effect.calls.clear();
        f.keys.hold (cs.coarse, false, false);
        stepUp (f, *cs.label);
        // The keys are let go before the next round, so a coarse case does not turn the following
        // fine one coarse.
        f.keys.releaseAll();
        EXPECT_EQ (f.effect.getParameterValueText (cs.index), cs.after) << cs.name;
        // One begin, one set and one end: the step must neither repeat nor leave its gesture open.
        EXPECT_EQ (f.effect.callsFor ({ cs.index }), (Calls { "begin " + std::to_string (cs.index), "set " + std::to_string (cs.index), "end " + std::to_string (cs.index) })) << cs.name;
    }

    // Shift-clicks switch the tempo sync of InterSpeed and of the shown
    // generator's speed; on any other label a shift-click is a press.
    selectGenerator (f, 2);
    f.refresh();
    f.keys.hold (false, false, true);
    f.click (*c.interSpeedLabel);
    f.click (*c.speedLabel);
    // This label belongs to parameter 4 and has no tempo sync, so the shift-click opens and closes
    // a gesture without setting anything.
    f.click (*c.rowLabels[1]);
    f.keys.releaseAll();
    EXPECT_TRUE (f.effect.isSyncOn (K::interSpeedIndex));
    EXPECT_TRUE (f.effect.isSyncOn (K::agitation2SpeedIndex));
    EXPECT_FALSE (f.effect.isSyncOn (K::agitation1SpeedIndex));
    EXPECT_EQ (f.effect.callsFor ({ 4 }), (Calls { "begin 4", "end 4" }));

    // A synchronised InterSpeed is lengthened rather than stepped.
    f.effect.calls.clear();
    stepUp (f, *c.interSpeedLabel);
    // "lengthen 2" stands where a plain step has "set 2", between begin and end. at() throws if
    // the call is missing instead of reading past the end.
    EXPECT_EQ (f.effect.callsFor ({ 2 }).at (1), "lengthen 2");

    // A typed value goes through the effect's reader.
    c.lowLabel->setText ("440", juce::sendNotificationSync);
    // The synchronous notification has run the label's callback by now, so no pumping is needed;
    // "440" comes back as the effect's own padded text.
    EXPECT_EQ (f.effect.getParameterValueText (K::lowIndex), "  440 Hz");
}

TEST (KelvaneComponent, TheEffectsValuesReachTheControlsAtTheNextRefresh)
{
    KelvaneEditorFixture f;
    auto& c = f.main();

    f.effect.setParameterValue (K::gainIndex, 0.25f);
    f.effect.setParameterValue (K::filtersIndex, 1.0f);
    f.effect.setParameterValue (K::loadSpeedIndex, 0.6f);
    f.effect.setParameterValue (K::agitationIndex, 0.4f);
    f.effect.setParameterValue (K::filtersAgitIndex, 3.0f / 7.0f);
    f.refresh();

    EXPECT_EQ (c.rowSliders[0]->getValue(), 0.25);
    EXPECT_EQ (c.rowLabels[2]->getText(), " 64");
    EXPECT_TRUE (c.loadSpeedButton->getToggleState()) << "LoadSpeed shows on for any value but 0";
    // 0.4 is neither 0 nor above 0.5, so this value tells the two buttons' rules apart.
    EXPECT_FALSE (c.agitationButton->getToggleState()) << "Agitation shows on above 0.5 only";
    EXPECT_NEAR (c.getSelector (24)->getValue(), 3.0f / 7.0f, 1e-6f);

    // A refresh without a change of Low, High, Center or Width leaves the
    // pad and both labels alone; any one of them updates all four.
    c.pad->setXValue (0.1f);
    // "x" and the pad's 0.1 are marks that no effect value put there, so a refresh that writes to
    // these controls would wipe them out. The label's text is set without a notification so that
    // "x" is not taken for a typed value.
    c.lowLabel->setText ("x", juce::dontSendNotification);
    f.effect.setParameterValue (K::resonanceIndex, 0.5f);
    f.refresh();
    EXPECT_FLOAT_EQ ((float) c.pad->xValue, 0.1f);
    EXPECT_EQ (c.lowLabel->getText(), "x");

    f.effect.setParameterValue (K::widthIndex, 0.2f);
    f.refresh();
    // Width alone changed, yet the mark on the pad's x is replaced by Center's value too.
    EXPECT_FLOAT_EQ ((float) c.pad->xValue, f.effect.getParameterValue (K::centerIndex));
    EXPECT_FLOAT_EQ ((float) c.pad->yValue, 0.2f);
    EXPECT_EQ (c.lowLabel->getText(), f.effect.getParameterValueText (K::lowIndex));
    EXPECT_EQ (c.highLabel->getText(), f.effect.getParameterValueText (K::highIndex));

    // Another generator shows its own values and sync state.
    f.effect.setParameterValue (32, 0.5f);
    // Both values belong to generator 4 and are set before it is selected, so they show only once
    // the selection has switched the controls to it.
    f.effect.setParameterSyncOn (35, true);
    selectGenerator (f, 4);
    f.refresh();
    EXPECT_EQ (c.depthKnob->getValue(), 0.5);
    EXPECT_EQ (c.depthLabel->getText(), f.effect.getParameterValueText (32));
    EXPECT_TRUE (c.speedLabel->getToggleState());

    // The refresh never feeds back into the effect.
    f.effect.calls.clear();
    // With every parameter marked as changed the refresh updates all controls, so one that
    // answered by notifying the effect would leave a call behind.
    f.effect.setAllParametersChanged (true);
    f.effect.requestChangeNotification();
    f.refresh();
    // GoogleTest evaluates the streamed text only on failure, so front() is not called on an empty
    // vector.
    EXPECT_TRUE (f.effect.calls.empty()) << f.effect.calls.front();
}

TEST (KelvaneComponent, UndoRedoMidiPanelAndStandaloneKeys)
{
    KelvaneEditorFixture f;
    auto& c = f.main();
    EXPECT_FALSE (c.undoButton->isEnabled()) << "an empty history disables both";
    EXPECT_FALSE (c.redoButton->isEnabled());

    // The drag gives the history an entry to undo. The buttons take up their enabled state in a
    // refresh, which is why one comes before each click.
    f.drag (*c.rowSliders[6], { 10.0f, 7.0f }, { 60.0f, 7.0f });
    const auto resonance = f.effect.getParameterValue (K::resonanceIndex);
    f.refresh();
    ASSERT_TRUE (c.undoButton->isEnabled());
    f.click (*c.undoButton);
    EXPECT_NE (f.effect.getParameterValue (K::resonanceIndex), resonance);
    f.refresh();
    f.click (*c.redoButton);
    EXPECT_EQ (f.effect.getParameterValue (K::resonanceIndex), resonance);

    // The MIDI button shows the binding panel, which learns while shown.
    f.click (*c.midiButton);
    EXPECT_TRUE (c.midiPanel->isVisible());
    EXPECT_TRUE (f.effect.isMidiLearnOn());

    // Keys: the plug-in consumes none; the standalone program undoes.
    for (const auto standalone : { false, true })
    {
        // JUCE hands the wrapper type to the next processor constructed, so it must be set before
        // effect is declared. It is reset straight after, so that later processors do not inherit
        // it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (standalone ? juce::AudioProcessor::wrapperType_Standalone : juce::AudioProcessor::wrapperType_VST3);
        Kelvane effect;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        auto editor = openEditor<KelvaneEditor> (effect);
        EXPECT_EQ (effect.getName(), standalone ? "Trevant Kelvane Stereo" : "Trevant Kelvane");

        // A complete gesture around the change gives undo something to take back.
        effect.beginParameterGesture (K::mixIndex);
        effect.setParameterFromEditor (K::mixIndex, 0.5f);
        effect.endParameterGesture (K::mixIndex);

        HeldKeys keys;
        keys.hold (true, false, false);
        // The KeyPress holds just the key code, so Ctrl has to come from the held keys.
        EXPECT_EQ (editor->getMainComponent().keyPressed (juce::KeyPress ('z')), standalone);
        // Undo returns Mix to its starting value of 1.0; in the plug-in the key is ignored and 0.5
        // stays.
        EXPECT_EQ (effect.getParameterValue (K::mixIndex), standalone ? 1.0f : 0.5f);
        EXPECT_EQ (editor->getMainComponent().keyPressed (juce::KeyPress (juce::KeyPress::numberPadAdd)), standalone);
    }
}

TEST (KelvaneComponent, FeedsTheFilterViewAndOpensTheFamilyManual)
{
    KelvaneEditorFixture f;
    auto& c = f.main();

    f.effect.setParameterValue (K::filtersIndex, 1.0f);
    // A Filters value of 1.0 means 64 filters. The wait ends as soon as the view has them, at the
    // latest after 2000 ms.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return c.filterView->getFilterCount() == 64; },
                                    2000))
        << "the 50 ms timer feeds the view";

    // The view places filter f at the frequency of its channel-0 coefficient.
    EXPECT_NEAR (c.filterView->getPosition (0), KelvaneParams::coefficientToFrequencyValue (f.effect.getEngine().getCoefficient (0)), 1e-6f);

    // Only the unique path is wanted: it becomes a folder, which createDirectory() makes together
    // with the folder inside it.
    juce::TemporaryFile documents;
    const auto folder = documents.getFile().getChildFile ("Trevant Tools Documentation");
    ASSERT_TRUE (folder.createDirectory());
    folder.getChildFile ("Trevant Tools Brantic_Eng.pdf").create();

    std::vector<juce::File> launched;
    // The search folder and the launcher are both replaced, so the click finds the empty file made
    // above and records it instead of opening a viewer. launched is captured by reference and must
    // be alive when the click comes.
    c.documents.documentsFolder = documents.getFile();
    c.documents.launchDocument = [&launched] (const juce::File& file)
    { launched.push_back (file); };

    f.click (*c.documentationButton, { 150.0f, 40.0f });
    ASSERT_EQ (launched.size(), 1u);
    EXPECT_EQ (launched[0].getFileName(), "Trevant Tools Brantic_Eng.pdf");
    // The path is now a folder with contents, which TemporaryFile's own clean-up of a single file
    // would not remove.
    documents.getFile().deleteRecursively();
}
