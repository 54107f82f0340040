#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "Snapshots.h"
#include "Vanquor.h"
#include "VanquorEditor.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using V = Vanquor;
using Bounds = juce::Rectangle<int>;
} // namespace

TEST (VanquorEditor, OpensAtTheStoredSizeWithinItsBounds)
{
    struct Case
    {
        int storedWidth, storedHeight;
        int width, height;
    };

    const Case cases[] = {
        { 0, 0, 520, 380 }, // never shown
        { 5000, 600, 520, 380 }, // unusable: the design size, whatever the height
        { 400, 900, 520, 900 }, // raised to the design width
        { 800, 600, 800, 600 },
        { 800, 5000, 520, 380 }, // the height is bounded like the width
    };

    for (const auto& c : cases)
    {
        V effect;
        effect.editorWidth = c.storedWidth;
        effect.editorHeight = c.storedHeight;
        auto editor = openEditor<VanquorEditor> (effect);
        ASSERT_NE (editor, nullptr);

        EXPECT_EQ (editor->getWidth(), c.width) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (editor->getHeight(), c.height) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (effect.editorWidth, c.width) << "stored back on the first layout";
        EXPECT_EQ (effect.editorHeight, c.height);
        EXPECT_EQ (editor->designWidth, 520);
        EXPECT_EQ (editor->designHeight, 380);
        EXPECT_EQ (editor->resizeCorner->getBounds(), Bounds (c.width - 12, c.height - 12, 12, 12));
    }
}

TEST (VanquorEditor, LaysTheWidgetsOutFromTheSize)
{
    V effect;
    auto editor = openEditor<VanquorEditor> (effect);
    auto& c = editor->getMainComponent();

    struct Case
    {
        const char* name;
        int width, height;
        juce::Component* widget;
        Bounds bounds;
    };

    const Case cases[] = {
        { "pad", 520, 380, c.view, { 8, 26, 372, 252 } },
        { "display frame", 520, 380, c.cadreDisplay, { 1, 1, 433, 284 } },
        { "presets, the right column", 520, 380, c.presetGrid, { 439, 6, 50, 144 } },
        { "mix slider", 520, 380, c.mixSlider, { 397, 26, 14, 232 } },
        { "mix selector", 520, 380, c.getSelector (V::mixAgitIndex), { 419, 264, 8, 14 } },
        { "scale label", 520, 380, c.scaleLabel, { 46, 7, 39, 14 } },
        { "shift lock", 520, 380, c.lockShiftButton, { 215, 7, 22, 14 } },
        { "bands", 520, 380, c.bandsPopup, { 339, 7, 40, 14 } },
        { "bands caption", 520, 380, c.bandsCaption, { 301, 7, 36, 14 } },
        { "midi button, beside the OSC button", 520, 380, c.midiButton, { 400, 364, 31, 14 } },
        { "midi panel", 520, 380, c.midiPanel, { 124, 328, 274, 52 } },
        { "pad at 800 x 600", 800, 600, c.view, { 8, 26, 652, 472 } },
        { "super-slider at 800 x 600", 800, 600, c.superSlider, { 10, 527, 781, 16 } },
        { "speed knob at 800 x 600", 800, 600, c.speedKnob, { 762, 198, 32, 32 } },
        { "an odd width drops the half", 521, 380, c.oscPanel, { 124, 328, 274, 52 } },
    };

    for (const auto& cs : cases)
    {
        editor->setSize (cs.width, cs.height);
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name << " at " << cs.width << " x " << cs.height;
    }
}

TEST (VanquorEditor, TellsTheHostWhichParameterEachWidgetStandsFor)
{
    V effect;
    auto editor = openEditor<VanquorEditor> (effect);
    auto& c = editor->getMainComponent();

    const std::pair<juce::Component*, int> cases[] = {
        { c.presetGrid, 0 },
        { c.superSlider, 1 },
        { c.interSpeedSlider, 2 },
        { c.loadSpeedButton, 3 },
        { c.bandsPopup, 4 },
        { c.view, 5 },
        { c.shiftLabel, 5 },
        { c.scaleLabel, 6 },
        { c.mixSlider, 7 },
        { c.mixLabel, 7 },
        { c.lockScaleButton, 8 },
        { c.lockShiftButton, 9 },
        { c.depthKnob, 10 },
        { c.depthLabel, 10 },
        { c.speedKnob, 11 },
        { c.speedLabel, 11 },
        { c.agitationButton, 12 },
        { c.getSelector (V::scaleAgitIndex), 13 },
        { c.getSelector (V::shiftAgitIndex), 14 },
        { c.getSelector (V::mixAgitIndex), 15 },
        { c.scaleCaption, -1 },
        { c.generatorSelector, -1 },
        { c.undoButton, -1 },
        { &c, -1 },
    };

    for (const auto& [widget, index] : cases)
        EXPECT_EQ (editor->getControlParameterIndex (*widget), index) << widget->getName() << " " << index;

    // The knobs stand for the generator shown.
    effect.selectedAgitation = 2;
    EXPECT_EQ (editor->getControlParameterIndex (*c.depthKnob), 17);
    EXPECT_EQ (editor->getControlParameterIndex (*c.speedLabel), 20);
}

