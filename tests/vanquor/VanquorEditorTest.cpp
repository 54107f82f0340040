/*
 * Opens the editor on a real effect and checks its layout, its opening state, the parameter each
 * control answers for, and the drawn spectrum. The facts built at the top feed a shared
 * parameterised suite; the remaining tests cover what is particular to this editor. The spectrum
 * test runs the whole path: audio goes through the effect, the engine's bin powers are read, a
 * timer update plots them, and a snapshot shows the drawn curve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EditorFixture.h"
#include "EditorSuite.h"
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

EditorFacts vanquorEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<Vanquor>> ("Vanquor", { 520, 380 });
    f.hasNewVersionLink = true;
    f.maxStoredHeight = 4000;
    f.snapshotSizes = { { 520, 380 }, { 800, 600 } };
    f.snapshotName = "vanquor-editor";
    // The probe ignores the size it is given, so the same point near the left edge must have this
    // colour in both snapshots.
    f.snapshotPixels = {
        { [] (int, int)
          { return juce::Point<int> (2, 100); },
          0xffededed,
          "the display frame" },
    };
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Vanquor, EditorSuite, testing::Values (vanquorEditorFacts()), EditorFacts::nameOf);

TEST (VanquorEditor, TheFrameSizesPopupStandsForBandsAndThePadForTheOffset)
{
    V effect;
    auto editor = openEditor<VanquorEditor> (effect);
    auto& c = editor->getMainComponent();

    EXPECT_EQ (editor->getControlParameterIndex (*c.bandsPopup), V::bandsIndex);
    // The pad moves two parameters but can answer with one index, and the shift is the one it
    // gives.
    EXPECT_EQ (editor->getControlParameterIndex (*c.view), V::freqShiftIndex);
    // A caption stands for no parameter, which is reported as −1.
    EXPECT_EQ (editor->getControlParameterIndex (*c.scaleCaption), -1);

    // "Bands" marks the popup, in the host's colour; nothing else marks it.
    const auto popupColour = [&c]
    {
        bool on = false;
        int index = 0;
        c.bandsPopup->getHighlight (on, index);
        return on ? index : -1;
    };

    for (const auto& [index, marked] : { std::pair { (int) V::bandsIndex, true }, std::pair { (int) V::freqShiftIndex, false }, std::pair { (int) V::mixIndex, false } })
    {
        editor->setControlHighlight ({ index, true, juce::Colour (0xffffff00) });
        EXPECT_EQ (popupColour(), marked ? 3 : -1) << "parameter " << index;
        // Each mark is taken off before the next parameter is tried; a leftover one would make the
        // following row's result meaningless.
        editor->setControlHighlight ({ index, false, juce::Colour (0xffffff00) });
        EXPECT_EQ (popupColour(), -1) << "parameter " << index << " unmarked";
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

    // The pad takes up all the growth: from 520 x 380 to 800 x 600 it gains 280 and 220, going
    // from 372 x 252 to 652 x 472. The link is 200 wide and centred: at 521 its left edge is
    // 160.5, which rounds to 160, and at 523 it is 161.5, which rounds to 162.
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
        { "new-version link", 520, 380, c.newVersionLink, { 160, 366, 200, 17 } },
        { "new-version link at an odd width, half-way to the even", 521, 380, c.newVersionLink, { 160, 366, 200, 17 } },
        { "new-version link at 523", 523, 380, c.newVersionLink, { 162, 366, 200, 17 } },
    };

    for (const auto& cs : cases)
    {
        // One editor goes through the rows, growing and shrinking, so the bounds must follow from
        // the current size and not from the one before.
        editor->setSize (cs.width, cs.height);
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name << " at " << cs.width << " x " << cs.height;
    }
}

TEST (VanquorEditor, ShowsTheEffectsStateWhenItOpens)
{
    // The values are set before the editor opens, and no refresh is called, so opening alone must
    // bring them to the widgets.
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
    // The leading space is part of the text.
    EXPECT_EQ (c.mixLabel->getText(), " 40 %");
    // 0.5 stands for 0.00 and the whole range for 24, so (0.75 − 0.5) × 24 = 6.00.
    EXPECT_EQ (c.scaleLabel->getText(), "6.00");
    EXPECT_EQ (c.shiftLabel->getText(), effect.getParameterValueText (V::freqShiftIndex));
    EXPECT_EQ (c.bandsPopup->getText(), "1024") << "Bands 0.5 is item int (5 × 0.5 + 0.5) = 3";
    EXPECT_TRUE (c.lockShiftButton->getToggleState());
    EXPECT_FALSE (c.lockScaleButton->getToggleState());
    EXPECT_FLOAT_EQ ((float) c.view->xValue, 0.25f);
    EXPECT_FLOAT_EQ ((float) c.view->yValue, 0.75f);
    EXPECT_EQ (c.superPreset->getSlotPreset (5), 11);

    // The first entry spells out std::pair so that the list's type can be deduced; the others
    // convert to it.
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
    // Set before prepareToPlay, so that processing starts with 2048 bands. The pad's columns and
    // the expected bin below rest on that size.
    effect.setParameterValue (V::bandsIndex, 0.8f);
    effect.setPlayConfigDetails (2, 2, 44100.0, block);
    effect.prepareToPlay (44100.0, block);
    auto editor = openEditor<VanquorEditor> (effect);
    const auto& view = *editor->getMainComponent().view;
    const auto& plot = view.getPlot();
    const auto h = (float) view.getHeight();
    ASSERT_EQ (plot.getBounds(), view.getLocalBounds());
    // The column numbers below hold for this width only.
    ASSERT_EQ (plot.getPointCount(), 372);

    juce::AudioBuffer<float> buffer (2, block);
    juce::MidiBuffer midi;

    // Six whole frames in 48 blocks, so the spectrum read afterwards comes from a frame filled
    // with the sine.
    for (int at = 0; at < 6 * 4096; at += block)
    {
        // The frequency is 1000 / 4096 cycles per sample, exactly the centre of bin 1000. The
        // phase is taken from at + i, so it runs on without a jump from block to block.
        for (int i = 0; i < block; ++i)
            for (int c = 0; c < 2; ++c)
                buffer.setSample (c, i, 0.002f * (float) std::sin (2.0 * M_PI * 1000.0 * (double) (at + i) / bins / 2.0));

        effect.processBlock (buffer, midi);
    }

    std::vector<float> power ((size_t) bins);
    // No audio is processed between this read and the timer update, so the powers read here are
    // the ones the plot should show.
    ASSERT_EQ (effect.getEngine().readSpectrum (power.data(), bins), bins);
    editor->timerUpdate();

    // The top edge stands for a bin power of 20 × bins, the bottom edge for
    // 96 dB less.
    const auto expected = (float) (10.0 * std::log10 (20.0 * bins / (double) power[1000]) * h / 96.0);
    // At either edge a curve held to the pad could match by accident, so the expected height must
    // lie strictly inside.
    ASSERT_GT (expected, 1.0f) << "the sine is meant to stay below the top edge";
    ASSERT_LT (expected, h - 1.0f);

    // The highest point has the smallest y. The strict comparison keeps the first of equal
    // columns.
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

    // Looks two rows either side of the expected height, since the line has thickness and its
    // position is rounded to whole pixels. The red part tells the light curve from the dark
    // ground.
    for (int y = (int) expected - 2; y <= (int) expected + 2; ++y)
        drawn = drawn || image.getPixelAt (8 + 181, 26 + y).getRed() > 90;

    EXPECT_TRUE (drawn);
    const auto ground = image.getPixelAt (100, 200);
    EXPECT_GT (ground.getBlue(), ground.getRed()) << "the pad's dark blue ground";
}
