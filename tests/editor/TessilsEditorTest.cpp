#include <gtest/gtest.h>

#include "HighlightProbe.h"
#include "Snapshots.h"
#include "TessilsEditorFixture.h"
#include "dialogs/MidiBindComponent.h"

namespace
{
using Bounds = juce::Rectangle<int>;

/** Every widget that can carry a highlight mark: the shared ones, then the multi-tap delay's. */
HighlightProbe highlightables (TessilComponent& c)
{
    HighlightProbe probe (c);
    probe.add ("First label", c.firstLabel);
    probe.add ("Range label", c.rangeLabel);

    for (size_t k = 0; k < TessilComponent::rowParameters.size(); ++k)
    {
        probe.add ("row " + std::to_string (k) + " slider", c.rowSliders[k]);
        probe.add ("row " + std::to_string (k) + " label", c.rowLabels[k]);
    }

    return probe;
}
} // namespace

TEST (TessilsEditor, TellsTheHostWhichParameterEachWidgetStandsFor)
{
    Tessils effect;
    auto editor = openEditor<TessilsEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    struct Case
    {
        const char* name;
        juce::Component* widget;
        int withGenerator1, withGenerator3;
    };

    const std::vector<Case> cases {
        { "preset grid", c.presetGrid, 0, 0 },
        { "SuperSlider slider", c.superSlider, 1, 1 },
        { "InterSpeed slider", c.interSpeedSlider, 2, 2 },
        { "InterSpeed label (not reported)", c.interSpeedLabel, -1, -1 },
        { "Gain slider", c.rowSliders[0], 4, 4 },
        { "Gain label", c.rowLabels[0], 4, 4 },
        { "Mix slider", c.rowSliders[1], 3, 3 },
        { "Nr of Delays label", c.rowLabels[2], 9, 9 },
        { "Stereo slider", c.rowSliders[8], 15, 15 },
        { "First label", c.firstLabel, 5, 5 },
        { "Range label", c.rangeLabel, 6, 6 },
        { "pad", c.pad, 7, 7 },
        { "LoadSpeed button", c.loadSpeedButton, 16, 16 },
        { "depth knob", c.depthKnob, 17, 32 },
        { "depth label", c.depthLabel, 17, 32 },
        { "speed knob", c.speedKnob, 18, 35 },
        { "speed label", c.speedLabel, 18, 35 },
        { "Agitation button", c.agitationButton, 19, 19 },
        { "First Agit selector", c.selectors[0], 20, 20 },
        { "Mix Agit selector", c.selectors[10], 30, 30 },
        { "tap display", c.tapView, -1, -1 },
        { "generator selector", c.generatorSelector, -1, -1 },
        { "a caption", c.rowCaptions[3], -1, -1 },
        { "About button", c.aboutButton, -1, -1 },
        { "the main component", &c, -1, -1 },
    };

    for (const auto generator : { 0, 2 })
    {
        effect.selectedAgitation = generator;

        for (const auto& cs : cases)
            EXPECT_EQ (editor->getControlParameterIndex (*cs.widget), generator == 0 ? cs.withGenerator1 : cs.withGenerator3)
                << cs.name << ", generator " << generator + 1;
    }

    // The row selectors belong to the rows' parameters.
    EXPECT_EQ (c.getSelector (29)->getY(), c.rowSliders[0]->getY()) << "Gain Agit beside Gain";
    EXPECT_EQ (c.getSelector (28)->getY(), c.rowSliders[8]->getY()) << "Sterero Agit beside Stereo";
}

TEST (TessilsEditor, MarksTheWidgetsOfAHighlightedParameter)
{
    Tessils effect;
    auto editor = openEditor<TessilsEditor> (effect);
    auto& c = editor->getMainComponent();

    struct Case
    {
        int parameter;
        juce::uint32 hostColour;
        int generator;
        std::vector<std::string> marked;
    };

    const std::vector<Case> cases {
        { 34, 0xff008000, 0, { "speed label" } },
        { 34, 0xff008000, 2, { "speed label" } },
        { 32, 0xffff0000, 0, { "depth label" } },
        { 8, 0xffff0000, 0, {} },
        { 7, 0xffff0000, 0, {} },
        { 2, 0xff0000ff, 0, { "InterSpeed slider", "InterSpeed label" } },
        { 4, 0xffffff00, 0, { "row 0 slider", "row 0 label" } },
        { 0, 0xffffff00, 0, { "preset grid" } },
        { 5, 0xffffff00, 0, { "First label" } },
        { 28, 0xffffff00, 0, { "selector 28" } },
        { 19, 0xffffff00, 0, { "Agitation button" } },
        { 99, 0xffffff00, 0, {} },
        { -1, 0xffffff00, 0, {} },
    };

    for (const auto& cs : cases)
    {
        effect.selectedAgitation = cs.generator;
        editor->setControlHighlight ({ cs.parameter, true, juce::Colour (cs.hostColour) });
        EXPECT_EQ (highlightables (c).marked(), cs.marked) << "parameter " << cs.parameter;

        editor->setControlHighlight ({ cs.parameter, false, juce::Colour (cs.hostColour) });
        EXPECT_TRUE (highlightables (c).marked().empty()) << "parameter " << cs.parameter << " unmarked";
    }

    struct Colour
    {
        juce::uint32 host;
        int index;
    };

    for (const auto colour : { Colour { 0xffff0000, 0 }, Colour { 0xff0000ff, 1 }, Colour { 0xff008000, 2 }, Colour { 0xffffff00, 3 }, Colour { 0xffffa500, 0 }, Colour { 0xff6495ed, 0 } })
    {
        editor->setControlHighlight ({ 34, true, juce::Colour (colour.host) });
        EXPECT_EQ (HighlightProbe::colourOf (*c.speedLabel), colour.index) << juce::String::toHexString ((int) colour.host);
    }
}

