// What the 3-D spatialiser's main component and its two tabs do with the
// user's gestures and the effect's changes, and its dialogs taken back into
// the effect.

#include <gtest/gtest.h>

#include "Halvor3DEditorFixture.h"
#include "editors/EasingComponent.h"
#include "editors/EditLayout3DComponent.h"
#include "editors/EditTrajectory3DComponent.h"
#include "editors/IOConfigComponent.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceTabbedComponent.h"
#include "gui/MySelectAgitButton.h"
#include "values/SpatialValues.h"

namespace
{
using H = Halvor3D;
using Calls = std::vector<std::string>;

/** The calls of one gesture on the parameter: begin, set, end. */
Calls oneGesture (int index)
{
    // The strings match the recorder's log entry for entry, so a comparison with this list fails
    // on a second "set" or a missing "end". For index 26 the list is "begin 26", "set 26", "end
    // 26".
    const auto i = std::to_string (index);
    return { "begin " + i, "set " + i, "end " + i };
}

/** Waits until a dialog window shows and takes input. */
bool shown (juce::DialogWindow* dialog)
{
    // The null check comes first because the lambda dereferences the pointer. Being modal matters
    // as much as being visible: the tests close their dialogs with exitModalState, which needs a
    // modal component.
    return dialog != nullptr && pumpMessagesUntil ([dialog]
                                                   { return dialog->isShowing() && dialog->isCurrentlyModal(); });
}

/** The 2-channel effect, for the layouts that fit two speakers. */
struct StereoFixture : EditorFixture<RecordingEffect<Halvor3D>, Halvor3DEditor>
{
    Halvor3DComponent& main() { return editor->getMainComponent(); }
};

// Looks the item up by its text in the menu now open and takes the first match, so the caller has
// to open the menu beforehand.
bool itemEnabled (const RecordingMenuPresenter& menus, const juce::String& text)
{
    for (const auto& item : menus.items())
        if (item.text == text)
            return item.enabled;

    // A missing item is a failure of its own. Without this, EXPECT_FALSE on a misspelt or removed
    // name would pass, since the function returns false in that case too.
    ADD_FAILURE() << "no item " << text;
    return false;
}
} // namespace

//==============================================================================
TEST (Halvor3DTabs, TheLayoutMenusFollowTheChannelCounts)
{
    StereoFixture f;
    auto& page = *f.main().positionTab;
    EXPECT_EQ (page.getRebuildCount(), 2) << "once for each bus, at construction";

    f.click (*f.main().tabs->getTabbedButtonBar().getTabButton (1));
    f.effect.calls.clear();

    f.click (*page.speakersMenu);
    ASSERT_TRUE (f.menus.isOpen());
    EXPECT_TRUE (itemEnabled (f.menus, "Stereo") || itemEnabled (f.menus, "2 Channels"));
    EXPECT_FALSE (itemEnabled (f.menus, "5 Channels")) << "five speakers for two outputs";
    EXPECT_FALSE (itemEnabled (f.menus, "Octophonic"));
    // Zero is the result JUCE gives a menu dismissed without a choice, so this closes it and
    // leaves the layout as it was.
    f.menus.choose (0);

    // Only the output bus grows, from two to eight channels, while the input stays stereo. That is
    // why the rebuild count below rises by one, from 2 to 3, and not by two.
    juce::AudioProcessor::BusesLayout eight;
    eight.inputBuses.add (juce::AudioChannelSet::stereo());
    eight.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (8));
    ASSERT_TRUE (f.effect.setBusesLayout (eight));
    f.effect.prepareToPlay (44100.0, 512);
    // The editor is told directly, so the count can be checked on the next line without waiting
    // for a notification.
    f.editor->processorChanged (nullptr);
    EXPECT_EQ (page.getRebuildCount(), 3);

    f.click (*page.speakersMenu);
    ASSERT_TRUE (f.menus.isOpen());
    EXPECT_TRUE (itemEnabled (f.menus, "5 Channels"));
    EXPECT_TRUE (itemEnabled (f.menus, "Octophonic"));
    f.effect.calls.clear();
    // Item ids count from 1 and slots from 0, so item 5 is slot 4. The 32 slots spread over 0 to
    // 1, which makes the parameter 4/31.
    f.menus.choose (5);
    pumpMessages (10);
    EXPECT_EQ (f.effect.callsFor ({ H::speakersSetIndex }), oneGesture (H::speakersSetIndex));
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (H::speakersSetIndex), 4.0f / 31.0f);
}

