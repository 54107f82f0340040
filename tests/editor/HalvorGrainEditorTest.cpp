// The granulator's editor: the shared editor suite with grains sounding,
// the value labels' steps, and the layout of the main component.

#include <gtest/gtest.h>

#include "EditorSuite.h"
#include "HalvorGrainEditorFixture.h"
#include "LabelSteps.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using H = HalvorGrain;

// The shared EditorSuite runs on these facts; what differs for this editor is set here, and the
// instantiation below hands it over.
EditorFacts halvorGrainEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<HalvorGrain>> ("HalvorGrain", { 561, 600 });
    f.hasNewVersionLink = true;
    // The suite passes the effect as its base type. The cast relies on the facts being made for
    // QuietEffect<HalvorGrain>, which is a HalvorGrain. Seeded grains keep the picture the same
    // from run to run.
    f.prepareSnapshot = [] (MyEffect& effect, MyEditor&)
    { soundGrains (static_cast<HalvorGrain&> (effect)); };
    f.snapshotSizes = { { 561, 600 }, { 800, 800 } };
    f.snapshotName = "halvorgrain-editor";
    f.snapshotPixels = { SnapshotPixel::placed (2, 100, 0xffededed, "the window's frame"),
                         SnapshotPixel::placed (-84, 100, 0xffbcc0bc, "the preset panel") };
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (HalvorGrain, EditorSuite, testing::Values (halvorGrainEditorFacts()), EditorFacts::nameOf);

TEST (HalvorGrainEditor, ValueLabelsStepThroughTheirTextsWithinTheirRanges)
{
    // The effect is declared before the editor opened on it, because the editor must not outlive
    // it.
    RecordingEffect<QuietEffect<HalvorGrain>> effect;
    prepareStereoToSix (effect);
    auto editor = openEditor<HalvorGrainEditor> (effect);
    ASSERT_NE (editor, nullptr);

    // Each row gives a starting text, the direction, coarse or fine, and the text expected after,
    // padding included. A coarse grain step is 10: 25 goes down to 15, while 45 would reach 55 and
    // stops at 50. Pitch stops at -12.0 in the same way. The row from " 0.050" must stay the last
    // one for the duration, since the check below reads the value it leaves.
    expectLabelSteps (*editor, effect, {
                                           { "duration coarse up to the top", H::durationIndex, " 9.500", true, true, "10.000" },
                                           { "duration fine down to the bottom: 1 ms", H::durationIndex, " 0.050", false, false, " 0.001" },
                                           { "delay fine up", H::delayIndex, " 1.000", true, false, " 1.100" },
                                           { "grains fine up", H::numberOfGrainsIndex, " 10", true, false, " 11" },
                                           { "grains coarse up to 50", H::numberOfGrainsIndex, " 45", true, true, " 50" },
                                           { "grains coarse down", H::numberOfGrainsIndex, " 25", false, true, " 15" },
                                           { "pitch fine up", H::pitchIndex, " 0.0", true, false, " 0.1" },
                                           { "pitch coarse down to the bottom", H::pitchIndex, "-11.5", false, true, "-12.0" },
                                           { "mix coarse down", H::mixIndex, "50", false, true, " 45 %" },
                                           { "random pitch fine up", H::randomPitchIndex, "10", true, false, " 11 %" },
                                           { "gain fine up", H::gainIndex, "-6", true, false, "  -5 dB" },
                                       });

    // The step down from " 0.050" wrote " 0.000", which reads as the shortest duration.
    EXPECT_FLOAT_EQ (effect.getParameterValue (H::durationIndex), 0.0f);

    // A row without steps of its own is left as it is.
    const auto motion = effect.getParameterValueText (H::motionIndex);
    // The text is compared with the one taken just before, so the check holds whatever the row's
    // value is.
    editor->stepParameterUp (H::motionIndex);
    EXPECT_EQ (effect.getParameterValueText (H::motionIndex), motion);
}

TEST (HalvorGrainEditor, ASynchronisedDelayOrDurationStepsItsNoteValue)
{
    RecordingEffect<QuietEffect<HalvorGrain>> effect;
    prepareStereoToSix (effect);
    auto editor = openEditor<HalvorGrainEditor> (effect);

    expectSyncSteps (*editor, effect, H::delayIndex);
    expectSyncSteps (*editor, effect, H::durationIndex);
}

