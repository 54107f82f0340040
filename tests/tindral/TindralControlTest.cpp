// The curve editor and the spectrum strips on their own, in a window, with
// the mouse, the modifier keys and the menu in the test's hands.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GuiHarness.h"
#include "MessagePump.h"
#include "TindralControl.h"
#include "TindralView.h"

namespace
{
constexpr int width = 248, height = 261; // the editor at the smallest window

struct Point
{
    float input, output;
};

// A curve editor in a window, with scripted mouse and keys, that starts with the two corner points
// (0, 0) and (1, 1). A test sets or draws points, acts on the editor, then compares the points and
// often the number of change messages.
struct ControlFixture
{
    ControlFixture()
    {
        window.addAndMakeVisible (control);
        control.curveWidth = width;
        control.curveHeight = height;
        control.setBounds (20, 20, width, height);
        control.addPoint ({ 0.0f, (float) height }, false);
        control.addPoint ({ (float) width, 0.0f }, false);
        control.addChangeListener (&changes);
        pumpMessages (5);
    }

    ~ControlFixture()
    {
        // Held keys must not reach the next test. The listener is removed here because changes is
        // declared after control and dies first, which would leave control with a pointer to a
        // dead listener.
        keys.releaseAll();
        control.removeChangeListener (&changes);
    }

    // The pixel of a point.
    static juce::Point<float> at (float input, float output) { return { (float) width * input, (float) height * (1.0f - output) }; }

    // The pixel of a point, moved inside the editor where it lies on its edge.
    static juce::Point<float> on (float input, float output)
    {
        const auto p = at (input, output);
        return { juce::jlimit (0.5f, (float) width - 1.5f, p.x), juce::jlimit (0.5f, (float) height - 1.5f, p.y) };
    }

    // Writes the points straight into the editor, without its limits on order and spacing and
    // without a rebuild of the spline, which a test must ask for itself. The flags become 0, so no
    // point is grouped.
    void setPoints (std::initializer_list<Point> list)
    {
        control.pointCount = 0;

        for (const auto& p : list)
            control.points[(size_t) control.pointCount++] = { p.output, p.input, 0 };

        control.selectedPoint = 0;
    }

    std::vector<Point> points() const
    {
        std::vector<Point> all;

        for (int i = 0; i < control.pointCount; ++i)
            all.push_back ({ control.points[(size_t) i].input, control.points[(size_t) i].output });

        return all;
    }

    void click (juce::Point<float> p)
    {
        mouse.move (control, p);
        mouse.click (control, p);
        pumpMessages (5);
    }

    void dragPoint (juce::Point<float> from, juce::Point<float> to)
    {
        mouse.move (control, from);
        mouse.press (control, from);
        mouse.drag (control, (from + to) / 2.0f);
        mouse.drag (control, to);
        mouse.release (control, to);
        pumpMessages (5);
    }

    int sent()
    {
        // Change messages arrive through the message loop, so it runs before the count is read.
        // The count then goes back to 0: a test calls this once to drop earlier messages and again
        // after the action.
        pumpMessages (5);
        const auto n = changes.messages;
        changes.messages = 0;
        return n;
    }

    TestWindow window { 300, 320 };
    TindralControl control;
    ScriptedMouse mouse { window };
    HeldKeys keys;
    ChangeRecorder changes;
};

void expectPoints (const std::vector<Point>& actual, const std::vector<Point>& expected, const char* what)
{
    ASSERT_EQ (actual.size(), expected.size()) << what;

    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR (actual[i].input, expected[i].input, 1.0e-6f) << what << ", point " << i;
        EXPECT_NEAR (actual[i].output, expected[i].output, 1.0e-6f) << what << ", point " << i;
    }
}
} // namespace

TEST (TindralControl, AClickInEmptySpaceAddsAPointUntilThirtyOneExist)
{
    ControlFixture f;
    ASSERT_EQ (f.control.pointCount, 2) << "the starting points";
    f.sent();

    f.click (f.at (0.25f, 0.75f));
    EXPECT_EQ (f.control.pointCount, 3);
    EXPECT_EQ (f.control.selectedPoint, 1) << "the new point, between the two";
    EXPECT_EQ (f.sent(), 1);

    // Fills up from 3 points to 31 with inputs from 0.3 to 0.84, so the click at (0.9, 0.6) meets
    // no point and its refusal comes from the limit.
    for (int k = 0; f.control.pointCount < 31; ++k)
        ASSERT_TRUE (f.control.addPoint (f.at (0.3f + 0.02f * (float) k, 0.1f), false));

    const auto before = f.points();
    f.click (f.at (0.9f, 0.6f));
    EXPECT_EQ (f.control.pointCount, 31) << "a 32nd point is refused";
    EXPECT_EQ (f.sent(), 0) << "and nothing is said";
    expectPoints (f.points(), before, "the 31 points");
}

