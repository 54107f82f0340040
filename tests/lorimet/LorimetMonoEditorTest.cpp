// The one-channel editor and its main component in real windows: its
// layout, what its widgets send and its full refresh; its sizes, what it
// tells the host, its identify flash and snapshots are the editor suite's.

#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "EditorSuite.h"
#include "EffectTestSupport.h"
#include "LorimetMono.h"
#include "LorimetMonoEditor.h"
#include "Snapshots.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSuperPreset.h"
#include "values/ValueHelpers.h"

namespace
{
using M = LorimetMono;
using Bounds = juce::Rectangle<int>;
using Calls = std::vector<std::string>;

// Opens the editor over an effect that logs what the widgets send as strings such as "begin 5",
// "set 2" and "end 9", the number being the parameter index. The tests compare these logs, so they
// check the order of gestures as well as the final values.
struct MonoEditorFixture : EditorFixture<RecordingEffect<LorimetMono>, LorimetMonoEditor>
{
    LorimetMonoComponent& main() { return editor->getMainComponent(); }
};

// The values that the shared editor suite runs on for this editor; the instantiation below hands
// them over as its single parameter.
EditorFacts lorimetMonoEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<LorimetMono>> ("LorimetMono", { 480, 380 });
    f.interSpeedLabelReported = true;
    f.prepareSnapshot = [] (MyEffect& effect, MyEditor&)
    {
        effect.setParameterValue (M::passRejectIndex, 1.0f);
        effect.setParameterValue (M::centerIndex, 0.3f);
    };
    f.snapshotSizes = { { 480, 380 }, { 800, 600 } };
    f.snapshotName = "lorimet-mono-editor";
    // The lambda ignores the size it is given, so the same point is probed at 480 x 380 and at 800
    // x 600. At the design size the panel starts at 0, 0, which puts 3, 3 just inside its corner.
    // The colour is ARGB, fully opaque.
    f.snapshotPixels = { { [] (int, int)
                           { return juce::Point<int> (3, 3); },
                           0xffededed,
                           "the channel's panel" } };
    return f;
}

class LorimetMonoEditorTest : public testing::Test
{
protected:
    // GoogleTest constructs the fixture before it calls SetUp, so the effect already exists when
    // the rate is set; the editors are opened later, in the test bodies.
    void SetUp() override { setGlobalSampleRate (44100); }
    // A member, while each editor is a local of its test: the editor is destroyed first and never
    // outlives the effect it was opened on.
    QuietEffect<LorimetMono> effect;
};
} // namespace

TEST_F (LorimetMonoEditorTest, LaysOutTheChannelAndTheColumnAtTheDesignSize)
{
    auto editor = openEditor<LorimetMonoEditor> (effect);
    // ASSERT_NE leaves the test on failure, so the dereferences below never meet a null editor.
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();
    EXPECT_EQ (editor->getWidth(), 480);
    EXPECT_EQ (editor->getHeight(), 380);

    // The widgets have different classes; holding them by their common base lets one table and one
    // loop check them all, and the name tells which row failed.
    struct Case
    {
        const char* name;
        juce::Component* widget;
        Bounds bounds;
    };

    // Bounds are x, y, width, height, and neighbours depend on each other. The high slider ends at
    // 249 + 16 = 265, where the low one starts; the MIDI panel ends at 84 + 274 = 358, two pixels
    // before the MIDI button, and at 328 + 52 = 380, the bottom edge.
    const Case cases[] = {
        { "panel", c.panel, { 0, 0, 394, 285 } },
        { "pad", c.pad, { 20, 33, 292, 199 } },
        { "bandView", c.bandView, { 20, 233, 292, 13 } },
        { "highSlider", c.highSlider, { 22, 249, 289, 16 } },
        { "lowSlider", c.lowSlider, { 22, 265, 289, 16 } },
        { "superPreset", c.superPreset, { 8, 292, 465, 13 } },
        { "superSlider", c.superSlider, { 10, 307, 461, 16 } },
        { "gainSlider", c.gainSlider, { 326, 33, 16, 195 } },
        { "mixSlider", c.mixSlider, { 364, 33, 16, 195 } },
        { "undoButton", c.undoButton, { 399, 266, 36, 14 } },
        { "midiButton", c.midiButton, { 360, 364, 31, 14 } }, // beside the OSC button
        { "oscButton", c.oscButton, { 393, 364, 31, 14 } },
        { "midiBindPanel", c.midiPanel, { 84, 328, 274, 52 } },
        { "interSpeedSlider", c.interSpeedSlider, { 457, 6, 12, 144 } },
    };

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name;

    // W / 2 is an integer division: at 481 the hidden panels stay at 84.
    editor->setSize (481, 380);
    // 480 / 2 and 481 / 2 both give 240, so the extra pixel does not move the panels.
    EXPECT_EQ (c.midiPanel->getX(), 84);
    EXPECT_EQ (c.oscPanel->getX(), 84);
    // The channel's panel does follow the odd pixel: 480 - 394 and 481 - 395 both leave 86 for the
    // column on its right.
    EXPECT_EQ (c.panel->getWidth(), 395);

    EXPECT_TRUE (c.oscButton->isVisible());
    EXPECT_FALSE (c.oscPanel->isVisible());
    EXPECT_FALSE (c.midiPanel->isVisible());
    EXPECT_FALSE (c.undoButton->isEnabled());
}