TEST (TessilsEditor, LaysOutAtTheDesignSizeAndWhenResized)
{
    Tessils effect;
    auto editor = openEditor<TessilsEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    struct Case
    {
        const char* name;
        juce::Component* widget;
        Bounds atDesignSize, at700x500;
    };

    const std::vector<Case> cases {
        { "values frame", c.valuesFrame, { 249, 1, 215, 284 }, { 399, 1, 215, 404 } },
        { "preset grid", c.presetGrid, { 469, 6, 50, 144 }, { 619, 6, 50, 144 } },
        { "InterSpeed slider", c.interSpeedSlider, { 527, 6, 16, 144 }, { 677, 6, 16, 144 } },
        { "super-preset row", c.superPreset, { 7, 292, 535, 13 }, { 7, 412, 685, 13 } },
        { "SuperSlider slider", c.superSlider, { 9, 307, 531, 16 }, { 9, 427, 681, 16 } },
        { "First label", c.firstLabel, { 47, 267, 49, 14 }, { 47, 387, 49, 14 } },
        { "Range label", c.rangeLabel, { 186, 267, 51, 14 }, { 336, 387, 51, 14 } },
        { "Range Agit selector", c.getSelector (21), { 237, 267, 8, 14 }, { 387, 387, 8, 14 } },
        { "row 0 slider", c.rowSliders[0], { 317, 15, 82, 14 }, { 467, 21, 82, 14 } },
        { "row 8 slider", c.rowSliders[8], { 317, 259, 82, 14 }, { 467, 368, 82, 14 } },
        { "row 2 caption", c.rowCaptions[2], { 254, 78, 65, 14 }, { 404, 111, 65, 14 } },
        { "row 1 caption", c.rowCaptions[1], { 254, 45, 32, 14 }, { 404, 64, 32, 14 } },
        { "pad", c.pad, { 5, 4, 240, 219 }, { 5, 4, 390, 339 } },
        { "tap display", c.tapView, { 5, 224, 240, 35 }, { 5, 344, 390, 35 } },
        { "depth knob", c.depthKnob, { 468, 198, 32, 32 }, { 618, 198, 32, 32 } },
        { "Agitation button", c.agitationButton, { 469, 248, 75, 14 }, { 619, 248, 75, 14 } },
        { "undo button", c.undoButton, { 469, 267, 36, 14 }, { 619, 387, 36, 14 } },
        { "About button", c.aboutButton, { 501, 332, 47, 46 }, { 651, 452, 47, 46 } },
        { "MIDI binding panel", c.midiPanel, { 148, 328, 274, 52 }, { 223, 448, 274, 52 } },
        { "MIDI button", c.midiButton, { 430, 364, 32, 14 }, { 580, 484, 32, 14 } },
        { "OSC button", c.oscButton, { 464, 364, 31, 14 }, { 614, 484, 31, 14 } },
        { "new-version link", c.newVersionLink, { 181, 366, 200, 17 }, { 258, 486, 200, 17 } },
        { "documentation button", c.documentationButton, { 0, 334, 158, 46 }, { 0, 454, 158, 46 } },
    };

    const auto rowTops = [&c]
    {
        std::vector<int> tops;

        for (auto* slider : c.rowSliders)
            tops.push_back (slider->getY());

        return tops;
    };

    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 550, 380)) << "a new instance opens at the design size";
    EXPECT_EQ (c.getBounds(), editor->getLocalBounds());
    EXPECT_EQ (editor->minimumContentWidth, 550);
    EXPECT_EQ (editor->minimumContentHeight, 380);
    ASSERT_NE (editor->resizeCorner, nullptr);
    EXPECT_EQ (editor->resizeCorner->getBounds(), Bounds (538, 368, 12, 12));
    EXPECT_EQ (rowTops(), (std::vector<int> { 15, 45, 78, 106, 138, 168, 199, 229, 259 }));
    EXPECT_EQ (c.tapView->getShownBackground().getBounds(), Bounds (0, 0, 241, 36));

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.atDesignSize) << cs.name << " at 550 x 380";

    editor->setSize (700, 500);
    EXPECT_EQ (c.getBounds(), Bounds (0, 0, 700, 500));
    EXPECT_EQ (editor->resizeCorner->getBounds(), Bounds (688, 488, 12, 12));
    EXPECT_EQ (rowTops(), (std::vector<int> { 21, 64, 111, 150, 196, 239, 283, 325, 368 }));
    EXPECT_EQ (c.tapView->getShownBackground().getBounds(), Bounds (0, 0, 391, 36));

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.at700x500) << cs.name << " at 700 x 500";

    EXPECT_EQ (effect.editorWidth, 700);
    EXPECT_EQ (effect.editorHeight, 500);

    editor.reset();
    editor = openEditor<TessilsEditor> (effect);
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 700, 500)) << "the next editor opens at the stored size";

    struct Stored
    {
        int width, height, openWidth, openHeight;
    };

    for (const auto stored : { Stored { 5000, 600, 550, 380 }, Stored { 0, 0, 550, 380 }, Stored { 600, 200, 600, 380 }, Stored { 560, 4500, 560, 4500 } })
    {
        editor.reset();
        effect.editorWidth = stored.width;
        effect.editorHeight = stored.height;
        editor = openEditor<TessilsEditor> (effect);
        EXPECT_EQ (editor->getBounds(), Bounds (0, 0, stored.openWidth, stored.openHeight)) << stored.width << " x " << stored.height;
        EXPECT_EQ (effect.editorWidth, stored.openWidth);
    }
}

