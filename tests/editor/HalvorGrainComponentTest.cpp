// The granulator's main component at work: the window's centre moves as
// gestures on Left/Right and Back/Front, the agitation generator's knobs,
// the random ranges that the refresh shows, the tempo-sync clicks, the keys,
// the layout lists, and the two dialogs with their confirmed edits.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "HalvorGrainEditorFixture.h"
#include "MessagePump.h"
#include "editors/EditLayoutComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MySelectAgitButton.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorGrain;
using Calls = std::vector<std::string>;

// Starts each test from a prepared effect and a refreshed editor with an empty call list, so
// recorded calls belong to the test. The clear has to come last, since preparing and refreshing
// may record calls too.
struct ComponentFixture : HalvorGrainFixture<>
{
    ComponentFixture()
    {
        prepareStereoToSix (effect);
        refreshNow();
        effect.calls.clear();
    }

    /** What a change message of the effect does to the editor. */
    void refreshNow() { editor->processorChanged (nullptr); }

    // Reads the range mark from the slider's look-and-feel, that is, what the editor would draw
    // and not what the effect holds. It is therefore current only after a refresh.
    std::pair<float, float> markOf (int parameter)
    {
        auto& look = main().sliderOf (parameter)->getSliderLookAndFeel();
        return { look.rangeFrom, look.rangeTo };
    }
};

/** A press and a release of a dialog's button, then the dialog's close. */
void pressAndRelease (juce::Component& dialog, juce::Component& button)
{
    ScriptedMouse mouse { dialog };
    mouse.press (button, { 5.0f, 5.0f });
    mouse.release (button, { 5.0f, 5.0f });
    // The dialog may be deleted while the loop runs. The safe pointer then turns null, so the
    // condition below does not touch a destroyed component.
    const juce::Component::SafePointer<juce::Component> guard (&dialog);
    pumpMessagesUntil ([guard]
                       { return guard == nullptr || ! guard->isVisible(); },
                       2000);
    // The callers go on to expect the owner's dialog pointer to be null, so work still queued
    // after the close gets time to run.
    pumpMessages (20);
}
} // namespace

