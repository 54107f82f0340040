/*
 * Checks the editor of the Halvor effect in two ways: a record of facts feeds the shared
 * EditorSuite, and three tests look at widget bounds, label steps and rendered pictures. Those
 * three build a HalvorEditorFixture apiece, so they share no effect or editor. They set parameters
 * straight on the effect, act through the editor, and read the result from the effect, its
 * recorded calls or the widgets. For a picture, audio has to run first and the editor has to be
 * ticked after it, so that there is something to show.
 */
#include <gtest/gtest.h>

#include "EditorSuite.h"
#include "HalvorEditorFixture.h"
#include "Snapshots.h"
#include "dialogs/MidiBindComponent.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceTabbedComponent.h"
#include "gui/MySelectAgitButton.h"

namespace
{
using Bounds = juce::Rectangle<int>;
using H = Halvor;

struct QuietFiveChannels : QuietEffect<Halvor>
{
    QuietFiveChannels() { prepareFiveChannels (*this); }
};

EditorFacts halvorEditorFacts()
{
    auto f = editorFactsOf<QuietFiveChannels> ("Halvor", { 700, 480 });
    f.hasNewVersionLink = true;

    // Twenty blocks of 512 samples are 10240 samples, about 0.23 s at 44100 Hz. The cast holds
    // because these facts are made for QuietFiveChannels.
    f.prepareSnapshot = [] (MyEffect& effect, MyEditor&)
    { playBlocks (static_cast<Halvor&> (effect), 20); };

    f.snapshotSizes = { { 700, 480 }, { 1000, 700 } };
    f.snapshotName = "halvor-editor";
    f.snapshotPixels = sharedPanelPixels();
    f.snapshotPixels.push_back (SnapshotPixel::placed (2, 2, 0xffededed, "the inside of the view frame"));
    f.snapshotPixels.push_back (SnapshotPixel::placed (-93, 148, 0xff000000, "the label-column frame"));
    return f;
}
juce::Component* tabsOf (HalvorComponent& c) { return c.tabs; }
} // namespace

INSTANTIATE_TEST_SUITE_P (Halvor, EditorSuite, testing::Values (halvorEditorFacts()), EditorFacts::nameOf);

// The view, the source rows (names 11 pixels above their sliders, the
// Doppler selector in its name's row), the tabs' widgets and the right-hand
// column follow W and H; the MIDI and OSC buttons lie side by side.
TEST (HalvorEditor, LaysOutAtTheDesignSizeAndWhenResized)
{
    HalvorEditorFixture fixture;
    auto& c = fixture.main();

    struct Case
    {
        const char* name;
        juce::Component* widget;
        Bounds atDesignSize, at1000x700;
    };

    // The window grows by 300 by 220 pixels between the two columns. The view takes up the growth
    // (399 + 300 = 699 wide), the tabs and the column beside them move by 300, and the MIDI panel
    // moves by half the width, 224 + 150 = 374. The Doppler selector goes down by 76 of the 220,
    // from 217 to 293, while the I/O button keeps its y of 272.
    std::vector<Case> cases {
        { "view", c.view, { 5, 52, 399, 329 }, { 5, 52, 699, 549 } },
        { "tabs", tabsOf (c), { 409, 10, 200, 132 }, { 709, 10, 200, 132 } },
        { "Doppler mode", c.dopplerModePopup, { 417, 217, 112, 10 }, { 717, 293, 112, 10 } },
        { "gain slider", c.gainSlider, { 45, 11, 293, 14 }, { 45, 11, 593, 14 } },
        { "mix value", c.mixLabel, { 349, 31, 47, 14 }, { 649, 31, 47, 14 } },
        { "editor button", c.editorButton, { 513, 11, 96, 18 }, { 813, 11, 96, 18 } },
        { "I/O button", c.ioButton, { 619, 272, 75, 14 }, { 919, 272, 75, 14 } },
        { "MIDI button", c.midiButton, { 580, 464, 31, 14 }, { 880, 684, 31, 14 } },
        { "OSC button", c.oscButton, { 613, 464, 31, 14 }, { 913, 684, 31, 14 } },
        { "undo", c.undoButton, { 621, 365, 36, 14 }, { 921, 585, 36, 14 } },
        { "MIDI panel", c.midiPanel, { 224, 428, 274, 52 }, { 374, 648, 274, 52 } },
    };

    // The gaps run 34, 37, 32, 34, 34 and 33, so the rows are listed, not computed. An added
    // source row needs an entry here, since the loop runs to numSourceRows.
    const int sliderY[] = { 156, 190, 227, 259, 293, 327, 360 };

    for (int i = 0; i < HalvorComponent::numSourceRows; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (c.sourceSliders[(size_t) i]->getY(), sliderY[i]);

        // Row 2 has its slider at 227, and its name shares a row with the Doppler selector at y
        // 217, so that caption is not held to the 11 pixels.
        if (i != 2)
            EXPECT_EQ (c.sourceCaptions[(size_t) i]->getY(), sliderY[i] - 11);
    }

    for (const auto& k : cases)
        EXPECT_EQ (k.widget->getBounds(), k.atDesignSize) << k.name;

    EXPECT_EQ (c.trajectoriesTab->getBounds().getWidth(), 200);
    EXPECT_EQ (c.trajectoriesTab->positionSlider->getBounds(), Bounds (12, 73, 127, 14));
    EXPECT_EQ (c.sourceTab->speakersPopup->getBounds(), Bounds (140, 3, 60, 14));

    // setSize calls resized() before it returns, so the new bounds can be read without running the
    // message loop.
    fixture.f.editor->setSize (1000, 700);

    for (const auto& k : cases)
        EXPECT_EQ (k.widget->getBounds(), k.at1000x700) << k.name;

    // Hidden widgets stay hidden through the layouts; the OSC button shows.
    EXPECT_FALSE (c.auxiliaryButton->isVisible());
    EXPECT_EQ (c.auxiliaryButton->getButtonText(), "Aux");
    EXPECT_EQ (c.auxiliaryButton->getTooltip(), "auxiliary controller");
    EXPECT_FALSE (c.binauralSwitch->isVisible());
    EXPECT_FALSE (c.newVersionLink->isVisible());
    EXPECT_FALSE (c.midiPanel->isVisible());
    EXPECT_TRUE (c.oscButton->isVisible());
}

