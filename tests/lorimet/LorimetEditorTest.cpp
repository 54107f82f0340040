/*
 * Checks the editor's layout, its text-based stepping, the drawing of the band views and the
 * values it shows on opening. The facts built here feed the shared EditorSuite, while the
 * fixture's own tests cover what is particular to this editor. Those tests open an editor on the
 * fixture's effect, except the band view test, which paints a view on its own. Expected bounds and
 * pixels are exact, so a change to the layout or its rounding has to be matched here.
 */
#include <gtest/gtest.h>

#include <string>

#include "EditorFixture.h"
#include "EditorSuite.h"
#include "EffectTestSupport.h"
#include "Lorimet.h"
#include "LorimetEditor.h"
#include "Snapshots.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "values/ValueHelpers.h"

namespace
{
using L = Lorimet;
using Bounds = juce::Rectangle<int>;

// Fills in what the shared suite needs to know about this editor. The snapshot hook changes one
// value on each channel first, so the picture shows the two panels in different states.
EditorFacts lorimetEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<Lorimet>> ("Lorimet", { 497, 454 });
    f.interSpeedLabelReported = true;
    f.prepareSnapshot = [] (MyEffect& effect, MyEditor&)
    {
        effect.setParameterValue (L::rPassRejectIndex, 1.0f);
        effect.setParameterValue (L::lCenterIndex, 0.3f);
    };
    f.snapshotSizes = { { 497, 454 }, { 800, 640 } };
    f.snapshotName = "lorimet-editor";
    // The function receives the editor's size but ignores it: the point lies near the top left
    // corner, inside the left panel at both snapshot sizes.
    f.snapshotPixels = { { [] (int, int)
                           { return juce::Point<int> (3, 3); },
                           0xffededed,
                           "the left panel" } };
    return f;
}

// GoogleTest constructs the fixture, and the effect with it, before it calls SetUp, so the sample
// rate is set after the effect exists but before a test opens an editor. Each editor is a local of
// its test and so is gone before the effect.
class LorimetEditorTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    QuietEffect<Lorimet> effect;
};
} // namespace

INSTANTIATE_TEST_SUITE_P (Lorimet, EditorSuite, testing::Values (lorimetEditorFacts()), EditorFacts::nameOf);

TEST_F (LorimetEditorTest, TheBandViewsAndCaptionsStandForNoParameter)
{
    auto editor = openEditor<LorimetEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    // The casts give the braced list one element type, without which the loop would not compile.
    // An index of -1 means that a widget has no parameter.
    for (auto* widget : { (juce::Component*) c.channels[0].bandView, (juce::Component*) c.channels[1].bandView, (juce::Component*) c.channels[0].hpCaption, (juce::Component*) c.mixCaption })
        EXPECT_EQ (editor->getControlParameterIndex (*widget), -1) << widget->getName();

    // The pad edits both centre and bandwidth but can report only one index, and that is the
    // centre's.
    EXPECT_EQ (editor->getControlParameterIndex (*c.channels[1].pad), L::rCenterIndex);
}

