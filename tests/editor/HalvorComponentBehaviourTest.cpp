#include <gtest/gtest.h>

#include "HalvorEditorFixture.h"
#include "ManualChecks.h"
#include "editors/EasingComponent.h"
#include "editors/EditLayoutComponent.h"
#include "editors/EditTrajectory3DComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceTabbedComponent.h"
#include "values/SpatialValues.h"

namespace
{
using Calls = std::vector<std::string>;
using H = Halvor;

void choose (HalvorEditorFixture& h, juce::Component& popup, int itemId)
{
    h.f.click (popup);
    ASSERT_TRUE (h.f.menus.isOpen());
    h.f.menus.choose (itemId);
    pumpMessages (5);
}

Calls gesture (int index, int sets = 1)
{
    Calls calls { "begin " + std::to_string (index) };

    for (int i = 0; i < sets; ++i)
        calls.push_back ("set " + std::to_string (index));

    calls.push_back ("end " + std::to_string (index));
    return calls;
}

/** Clicks a dialog's button and waits for the dialog to close. */
void clickInDialog (juce::DialogWindow* dialog, juce::Button& button)
{
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([dialog]
                                    { return dialog->isShowing(); }));
    ScriptedMouse mouse (*dialog);
    mouse.click (button, button.getLocalBounds().toFloat().getCentre());
    ASSERT_TRUE (pumpMessagesUntil ([dialog]
                                    { return ! dialog->isVisible(); }));
}
} // namespace

// The knobs write the chosen generator's rows; the preset grid loads in one
// gesture and saves with Ctrl; the view's messages set Left/Right and
// Back/Front, and the agitation selectors' messages their rows.
TEST (HalvorComponent, ControlsAndMessagesWriteTheirRows)
{
    HalvorEditorFixture h;
    auto& c = h.main();
    auto& e = h.effect();

    h.f.selectGenerator (3);
    e.calls.clear();
    h.f.drag (*c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f });
    EXPECT_TRUE (startsAndEndsWithGesturesOf (e.callsFor ({ 32 }), 32));
    h.f.selectGenerator (1);
    e.calls.clear();
    h.f.drag (*c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -10.0f });
    EXPECT_TRUE (startsAndEndsWithGesturesOf (e.callsFor ({ 30 }), 30));
    h.f.refresh();
    EXPECT_NEAR (c.depthKnob->getValue(), e.getParameterValue (30), 1e-6);

    e.calls.clear();
    h.f.click (*c.presetGrid, c.presetGrid->getCellBounds (7).getCentre());
    pumpMessages (20);
    EXPECT_EQ (e.callsFor ({ 0 }), gesture (0));
    EXPECT_FLOAT_EQ (e.getParameterValue (0), 7.0f / 15.0f);

    e.calls.clear();
    c.actionListenerCallback ("setX 0.250000");
    c.actionListenerCallback ("beginChange");
    c.actionListenerCallback ("setY 0.750000");
    c.actionListenerCallback ("endChange");
    c.actionListenerCallback ("ChangeAgitation 43 0.857143");
    EXPECT_FLOAT_EQ (e.getParameterValue (H::leftRightIndex), 0.25f);
    EXPECT_FLOAT_EQ (e.getParameterValue (H::backFrontIndex), 0.75f);
    EXPECT_EQ (e.callsFor ({ H::leftRightIndex, H::backFrontIndex }), (Calls { "set 16", "begin 16", "begin 17", "set 17", "end 16", "end 17" }));
    EXPECT_NEAR (e.getParameterValue (43), 0.857143f, 1e-6f);

    // A drawn trajectory's update re-applies Interpolation and selects slot 0 as B.
    e.calls.clear();
    c.actionListenerCallback ("Trajectory update");
    EXPECT_EQ (e.callsFor ({ H::interpolationIndex, H::trajBIndex }), (Calls { "set 6", "set 23" }));
    EXPECT_EQ (e.getTrajectories().getTrajectoryB(), 0);
}

