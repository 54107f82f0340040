#include <gtest/gtest.h>

#include "GuiHarness.h"
#include "HighlightProbe.h"
#include "Kelvane.h"
#include "KelvaneEditor.h"
#include "Snapshots.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

#include "EditorFixture.h"

namespace
{
using Bounds = juce::Rectangle<int>;
using K = Kelvane;

/** Every widget that can carry a highlight mark: the shared ones, then the filter bank's. */
HighlightProbe highlightables (KelvaneComponent& c)
{
    HighlightProbe probe (c);
    probe.add ("lowLabel", c.lowLabel);
    probe.add ("highLabel", c.highLabel);

    for (size_t k = 0; k < KelvaneComponent::rowParameters.size(); ++k)
    {
        probe.add ("row " + std::to_string (k) + " slider", c.rowSliders[k]);
        probe.add ("row " + std::to_string (k) + " label", c.rowLabels[k]);
    }

    return probe;
}
} // namespace

TEST (KelvaneEditor, TellsTheHostWhichParameterEachControlStandsFor)
{
    Kelvane effect;
    auto editor = openEditor<KelvaneEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    struct Case
    {
        const char* name;
        juce::Component* widget;
        int withGenerator1, withGenerator3;
    };

    const std::vector<Case> cases {
        { "presets", c.presetGrid, 0, 0 },
        { "superSlider", c.superSlider, 1, 1 },
        { "interSpeedSlider", c.interSpeedSlider, 2, 2 },
        { "interSpeedLabel (not reported)", c.interSpeedLabel, -1, -1 },
        { "gainSlider", c.rowSliders[0], 3, 3 },
        { "gainLabel", c.rowLabels[0], 3, 3 },
        { "mixSlider", c.rowSliders[1], 4, 4 },
        { "lowLabel", c.lowLabel, 5, 5 },
        { "highLabel", c.highLabel, 6, 6 },
        { "pad", c.pad, 7, 7 },
        { "distributionLabel", c.rowLabels[3], 9, 9 },
        { "randomSlider", c.rowSliders[4], 10, 10 },
        { "sampleHoldLabel", c.rowLabels[5], 11, 11 },
        { "filtersSlider", c.rowSliders[2], 12, 12 },
        { "resonanceLabel", c.rowLabels[6], 13, 13 },
        { "stereoSlider", c.rowSliders[7], 15, 15 },
        { "loadSpeedButton", c.loadSpeedButton, 16, 16 },
        { "agitationDepthKnob", c.depthKnob, 17, 31 },
        { "depth label", c.depthLabel, 17, 31 },
        { "agitationSpeedKnob", c.speedKnob, 18, 34 },
        { "speed label", c.speedLabel, 18, 34 },
        { "agitationButton", c.agitationButton, 19, 19 },
        { "lowAgitButton", c.selectors[0], 20, 20 },
        { "stereoAgitButton", c.selectors[9], 29, 29 },
        { "filterView", c.filterView, -1, -1 },
        { "agitationSelector", c.generatorSelector, -1, -1 },
        { "a name label", c.rowNames[3], -1, -1 },
        { "aboutButton", c.aboutButton, -1, -1 },
        { "docButton", c.documentationButton, -1, -1 },
        { "the main component", &c, -1, -1 },
    };

    for (const auto generator : { 0, 2 })
    {
        effect.selectedAgitation = generator;

        for (const auto& cs : cases)
            EXPECT_EQ (editor->getControlParameterIndex (*cs.widget), generator == 0 ? cs.withGenerator1 : cs.withGenerator3)
                << cs.name << ", generator " << generator + 1;
    }

    // The row selectors sit beside their rows.
    EXPECT_EQ (c.getSelector (22)->getY(), c.rowSliders[0]->getY()) << "Gain Agit beside Gain";
    EXPECT_EQ (c.getSelector (29)->getY(), c.rowSliders[7]->getY()) << "Stereo Agit beside Stereo";
    EXPECT_EQ (c.getSelector (20)->getY(), c.lowLabel->getY());
}

