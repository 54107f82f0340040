/*
 * Checks how the Marvosh editor looks and is laid out, as opposed to how it reacts to the mouse.
 * The facts built by marvoshEditorFacts feed the shared EditorSuite, while the other tests open an
 * editor on a plain effect and read its widgets directly. Engine state reaches the strips in a
 * fixed order: set the player's fields, call publish, then let timerUpdate pass the window on. The
 * MarvoshView tests leave out effect and editor, paint one strip into an image and judge single
 * pixels by brightness.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "EditorSuite.h"
#include "EffectTestSupport.h"
#include "Marvosh.h"
#include "MarvoshEditor.h"
#include "Snapshots.h"
#include "dialogs/MidiBindComponent.h"
#include "dialogs/OSCConfigComponent.h"

namespace
{
using M = Marvosh;
using Bounds = juce::Rectangle<int>;

// Folds the two outputs of getHighlight into one number: the colour index while the mark is on, -1
// while it is off, so index 0 stays distinct from no mark.
int highlightColourOf (const MyJuceLabel& label)
{
    bool on = false;
    int index = 0;
    label.getHighlight (on, index);
    return on ? index : -1;
}

/** A 200 × 15 strip over a white picture, painted with a window. */
juce::Image paintedStrip (float start, float end, float shape, bool muted)
{
    // The picture is smaller than the strip, so it has to be scaled up: unscaled, row 14 and the
    // columns from 183 on, which the tests read, would lie beyond it.
    juce::Image white (juce::Image::RGB, 183, 14, true);
    white.clear (white.getBounds(), juce::Colours::white);

    MarvoshView view;
    view.setImage (white);
    view.setBoundsAndLayout (0, 0, 200, 15);
    view.setWindow (start, end, shape, muted);

    // The target starts out black, so a pixel that paint leaves alone counts as masked.
    juce::Image out (juce::Image::RGB, 200, 15, true);
    juce::Graphics g (out);
    view.paint (g);
    return out;
}

// The limits here and in masked leave a gap from 0.1 to 0.9. A half-covered edge pixel passes
// neither, which is why the tests sample a few pixels away from an edge.
bool shows (const juce::Image& strip, int x, int y)
{
    return strip.getPixelAt (x, y).getBrightness() > 0.9f;
}

bool masked (const juce::Image& strip, int x, int y)
{
    return strip.getPixelAt (x, y).getBrightness() < 0.1f;
}

EditorFacts marvoshEditorFacts()
{
    EditorFacts f;
    f.name = "Marvosh";
    f.make = []
    { return std::make_unique<QuietEffect<Marvosh>>(); };
    f.design = { 560, 380 };

    // Pair A/B sounds a fragment from further back, pair C/D one of the side chain.
    f.prepareSnapshot = [] (MyEffect& e, MyEditor&)
    {
        // The cast holds because the make function above creates an effect derived from Marvosh.
        auto& effect = static_cast<Marvosh&> (e);
        effect.setParameterValue (M::fragmentIndex, 0.6f);
        effect.setParameterValue (M::delayIndex, 0.4f);
        effect.setParameterValue (M::envelopeIndex, 0.5f);
        auto& engine = effect.getEngine();
        // The buffer has 131072 samples, so 52429 lies 0.4 of it back and the 26214 of the other
        // pair 0.2.
        engine.getPlayer (MarvoshEngine::playerA).delay = 52429;
        engine.getPlayer (MarvoshEngine::playerC).delay = 26214;
        engine.getPlayer (MarvoshEngine::playerC).fromMain = false;
        engine.publish();
    };

    f.snapshotSizes = { { 560, 380 }, { 900, 600 } };
    f.snapshotName = "marvosh-editor";
    // The probe points are functions of the size because these parts keep their distance to the
    // right or bottom edge. At 560 x 380 they are (260, 280) and (30, 329), at 900 x 600 (600,
    // 500) and (30, 549).
    f.snapshotPixels = {
        { [] (int w, int h)
          { return juce::Point<int> (w - 300, h - 100); },
          0xffededed,
          "the values frame" },
        { [] (int, int h)
          { return juce::Point<int> (30, h - 51); },
          0xff8996a0,
          "the stripe above the bottom row" },
    };
    return f;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Marvosh, EditorSuite, testing::Values (marvoshEditorFacts()), EditorFacts::nameOf);

