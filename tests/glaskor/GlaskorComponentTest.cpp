/*
 * Drives the Glaskor editor with simulated mouse, key and menu input and compares the outcome with
 * widget bounds, parameter values and the effect's call log. Tests that need input or the log use
 * GlaskorEditorFixture; the others open an editor on a plain Glaskor. Log entries read "begin 9",
 * "set 9", "end 9", the number being the parameter index, so a test shows both the order of a
 * gesture and its target. The log grows until it is cleared, so tests with several steps empty it
 * in between.
 */
#include <gtest/gtest.h>

#include "GlaskorEditorFixture.h"
#include "MessagePump.h"
#include "dialogs/MidiBindComponent.h"

namespace
{
using G = Glaskor;
using Bounds = juce::Rectangle<int>;
using Calls = std::vector<std::string>;

juce::Point<float> centreOf (const juce::Component& c)
{
    // Local bounds start at 0, 0, so the point is relative to the component itself, as the mouse
    // calls that also take the component expect.
    return c.getLocalBounds().toFloat().getCentre();
}
} // namespace

// At the design size and larger, every control keeps the offsets from its
// edges; the two value blocks share W − 87 as 0.501 to 0.499.
TEST (GlaskorComponent, LaysOutAtTheDesignSizeAndLarger)
{
    Glaskor effect;
    auto editor = openEditor<GlaskorEditor> (effect);
    auto& c = editor->getMainComponent();

    const struct
    {
        int w, h;
    } sizes[] = { { 570, 383 }, { 800, 500 } };

    for (const auto& s : sizes)
    {
        SCOPED_TRACE (testing::Message() << s.w << " x " << s.h);
        c.setSize (s.w, s.h);
        const auto w = s.w, h = s.h;
        // The halves are rounded separately but still add up to w − 87: 242 + 241 = 483 at width
        // 570, and 357 + 356 = 713 at width 800.
        const auto right = juce::roundToInt ((w - 87) * 0.501), left = juce::roundToInt ((w - 87) * 0.499);

        // The two frames meet without a gap because 1 + left equals w − right − 86: both give 242
        // at width 570 and 357 at width 800.
        const std::pair<juce::Component*, Bounds> expected[] = {
            { c.captureView, { 6, 6, w - 96, h - 214 } },
            { c.leftBlockFrame, { 1, h - 173, left, 78 } },
            { c.rightBlockFrame, { w - right - 86, h - 173, right, 78 } },
            { c.freezeButton, { 193, h - 198, w - 459, 14 } },
            { c.resetPhasesButton, { 106, h - 198, 80, 14 } },
            { c.randomPhasesButton, { w - 259, h - 198, 80, 14 } },
            { c.superSlider, { 9, h - 73, w - 19, 16 } },
            { c.regionLabels[2], { w - 144, h - 204, 46, 14 } },
            { c.rowSliders[3], { 71, h - 112, right - 134, 12 } }, // Gain takes the right block's width
            { c.rowSliders[7], { w - right - 23, h - 112, right - 124, 12 } },
            { c.rowLabels[0], { left - 57, h - 170, 45, 14 } },
            { c.getSelector (G::stereoAgitIndex), { w - 99, h - 134, 8, 14 } },
            { c.interSpeedLabel, { w - 81, 157, 50, 14 } },
            { c.undoButton, { w - 80, h - 113, 36, 14 } },
            { c.midiPanel, { w / 2 - 125, h - 52, 274, 52 } },
        };

        for (const auto& [widget, bounds] : expected)
            EXPECT_EQ (widget->getBounds(), bounds) << widget->getName();

        // Fixed pixels for the design size, so that the formulas above are held to known numbers.
        // Freeze, for example, gives y = 383 − 198 = 185 and width = 570 − 459 = 111, which leaves
        // 7 pixels to the phase button on either side.
        if (w == 570)
        {
            EXPECT_EQ (right, 242);
            EXPECT_EQ (left, 241);
            EXPECT_EQ (c.captureView->getBounds(), Bounds (6, 6, 474, 169));
            EXPECT_EQ (c.leftBlockFrame->getRight(), 242);
            EXPECT_EQ (c.rightBlockFrame->getX(), 242);
            EXPECT_EQ (c.resetPhasesButton->getRight(), 186);
            EXPECT_EQ (c.randomPhasesButton->getBounds(), Bounds (311, 185, 80, 14));
            EXPECT_EQ (c.freezeButton->getBounds(), Bounds (193, 185, 111, 14));
            EXPECT_EQ (c.superSlider->getBounds(), Bounds (9, 310, 551, 16));
        }
    }
}

