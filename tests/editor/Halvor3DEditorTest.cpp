// The 3-D spatialiser's editor: the shared editor suite, the layout of the
// main component at its sizes, the value labels' steps, the restored size
// and scene, and snapshots of the window with the scene drawn by OpenGL.

#include <gtest/gtest.h>

#include "EditorSuite.h"
#include "Halvor3DEditorFixture.h"
#include "LabelSteps.h"
#include "Snapshots.h"
#include "WindowPictures.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MyJuceTabbedComponent.h"
#include "values/SpatialValues.h"

namespace
{
using Bounds = juce::Rectangle<int>;
using H = Halvor3D;

// Starts from the facts editorFactsOf builds for this effect and its 700 x 520 design size, then
// sets what this editor adds; the suite below takes the result as its single parameter.
EditorFacts halvor3DEditorFacts()
{
    auto f = editorFactsOf<QuietEffect<Halvor3D>> ("Halvor3D", { 700, 520 });
    f.interSpeedLabelReported = true;

    // The panel without OpenGL: the scene is its black frame here; the
    // scene itself shows in the window's snapshots below.
    f.snapshotSizes = { { 700, 520 }, { 1000, 700 } };
    f.snapshotName = "halvor3d-panel";
    // The shared pixels come first and this editor's own are appended. The point (2, 2) lies
    // outside the scene, whose bounds start at (5, 52), so it shows the panel's frame whatever the
    // scene draws.
    f.snapshotPixels = sharedPanelPixels();
    f.snapshotPixels.push_back (SnapshotPixel::placed (2, 2, 0xffededed, "the frame around the scene"));
    f.snapshotPixels.push_back (SnapshotPixel::placed (-200, 3, 0xffededed, "the frame behind the source rows"));
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Halvor3D, EditorSuite, testing::Values (halvor3DEditorFacts()), EditorFacts::nameOf);

// Checks the bounds twice against one table: as the editor opens, before any resize, and again at
// 700 x 700. The other sizes check only the hidden widgets and the bottom row.
TEST (Halvor3DEditor, LaysOutAtTheDesignSizeAndMovesOnlyTheSourceRowsWhenTaller)
{
    // Declared before the editor so that it is destroyed after it; the editor works on this effect
    // until it closes.
    QuietEffect<Halvor3D> effect (2, 8);
    auto editor = openEditor<Halvor3DEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();

    struct Case
    {
        const char* name;
        juce::Component* widget;
        Bounds at700x520, at700x700;
    };

    // The window grows by 180 pixels between the two columns. The scene takes all of it in height
    // (369 to 549), and the super-slider, undo and bottom buttons move down by 180. The source
    // rows spread instead, by about 0.636 of their base line: spread (11) moves 7, Doppler (88)
    // 56, rotation (207) 132 and aperture (257) 164. The widgets above and beside the rows stay
    // put.
    const std::vector<Case> cases {
        { "spread slider", c.spreadSlider, { 419, 155, 127, 12 }, { 419, 162, 127, 12 } },
        { "aperture value", c.apertureValue, { 552, 400, 48, 14 }, { 552, 564, 48, 14 } },
        { "rotation Y value", c.rotationYValue, { 552, 378, 48, 14 }, { 552, 510, 48, 14 } },
        { "Doppler popup", c.dopplerModePopup, { 417, 221, 112, 10 }, { 417, 277, 112, 10 } },
        { "gain slider", c.gainSlider, { 45, 12, 293, 12 }, { 45, 12, 293, 12 } },
        { "mix value", c.mixValue, { 349, 31, 47, 14 }, { 349, 31, 47, 14 } },
        { "preset grid", c.presetGrid, { 619, 6, 50, 144 }, { 619, 6, 50, 144 } },
        { "agitation button", c.agitationButton, { 619, 246, 75, 14 }, { 619, 246, 75, 14 } },
        { "I/O button", c.ioConfigButton, { 619, 262, 75, 14 }, { 619, 262, 75, 14 } },
        { "tabs", c.tabs, { 409, 10, 200, 132 }, { 409, 10, 200, 132 } },
        { "scene", c.view3D, { 5, 52, 399, 369 }, { 5, 52, 399, 549 } },
        { "super-slider", c.superSlider, { 9, 447, 681, 16 }, { 9, 627, 681, 16 } },
        { "undo", c.undoButton, { 621, 406, 36, 14 }, { 621, 586, 36, 14 } },
        { "MIDI button", c.midiButton, { 580, 504, 32, 14 }, { 580, 684, 32, 14 } },
        { "OSC button", c.oscButton, { 614, 504, 31, 14 }, { 614, 684, 31, 14 } },
    };

    for (const auto& cs : cases)
        EXPECT_EQ (cs.widget->getBounds(), cs.at700x520) << cs.name << " at 700 x 520";

    // The rows' base lines, each 133 above its caption.
    const std::vector<juce::Label*> captions { c.spreadCaption, c.distanceCaption, c.priorityCaption, nullptr, c.orientationCaption, c.sizeCaption, c.rotationCaption, c.apertureCaption };
    const std::vector<int> baseLines { 11, 36, 61, 88, 122, 179, 207, 257 };
    // The orientation and rotation captions sit one pixel higher than the others, 132 below their
    // base lines.
    const std::vector<int> captionOffsets { 133, 133, 133, 133, 132, 133, 132, 133 };

    for (size_t k = 0; k < captions.size(); ++k)
    {
        // The null entry is the Doppler row, which is measured by its popup: 221 - 133 = 88. These
        // numbers hold at a height of 520, so the check comes before the resizes.
        const auto y = captions[k] != nullptr ? captions[k]->getY() : c.dopplerModePopup->getY();
        EXPECT_EQ (y - captionOffsets[k], baseLines[k]) << "row " << k;
    }

    // The link has its place in the layout even while it is hidden.
    EXPECT_EQ (c.newVersionLink->getX(), 260);
    EXPECT_FALSE (c.newVersionLink->isVisible());

    // Height alone, then width and height together, then back to the design size, so the layout is
    // also run while shrinking.
    for (const auto size : { juce::Point<int> (700, 700), juce::Point<int> (900, 600), juce::Point<int> (700, 520) })
    {
        editor->setSize (size.x, size.y);
        SCOPED_TRACE (testing::Message() << size.x << " x " << size.y);

        // The casts give the list one element type, which the loop needs to deduce it from
        // pointers to different widget classes.
        for (auto* hidden : { (juce::Component*) c.leapButton, (juce::Component*) c.binauralToggle, (juce::Component*) c.midiPanel, (juce::Component*) c.oscPanel, (juce::Component*) c.newVersionLink })
            EXPECT_FALSE (hidden->isVisible()) << hidden->getName();

        EXPECT_TRUE (c.oscButton->isVisible());
        // The bottom row hangs on the lower right corner: at 900 x 600 the button is at (780,
        // 584).
        EXPECT_EQ (c.midiButton->getBounds(), Bounds (size.x - 120, size.y - 16, 32, 14));

        if (size == juce::Point<int> (700, 700))
        {
            for (const auto& cs : cases)
                EXPECT_EQ (cs.widget->getBounds(), cs.at700x700) << cs.name;
        }
    }
}

TEST (Halvor3DEditor, ValueLabelsStepThroughTheirTexts)
{
    RecordingHalvor3D effect;
    auto editor = openEditor<Halvor3DEditor> (effect);
    ASSERT_NE (editor, nullptr);

    // Each row gives a starting text, then whether the step goes up and whether it is coarse, then
    // the text expected. Mix steps by 1 or 5 and stops at its top, so 98 becomes 100 and not 103.
    // Speed up subtracts 0.1 from the signed period, which shortens 1 to 0.90 but lengthens -1 to
    // -1.10.
    expectLabelSteps (*editor, effect, { { "Mix fine", H::mixIndex, "50", true, false, " 51 %" }, { "Mix coarse", H::mixIndex, "50", true, true, " 55 %" }, { "Mix to its top", H::mixIndex, "98", true, true, "100 %" }, { "Speed forward, up: a shorter period", H::speedIndex, "1", true, false, "0.90" }, { "Speed backward, up: a longer period", H::speedIndex, "-1", true, false, "-1.10" }, { "Source X fine", H::sourceXIndex, "0", true, false, " 0.01" }, { "Source X coarse", H::sourceXIndex, "0", true, true, " 0.10" }, { "aperture", H::sourceApertureIndex, "100", false, true, " 95 %" }, { "gain", H::gainIndex, "0", false, false, "   -1 dB" } });

    expectSyncSteps (*editor, effect, H::speedIndex);
}

// The effect outlives both editors and carries the size and view state from the first to the
// second.
TEST (Halvor3DEditor, ReopeningRestoresItsSizeAndTheScene)
{
    QuietEffect<Halvor3D> effect (2, 8);
    Halvor3DViewState kept;

    {
        auto editor = openEditor<Halvor3DEditor> (effect);
        ASSERT_NE (editor, nullptr);
        auto& view = *editor->getMainComponent().view3D;
        EXPECT_TRUE (view.displayGains) << "the first record is refused: the defaults";
        editor->setSize (1000, 700);
        // The camera and the menu choices move away from the defaults, so a second editor that
        // merely started afresh would fail the comparison. Choosing levels also switches gains
        // off, as the last two checks expect.
        view.camera.rotate (50.0, 30.0);
        view.chooseMenuItem (Halvor3DControl::levelsItem);
        view.chooseMenuItem (Halvor3DControl::fadeItem);
        // Copied while the view still exists; the end of this scope closes the editor.
        view.getViewState (kept);
    }

    EXPECT_EQ (effect.editorWidth, 1000);
    EXPECT_EQ (effect.editorHeight, 700);
    EXPECT_EQ (std::memcmp (&effect.viewState, &kept, sizeof (kept)), 0) << "kept when the editor closed";

    // No size is set here, so the bounds can only come from what the effect kept.
    auto editor = openEditor<Halvor3DEditor> (effect);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getBounds(), Bounds (0, 0, 1000, 700));
    Halvor3DViewState shown;
    editor->getMainComponent().view3D->getViewState (shown);
    EXPECT_EQ (std::memcmp (&shown, &kept, sizeof (kept)), 0);
    EXPECT_TRUE (editor->getMainComponent().view3D->displayLevels);
    EXPECT_FALSE (editor->getMainComponent().view3D->displayGains);
}