// A tab click writes Edit Mode; the tick brings tabs, view and the editor
// button to the parameter without writing; Ctrl+Z with nothing to undo is
// left to the host.
TEST (HalvorComponent, EditModeFollowsTheTabsAndTheTick)
{
    HalvorEditorFixture h;
    auto& c = h.main();
    auto& e = h.effect();
    e.setParameterValue (H::editModeIndex, 0.0f);
    h.tick();
    EXPECT_EQ (c.editorButton->getButtonText(), "Edit Trajectories");

    e.calls.clear();
    auto& bar = c.tabs->getTabbedButtonBar();
    h.f.click (*bar.getTabButton (1));
    EXPECT_EQ (e.callsFor ({ H::editModeIndex }), gesture (H::editModeIndex));
    EXPECT_EQ (e.getParameterValue (H::editModeIndex), 1.0f);

    h.tick();
    EXPECT_EQ (c.view->getEditMode(), 1);
    EXPECT_EQ (c.editorButton->getButtonText(), "Edit Layouts");

    e.setParameterValue (H::editModeIndex, 0.0f);
    e.calls.clear();
    h.tick();
    EXPECT_EQ (c.tabs->getCurrentTabIndex(), 0);
    EXPECT_EQ (c.view->getEditMode(), 0);
    EXPECT_EQ (c.editorButton->getButtonText(), "Edit Trajectories");
    EXPECT_TRUE (e.callsFor ({ H::editModeIndex }).empty()) << "the tick writes nothing";

    EXPECT_FALSE (c.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0))) << "nothing to undo";
}

// The tabs' widgets: a layout choice writes index / 31 and a play mode
// index / 3, each in one gesture; Start writes 1 then 0 in two gestures; a
// shift-click on Speed or Following Time switches its sync, on
// Interpolation nothing; the position is rewritten at every tick.
TEST (HalvorComponent, TheTabsWriteTheirRows)
{
    HalvorEditorFixture h;
    auto& c = h.main();
    auto& e = h.effect();
    auto& t = *c.trajectoriesTab;
    auto& s = *c.sourceTab;
    EXPECT_EQ (t.getBounds().getWidth(), 200);
    e.setParameterValue (H::editModeIndex, 0.0f);
    h.tick();

    e.calls.clear();
    choose (h, *t.modePopup, 4);
    EXPECT_EQ (e.callsFor ({ H::trajectoriesModeIndex }), gesture (H::trajectoriesModeIndex));
    EXPECT_FLOAT_EQ (e.getParameterValue (H::trajectoriesModeIndex), 1.0f);
    choose (h, *t.modePopup, 2);
    EXPECT_FLOAT_EQ (e.getParameterValue (H::trajectoriesModeIndex), 1.0f / 3.0f);

    e.calls.clear();
    h.f.mouse.press (*t.startButton, { 5.0f, 5.0f });
    pumpMessages (5);
    EXPECT_EQ (e.getParameterValue (H::startIndex), 1.0f);
    h.f.mouse.release (*t.startButton, { 5.0f, 5.0f });
    pumpMessages (5);
    auto both = gesture (H::startIndex);
    const auto second = gesture (H::startIndex);
    both.insert (both.end(), second.begin(), second.end());
    EXPECT_EQ (e.callsFor ({ H::startIndex }), both);

    // The tabs' pages are shown one at a time: the Position page's widgets now.
    h.f.click (*c.tabs->getTabbedButtonBar().getTabButton (1));
    e.calls.clear();
    choose (h, *s.speakersPopup, 4);
    EXPECT_EQ (e.callsFor ({ H::speakersLayoutIndex }), gesture (H::speakersLayoutIndex));
    EXPECT_FLOAT_EQ (e.getParameterValue (H::speakersLayoutIndex), 3.0f / 31.0f);

    struct SyncCase
    {
        MyJuceLabel* label;
        int index;
        bool switches;
    };

    h.f.click (*c.tabs->getTabbedButtonBar().getTabButton (0));

    for (const auto k : { SyncCase { t.speedValue, H::speedIndex, true }, SyncCase { t.interpolationValue, H::interpolationIndex, false } })
    {
        const auto before = e.isSyncOn (k.index);
        h.f.keys.hold (false, false, true);
        h.f.click (*k.label);
        h.f.keys.releaseAll();
        EXPECT_EQ (e.isSyncOn (k.index) != before, k.switches) << k.index;
    }

    e.setParameterValue (H::editModeIndex, 0.0f);
    t.positionValue->setText ("changed", juce::dontSendNotification);
    h.tick();
    EXPECT_EQ (t.positionValue->getText(), e.getParameterValueText (H::positionIndex));
}