// A label dragged up 12 pixels sends a begin, two steps up and an end; a
// shift-click on Duration switches its tempo sync without a gesture.
TEST (GlaskorComponent, ValueLabelsStepAndSwitchTempoSync)
{
    GlaskorEditorFixture f;
    auto& c = f.main();

    auto& pitch = *c.rowLabels[0];
    // The drag ends at y = −2, above the label's top edge, so the label has to keep following the
    // mouse outside its bounds.
    f.drag (pitch, { 20.0f, 10.0f }, { 20.0f, -2.0f });
    EXPECT_EQ (f.effect.callsFor ({ G::pitchIndex }), (Calls { "begin 9", "set 9", "set 9", "end 9" }));
    EXPECT_NEAR (GlaskorParams::valueToSemitones (f.effect.getParameterValue (G::pitchIndex)), 0.2f, 0.01f);

    f.effect.calls.clear();
    auto& duration = *c.regionLabels[3];
    // The third flag is Shift and the first is Ctrl. The key has to be down before the click,
    // since the label decides by it between a plain click and a sync switch.
    f.keys.hold (false, false, true);
    f.click (duration);
    f.keys.releaseAll();
    const auto calls = f.effect.callsFor ({ G::durationIndex });
    EXPECT_TRUE (f.effect.isSyncOn (G::durationIndex));
    // The two counts are added, so 0 means neither a begin nor an end was sent. A "set 8" would
    // not fail the check.
    EXPECT_EQ (std::count (calls.begin(), calls.end(), "begin 8") + std::count (calls.begin(), calls.end(), "end 8"), 0);
}

// With agitation 3 chosen the depth knob edits "Agitation 3 Ampl" inside a
// gesture; choosing agitation 1 again brings 19 and 20 back to the knobs.
TEST (GlaskorComponent, TheKnobsFollowTheChosenAgitation)
{
    GlaskorEditorFixture f;
    auto& c = f.main();

    f.click (*c.generatorSelector);
    ASSERT_TRUE (f.menus.isOpen());
    // Menu items count from 1 while selectedAgitation counts from 0, hence choosing 3 and
    // expecting 2.
    f.menus.choose (3);
    pumpMessages (5);
    EXPECT_EQ (f.effect.selectedAgitation.load(), 2);
    EXPECT_EQ (c.getDepthParameter(), G::agitation3AmplIndex);

    f.drag (*c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f });
    const auto calls = f.effect.callsFor ({ G::agitation3AmplIndex });
    // At least a begin, one set and an end. The number of sets in between is left open, as it
    // depends on how the drag is split into moves.
    ASSERT_GE (calls.size(), 3u);
    EXPECT_EQ (calls.front(), "begin 33");
    EXPECT_EQ (calls.back(), "end 33");
    EXPECT_GT (f.effect.getParameterValue (G::agitation3AmplIndex), 0.0f);

    // Changed while agitation 3 is still chosen, so the knob can show 0.5 only by reading
    // agitation 1 again after the switch back.
    f.effect.setParameterValue (G::agitation1AmplIndex, 0.5f);
    f.click (*c.generatorSelector);
    f.menus.choose (1);
    f.refresh();
    EXPECT_EQ (c.getSpeedParameter(), G::agitation1SpeedIndex);
    EXPECT_FLOAT_EQ ((float) c.depthKnob->getValue(), 0.5f);
}