TEST (MarvoshEditor, AFixedSizeHasNoCornerAndStillStoresItsSize)
{
    M fixed;
    // The fixed size is chosen before the editor opens, and the check for the missing corner
    // relies on that order.
    fixed.setFixedEditorSize (true);
    auto editor = openEditor<MarvoshEditor> (fixed);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->resizeCorner, nullptr);
    editor->setSize (640, 400);
    EXPECT_EQ (editor->getMainComponent().getBounds(), Bounds (0, 0, 640, 400));
    EXPECT_EQ (fixed.editorWidth, 640);
    EXPECT_EQ (fixed.editorHeight, 400);
}

TEST (MarvoshEditor, LaysTheWidgetsOutFromTheSize)
{
    M effect;
    auto editor = openEditor<MarvoshEditor> (effect);
    auto& c = editor->getMainComponent();

    // The rows below the strips follow the pad's height.
    const int tops[] = { 47, 71, 94, 117, 140, 164, 187, 211, 236, 259 };

    for (int k = 0; k < 10; ++k)
        EXPECT_EQ (MarvoshComponent::rowTop (k, 380), tops[k]) << k;

    // Twice the height moves the first row down by only 5 pixels, from 47 to 52; the fragment row
    // at 560 x 760 below has the same top.
    EXPECT_EQ (MarvoshComponent::rowTop (0, 760), 52);

    struct Case
    {
        const char* name;
        int width, height;
        juce::Component* widget;
        Bounds bounds;
    };

    const Case cases[] = {
        { "pad", 560, 380, c.pad, { 6, 44, 237, 237 } },
        { "left strip", 560, 380, c.viewLeft, { 258, 6, 209, 15 } },
        { "right strip", 560, 380, c.viewRight, { 258, 22, 209, 15 } },
        { "fragment caption", 560, 380, c.captionOf (M::fragmentIndex), { 258, 47, 56, 14 } },
        { "stereo value", 560, 380, c.valueLabelOf (M::stereoIndex), { 409, 236, 50, 14 } },
        { "density selector", 560, 380, c.getSelector (M::densityAgitIndex), { 459, 211, 8, 14 } },
        { "pause switch", 560, 380, c.pauseButton, { 323, 259, 81, 14 } },
        { "gain slider", 560, 380, c.sliderOf (M::gainIndex), { 33, 8, 147, 12 } },
        { "mix selector", 560, 380, c.getSelector (M::mixAgitIndex), { 235, 23, 8, 14 } },
        { "pad, twice as high", 560, 760, c.pad, { 6, 44, 237, 617 } },
        { "fragment row, twice as high", 560, 760, c.sliderOf (M::fragmentIndex), { 323, 52, 81, 14 } },
        { "mix slider, wider", 1000, 380, c.sliderOf (M::mixIndex), { 33, 24, 587, 12 } },
        { "right column moves along", 1000, 380, c.valueLabelOf (M::fragmentIndex), { 849, 47, 50, 14 } },
        { "presets move along", 1000, 380, c.presetGrid, { 919, 6, 50, 144 } },
        { "an odd width drops the half", 561, 380, c.midiPanel, { 153, 328, 274, 52 } },
    };

    for (const auto& cs : cases)
    {
        // One editor goes through all the sizes in turn, so the bounds must follow from the
        // current size alone. From 560 to 1000 wide, the 440 extra pixels go into the mix slider's
        // width (147 to 587) and the right column's x (409 to 849).
        editor->setSize (cs.width, cs.height);
        EXPECT_EQ (cs.widget->getBounds(), cs.bounds) << cs.name << " at " << cs.width << " x " << cs.height;
    }

    // The strips' pictures follow the new size without further calls.
    EXPECT_EQ (c.viewLeft->getScaledImage().getWidth(), 209);
}

