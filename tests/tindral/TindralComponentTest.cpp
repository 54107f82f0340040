// The frequency remapper's main component in a window: its layout, and how
// the curve editor's edits reach the effect and the effect's curve comes back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditorFixture.h"
#include "EffectTestSupport.h"
#include "Tindral.h"
#include "TindralEditor.h"
#include "gui/MyJuceLabel.h"
#include "gui/MyJucePopup.h"
#include "gui/MyJucePresets.h"
#include "gui/MyJuceSimpleTextButton.h"
#include "gui/MyJuceSlider.h"
#include "gui/MySelectAgitButton.h"

namespace
{
using T = Tindral;
using Bounds = juce::Rectangle<int>;

struct Point
{
    float input, output;
};

// Opens the editor on an effect of the chosen kind and turns curve coordinates into mouse
// positions. Input and output both run from 0 to 1, with output 1 at the top.
template <typename Effect>
struct CurveFixture : EditorFixture<Effect, TindralEditor>
{
    TindralComponent& main() { return this->editor->getMainComponent(); }
    TindralControl& curve() { return *main().curveEditor; }

    // The pixel of a point in the curve editor, inside its edges.
    juce::Point<float> at (float input, float output)
    {
        const auto w = (float) curve().getWidth(), h = (float) curve().getHeight();
        // Pixels count downwards, so the output is inverted. The limits keep a press on a corner
        // point inside the component: at 248 × 261 the point (0, 0) would fall on y 261, outside,
        // and becomes (0.5, 259.5).
        return { juce::jlimit (0.5f, w - 1.5f, w * input), juce::jlimit (0.5f, h - 1.5f, h * (1.0f - output)) };
    }

    void setCurve (std::initializer_list<Point> points, int selected)
    {
        std::vector<CurvePoint> list;

        // CurvePoint holds the output before the input, the other way round from Point.
        for (const auto& p : points)
            list.push_back ({ p.output, p.input, 0 });

        this->effect.setCurve (list.data(), (int) list.size(), selected);
        this->editor->processorChanged (nullptr);
    }
};

std::vector<Point> pointsOf (const CurvePoint* points, int count)
{
    std::vector<Point> all;

    for (int i = 0; i < count; ++i)
        all.push_back ({ points[i].input, points[i].output });

    return all;
}

// The tolerance of 0.002 is about half a pixel of a 248 pixel wide editor, since one pixel there
// is 1/248 or 0.004.
void expectPoints (const std::vector<Point>& actual, const std::vector<Point>& expected, const std::string& what)
{
    ASSERT_EQ (actual.size(), expected.size()) << what;

    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR (actual[i].input, expected[i].input, 2.0e-3f) << what << ", point " << i;
        EXPECT_NEAR (actual[i].output, expected[i].output, 2.0e-3f) << what << ", point " << i;
    }
}

std::vector<Point> editorPoints (TindralControl& c) { return pointsOf (c.points.data(), c.pointCount); }
} // namespace