TEST (Halvor3DTabs, MenusAndButtonsSetTheirParametersInOneGestureEach)
{
    Halvor3DEditorFixture f;
    f.showTrajectories();
    auto& t = *f.main().trajectoriesTab;

    // One menu choice: the item's id, counted from 1, and the normalised value the parameter
    // should then hold.
    struct Case
    {
        const char* name;
        MyJucePopup* menu;
        int itemId, parameter;
        float value;
    };

    // The value is (id - 1) divided by the last index: id 3 of the trajectories gives 2/31, and
    // ids 4 and 2 of the play modes give 3/3 and 1/3. The two play mode cases run on the same
    // fixture, so "bounce" has to replace the "segment" chosen just before it.
    for (const auto& c : { Case { "3rd trajectory as A", t.trajectoryAMenu, 3, H::trajAIndex, 2.0f / 31.0f },
                           Case { "\"segment\"", t.playModeMenu, 4, H::trajectoriesModeIndex, 1.0f },
                           Case { "\"bounce\"", t.playModeMenu, 2, H::trajectoriesModeIndex, 1.0f / 3.0f } })
    {
        f.effect.calls.clear();
        f.click (*c.menu);
        ASSERT_TRUE (f.menus.isOpen()) << c.name;
        f.menus.choose (c.itemId);
        // Messages run before the checks, so that a choice delivered through the message queue has
        // reached the effect.
        pumpMessages (10);
        EXPECT_EQ (f.effect.callsFor ({ c.parameter }), oneGesture (c.parameter)) << c.name;
        EXPECT_FLOAT_EQ (f.effect.getParameterValue (c.parameter), c.value) << c.name;
    }

    // Start: 1 at the press and 0 at the release, a gesture each.
    f.effect.calls.clear();
    // Press and release share this point, so the release happens over the button and not outside
    // it.
    const auto middle = t.startButton->getLocalBounds().toFloat().getCentre();
    f.mouse.press (*t.startButton, middle);
    pumpMessages (5);
    EXPECT_EQ (f.effect.getParameterValue (H::startIndex), 1.0f);
    f.mouse.release (*t.startButton, middle);
    pumpMessages (5);
    EXPECT_EQ (f.effect.getParameterValue (H::startIndex), 0.0f);
    // The log must show two complete gestures. A single one held open from press to release would
    // read begin, set, set, end and fail here.
    EXPECT_EQ (f.effect.callsFor ({ H::startIndex }), (Calls { "begin 11", "set 11", "end 11", "begin 11", "set 11", "end 11" }));

    // Follow Tangent: "absolute" turns "relative", in white.
    ASSERT_EQ (t.followTangentButton->getCurrentText(), "absolute");
    f.click (*t.followTangentButton);
    EXPECT_EQ (t.followTangentButton->getCurrentText(), "relative");
    EXPECT_EQ (t.followTangentButton->getCurrentTextColour(), juce::Colours::white);
    EXPECT_EQ (f.effect.getParameterValue (H::followTangentIndex), 1.0f);
}

TEST (Halvor3DTabs, TheDynamicsDialogSetsEasingOnlyWhenACellIsChosen)
{
    Halvor3DEditorFixture f;
    f.showTrajectories();
    auto& t = *f.main().trajectoriesTab;

    // The dismissal comes first, while Easing still has its initial value. The second pass then
    // also shows that the chooser can be opened again after it was closed without a choice.
    for (const auto chosen : { false, true })
    {
        SCOPED_TRACE (chosen ? "a cell chosen" : "dismissed");
        f.effect.calls.clear();
        // Read before the dialog opens, so the dismissed pass can compare the exact value and not
        // only the absence of calls.
        const auto before = f.effect.getParameterValue (H::easingIndex);
        f.click (*t.easingButton);
        auto* chooser = f.main().getEasingChooser();
        ASSERT_NE (chooser, nullptr);
        ASSERT_TRUE (shown (chooser->getDialogWindow()));

        // The chooser lives in a window of its own, so its gestures come from a mouse built on
        // that window and not from the fixture's.
        ScriptedMouse dialogMouse (*chooser->getDialogWindow());
        // The first point is the centre of a cell; the second is a spot whose click closes the
        // dialog without choosing an easing.
        const auto at = chosen ? EasingComponent::cellBounds (8, 3).toFloat().getCentre() : juce::Point<float> (40.0f, 10.0f);
        dialogMouse.move (*chooser, at);
        dialogMouse.press (*chooser, at);
        dialogMouse.release (*chooser, at);
        // The chooser is fetched anew on each check because the local pointer dangles once the
        // dialog has closed. Nothing after this line may use it.
        ASSERT_TRUE (pumpMessagesUntil ([&f]
                                        { return f.main().getEasingChooser() == nullptr; }))
            << "the chooser lives until its dialog closes, then goes";

        if (chosen)
        {
            EXPECT_EQ (f.effect.callsFor ({ H::easingIndex }), oneGesture (H::easingIndex));
            // The chosen cell stands for index 35 on a scale whose last index is 39, which is
            // about 0.897.
            EXPECT_FLOAT_EQ (f.effect.getParameterValue (H::easingIndex), 35.0f / 39.0f);
        }
        else
        {
            EXPECT_TRUE (f.effect.callsFor ({ H::easingIndex }).empty());
            EXPECT_EQ (f.effect.getParameterValue (H::easingIndex), before);
        }
    }
}

