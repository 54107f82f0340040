/*
 * Checks the editor of the moving-source effect through its real component tree: the shared editor
 * suite runs on one set of facts, and further tests look at the corner drag, the layout, the
 * mapping of widgets to parameters, the first display and the value steps. The tests here build
 * their own effect and open the editor on it, then read the widgets through the main component.
 * The effect is declared before the editor, so the editor is the first of the two to be destroyed.
 * State meant to show on opening is set before the editor is opened; a layout is read after the
 * size has been set.
 */
#include <gtest/gtest.h>

#include "Dravik.h"
#include "DravikEditor.h"
#include "EditorSuite.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using D = Dravik;
using Bounds = juce::Rectangle<int>;

// The sample points are functions of the picture's size because the same four are used at both
// snapshot sizes. The values frame is sampled at (w - 290, h - 100): at 550 x 380 that is (260,
// 280), just inside the frame's bounds of 258 to 464 across and 1 to 285 down.
EditorFacts dravikEditorFacts()
{
    EditorFacts f;
    f.name = "Dravik";
    // A factory, not an instance: each call hands out a new effect, so tests of the suite don't
    // inherit one another's parameter values.
    f.make = []
    { return std::make_unique<QuietEffect<Dravik>>(); };
    f.design = { 550, 380 };
    f.maxStoredHeight = DravikEditor::maxStoredHeight;
    f.snapshotSizes = { { 550, 380 }, { 800, 600 } };
    f.snapshotName = "dravik-editor";
    f.snapshotPixels = {
        { [] (int, int)
          { return juce::Point<int> (3, 3); },
          0xffededed,
          "the display frame" },
        { [] (int, int h)
          { return juce::Point<int> (30, h - 51); },
          0xff8996a0,
          "the stripe above the bottom row" },
        { [] (int w, int h)
          { return juce::Point<int> (w - 290, h - 100); },
          0xffededed,
          "the values frame" },
        { [] (int w, int)
          { return juce::Point<int> (w - 120, 8); },
          0xff000000,
          "the labels frame" },
    };
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Dravik, EditorSuite, testing::Values (dravikEditorFacts()), EditorFacts::nameOf);

// Calls the constrainer directly with the rectangle a drag would ask for, so no mouse or window is
// needed. The four flags are top, left, bottom and right, in JUCE's order: the last two are set,
// as for the bottom right corner.
TEST (DravikEditor, AShiftDragOfTheCornerKeepsThePadsProportions)
{
    D effect;
    auto editor = openEditor<DravikEditor> (effect);
    auto& c = editor->getMainComponent();
    auto& constrainer = editor->constrainer;

    // The pad is the content kept in shape; the editor exceeds it by 301 x 172.
    EXPECT_EQ (constrainer.content, c.pad);
    EXPECT_EQ (constrainer.container, &c);
    // The differences come from the design size: 550 - 249 = 301 across and 380 - 208 = 172 down.
    // If the pad's place in the layout changes, these numbers and the larger pad in the layout
    // test change too.
    EXPECT_EQ (constrainer.widthDifference, 301.0);
    EXPECT_EQ (constrainer.heightDifference, 172.0);

    constrainer.setProportionLock (true);
    constrainer.resizeStart();
    // Asks for more width at an unchanged height. Taken as it is, the pad would be 499 x 208, a
    // ratio of 2.4 instead of the 1.197 of 249 / 208, so the lock has to alter the rectangle.
    auto bounds = Bounds (0, 0, 800, 380);
    constrainer.checkBounds (bounds, editor->getBounds(), {}, false, false, true, true);
    // The cast makes this a floating-point division. The tolerance leaves room for whole pixels:
    // at a height of 208, one pixel of width moves the ratio by about 0.005.
    EXPECT_NEAR ((bounds.getWidth() - 301) / (double) (bounds.getHeight() - 172), 249.0 / 208.0, 0.01) << bounds.toString();

    // Without the lock (or Shift) any size from the design size up is taken.
    constrainer.setProportionLock (false);
    // checkBounds works on the rectangle in place, so the request is written anew before the
    // second call.
    bounds = Bounds (0, 0, 800, 380);
    constrainer.checkBounds (bounds, editor->getBounds(), {}, false, false, true, true);
    EXPECT_EQ (bounds, Bounds (0, 0, 800, 380));

    // A fixed size has no corner.
    D fixed;
    // The choice is made on the effect before its editor is opened, since the test expects the
    // corner to be absent from the start.
    fixed.setFixedEditorSize (true);
    EXPECT_EQ (openEditor<DravikEditor> (fixed)->resizeCorner, nullptr);
}

