/*
 * Runs the shared editor suite on this editor and adds two tests of its own: which parameter a
 * widget stands for, and where the widgets lie. The facts function gives the suite a way to make
 * the effect, the sizes, a routine that feeds the effect noise before the picture is taken, and
 * the pixels to look for. The two tests open an editor over a plain effect and reach its widgets
 * through the main component. The layout test checks one table at two editor sizes, then resizes
 * the main component alone.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "EditorSuite.h"
#include "Kelvane.h"
#include "KelvaneEditor.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using Bounds = juce::Rectangle<int>;
using K = Kelvane;

EditorFacts kelvaneEditorFacts()
{
    EditorFacts f;
    f.name = "Kelvane";
    f.make = []
    { return std::make_unique<QuietEffect<Kelvane>>(); };
    f.design = { 580, 380 };

    // A wide bank that rings, so that the filter view shows lit lines.
    f.prepareSnapshot = [] (MyEffect& effect, MyEditor& editor)
    {
        // The cast holds because make, above, builds an effect around Kelvane. If make changes its
        // type, this has to change with it.
        auto& kelvane = static_cast<Kelvane&> (effect);
        kelvane.setParameterValue (K::lowIndex, 0.1f);
        kelvane.setParameterValue (K::highIndex, 0.9f);
        kelvane.setParameterValue (K::filtersIndex, 0.5f);
        kelvane.prepareToPlay (44100.0, 512);

        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        // The fixed seed feeds the filters the same noise on each run.
        juce::Random random (3);

        // 100 blocks of 512 samples are 51200 samples, about 1.16 seconds at 44100 Hz, in which
        // the filters can build up.
        for (int block = 0; block < 100; ++block)
        {
            // The buffer is filled again for each block because processBlock works in place and
            // leaves its output there. Subtracting 0.5 centres the noise on zero.
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, random.nextFloat() - 0.5f);

            kelvane.processBlock (buffer, midi);
        }

        kelvane.redrawRandomFactors();
        // The update is called by hand, after the audio and the redraw, so the check below does
        // not wait for a timer.
        editor.timerUpdate();
        EXPECT_EQ (static_cast<KelvaneEditor&> (editor).getMainComponent().filterView->getFilterCount(), 32);
    };

    f.snapshotSizes = { { 580, 380 }, { 800, 500 } };
    f.snapshotName = "kelvane-editor";
    f.snapshotPixels = sharedPanelPixels();
    f.snapshotPixels.push_back (SnapshotPixel::placed (2, 2, 0xffededed, "the display frame"));
    // Read from the right edge, x = -92 is column 488 at width 580 and column 708 at width 800.
    // Both lie 52 pixels into labelsFrame, so one entry serves both snapshot sizes.
    f.snapshotPixels.push_back (SnapshotPixel::placed (-92, 100, 0xff000000, "the value-label frame"));
    return f;
}
} // namespace

// The facts are built when the tests are registered, but the functions stored in them run when the
// suite calls them.
INSTANTIATE_TEST_SUITE_P (Kelvane, EditorSuite, testing::Values (kelvaneEditorFacts()), EditorFacts::nameOf);

TEST (KelvaneEditor, TheViewAndCaptionsStandForNoParameterAndTheSelectorsSitBesideTheirRows)
{
    // Declared before the editor, so that it is destroyed after it.
    Kelvane effect;
    auto editor = openEditor<KelvaneEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    // The casts give the braced list a single element type, without which the loop could not
    // deduce it. An index of -1 means that the widget stands for no parameter.
    for (auto* widget : { (juce::Component*) c.filterView, (juce::Component*) c.rowNames[3], (juce::Component*) c.lowName, (juce::Component*) c.documentationButton })
        EXPECT_EQ (editor->getControlParameterIndex (*widget), -1) << widget->getName();

    EXPECT_EQ (editor->getControlParameterIndex (*c.pad), K::centerIndex);
    EXPECT_EQ (editor->getControlParameterIndex (*c.lowLabel), K::lowIndex);
    EXPECT_EQ (editor->getControlParameterIndex (*c.rowSliders[2]), K::filtersIndex);
    // Selectors are fetched by parameter index: 22 belongs to row 0 and 29 to row 7, so the first
    // and the last row are compared.
    EXPECT_EQ (c.getSelector (22)->getY(), c.rowSliders[0]->getY()) << "Gain Agit beside Gain";
    EXPECT_EQ (c.getSelector (29)->getY(), c.rowSliders[7]->getY()) << "Stereo Agit beside Stereo";
    EXPECT_EQ (c.getSelector (20)->getY(), c.lowLabel->getY());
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

    // The second size is 220 wider and 120 higher. A widget may stretch (displayFrame goes from
    // 285 to 505 wide), move with the right edge (presets from x 499 to 719) or stay centred
    // (midiBindPanel moves by 110, half the growth).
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

    // Reads the sliders' present positions, so it can be called again after a resize.
    const auto rowTops = [&c]
    {
        std::vector<int> tops;

        for (auto* slider : c.rowSliders)
            tops.push_back (slider->getY());

        return tops;
    };

    EXPECT_EQ (rowTops(), (std::vector<int> { 13, 48, 84, 120, 155, 190, 225, 261 }));
    EXPECT_EQ (c.filterView->getDrawnImage().getBounds(), Bounds (0, 0, 275, 36));

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.atDesignSize) << cs.name << " at 580 x 380";

    // The view's picture is checked straight after the resize, with no paint requested: it has to
    // follow the new size by itself, from 275 to 275 + 220 = 495 wide.
    editor->setSize (800, 500);
    EXPECT_EQ (c.filterView->getDrawnImage().getBounds(), Bounds (0, 0, 495, 36));

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.at800x500) << cs.name << " at 800 x 500";

    // A lower component spreads the rows closer.
    c.setSize (580, 300);
    // The eight rows now span 10 to 188, about 25 pixels apart, where they spanned 13 to 261,
    // about 35 apart, at the design size.
    EXPECT_EQ (rowTops(), (std::vector<int> { 10, 35, 61, 86, 112, 137, 162, 188 }));
}