// After the host's output count changes, the next refresh enables only the
// speaker layouts that fit.
TEST (HalvorComponent, TheLayoutListFollowsTheOutputCount)
{
    HalvorEditorFixture h;
    auto& s = *h.main().sourceTab;
    auto& e = h.effect();

    prepareWithBuses (e, 2, 2, 44100.0);
    e.requestChangeNotification();
    h.f.refresh();
    const auto usable = e.getLayouts().getUsableLayouts();
    h.f.click (*h.main().tabs->getTabbedButtonBar().getTabButton (1));
    h.f.click (*s.speakersPopup);
    ASSERT_TRUE (h.f.menus.isOpen());
    const auto items = h.f.menus.items();
    ASSERT_EQ ((int) items.size(), 32);

    for (int i = 0; i < 32; ++i)
        EXPECT_EQ (items[(size_t) i].enabled, usable[i]) << i;

    EXPECT_FALSE (usable[e.getLayouts().findBestLayout (5)]) << "five speakers do not fit two outputs";
    h.f.menus.choose (0);
}

// The layout and I/O dialogs edit copies; OK hands them to the effect,
// which applies its layout again; Cancel leaves it; the dynamics chooser
// writes its cell in one gesture, and nothing when dismissed.
TEST (HalvorComponent, DialogsHandTheirStoresOver)
{
    HalvorEditorFixture h;
    auto& c = h.main();
    auto& e = h.effect();
    const auto slot = e.getLayouts().getCurrentIndex();

    e.setParameterValue (H::editModeIndex, 1.0f);
    h.tick();
    h.f.click (*c.editorButton);
    ASSERT_NE (c.layoutDialog, nullptr);
    auto& panel = *c.layoutDialog;
    auto layout = panel.getLayouts().getLayout (slot);
    layout.speakers[0].x = 0.2f;
    panel.getLayouts().setLayoutData (slot, &layout, false);
    panel.getLayouts().setLayoutName (slot, "Edited Five");
    clickInDialog (panel.getDialogWindow(), panel.okButton);
    EXPECT_EQ (e.getLayouts().getLayoutName (slot), "Edited Five");
    EXPECT_FLOAT_EQ (e.getLayouts().currentLayout.speakers[0].x, 0.2f) << "the layout is applied again";

    h.f.click (*c.editorButton);
    auto& again = *c.layoutDialog;
    again.getLayouts().setLayoutName (slot, "Not Taken");
    clickInDialog (again.getDialogWindow(), again.cancelButton);
    EXPECT_EQ (e.getLayouts().getLayoutName (slot), "Edited Five");

    h.f.click (*c.ioButton);
    ASSERT_NE (c.ioDialog, nullptr);
    std::swap (c.editedRouting->outputMap[0], c.editedRouting->outputMap[1]);
    const auto edited = c.editedRouting->outputMap;
    EXPECT_NE (e.getRouting().outputMap, edited) << "the panel edits a copy";
    clickInDialog (c.ioDialog->getDialogWindow(), c.ioDialog->okButton);
    EXPECT_EQ (e.getRouting().outputMap, edited);

    e.setParameterValue (H::editModeIndex, 0.0f);
    h.tick();
    auto& dyn = *c.trajectoriesTab->dynamicsButton;
    const auto dynamicsBefore = e.getParameterValue (H::dynamicsIndex);
    h.f.click (dyn);
    ASSERT_NE (c.dynamicsDialog, nullptr);
    auto* window = c.dynamicsDialog->getDialogWindow();
    ASSERT_NE (window, nullptr);
    window->exitModalState (0);
    pumpMessages (10);
    EXPECT_EQ (e.getParameterValue (H::dynamicsIndex), dynamicsBefore) << "dismissed";

    h.f.click (dyn);
    auto* chooser = c.dynamicsDialog.get();
    ASSERT_TRUE (pumpMessagesUntil ([chooser]
                                    { return chooser->getDialogWindow() != nullptr && chooser->getDialogWindow()->isShowing(); }));
    ScriptedMouse mouse (*chooser->getDialogWindow());
    const auto cell = EasingComponent::cellBounds (8, 3).toFloat().getCentre();
    mouse.move (*chooser, cell);
    e.calls.clear();
    mouse.click (*chooser, cell);
    ASSERT_TRUE (pumpMessagesUntil ([&e]
                                    { return ! e.callsFor ({ H::dynamicsIndex }).empty(); }));
    EXPECT_EQ (e.callsFor ({ H::dynamicsIndex }), gesture (H::dynamicsIndex));
    EXPECT_NEAR (e.getParameterValue (H::dynamicsIndex), 35.0f / 39.0f, 1e-6f);
}