TEST_F (LorimetEditorTest, LaysOutTwoChannelPanelsAtTheDesignSizeAndWhenResized)
{
    auto editor = openEditor<LorimetEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();
    const auto& l = c.channels[0];
    const auto& r = c.channels[1];
    EXPECT_EQ (editor->getWidth(), 497);
    EXPECT_EQ (editor->getHeight(), 454);

    struct Case
    {
        const char* name;
        juce::Component* widget;
        Bounds bounds;
    };

    // h = 179 at 497 x 454.
    const std::vector<Case> atDesignSize {
        { "padL", l.pad, { 27, 24, 319, 94 } },
        { "padR", r.pad, { 27, 204, 319, 91 } },
        { "bandViewL", l.bandView, { 27, 119, 319, 12 } },
        { "lowSliderL", l.lowSlider, { 27, 155, 319, 16 } },
        { "superSlider", c.superSlider, { 10, 381, 478, 16 } },
        { "undoButton", c.undoButton, { 416, 342, 36, 14 } },
        { "midiBindPanel", c.midiPanel, { 101, 402, 274, 52 } },
        { "centerLabelL", l.centerLabel, { 88, 6, 51, 14 } },
        { "centerLabelR", r.centerLabel, { 90, 186, 50, 14 } },
    };

    for (const auto& cs : atDesignSize)
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name;

    // A half height on .5 rounds to the even neighbour: 455 and 457 both give 180.
    for (const auto height : { 455, 457 })
    {
        // Height 454 gives 179, so 455 stands at 179.5 and 457 at 180.5, and both go to the even
        // 180. Rounding halves upwards would give 181 for 457. The right panel's top is one more
        // than this height.
        editor->setSize (600, height);
        EXPECT_EQ (l.panel->getHeight(), 180) << height;
        EXPECT_EQ (r.panel->getY(), 181) << height;
        EXPECT_EQ (l.centerLabel->getBounds(), Bounds (88, 6, 51, 14)) << "fixed";
    }

    EXPECT_EQ (r.centerLabel->getX(), 90);
    EXPECT_TRUE (c.oscButton->isVisible()) << "it opens the OSC configuration panel";
    EXPECT_FALSE (c.oscPanel->isVisible());
    EXPECT_FALSE (c.midiPanel->isVisible());
    // In JUCE, false means that the key was not used here, so Ctrl+Z is passed on instead of
    // triggering an undo.
    EXPECT_FALSE (c.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FALSE (c.undoButton->isEnabled());
    EXPECT_FALSE (c.redoButton->isEnabled());
}

TEST_F (LorimetEditorTest, StepsParametersThroughTheirTexts)
{
    auto editor = openEditor<LorimetEditor> (effect);

    struct Case
    {
        int index;
        const char* start;
        bool up;
        const char* expected;
    };

    // A step is not always one unit of the last digit shown: 300 Hz goes to 308 and 3.56 to 3.54,
    // while 50 % goes to 49. The padding spaces are part of the text and are compared too.
    const Case cases[] = {
        { L::rGainIndex, "   0 dB", true, "   1 dB" },
        { L::lBandWidthIndex, "3.56", false, "3.54" },
        { L::rCenterIndex, " 300 Hz", true, " 308 Hz" },
        { L::mixIndex, " 50 %", false, " 49 %" },
        { L::agitation3SpeedIndex, "2.50 s", false, "2.40 s" },
        { L::interSpeedIndex, "1.3 s", true, "1.4 s" },
    };

    for (const auto& cs : cases)
    {
        effect.setParameterValue (cs.index, effect.getParameterValueFromText (cs.index, cs.start));
        cs.up ? editor->stepParameterUp (cs.index) : editor->stepParameterDown (cs.index);
        EXPECT_EQ (effect.getParameterValueText (cs.index), cs.expected) << cs.index << " from " << cs.start;
    }

    // A synchronised InterSpeed steps its note length instead.
    effect.setParameterSyncOn (L::interSpeedIndex, true);
    const auto bars = effect.getSyncBars (L::interSpeedIndex), division = effect.getSyncDivision (L::interSpeedIndex);
    editor->stepParameterUp (L::interSpeedIndex);
    // The step may show up in the bars or in the division, so a change in either one is enough.
    EXPECT_TRUE (effect.getSyncBars (L::interSpeedIndex) != bars || effect.getSyncDivision (L::interSpeedIndex) != division);
}

TEST_F (LorimetEditorTest, TheBandViewsCoverWhatTheFilterRemoves)
{
    MyLorimetView view ("band");
    // An all-white picture makes the black cover easy to tell apart. At 20 x 4 it is smaller than
    // the 200 x 10 view, so the rescaling is exercised as well.
    juce::Image white (juce::Image::RGB, 20, 4, true);
    white.clear (white.getBounds(), juce::Colours::white);
    view.setImage (white);
    view.setBoundsAndRescale (0, 0, 200, 10);

    struct Case
    {
        float low, high;
        bool reject;
        std::vector<int> blackColumns, whiteColumns;
    };

    // On a width of 200, 0.25 and 0.75 fall at columns 50 and 150. Reject covers 50 to 149 and
    // pass covers the rest, so the samples sit on both sides of each edge. A pass band over the
    // full range leaves nothing to cover.
    const Case cases[] = {
        { 0.25f, 0.75f, true, { 50, 100, 149 }, { 0, 49, 150, 199 } },
        { 0.25f, 0.75f, false, { 0, 49, 150, 199 }, { 50, 100, 149 } },
        { 0.0f, 1.0f, false, {}, { 0, 100, 199 } },
    };

    for (const auto& cs : cases)
    {
        view.setBand (cs.low, cs.high, cs.reject);
        const auto image = view.createComponentSnapshot (view.getLocalBounds());

        for (auto x : cs.blackColumns)
            EXPECT_EQ (image.getPixelAt (x, 5), juce::Colours::black) << x << (cs.reject ? " reject" : " pass");

        // The picture, rescaled, shows through.
        for (auto x : cs.whiteColumns)
            EXPECT_GT (image.getPixelAt (x, 5).getBrightness(), 0.95f) << x << (cs.reject ? " reject" : " pass");
    }
}

TEST_F (LorimetEditorTest, TheEditorFollowsTheEffect)
{
    // Both values are set before the editor exists and no refresh follows, so the checks below
    // show that opening alone brings the widgets up to date.
    effect.setParameterValue (L::rPassRejectIndex, 1.0f);
    effect.setParameterValue (L::lCenterIndex, 0.3f);
    auto editor = openEditor<LorimetEditor> (effect);
    auto& c = editor->getMainComponent();

    EXPECT_EQ (c.channels[0].highLabel->getText(), effect.getParameterValueText (L::lHighIndex));
    EXPECT_TRUE (c.channels[1].passRejectButton->getToggleState());
    EXPECT_TRUE (c.channels[1].bandView->isReject());
    EXPECT_EQ (c.channels[0].bandView->getLow(), effect.getParameterValue (L::lLowIndex));
    EXPECT_EQ (c.generatorSelector->getText(), "Agitation 1");

    // The editor tells the size of its main component.
    editor->setSize (745, 680);
    EXPECT_EQ (editor->getContentWidth(), 745);
    EXPECT_EQ (editor->getContentHeight(), 680);
}
