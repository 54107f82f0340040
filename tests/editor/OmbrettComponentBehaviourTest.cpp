/*
 * Drives the open editor with simulated mouse, keys and menus, and checks what reaches the effect
 * and what the widgets show afterwards. The tests mostly share one pattern: set parameters,
 * refresh the editor so that its widgets catch up, clear the recorded calls, act on a widget, then
 * compare the calls and values. Recorded calls are texts such as "begin 14" or "set 14", with the
 * parameter index at the end. Messages are pumped where a result may arrive through the message
 * loop. The undo test opens its editor without the fixture, because it needs effects made for
 * particular wrappers.
 */
#include <gtest/gtest.h>

#include <utility>

#include "ManualChecks.h"
#include "OmbrettEditorFixture.h"
#include "OmbrettParams.h"
#include "gui/MyJucePresets.h"
#include "gui/MySelectAgitButton.h"
#include "platform/HostType.h"

namespace
{
using Calls = std::vector<std::string>;
using S = OmbrettStereo;

juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); }

// Opens the popup with a click, picks an item by its menu id, which starts at 1, and refreshes the
// editor so that the caller sees the outcome. A failed ASSERT in here leaves this helper but not
// the calling test.
void choose (OmbrettEditorFixture& f, juce::Component& popup, int itemId)
{
    f.click (popup);
    ASSERT_TRUE (f.menus.isOpen());
    f.menus.choose (itemId);
    pumpMessages (5);
    f.refresh();
}
} // namespace

