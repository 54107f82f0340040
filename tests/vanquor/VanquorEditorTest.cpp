#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"
#include "HighlightProbe.h"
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

TEST (VanquorEditor, MarksTheWidgetsOfAHighlightedParameterInTheHostsColour)
{
    V effect;
    auto editor = openEditor<VanquorEditor> (effect);
    auto& c = editor->getMainComponent();

    // The shared widgets, then the transposer's own; the pad and the knobs
    // are never marked.
    const auto highlightables = [&c]
    {
        HighlightProbe probe (c);
        probe.add ("bands popup", c.bandsPopup);
        probe.add ("shift label", c.shiftLabel);
        probe.add ("scale label", c.scaleLabel);
        probe.add ("mix slider", c.mixSlider);
        probe.add ("mix label", c.mixLabel);
        probe.add ("scale lock", c.lockScaleButton);
        probe.add ("shift lock", c.lockShiftButton);
        return probe;
    };

    struct Case
    {
        int parameter;
        std::vector<std::string> marked;
    };

    const std::vector<Case> cases {
        { 0, { "preset grid" } },
        { 1, { "SuperSlider slider" } },
        { 2, { "InterSpeed slider", "InterSpeed label" } },
        { 3, { "LoadSpeed button" } },
        { 4, { "bands popup" } },
        { 5, { "shift label" } },
        { 6, { "scale label" } },
        { 7, { "mix slider", "mix label" } },
        { 8, { "scale lock" } },
        { 9, { "shift lock" } },
        { 10, { "depth label" } },
        { 17, { "depth label" } },
        { 11, { "speed label" } },
        { 21, { "speed label" } },
        { 12, { "Agitation button" } },
        { 14, { "selector 14" } },
        { 22, {} },
    };

    for (const auto& cs : cases)
    {
        editor->setControlHighlight ({ cs.parameter, true, juce::Colour (0xff008000) });
        EXPECT_EQ (highlightables().marked(), cs.marked) << "parameter " << cs.parameter;

        editor->setControlHighlight ({ cs.parameter, false, juce::Colour (0xff008000) });
        EXPECT_TRUE (highlightables().marked().empty()) << "parameter " << cs.parameter << " unmarked";
    }

    // The four host colours, and any other as red.
    const std::pair<juce::uint32, int> colours[] = { { 0xffff0000, 0 }, { 0xff0000ff, 1 }, { 0xff008000, 2 }, { 0xffffff00, 3 }, { 0xff123456, 0 } };

    for (const auto& [host, index] : colours)
    {
        editor->setControlHighlight ({ V::mixIndex, true, juce::Colour (host) });
        EXPECT_EQ (HighlightProbe::colourOf (*c.mixLabel), index) << std::hex << host;
    }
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

TEST (VanquorEditor, ThePadPlotsTheOutputSpectrumOverItsColumns)
{
    // Frames of 4096 samples: 2048 bins over the 372 columns of the pad, a
    // quiet sine on bin 1000, which column 181 covers (bins 996 to 1002).
    constexpr int bins = 2048, block = 512;
    V effect;
    effect.setParameterValue (V::bandsIndex, 0.8f);
    effect.setPlayConfigDetails (2, 2, 44100.0, block);
    effect.prepareToPlay (44100.0, block);
    auto editor = openEditor<VanquorEditor> (effect);
    const auto& view = *editor->getMainComponent().view;
    const auto& plot = view.getPlot();
    const auto h = (float) view.getHeight();
    ASSERT_EQ (plot.getBounds(), view.getLocalBounds());
    ASSERT_EQ (plot.getPointCount(), 372);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;

    for (int at = 0; at < 6 * 4096; at += block)
    {
        for (int i = 0; i < block; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.002f * (float) std::sin (2.0 * M_PI * 1000.0 * (double) (at + i) / bins / 2.0));

        effect.processBlock (buffer, midi);
    }

    std::vector<float> power ((size_t) bins);
    ASSERT_EQ (effect.getEngine().readSpectrum (power.data(), bins), bins);
    editor->timerUpdate();

    // The top edge stands for a bin power of 20 × bins, the bottom edge for
    // 96 dB less.
    const auto expected = (float) (10.0 * std::log10 (20.0 * bins / (double) power[1000]) * h / 96.0);
    ASSERT_GT (expected, 1.0f) << "the sine is meant to stay below the top edge";
    ASSERT_LT (expected, h - 1.0f);

    auto highest = 0;

    for (int c = 1; c < plot.getPointCount(); ++c)
        if (plot.getCurveY (c) < plot.getCurveY (highest))
            highest = c;

    EXPECT_EQ (highest, 181);
    EXPECT_NEAR (plot.getCurveY (181), expected, 0.01f);
    EXPECT_EQ (plot.getCurveY (371), h) << "the curve ends on the bottom edge";

    // Drawn in light blue over the pad, which is 8 pixels from the left and 26 from the top.
    const auto image = snapshotComponent (*editor, 520, 380, "vanquor-editor-spectrum-520x380.png");
    auto drawn = false;

    for (int y = (int) expected - 2; y <= (int) expected + 2; ++y)
        drawn = drawn || image.getPixelAt (8 + 181, 26 + y).getRed() > 90;

    EXPECT_TRUE (drawn);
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