TEST (Halvor3DTabs, ValueLabelsStepSyncAndTakeTextAsTheirRowsSay)
{
    Halvor3DEditorFixture f;
    f.showTrajectories();
    auto& t = *f.main().trajectoriesTab;
    auto& p = *f.main().positionTab;

    // A shift-click on the speed label switches its tempo sync.
    ASSERT_FALSE (f.effect.isSyncOn (H::speedIndex));
    // The three flags are Ctrl, Alt and Shift, in that order. Held keys stay down until
    // releaseAll, so each group of gestures has to release them before the next.
    f.keys.hold (false, false, true);
    f.click (*t.speedValue);
    f.keys.releaseAll();
    EXPECT_TRUE (f.effect.isSyncOn (H::speedIndex));

    // The X label steps 0.01, or 0.1 with Ctrl, in one gesture per drag.
    f.click (*f.main().tabs->getTabbedButtonBar().getTabButton (1));

    for (const auto ctrl : { false, true })
    {
        // Each pass starts from the middle of the range again. Otherwise the Ctrl pass would begin
        // at 0.01 and could not end at exactly 0.10.
        f.effect.setParameterFromEditor (H::sourceXIndex, 0.5f);
        f.effect.calls.clear();
        f.keys.hold (ctrl, false, false);
        f.stepUp (*p.xValue);
        f.keys.releaseAll();
        // Just the opening and the closing of the gesture are checked here, since a drag may set
        // the value more than once on its way.
        EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ H::sourceXIndex }), H::sourceXIndex));
        EXPECT_EQ (f.effect.getParameterValueText (H::sourceXIndex), ctrl ? " 0.10" : " 0.01");
    }

    // The position label's drags do nothing; typed text sets Position.
    f.click (*f.main().tabs->getTabbedButtonBar().getTabButton (0));
    // Changing tabs sets parameters as well, so the log is emptied after the click and before the
    // drag.
    f.effect.calls.clear();
    f.stepUp (*t.positionValue);
    EXPECT_TRUE (f.effect.callsFor ({ H::positionIndex }).empty());
    // The text is a percentage, so "40" becomes 0.4. The synchronous notification calls the
    // label's listeners inside setText, and the value can be checked without pumping messages.
    t.positionValue->setText ("40", juce::sendNotificationSync);
    EXPECT_NEAR (f.effect.getParameterValue (H::positionIndex), 0.4f, 1.0e-6f);

    // So does text typed into the aperture label: 150 % of 0 … 200 %.
    f.main().apertureValue->setText ("150", juce::sendNotificationSync);
    EXPECT_NEAR (f.effect.getParameterValue (H::sourceApertureIndex), 0.75f, 1.0e-6f);

    // interSpeedValue switches the glide time's sync; gainValue switches nothing.
    f.keys.hold (false, false, true);
    f.click (*f.main().interSpeedLabel);
    // Cleared between the two clicks, so the count below covers the click on the gain label alone.
    f.effect.calls.clear();
    const auto gain = f.effect.getParameterValue (H::gainIndex);
    f.click (*f.main().gainValue);
    f.keys.releaseAll();
    EXPECT_TRUE (f.effect.isSyncOn (MyEffect::interSpeedParameter));
    EXPECT_FALSE (f.effect.isSyncOn (H::gainIndex));
    // The whole string has to match, so a call such as "set 59" is not counted here.
    EXPECT_EQ (std::count (f.effect.calls.begin(), f.effect.calls.end(), "set 5"), 0);
    EXPECT_EQ (f.effect.getParameterValue (H::gainIndex), gain);
}