TEST (OmbrettComponent, TheAgitationKnobsFollowTheChosenGeneratorAndThePadSetsShiftThenScale)
{
    OmbrettEditorFixture f;
    auto& c = f.main();

    f.selectGenerator (3);
    EXPECT_EQ (c.getDepthParameter(), S::agitation3AmplIndex);
    EXPECT_EQ (c.getSpeedParameter(), S::agitation3SpeedIndex);
    // The numbers are written out here so that the test also pins the indices behind the names:
    // depth 31 and speed 34 for generator 3.
    EXPECT_EQ (f.editor->getControlParameterIndex (*c.depthKnob), 31);
    EXPECT_EQ (f.editor->getControlParameterIndex (*c.speedLabel), 34);

    f.effect.calls.clear();
    // An upward drag of 40 pixels, which ends above the knob's own area and must still count.
    f.drag (*c.depthKnob, { 17.0f, 17.0f }, { 17.0f, -23.0f });
    EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ 31 }), 31));
    EXPECT_GT (f.effect.getParameterValue (31), 0.1f);
    EXPECT_EQ (f.effect.getParameterValue (S::agitation1AmplIndex), 0.0f) << "generator 1 is left alone";

    // Every move of the pad sets Freq Shift from x, then Freq Scale from y;
    // its gestures open on Freq Scale first.
    f.effect.calls.clear();
    f.drag (*c.display, { 60.0f, 60.0f }, { 200.0f, 150.0f });
    const auto calls = f.effect.callsFor ({ 14, 15 });
    // Two begins, at least one pair of sets and two ends. It is an ASSERT because the iterator
    // arithmetic below needs that many entries.
    ASSERT_GE (calls.size(), 6u);
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 2), (Calls { "begin 15", "begin 14" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 15", "end 14" }));

    // Walks the calls between the two begins and the two ends, a pair at a time. Each pair has to
    // be one move, with 14 before 15.
    for (size_t i = 2; i + 2 < calls.size(); i += 2)
        EXPECT_EQ (Calls (calls.begin() + (long) i, calls.begin() + (long) i + 2), (Calls { "set 14", "set 15" }));

    EXPECT_NEAR (f.effect.getParameterValue (14), c.display->xValue, 1e-6);
    EXPECT_NEAR (f.effect.getParameterValue (15), c.display->yValue, 1e-6);
}

TEST (OmbrettComponent, FreezeAndTheThresholdControlsAreUsableOnlyWhereTheyMeanSomething)
{
    OmbrettEditorFixture f;
    auto& c = f.main();

    f.effect.setParameterFromEditor (S::ombrettIndex, 0.0f);
    f.refresh();
    EXPECT_FALSE (c.freezeButton->isEnabled());
    // The click is what turns parameter ombrettIndex back on after it was set to 0 above, and
    // Freeze becomes usable with it.
    f.click (*c.driftButton);
    f.refresh();
    EXPECT_EQ (f.effect.getParameterValue (S::ombrettIndex), 1.0f);
    EXPECT_TRUE (c.freezeButton->isEnabled());

    struct Case
    {
        int item;
        bool used;
    };

    // Modes with and without a threshold alternate, so each choice has to change the state of the
    // controls and none can pass on what the previous one left.
    for (const auto cs : { Case { 1, false }, Case { 4, true }, Case { 2, false }, Case { 3, true } })
    {
        SCOPED_TRACE (testing::Message() << "mode item " << cs.item);
        f.effect.calls.clear();
        choose (f, *c.modePopup, cs.item);
        EXPECT_EQ (f.effect.callsFor ({ 4 }), (Calls { "begin 4", "set 4", "end 4" }));
        // Menu ids 1 to 4 map to values 0 to 1 in thirds: item 3 gives 2 / 3.
        EXPECT_FLOAT_EQ (f.effect.getParameterValue (S::modeIndex), (float) (cs.item - 1) / 3.0f);
        // In a mode without a threshold the slider stays in place but is disabled, while the label
        // and its selector disappear.
        EXPECT_EQ (c.thresholdSlider->isEnabled(), cs.used);
        EXPECT_EQ (c.thresholdLabel->isVisible(), cs.used);
        EXPECT_EQ (c.getSelector (S::thresholdAgitIndex)->isVisible(), cs.used);
        EXPECT_EQ (c.thresholdLabel->getText(), f.effect.getParameterValueText (S::thresholdIndex)) << "a time in random mode, a level in auto mode";
    }
}

TEST (OmbrettComponent, SampleHeldStaysOnInOneGestureUntilItsRelease)
{
    OmbrettEditorFixture f;
    auto& c = f.main();

    // Both buttons behave alike, so each runs through the same steps with its own parameter index.
    for (auto [button, index] : { std::pair { c.sampleButton, (int) S::sampleIndex }, std::pair { c.silenceButton, (int) S::silenceIndex } })
    {
        f.effect.calls.clear();
        // Held: the refresh that follows the press leaves it down and on.
        // (No pumping while held: JUCE would read the real pointer, which
        // is up, and release the button.)
        f.mouse.press (*button, centreOf (*button));
        EXPECT_EQ (f.effect.getParameterValue (index), 1.0f);
        // Marks all parameters as changed, so the refresh writes to every control and would
        // disturb a button that did not protect its held state.
        f.effect.setAllParametersChanged (true);
        c.refreshControls();
        EXPECT_TRUE (button->isDown());
        EXPECT_EQ (f.effect.getParameterValue (index), 1.0f) << "held";
        f.mouse.release (*button, centreOf (*button));
        pumpMessages (5);
        EXPECT_EQ (f.effect.getParameterValue (index), 0.0f);
        const auto i = std::to_string (index);
        // The first set is the press (1) and the second the release (0). A single begin and end
        // around them keep the host from seeing two separate edits.
        EXPECT_EQ (f.effect.callsFor ({ index }), (Calls { "begin " + i, "set " + i, "set " + i, "end " + i }));
    }
}

TEST (OmbrettComponent, ValueLabelsStepTypeAndSwitchTempoSync)
{
    OmbrettEditorFixture f;
    auto& c = f.main();

    // With Ctrl each stepper takes its other step.
    struct Case
    {
        const char* name;
        MyJuceLabel* label;
        int index;
        float start;
        bool ctrl;
        double shown; // the number the text shows after one step up
    };

    // Ctrl does not always mean a larger step: it takes mix from 1 to 5 and shift from 1 to 10,
    // but speed from 1 down to 0.1. Shift starts at 0.5, the middle of its range, which shows as
    // 0.
    const std::vector<Case> cases {
        { "mix", c.mixLabel, S::mixIndex, 0.5f, false, 51.0 },
        { "mix with Ctrl", c.mixLabel, S::mixIndex, 0.5f, true, 55.0 },
        { "shift", c.spectralShiftLabel, S::freqShiftIndex, 0.5f, false, 1.0 },
        { "shift with Ctrl", c.spectralShiftLabel, S::freqShiftIndex, 0.5f, true, 10.0 },
        { "speed", c.speedValueLabel, S::speedIndex, OmbrettParams::textToSpeed ("3"), false, 4.0 },
        { "speed with Ctrl", c.speedValueLabel, S::speedIndex, OmbrettParams::textToSpeed ("3"), true, 3.1 },
    };

    for (const auto& cs : cases)
    {
        f.effect.setParameterFromEditor (cs.index, cs.start);
        // The label has to show the start value before it is stepped.
        f.refresh();
        f.effect.calls.clear();
        f.keys.hold (cs.ctrl, false, false);
        f.stepUp (*cs.label);
        f.keys.releaseAll();
        // getDoubleValue reads the number at the start of the text and ignores a unit behind it.
        EXPECT_NEAR (f.effect.getParameterValueText (cs.index).trim().getDoubleValue(), cs.shown, 0.01) << cs.name << ": " << f.effect.getParameterValueText (cs.index);
        EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ cs.index }), cs.index)) << cs.name;
    }

    // Shift-click on Speed's label switches its tempo sync; the label shows it.
    f.keys.hold (false, false, true);
    // The third argument of hold is Shift, as the first was Ctrl. The keys have to be down before
    // the click and are released before the next step.
    f.click (*c.speedValueLabel);
    f.keys.releaseAll();
    f.refresh();
    EXPECT_TRUE (f.effect.isSyncOn (S::speedIndex));
    EXPECT_TRUE (c.speedValueLabel->getToggleState());

    // A synchronised row steps its sync length instead.
    f.effect.calls.clear();
    // The calls were cleared after the sync was switched on, so what is found now comes from this
    // step. The 6 in "lengthen 6" is Speed's parameter index.
    f.stepUp (*c.speedValueLabel);
    const auto synced = f.effect.callsFor ({ S::speedIndex });
    EXPECT_NE (std::find (synced.begin(), synced.end(), "lengthen 6"), synced.end());

    // Typed text outside the range changes nothing and the old text returns.
    f.effect.setParameterFromEditor (S::modeIndex, 1.0f); // auto: Threshold is an onset level
    f.effect.setParameterFromEditor (S::thresholdIndex, 0.25f);
    f.refresh();
    const auto before = c.thresholdLabel->getText();
    // The synchronous notification handles the text before setText returns, as if the user had
    // finished typing.
    c.thresholdLabel->setText ("9", juce::sendNotificationSync);
    f.refresh();
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (S::thresholdIndex), 0.25f);
    EXPECT_EQ (c.thresholdLabel->getText(), before);

    // In this mode 2 is the top of the range and gives the value 1.0, which is why 9 was refused
    // above.
    c.thresholdLabel->setText ("2", juce::sendNotificationSync);
    f.refresh();
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (S::thresholdIndex), 1.0f) << "within the range it is taken";

    // The threshold's editor lets the panel through, the others are grey.
    EXPECT_EQ (c.thresholdLabel->findColour (juce::TextEditor::backgroundColourId).getAlpha(), 0);
    EXPECT_EQ (c.mixLabel->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0xff5c5c5c));
}