TEST (VanquorEditor, MarksTheWidgetsOfAParameterInTheHostsColour)
{
    V effect;
    auto editor = openEditor<VanquorEditor> (effect);
    auto& c = editor->getMainComponent();

    const std::pair<juce::uint32, int> colours[] = { { 0xffff0000, 0 }, { 0xff0000ff, 1 }, { 0xff008000, 2 }, { 0xffffff00, 3 }, { 0xff123456, 0 } };

    for (const auto& [host, index] : colours)
    {
        editor->setControlHighlight ({ V::mixIndex, true, juce::Colour (host) });
        EXPECT_EQ (highlightColourOf (*c.mixLabel), index) << std::hex << host;
        EXPECT_EQ (highlightColourOf (*c.mixSlider), index) << std::hex << host;
    }

    editor->setControlHighlight ({ V::mixIndex, false, juce::Colour (0xffff0000) });
    EXPECT_EQ (highlightColourOf (*c.mixLabel), -1);

    // The pad's two rows mark their value labels; the amplitude label stands
    // for every generator's amplitude.
    editor->highlightParameter (V::freqScaleIndex, true, 1);
    editor->highlightParameter (V::freqShiftIndex, true, 2);
    editor->highlightParameter (V::agitation4AmplIndex, true, 3);
    EXPECT_EQ (highlightColourOf (*c.scaleLabel), 1);
    EXPECT_EQ (highlightColourOf (*c.shiftLabel), 2);
    EXPECT_EQ (highlightColourOf (*c.depthLabel), 3);

    editor->highlightParameter (V::bandsIndex, true, 2);
    EXPECT_EQ (highlightColourOf (*c.bandsPopup), 2);
}

TEST (VanquorEditor, ShowsTheEffectsStateWhenItOpens)
{
    V effect;
    effect.setParameterValue (V::mixIndex, 0.4f);
    effect.setParameterValue (V::freqScaleIndex, 0.75f);
    effect.setParameterValue (V::freqShiftIndex, 0.25f);
    effect.setParameterValue (V::lockShiftIndex, 1.0f);
    effect.setSuperPresetSlot (5, 11);
    auto editor = openEditor<VanquorEditor> (effect);
    auto& c = editor->getMainComponent();

    EXPECT_EQ (c.getName(), "VanquorComponent");
    EXPECT_EQ (c.view->getName(), "vanquorView");
    EXPECT_FLOAT_EQ ((float) c.mixSlider->getValue(), 0.4f);
    EXPECT_EQ (c.mixLabel->getText(), " 40 %");
    EXPECT_EQ (c.scaleLabel->getText(), "6.00");
    EXPECT_EQ (c.shiftLabel->getText(), effect.getParameterValueText (V::freqShiftIndex));
    EXPECT_EQ (c.bandsPopup->getText(), "1024") << "Bands 0.5 is item int (5 × 0.5 + 0.5) = 3";
    EXPECT_TRUE (c.lockShiftButton->getToggleState());
    EXPECT_FALSE (c.lockScaleButton->getToggleState());
    EXPECT_FLOAT_EQ ((float) c.view->xValue, 0.25f);
    EXPECT_FLOAT_EQ ((float) c.view->yValue, 0.75f);
    EXPECT_EQ (c.superPreset->getSlotPreset (5), 11);

    for (auto [caption, text] : { std::pair { c.scaleCaption, "scale" }, { c.shiftCaption, "shift" }, { c.bandsCaption, "bands" }, { c.mixCaption, "mix" } })
        EXPECT_EQ (caption->getText(), text);

    EXPECT_EQ (c.bandsPopup->getTooltip(), "frequency resolution");
    EXPECT_EQ (c.shiftLabel->getTooltip(), "amount of spectral shift");
    EXPECT_EQ (c.lockScaleButton->getTooltip(), "transposition lock");
    EXPECT_TRUE (c.oscButton->isVisible());
    EXPECT_FALSE (c.midiPanel->isVisible());

    // Alt-click resets: the parameters' defaults.
    EXPECT_EQ (c.mixSlider->defaultValue, 1.0f);
    EXPECT_EQ (c.view->defaultX, 0.5f);
    EXPECT_EQ (c.view->defaultY, 0.5f);
}

TEST (VanquorEditor, SnapshotsAtTheDesignSizeAnd800By600)
{
    V effect;
    auto editor = openEditor<VanquorEditor> (effect);

    for (const auto& [w, h] : { std::pair { 520, 380 }, std::pair { 800, 600 } })
    {
        const auto image = snapshotComponent (*editor, w, h, "vanquor-editor-" + juce::String (w) + "x" + juce::String (h) + ".png");
        ASSERT_EQ (image.getWidth(), w);
        EXPECT_EQ (image.getPixelAt (2, 100), juce::Colour (0xffededed)) << "the display frame";
        const auto pad = image.getPixelAt (100, 100);
        EXPECT_GT (pad.getBlue(), pad.getRed()) << "the pad's dark blue ground";
        EXPECT_EQ (image.getPixelAt (30, h - 51), juce::Colour (0xff8996a0)) << "the stripe above the bottom row";
    }
}
