/*
 * Checks the room view's arithmetic by direct calls: camera moves, snapping while a key is held,
 * the splitting of trajectory curves and the text of speaker labels. The camera tests start from a
 * preset and feed it drags, flagged Alt, Ctrl, Shift in that order, and wheel turns, flagged Alt,
 * Ctrl; a returned true means that the camera used the event. Snapping reads the keys at the
 * moment of the call and changes the coordinates in place, so its tests set the key first and pass
 * in copies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EditorTestSupport.h"
#include "trajectories/TrajectoryStore.h"
#include "views/EditLayout3DControl.h"
#include "views/RoomDrawing.h"
#include "views/RoomSnapping.h"
#include "views/RoomViewCamera.h"

namespace
{
using Preset = RoomViewCamera::Preset;

// Compares the bytes of the whole object, so there is no tolerance, and 0.0 and -0.0 count as
// different.
bool sameCamera (const RoomViewCamera& a, const RoomViewCamera& b)
{
    return std::memcmp (&a, &b, sizeof (RoomViewCamera)) == 0;
}

// The order here is that of the rows in the preset test, so the two have to change together.
std::vector<float> valuesOf (const RoomViewCamera& c)
{
    return { c.eyeX, c.eyeY, c.eyeZ, c.centreX, c.centreY, c.centreZ, c.rotationZ, c.rotationX, c.fieldOfView };
}
} // namespace

TEST (RoomViewCamera, PresetsSetAllNineValues)
{
    struct Case
    {
        Preset preset;
        std::vector<float> values;
    };

    for (const auto& c : { Case { Preset::top, { 0.0f, -1.6f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 90.0f, 49.0f } },
                           Case { Preset::front, { 0.0f, -1.33f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 63.0f } },
                           Case { Preset::threeD, { 0.05f, -2.58f, -0.06f, -0.05f, 0.0f, -0.06f, -27.0f, 13.0f, 30.0f } } })
        EXPECT_EQ (valuesOf (RoomViewCamera::preset (c.preset)), c.values) << (int) c.preset;

    EXPECT_TRUE (sameCamera (EditLayout3DControl().camera, RoomViewCamera::preset (Preset::threeD))) << "a view starts in 3-D";
}

TEST (RoomViewCamera, AZoomThatWouldReachEitherLimitChangesNothing)
{
    // From a field of view of 30: a Ctrl+Shift drag adds dy / 10, the
    // Ctrl wheel 20 × delta.
    struct Case
    {
        double dragDy, wheelDelta;
        bool zooms;
    };

    // Both inputs of a row lead to the same field of view: -150 / 10 and 20 × -0.75 each take 15
    // from 30. The last row ends at 15.1, just inside the limit.
    for (const auto& c : { Case { -150.0, -0.75, false }, // exactly 15
                           Case { 900.0, 4.5, false }, // exactly 120
                           Case { -200.0, -1.0, false }, // past 15
                           Case { 1000.0, 5.0, false }, // past 120
                           Case { 100.0, 0.5, true },
                           Case { -149.0, -0.745, true } })
    {
        for (const auto byWheel : { false, true })
        {
            auto camera = RoomViewCamera::preset (Preset::threeD);
            const auto before = camera;
            // A refused zoom returns true as well: the event is used up although nothing changes.
            EXPECT_TRUE (byWheel ? camera.wheel (c.wheelDelta, false, true) : camera.drag (0.0, c.dragDy, false, true, true));

            if (! c.zooms)
            {
                // The whole camera is compared: a refused zoom is not cut down to the limit, and
                // the eye does not move either.
                EXPECT_TRUE (sameCamera (camera, before)) << c.dragDy << (byWheel ? " by wheel" : " by drag");
                continue;
            }

            const auto f = 30.0 + c.dragDy / 10.0;
            EXPECT_FLOAT_EQ (camera.fieldOfView, (float) f);
            // Turns a field of view in degrees into half its angle in radians.
            const auto halfTurn = juce::MathConstants<double>::pi / 360.0;
            // The eye's distance times the tangent of half the field stays the same. At 40
            // degrees, -2.58 × tan 15° / tan 20° gives about -1.90; at 15.1 degrees the eye backs
            // off to about -5.22.
            EXPECT_FLOAT_EQ (camera.eyeY, (float) juce::jlimit (-10.0, -0.5, -2.58 * std::tan (30.0 * halfTurn) / std::tan (f * halfTurn))) << "constant apparent size";
        }
    }

    // A zoom's eye stays within its limits too.
    auto far = RoomViewCamera::preset (Preset::threeD);
    far.eyeY = -9.0f;
    // Constant size would ask for an eye at about -17.2; it stops at -10 while the field of view
    // still takes its 16.
    far.zoomTo (16.0);
    EXPECT_EQ (far.eyeY, -10.0f);
    EXPECT_EQ (far.fieldOfView, 16.0f);
}

TEST (RoomViewCamera, DragsStopAtTheirLimitsAndPanningNever)
{
    auto camera = RoomViewCamera::preset (Preset::threeD);

    // The drags go on long after the limit is reached and still have to return true.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE (camera.drag (0.0, -100.0, true, false, true));

    EXPECT_EQ (camera.eyeY, -0.5f) << "Alt+Shift towards the room";

    for (int i = 0; i < 100; ++i)
        camera.drag (0.0, 100.0, true, false, true);

    EXPECT_EQ (camera.eyeY, -10.0f) << "and away from it";

    // Moving sideways turns about z and moving up or down about x; each angle stops at 90 either
    // way.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE (camera.drag (100.0, -100.0, false, true, false));

    EXPECT_EQ (camera.rotationZ, 90.0f);
    EXPECT_EQ (camera.rotationX, -90.0f);

    for (int i = 0; i < 100; ++i)
        camera.drag (-100.0, 100.0, false, true, false);

    EXPECT_EQ (camera.rotationZ, -90.0f);
    EXPECT_EQ (camera.rotationX, 90.0f);

    const auto beforePan = camera;

    // Each drag of 400 pixels shifts the camera by 1, so a hundred make 100. Eye and centre shift
    // by the same amount, which keeps the direction of view.
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE (camera.drag (400.0, -400.0, true, false, false));

    EXPECT_FLOAT_EQ (camera.eyeX, beforePan.eyeX - 100.0f);
    EXPECT_FLOAT_EQ (camera.centreX, beforePan.centreX - 100.0f);
    EXPECT_FLOAT_EQ (camera.eyeZ, beforePan.eyeZ - 100.0f);
    EXPECT_FLOAT_EQ (camera.centreZ, beforePan.centreZ - 100.0f);
    EXPECT_EQ (camera.eyeY, beforePan.eyeY);

    EXPECT_TRUE (camera.wheel (-100.0, true, false));
    EXPECT_EQ (camera.eyeY, -0.5f) << "the Alt wheel keeps the eye's limit";

    const auto before = camera;
    EXPECT_FALSE (camera.drag (5.0, 5.0, false, false, true)) << "Shift alone moves the item";
    EXPECT_FALSE (camera.drag (5.0, 5.0, false, false, false));
    EXPECT_FALSE (camera.wheel (1.0, false, false));
    EXPECT_TRUE (sameCamera (camera, before));
}

TEST (RoomSnapping, MagnetSnapsToTenthsOnlyWhileMIsHeld)
{
    HeldKeys keys;

    struct Case
    {
        float value, snapped;
    };

    // Not every value is pulled: 0.25, halfway between two tenths, stays as it is, while -0.35
    // goes to -0.3.
    for (const auto& c : { Case { 0.295f, 0.3f }, Case { 0.305f, 0.3f }, Case { 0.991f, 1.0f }, Case { -0.35f, -0.3f }, Case { 0.25f, 0.25f }, Case { 0.0f, 0.0f }, Case { 0.5f, 0.5f } })
    {
        for (const auto held : { true, false })
        {
            keys.holdKey ('M', held);
            auto v = c.value;
            RoomSnapping::snapToTenth (v);
            EXPECT_FLOAT_EQ (v, held ? c.snapped : c.value) << c.value << (held ? " with M" : " without M");
        }
    }

    keys.holdKey ('m', true);
    auto v = 0.295f;
    RoomSnapping::snapToTenth (v);
    EXPECT_FLOAT_EQ (v, 0.3f) << "the key's letter in either case";
}

TEST (RoomSnapping, SWithinItsDistanceTakesEachNearSpeakerInTurn)
{
    HeldKeys keys;
    const auto layout = makeLayout ({ { 0.5f, 0.5f, 0.5f }, { 0.56f, 0.5f, 0.5f }, { 0.9f, 0.9f, 0.9f } });

    struct Case
    {
        float x;
        bool held;
        float snappedX;
    };

    // Speaker 2 lies 0.06 from speaker 1, within the distance (0.0036 <
    // 0.005), so a point snapped onto speaker 1 goes on to speaker 2.
    for (const auto& c : { Case { 0.45f, true, 0.56f }, Case { 0.57f, true, 0.56f }, Case { 0.425f, true, 0.425f }, Case { 0.45f, false, 0.45f } })
    {
        keys.holdKey ('S', c.held);
        float x = c.x, y = 0.5f, z = 0.5f;
        RoomSnapping::snapToSpeakers (x, y, z, layout);
        EXPECT_FLOAT_EQ (x, c.snappedX) << c.x << (c.held ? " with S" : " without S");
        EXPECT_FLOAT_EQ (y, 0.5f);
    }
}

TEST (RoomDrawing, ATrajectoryCurveIsOrangeForItsFirstPointsUpToAnEndMark)
{
    struct Case
    {
        int endAt; // −1: none
        int orange, redStart;
    };

    for (const auto& c : { Case { -1, 10, 9 }, Case { 0, 0, 0 }, Case { 4, 4, 3 }, Case { 1, 1, 0 }, Case { 12, 10, 9 } })
    {
        // The case with its mark at 12 needs curveSize to be above 12.
        std::vector<TrajectoryPoint> curve ((size_t) TrajectoryStore::curveSize, TrajectoryPoint { 0.5f, 0.5f, 0.5f, 0.0f });

        if (c.endAt >= 0)
            curve[(size_t) c.endAt].end = 1.0f;

        // At most ten points are orange, fewer if an end mark comes sooner. Red starts on the last
        // orange point, so the two parts meet: a mark at 4 gives 4 orange points and red from 3.
        // With a mark at 0 both are 0.
        const auto parts = RoomDrawing::splitCurve (curve.data(), (int) curve.size());
        EXPECT_EQ (parts.orangeCount, c.orange) << c.endAt;
        EXPECT_EQ (parts.redStart, c.redStart) << c.endAt;
    }
}

TEST (RoomDrawing, CurveStripsBreakAtEndPointsWhichAreNotDrawn)
{
    struct Case
    {
        std::vector<float> ends;
        std::vector<std::pair<int, int>> strips;
    };

    // A strip runs from its first point up to, but not including, its end: a mark at 2 of five
    // points gives 0 to 2 and 3 to 5. Neighbouring marks give no empty strip, a single point
    // between marks is still a strip, and 0.5 already counts as a mark.
    for (const auto& c : { Case { {}, {} },
                           Case { { 0, 0, 0 }, { { 0, 3 } } },
                           Case { { 0, 0, 1, 0, 0 }, { { 0, 2 }, { 3, 5 } } },
                           Case { { 1, 0, 0, 1 }, { { 1, 3 } } },
                           Case { { 0, 1, 1, 0 }, { { 0, 1 }, { 3, 4 } } },
                           Case { { 0.5f, 0 }, { { 1, 2 } } } })
    {
        std::vector<TrajectoryPoint> points;

        for (auto end : c.ends)
            points.push_back ({ 0.5f, 0.5f, 0.5f, end });

        std::vector<std::pair<int, int>> strips;
        RoomDrawing::forEachCurveStrip (points.data(), (int) points.size(), [&] (int first, int end)
                                        { strips.emplace_back (first, end); });
        EXPECT_EQ (strips, c.strips) << c.ends.size() << " points";
    }
}

TEST (EditLayout3DControl, TheSelectedSpeakerAloneCarriesItsNameAndCoordinates)
{
    BuiltInStore fixture;
    auto layout = makeLayout ({ { 0.1f, 0.1f, 0.1f }, { 0.9f, 0.1f, 0.1f }, { 0.5f, 0.9f, 0.5f } });
    layout.speakers[2].setName ("C", 31);
    putLayout (fixture.store, 4, layout);
    fixture.store.setCurrentLayout (4);

    EditLayout3DControl view;
    view.setLayoutStore (&fixture.store);
    EXPECT_EQ (view.getSpeakerCount(), 3);
    EXPECT_EQ (view.getLabelText (2), "3");

    view.selectedSpeaker = 2;
    // Labels count from 1 and show coordinates from -1 to 1: a stored 0.9 reads 2 × 0.9 - 1 =
    // 0.80, and 0.5 reads 0.00.
    EXPECT_EQ (juce::StringArray::fromLines (view.getLabelText (2)), juce::StringArray ({ "3: C", " x : 0.00", " y : 0.80", " z : 0.00" }));
    EXPECT_EQ (view.getLabelText (0), "1");

    view.displayAllInfos = true;
    EXPECT_EQ (view.getLabelText (0), "1: 1\n x : -0.80\n y : -0.80\n z : -0.80");
    EXPECT_EQ (view.getLabelText (3), "") << "beyond the count";

    EXPECT_TRUE (view.keyPressed (juce::KeyPress ('M'))) << "the magnet's key is used";
    // Returning false lets JUCE offer the key to the parent components, which is how Escape can
    // get past the view.
    EXPECT_FALSE (view.keyPressed (juce::KeyPress ('C')));
    EXPECT_FALSE (view.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}