TEST (HalvorGrainComponent, DraggingTheCentreIsOneGestureOnEachAxis)
{
    ComponentFixture f;
    auto& w = f.window();
    f.drag (w, { 40.0f, 40.0f }, { 200.0f, 150.0f });

    const auto calls = f.effect.callsFor ({ H::leftRightIndex, H::backFrontIndex });
    // Two begins, two ends and at least two pairs of sets, so the drag is known to have moved the
    // centre more than once.
    ASSERT_GE (calls.size(), 8u);
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 2), (Calls { "begin 7", "begin 8" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 7", "end 8" }));

    // Skips the two begins and stops before the two ends, checking that the sets come in pairs
    // with 7 ahead of 8. Writing i + 2 < size avoids a subtraction that could wrap around in an
    // unsigned type.
    for (size_t i = 2; i + 2 < calls.size(); i += 2)
        EXPECT_EQ (Calls (calls.begin() + (long) i, calls.begin() + (long) i + 2), (Calls { "set 7", "set 8" })) << i;

    EXPECT_NEAR (f.effect.getParameterValue (H::leftRightIndex), 200.0f / (float) w.getWidth(), 1.0e-4f);
    // Pixels count down from the top while the parameter grows towards the front edge of the
    // picture's upper side, so the height is subtracted from 1.
    EXPECT_NEAR (f.effect.getParameterValue (H::backFrontIndex), 1.0f - 150.0f / (float) w.getHeight(), 1.0e-4f);

    // A message whose numbers cannot be read changes nothing.
    f.effect.calls.clear();
    f.main().actionListenerCallback ("HalvorGrainHalvor x y");
    EXPECT_TRUE (f.effect.calls.empty());
}

TEST (HalvorGrainComponent, TheThirdGeneratorsKnobsSetAndShowItsRows)
{
    ComponentFixture f;
    auto& c = f.main();
    // Values other than the test's later ones are set before the generator is chosen, so the knobs
    // can show them only by reading rows 27 and 31.
    f.effect.setParameterValue (27, 0.3f);
    f.effect.setParameterValue (31, 0.7f);
    f.selectGenerator (3);
    f.refreshNow();

    EXPECT_DOUBLE_EQ (c.depthKnob->getValue(), (double) f.effect.getParameterValue (27));
    EXPECT_DOUBLE_EQ (c.speedKnob->getValue(), (double) f.effect.getParameterValue (31));
    EXPECT_EQ (c.depthLabel->getText(), f.effect.getParameterValueText (27));
    EXPECT_EQ (c.speedLabel->getText(), f.effect.getParameterValueText (31));

    f.effect.calls.clear();
    // The synchronous notification runs the knob's callback before the next line, so no pumping is
    // needed. No gesture is expected, since the value is set from code and not by a drag.
    c.depthKnob->setValue (0.5, juce::sendNotificationSync);
    // Rows 25 to 28 are all watched, so a knob that wrote to another generator's row would show up
    // here.
    EXPECT_EQ (f.effect.callsFor ({ 25, 26, 27, 28 }), Calls { "set 27" });
}

TEST (HalvorGrainComponent, ARandomPositionChangeMovesBothPositionMarksAndRewritesBothLabels)
{
    ComponentFixture f;
    auto& c = f.main();
    f.effect.setParameterValue (H::leftRightIndex, 0.4f);
    f.effect.setParameterValue (H::backFrontIndex, 0.7f);
    f.refreshNow();
    // The position rows do not change after this point, so the stale text can go away only if the
    // random row alone makes the editor rewrite both labels.
    c.labelOf (H::leftRightIndex)->setText ("stale", juce::dontSendNotification);
    c.labelOf (H::backFrontIndex)->setText ("stale", juce::dontSendNotification);

    f.effect.setParameterValue (H::randomPositionIndex, 0.2f);
    f.refreshNow();

    EXPECT_EQ (c.labelOf (H::leftRightIndex)->getText(), f.effect.getParameterValueText (H::leftRightIndex));
    EXPECT_EQ (c.labelOf (H::backFrontIndex)->getText(), f.effect.getParameterValueText (H::backFrontIndex));
    // The random amount is spread evenly around the value: 0.4 with 0.2 gives 0.3 to 0.5, and 0.7
    // gives 0.6 to 0.8.
    EXPECT_NEAR (f.markOf (H::leftRightIndex).first, 0.3f, 1.0e-6f);
    EXPECT_NEAR (f.markOf (H::leftRightIndex).second, 0.5f, 1.0e-6f);
    EXPECT_NEAR (f.markOf (H::backFrontIndex).first, 0.6f, 1.0e-6f);
    EXPECT_NEAR (f.markOf (H::backFrontIndex).second, 0.8f, 1.0e-6f);
}

TEST (HalvorGrainComponent, TheDurationDelayAndPitchMarksShowTheirRandomRanges)
{
    struct Case
    {
        const char* name;
        int value, random;
        float v, r;
        float from, to, tolerance;
    };

    // Duration and delay marks end at the value and reach downwards, while pitch spreads to both
    // sides: 0.5 with 0.4 gives 0.3 to 0.7. The reach of the delay is not linear, since half
    // randomness at 0.5 starts at 0.358 and not at 0.25. The tolerance applies to the lower end;
    // the upper end is checked to 1e-6 throughout.
    const Case cases[] = {
        { "duration without randomness: an empty mark", H::durationIndex, H::randomDurationIndex, 0.6f, 0.0f, 0.6f, 0.6f, 1.0e-6f },
        { "duration fully random: from just before the track", H::durationIndex, H::randomDurationIndex, 0.6f, 1.0f, -0.0029f, 0.6f, 2.0e-4f },
        { "delay fully random: from the start", H::delayIndex, H::randomDelayIndex, 0.5f, 1.0f, 0.0f, 0.5f, 1.0e-6f },
        { "delay half random", H::delayIndex, H::randomDelayIndex, 0.5f, 0.5f, 0.358f, 0.5f, 1.0e-3f },
        { "pitch", H::pitchIndex, H::randomPitchIndex, 0.5f, 0.4f, 0.3f, 0.7f, 1.0e-6f },
    };

    ComponentFixture f;

    for (const auto& cs : cases)
    {
        SCOPED_TRACE (cs.name);
        f.effect.setParameterValue (cs.value, cs.v);
        f.effect.setParameterValue (cs.random, cs.r);
        f.refreshNow();
        EXPECT_NEAR (f.markOf (cs.value).first, cs.from, cs.tolerance);
        EXPECT_NEAR (f.markOf (cs.value).second, cs.to, 1.0e-6f);

        // The randomness alone changed: the mark follows as well.
        f.effect.setParameterValue (cs.random, 0.0f);
        f.refreshNow();
        // Without randomness the mark shrinks to the value itself. For duration and delay that is
        // also the case's upper end, but for pitch the upper end was 0.7, so the value of 0.5 is
        // compared.
        EXPECT_NEAR (f.markOf (cs.value).first, cs.value == H::pitchIndex ? cs.v : cs.to, 1.0e-6f);
    }
}

TEST (HalvorGrainComponent, AShiftClickSwitchesTheSyncOfDurationButIsAPressOnMix)
{
    ComponentFixture f;
    auto& c = f.main();

    f.keys.hold (false, false, true);
    f.click (*c.labelOf (H::durationIndex));
    EXPECT_TRUE (f.effect.isSyncOn (H::durationIndex));
    // The same click a second time switches the sync off again, so it is a toggle.
    f.click (*c.labelOf (H::durationIndex));
    EXPECT_FALSE (f.effect.isSyncOn (H::durationIndex));

    f.effect.calls.clear();
    f.click (*c.labelOf (H::mixIndex));
    f.keys.releaseAll();
    // Mix has no sync to switch, so the click stays an ordinary press and release: the gesture
    // opens and closes without a set in between.
    EXPECT_EQ (f.effect.callsFor ({ H::mixIndex }), (Calls { "begin 4", "end 4" }));
    EXPECT_FALSE (f.effect.isSyncOn (H::mixIndex));
}

TEST (HalvorGrainComponent, TheStandaloneProgramTakesItsShortcutsAndAnAAXHostEveryKey)
{
    using W = juce::AudioProcessor::WrapperType;

    for (const auto type : { W::wrapperType_Standalone, W::wrapperType_VST3, W::wrapperType_AAX })
    {
        // A JUCE processor takes its wrapper type from this setting while it is being constructed,
        // so it has to be set just before the effect. It is put back right after, so that later
        // effects do not inherit it.
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        QuietEffect<HalvorGrain> effect;
        juce::AudioProcessor::setTypeOfNextNewPlugin (W::wrapperType_Undefined);
        auto editor = openEditor<HalvorGrainEditor> (effect);
        auto& c = editor->getMainComponent();
        const auto standalone = type == W::wrapperType_Standalone;
        SCOPED_TRACE (standalone ? "standalone" : (type == W::wrapperType_AAX ? "AAX" : "VST3"));

        HeldKeys keys;
        keys.hold (true, false, false);
        // With an empty undo history the key is refused in every wrapper, the standalone program
        // included. A false result lets JUCE pass the key on.
        EXPECT_FALSE (c.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 'z'))) << "nothing to undo";
        EXPECT_EQ (c.keyPressed (juce::KeyPress ('+', juce::ModifierKeys::ctrlModifier, '+')), standalone);
        EXPECT_EQ (c.keyPressed (juce::KeyPress (juce::KeyPress::numberPadSubtract, juce::ModifierKeys::ctrlModifier, '-')), standalone);

        // One complete gesture gives the history something to undo, so the same key is now taken
        // in the standalone program and still refused in the plug-ins.
        effect.beginParameterGesture (H::mixIndex);
        effect.setParameterFromEditor (H::mixIndex, 0.25f);
        effect.endParameterGesture (H::mixIndex);
        EXPECT_EQ (c.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 'z')), standalone);
        keys.releaseAll();
    }
}