TEST (MarvoshEditor, ThePauseSwitchStandsForNoParameterButIsMarkedWithIt)
{
    M effect;
    auto editor = openEditor<MarvoshEditor> (effect);
    auto& c = editor->getMainComponent();

    // The host sees the pad as Delay; the switch, the strips and the
    // captions stand for none.
    EXPECT_EQ (editor->getControlParameterIndex (*c.pad), M::delayIndex);

    // The casts give the list one element type, which the mixed widget pointers would not have by
    // themselves.
    for (auto* widget : { (juce::Component*) c.pauseButton, (juce::Component*) c.pauseCaption, (juce::Component*) c.viewLeft, (juce::Component*) c.viewRight, (juce::Component*) c.captionOf (M::fragmentIndex) })
        EXPECT_EQ (editor->getControlParameterIndex (*widget), -1) << widget->getName();

    // Reads the button afresh on each call, so the same lambda serves before and after the mark is
    // removed.
    const auto pauseMark = [&c]
    {
        bool on = false;
        int index = -1;
        c.pauseButton->getHighlight (on, index);
        return on ? index : -1;
    };

    editor->setControlHighlight ({ M::pauseIndex, true, juce::Colour (0xff008000) });
    // The highlight is given as a colour but read back as an index; this green has to come out as
    // 2.
    EXPECT_EQ (pauseMark(), 2);
    EXPECT_EQ (highlightColourOf (*c.valueLabelOf (M::stereoIndex)), -1) << "nothing else";
    editor->setControlHighlight ({ M::pauseIndex, false, juce::Colour (0xff008000) });
    EXPECT_EQ (pauseMark(), -1);
}

TEST (MarvoshEditor, ShowsTheEffectsStateWhenItOpens)
{
    M effect;
    // The values are set before the editor exists, so it must fetch them while opening. Delay and
    // fragment differ, so swapped pad axes would show.
    effect.setParameterValue (M::fragmentIndex, 0.2f);
    effect.setParameterValue (M::delayIndex, 0.6f);
    effect.setParameterValue (M::pauseIndex, 1.0f);
    effect.setParameterValue (M::gainIndex, 0.0f);

    auto editor = openEditor<MarvoshEditor> (effect);
    auto& c = editor->getMainComponent();

    EXPECT_EQ (c.getWidth(), 560);
    EXPECT_EQ (c.valueLabelOf (M::gainIndex)->getText(), "-96 dB");
    EXPECT_EQ (c.valueLabelOf (M::fragmentIndex)->getText(), effect.getParameterValueText (M::fragmentIndex));
    EXPECT_FLOAT_EQ ((float) c.pad->xValue, 0.6f);
    EXPECT_FLOAT_EQ ((float) c.pad->yValue, 0.2f);
    EXPECT_TRUE (c.pauseButton->getToggleState());
    EXPECT_EQ (c.pauseButton->getCurrentText(), "Paused");
    EXPECT_EQ (c.getSelector (M::gainAgitIndex)->getButtonText(), "");
    EXPECT_TRUE (c.oscButton->isVisible()) << "it opens the OSC configuration panel";
    EXPECT_FALSE (c.midiPanel->isVisible());
    EXPECT_FALSE (c.oscPanel->isVisible());
    // Returning false tells JUCE that the key was not used here, so Ctrl+Z can travel on to other
    // handlers.
    EXPECT_FALSE (c.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));

    // Alt-click values: the parameters' defaults.
    EXPECT_FLOAT_EQ ((float) c.sliderOf (M::fragmentIndex)->defaultValue, effect.getParameterDefault (M::fragmentIndex));
    EXPECT_FLOAT_EQ (c.pad->defaultY, effect.getParameterDefault (M::fragmentIndex));
    EXPECT_FLOAT_EQ (c.pad->defaultX, 0.0f);

    // Before the first timer call the strips show the whole picture.
    EXPECT_EQ (c.viewLeft->getWindowStart(), 0.0f);
    EXPECT_EQ (c.viewLeft->getWindowEnd(), 1.0f);
}