TEST (TindralControl, AClickNearAStraightSegmentLandsOnItButNotOnTheSpline)
{
    struct Case
    {
        const char* name;
        float mode;
        Point clicked, landed;
    };

    // 0.003 above the diagonal, 0.0021 from it; 0.009 above, 0.0064 from it.
    const Case cases[] = {
        { "near a straight segment", 0.0f, { 0.5f, 0.503f }, { 0.5015f, 0.5015f } },
        { "near the spline", 1.0f, { 0.5f, 0.503f }, { 0.5f, 0.503f } },
        { "too far from the segment", 0.0f, { 0.5f, 0.509f }, { 0.5f, 0.509f } },
    };

    for (const auto& c : cases)
    {
        ControlFixture f;
        f.control.interpolationMode = c.mode;
        // The landing place is the foot of the perpendicular on the diagonal, (0.5 + 0.503) / 2 or
        // 0.5015 for both coordinates. It is measured in curve units: a perpendicular in the
        // pixels of the 248 × 261 editor would give 0.50158, outside the tolerance.
        f.click (f.at (c.clicked.input, c.clicked.output));
        ASSERT_EQ (f.control.pointCount, 3) << c.name;
        EXPECT_NEAR (f.control.points[1].input, c.landed.input, 2.0e-5f) << c.name;
        EXPECT_NEAR (f.control.points[1].output, c.landed.output, 2.0e-5f) << c.name;
    }
}

TEST (TindralControl, OfTwoPointsAtTheSameDistanceTheLaterIsSelected)
{
    TindralControl control;
    control.curveWidth = control.curveHeight = 200;
    control.pointCount = 3;
    control.points[0] = { 0.0f, 0.0f, 0 };
    control.points[1] = { 0.5f, 0.25f, 0 }; // pixel (50, 100)
    control.points[2] = { 0.5f, 0.27f, 0 }; // pixel (54, 100)

    // Pixel 52 is 2 from both points, so the tie goes to the later one. Pixel 51 is 1 from point 1
    // and 3 from point 2: both are within the reach of 4, and the distance decides.
    EXPECT_TRUE (control.findPointNear ({ 52.0f, 100.0f }, 4));
    EXPECT_EQ (control.selectedPoint, 2);
    EXPECT_TRUE (control.findPointNear ({ 51.0f, 100.0f }, 4));
    EXPECT_EQ (control.selectedPoint, 1) << "the nearer one";
    EXPECT_FALSE (control.findPointNear ({ 150.0f, 20.0f }, 4));
    EXPECT_EQ (control.selectedPoint, 1) << "no hit keeps the selection";
}

TEST (TindralControl, AltClickResetsTheCurveAndShiftClicksGroupTheInnerPoints)
{
    ControlFixture f;

    for (int k = 0; k < 5; ++k)
        f.control.addPoint (f.at (0.15f + 0.15f * (float) k, 0.2f), false);

    ASSERT_EQ (f.control.pointCount, 7);
    // The reset leaves two points, so an index of 3 would lie past the end; the selection must
    // move to 1.
    f.control.selectedPoint = 3;
    f.keys.hold (false, true, false);
    f.click (f.at (0.6f, 0.9f));
    expectPoints (f.points(), { { 0.0f, 0.0f }, { 1.0f, 1.0f } }, "Alt-click in empty space");
    EXPECT_EQ (f.control.selectedPoint, 1);
    f.keys.releaseAll();

    for (int k = 0; k < 3; ++k)
        f.control.addPoint (f.at (0.2f + 0.2f * (float) k, 0.2f), false);

    const auto grouped = [&f]
    {
        std::vector<bool> flags;

        for (int i = 0; i < f.control.pointCount; ++i)
            flags.push_back (f.control.isGrouped (i));

        return flags;
    };

    f.keys.hold (false, false, true);
    f.sent();
    f.click (f.at (0.5f, 0.9f));
    EXPECT_EQ (grouped(), (std::vector<bool> { false, true, true, true, false })) << "every inner point";
    f.click (f.at (0.5f, 0.9f));
    EXPECT_EQ (grouped(), (std::vector<bool> (5, false))) << "then none";
    EXPECT_EQ (f.sent(), 2);
    EXPECT_EQ (f.control.pointCount, 5) << "Shift-clicks add nothing";
}

