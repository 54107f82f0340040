#include <gtest/gtest.h>

#include "Dravik.h"
#include "DravikEditor.h"
#include "EditorFixture.h"
#include "Snapshots.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using D = Dravik;
using Bounds = juce::Rectangle<int>;

int highlightColourOf (const MyJuceLabel& label)
{
    bool on = false;
    int index = 0;
    label.getHighlight (on, index);
    return on ? index : -1;
}
} // namespace

TEST (DravikEditor, OpensAtTheStoredSizeWithinItsBounds)
{
    struct Case
    {
        int storedWidth, storedHeight;
        int width, height;
    };

    const Case cases[] = {
        { 0, 0, 550, 380 }, // never shown
        { 700, 200, 700, 380 }, // raised to the design height
        { 5000, 500, 550, 380 }, // unusable: the design size, whatever the height
        { 800, 5000, 550, 380 }, // a height beyond 4000 is no size either
        { 800, 600, 800, 600 },
    };

    for (const auto& c : cases)
    {
        D effect;
        effect.editorWidth = c.storedWidth;
        effect.editorHeight = c.storedHeight;
        auto editor = openEditor<DravikEditor> (effect);
        ASSERT_NE (editor, nullptr);

        EXPECT_EQ (editor->getWidth(), c.width) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (editor->getHeight(), c.height) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (effect.editorWidth, c.width) << "stored back";
        EXPECT_EQ (effect.editorHeight, c.height);
        EXPECT_EQ (editor->designWidth, 550);
        EXPECT_EQ (editor->designHeight, 380);
        ASSERT_NE (editor->resizeCorner, nullptr);
        EXPECT_EQ (editor->resizeCorner->getBounds(), Bounds (c.width - 12, c.height - 12, 12, 12));
    }

    D fixed;
    fixed.setFixedEditorSize (true);
    auto editor = openEditor<DravikEditor> (fixed);
    EXPECT_EQ (editor->resizeCorner, nullptr);
}

TEST (DravikEditor, AShiftDragOfTheCornerKeepsThePadsProportions)
{
    D effect;
    auto editor = openEditor<DravikEditor> (effect);
    auto& c = editor->getMainComponent();
    auto& constrainer = editor->constrainer;

    // The pad is the content kept in shape; the editor exceeds it by 301 x 172.
    EXPECT_EQ (constrainer.content, c.pad);
    EXPECT_EQ (constrainer.container, &c);
    EXPECT_EQ (constrainer.widthDifference, 301.0);
    EXPECT_EQ (constrainer.heightDifference, 172.0);

    constrainer.setProportionLock (true);
    constrainer.resizeStart();
    auto bounds = Bounds (0, 0, 800, 380);
    constrainer.checkBounds (bounds, editor->getBounds(), {}, false, false, true, true);
    EXPECT_NEAR ((bounds.getWidth() - 301) / (double) (bounds.getHeight() - 172), 249.0 / 208.0, 0.01) << bounds.toString();

    // Without the lock (or Shift) any size from the design size up is taken.
    constrainer.setProportionLock (false);
    bounds = Bounds (0, 0, 800, 380);
    constrainer.checkBounds (bounds, editor->getBounds(), {}, false, false, true, true);
    EXPECT_EQ (bounds, Bounds (0, 0, 800, 380));
}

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
        editor->setSize (cs.width, cs.height);
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name << " at " << cs.width << " x " << cs.height;
    }
}