TEST (OmbrettComponent, TheTranspositionLabelStepsByWholeSemitonesWithMusicScale)
{
    // Ten drag steps from 3 semitones: a semitone each with Music Scale on,
    // a hundredth of one with it off.
    const std::pair<bool, const char*> cases[] = { { true, "13" }, { false, "3.10" } };

    // A new fixture for each case keeps the steps of one from adding to the other. Ten steps from
    // 3 give 3 + 10 * 1 = 13, or 3 + 10 * 0.01 = 3.10.
    for (const auto& [musicScale, shown] : cases)
    {
        OmbrettEditorFixture f;
        // Music Scale is set ahead of the refresh and the steps, because it decides how far a step
        // goes.
        f.effect.setParameterFromEditor (S::musicScaleIndex, musicScale ? 1.0f : 0.0f);
        f.effect.setParameterFromEditor (S::freqScaleIndex, OmbrettParams::textToFreqScale ("3"));
        f.refresh();

        for (int step = 0; step < 10; ++step)
            f.stepUp (*f.main().transpositionLabel);

        EXPECT_EQ (f.effect.getParameterValueText (S::freqScaleIndex).trim(), shown) << (musicScale ? "Music Scale on" : "off");
    }
}

TEST (OmbrettComponent, PresetsEndTheGlideAndLoadACellInsideAGesture)
{
    OmbrettEditorFixture f;
    auto& c = f.main();

    // Cell 15 stands for the value 1.0. This click comes before the long glide is set below.
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (15).getCentre());
    pumpMessages (20);
    EXPECT_EQ (f.effect.callsFor ({ 0 }), (Calls { "begin 0", "set 0", "end 0" }));
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (0), 1.0f);

    // A minute-long glide, ended by a click on the status line.
    f.effect.setParameterFromEditor (S::interSpeedIndex, 1.0f);
    f.click (*c.presetGrid, c.presetGrid->getCellBounds (2).getCentre());
    pumpMessages (20);
    // If the glide had already finished, the click on the status line would prove nothing, so the
    // test stops here.
    ASSERT_LT (f.effect.getInterpolationProgress(), 1.0f);
    f.click (*c.presetGrid, c.presetGrid->getStatusBounds().getCentre());
    pumpMessages (20);
    EXPECT_EQ (f.effect.getInterpolationProgress(), 1.0f);
}