TEST (TindralComponent, LaysTheColumnsOutByTheirRowsAndGrowsOnlyTheCurve)
{
    QuietEffect<Tindral> effect;
    auto editor = openEditor<TindralEditor> (effect);
    ASSERT_NE (editor, nullptr);
    auto& c = editor->getMainComponent();
    ASSERT_EQ (c.getBounds(), Bounds (0, 0, 540, 380));

    // Each position is the fraction of the height less 96, rounded: 0.0563 × 284 is 15.99 and
    // gives 16. At height 600 the same fraction gives 0.0563 × 504 or 28, which puts the gain
    // slider's top at 29, one pixel below its row.
    const std::pair<float, int> rows[] = { { 0.0563f, 16 }, { 0.1796f, 51 }, { 0.2993f, 85 }, { 0.4049f, 115 }, { 0.5035f, 143 }, { 0.5986f, 170 }, { 0.7007f, 199 }, { 0.7922f, 225 }, { 0.8909f, 253 } };

    for (const auto& [fraction, position] : rows)
        EXPECT_EQ (c.rowPosition (fraction), position) << fraction;

    struct Case
    {
        const char* name;
        juce::Component* widget;
        Bounds small, large; // at 540 × 380 and 800 × 600
    };

    // The window grows by 260 × 220 pixels. The curve editor takes all of it, 248 to 508 and 261
    // to 481, the strips follow its sides, and the controls to its right move by 260 without
    // growing.
    const Case cases[] = {
        { "curve editor", c.curveEditor, { 20, 5, 248, 261 }, { 20, 5, 508, 481 } },
        { "output strip", c.outputStrip, { 6, 5, 12, 261 }, { 6, 5, 12, 481 } },
        { "input strip", c.inputStrip, { 20, 268, 248, 12 }, { 20, 488, 508, 12 } },
        { "gain slider", c.gainSlider, { 282, 17, 104, 14 }, { 542, 29, 104, 14 } },
        { "output frequency", c.outputFrequencyLabel, { 393, 254, 56, 14 }, { 653, 450, 56, 14 } },
        { "interpolation caption", c.interpolationCaption, { 314, 171, 70, 14 }, { 574, 303, 70, 14 } },
        { "curve selector", c.getSelector (T::curveAgitIndex), { 6, 268, 12, 12 }, { 6, 488, 12, 12 } },
        { "presets", c.presetGrid, { 459, 6, 50, 144 }, { 719, 6, 50, 144 } },
        { "super-slider", c.superSlider, { 10, 307, 521, 16 }, { 10, 527, 781, 16 } },
        { "undo", c.undoButton, { 460, 265, 36, 14 }, { 720, 485, 36, 14 } },
        { "MIDI button", c.midiButton, { 420, 364, 64, 14 }, { 680, 584, 64, 14 } },
    };

    for (const auto& k : cases)
        EXPECT_EQ (k.widget->getBounds(), k.small) << k.name;

    EXPECT_EQ (c.curveEditor->curveWidth, 248);
    EXPECT_EQ (c.curveEditor->curveHeight, 261);
    EXPECT_EQ (c.inputStrip->getLevels().size(), 248u);
    EXPECT_FALSE (c.oscButton->isVisible());

    // The starting points come with the first layout only.
    expectPoints (editorPoints (*c.curveEditor), { { 0.0f, 0.0f }, { 1.0f, 1.0f } }, "starting points");
    // With a third point, a layout that set the starting points again would show, as the count
    // would not stay at three.
    c.curveEditor->addPoint ({ 62.0f, 65.0f }, false);
    editor->setSize (800, 600);

    for (const auto& k : cases)
        EXPECT_EQ (k.widget->getBounds(), k.large) << k.name;

    EXPECT_EQ (c.curveEditor->pointCount, 3) << "a later layout keeps the points";
    EXPECT_EQ (c.inputStrip->getLevels().size(), 508u);
}

TEST (TindralComponent, CurveEditsSetTheSelectedPointsRowsAndTheCurvesWithoutGestures)
{
    CurveFixture<RecordingEffect<Tindral>> f;
    auto& curve = f.curve();

    // A press in empty space adds a point, which the drag then moves.
    f.mouse.move (curve, f.at (0.25f, 0.75f));
    f.drag (curve, f.at (0.25f, 0.75f), f.at (0.4f, 0.6f));
    f.refresh();

    const std::vector<Point> drawn { { 0.0f, 0.0f }, { 0.4f, 0.6f }, { 1.0f, 1.0f } };
    const auto live = f.effect.getCurve();
    expectPoints (pointsOf (live.points.data(), live.count), drawn, "the live curve");
    const auto& bank = f.effect.getCurrentBankRecord();
    expectPoints (pointsOf (bank.points, bank.pointCount), drawn, "the bank's curve");
    // The new point lies between the two corners, so its index is 1, and the two frequency
    // parameters show that point's coordinates.
    EXPECT_EQ (f.effect.getSelectedPoint(), 1);
    EXPECT_NEAR (f.effect.getParameterValue (T::inputFrequencyIndex), 0.4f, 2.0e-3f);
    EXPECT_NEAR (f.effect.getParameterValue (T::outputFrequencyIndex), 0.6f, 2.0e-3f);
    EXPECT_EQ (f.main().inputFrequencyLabel->getText(), f.effect.getParameterValueText (T::inputFrequencyIndex));

    const auto calls = f.effect.callsFor ({ T::inputFrequencyIndex, T::outputFrequencyIndex });
    ASSERT_FALSE (calls.empty());
    EXPECT_EQ (calls[0], "set 11") << "the input first";
    EXPECT_EQ (calls[1], "set 12");

    // Finding the prefix at position 0 means that the call starts with it, so a call that begins
    // or ends a gesture fails here.
    for (const auto& call : calls)
        EXPECT_EQ (call.rfind ("set ", 0), 0u) << call;
}