INSTANTIATE_TEST_SUITE_P (LorimetMono, EditorSuite, testing::Values (lorimetMonoEditorFacts()), EditorFacts::nameOf);

TEST_F (LorimetMonoEditorTest, TheBandViewCaptionsAndPanelStandForNoParameter)
{
    auto editor = openEditor<LorimetMonoEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    // The casts give the braced list a single element type, without which its type could not be
    // deduced.
    for (auto* widget : { (juce::Component*) c.bandView, (juce::Component*) c.hpCaption, (juce::Component*) c.panel })
        EXPECT_EQ (editor->getControlParameterIndex (*widget), -1) << widget->getName();

    // The pad moves both centre and bandwidth, yet it answers with one index, the centre's.
    EXPECT_EQ (editor->getControlParameterIndex (*c.pad), M::centerIndex);
}

TEST (LorimetMonoComponent, SlidersGoAsTheyAreAndThePadSetsTheCentreFirst)
{
    MonoEditorFixture f;
    auto& c = f.main();

    // The high cutoff dragged far left sends its own value; the effect holds
    // the band. The effect's timer waits meanwhile: its refresh, which may
    // come at any moment, shows the value held.
    const auto width = (float) c.highSlider->getWidth();
    f.effect.stopTimer();
    f.drag (*c.highSlider, { width * 0.75f, 8.0f }, { 2.0f, 8.0f });
    EXPECT_EQ (f.effect.callsFor ({ M::highIndex }).front(), "begin 5");
    EXPECT_LT (c.highSlider->getValue(), f.effect.getParameterValue (M::lowIndex)) << "not held back";
    // The high edge stops at the low one instead of pushing it along or crossing it.
    EXPECT_EQ (f.effect.getParameterValue (M::highIndex), f.effect.getParameterValue (M::lowIndex));
    f.effect.startTimer (50);
    f.refresh();
    EXPECT_EQ (c.highSlider->getValue(), f.effect.getParameterValue (M::lowIndex)) << "the refresh shows the value held";

    // The log keeps growing over the test, so it is emptied before each gesture that is checked on
    // its own.
    f.effect.calls.clear();
    f.drag (*c.pad, { 60.0f, 60.0f }, { 200.0f, 30.0f });
    const auto calls = f.effect.callsFor ({ M::centerIndex, M::bandWidthIndex });
    // Two begins, at least one pair of sets and two ends make six. How many sets come between
    // depends on the drag, so only the first four and last two calls are compared, and this check
    // keeps those ranges valid and apart.
    ASSERT_GE (calls.size(), 6u);
    EXPECT_EQ (Calls (calls.begin(), calls.begin() + 4), (Calls { "begin 7", "begin 8", "set 7", "set 8" }));
    EXPECT_EQ (Calls (calls.end() - 2, calls.end()), (Calls { "end 7", "end 8" }));

    // The pass/reject switch, bracketed.
    f.effect.calls.clear();
    f.click (*c.passRejectButton);
    EXPECT_EQ (f.effect.callsFor ({ M::passRejectIndex }), (Calls { "begin 9", "set 9", "end 9" }));
    EXPECT_EQ (f.effect.getParameterValue (M::passRejectIndex), 1.0f);
}