TEST (MarvoshEditor, StripsFollowThePlayersWindows)
{
    M effect;
    auto editor = openEditor<MarvoshEditor> (effect);
    auto& c = editor->getMainComponent();
    effect.setParameterValue (M::fragmentIndex, 1.0f);
    effect.setParameterValue (M::envelopeIndex, 0.4f);

    // Pair A/B sounds a side-chain fragment from half the buffer back.
    auto& a = effect.getEngine().getPlayer (MarvoshEngine::playerA);
    // With Fragment at 1 the strip spans two buffer lengths. A delay of 65536 is half a buffer, so
    // the window starts at 0.5 / 2 = 0.25, and one buffer length more ends it at 0.75.
    a.delay = 65536;
    a.fromMain = false;
    effect.getEngine().publish();
    editor->timerUpdate();

    EXPECT_TRUE (c.viewLeft->isMuted());
    EXPECT_FLOAT_EQ (c.viewLeft->getWindowStart(), 0.25f);
    EXPECT_FLOAT_EQ (c.viewLeft->getWindowEnd(), 0.75f);
    // The ramp is half the window's width times the envelope: 0.5 * 0.4 * 0.5 = 0.1 of the strip.
    EXPECT_FLOAT_EQ (c.viewLeft->getRampWidth(), 0.5f * 0.4f * 0.5f);
    EXPECT_FALSE (c.viewRight->isMuted());
}

TEST (MarvoshView, MasksEverythingOutsideTheWindow)
{
    // 0.25 to 0.75, shape 0: the picture from 50 to 150, black around it.
    const auto flat = paintedStrip (0.25f, 0.75f, 0.0f, false);

    // With shape 0 the sides are vertical, so the top, middle and bottom rows must give the same
    // result.
    for (auto y : { 0, 7, 14 })
    {
        EXPECT_TRUE (masked (flat, 48, y) && masked (flat, 152, y)) << y;
        EXPECT_TRUE (shows (flat, 52, y) && shows (flat, 100, y) && shows (flat, 148, y)) << y;
    }

    // Shape 1: a triangle on the bottom edge from 50 to 150, its apex at 100 on top.
    const auto triangle = paintedStrip (0.25f, 0.75f, 1.0f, false);
    EXPECT_TRUE (shows (triangle, 55, 14) && shows (triangle, 145, 14));
    EXPECT_TRUE (masked (triangle, 70, 0) && masked (triangle, 130, 0));
    EXPECT_TRUE (shows (triangle, 100, 7));
    // Halfway up, the triangle's sides stand at about 75 and 125, so 60 and 140 are black here
    // although the bottom row shows the picture there.
    EXPECT_TRUE (masked (triangle, 60, 7) && masked (triangle, 140, 7));

    // A window without width stays two pixels wide.
    const std::tuple<float, int, int> narrow[] = { { 0.5f, 99, 100 }, { 0.0f, 0, 1 }, { 1.0f, 198, 199 } };

    for (const auto& [at, first, last] : narrow)
    {
        const auto strip = paintedStrip (at, at, 0.0f, false);
        // The limit is 0.3 and not that of shows, because these columns may be only partly
        // covered.
        EXPECT_TRUE (strip.getPixelAt (first, 14).getBrightness() > 0.3f && strip.getPixelAt (last, 14).getBrightness() > 0.3f) << at;

        // The guards skip neighbours that would fall outside the strip: a window at 0 has none on
        // its left, one at 1 none on its right.
        if (first > 1)
        {
            EXPECT_TRUE (masked (strip, first - 2, 14)) << at;
        }

        if (last < 198)
        {
            EXPECT_TRUE (masked (strip, last + 2, 14)) << at;
        }
    }

    // A side-chain fragment blacks the whole strip.
    const auto muted = paintedStrip (0.25f, 0.75f, 0.0f, true);

    // The window is the same as in the first strip, where column 100 showed the picture, so the
    // black there comes from muting alone.
    for (auto x : { 0, 100, 199 })
        EXPECT_TRUE (masked (muted, x, 7)) << x;
}