TEST (HalvorGrainComponent, TheLayoutListsHoldTheStoresLayoutsAndSetTheirRows)
{
    ComponentFixture f;
    auto& c = f.main();
    auto& layouts = f.effect.getLayouts();

    // An assertion and not an expectation, since the loop below selects each of the 32 slots and
    // relies on their being there.
    ASSERT_EQ (c.outputLayoutList->getNumItems(), 32);
    ASSERT_EQ (c.inputLayoutList->getNumItems(), 32);
    for (int slot = 0; slot < 32; ++slot)
    {
        c.outputLayoutList->setValue ((float) slot, true);
        EXPECT_EQ (c.outputLayoutList->getSelectedText(), layouts.getLayoutName (slot)) << slot;
    }

    // After a refresh each list shows its row's value.
    f.effect.setParameterValue (H::speakersLayoutIndex, stepIndexToValue (3, 32));
    f.refreshNow();
    EXPECT_EQ (c.outputLayoutList->getSelectedIndex(), 3);
    EXPECT_EQ (c.outputLayoutList->getSelectedText(), f.effect.getParameterValueText (H::speakersLayoutIndex));

    // A choice in a list is one gesture on its row.
    f.click (*c.pitchModeList);
    ASSERT_TRUE (f.menus.isOpen());
    f.menus.choose (2);
    // The menu's result arrives through the message loop, so the calls are complete only after
    // pumping. The second choice maps to the top of the row's range, 1.
    pumpMessages (5);
    EXPECT_EQ (f.effect.callsFor ({ H::pitchModeIndex }), (Calls { "begin 23", "set 23", "end 23" }));
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (H::pitchModeIndex), 1.0f);
}