TEST (LorimetMonoComponent, TheInterSpeedLabelOnlyStepsAndTheOthersAlsoTakeText)
{
    MonoEditorFixture f;
    auto& c = f.main();

    // No text editor by any click, no gesture on a click.
    EXPECT_FALSE (c.interSpeedLabel->isEditableOnSingleClick() || c.interSpeedLabel->isEditableOnDoubleClick());
    EXPECT_TRUE (c.mixLabel->isEditableOnDoubleClick());
    f.click (*c.interSpeedLabel);
    f.click (*c.interSpeedLabel);
    EXPECT_FALSE (c.interSpeedLabel->isBeingEdited());
    EXPECT_EQ (f.effect.callsFor ({ M::interSpeedIndex }).size(), 0u);

    // A step here sends a bare set, with no begin or end around it, unlike the depth label's step
    // below.
    f.stepUp (*c.interSpeedLabel);
    EXPECT_EQ (f.effect.callsFor ({ M::interSpeedIndex }), (Calls { "set 2" }));
    EXPECT_EQ (f.effect.getParameterValueText (M::interSpeedIndex), "1.4 s");

    // With generator 3 chosen, the depth label steps 19 within a gesture.
    f.selectGenerator (3);
    // Emptied after the generator is chosen, so that only the step's own calls are compared.
    f.effect.calls.clear();
    f.stepUp (*c.depthLabel);
    EXPECT_EQ (f.effect.callsFor ({ M::agitation3AmplIndex }), (Calls { "begin 19", "set 19", "end 19" }));
    EXPECT_EQ (f.effect.getParameterValueText (M::agitation3AmplIndex), "0.1 %");

    // The synchronous notification runs the label's listeners before setText returns, so the
    // parameter can be read on the next line without a message loop.
    c.bandwidthLabel->setText ("2.50", juce::sendNotificationSync);
    EXPECT_NEAR (f.effect.getParameterValue (M::bandWidthIndex), 0.273637f, 2e-6f);
}

TEST (LorimetMonoComponent, EveryRefreshRewritesEveryControl)
{
    MonoEditorFixture f;
    auto& c = f.main();

    // Values changed with every flag then cleared: the two-channel refresh
    // would skip them, this one rewrites them.
    f.effect.setParameterValue (M::lowIndex, 0.2f);
    f.effect.setParameterValue (M::highIndex, 0.9f);
    f.effect.setParameterValue (M::passRejectIndex, 1.0f);
    // The button is later compared with this same expression, so the equality can be exact.
    f.effect.setParameterValue (M::gainAgitIndex, 3.0f / 7.0f);
    f.effect.setParameterValue (M::mixIndex, 0.25f);
    f.effect.setAllParametersChanged (false);

    c.refreshControls();
    EXPECT_EQ (c.lowSlider->getValue(), 0.2f);
    EXPECT_EQ (c.highLabel->getText(), f.effect.getParameterValueText (M::highIndex));
    EXPECT_EQ (c.bandView->getLow(), 0.2f);
    EXPECT_EQ (c.bandView->getHigh(), 0.9f);
    EXPECT_TRUE (c.bandView->isReject());
    EXPECT_TRUE (c.passRejectButton->getToggleState());
    // The pad shows the band as centre and width: (0.2 + 0.9) / 2 = 0.55 and 0.9 - 0.2 = 0.7.
    // These are computed from the edges, hence a tolerance where the sliders are compared exactly.
    EXPECT_NEAR (c.pad->xValue, 0.55, 1e-6);
    EXPECT_NEAR (c.pad->yValue, 0.7, 1e-6);
    EXPECT_EQ (c.gainAgitButton->getValue(), 3.0f / 7.0f);
    EXPECT_EQ (c.mixSlider->getValue(), 0.25f);
    // The leading space is part of the text the label shows.
    EXPECT_EQ (c.mixLabel->getText(), " 25 %");
}