TEST (TindralControl, AGroupMoveStopsAPixelShortOfItsNeighboursAndInsideTheSquare)
{
    struct Case
    {
        const char* name;
        float dx, dy;
        Point first, second; // the two grouped points after the move
    };

    // Inputs stop one pixel short of a neighbour, so points can't meet, while outputs may reach 0
    // and 1. Far right, the second point may go from 0.5 to 1 - pixel; that shift of 0.5 - pixel
    // applies to both points, so the group keeps its shape.
    const auto pixel = 1.0f / (float) width;
    const Case cases[] = {
        { "far right", 1000.0f, 0.0f, { 0.4f + (0.5f - pixel), 0.5f }, { 1.0f - pixel, 0.6f } },
        { "far left", -1000.0f, 0.0f, { pixel, 0.5f }, { 0.1f + pixel, 0.6f } },
        { "far up", 0.0f, -1000.0f, { 0.4f, 0.9f }, { 0.5f, 1.0f } },
        { "far down", 0.0f, 1000.0f, { 0.4f, 0.0f }, { 0.5f, 0.1f } },
    };

    for (const auto& c : cases)
    {
        ControlFixture f;
        f.setPoints ({ { 0.0f, 0.0f }, { 0.4f, 0.5f }, { 0.5f, 0.6f }, { 1.0f, 1.0f } });
        f.control.points[1].flag = f.control.points[2].flag = 1;
        f.control.moveGroup ({ c.dx, c.dy });
        expectPoints (f.points(), { { 0.0f, 0.0f }, c.first, c.second, { 1.0f, 1.0f } }, c.name);
    }
}

TEST (TindralControl, DraggedPointsKeepTheirOrderAndALongWayOutDeletesThem)
{
    {
        ControlFixture f;
        // The pointer ends 30 pixels outside. The first point's input stays at 0 while its output
        // follows, to 1 - 100/261 or 0.617.
        f.dragPoint (f.on (0.0f, 0.0f), { -30.0f, 100.0f });
        EXPECT_EQ (f.control.points[0].input, 0.0f) << "the first point dragged left";
        EXPECT_NEAR (f.control.points[0].output, 1.0f - 100.0f / (float) height, 1.0e-6f);
    }

    {
        ControlFixture f;
        f.setPoints ({ { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.75f, 0.6f }, { 1.0f, 1.0f } });
        f.dragPoint (f.at (0.5f, 0.5f), f.at (0.8f, 0.5f));
        EXPECT_NEAR (f.control.points[1].input, 0.749f, 1.0e-6f) << "onto its neighbour";
        EXPECT_GE (f.sent(), 1);

        // Released 50 pixels outside, a point is deleted as long as more than two exist: four
        // become three here, and two after the next drag.
        f.dragPoint (f.at (0.749f, 0.5f), { -50.0f, 130.0f });
        expectPoints (f.points(), { { 0.0f, 0.0f }, { 0.75f, 0.6f }, { 1.0f, 1.0f } }, "released 50 pixels left");
        f.dragPoint (f.at (0.75f, 0.6f), { -50.0f, 130.0f });

        // Now the last point can't go. Its input stops at 0.001, just above the first point's 0,
        // and its output is held at 1 although the pointer is above the editor.
        f.dragPoint (f.on (1.0f, 1.0f), { -50.0f, -10.0f });
        expectPoints (f.points(), { { 0.0f, 0.0f }, { 0.001f, 1.0f } }, "of two points none goes");
    }
}

TEST (TindralControl, DeleteRemovesASelectedPointAndCtrlZBringsItBackOnce)
{
    ControlFixture f;
    f.setPoints ({ { 0.0f, 0.0f }, { 0.25f, 0.75f }, { 1.0f, 1.0f } });
    f.control.selectedPoint = 1;
    const juce::KeyPress undo ('z', juce::ModifierKeys::ctrlModifier, 0);

    // The return value says whether the editor used the key. A refused delete returns false and
    // leaves the points as they are.
    EXPECT_TRUE (f.control.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey)));
    EXPECT_EQ (f.control.pointCount, 2);
    EXPECT_FALSE (f.control.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey))) << "two points stay";
    EXPECT_EQ (f.control.pointCount, 2);

    // The refused delete in between must not replace the saved curve: undo still brings back three
    // points.
    EXPECT_TRUE (f.control.keyPressed (undo));
    expectPoints (f.points(), { { 0.0f, 0.0f }, { 0.25f, 0.75f }, { 1.0f, 1.0f } }, "restored");
    EXPECT_FALSE (f.control.keyPressed (undo)) << "once";
    EXPECT_EQ (f.control.pointCount, 3);

    EXPECT_TRUE (f.control.keyPressed (juce::KeyPress ('s')));
    EXPECT_TRUE (f.control.snapToDiagonal);
}