TEST (TindralComponent, AGroupDragWithARefreshAfterEveryMoveKeepsUpWithThePointer)
{
    // The effect's change messages bring refreshes between a move and its
    // message while the user drags: the group still follows the pointer
    // all the way, in the editor and in the effect.
    CurveFixture<QuietEffect<Tindral>> f;
    auto& curve = f.curve();
    f.setCurve ({ { 0.0f, 0.0f }, { 0.3f, 0.3f }, { 0.6f, 0.6f }, { 1.0f, 1.0f } }, 1);

    // Shift on empty space groups the inner points.
    f.keys.hold (false, false, true);
    f.mouse.click (curve, f.at (0.45f, 0.1f));
    f.keys.releaseAll();
    pumpMessages (5);
    f.editor->processorChanged (nullptr);
    ASSERT_TRUE (curve.isGrouped (1) && curve.isGrouped (2));

    // Ctrl drags the group up in ten steps of 5 pixels, a refresh after each.
    const auto from = f.at (0.45f, 0.5f);
    const auto step = juce::Point<float> (0.0f, -5.0f);
    f.keys.hold (true, false, false);
    f.mouse.press (curve, from);

    for (int k = 1; k <= 10; ++k)
    {
        // Each position is measured from the press and not from the last move, so a move undone by
        // a refresh would leave the group short of the full distance.
        f.mouse.drag (curve, from + step * (float) k);
        f.editor->processorChanged (nullptr);
    }

    f.mouse.release (curve, from + step * 10.0f);
    f.keys.releaseAll();
    pumpMessages (5);
    f.editor->processorChanged (nullptr);

    // Fifty pixels of 261 are a rise of 0.192. The upper point goes from 0.6 to 0.792 and stays
    // inside the square, so the limits on a group move play no part.
    const auto rise = 50.0f / (float) curve.curveHeight;
    const std::vector<Point> moved { { 0.0f, 0.0f }, { 0.3f, 0.3f + rise }, { 0.6f, 0.6f + rise }, { 1.0f, 1.0f } };
    const auto live = f.effect.getCurve();
    expectPoints (pointsOf (live.points.data(), live.count), moved, "the effect's curve");
    expectPoints (editorPoints (curve), moved, "the editor's points");
}