TEST (KelvaneEditor, MarksTheControlsOfAHighlightedParameter)
{
    Kelvane effect;
    auto editor = openEditor<KelvaneEditor> (effect);
    auto& c = editor->getMainComponent();

    struct Case
    {
        int parameter;
        juce::uint32 hostColour;
        std::vector<std::string> marked;
    };

    const std::vector<Case> cases {
        { 34, 0xff008000, { "speed label" } },
        { 31, 0xffff0000, { "depth label" } },
        { 2, 0xff0000ff, { "InterSpeed slider", "InterSpeed label" } },
        { 3, 0xffffff00, { "row 0 slider", "row 0 label" } },
        { 12, 0xffffff00, { "row 2 slider", "row 2 label" } },
        { 6, 0xffffff00, { "highLabel" } },
        { 0, 0xffffff00, { "preset grid" } },
        { 16, 0xffffff00, { "LoadSpeed button" } },
        { 27, 0xffffff00, { "selector 27" } },
        { 7, 0xffff0000, {} },
        { 8, 0xffff0000, {} },
        { 14, 0xffff0000, {} },
        { 36, 0xffffff00, {} },
    };

    for (const auto& cs : cases)
    {
        editor->setControlHighlight ({ cs.parameter, true, juce::Colour (cs.hostColour) });
        EXPECT_EQ (highlightables (c).marked(), cs.marked) << "parameter " << cs.parameter;

        editor->setControlHighlight ({ cs.parameter, false, juce::Colour (cs.hostColour) });
        EXPECT_TRUE (highlightables (c).marked().empty()) << "parameter " << cs.parameter << " unmarked";
    }

    // Orange, like any colour but the four, is colour 0.
    editor->setControlHighlight ({ 3, true, juce::Colour (0xffffa500) });
    bool on = false;
    int index = -1;
    c.rowLabels[0]->getHighlight (on, index);
    EXPECT_TRUE (on);
    EXPECT_EQ (index, 0);
}

TEST (KelvaneEditor, LaysOutAtTheDesignSizeAndWhenResized)
{
    Kelvane effect;
    auto editor = openEditor<KelvaneEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    struct Case
    {
        const char* name;
        juce::Component* widget;
        Bounds atDesignSize, at800x500;
    };

    const std::vector<Case> cases {
        { "valuesFrame", c.valuesFrame, { 286, 1, 208, 284 }, { 506, 1, 208, 404 } },
        { "labelsFrame", c.labelsFrame, { 436, 6, 54, 275 }, { 656, 6, 54, 395 } },
        { "displayFrame", c.displayFrame, { 1, 1, 285, 284 }, { 1, 1, 505, 404 } },
        { "presets", c.presetGrid, { 499, 6, 50, 144 }, { 719, 6, 50, 144 } },
        { "interSpeedSlider", c.interSpeedSlider, { 561, 6, 16, 144 }, { 781, 6, 16, 144 } },
        { "pad", c.pad, { 6, 6, 275, 216 }, { 6, 6, 495, 336 } },
        { "filterView", c.filterView, { 6, 223, 275, 36 }, { 6, 343, 495, 36 } },
        { "lowLabel", c.lowLabel, { 41, 264, 48, 14 }, { 41, 384, 48, 14 } },
        { "highLabel", c.highLabel, { 223, 264, 50, 14 }, { 443, 384, 50, 14 } },
        { "highAgitButton", c.getSelector (21), { 273, 264, 8, 14 }, { 493, 384, 8, 14 } },
        { "gainSlider", c.rowSliders[0], { 356, 13, 76, 14 }, { 576, 18, 76, 14 } },
        { "stereoLabel", c.rowLabels[7], { 437, 261, 45, 14 }, { 657, 371, 45, 14 } },
        { "distrib curve name", c.rowNames[3], { 286, 120, 73, 14 }, { 506, 170, 73, 14 } },
        { "agitationDepthKnob", c.depthKnob, { 498, 198, 32, 32 }, { 718, 198, 32, 32 } },
        { "agitationButton", c.agitationButton, { 499, 248, 75, 14 }, { 719, 248, 75, 14 } },
        { "undoButton", c.undoButton, { 500, 265, 36, 14 }, { 720, 385, 36, 14 } },
        { "superPreset", c.superPreset, { 7, 292, 565, 13 }, { 7, 412, 785, 13 } },
        { "superSlider", c.superSlider, { 9, 307, 561, 16 }, { 9, 427, 781, 16 } },
        { "midiBindPanel", c.midiPanel, { 161, 328, 274, 52 }, { 271, 448, 274, 52 } },
        { "oscPanel", c.oscPanel, { 161, 328, 274, 52 }, { 271, 448, 274, 52 } },
        { "midiButton", c.midiButton, { 460, 364, 32, 14 }, { 680, 484, 32, 14 } },
        { "oscButton", c.oscButton, { 493, 364, 31, 14 }, { 713, 484, 31, 14 } },
        { "aboutButton", c.aboutButton, { 531, 332, 47, 46 }, { 751, 452, 47, 46 } },
        { "docButton", c.documentationButton, { 0, 334, 158, 46 }, { 0, 454, 158, 46 } },
    };

    const auto rowTops = [&c]
    {
        std::vector<int> tops;

        for (auto* slider : c.rowSliders)
            tops.push_back (slider->getY());

        return tops;
    };

    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 580, 380)) << "a new instance opens at the design size";
    EXPECT_EQ (c.getBounds(), editor->getLocalBounds());
    ASSERT_NE (editor->resizeCorner, nullptr);
    EXPECT_EQ (editor->resizeCorner->getBounds(), Bounds (568, 368, 12, 12));
    EXPECT_EQ (rowTops(), (std::vector<int> { 13, 48, 84, 120, 155, 190, 225, 261 }));
    EXPECT_EQ (c.filterView->getDrawnImage().getBounds(), Bounds (0, 0, 275, 36));

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.atDesignSize) << cs.name << " at 580 x 380";

    editor->setSize (800, 500);
    EXPECT_EQ (editor->resizeCorner->getBounds(), Bounds (788, 488, 12, 12));
    EXPECT_EQ (c.filterView->getDrawnImage().getBounds(), Bounds (0, 0, 495, 36));

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.at800x500) << cs.name << " at 800 x 500";

    EXPECT_EQ (effect.editorWidth, 800);
    EXPECT_EQ (effect.editorHeight, 500);

    // A lower component spreads the rows closer.
    c.setSize (580, 300);
    EXPECT_EQ (rowTops(), (std::vector<int> { 10, 35, 61, 86, 112, 137, 162, 188 }));

    struct Stored
    {
        int width, height, openWidth, openHeight;
    };

    for (const auto stored : { Stored { 0, 0, 580, 380 }, Stored { 5000, 500, 580, 380 }, Stored { 700, 300, 700, 380 } })
    {
        editor.reset();
        effect.editorWidth = stored.width;
        effect.editorHeight = stored.height;
        editor = openEditor<KelvaneEditor> (effect);
        EXPECT_EQ (editor->getBounds(), Bounds (0, 0, stored.openWidth, stored.openHeight)) << stored.width << " x " << stored.height;
        EXPECT_EQ (effect.editorWidth, stored.openWidth);
        EXPECT_EQ (effect.editorHeight, stored.openHeight);
    }
}

