/*
 * Describes the Pelmora editor to the shared editor suite, then tests the fixed size, which
 * widgets stand for a parameter, the layout arithmetic and the state shown on opening. Each test
 * builds an effect, opens an editor on it and reads the widgets through getMainComponent. The
 * effect is declared before the editor because a JUCE editor refers to its processor, so the
 * editor has to be destroyed first.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "EditorSuite.h"
#include "Pelmora.h"
#include "PelmoraEditor.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using P = Pelmora;
using Bounds = juce::Rectangle<int>;

// Builds the record the suite runs on: a factory for new effects, the design size, the snapshot
// sizes and the probe pixels, two of which are added to the shared list.
EditorFacts pelmoraEditorFacts()
{
    EditorFacts f;
    f.name = "Pelmora";
    f.make = []
    { return std::make_unique<QuietEffect<Pelmora>>(); };
    f.design = { 580, 380 };
    f.snapshotSizes = { { 580, 380 }, { 580, 760 } };
    f.snapshotName = "pelmora-editor";
    f.snapshotPixels = sharedPanelPixels();
    f.snapshotPixels.push_back (SnapshotPixel::placed (3, 3, 0xffededed, "the display frame"));
    // Measured from the right and bottom edges, so the probe follows the frame as the window
    // grows: (291, 274) at 580 x 380 and (291, 654) at 580 x 760.
    f.snapshotPixels.push_back ({ [] (int w, int h)
                                  { return juce::Point<int> (w - 289, h - 106); },
                                  0xffededed,
                                  "the values frame" });
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Pelmora, EditorSuite, testing::Values (pelmoraEditorFacts()), EditorFacts::nameOf);

TEST (PelmoraEditor, AFixedSizeHasNoCornerAndStillLaysOutAndRecordsItsSize)
{
    P fixed;
    fixed.setFixedEditorSize (true);
    auto editor = openEditor<PelmoraEditor> (fixed);
    EXPECT_EQ (editor->resizeCorner, nullptr);
    editor->setSize (640, 400);
    // Without a corner the size can still change through setSize, and the main component has to
    // fill whatever it is given.
    EXPECT_EQ (editor->getMainComponent().getBounds(), Bounds (0, 0, 640, 400));
    EXPECT_EQ (fixed.editorWidth, 640);
}

TEST (PelmoraEditor, TheCaptionsAndTheEditingButtonsStandForNoParameter)
{
    P effect;
    auto editor = openEditor<PelmoraEditor> (effect);
    auto& c = editor->getMainComponent();

    // The casts give the list a single element type; the loop could not deduce one from mixed
    // widget pointers. -1 is JUCE's answer for a control without a parameter.
    for (auto* widget : { (juce::Component*) c.captionOf (P::feedbackIndex), (juce::Component*) c.pitchDetectCaption, (juce::Component*) c.undoButton, (juce::Component*) c.redoButton })
        EXPECT_EQ (editor->getControlParameterIndex (*widget), -1) << widget->getName();

    EXPECT_EQ (editor->getControlParameterIndex (*c.waveformPopup), P::waveformIndex);
    // The pad shows two parameters but can report one index: the transposition, not the
    // difference.
    EXPECT_EQ (editor->getControlParameterIndex (*c.pad), P::transposeIndex);
}

TEST (PelmoraEditor, LaysTheWidgetsOutFromTheSize)
{
    P effect;
    auto editor = openEditor<PelmoraEditor> (effect);
    auto& c = editor->getMainComponent();

    // The right-hand bands at the design size and at twice its height.
    const std::tuple<int, int, int, int> bands[] = { { 380, 81, 153, 218 }, { 760, 189, 358, 510 } };

    // The band edges depend on the height alone, so they are checked without any widget.
    for (const auto& [h, b1, b2, b3] : bands)
    {
        const auto b = PelmoraComponent::bandsFor (h);
        EXPECT_EQ (std::make_tuple (b.b1, b.b2, b.b3), std::make_tuple (b1, b2, b3)) << h;
    }

    // A window size and the place a widget must then take, in its parent's coordinates. The widget
    // belongs to the open editor and is valid no longer than that.
    struct Case
    {
        const char* name;
        int width, height;
        juce::Component* widget;
        Bounds bounds;
    };

    // Doubling the width moves the right column by 580 (343 to 923) and widens the pad by the same
    // 580 (261 to 841). Doubling the height moves the bottom-left rows by 380 (262 to 642), while
    // the right-hand rows follow the bands: the feedback row sits 8 below b2, at 153 + 8 = 161 and
    // 358 + 8 = 366.
    const Case cases[] = {
        { "feedback slider", 580, 380, c.sliderOf (P::feedbackIndex), { 343, 161, 87, 14 } },
        { "window value", 580, 380, c.valueLabelOf (P::windowIndex), { 433, 243, 49, 14 } },
        { "pad", 580, 380, c.pad, { 6, 6, 261, 154 } },
        { "first transposition", 580, 380, c.sliderOf (P::transpose1Index), { 60, 168, 145, 14 } },
        { "second gain selector", 580, 380, c.getSelector (P::gain2AgitIndex), { 259, 262, 8, 14 } },
        { "pitch detector", 580, 380, c.pitchDetectButton, { 357, 259, 59, 14 } },
        { "cadreValeur2", 580, 380, c.cadreValeur2, { 271, 82, 223, 73 } },
        { "left slider, twice as wide", 1160, 380, c.sliderOf (P::delay2Index), { 60, 245, 725, 14 } },
        { "pad, twice as wide", 1160, 380, c.pad, { 6, 6, 841, 154 } },
        { "right column moves along", 1160, 380, c.sliderOf (P::feedbackIndex), { 923, 161, 87, 14 } },
        { "random rows, twice as high", 580, 760, c.sliderOf (P::randomFrequencyIndex), { 343, 203, 87, 14 } },
        { "feedback row, twice as high", 580, 760, c.captionOf (P::feedbackIndex), { 282, 366, 59, 14 } },
        { "crossfade row, twice as high", 580, 760, c.valueLabelOf (P::xfadeIndex), { 433, 518, 49, 14 } },
        { "left rows stay at the bottom", 580, 760, c.sliderOf (P::gain2Index), { 60, 642, 145, 14 } },
        { "an odd width drops the half", 581, 380, c.midiPanel, { 165, 328, 274, 52 } },
    };

    // One editor goes through the sizes in turn, with the last case returning from 760 high to
    // 380, so a layout built on the previous bounds instead of the size would fail.
    for (const auto& cs : cases)
    {
        editor->setSize (cs.width, cs.height);
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name << " at " << cs.width << " x " << cs.height;
    }
}

TEST (PelmoraEditor, ShowsTheEffectsStateWhenItOpens)
{
    P effect;
    effect.setParameterValue (P::feedbackIndex, 0.4f);
    effect.setParameterValue (P::waveformIndex, 0.75f);
    effect.setParameterValue (P::pitchDetectorIndex, 1.0f);
    effect.setParameterValue (P::transposeIndex, 0.7f);
    effect.setParameterValue (P::transposeDifferenceIndex, 0.2f);
    effect.setSuperPresetSlot (5, 11);
    auto editor = openEditor<PelmoraEditor> (effect);
    auto& c = editor->getMainComponent();

    EXPECT_EQ (c.getName(), "PelmoraComponent");
    EXPECT_EQ (c.sliderOf (P::feedbackIndex)->getValue(), 0.4f);
    EXPECT_EQ (c.valueLabelOf (P::feedbackIndex)->getText(), " 40 %");
    EXPECT_EQ (c.valueLabelOf (P::windowIndex)->getText(), "  12 ms");
    EXPECT_EQ (c.waveformPopup->getText(), "saw down");
    EXPECT_TRUE (c.pitchDetectButton->getToggleState());
    EXPECT_FLOAT_EQ ((float) c.pad->xValue, 0.7f);
    EXPECT_FLOAT_EQ ((float) c.pad->yValue, 0.2f);
    // Not set above: it follows from the pad's two values, 0.7 plus half of the difference 0.2.
    EXPECT_FLOAT_EQ ((float) c.sliderOf (P::transpose1Index)->getValue(), 0.8f);
    EXPECT_EQ (c.superPreset->getSlotPreset (5), 11);
    EXPECT_EQ (c.captionOf (P::stereoIndex)->getText(), "mono/stereo");
    EXPECT_EQ (c.valueLabelOf (P::randomSmoothIndex)->getTooltip(), "smoothness of random modulation ");
    EXPECT_EQ (c.captionOf (P::randomSmoothIndex)->getTooltip(), "random variation smoothness");

    EXPECT_TRUE (c.oscButton->isVisible()) << "it opens the OSC configuration panel";
    EXPECT_FALSE (c.oscPanel->isVisible());
    EXPECT_FALSE (c.midiPanel->isVisible());

    // Alt-click resets: the parameters' defaults.
    EXPECT_EQ (c.sliderOf (P::delay1Index)->defaultValue, effect.getParameterDefault (P::delay1Index));
    EXPECT_EQ (c.pad->defaultX, effect.getParameterDefault (P::transposeIndex));
    EXPECT_EQ (c.pad->defaultY, effect.getParameterDefault (P::transposeDifferenceIndex));
}