TEST (Halvor3DTabs, AnAgitationChosenOnZAgitIsSetWithoutAGesture)
{
    Halvor3DEditorFixture f;
    auto& z = *f.main().positionTab->zAgitButton;
    f.effect.calls.clear();
    // The message carries the parameter's index and its new value as text. JUCE delivers action
    // messages asynchronously, so the effect sees nothing until the messages are pumped.
    z.sendActionMessage ("ChangeAgitation 59 0.75");
    pumpMessages (10);
    // A lone "set" is expected: a "begin 59" or an "end 59" would make the lists differ.
    EXPECT_EQ (f.effect.callsFor ({ 59 }), Calls { "set 59" });
    EXPECT_FLOAT_EQ (f.effect.getParameterValue (59), 0.75f);
}

//==============================================================================
TEST (Halvor3DComponent, ThePositionTabSetsEditModeAndTheTickFollowsIt)
{
    Halvor3DEditorFixture f;
    auto& c = f.main();
    f.effect.setParameterFromEditor (H::editModeIndex, 0.0f);
    // The parameter alone does not move the component; the tick reads it and selects the tab that
    // belongs to it.
    f.tick();
    ASSERT_EQ (c.tabs->getCurrentTabIndex(), 0);
    EXPECT_EQ (c.editButton->getButtonText(), "Edit Trajectories");

    f.effect.calls.clear();
    f.click (*c.tabs->getTabbedButtonBar().getTabButton (1));
    // The click on the tab writes the parameter at once, whereas the scene and the edit button are
    // checked after the next tick.
    EXPECT_EQ (f.effect.callsFor ({ H::editModeIndex }), oneGesture (H::editModeIndex));
    EXPECT_EQ (f.effect.getParameterValue (H::editModeIndex), 1.0f);
    f.tick();
    EXPECT_EQ (c.view3D->getEditMode(), 1);
    EXPECT_EQ (c.editButton->getButtonText(), "Edit Layouts");

    // Automation to 0.3: back to the first tab, Edit Mode not written back.
    f.effect.setParameterValue (H::editModeIndex, 0.3f);
    // Emptied after the automated value is set, so that the log holds just what the tick itself
    // does.
    f.effect.calls.clear();
    f.tick();
    EXPECT_EQ (c.tabs->getCurrentTabIndex(), 0);
    EXPECT_EQ (c.view3D->getEditMode(), 0);
    // Selecting a tab in code must not count as a click by the user. A write-back would replace
    // the automated 0.3 with the tab's own value and work against the host.
    EXPECT_TRUE (f.effect.callsFor ({ H::editModeIndex }).empty());
}

TEST (Halvor3DComponent, TheSceneMessagesMoveTheSourcesAndThePosition)
{
    Halvor3DEditorFixture f;
    auto& c = f.main();

    // One message with the calls it should cause. A parameter of -1 means there is no value to
    // compare.
    struct Case
    {
        juce::String message;
        Calls calls;
        int parameter;
        float value;
    };

    // The order matters, because all cases share one effect. The first sets X to 0.25, and the
    // last three expect it still there: a command without a number, one with a word in its place
    // and an unknown command are ignored, and none of them may set X to 0.
    const std::vector<Case> cases {
        { juce::String::formatted ("setX %f", 0.25), { "set 20" }, H::sourceXIndex, 0.25f },
        { juce::String::formatted ("setY %f", 0.75), { "set 21" }, H::sourceYIndex, 0.75f },
        { juce::String::formatted ("setZ %f", 0.125), { "set 22" }, H::sourceZIndex, 0.125f },
        { juce::String::formatted ("setPosition %f", 0.5), { "set 31" }, H::positionIndex, 0.5f },
        { "beginChange", { "begin 20", "begin 21", "begin 22" }, -1, 0.0f },
        { "endChange", { "end 20", "end 21", "end 22" }, -1, 0.0f },
        { "setX", {}, H::sourceXIndex, 0.25f },
        { "setX none", {}, H::sourceXIndex, 0.25f },
        { "moveX 0.9", {}, H::sourceXIndex, 0.25f },
    };

    for (const auto& cs : cases)
    {
        f.effect.calls.clear();
        // The callback is called directly, so its effects are there on return and no messages need
        // pumping.
        c.actionListenerCallback (cs.message);
        // The filter includes Position, so the two change messages are also shown to open and
        // close the three source coordinates and leave 31 alone.
        EXPECT_EQ (f.effect.callsFor ({ 20, 21, 22, 31 }), cs.calls) << cs.message;

        if (cs.parameter >= 0)
        {
            EXPECT_NEAR (f.effect.getParameterValue (cs.parameter), cs.value, 1.0e-6f) << cs.message;
        }
    }
}