TEST (HalvorGrainComponent, ThePendingIdentifyClearOutlivesNoEditor)
{
    // Lives outside the inner scope, so the effect outlasts the editor and only the editor is gone
    // when the clear falls due.
    QuietEffect<HalvorGrain> effect;
    {
        auto editor = openEditor<HalvorGrainEditor> (effect);
        effect.setIdentifyRequested (true);
        editor->processorChanged (nullptr);
        bool on = false;
        int colour = -1;
        editor->getMainComponent().oscButton->getHighlight (on, colour);
        EXPECT_TRUE (on);
    }

    // The clear falls due after the editor has gone.
    pumpMessages (2200);
    SUCCEED();
}

//==============================================================================
TEST (HalvorGrainDialogs, ConfirmedLayoutEditsReachTheEffectAndTheLayoutRowsApplyAgain)
{
    ComponentFixture f;
    auto& c = f.main();
    const auto slot = f.effect.getLayouts().getCurrentIndex();
    // The layout row is pointed at the slot that will be edited, so applying the row again later
    // loads exactly that slot.
    f.effect.setParameterValue (H::speakersLayoutIndex, stepIndexToValue (slot, 32));
    f.refreshNow();

    for (const auto* way : { "button", "menu" })
    {
        SCOPED_TRACE (way);

        if (std::string (way) == "button")
            f.click (*c.editLayoutButton);
        else
            f.window().applyMenuResult (PlaneViewSwitches::editorItem);

        pumpMessages (20);
        ASSERT_NE (c.layoutEditor, nullptr);
        ASSERT_NE (c.layoutEditor->getDialogWindow(), nullptr);
        EXPECT_TRUE (c.layoutEditor->getDialogWindow()->isVisible());

        // Cancel hands back nothing.
        c.layoutEditor->getLayouts().currentLayout.speakers[0].x = 0.125f;
        c.layoutEditor->getLayouts().storeCurrentAs ("edited", slot);
        f.effect.calls.clear();
        pressAndRelease (*c.layoutEditor->getDialogWindow(), c.layoutEditor->cancelButton);
        EXPECT_EQ (c.layoutEditor, nullptr);
        EXPECT_NE (f.effect.getLayouts().getLayoutName (slot), "edited");
        // Cancel must not apply the layout rows again either, so neither row may appear among the
        // calls.
        EXPECT_TRUE (f.effect.callsFor ({ H::speakersLayoutIndex, H::sourcesLayoutIndex }).empty());
    }

    f.click (*c.editLayoutButton);
    pumpMessages (20);
    ASSERT_NE (c.layoutEditor, nullptr);
    c.layoutEditor->getLayouts().currentLayout.speakers[0].x = 0.125f;
    c.layoutEditor->getLayouts().storeCurrentAs ("edited", slot);
    f.effect.calls.clear();
    pressAndRelease (*c.layoutEditor->getDialogWindow(), c.layoutEditor->okButton);

    EXPECT_EQ (c.layoutEditor, nullptr);
    EXPECT_EQ (f.effect.getLayouts().getLayoutName (slot), "edited");
    // Storing a slot is not enough to change the layout in use. The new x arrives there because
    // the row is set again and loads the edited slot.
    EXPECT_FLOAT_EQ (f.effect.getLayouts().currentLayout.speakers[0].x, 0.125f) << "the layout row applied again";
    // Both rows are set without begin or end, so applying them again is not a gesture.
    EXPECT_EQ (f.effect.callsFor ({ H::speakersLayoutIndex, H::sourcesLayoutIndex }), (Calls { "set 20", "set 21" }));
    EXPECT_EQ (c.outputLayoutList->getSelectedText(), "edited") << "the lists refilled";
}