TEST (KelvaneEditor, WritesSnapshotsAtTheDesignSizeAndLarger)
{
    // A wide bank that rings, so that the filter view shows lit lines.
    Kelvane effect;
    effect.setParameterValue (K::lowIndex, 0.1f);
    effect.setParameterValue (K::highIndex, 0.9f);
    effect.setParameterValue (K::filtersIndex, 0.5f);
    effect.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    juce::Random random (3);

    for (int block = 0; block < 100; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);

        effect.processBlock (buffer, midi);
    }

    effect.redrawRandomFactors();
    auto editor = openEditor<KelvaneEditor> (effect);
    editor->processorChanged (nullptr);

    struct Size
    {
        int width, height;
    };

    for (const auto size : { Size { 580, 380 }, Size { 800, 500 } })
    {
        editor->setSize (size.width, size.height);

        // The view takes the filters at the editor's tick.
        effect.processBlock (buffer, midi);
        editor->timerUpdate();
        const auto image = snapshotComponent (*editor, size.width, size.height, "kelvane-editor-" + juce::String (size.width) + "x" + juce::String (size.height) + ".png");

        const auto w = size.width, h = size.height;
        EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xffededed)) << "the display frame";
        EXPECT_EQ (image.getPixelAt (30, h - 51), juce::Colour (0xff8996a0)) << "the stripe above the bottom row";
        EXPECT_EQ (image.getPixelAt (w / 2, h - 48), juce::Colour (0xff4e4e56)) << "the gap in the stripe";
        EXPECT_EQ (image.getPixelAt (w - 92, 100), juce::Colour (0xff000000)) << "the value-label frame";
        EXPECT_EQ (image.getPixelAt (w - 84, 100), juce::Colour (0xffbcbcc2)) << "the preset panel";
        EXPECT_EQ (editor->getMainComponent().filterView->getFilterCount(), 32);
    }
}