TEST (Halvor3DComponent, TheGeneratorPresetsAndUndoFollowTheEffect)
{
    Halvor3DEditorFixture f;
    auto& c = f.main();

    // "Agitation 3" sets no parameter; the knobs stand for 37 and 41 after the refresh.
    f.effect.calls.clear();
    // Selecting a generator changes which parameters the controls stand for. Any "set" in the log
    // would mean that the selection had altered the sound, so the count covers all parameters.
    f.selectGenerator (3);
    EXPECT_EQ (std::count_if (f.effect.calls.begin(), f.effect.calls.end(), [] (const std::string& call)
                              { return call.rfind ("set ", 0) == 0; }),
               0);
    EXPECT_EQ (f.editor->getControlParameterIndex (*c.depthKnob), 37);
    EXPECT_EQ (f.editor->getControlParameterIndex (*c.speedLabel), 41);

    // A load click on preset cell 7.
    f.effect.calls.clear();
    // The grid's last cell and action are filled in by hand and its change callback called
    // directly, which takes the place of a real click. Action 0 is the load.
    c.presetGrid->lastCell = 7;
    c.presetGrid->lastAction = 0;
    c.changeListenerCallback (c.presetGrid);
    EXPECT_EQ (f.effect.callsFor ({ MyEffect::presetParameter }), oneGesture (MyEffect::presetParameter));
    // Sixteen presets have 15 as their last index, so cell 7 becomes 7/15, about 0.467.
    EXPECT_NEAR (f.effect.getParameterValue (MyEffect::presetParameter), 7.0f / 15.0f, 1.0e-6f);

    // Undo is enabled only while there is something to undo.
    f.effect.setParameterFromEditor (H::mixIndex, 0.3f);
    f.refresh();
    EXPECT_EQ (c.undoButton->isEnabled(), f.effect.canUndo());

    // Undoes the whole history and not just the mix edit, since the fixture and the steps above
    // may have left entries of their own.
    while (f.effect.canUndo())
        f.effect.undo();

    // The button does not watch the history itself, so the editor has to be notified before the
    // button's state is checked.
    f.editor->processorChanged (nullptr);
    EXPECT_FALSE (c.undoButton->isEnabled());
    f.effect.calls.clear();
    // A click on the disabled button must reach neither undo nor a parameter, hence the check that
    // the whole log is empty.
    f.click (*c.undoButton);
    EXPECT_TRUE (f.effect.calls.empty());
}

//==============================================================================
TEST (Halvor3DDialogs, TheLayoutEditorsOkAppliesTheLayoutsAgainAndCancelWritesNothing)
{
    for (const auto ok : { true, false })
    {
        SCOPED_TRACE (ok ? "OK" : "Cancel");
        // Each pass has a fixture of its own, so the name stored by the OK pass cannot reach the
        // Cancel pass.
        Halvor3DEditorFixture f;
        auto& c = f.main();
        // Edit mode decides which dialog the edit button opens: the layout editor at 1, the
        // trajectory editor at 0. The tick has to run before the click for the component to know
        // the mode.
        f.effect.setParameterFromEditor (H::editModeIndex, 1.0f);
        f.tick();
        const auto nameBefore = f.effect.getLayouts().getLayoutName (5);

        f.effect.calls.clear();
        f.click (*c.editButton);
        auto* panel = c.getLayoutEditor();
        ASSERT_NE (panel, nullptr) << "the layout editor in edit mode";
        ASSERT_TRUE (shown (panel->getDialogWindow()));
        // This changes the panel's own layouts. The effect's keep their name until OK, which is
        // what the Cancel pass relies on.
        panel->getLayouts().setLayoutName (5, "Edited");
        // The result stands for the button: 1 is OK and 0 is Cancel. JUCE reports it later through
        // the message loop, so the test waits for the editor to go before it looks at the effect.
        panel->getDialogWindow()->exitModalState (ok ? 1 : 0);
        ASSERT_TRUE (pumpMessagesUntil ([&c]
                                        { return c.getLayoutEditor() == nullptr; }));

        EXPECT_EQ (f.effect.getLayouts().getLayoutName (5), ok ? juce::String ("Edited") : nameBefore);
        // Both layout parameters are set again, outside a gesture, because the layouts in use may
        // be among those just edited. Cancel must leave the log without either call.
        EXPECT_EQ (f.effect.callsFor ({ H::speakersSetIndex, H::sourcesSetIndex }), (ok ? Calls { "set 28", "set 29" } : Calls {}));
    }
}

