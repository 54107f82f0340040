/*
 * Gives the shared editor suite the facts of this delay's editor, then checks what is particular
 * to its layout. The facts hold the effect type, the design size, the picture sizes and the pixels
 * to look for, with a function that plays audio before a picture is taken. The two tests after
 * them open an editor over a plain effect and read the widgets of its main component directly. One
 * asks which parameter a widget stands for; the other compares bounds at two sizes, so moving a
 * widget means new numbers in its table.
 */
#include <gtest/gtest.h>

#include "EditorSuite.h"
#include "Snapshots.h"
#include "TessilsEditorFixture.h"
#include "dialogs/MidiBindComponent.h"

namespace
{
using Bounds = juce::Rectangle<int>;

EditorFacts tessilsEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<Tessils>> ("Tessils", { 550, 380 });
    f.hasNewVersionLink = true;

    // Taps spread over most of the display, moved to their places by audio.
    f.prepareSnapshot = [] (MyEffect& effect, MyEditor&)
    {
        effect.setParameterValue (Tessils::tapCountIndex, 0.25f);
        effect.setParameterValue (Tessils::rangeIndex, 0.8f);
        effect.setParameterValue (Tessils::ampDistributionIndex, 0.3f);
        effect.setPlayConfigDetails (2, 2, 44100.0, 512);
        effect.prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        // 200 blocks of 512 frames make 102400 frames, about 2.3 seconds at 44.1 kHz, which is the
        // time the taps have to reach their places.
        for (int block = 0; block < 200; ++block)
        {
            // processBlock works in place: without this the output of one block would go back in
            // as the input of the next.
            buffer.clear();
            effect.processBlock (buffer, midi);
        }
    };

    f.snapshotSizes = { { 550, 380 }, { 700, 500 } };
    f.snapshotName = "tessils-editor";
    f.snapshotPixels = sharedPanelPixels();
    f.snapshotPixels.push_back (SnapshotPixel::placed (2, 2, 0xffededed, "the display frame"));
    // The values frame ends 86 pixels from the right edge at both sizes (464 of 550, 614 of 700),
    // so a point 95 from the right lies inside it in both pictures.
    f.snapshotPixels.push_back (SnapshotPixel::placed (-95, 10, 0xff000000, "the value-label frame"));
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Tessils, EditorSuite, testing::Values (tessilsEditorFacts()), EditorFacts::nameOf);

TEST (TessilsEditor, TheDisplaysAndCaptionsStandForNoParameterAndTheSelectorsSitBesideTheirRows)
{
    // Declared before the editor so that the editor is destroyed first; a JUCE processor must
    // outlive its editor.
    Tessils effect;
    auto editor = openEditor<TessilsEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    // The casts give the braced list one element type, without which the loop could not deduce it.
    for (auto* widget : { (juce::Component*) c.tapView, (juce::Component*) c.rowCaptions[3], (juce::Component*) c.firstCaption })
        EXPECT_EQ (editor->getControlParameterIndex (*widget), -1) << widget->getName();

    EXPECT_EQ (editor->getControlParameterIndex (*c.pad), Tessils::centerIndex);
    EXPECT_EQ (c.getSelector (29)->getY(), c.rowSliders[0]->getY()) << "Gain Agit beside Gain";
    EXPECT_EQ (c.getSelector (28)->getY(), c.rowSliders[8]->getY()) << "Sterero Agit beside Stereo";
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

    // From the first size to the second the panel gains 150 in width and 120 in height. Widgets on
    // the right move by 150, those at the bottom by 120, and the MIDI binding panel stays centred
    // by moving 75. The pad takes up both gains, while the tap display grows in width alone.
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

    // Reads the sliders anew at each call, so the same lambda serves before and after the resize.
    const auto rowTops = [&c]
    {
        std::vector<int> tops;

        for (auto* slider : c.rowSliders)
            tops.push_back (slider->getY());

        return tops;
    };

    EXPECT_EQ (editor->minimumContentWidth, 550);
    EXPECT_EQ (editor->minimumContentHeight, 380);
    EXPECT_EQ (rowTops(), (std::vector<int> { 15, 45, 78, 106, 138, 168, 199, 229, 259 }));
    EXPECT_EQ (c.tapView->getShownBackground().getBounds(), Bounds (0, 0, 241, 36));

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.atDesignSize) << cs.name << " at 550 x 380";

    // setSize lays the children out before it returns, so the checks need no message loop. The row
    // tops spread with the values frame, whose height goes from 284 to 404: the first goes from 15
    // to 21, the last from 259 to 368.
    editor->setSize (700, 500);
    EXPECT_EQ (rowTops(), (std::vector<int> { 21, 64, 111, 150, 196, 239, 283, 325, 368 }));
    EXPECT_EQ (c.tapView->getShownBackground().getBounds(), Bounds (0, 0, 391, 36));

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.at700x500) << cs.name << " at 700 x 500";
}