TEST (HalvorGrainComponentLayout, TheRegionsAndRowsLieWhereTheWidthAndHeightPutThem)
{
    HalvorGrainFixture<> f;
    auto& c = f.main();
    // The fixture opens the editor at 800 by 700, so the size the numbers below are meant for is
    // set first.
    c.setSize (561, 600);
    const auto h = 600;

    // T, R and L: the two halves of the top strip and the bottom panel's columns.
    EXPECT_EQ (c.frames[1]->getWidth(), 234);
    // The right edge lies 88 pixels in from the window's: 239 + 234 = 473 = 561 - 88. The grain
    // window ends on the same line, at 4 + 469.
    EXPECT_EQ (c.frames[2]->getBounds(), juce::Rectangle<int> (561 - 234 - 88, 2, 234, 47));
    EXPECT_EQ (c.frames[5]->getWidth(), 231);
    EXPECT_EQ (c.frames[4]->getBounds(), juce::Rectangle<int> (561 - 235 - 92, h - 230, 235, 133));
    EXPECT_EQ (c.newVersionLink->getX(), 181);
    EXPECT_EQ (c.halvorControl->getBounds(), juce::Rectangle<int> (4, 51, 469, 316));

    for (int r = 0; r < HalvorGrainComponent::rowsPerColumn; ++r)
    {
        SCOPED_TRACE (r);
        // Rows are 18 pixels apart from 221 above the bottom edge: at a height of 600 they lie at
        // 379, 397, 415 and so on.
        const auto line = h - 221 + 18 * r;
        const auto left = HalvorGrainComponent::leftParameters[(size_t) r];
        const auto right = HalvorGrainComponent::rightParameters[(size_t) r];
        // Only the left column's sliders are held to the row line here; the pitch sliders have
        // offsets of their own, checked below.
        EXPECT_EQ (c.sliderOf (left)->getY(), line);
        EXPECT_EQ (c.labelOf (left)->getBounds(), juce::Rectangle<int> (231 - 53, line, 45, 14));
        EXPECT_EQ (c.labelOf (right)->getBounds(), juce::Rectangle<int> (561 - 151, line, 45, 14));
    }

    // The pitch rows' sliders sit under their mode lists.
    EXPECT_EQ (c.sliderOf (H::pitchIndex)->getY(), h - 148);
    EXPECT_EQ (c.sliderOf (H::randomPitchIndex)->getY(), h - 129);
    EXPECT_EQ (c.sliderOf (H::forwardBackwardIndex)->getY(), h - 111);
    EXPECT_EQ (c.pitchModeList->getBounds(), juce::Rectangle<int> (561 - 235 - 83, h - 155, 112, 10));

    // The bounds follow the size.
    c.setSize (800, 800);
    // Width and height grow with the component while the top left corner stays: 800 - 92 = 708 and
    // 800 - 284 = 516, the same margins as at 561 by 600.
    EXPECT_EQ (c.halvorControl->getBounds(), juce::Rectangle<int> (4, 51, 708, 516));
    EXPECT_EQ (c.labelOf (H::durationIndex)->getY(), 800 - 221);
}

TEST (HalvorGrainComponentLayout, OnlyTheGlideTimeLabelEditsOnAClearGround)
{
    HalvorGrainFixture<> f;
    auto& c = f.main();
    // This is the ground of the text editor that a label opens for typing, not the label's own
    // background.
    const auto editGround = [] (juce::Label& label)
    { return label.findColour (juce::TextEditor::backgroundColourId).getARGB(); };

    // The alpha byte is 00, so the ground is fully transparent whatever its grey; the row labels'
    // ff is opaque.
    EXPECT_EQ (editGround (*c.interSpeedLabel), 0x00999999u);

    for (auto* label : c.rowLabels)
        EXPECT_EQ (editGround (*label), 0xff5c5c5cu) << label->getTooltip();

    // The OSC button opens its panel beside a narrowed MIDI button; both panels start hidden.
    EXPECT_TRUE (c.oscButton->isVisible());
    EXPECT_FALSE (c.oscPanel->isVisible());
    EXPECT_FALSE (c.midiPanel->isVisible());
    EXPECT_FALSE (c.midiButton->getBounds().intersects (c.oscButton->getBounds()));
}