TEST (Halvor3DDialogs, TheTrajectoryEditorsOkRebuildsCurvesAAndB)
{
    Halvor3DEditorFixture f;
    auto& c = f.main();
    f.effect.setParameterFromEditor (H::editModeIndex, 0.0f);
    f.tick();
    auto& store = f.effect.getTrajectories();
    const auto slotA = store.getTrajectoryA();
    // A copy of the point, because OK rebuilds the curve in place. It serves just the failure
    // message.
    const auto before = store.getCurveA()[100];

    f.effect.calls.clear();
    // Unlike the scripted mouse, JUCE's triggerClick posts the click as a message, so the editor
    // does not exist until the loop has run.
    c.editButton->triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&c]
                                    { return c.getTrajectoryEditor() != nullptr; }))
        << "the button's click arrives as a press";
    auto* panel = c.getTrajectoryEditor();
    ASSERT_TRUE (shown (panel->getDialogWindow()));

    // Every point of trajectory A moved towards the floor.
    auto record = panel->getTrajectories().getTrajectoryRecord (slotA);

    // Only the record's copy changes here; it has to be stored again below for the panel to hand
    // it over.
    for (int i = 0; i < record.count; ++i)
        record.points[i].z = 0.05f;

    panel->getTrajectories().setTrajectoryRecord (slotA, record);
    panel->getDialogWindow()->exitModalState (1);
    ASSERT_TRUE (pumpMessagesUntil ([&c]
                                    { return c.getTrajectoryEditor() == nullptr; }));

    // With z equal at every control point, the curve between them has that z too, so any index
    // would do. Index 100 simply lies inside the curve.
    EXPECT_NEAR (store.getCurveA()[100].z, 0.05f, 1.0e-4f) << "was " << before.z;
    EXPECT_EQ (f.effect.callsFor ({ H::trajAIndex, H::trajBIndex }), (Calls { "set 26", "set 27" }));
}

TEST (Halvor3DDialogs, TheSceneLabelsItsSpeakersWhileTheRoutingIsEditedAndOkHandsItOver)
{
    for (const auto ok : { true, false })
    {
        SCOPED_TRACE (ok ? "OK" : "Cancel");
        Halvor3DEditorFixture f;
        auto& c = f.main();
        // Turned off first, so that finding it on below can only come from opening the dialog.
        c.view3D->displayInfos = false;
        // The plain auto makes a copy, so the map compared later does not change along with the
        // effect's routing.
        const auto before = f.effect.getRouting().outputMap;

        f.click (*c.ioConfigButton);
        auto* panel = c.getIOConfig();
        ASSERT_NE (panel, nullptr);
        ASSERT_TRUE (shown (panel->getDialogWindow()));
        EXPECT_TRUE (c.view3D->displayInfos);

        // The panel's copy changes; the effect's routing waits for OK.
        ASSERT_NE (c.getEditedRouting(), nullptr);
        // Swapping two entries keeps the map a valid routing. If it began with 0, 1, it would
        // begin with 1, 0 after OK and with 0, 1 again after Cancel.
        std::swap (c.getEditedRouting()->outputMap[0], c.getEditedRouting()->outputMap[1]);
        EXPECT_EQ (f.effect.getRouting().outputMap, before);

        panel->getDialogWindow()->exitModalState (ok ? 1 : 0);
        // The routing and the scene's setting are checked once the panel is gone, as the dialog's
        // result is handled by then.
        ASSERT_TRUE (pumpMessagesUntil ([&c]
                                        { return c.getIOConfig() == nullptr; }));
        EXPECT_FALSE (c.view3D->displayInfos) << "its own setting again";
        EXPECT_EQ (f.effect.getRouting().outputMap[0], ok ? before[1] : before[0]);
    }
}
