// The two-channel equaliser's editor: the shared editor suite, the value
// labels' steps, the meter hand-off to the curve editors and what the host
// is told each control stands for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "EditorFixture.h"
#include "EditorSuite.h"
#include "LabelSteps.h"
#include "Sefrin.h"
#include "SefrinEditor.h"
#include "SefrinEditorChecks.h"
#include "Snapshots.h"

namespace
{
using S = Sefrin;

// Describes this editor to the shared suite, which runs its common checks from these facts alone.
EditorFacts sefrinEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<Sefrin>> ("Sefrin", { 560, 458 });
    f.maxStoredHeight = 4000;
    // The glide time is reported on its label and not on its slider. The table in the last test
    // says the same, with −1 for the slider, so the two have to change together.
    f.interSpeedLabelReported = true;
    f.interSpeedSliderReported = false;
    f.interSpeedMarked = false;
    f.hasNewVersionLink = true;
    f.snapshotSizes = { { 560, 458 }, { 800, 600 } };
    f.snapshotName = "sefrin-editor";
    // At 560 x 458 the left frame covers y 1 to 181 and the right one starts at 182, so y = 3 and
    // y = 200 fall one in each.
    f.snapshotPixels = { SnapshotPixel::placed (3, 3, 0xffededed, "the left panel"),
                         SnapshotPixel::placed (3, 200, 0xffededed, "the right panel") };
    return f;
}

} // namespace

INSTANTIATE_TEST_SUITE_P (Sefrin, EditorSuite, testing::Values (sefrinEditorFacts()), EditorFacts::nameOf);

TEST (SefrinEditor, ValueLabelsStepThroughTheirTextsWithinTheirRanges)
{
    RecordingEffect<QuietEffect<Sefrin>> effect;
    auto editor = openEditor<SefrinEditor> (effect);
    ASSERT_NE (editor, nullptr);
    // Each step gives the starting text, the direction (true is up), whether the step is a large
    // one, and the text expected. A large step on a gain is 3 dB: 0 becomes 3, and −95 would be
    // −98 but stops at −96. The expected texts include their padding.
    const std::vector<LabelStep> steps {
        { "InterSpeed to its top", S::interSpeedIndex, "59.5", true, true, "60.0 s" },
        { "InterSpeed at its floor", S::interSpeedIndex, "0", false, false, "0.0 s" },
        { "InterSpeed by a tenth", S::interSpeedIndex, "2", true, false, "2.1 s" },
        { "the last band stays", S::leftBandIndex, "31", true, false, "31:20000" },
        { "the first band stays", S::leftBandIndex, "1", false, false, " 1:   20" },
        { "three bands up", S::rightBandIndex, "5", true, true, " 8:  100" },
        { "a level to the floor", S::leftLevelIndex, "-92", false, true, "-96" },
        { "a level to the top", S::rightLevelIndex, "10", true, true, "  12" },
        { "a level by a decibel", S::rightLevelIndex, "-20", false, false, " -21" },
        { "a gain by 3 dB", S::leftGainIndex, "0", true, true, "  3" },
        { "a gain to the floor", S::rightGainIndex, "-95", false, true, "-96" },
        { "a depth by a tenth", S::agitation1AmplIndex, "10", true, false, "10.1 %" },
    };

    expectLabelSteps (*editor, effect, steps);

    // Synchronised to the tempo, the glide time moves through the sync values.
    expectSyncSteps (*editor, effect, S::interSpeedIndex);
}