TEST (OmbrettComponent, TheLargestBandsCannotBeChosenInAdobeAudition)
{
    for (const auto audition : { false, true })
    {
        SCOPED_TRACE (audition ? "Adobe Audition" : "another host");
        // Declared before the fixture, so the pretended host is in place when the editor opens and
        // stays until the editor is gone.
        std::unique_ptr<HostType::ScopedOverride> host;

        if (audition)
            host = std::make_unique<HostType::ScopedOverride> (HostType { HostType::Host::adobeAudition, "Adobe Audition" });

        OmbrettEditorFixture f;
        f.click (*f.main().bandsPopup);
        ASSERT_TRUE (f.menus.isOpen());
        const auto& items = f.menus.items();
        ASSERT_EQ (items.size(), 10u);

        // The last two of the ten entries, at positions 8 and 9, are greyed in that host;
        // elsewhere all ten can be chosen.
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ (items[i].enabled, ! (audition && i >= 8)) << items[i].text;

        f.menus.choose (3);
        pumpMessages (5);
        // Item 3 is the third of ten sizes, so its value is 2 / 9.
        EXPECT_FLOAT_EQ (f.effect.getParameterValue (S::bandsIndex), 2.0f / 9.0f);
    }
}

TEST (OmbrettComponent, EachWidgetStandsForItsParameter)
{
    OmbrettEditorFixture f;
    auto& c = f.main();

    // A slider and its label share one index. The pad moves two parameters but stands for the
    // first, 14. Captions, meters and the undo button have none, shown as -1.
    const std::vector<std::pair<juce::Component*, int>> map {
        { c.display, 14 },
        { c.speedSlider, 6 },
        { c.speedValueLabel, 6 },
        { c.puritySlider, 7 },
        { c.grainLabel, 8 },
        { c.gainSlider, 9 },
        { c.mixLabel, 10 },
        { c.driftButton, 11 },
        { c.sampleButton, 12 },
        { c.thresholdSlider, 13 },
        { c.spectralShiftLabel, 14 },
        { c.transpositionLabel, 15 },
        { c.lockShiftButton, 16 },
        { c.lockScaleButton, 17 },
        { c.musicScaleButton, 18 },
        { c.depthLabel, 19 },
        { c.speedKnob, 20 },
        { c.agitationButton, 21 },
        { c.getSelector (22), 22 },
        { c.getSelector (29), 29 },
        { c.freezeButton, 36 },
        { c.silenceButton, 37 },
        { c.modePopup, 4 },
        { c.bandsPopup, 5 },
        { c.presetGrid, 0 },
        { c.superSlider, 1 },
        { c.interSpeedSlider, 2 },
        { c.interSpeedLabel, -1 },
        { c.loadSpeedButton, 3 },
        { c.levelMeter, -1 },
        { c.cpuMeter, -1 },
        { c.cadreLabels, -1 },
        { c.bandsCaption, -1 },
        { c.undoButton, -1 },
    };

    for (const auto& [widget, index] : map)
        EXPECT_EQ (f.editor->getControlParameterIndex (*widget), index) << widget->getName() << " standing for " << index;
}