TEST (TessilsEditor, TheCornerResizesWithinTheDesignSize)
{
    Tessils effect;
    auto editor = openEditor<TessilsEditor> (effect);
    TestWindow window (800, 600);
    window.addAndMakeVisible (*editor);
    ScriptedMouse mouse (window);
    HeldKeys keys;

    auto& corner = *editor->resizeCorner;
    const juce::Point<float> grip (6.0f, 6.0f);

    mouse.press (corner, grip);
    mouse.drag (corner, grip + juce::Point<float> (-60.0f, -40.0f));
    mouse.drag (corner, grip + juce::Point<float> (-150.0f, -100.0f));
    mouse.release (corner, grip + juce::Point<float> (-150.0f, -100.0f));
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 550, 380)) << "smaller than the design size is refused";

    mouse.press (corner, grip);
    mouse.drag (corner, grip + juce::Point<float> (150.0f, 120.0f));
    mouse.release (corner, grip + juce::Point<float> (150.0f, 120.0f));
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 700, 500));
    EXPECT_EQ (effect.editorWidth, 700);
    EXPECT_EQ (effect.editorHeight, 500);

    // The host may resize the plug-in within the same limits.
    EXPECT_TRUE (editor->isResizable());
    EXPECT_EQ (editor->getConstrainer(), &editor->constrainer);
}

TEST (TessilsEditor, WritesSnapshotsAtTheDesignSizeAndLarger)
{
    // Taps spread over most of the display, so that the picture shows them.
    Tessils effect;
    effect.setParameterValue (Tessils::tapCountIndex, 0.25f);
    effect.setParameterValue (Tessils::rangeIndex, 0.8f);
    effect.setParameterValue (Tessils::ampDistributionIndex, 0.3f);

    // The taps move to their places as audio runs.
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 200; ++block)
    {
        buffer.clear();
        effect.processBlock (buffer, midi);
    }

    auto editor = openEditor<TessilsEditor> (effect);
    editor->processorChanged (nullptr);

    struct Size
    {
        int width, height;
    };

    for (const auto size : { Size { 550, 380 }, Size { 700, 500 } })
    {
        // The tap display takes the taps at the editor's tick.
        editor->setSize (size.width, size.height);
        editor->timerUpdate();
        const auto image = snapshotComponent (*editor, size.width, size.height, "tessils-editor-" + juce::String (size.width) + "x" + juce::String (size.height) + ".png");

        const auto w = size.width, h = size.height;
        EXPECT_EQ (image.getPixelAt (2, 2), juce::Colour (0xffededed)) << "the display frame";
        EXPECT_EQ (image.getPixelAt (30, h - 51), juce::Colour (0xff8996a0)) << "the stripe above the bottom row";
        EXPECT_EQ (image.getPixelAt (w / 2, h - 48), juce::Colour (0xff4e4e56)) << "the gap in the stripe";
        EXPECT_EQ (image.getPixelAt (w - 95, 10), juce::Colour (0xff000000)) << "the value-label frame";
        EXPECT_EQ (image.getPixelAt (w - 84, 100), juce::Colour (0xffbcbcc2)) << "the preset panel";
    }
}
