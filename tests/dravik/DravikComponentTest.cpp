// What the main component's widgets do to the effect, in a window on the
// display with the mouse and the keys in the test's hands.

#include <gtest/gtest.h>

#include "Dravik.h"
#include "DravikEditor.h"
#include "EditorFixture.h"
#include "dialogs/MidiBindComponent.h"

namespace
{
using D = Dravik;
using Calls = std::vector<std::string>;

// RecordingEffect logs gesture and parameter calls as text such as "begin 10" or "set 10", where
// the number is the parameter index. callsFor filters that log by index, which lets the tests
// check the order of calls as well as the resulting values.
struct DravikEditorFixture : EditorFixture<RecordingEffect<Dravik>, DravikEditor>
{
    DravikComponent& main() { return editor->getMainComponent(); }
};
} // namespace

TEST (DravikComponent, SlidersKnobsAndThePadSetTheirParametersInsideGestures)
{
    DravikEditorFixture f;
    auto& c = f.main();

    // "Agitation 3" shown: the depth knob stands for "Agitation 3 Ampl".
    f.selectGenerator (3);

    struct Case
    {
        const char* name;
        juce::Component* widget;
        // Positions are relative to the widget and may lie outside it: the depth knob is dragged
        // from y 16 to y -24, 40 pixels upwards.
        juce::Point<float> from, to;
        int index;
    };

    const Case cases[] = {
        { "gain slider", c.gainSlider, { 5.0f, 6.0f }, { 60.0f, 6.0f }, D::gainIndex },
        { "circle frequency slider", c.rowSliders[4], { 5.0f, 6.0f }, { 90.0f, 6.0f }, D::circleFrequencyIndex },
        { "phase slider", c.rowSliders[6], { 5.0f, 6.0f }, { 40.0f, 6.0f }, D::phaseIndex },
        { "super-slider", c.superSlider, { 10.0f, 8.0f }, { 200.0f, 8.0f }, D::superSliderIndex },
        { "depth knob", c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f }, D::agitation3AmplIndex },
    };

    for (const auto& cs : cases)
    {
        // The log is emptied for each case, so the gesture check sees this drag's calls and
        // nothing from the one before.
        f.effect.calls.clear();
        f.drag (*cs.widget, cs.from, cs.to);
        EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ cs.index }), cs.index)) << cs.name;
        // Compares with the slider's own value instead of a fixed number, so the test does not
        // depend on how pixels map to values. The tolerance covers the step from double to float.
        EXPECT_NEAR (f.effect.getParameterValue (cs.index), dynamic_cast<juce::Slider*> (cs.widget)->getValue(), 1e-6) << cs.name;
    }

    EXPECT_EQ (f.effect.getParameterValue (D::agitation1AmplIndex), 0.0f) << "generator 1 is left alone";

    // The pad: gestures on X pos then Y pos, each change sets X pos then Y
    // pos; the top-left corner is X 0 and Y 1.
    f.effect.calls.clear();
    f.drag (*c.pad, { 100.0f, 100.0f }, { 0.0f, 0.0f });
    const auto calls = f.effect.callsFor ({ D::xPosIndex, D::yPosIndex });
    // Six is the least a drag can log: two begins, one pair of sets and two ends. The assertion
    // also protects the iterator arithmetic below from running past a shorter list.
    ASSERT_GE (calls.size(), 6u);
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 2), (Calls { "begin 10", "begin 11" }));
    EXPECT_EQ (Calls (calls.begin() + 2, calls.begin() + 4), (Calls { "set 10", "set 11" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 10", "end 11" }));
    EXPECT_EQ (f.effect.getParameterValue (D::xPosIndex), 0.0f);
    EXPECT_EQ (f.effect.getParameterValue (D::yPosIndex), 1.0f);

    // Brings the labels up to date before they are read. They show 0 to 1 as -1 to 1, so X 0 reads
    // "-1.00" and Y 1 reads " 1.00", with a space in place of the sign.
    f.refresh();
    EXPECT_EQ (c.xPosValue->getText(), "-1.00");
    EXPECT_EQ (c.yPosValue->getText(), " 1.00");
}

TEST (DravikComponent, ChoosingAGeneratorShowsItsValues)
{
    DravikEditorFixture f;
    auto& c = f.main();
    f.effect.setParameterValue (D::agitation2AmplIndex, 0.5f);
    f.effect.setParameterValue (D::agitation2SpeedIndex, 0.25f);
    f.refresh();
    EXPECT_EQ (c.depthKnob->getValue(), 0.0) << "generator 1 is shown";

    f.selectGenerator (2);
    // The selector counts generators from 1 but selectedAgitation counts from 0, so "Agitation 2"
    // is stored as 1.
    EXPECT_EQ (f.effect.selectedAgitation.load(), 1);
    EXPECT_EQ (c.depthKnob->getValue(), 0.5);
    EXPECT_EQ (c.speedKnob->getValue(), 0.25);
    EXPECT_EQ (c.depthLabel->getText(), f.effect.getParameterValueText (D::agitation2AmplIndex));
    EXPECT_EQ (c.generatorSelector->getText(), "Agitation 2");
}

TEST (DravikComponent, ValueLabelsStepTypeAndSwitchTempoSync)
{
    DravikEditorFixture f;
    auto& c = f.main();

    // Gain from the floor: one step up is -95 dB, inside one gesture.
    f.effect.setParameterValue (D::gainIndex, 0.0f);
    f.effect.calls.clear();
    f.stepUp (*c.gainValue);
    EXPECT_EQ (f.effect.getParameterValueText (D::gainIndex), " -95 dB");
    // The exact list matters: a single step must make one gesture with one set, or a host would
    // record several edits.
    EXPECT_EQ (f.effect.callsFor ({ D::gainIndex }), (Calls { "begin 4", "set 4", "end 4" }));

    // Phase: 10 degrees a step, 1 with Ctrl.
    f.stepUp (*c.rowValues[6]);
    EXPECT_EQ (f.effect.getParameterValueText (D::phaseIndex), " 10 d");
    // The first argument of hold stands for Ctrl and the third for Shift. The keys stay down until
    // releaseAll, so each use is paired with one before the next unmodified step.
    f.keys.hold (true, false, false);
    f.stepUp (*c.rowValues[6]);
    f.keys.releaseAll();
    EXPECT_EQ (f.effect.getParameterValueText (D::phaseIndex), " 11 d");

    // Shift-click on the following time switches its tempo sync, without a gesture.
    f.effect.calls.clear();
    f.keys.hold (false, false, true);
    f.click (*c.rowValues[2]);
    f.keys.releaseAll();
    EXPECT_TRUE (f.effect.isSyncOn (D::followingTimeIndex));

    // Accepts any number of "set 7" calls, but a begin or end for this parameter fails the
    // comparison.
    for (const auto& call : f.effect.callsFor ({ D::followingTimeIndex }))
        EXPECT_EQ (call, "set 7") << "no gesture";

    f.refresh();
    EXPECT_TRUE (c.rowValues[2]->getToggleState());

    // Drag steps now lengthen the synchronised time.
    f.effect.calls.clear();
    f.stepUp (*c.rowValues[2]);
    // Entry 1 is the call right after the first one. If fewer than two calls were logged, at
    // throws and the test fails instead of reading past the end.
    EXPECT_EQ (f.effect.callsFor ({ D::followingTimeIndex }).at (1), "lengthen 7");

    // A typed gain goes through the effect's reader.
    c.gainValue->setText ("-6", juce::sendNotificationSync);
    // Gain spans 108 dB starting at -96 dB, so -6 dB lies 90 dB above the floor: 90 / 108, about
    // 0.833. The synchronous notification above lets the value be read at once.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (D::gainIndex), 90.0f / 108.0f);
}

TEST (DravikComponent, PresetsButtonsAndTheManualCallTheEffect)
{
    DravikEditorFixture f;
    auto& c = f.main();

    // A click on cell 15 sets "Preset" to 1.0 inside one gesture.
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (15).getCentre());
    pumpMessages (20);
    EXPECT_EQ (f.effect.callsFor ({ 0 }), (Calls { "begin 0", "set 0", "end 0" }));
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (0), 1.0f);

    // A click on the status line ends a running glide.
    f.effect.setParameterValue (D::interSpeedIndex, 1.0f);
    f.effect.savePreset (3, 0);
    // Proves that a glide is running before the click. Without one, progress would already be 1.0
    // and the check after the click would pass for no reason.
    ASSERT_LT (f.effect.getInterpolationProgress(), 1.0f);
    f.click (*c.presetGrid, c.presetGrid->getStatusBounds().getCentre());
    pumpMessages (20);
    EXPECT_EQ (f.effect.getInterpolationProgress(), 1.0f);

    // The switches set their parameters inside gestures.
    const std::pair<juce::Button*, int> switches[] = {
        { c.loadSpeedButton, D::loadSpeedIndex },
        { c.agitationButton, D::agitationIndex },
        { c.getSelector (D::phaseAgitIndex), D::phaseAgitIndex },
        { c.getSelector (D::yPosAgitIndex), D::yPosAgitIndex },
    };

    for (const auto& [button, index] : switches)
    {
        f.effect.calls.clear();
        f.click (*button);
        const auto i = std::to_string (index);
        // Compares the whole log for the index, so a second set or a missing end fails as well as
        // a wrong order.
        EXPECT_EQ (f.effect.callsFor ({ index }), (Calls { "begin " + i, "set " + i, "end " + i }));
        EXPECT_GT (f.effect.getParameterValue (index), 0.5f) << index;
    }

    // The MIDI button shows the binding panel and learns.
    f.click (*c.midiButton);
    EXPECT_TRUE (c.midiPanel->isVisible());
    EXPECT_TRUE (f.effect.isMidiLearnOn());

    // Without a manual installed, the documentation area does nothing.
    juce::TemporaryFile documents;
    // Collects the files the component tries to open. The replaced launchDocument records them
    // here, so the test never starts an external viewer. TemporaryFile picks a name without
    // creating anything, so the documents folder holds no manual.
    std::vector<juce::File> launched;
    c.documents.documentsFolder = documents.getFile();
    c.documents.launchDocument = [&launched] (const juce::File& file)
    { launched.push_back (file); };
    f.click (*c.documentationButton);
    EXPECT_TRUE (launched.empty());
}