// Buttons: the switches inside one gesture each, the phase buttons 1 on the
// press and 0 on the release inside one gesture, preset cells recall.
TEST (GlaskorComponent, ButtonsAndCellsCallTheEffect)
{
    GlaskorEditorFixture f;
    auto& c = f.main();

    const struct
    {
        juce::Component* button;
        int index;
    } switches[] = { { c.freezeButton, G::freezeIndex }, { c.loadSpeedButton, G::loadSpeedIndex }, { c.agitationButton, G::agitationIndex } };

    for (const auto& s : switches)
    {
        // Without this the log would still hold the entries of earlier clicks when a switch is
        // tested again.
        f.effect.calls.clear();
        f.click (*s.button);
        const auto i = std::to_string (s.index);
        EXPECT_EQ (f.effect.callsFor ({ s.index }), (Calls { "begin " + i, "set " + i, "end " + i })) << s.index;
        EXPECT_EQ (f.effect.getParameterValue (s.index), 1.0f) << s.index;
    }

    // Freeze was the first switch clicked, so this also shows that the two later clicks did not
    // release it.
    EXPECT_TRUE (f.effect.isFrozen());

    f.effect.calls.clear();
    // Press and release are sent separately because both halves send a value, unlike the switches
    // above, which send one set per click.
    f.mouse.press (*c.resetPhasesButton, centreOf (*c.resetPhasesButton));
    f.mouse.release (*c.resetPhasesButton, centreOf (*c.resetPhasesButton));
    pumpMessages (5);
    EXPECT_EQ (f.effect.callsFor ({ G::resetPhasesIndex }), (Calls { "begin 16", "set 16", "set 16", "end 16" }));
    // The log names only the index, so the order of values, 1 then 0, is read from phaseValues.
    // Clearing calls does not empty that list, so it must hold no earlier phase request either.
    EXPECT_EQ (f.effect.phaseValues, (std::vector<std::pair<int, float>> { { 16, 1.0f }, { 16, 0.0f } }));

    f.effect.calls.clear();
    f.click (*c.getSelector (G::widthAgitIndex));
    EXPECT_EQ (f.effect.callsFor ({ G::widthAgitIndex }), (Calls { "begin 39", "set 39", "end 39" }));

    f.effect.calls.clear();
    // Stands in for a mouse click in the grid. The fields are filled first because the synchronous
    // message runs the listeners before it returns, which is also why no messages are pumped
    // before the check.
    c.presetGrid->lastCell = 6;
    c.presetGrid->lastAction = 0;
    c.presetGrid->sendSynchronousChangeMessage();
    EXPECT_EQ (f.effect.callsFor ({ G::presetIndex }), (Calls { "begin 0", "set 0", "end 0" }));
}

// The capture view edits Center and Duration; a double click selects the
// whole capture.
TEST (GlaskorComponent, TheCaptureViewSetsCenterAndDuration)
{
    GlaskorEditorFixture f;
    auto& view = *f.main().captureView;

    f.drag (view, { 300.0f, 80.0f }, { 320.0f, 60.0f });
    const auto calls = f.effect.callsFor ({ G::centerIndex, G::durationIndex });
    // Two begins, two ends and at least two sets. Both gestures stay open for the whole drag, and
    // they close in the order they opened, 7 before 8, not nested.
    ASSERT_GE (calls.size(), 6u);
    EXPECT_EQ (calls[0], "begin 7");
    EXPECT_EQ (calls[1], "begin 8");
    EXPECT_EQ (calls[calls.size() - 2], "end 7");
    EXPECT_EQ (calls.back(), "end 8");
    EXPECT_NEAR (f.effect.getParameterValue (G::centerIndex), view.getCenter(), 1.0e-6f);

    f.mouse.doubleClick (view, { 100.0f, 50.0f });
    pumpMessages (20);
    // Center 0.5 with Duration 1 reaches 0.5 to either side, which is why Begin must read 0 and
    // End 1 below.
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (G::centerIndex), 0.5f);
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (G::durationIndex), 1.0f);
    EXPECT_EQ (f.effect.getParameterValue (G::beginIndex), 0.0f);
    EXPECT_EQ (f.effect.getParameterValue (G::endIndex), 1.0f);
}

// A refresh takes the region from the effect only when Begin, End, Center
// or Duration changed: a region being dragged stays as it is.
TEST (GlaskorComponent, ARefreshLeavesTheRegionAloneUnlessItChanged)
{
    GlaskorEditorFixture f;
    auto& c = f.main();
    // Sets the view's region directly, so that it differs from the effect's and a refresh that
    // copied the effect's region would be noticed.
    c.captureView->setSelection (0.1f, 0.3f);

    f.effect.setParameterValue (G::pitchIndex, 0.2f);
    c.refreshControls();
    // The view is 570 − 96 = 474 pixels wide at the design size, so 0.1 lies at 47.4 and is
    // rounded to pixel 47.
    EXPECT_EQ (c.captureView->getSelectionStart(), juce::roundToInt (0.1f * 474));

    f.effect.setParameterValue (G::endIndex, 0.9f);
    c.refreshControls();
    // Begin is read back from the effect rather than assumed. If it were 0, the start would be
    // pixel 0 and the width 0.9 × 474 + 0.5 = 427.1, cut to 427.
    const auto begin = f.effect.getParameterValue (G::beginIndex);
    EXPECT_EQ (c.captureView->getSelectionStart(), (int) (474.0f * begin + 0.5f));
    EXPECT_EQ (c.captureView->getSelectionWidth(), (int) ((0.9f - begin) * 474.0f + 0.5f));
    EXPECT_EQ (c.regionLabels[1]->getText(), f.effect.getParameterValueText (G::endIndex));
}