TEST (TindralControl, TheMenuFlipsTheCurve)
{
    RecordingMenuPresenter menus;

    struct Case
    {
        const char* name;
        int item;
        std::vector<Point> result;
    };

    // Flipped on the diagonal, the inputs may meet: the effect's setter
    // sorts and spaces what it gets.
    const Case cases[] = {
        { "Flip horizontal", 2, { { 0.0f, 1.0f }, { 0.7f, 0.8f }, { 1.0f, 0.0f } } },
        { "Flip vertical", 3, { { 0.0f, 1.0f }, { 0.3f, 0.2f }, { 1.0f, 0.0f } } },
        { "Flip diagonal", 4, { { 0.0f, 0.0f }, { 0.8f, 0.3f }, { 1.0f, 1.0f } } },
    };

    for (const auto& c : cases)
    {
        ControlFixture f;
        f.setPoints ({ { 0.0f, 0.0f }, { 0.3f, 0.8f }, { 1.0f, 1.0f } });
        f.sent();
        f.mouse.click (f.control, f.at (0.6f, 0.1f), true);
        ASSERT_TRUE (menus.isOpen()) << c.name;
        ASSERT_EQ (menus.items().size(), 5u);
        EXPECT_EQ (menus.items()[(size_t) c.item].text, c.name);
        // Item 2 turns each input into 1 - input and reverses the order, so (0.3, 0.8) becomes
        // (0.7, 0.8). Item 3 turns each output into 1 - output, which gives (0.3, 0.2), and item 4
        // swaps the two, which gives (0.8, 0.3).
        menus.choose (c.item);
        expectPoints (f.points(), c.result, c.name);
        EXPECT_EQ (f.sent(), 1) << c.name;
        EXPECT_EQ (f.control.pointCount, 3) << "a right click adds nothing";
    }
}

TEST (TindralControl, ASplineOfPointsBeyondTheLastSampleDrawsNothing)
{
    ControlFixture f;
    f.control.interpolationMode = 1.0f;
    f.setPoints ({ { 0.0f, 0.0f }, { 0.5f, 0.8f }, { 1.0f, 1.0f } });
    // The samples run from x 0 to the right edge in 99 equal steps, and a y of -1 marks one that
    // is not drawn. Sample 50 lies at input 50/99 or 0.505, between the last two points.
    f.control.rebuildSpline();
    EXPECT_EQ (f.control.getSplineSamples()[0].y, -1.0f) << "at the first point";
    EXPECT_NE (f.control.getSplineSamples()[50].y, -1.0f);
    EXPECT_FLOAT_EQ (f.control.getSplineSamples()[99].x, (float) width) << "the last sample at the right edge";

    // Sample 98 lies at 98/99 or 0.9899, left of the first point at 0.99, so the last sample alone
    // reaches the points, and it too stays at -1.
    f.setPoints ({ { 0.99f, 0.0f }, { 0.995f, 0.5f }, { 1.0f, 1.0f } });
    f.control.rebuildSpline();

    for (const auto& sample : f.control.getSplineSamples())
        EXPECT_EQ (sample.y, -1.0f);

    // The curve's colour shows nowhere left of the points.
    const auto image = paintToImage (f.control);

    // The points begin at 0.99 × 248 or pixel 245.5, so the scan ends before them.
    for (int x = 0; x < width - 4; x += 3)
        for (int y = 0; y < height; y += 3)
            ASSERT_NE (image.getPixelAt (x, y), juce::Colour (207, 223, 255)) << x << ", " << y;
}

TEST (TindralControl, ACtrlAltPressDoesNothing)
{
    ControlFixture f;
    f.keys.hold (true, true, false);
    f.sent();
    f.mouse.press (f.control, f.at (0.5f, 0.2f));
    f.mouse.drag (f.control, f.at (0.6f, 0.3f));
    f.mouse.release (f.control, f.at (0.6f, 0.3f));
    EXPECT_EQ (f.control.pointCount, 2);
    EXPECT_EQ (f.sent(), 0);

    f.dragPoint (f.on (1.0f, 1.0f), f.at (0.8f, 0.5f));
    expectPoints (f.points(), { { 0.0f, 0.0f }, { 1.0f, 1.0f } }, "a point dragged with Ctrl+Alt");
}