// Checks the row formula by itself, then the bounds of widgets at two sizes. The two tables are
// tied together: a row slider lies 2 below its row position, so row 1 is at 24 + 2 = 26 at height
// 380 and row 6 at 382 + 2 = 384 at height 600.
TEST (DravikEditor, LaysTheWidgetsOutFromTheSize)
{
    // The rows of the parameter column at the design height and at 600.
    const std::pair<int, std::array<int, 7>> rows[] = {
        { 380, { 24, 63, 99, 138, 176, 215, 253 } },
        { 600, { 43, 112, 176, 245, 312, 382, 449 } },
    };

    for (const auto& [h, expected] : rows)
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ (DravikComponent::rowPosition (k, h), expected[(size_t) k]) << "row " << k + 1 << " at " << h;

    D effect;
    auto editor = openEditor<DravikEditor> (effect);
    auto& c = editor->getMainComponent();

    struct Case
    {
        const char* name;
        int width, height;
        juce::Component* widget;
        Bounds bounds;
    };

    // The larger cases show which way a widget is anchored. The pad takes up the whole growth, 800
    // - 301 = 499 by 600 - 172 = 428. The speed knob ends at 762 + 32 = 794, 6 pixels from the
    // right edge, and the undo button ends at 486 + 14 = 500, 100 pixels above the bottom.
    const Case cases[] = {
        { "values frame", 550, 380, c.valuesFrame, { 258, 1, 206, 284 } },
        { "presets", 550, 380, c.presetGrid, { 469, 6, 50, 144 } },
        { "super-preset", 550, 380, c.superPreset, { 7, 292, 535, 13 } },
        { "pad", 550, 380, c.pad, { 5, 52, 249, 208 } },
        { "gain slider", 550, 380, c.gainSlider, { 45, 12, 143, 12 } },
        { "Y pos value", 550, 380, c.yPosValue, { 199, 266, 47, 14 } },
        { "X pos selector", 550, 380, c.getSelector (D::xPosAgitIndex), { 103, 266, 8, 14 } },
        { "row 1 slider", 550, 380, c.rowSliders[0], { 270, 26, 127, 12 } },
        { "row 4 caption", 550, 380, c.rowCaptions[3], { 267, 128, 110, 14 } },
        { "row 7 value", 550, 380, c.rowValues[6], { 402, 254, 48, 14 } },
        { "row 5 selector", 550, 380, c.getSelector (D::circleFreqAgitIndex), { 450, 177, 8, 14 } },
        { "agitation popup", 550, 380, c.generatorSelector, { 469, 181, 75, 14 } },
        { "MIDI panel", 550, 380, c.midiPanel, { 149, 328, 274, 52 } },
        { "OSC panel on the same place", 550, 380, c.oscPanel, { 149, 328, 274, 52 } },
        { "documentation", 550, 380, c.documentationButton, { 0, 334, 158, 46 } },
        { "pad, larger", 800, 600, c.pad, { 5, 52, 499, 428 } },
        { "row 6 slider, larger", 800, 600, c.rowSliders[5], { 519, 384, 127, 12 } },
        { "speed knob keeps its distance from the right", 800, 600, c.speedKnob, { 762, 198, 32, 32 } },
        { "super-slider grows", 800, 600, c.superSlider, { 9, 527, 781, 16 } },
        { "undo stays above the bottom row", 800, 600, c.undoButton, { 720, 486, 36, 14 } },
    };

    for (const auto& cs : cases)
    {
        // One editor serves the whole table, so the larger cases are laid out by a resize of an
        // open editor, not by a fresh one.
        editor->setSize (cs.width, cs.height);
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name << " at " << cs.width << " x " << cs.height;
    }
}

// An index of -1 means that a widget stands for no parameter. The casts give the list's pointers
// one common type, without which the loop's initialiser list would not compile.
TEST (DravikEditor, ThePadTheCaptionsAndTheUndoButtonStandForNoParameter)
{
    D effect;
    auto editor = openEditor<DravikEditor> (effect);
    auto& c = editor->getMainComponent();

    // The pad sets X pos and Y pos, but their value labels stand for them.
    for (auto* widget : { (juce::Component*) c.pad, (juce::Component*) c.gainCaption, (juce::Component*) c.xPosCaption, (juce::Component*) c.rowCaptions[3], (juce::Component*) c.undoButton })
        EXPECT_EQ (editor->getControlParameterIndex (*widget), -1) << widget->getName();

    EXPECT_EQ (editor->getControlParameterIndex (*c.xPosValue), D::xPosIndex);
    EXPECT_EQ (editor->getControlParameterIndex (*c.yPosValue), D::yPosIndex);
}