// Keys work in the standalone program only: Ctrl+Z undoes when there is
// something to undo; Ctrl with + or - is taken and does nothing.
TEST (GlaskorComponent, KeysUndoAndRedo)
{
    const struct
    {
        bool standalone, edited;
        juce::KeyPress key;
        // What keyPressed must return: true when the editor takes the key, false when it is passed
        // on. Ctrl+Z with nothing to undo and Ctrl+A are passed on.
        bool consumed;
    } cases[] = {
        { true, false, juce::KeyPress ('z'), false },
        { true, true, juce::KeyPress ('z'), true },
        { false, true, juce::KeyPress ('z'), true }, // in a plug-in too
        { true, false, juce::KeyPress ('+'), true },
        { true, false, juce::KeyPress ('-'), true },
        { true, false, juce::KeyPress (juce::KeyPress::numberPadSubtract), true },
        { true, false, juce::KeyPress ('a'), false },
    };

    for (const auto& cs : cases)
    {
        SCOPED_TRACE (testing::Message() << (cs.standalone ? "standalone " : "plug-in ") << cs.key.getTextDescription());
        // The processor's constructor picks up this type, so it has to be set before the effect is
        // made. It is put back right after, so that processors made later do not inherit it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (cs.standalone ? juce::AudioProcessor::wrapperType_Standalone : juce::AudioProcessor::wrapperType_VST3);
        Glaskor effect;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        auto editor = openEditor<GlaskorEditor> (effect);
        HeldKeys keys;

        if (cs.edited)
        {
            // A complete gesture from the editor's side gives undo something to take back.
            effect.beginParameterGesture (G::mixIndex);
            effect.setParameterFromEditor (G::mixIndex, 0.5f);
            effect.endParameterGesture (G::mixIndex);
        }

        // The key presses in the table carry no modifiers; Ctrl comes from here and must be held
        // before keyPressed runs.
        keys.hold (true, false, false);
        EXPECT_EQ (editor->getMainComponent().keyPressed (cs.key), cs.consumed);
    }
}

// The display follows the effect every tick: frozen look, peaks, voices.
TEST (GlaskorComponent, FeedsTheCaptureViewFromTheEffect)
{
    GlaskorEditorFixture f;
    auto& c = f.main();
    f.effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    f.effect.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    // 1100 blocks of 512 are 563200 samples, about 12.8 s at 44.1 kHz. That is longer than the
    // 11.89 s capture, so both the first and the last peak must show the constant level.
    for (int b = 0; b < 1100; ++b)
    {
        // Filled again for every block, because processBlock writes its output into the same
        // buffer.
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, 512);

        f.effect.processBlock (buffer, midi);
    }

    f.effect.setParameterValue (G::freezeIndex, 1.0f);
    // One block runs with Freeze on before the display is updated, so the tick sees the effect
    // after it has processed the switch. Calling timerUpdate directly avoids waiting for the
    // timer.
    f.effect.processBlock (buffer, midi);
    f.editor->timerUpdate();

    EXPECT_TRUE (c.captureView->frozen);
    EXPECT_NEAR (c.captureView->waveform[1023], 0.25f, 1.0e-6f);
    EXPECT_NEAR (c.captureView->waveform[0], 0.25f, 1.0e-6f);
}

// The identify highlight of the OSC button goes off 2 s later, also when the
// editor is gone by then.
TEST (GlaskorComponent, TheIdentifyHighlightOutlivesNoEditor)
{
    Glaskor effect;
    auto editor = openEditor<GlaskorEditor> (effect);
    auto& c = editor->getMainComponent();

    effect.setIdentifyRequested (true);
    c.refreshControls();
    bool on = false;
    int colour = -1;
    c.oscButton->getHighlight (on, colour);
    EXPECT_TRUE (on);
    // The refresh has taken the request and cleared the flag, so the next refresh does not start
    // the highlight again.
    EXPECT_FALSE (effect.identifyRequested.load());

    // From here c refers to a destroyed component and must not be used.
    editor.reset();
    // Runs 0.2 s past the 2 s delay, so the switch-off comes due with the editor gone. The test
    // passes if that does no harm; there is nothing left to compare.
    pumpMessages (2200);
}