TEST (TindralComponent, PointsTheEditorLeavesOutOfOrderComeBackSortedAndSpaced)
{
    CurveFixture<QuietEffect<Tindral>> f;
    auto& curve = f.curve();

    // The wheel moves the second point's input past the third.
    f.setCurve ({ { 0.0f, 0.0f }, { 0.3f, 0.4f }, { 0.6f, 0.5f }, { 1.0f, 1.0f } }, 1);
    // The wheel takes the selected input from 0.3 to 0.7, past the neighbour at 0.6. The effect
    // sorts the list, and the refresh brings the sorted points and the new index back to the
    // editor.
    f.mouse.wheel (curve, f.at (0.5f, 0.5f), -8.0f, 0.0f);
    pumpMessages (5);
    f.editor->processorChanged (nullptr);
    expectPoints (editorPoints (curve), { { 0.0f, 0.0f }, { 0.6f, 0.5f }, { 0.7f, 0.4f }, { 1.0f, 1.0f } }, "after the wheel");
    EXPECT_EQ (curve.selectedPoint, 2) << "the selection follows its point";

    // Flipped on the diagonal, two points land on input 1.
    f.setCurve ({ { 0.0f, 0.0f }, { 0.5f, 1.0f }, { 1.0f, 1.0f } }, 0);
    f.mouse.click (curve, f.at (0.5f, 0.2f), true);
    ASSERT_TRUE (f.menus.isOpen());
    // The flip swaps input and output, so (0.5, 1) becomes (1, 0.5) and meets the last point. The
    // effect's spacing of 0.001 then pulls it back to 0.999.
    f.menus.choose (4);
    pumpMessages (5);
    f.editor->processorChanged (nullptr);
    const auto live = f.effect.getCurve();
    expectPoints (pointsOf (live.points.data(), live.count), { { 0.0f, 0.0f }, { 0.999f, 0.5f }, { 1.0f, 1.0f } }, "after the flip");
    // Compared exactly, since the editor must take over the effect's value and not keep a nearly
    // equal one of its own.
    EXPECT_EQ (curve.points[1].input, live.points[1].input) << "the editor shows the curve the effect kept";
}

TEST (TindralComponent, AGlideMovesTheEditorsPointsAtEveryRefresh)
{
    CurveFixture<ClockedEffect<Tindral>> f;
    f.effect.setParameterValue (T::interSpeedIndex, 0.4f);
    f.effect.savePreset (1, 0); // to the five points of preset 1
    int steps = 0, moves = 0;
    auto last = editorPoints (f.curve());

    // The limit of 1000 steps ends the loop if the glide never completes.
    while (f.effect.getInterpolationProgress() < 1.0f && steps < 1000)
    {
        // The test advances the glide by one step and refreshes the editor before it compares
        // them, so points that lag behind by a step are found.
        f.effect.step();
        f.editor->processorChanged (nullptr);
        ++steps;
        const auto curve = f.effect.getCurve();
        expectPoints (editorPoints (f.curve()), pointsOf (curve.points.data(), curve.count), "step " + std::to_string (steps));
        const auto now = editorPoints (f.curve());
        moves += now.size() != last.size() || now[1].output != last[1].output ? 1 : 0;
        last = now;
    }

    // A jump straight to the preset would count as a single move; more than three show a gradual
    // change.
    EXPECT_GT (moves, 3);
    EXPECT_EQ (f.curve().pointCount, 5);
}

TEST (TindralComponent, TheAgitationControlsFollowTheChosenGenerator)
{
    CurveFixture<RecordingEffect<Tindral>> f;
    auto& c = f.main();
    f.selectGenerator (3);
    EXPECT_EQ (c.getDepthParameter(), T::agitation3AmplIndex);
    EXPECT_EQ (c.getSpeedParameter(), T::agitation3SpeedIndex);

    // The calls so far are dropped, so the list holds just what the drag causes. Unlike a curve
    // edit, a knob drag must open a gesture before its first set and close it after the last.
    f.effect.calls.clear();
    f.drag (*c.depthKnob, { 16.0f, 16.0f }, { 16.0f, -24.0f });
    EXPECT_TRUE (startsAndEndsWithGesturesOf (f.effect.callsFor ({ T::agitation3AmplIndex }), T::agitation3AmplIndex));

    // A shift-click on the speed label synchronises that generator's speed.
    f.keys.hold (false, false, true);
    f.click (*c.speedLabel);
    f.keys.releaseAll();
    EXPECT_TRUE (f.effect.isSyncOn (T::agitation3SpeedIndex));
    // Generator 1 must stay as it was: the label acts on the chosen generator's parameter, not on
    // a fixed one.
    EXPECT_FALSE (f.effect.isSyncOn (T::agitation1SpeedIndex));

    // Undo and redo follow the history.
    f.refresh();
    EXPECT_TRUE (c.undoButton->isEnabled());
    EXPECT_FALSE (c.redoButton->isEnabled());
}