TEST (DravikComponent, CtrlZAndCtrlYUndoAndRedoAndTheStandaloneKeepsCtrlPlusAndMinus)
{
    DravikEditorFixture f;
    auto& c = f.main();
    f.keys.hold (true, false, false);
    EXPECT_FALSE (c.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0))) << "nothing to undo: the key goes on";

    // Ctrl is let go so that the drag runs as a plain one, without the modifier.
    f.keys.releaseAll();
    f.drag (*c.mixSlider, { 100.0f, 6.0f }, { 10.0f, 6.0f });
    const auto mix = f.effect.getParameterValue (D::mixIndex);
    // Mix starts at 1.0, so the drag must have lowered it; otherwise the undo below would have
    // nothing visible to restore.
    ASSERT_LT (mix, 1.0f);

    f.keys.hold (true, false, false);
    EXPECT_TRUE (c.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    // One Ctrl+Z takes back the entire drag, however many values it passed through, and Ctrl+Y
    // returns to exactly the value where it ended.
    EXPECT_EQ (f.effect.getParameterValue (D::mixIndex), 1.0f);
    EXPECT_TRUE (c.keyPressed (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (f.effect.getParameterValue (D::mixIndex), mix);
    EXPECT_FALSE (c.keyPressed (juce::KeyPress ('+', juce::ModifierKeys::ctrlModifier, 0))) << "a plug-in leaves it to the host";
    f.keys.releaseAll();

    // The standalone program's instance keeps Ctrl with plus or minus, on
    // either keyboard, and names itself apart.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    D standalone;
    // The wrapper type set above applies to processors created afterwards, so it is reset straight
    // after construction. Left in place, processors built later would also take themselves for the
    // standalone program.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ (standalone.getName(), "Trevant Dravik Stereo");
    EXPECT_EQ (f.effect.getName(), "Trevant Dravik");

    // Declared after the processor so that it is destroyed first; a JUCE editor must not outlive
    // its processor.
    auto editor = openEditor<DravikEditor> (standalone);
    auto& s = editor->getMainComponent();
    f.keys.hold (true, false, false);

    // The casts give the list a single type: '+' is a char while the number pad codes are ints,
    // and a mixed list would not compile.
    for (const auto code : { (int) '+', (int) '-', juce::KeyPress::numberPadAdd, juce::KeyPress::numberPadSubtract })
        EXPECT_TRUE (s.keyPressed (juce::KeyPress (code, juce::ModifierKeys::ctrlModifier, 0))) << code;

    f.keys.releaseAll();
    EXPECT_FALSE (s.keyPressed (juce::KeyPress ('+', juce::ModifierKeys(), 0))) << "not without Ctrl";
}

TEST (DravikComponent, TheMarkersFollowTheSourcesEvery50Ms)
{
    DravikEditorFixture f;
    auto& c = f.main();
    // Has to come before processBlock, which needs the sample rate and block size given here.
    f.effect.prepareToPlay (44100.0, 512);
    f.effect.setParameterValue (D::circleAmplitudeIndex, 0.5f);
    f.effect.setParameterValue (D::followingTimeIndex, 0.0f);

    juce::AudioBuffer<float> buffer (2, 2048);
    buffer.clear();
    juce::MidiBuffer midi;
    f.effect.processBlock (buffer, midi);
    // Waits longer than the control's hold time, with 150 ms to spare, enough for about three of
    // the 50 ms updates to move the markers.
    pumpMessages (DravikControl::holdMs + 150);

    float x1, y1, x2, y2;
    // Read after the wait, but no further block is processed, so these are the positions the
    // markers should already show.
    f.effect.getSourcePositions (x1, y1, x2, y2);
    const auto expected = [&c] (float x, float y)
    {
        // On a pad 216 wide, x 0 gives 4, x 0.5 gives 104 and x 1 gives 204. Source y runs down
        // the pad here, unlike the Y pos parameter, which is 1 at the top.
        const auto r = 8.0f;
        return juce::Point<float> ((float) (c.pad->getWidth() - 16) * x + r - 4.0f, (float) (c.pad->getHeight() - 16) * y + r - 4.0f);
    };

    // An exact float comparison, so the lambda's arithmetic has to give the same rounding as the
    // component's own; rearranging either can break it.
    EXPECT_EQ (c.pad->source1Position, expected (x1, y1));
    EXPECT_EQ (c.pad->source2Position, expected (x2, y2));
    EXPECT_NE (c.pad->source1Position, c.pad->source2Position) << "the default separation parts them";
}