TEST (Halvor3DEditor, SnapshotsShowTheSceneInBothModes)
{
    Halvor3DEditorFixture f;
    // The sources and speakers counted below exist only once blocks have been played.
    f.play();

    for (const auto size : { juce::Point<int> (700, 520), juce::Point<int> (1000, 700) })
    {
        for (const auto editMode : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << size.x << " x " << size.y << ", Edit Mode " << editMode);
            f.editor->setSize (size.x, size.y);
            f.effect.setParameterFromEditor (H::editModeIndex, editMode);
            f.tick();

            auto& view = f.view();
            juce::Image picture;
            // Ticks and looks again until the frame has the exact count, for at most 10 seconds:
            // 1024 + 8 + 2 = 1034 positions in trajectory mode, 10 in edit mode. Since the mode
            // flips at each pass of the loops, a frame left from the pass before has the wrong
            // count and is not accepted.
            const auto drawn = pumpMessagesUntil ([&]
                                                  {
                f.tick();
                const auto positions = view.getPicture().positions.size();
                const auto window = pictureOfWindow (f.window);
                // Clipped to the editor, so the pixel checks below count from its top left corner;
                // an invalid window picture leaves an empty image and the wait goes on.
                picture = window.isValid() ? window.getClippedImage (f.editor->getBounds()) : juce::Image();

                // The curve's points (trajectory mode), the eight speakers and the two sources.
                return positions == (editMode < 0.5f ? 1024u : 0u) + 10u && picture.isValid(); },
                                                  10000);
            ASSERT_TRUE (drawn) << "no frame of the scene: " << view.getPicture().positions.size() << " positions, " << f.effect.getEngine().getSources().count << " sources, " << f.effect.getEngine().getLayout().getCount() << " speakers";
            // Written before the pixel checks, so a failed check still leaves its picture to look
            // at.
            writeSnapshot (picture, "halvor3d-editor-" + juce::String (editMode < 0.5f ? "trajectory" : "edit") + "-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png");

            // The scene lights a good part of its area, and the panel is around it.
            auto lit = 0, pixels = 0;
            const auto area = view.getBounds();

            // Samples every fourth pixel both ways, and the inner loop's step counts each one, lit
            // or not. At 700 x 520 the scene of 399 x 369 gives 100 x 93 = 9300 samples, of which
            // more than 186 must be lit.
            for (int y = area.getY(); y < area.getBottom(); y += 4)
                for (int x = area.getX(); x < area.getRight(); x += 4, ++pixels)
                    if (picture.getPixelAt (x, y).getBrightness() > 0.15f)
                        ++lit;

            EXPECT_GT (lit, pixels / 50) << lit << " of " << pixels << " pixels lit";
            EXPECT_EQ (picture.getPixelAt (30, size.y - 51), juce::Colour (0xff8996a0));
            EXPECT_EQ (f.main().editButton->getButtonText(), editMode < 0.5f ? "Edit Trajectories" : "Edit Layouts");
        }
    }

    // Pairs with the prepareToPlay call in play().
    f.effect.releaseResources();
}
