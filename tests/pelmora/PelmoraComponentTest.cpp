/*
 * Works the Pelmora editor's widgets as a user would, by dragging, clicking, stepping and typing,
 * and checks what reaches the effect. The effect records its calls as texts such as "begin 15",
 * "set 15" and "end 15", which callsFor picks out by parameter index, so the tests can check
 * gestures as well as values. Where a test changes values directly or looks for a changed display,
 * it calls refresh() first, since the widgets follow the effect only then. Modifier keys stay held
 * until they are released.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Pelmora.h"
#include "PelmoraEditor.h"
#include "dialogs/MidiBindComponent.h"

namespace
{
using P = Pelmora;
using Calls = std::vector<std::string>;

// Each test makes its own, so values, recorded calls and undo history do not carry over from one
// test to the next.
struct PelmoraEditorFixture : EditorFixture<RecordingEffect<Pelmora>, PelmoraEditor>
{
    PelmoraComponent& main() { return editor->getMainComponent(); }
};
} // namespace

TEST (PelmoraComponent, SlidersKnobsAndThePadSetTheirParametersInsideGestures)
{
    PelmoraEditorFixture f;
    auto& c = f.main();

    // "Agitation 3" shown: the depth knob stands for "Agitation 3 Ampl".
    f.selectGenerator (3);

    struct Case
    {
        const char* name;
        juce::Component* widget;
        juce::Point<float> from, to;
        int index;
    };

    // The first three drags run along x; the last two run upwards, towards smaller y, and the
    // knob's ends above the widget.
    const Case cases[] = {
        { "feedback slider", c.sliderOf (P::feedbackIndex), { 5.0f, 7.0f }, { 60.0f, 7.0f }, P::feedbackIndex },
        { "first delay slider", c.sliderOf (P::delay1Index), { 5.0f, 7.0f }, { 40.0f, 7.0f }, P::delay1Index },
        { "super-slider", c.superSlider, { 10.0f, 8.0f }, { 200.0f, 8.0f }, P::superSliderIndex },
        { "glide time", c.interSpeedSlider, { 8.0f, 100.0f }, { 8.0f, 40.0f }, P::interSpeedIndex },
        { "depth knob", c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f }, P::agitation3AmplIndex },
    };

    for (const auto& cs : cases)
    {
        // Drops the calls of the previous case, so that the gesture check sees this drag alone.
        f.effect.calls.clear();
        f.drag (*cs.widget, cs.from, cs.to);
        EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ cs.index }), cs.index)) << cs.name;
        // The cast means that the table can hold only widgets derived from juce::Slider. The
        // tolerance allows for the slider's double against the parameter's float.
        EXPECT_NEAR (f.effect.getParameterValue (cs.index), dynamic_cast<juce::Slider*> (cs.widget)->getValue(), 1e-6) << cs.name;
    }

    // Would fail if the depth knob wrote to the first generator instead of the one shown.
    EXPECT_EQ (f.effect.getParameterValue (P::agitation1AmplIndex), 0.0f) << "generator 1 is left alone";

    // The pad sets the centre, then the spread; the setter moves both
    // transpositions, and the next refresh shows them with the pad.
    f.effect.calls.clear();
    f.drag (*c.pad, { 50.0f, 100.0f }, { 150.0f, 60.0f });
    const auto calls = f.effect.callsFor ({ 21, 22 });
    // Two begins, at least one pair of sets and two ends. A drag may set the values several times,
    // so only the start and the end of the list are compared exactly.
    ASSERT_GE (calls.size(), 6u);
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 2), (Calls { "begin 21", "begin 22" }));
    EXPECT_EQ (Calls (calls.begin() + 2, calls.begin() + 4), (Calls { "set 21", "set 22" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 21", "end 22" }));

    f.refresh();
    EXPECT_FLOAT_EQ ((float) c.sliderOf (P::transpose1Index)->getValue(), f.effect.getParameterValue (P::transpose1Index));
    EXPECT_FLOAT_EQ ((float) c.sliderOf (P::transpose2Index)->getValue(), f.effect.getParameterValue (P::transpose2Index));
    EXPECT_EQ (c.valueLabelOf (P::transpose1Index)->getText(), f.effect.getParameterValueText (P::transpose1Index));
    // Without this, the comparisons above would also pass if the transposition had stayed at 0.5.
    EXPECT_NE (f.effect.getParameterValue (P::transpose1Index), 0.5f);
}

TEST (PelmoraComponent, ChoosingAGeneratorShowsItsValues)
{
    PelmoraEditorFixture f;
    auto& c = f.main();
    f.effect.setParameterValue (P::agitation2AmplIndex, 0.5f);
    f.effect.setParameterValue (P::agitation2SpeedIndex, 0.25f);
    // The values were set on the effect, not through the widgets. The knob must still read 0 after
    // the refresh, as it shows another generator.
    f.refresh();
    EXPECT_EQ (c.depthKnob->getValue(), 0.0) << "generator 1 is shown";

    f.selectGenerator (2);
    // selectGenerator counts from 1 and selectedAgitation from 0, so generator 2 is stored as 1.
    EXPECT_EQ (f.effect.selectedAgitation.load(), 1);
    // 0.5 and 0.25 are exact in both float and double, so they can be compared without a
    // tolerance.
    EXPECT_EQ (c.depthKnob->getValue(), 0.5);
    EXPECT_EQ (c.speedKnob->getValue(), 0.25);
    EXPECT_EQ (c.depthLabel->getText(), f.effect.getParameterValueText (P::agitation2AmplIndex));
    EXPECT_EQ (c.speedLabel->getText(), f.effect.getParameterValueText (P::agitation2SpeedIndex));

    // The amplitude label now steps "Agitation 2 Ampl" by 0.1 %.
    f.effect.calls.clear();
    f.stepUp (*c.depthLabel);
    // The first recorded call has to open the gesture; 44 is the index of the second generator's
    // amplitude, not the first's.
    EXPECT_EQ (f.effect.callsFor ({ P::agitation2AmplIndex }).front(), "begin 44");
    EXPECT_NE (f.effect.getParameterValue (P::agitation2AmplIndex), 0.5f);
    EXPECT_EQ (f.effect.getParameterValue (P::agitation1AmplIndex), 0.0f);
}

TEST (PelmoraComponent, ValueLabelsStepTypeAndSwitchTempoSync)
{
    PelmoraEditorFixture f;
    auto& c = f.main();

    // Feedback at 0 %: one step is 1 %, or 5 % with Ctrl.
    f.stepUp (*c.valueLabelOf (P::feedbackIndex));
    EXPECT_EQ (f.effect.getParameterValueText (P::feedbackIndex), "  1 %");
    EXPECT_EQ (f.effect.callsFor ({ P::feedbackIndex }), (Calls { "begin 15", "set 15", "end 15" }));
    // The first flag is Ctrl and the third, used further down, is Shift. The step of 5 % adds to
    // the 1 % already set, which gives 6 %.
    f.keys.hold (true, false, false);
    f.stepUp (*c.valueLabelOf (P::feedbackIndex));
    EXPECT_EQ (f.effect.getParameterValueText (P::feedbackIndex), "  6 %");
    // Otherwise the delay's step below would still be taken with Ctrl held.
    f.keys.releaseAll();

    // The delays step in whole milliseconds of this instance's range.
    f.stepUp (*c.valueLabelOf (P::delay2Index));
    EXPECT_EQ (f.effect.getParameterValueText (P::delay2Index), "   1 ms");

    // Shift-click on the first delay switches its tempo sync, without a gesture.
    f.effect.calls.clear();
    f.keys.hold (false, false, true);
    f.click (*c.valueLabelOf (P::delay1Index));
    EXPECT_TRUE (f.effect.isSyncOn (P::delay1Index));

    // The loop also passes with no calls at all; that the click did something is shown by isSyncOn
    // above.
    for (const auto& call : f.effect.callsFor ({ P::delay1Index }))
        EXPECT_EQ (call, "set 4") << "no gesture";

    // On the first gain, which has no sync, it is an ordinary press.
    f.click (*c.valueLabelOf (P::gain1Index));
    // Shift is still held here. A press without movement opens and closes a gesture but sets
    // nothing.
    EXPECT_EQ (f.effect.callsFor ({ P::gain1Index }), (Calls { "begin 5", "end 5" }));
    f.keys.releaseAll();

    // A synchronised delay moves to the next longer division instead.
    f.effect.calls.clear();
    f.stepUp (*c.valueLabelOf (P::delay1Index));
    // Entry 0 is the "begin", so entry 1 is the change itself, recorded as "lengthen" where a free
    // delay would give "set". Using at() makes a list that is too short throw instead of being
    // read past its end.
    EXPECT_EQ (f.effect.callsFor ({ P::delay1Index }).at (1), "lengthen 4");

    // A typed value goes through the effect's reader; the generator popup takes none.
    c.valueLabelOf (P::feedbackIndex)->setText ("40", juce::sendNotificationSync);
    // The synchronous notification has run the label's listeners by the time setText returns, so
    // the value can be checked at once: 40 % is 0.4.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (P::feedbackIndex), 0.4f);
    c.generatorSelector->setText ("0.5", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (P::feedbackIndex), 0.4f);
}

TEST (PelmoraComponent, PresetsButtonsAndTheWaveformCallTheEffect)
{
    PelmoraEditorFixture f;
    auto& c = f.main();

    // A click on cell 7 recalls preset 8 inside one gesture.
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (7).getCentre());
    // Lets queued messages run before the recorded calls are read.
    pumpMessages (20);
    EXPECT_EQ (f.effect.callsFor ({ 0 }), (Calls { "begin 0", "set 0", "end 0" }));
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (0), 7.0f / 15.0f);

    // Ctrl-click stores the current values there.
    f.effect.setParameterValue (P::feedbackIndex, 0.3f);
    f.keys.hold (true, false, false);
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (7).getCentre());
    f.keys.releaseAll();
    pumpMessages (20);
    EXPECT_EQ (f.effect.livePresets[7].state, 1);
    EXPECT_EQ (f.effect.livePresets[7].sound.feedback, 0.3f);

    // The switches set their parameters inside gestures.
    const std::pair<juce::Button*, int> switches[] = {
        { c.pitchDetectButton, P::pitchDetectorIndex },
        { c.loadSpeedButton, P::loadSpeedIndex },
        { c.agitationButton, P::agitationIndex },
        { c.getSelector (P::windowAgitIndex), P::windowAgitIndex },
    };

    for (const auto& [button, index] : switches)
    {
        // Cleared for each switch, as the whole list of its calls is compared: one click may give
        // one gesture with a single set and nothing more.
        f.effect.calls.clear();
        f.click (*button);
        const auto i = std::to_string (index);
        EXPECT_EQ (f.effect.callsFor ({ index }), (Calls { "begin " + i, "set " + i, "end " + i }));
        EXPECT_GT (f.effect.getParameterValue (index), 0.5f) << index;
    }

    // The waveform popup sets its item as a fraction.
    f.click (*c.waveformPopup);
    // An assertion, not an expectation, because choosing an item makes sense only with a menu
    // open.
    ASSERT_TRUE (f.menus.isOpen());
    f.menus.choose (3);
    pumpMessages (5);
    EXPECT_EQ (f.effect.callsFor ({ 50 }), (Calls { "begin 50", "set 50", "end 50" }));
    // Item 3 arrives as 0.5, which the effect reads back as "triangle".
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (P::waveformIndex), 0.5f);
    EXPECT_EQ (f.effect.getParameterValueText (P::waveformIndex), "triangle");

    // The MIDI button shows the binding panel and learns.
    f.click (*c.midiButton);
    EXPECT_TRUE (c.midiPanel->isVisible());
    EXPECT_TRUE (f.effect.isMidiLearnOn());

    // Without a manual installed, the documentation button does nothing.
    juce::TemporaryFile documents;
    std::vector<juce::File> launched;
    c.documents.documentsFolder = documents.getFile();
    // Replaces the launcher with one that notes the file, so that the test can see a launch
    // without opening anything on the machine.
    c.documents.launchDocument = [&launched] (const juce::File& file)
    { launched.push_back (file); };
    f.click (*c.documentationButton);
    EXPECT_TRUE (launched.empty());
}

TEST (PelmoraComponent, UndoAndRedoTakeBackADrag)
{
    PelmoraEditorFixture f;
    auto& c = f.main();
    EXPECT_FALSE (c.undoButton->isEnabled());

    // Drags to the left to lower the value, which starts at its maximum of 1; a drag to the right
    // could change nothing.
    f.drag (*c.sliderOf (P::stereoIndex), { 80.0f, 7.0f }, { 10.0f, 7.0f });
    const auto stereo = f.effect.getParameterValue (P::stereoIndex);
    // If the drag had not moved the value, undo would seem to work without doing anything.
    ASSERT_LT (stereo, 1.0f);
    // Brings the undo button's state up to date; a disabled button would ignore the click.
    f.refresh();
    EXPECT_TRUE (c.undoButton->isEnabled());
    f.click (*c.undoButton);
    EXPECT_EQ (f.effect.getParameterValue (P::stereoIndex), 1.0f);
    // The redo button likewise has to learn first that there is now something to redo.
    f.refresh();
    f.click (*c.redoButton);
    // Compared exactly, since redo has to bring back the stored value itself and not repeat the
    // drag.
    EXPECT_EQ (f.effect.getParameterValue (P::stereoIndex), stereo);
}