TEST (OmbrettComponent, KeysUndoOnlyInTheStandalone)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        bool consumed;
    };

    for (const auto cs : { Case { juce::AudioProcessor::wrapperType_Standalone, true }, Case { juce::AudioProcessor::wrapperType_AAX, false } })
    {
        SCOPED_TRACE (cs.consumed ? "standalone" : "AAX");
        // JUCE gives this type to processors constructed from now on, so it has to be set before
        // the effect is made. It is set back right afterwards to leave later effects alone.
        juce::AudioProcessor::setTypeOfNextNewPlugin (cs.wrapper);
        OmbrettStereo effect;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        auto editor = openEditor<OmbrettEditor> (effect);
        HeldKeys keys;

        // The edit is wrapped in a gesture like a user's own, which gives the undo below something
        // to take back.
        effect.beginParameterGesture (S::mixIndex);
        effect.setParameterFromEditor (S::mixIndex, 0.5f);
        effect.endParameterGesture (S::mixIndex);

        // The key presses below carry no modifiers themselves, so Ctrl has to come from the held
        // keys.
        keys.hold (true, false, false);
        EXPECT_EQ (editor->getMainComponent().keyPressed (juce::KeyPress ('z')), cs.consumed);
        EXPECT_EQ (editor->getMainComponent().keyPressed (juce::KeyPress ('+')), cs.consumed);
        // The mix was 1.0 before the edit. The second key is consumed too in the standalone, but
        // must not bring 0.5 back.
        EXPECT_EQ (effect.getParameterValue (S::mixIndex), cs.consumed ? 1.0f : 0.5f) << "undone exactly when consumed";
    }
}

TEST (OmbrettComponent, TheMetersAndTheDisplayFollowTheEffect)
{
    OmbrettEditorFixture f;
    auto& c = f.main();
    f.effect.setParameterFromEditor (S::ombrettIndex, 1.0f);
    f.effect.setParameterFromEditor (S::bandsIndex, 0.0f); // 128 bands
    // The channel layout, rate and block size are set before prepareToPlay, and match the buffer
    // that is processed.
    f.effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    f.effect.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 40; ++block)
    {
        // The phase counts on across blocks, block * 512 + i, so the sine has no jump at a block
        // border. At 0.2 radians per sample it is about 1404 Hz.
        for (int i = 0; i < 512; ++i)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, i, 0.3f * std::sin (0.2f * (float) (block * 512 + i)));

        f.effect.processBlock (buffer, midi);
        // Lets the editor's timers run between blocks.
        pumpMessages (3);
    }

    // Heights count downwards, so the loudest column is the one with the smallest height. The
    // search starts at 512, the bottom, which is also the result for an empty curve.
    const auto loudestColumn = [&c]
    {
        auto top = 512.0f;

        for (int i = 0; i < OmbrettTrail::numColumns; ++i)
            top = juce::jmin (top, c.display->getTrail().getCurveHeight (i));

        return top;
    };

    // Waits for the display, which takes up the spectrum on the message thread some time after the
    // audio. Below 400 means at least 112 of 512 rows above the bottom, about 13 dB.
    ASSERT_TRUE (pumpMessagesUntil ([&]
                                    { return loudestColumn() < 400.0f; }));

    // The drift colours the outline while it runs.
    EXPECT_TRUE (c.display->isDriftShown());
    EXPECT_GE (c.cpuMeter->getLevel(), 0.0f);
    EXPECT_EQ (c.levelMeter->getPeak(), f.effect.getTriggerThreshold());

    f.effect.setParameterFromEditor (S::ombrettIndex, 0.0f);
    // The switch reaches the display through its timer, so this waits as well instead of checking
    // at once.
    EXPECT_TRUE (pumpMessagesUntil ([&]
                                    { return ! c.display->isDriftShown(); }));
    f.effect.releaseResources();
}

TEST (OmbrettComponent, OpensItsOwnManualFrenchFirst)
{
    struct Case
    {
        juce::StringArray installed;
        juce::StringArray opened;
    };

    const juce::String fr ("Trevant Tools Ombrett_Fr.pdf"), eng ("Trevant Tools Ombrett_Eng.pdf");
    const juce::String family ("Trevant Tools Brantic_Fr.pdf"); // another family's

    // With both languages installed the French one opens, with English alone the English one, and
    // a manual of another family is not taken as a substitute.
    for (const auto& cs : { Case { { fr, eng, family }, { fr } }, Case { { eng, family }, { eng } }, Case { { family }, {} } })
    {
        OmbrettEditorFixture f;
        auto& c = f.main();
        // The helper gets the installed names and the click to perform, and returns the names that
        // were opened; an empty list means that the click opened nothing.
        EXPECT_EQ (manualOpenedWith (
                       c, [&]
                       { f.click (*c.documentationButton); },
                       cs.installed),
                   cs.opened)
            << cs.installed.joinIntoString (", ");
    }
}