// The trajectory editor edits a copy too; on OK the effect takes it and
// chooses A and B again with force, so curve A is built from the new record.
TEST (HalvorComponent, TheTrajectoryEditorHandsItsStoreOver)
{
    HalvorEditorFixture h;
    auto& c = h.main();
    auto& e = h.effect();
    e.setParameterValue (H::editModeIndex, 0.0f);
    h.tick();

    h.f.click (*c.editorButton);
    ASSERT_NE (c.trajectoryDialog, nullptr);
    auto& panel = *c.trajectoryDialog;
    const auto slotA = e.getTrajectories().getTrajectoryA();
    auto record = panel.getTrajectories().getTrajectoryRecord (slotA);
    record.count = 2;
    record.closed = 0;
    record.points[0] = { 0.15f, 0.25f, 0.5f, 0.0f };
    record.points[1] = { 0.85f, 0.25f, 0.5f, 0.0f };
    panel.getTrajectories().setTrajectoryRecord (slotA, record);
    panel.getTrajectories().setTrajectoryName (slotA, "Line");
    EXPECT_NE (e.getTrajectories().getTrajectoryName (slotA), "Line") << "the editor works on a copy";

    clickInDialog (panel.getDialogWindow(), panel.okButton);
    EXPECT_EQ (e.getTrajectories().getTrajectoryName (slotA), "Line");
    EXPECT_NEAR (e.getTrajectories().getCurveA()[0].x, 0.15f, 1e-4f);
    EXPECT_EQ (c.trajectoriesTab->trajectoryAPopup->getNumItems(), 32);
}

// The manual: the French one before the English one, nothing without either
// (the viewer is never launched in tests).
TEST (HalvorComponent, OpensItsOwnManualFrenchFirst)
{
    struct Case
    {
        juce::StringArray installed;
        juce::StringArray opened;
    };

    const juce::String fr ("Trevant Tools Halvor_Fr.pdf"), eng ("Trevant Tools Halvor_Eng.pdf");

    for (const auto& cs : { Case { { fr, eng }, { fr } }, Case { { eng }, { eng } }, Case { {}, {} } })
    {
        HalvorEditorFixture h;
        auto& c = h.main();
        EXPECT_EQ (manualOpenedWith (
                       c, [&]
                       { h.f.click (*c.documentationButton); },
                       cs.installed),
                   cs.opened)
            << cs.installed.joinIntoString (", ");
    }
}