//==============================================================================
namespace
{
constexpr int cells = 16;

// The power of a level (1 is 0 dB, 0 is -96 dB) in a spectrum of count bins.
float powerOf (float level, int count)
{
    // The levels span 9.6 powers of ten or 96 dB: level 0.5 is a factor of 10 to the -4.8, or -48
    // dB. Full level is 60 times the bin count, so 960 for 16 bins.
    return std::pow (10.0f, (level - 1.0f) * 9.6f) * (float) count * 60.0f;
}

std::vector<float> levelsOf (const std::vector<float>& spectrum)
{
    TindralView view;
    view.setBoundsAndAllocate (0, 0, cells, 12);
    view.setSpectrum (spectrum.data(), (int) spectrum.size());
    return view.getLevels();
}
} // namespace

TEST (TindralView, TurnsBinPowersIntoColourIndices)
{
    struct Case
    {
        const char* name;
        float level;
        float index;
    };

    const Case cases[] = {
        { "0 dB", 1.0f, 255.0f },
        { "-96 dB", 0.0f, 0.0f },
        { "a level below 0.1", 0.09f, 0.0f },
        { "a level above 0.9", 0.91f, 255.0f },
        { "half way", 0.5f, 128.0f },
    };

    for (const auto& c : cases)
    {
        // Equal power in all bins makes the result independent of which bins cell 3 covers. Levels
        // are cut off below 0.1 and above 0.9, so 0.5, in the middle, gives about half of 255.
        const auto levels = levelsOf (std::vector<float> ((size_t) cells, powerOf (c.level, cells)));
        EXPECT_NEAR (levels[3], c.index, 1.0f) << c.name;
        EXPECT_EQ (levels[cells - 1], 0.0f) << c.name << ": the last cell";
    }

    // A power of 0 has no finite level in decibels and must still give index 0 exactly.
    EXPECT_EQ (levelsOf (std::vector<float> ((size_t) cells, 0.0f)), std::vector<float> ((size_t) cells, 0.0f));
}

TEST (TindralView, CellsRepeatFewBinsAndShowTheLoudestOfMany)
{
    // Four bins over 16 cells: each bin fills four, so bin 0 lights cells 0 to 3, with no blend
    // into bin 1 at cell 4.
    std::vector<float> few (4, 0.0f);
    few[0] = powerOf (1.0f, 4);
    const auto repeated = levelsOf (few);

    for (int i = 0; i < cells; ++i)
        EXPECT_EQ (repeated[(size_t) i], i < 4 ? 255.0f : 0.0f) << "cell " << i;

    // With 64 bins over 16 cells there are about four to a cell, so bin 9 falls in cell 2. It
    // gives that cell the full 255, while the neighbours, at level 0.2, stay below 100.
    std::vector<float> many (64, powerOf (0.2f, 64));
    many[9] = powerOf (1.0f, 64);
    const auto loudest = levelsOf (many);
    EXPECT_EQ (loudest[2], 255.0f) << "the cell of bins 8 to 12";
    EXPECT_LT (loudest[1], 100.0f);
    EXPECT_LT (loudest[3], 100.0f);
}

TEST (TindralView, PaintsItsPaletteAndAClickMovesToTheNext)
{
    TestWindow window { 100, 100 };
    TindralView view;
    window.addAndMakeVisible (view);
    view.setBoundsAndAllocate (10, 10, 60, 12);
    ScriptedMouse mouse { window };

    std::vector<float> zeros (32, 0.0f);
    view.setSpectrum (zeros.data(), (int) zeros.size());
    EXPECT_EQ (paintToImage (view).getPixelAt (5, 1), juce::Colours::black) << "zeros in the first colour";
    EXPECT_EQ (view.getPalette (1)[180], juce::Colour (248, 0, 0));
    EXPECT_EQ (view.getPalette (0)[77], juce::Colour (77, 77, 77));

    std::vector<int> seen;

    // The view starts at palette 1 and has four, so four clicks go through 2, 3 and 0 and come
    // back to 1.
    for (int k = 0; k < 4; ++k)
    {
        mouse.click (view, { 5.0f, 5.0f });
        seen.push_back (view.getPaletteIndex());
    }

    EXPECT_EQ (seen, (std::vector<int> { 2, 3, 0, 1 }));
}