TEST (SefrinEditor, TheCurveEditorsTakeTheBandLevelsAtMostEveryEightyMilliseconds)
{
    QuietEffect<Sefrin> effect;
    // The tone is played before the editor opens, so the effect already holds levels and only the
    // timing decides when they are shown.
    playToneOnTheFirstChannel (effect, 2);
    auto editor = openEditor<SefrinEditor> (effect);
    auto& c = editor->getMainComponent();
    const auto& left = *c.controls[0];
    const auto& right = *c.controls[1];
    // The lowest position a level line can have, with the quarter of the knob rounded down as an
    // integer.
    const auto floor = (float) (left.getHeight() - left.getKnobSize() / 4);

    // The interval must be longer than 80 ms. Counted from the opening, 80 is refused and 81
    // accepted; counted from 81, 161 is again exactly 80 and refused, and 162 is accepted.
    EXPECT_FALSE (editor->updateMetersAt (80)) << "80 ms after the editor opened";
    EXPECT_EQ (left.getLevelPosition (toneBand), 0.0f) << "no levels yet";
    EXPECT_TRUE (editor->updateMetersAt (81));
    EXPECT_FALSE (editor->updateMetersAt (161));
    EXPECT_TRUE (editor->updateMetersAt (162));

    // The tone's band shows a long line on the left; the silent bands and
    // the silent right channel none.
    EXPECT_LT (left.getLevelPosition (toneBand), 0.5f * (float) left.getHeight());
    // Positions are measured from the top, so a smaller one means a longer line and the quiet
    // band's is the larger.
    EXPECT_GT (left.getLevelPosition (3), left.getLevelPosition (toneBand) + 40.0f) << "only the window's leak";
    EXPECT_EQ (right.getLevelPosition (toneBand), floor);

    // The snapshots with the level lines showing.
    auto time = 1000u;

    for (const auto size : { juce::Point<int> (560, 458), juce::Point<int> (800, 600) })
    {
        editor->setSize (size.x, size.y);
        // Steps of 100 ms lie beyond the interval, so the levels are taken at each size. Otherwise
        // the picture could show positions worked out for the old height.
        ASSERT_TRUE (editor->updateMetersAt (time += 100));
        const auto name = "sefrin-editor-levels-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";
        EXPECT_TRUE (showsLevelLine (snapshotComponent (*editor, size.x, size.y, name), left, toneBand, 3)) << name;
    }
}

TEST (SefrinEditor, TellsTheHostWhichParameterEachControlStandsFor)
{
    EditorFixture<QuietEffect<Sefrin>, SefrinEditor> f;
    auto& c = f.editor->getMainComponent();
    // The generators count from 0 here, so 2 is the third one, and the depth knob and speed label
    // below stand for its parameters.
    f.effect.selectedAgitation = 2;

    // −1 means that the widget stands for no parameter, as with captions and frames.
    const std::pair<juce::Component*, int> cases[] = {
        { c.presetGrid, S::presetIndex },
        { c.superSlider, S::superSliderIndex },
        { c.interSpeedSlider, -1 },
        { c.interSpeedLabel, S::interSpeedIndex },
        { c.loadSpeedButton, S::loadSpeedIndex },
        { c.leftToRightButton, S::copyLToRIndex },
        { c.flipButton, S::flipIndex },
        { c.linkButton, S::linkIndex },
        { c.gainLabels[1], S::rightGainIndex },
        { c.levelSliders[0], S::leftLevelIndex },
        { c.levelLabels[1], S::rightLevelIndex },
        { c.bandLabels[0], S::leftBandIndex },
        { c.depthKnob, S::agitation3AmplIndex },
        { c.speedLabel, S::agitation3SpeedIndex },
        { c.agitationButton, S::agitationIndex },
        { c.getSelector (S::rightLevelAgitIndex), S::rightLevelAgitIndex },
        { c.bandCaptions[0], -1 },
        { c.sideCaptions[1], -1 },
        { c.cadreLeft, -1 },
    };

    for (const auto& [widget, index] : cases)
        EXPECT_EQ (f.editor->getControlParameterIndex (*widget), index) << widget->getName();

    // A curve editor stands for the band under the pointer.
    for (const auto& [side, band, index] : { std::tuple { 0, 7, S::firstLeftBandIndex + 7 }, std::tuple { 1, 0, S::firstRightBandIndex + 0 }, std::tuple { 1, 30, S::firstRightBandIndex + 30 } })
    {
        auto& control = *c.controls[(size_t) side];
        // The answer for a curve editor depends on where the pointer is, so the move has to come
        // before the question. Only the column counts; the height of 40 pixels picks nothing.
        f.mouse.move (control, { (float) control.getBandColumn (band).getCentreX(), 40.0f });
        EXPECT_EQ (f.editor->getControlParameterIndex (control), index) << "side " << side << ", band " << band;
    }

    // A highlight of a band marks its thumb alone; one of InterSpeed, nothing.
    f.editor->setControlHighlight ({ S::firstRightBandIndex + 4, true, juce::Colours::red });
    // The picture has to be taken before the highlight is switched off, since both are compared
    // afterwards.
    const auto marked = paintToImage (*c.controls[1]);
    f.editor->setControlHighlight ({ S::firstRightBandIndex + 4, false, juce::Colours::red });
    const auto unmarked = paintToImage (*c.controls[1]);
    // The marked thumb must be clearly red and not merely different, hence the margin of 60 over
    // its blue.
    EXPECT_GT (thumbPixel (marked, *c.controls[1], 4).getRed(), thumbPixel (marked, *c.controls[1], 4).getBlue() + 60);
    EXPECT_NE (thumbPixel (marked, *c.controls[1], 4), thumbPixel (unmarked, *c.controls[1], 4));
}