TEST (DravikEditor, TellsTheHostWhichParameterEachWidgetStandsFor)
{
    D effect;
    auto editor = openEditor<DravikEditor> (effect);
    auto& c = editor->getMainComponent();

    std::vector<std::pair<juce::Component*, int>> cases = {
        { c.presetGrid, 0 },
        { c.superSlider, 1 },
        { c.interSpeedSlider, 2 },
        { c.interSpeedLabel, -1 },
        { c.gainSlider, 4 },
        { c.gainValue, 4 },
        { c.mixSlider, 3 },
        { c.mixValue, 3 },
        { c.xPosValue, 10 },
        { c.yPosValue, 11 },
        { c.pad, -1 },
        { c.loadSpeedButton, 14 },
        { c.depthKnob, 15 },
        { c.depthLabel, 15 },
        { c.speedKnob, 16 },
        { c.speedLabel, 16 },
        { c.agitationButton, 17 },
        { c.generatorSelector, -1 },
        { c.gainCaption, -1 },
        { c.undoButton, -1 },
        { &c, -1 },
    };

    for (int k = 0; k < DravikComponent::numRows; ++k)
    {
        cases.push_back ({ c.rowSliders[(size_t) k], DravikComponent::rowParameters[(size_t) k] });
        cases.push_back ({ c.rowValues[(size_t) k], DravikComponent::rowParameters[(size_t) k] });
    }

    for (int i = D::gainAgitIndex; i <= D::phaseAgitIndex; ++i)
        cases.push_back ({ c.getSelector (i), i });

    for (const auto& [widget, index] : cases)
        EXPECT_EQ (editor->getControlParameterIndex (*widget), index) << widget->getName() << " " << index;

    // The knobs stand for the generator shown.
    effect.selectedAgitation = 2;
    EXPECT_EQ (editor->getControlParameterIndex (*c.depthKnob), 30);
    EXPECT_EQ (editor->getControlParameterIndex (*c.speedLabel), 33);
}

TEST (DravikEditor, MarksTheWidgetsOfAParameterInTheHostsColour)
{
    D effect;
    auto editor = openEditor<DravikEditor> (effect);
    auto& c = editor->getMainComponent();

    // Red, blue, green and yellow are 0 to 3, any other colour (magenta) 0.
    const std::pair<juce::uint32, int> colours[] = { { 0xffff0000, 0 }, { 0xff0000ff, 1 }, { 0xff008000, 2 }, { 0xffffff00, 3 }, { 0xffff00ff, 0 } };

    for (const auto& [host, index] : colours)
    {
        editor->setControlHighlight ({ D::circleFrequencyIndex, true, juce::Colour (host) });
        EXPECT_EQ (highlightColourOf (*c.rowValues[4]), index) << std::hex << host;
        bool on = false;
        int sliderIndex = -1;
        c.rowSliders[4]->getHighlight (on, sliderIndex);
        EXPECT_TRUE (on && sliderIndex == index);
    }

    editor->setControlHighlight ({ D::circleFrequencyIndex, false, juce::Colour (0xffff0000) });
    EXPECT_EQ (highlightColourOf (*c.rowValues[4]), -1);

    // X pos marks its value label; every generator's amplitude the depth label.
    editor->highlightParameter (D::xPosIndex, true, 1);
    EXPECT_EQ (highlightColourOf (*c.xPosValue), 1);
    editor->highlightParameter (D::agitation3AmplIndex, true, 2);
    EXPECT_EQ (highlightColourOf (*c.depthLabel), 2);
    editor->highlightParameter (40, true, 3); // beyond the table: nothing, no failure
}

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
    const auto before = effect.getParameterValueText (D::followingTimeIndex);
    editor->stepParameterUp (D::followingTimeIndex);
    EXPECT_NE (effect.getParameterValueText (D::followingTimeIndex), before);
    EXPECT_TRUE (effect.isSyncOn (D::followingTimeIndex));
}

TEST (DravikEditor, SnapshotsAtTheDesignSizeAndALargerOne)
{
    D effect;
    auto editor = openEditor<DravikEditor> (effect);

    for (const auto& [w, h] : { std::pair { 550, 380 }, std::pair { 800, 600 } })
    {
        const auto image = snapshotComponent (*editor, w, h, "dravik-editor-" + juce::String (w) + "x" + juce::String (h) + ".png");
        ASSERT_EQ (image.getWidth(), w);
        EXPECT_EQ (image.getPixelAt (3, 3), juce::Colour (0xffededed)) << "the display frame";
        EXPECT_EQ (image.getPixelAt (30, h - 51), juce::Colour (0xff8996a0)) << "the stripe above the bottom row";
        EXPECT_EQ (image.getPixelAt (w - 290, h - 100), juce::Colour (0xffededed)) << "the values frame";
        EXPECT_EQ (image.getPixelAt (w - 120, 8), juce::Colours::black) << "the labels frame";
    }
}