TEST (HalvorGrainDialogs, TheIOPanelsConfirmedRoutingReachesTheEffectAndTheLayoutRowsApplyAgain)
{
    ComponentFixture f;
    auto& c = f.main();

    f.click (*c.ioButton);
    pumpMessages (20);
    ASSERT_NE (c.ioPanel, nullptr);
    ASSERT_NE (c.ioPanel->getDialogWindow(), nullptr);
    EXPECT_TRUE (c.ioPanel->getDialogWindow()->isVisible());
    EXPECT_EQ (c.ioPanel->getChannelCount (IOConfigComponent::outputSide), f.effect.getRouting().getHostOutputs());

    // The panel edits a copy: the effect's maps change only on OK.
    const auto before = f.effect.getRouting().outputMap;
    // Swapping two entries keeps the map's contents and changes just their order, and the next
    // check shows that the effect has not followed yet.
    ASSERT_NE (c.editedRouting, nullptr);
    std::swap (c.editedRouting->outputMap[0], c.editedRouting->outputMap[1]);
    EXPECT_EQ (f.effect.getRouting().outputMap, before);

    f.effect.calls.clear();
    pressAndRelease (*c.ioPanel->getDialogWindow(), c.ioPanel->okButton);
    EXPECT_EQ (c.ioPanel, nullptr);
    // After OK the first output holds what the second one had, and the other way round, so the
    // edited copy has replaced the effect's map.
    EXPECT_EQ (f.effect.getRouting().outputMap[0], before[1]);
    EXPECT_EQ (f.effect.getRouting().outputMap[1], before[0]);
    EXPECT_EQ (f.effect.callsFor ({ H::speakersLayoutIndex, H::sourcesLayoutIndex }), (Calls { "set 20", "set 21" }));
}

TEST (HalvorGrainComponent, TheDocumentationButtonOpensTheFrenchManualElseTheEnglishOne)
{
    ComponentFixture f;
    auto& c = f.main();
    const juce::TemporaryFile documents;
    const auto folder = documents.getFile().getChildFile (EffectDocuments::manualFolderName);
    // The temporary path is used as a folder, not as a file. Creating the manual folder also
    // creates the parent above it.
    ASSERT_TRUE (folder.createDirectory());
    c.documents.documentsFolder = documents.getFile();
    juce::StringArray launched;
    // Records the file name in place of opening the document, so no viewer starts during the test.
    c.documents.launchDocument = [&launched] (const juce::File& file)
    { launched.add (file.getFileName()); };

    f.click (*c.documentationButton);
    EXPECT_TRUE (launched.isEmpty()) << "no manual installed";

    ASSERT_TRUE (folder.getChildFile ("Trevant Tools Halvor_Eng.pdf").create());
    f.click (*c.documentationButton);
    ASSERT_TRUE (folder.getChildFile ("Trevant Tools Halvor_Fr.pdf").create());
    f.click (*c.documentationButton);
    // The second click had just the English manual to open. The third found both and took the
    // French one, and the first click, with an empty folder, added nothing.
    EXPECT_EQ (launched, juce::StringArray ({ "Trevant Tools Halvor_Eng.pdf", "Trevant Tools Halvor_Fr.pdf" }));

    // TemporaryFile removes a single file or an empty folder, so the folder with the two manuals
    // has to be deleted recursively here.
    documents.getFile().deleteRecursively();
}