// Values are chosen off their defaults, so a widget that merely kept its initial state would fail.
// The texts follow from them: X pos 0.25 is 2 x 0.25 - 1 = -0.50, and phase 0.75 is (0.75 - 0.5) x
// 360 = 90 degrees.
TEST (DravikEditor, ShowsTheEffectsStateWhenItOpens)
{
    D effect;
    effect.setParameterValue (D::gainIndex, 0.0f);
    effect.setParameterValue (D::xPosIndex, 0.25f);
    effect.setParameterValue (D::yPosIndex, 0.9f);
    effect.setParameterValue (D::phaseIndex, 0.75f);
    effect.setParameterSyncOn (D::followingTimeIndex, true);
    effect.setSuperPresetSlot (5, 11);
    auto editor = openEditor<DravikEditor> (effect);
    auto& c = editor->getMainComponent();

    EXPECT_EQ (c.getName(), "DravikComponent");
    EXPECT_EQ (c.pad->getName(), "dravikControl");
    EXPECT_EQ (c.gainValue->getText(), "-96 dB");
    EXPECT_EQ (c.xPosValue->getText(), "-0.50");
    EXPECT_EQ (c.rowValues[6]->getText(), " 90 d");
    EXPECT_EQ (c.rowSliders[6]->getValue(), 0.75);
    EXPECT_FLOAT_EQ ((float) c.pad->xValue, 0.25f);
    EXPECT_FLOAT_EQ ((float) c.pad->yValue, 0.9f);
    EXPECT_TRUE (c.rowValues[2]->getToggleState()) << "the following time shows its sync";
    EXPECT_EQ (c.superPreset->getSlotPreset (5), 11);
    EXPECT_EQ (c.generatorSelector->getText(), "Agitation 1");
    EXPECT_EQ (c.rowCaptions[5]->getText(), "channel separation");
    EXPECT_EQ (c.rowValues[0]->getTooltip(), "amplitude variation with distance");
    EXPECT_EQ (c.getSelector (D::gainAgitIndex)->getButtonText(), "");
    EXPECT_TRUE (c.pad->secondSourceShown);

    EXPECT_TRUE (c.oscButton->isVisible()) << "it opens the OSC configuration panel";
    EXPECT_FALSE (c.oscPanel->isVisible());
    EXPECT_FALSE (c.midiPanel->isVisible());

    // Alt-click resets: the parameters' defaults.
    EXPECT_EQ (c.gainSlider->defaultValue, effect.getParameterDefault (D::gainIndex));
    // Index 4 is the fifth row, circle frequency, whose default is not the middle of its range as
    // it is for the pad's two axes.
    EXPECT_EQ (c.rowSliders[4]->defaultValue, effect.getParameterDefault (D::circleFrequencyIndex));
    EXPECT_EQ (c.pad->defaultX, 0.5f);
    EXPECT_EQ (c.pad->defaultY, 0.5f);
}

TEST (DravikEditor, ValueLabelStepsFollowTheParametersRules)
{
    D effect;
    auto editor = openEditor<DravikEditor> (effect);

    struct Case
    {
        int index;
        float from;
        bool up;
        const char* text;
    };

    // Each start value is picked for a known text: 5 / 360 is -175 degrees, and a step of 10 down
    // stops at the floor of -180. A following time of 0.1 is 1.0 s and goes to 1.1 s, and a circle
    // frequency of 0.5 is 0 Hz and goes to 0.10 Hz.
    const Case cases[] = {
        { D::gainIndex, 0.0f, true, " -95 dB" },
        { D::phaseIndex, 5.0f / 360.0f, false, "-180 d" },
        { D::circleFrequencyIndex, 0.5f, true, "  0.10 Hz" },
        { D::separationIndex, 0.5f, false, "-0.02" },
        { D::followingTimeIndex, 0.1f, true, " 1.1 s" },
        { D::agitation1AmplIndex, 0.0f, true, "0.1 %" },
    };

    for (const auto& c : cases)
    {
        effect.setParameterValue (c.index, c.from);
        c.up ? editor->stepParameterUp (c.index) : editor->stepParameterDown (c.index);
        EXPECT_EQ (effect.getParameterValueText (c.index), c.text) << c.index;
    }

    // A synchronised time steps its sync length.
    effect.setParameterSyncOn (D::followingTimeIndex, true);
    // The synchronised length is compared with its own earlier text, so the test holds whatever
    // length the sync starts from. The last check makes sure that stepping doesn't switch the sync
    // off.
    const auto before = effect.getParameterValueText (D::followingTimeIndex);
    editor->stepParameterUp (D::followingTimeIndex);
    EXPECT_NE (effect.getParameterValueText (D::followingTimeIndex), before);
    EXPECT_TRUE (effect.isSyncOn (D::followingTimeIndex));
}
