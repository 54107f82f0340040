#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Pelmora.h"
#include "PelmoraEditor.h"
#include "Snapshots.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using P = Pelmora;
using Bounds = juce::Rectangle<int>;

int highlightColourOf (const MyJuceLabel& label)
{
    bool on = false;
    int index = 0;
    label.getHighlight (on, index);
    return on ? index : -1;
}
} // namespace

TEST (PelmoraEditor, OpensAtTheStoredSizeWithinItsBounds)
{
    struct Case
    {
        int storedWidth, storedHeight;
        int width, height;
    };

    const Case cases[] = {
        { 0, 0, 580, 380 }, // never shown
        { 900, 200, 900, 380 }, // raised to the design height
        { 5000, 900, 580, 380 }, // unusable: the design size, whatever the height
        { 700, 760, 700, 760 },
    };

    for (const auto& c : cases)
    {
        P effect;
        effect.editorWidth = c.storedWidth;
        effect.editorHeight = c.storedHeight;
        auto editor = openEditor<PelmoraEditor> (effect);
        ASSERT_NE (editor, nullptr);

        EXPECT_EQ (editor->getWidth(), c.width) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (editor->getHeight(), c.height) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (effect.editorWidth, c.width) << "stored back on the first layout";
        EXPECT_EQ (effect.editorHeight, c.height);
        EXPECT_EQ (editor->designWidth, 580);
        EXPECT_EQ (editor->designHeight, 380);
        EXPECT_NE (editor->resizeCorner, nullptr);
        EXPECT_EQ (editor->resizeCorner->getBounds(), Bounds (c.width - 12, c.height - 12, 12, 12));
    }

    // A fixed editor size has no corner; layout and size recording still work.
    P fixed;
    fixed.setFixedEditorSize (true);
    auto editor = openEditor<PelmoraEditor> (fixed);
    EXPECT_EQ (editor->resizeCorner, nullptr);
    editor->setSize (640, 400);
    EXPECT_EQ (editor->getMainComponent().getBounds(), Bounds (0, 0, 640, 400));
    EXPECT_EQ (fixed.editorWidth, 640);
}

TEST (PelmoraEditor, LaysTheWidgetsOutFromTheSize)
{
    P effect;
    auto editor = openEditor<PelmoraEditor> (effect);
    auto& c = editor->getMainComponent();

    // The right-hand bands at the design size and at twice its height.
    const std::tuple<int, int, int, int> bands[] = { { 380, 81, 153, 218 }, { 760, 189, 358, 510 } };

    for (const auto& [h, b1, b2, b3] : bands)
    {
        const auto b = PelmoraComponent::bandsFor (h);
        EXPECT_EQ (std::make_tuple (b.b1, b.b2, b.b3), std::make_tuple (b1, b2, b3)) << h;
    }

    struct Case
    {
        const char* name;
        int width, height;
        juce::Component* widget;
        Bounds bounds;
    };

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

    for (const auto& cs : cases)
    {
        editor->setSize (cs.width, cs.height);
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name << " at " << cs.width << " x " << cs.height;
    }
}

TEST (PelmoraEditor, TellsTheHostWhichParameterEachWidgetStandsFor)
{
    P effect;
    auto editor = openEditor<PelmoraEditor> (effect);
    auto& c = editor->getMainComponent();

    std::vector<std::pair<juce::Component*, int>> cases = {
        { c.presetGrid, 0 },
        { c.superSlider, 1 },
        { c.interSpeedSlider, 2 },
        { c.interSpeedLabel, -1 },
        { c.pitchDetectButton, 20 },
        { c.pad, 21 },
        { c.loadSpeedButton, 23 },
        { c.depthKnob, 24 },
        { c.depthLabel, 24 },
        { c.speedKnob, 25 },
        { c.speedLabel, 25 },
        { c.agitationButton, 26 },
        { c.waveformPopup, 50 },
        { c.generatorSelector, -1 },
        { c.captionOf (P::feedbackIndex), -1 },
        { c.undoButton, -1 },
        { &c, -1 },
    };

    for (int row = P::transpose1Index; row <= P::windowIndex; ++row)
    {
        cases.push_back ({ c.sliderOf (row), row });
        cases.push_back ({ c.valueLabelOf (row), row });
        cases.push_back ({ c.getSelector (row + 24), row + 24 });
    }

    for (const auto& [widget, index] : cases)
        EXPECT_EQ (editor->getControlParameterIndex (*widget), index) << widget->getName() << " " << index;

    // The knobs stand for the generator shown.
    effect.selectedAgitation = 2;
    EXPECT_EQ (editor->getControlParameterIndex (*c.depthKnob), 45);
    EXPECT_EQ (editor->getControlParameterIndex (*c.speedLabel), 48);
}

TEST (PelmoraEditor, MarksTheWidgetsOfAParameterInTheHostsColour)
{
    P effect;
    auto editor = openEditor<PelmoraEditor> (effect);
    auto& c = editor->getMainComponent();
    auto& delay = *c.valueLabelOf (P::delay1Index);

    const std::pair<juce::uint32, int> colours[] = { { 0xffff0000, 0 }, { 0xff0000ff, 1 }, { 0xff008000, 2 }, { 0xffffff00, 3 }, { 0xff123456, 0 } };

    for (const auto& [host, index] : colours)
    {
        editor->setControlHighlight ({ P::delay1Index, true, juce::Colour (host) });
        EXPECT_EQ (highlightColourOf (delay), index) << std::hex << host;
        bool on = false;
        int sliderIndex = -1;
        c.sliderOf (P::delay1Index)->getHighlight (on, sliderIndex);
        EXPECT_TRUE (on && sliderIndex == index);
    }

    editor->setControlHighlight ({ P::delay1Index, false, juce::Colour (0xffff0000) });
    EXPECT_EQ (highlightColourOf (delay), -1);

    // The amplitude label for every generator's amplitude; nothing for the pad's rows.
    editor->highlightParameter (45, true, 2);
    EXPECT_EQ (highlightColourOf (*c.depthLabel), 2);
    editor->highlightParameter (21, true, 1);
    editor->highlightParameter (22, true, 1);
    bool padMarked = false;

    for (auto* child : c.getChildren())
        if (auto* label = dynamic_cast<MyJuceLabel*> (child); label != nullptr && label != c.depthLabel)
            padMarked = padMarked || highlightColourOf (*label) >= 0;

    EXPECT_FALSE (padMarked);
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

TEST (PelmoraEditor, SnapshotsAtTheDesignSizeAndTwiceItsHeight)
{
    P effect;
    auto editor = openEditor<PelmoraEditor> (effect);

    for (const auto& [w, h] : { std::pair { 580, 380 }, std::pair { 580, 760 } })
    {
        const auto image = snapshotComponent (*editor, w, h, "pelmora-editor-" + juce::String (w) + "x" + juce::String (h) + ".png");
        ASSERT_EQ (image.getWidth(), w);
        EXPECT_EQ (image.getPixelAt (3, 3), juce::Colour (0xffededed)) << "the display frame";
        EXPECT_EQ (image.getPixelAt (30, h - 51), juce::Colour (0xff8996a0)) << "the stripe above the bottom row";
        EXPECT_EQ (image.getPixelAt (w - 289, h - 106), juce::Colour (0xffededed)) << "the values frame";
    }
}