// Label drags step by the rows' steppers: Gain at −96 dB stays, a coarse
// step up moves 6 dB; a synchronised InterSpeed lengthens its sync; a
// percent row steps up by the percent step and down by the wider one;
// rows without steppers are left as they are.
TEST (HalvorEditor, LabelStepsFollowTheRows)
{
    HalvorEditorFixture fixture;
    auto& e = fixture.effect();
    auto& editor = *fixture.f.editor;

    e.setParameterValue (H::gainIndex, 0.0f);
    editor.stepParameterDown (H::gainIndex);
    EXPECT_EQ (e.getParameterValue (H::gainIndex), 0.0f);

    e.setParameterValue (H::gainIndex, textToGain ("0"));
    {
        HeldKeys keys;
        keys.hold (true, false, false);
        editor.stepParameterUp (H::gainIndex);
    }
    EXPECT_NEAR (e.getParameterValue (H::gainIndex), textToGain ("6"), 1e-4f);

    for (const auto row : { H::mixIndex, H::interpolationIndex, H::spreadIndex, H::sourceSizeIndex, H::dravikVariationIndex })
    {
        SCOPED_TRACE (row);
        e.setParameterValue (row, 0.5f);
        editor.stepParameterUp (row);
        const auto up = e.getParameterValue (row);
        // Both checks look at the direction alone. The second starts from the raised value, so it
        // holds whatever the size of the downward step.
        EXPECT_GT (up, 0.5f);
        editor.stepParameterDown (row);
        EXPECT_LT (e.getParameterValue (row), up);
    }

    e.setParameterSyncOn (H::interSpeedIndex, true);
    // Clearing after the sync is switched on leaves the step's own calls in the record, so front()
    // is the first thing the step did. The 2 in its text is the parameter's index.
    e.calls.clear();
    editor.stepParameterUp (H::interSpeedIndex);
    ASSERT_FALSE (e.callsFor ({ H::interSpeedIndex }).empty());
    EXPECT_EQ (e.callsFor ({ H::interSpeedIndex }).front(), "lengthen 2");

    const auto mode = e.getParameterValue (H::trajectoriesModeIndex);
    editor.stepParameterUp (H::trajectoriesModeIndex);
    EXPECT_EQ (e.getParameterValue (H::trajectoriesModeIndex), mode);
}

// In-process snapshots at both sizes, in trajectory mode with a drawn
// trajectory and in Edit Mode with the gains shown.
TEST (HalvorEditor, SnapshotsInBothModes)
{
    HalvorEditorFixture fixture;
    auto& c = fixture.main();
    auto& e = fixture.effect();

    const TrajectoryPoint drawn[] = { { 0.2f, 0.3f, 0.5f, 0.0f }, { 0.5f, 0.8f, 0.5f, 0.0f }, { 0.8f, 0.3f, 0.5f, 1.0f }, { 0.3f, 0.6f, 0.5f, 0.0f }, { 0.7f, 0.6f, 0.5f, 1.0f } };
    e.storeDrawnTrajectory (drawn, 5, false);
    e.setParameterValue (H::editModeIndex, 0.0f);
    playBlocks (e, 20);

    for (const auto mode : { 0, 1 })
    {
        e.setParameterValue (H::editModeIndex, (float) mode);
        playBlocks (e, 4);

        for (const auto size : { juce::Point<int> (700, 480), juce::Point<int> (1000, 700) })
        {
            fixture.f.editor->setSize (size.x, size.y);
            // The ticks let the editor read the mode that was set on the effect and handle the
            // messages this posts. The check after them shows that the mode reached the view
            // before the picture is taken.
            fixture.tick();
            fixture.tick();
            EXPECT_EQ (c.view->getEditMode(), mode);
            const auto name = juce::String ("halvor-") + (mode == 1 ? "edit" : "trajectories") + "-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";
            const auto image = snapshotComponent (*fixture.f.editor, size.x, size.y, name);
            ASSERT_TRUE (image.isValid());

            // The view's ground is drawn over: the gain picture, speakers or curves.
            const auto area = c.view->getBounds();
            // Every third pixel in both directions is sampled: at 700 by 480 the view of 399 by
            // 329 gives 133 x 110 = 14630 points, of which more than 50 must be brighter than 0.2.
            // The bounds serve as image coordinates, so the view's parent has to lie at the
            // editor's origin.
            auto lit = 0;

            for (int y = area.getY(); y < area.getBottom(); y += 3)
                for (int x = area.getX(); x < area.getRight(); x += 3)
                    lit += image.getPixelAt (x, y).getBrightness() > 0.2f ? 1 : 0;

            EXPECT_GT (lit, 50) << name;
        }
    }
}
