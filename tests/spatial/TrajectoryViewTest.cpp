/*
 * Drives an EditTrajectory3DControl in a window with scripted mouse and keys, then checks its
 * pixels, selection, messages and the stored record. A ShownView puts a record into slot 10,
 * selects it as trajectory A and refreshes the view. Tests that look at the screen call
 * waitForFrame() first, since it fills the picture and the shot that screenOf() and the pixel
 * checks read. Drags and commits go through the view into slot 10, where the tests read the
 * result. Small records show spheres that can be picked; those of 65 points or more show a bare
 * curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EditorTestSupport.h"
#include "RoomPictures.h"
#include "Snapshots.h"
#include "TrajectoryTestSupport.h"
#include "WindowPictures.h"
#include "layouts/LayoutStore.h"
#include "views/EditTrajectory3DControl.h"

namespace
{
/** Five speakers, the first beside the centre of the room. */
SpeakerLayout fiveSpeakers()
{
    // The first speaker is 0.12 from the centre in x, so a centre point dragged by 0.095 ends
    // 0.025 short of it, near enough for the S key to snap.
    return makeLayout ({ { 0.62f, 0.5f, 0.5f }, { 0.1f, 0.9f, 0.5f }, { 0.9f, 0.9f, 0.5f }, { 0.1f, 0.1f, 0.5f }, { 0.9f, 0.1f, 0.5f } });
}

/** Points 0..31 on a ring at the left, 32..39 in a row at the right. */
TrajectoryPoint fortyPoint (int i)
{
    // The row spans x 0.6 to 0.95 at height 0.8, apart from the ring, whose x ends at 0.5 and
    // whose height is 0.3.
    if (i >= 32)
        return { 0.6f + 0.05f * (float) (i - 32), 0.2f, 0.8f, 0.0f };

    const auto a = (float) i * juce::MathConstants<float>::twoPi / 32.0f;
    return { 0.3f + 0.2f * std::sin (a), 0.6f + 0.2f * std::cos (a), 0.3f, 0.0f };
}

TrajectoryRecord pointsOf (int first, int end)
{
    // The end is exclusive and the points are renumbered from 0: pointsOf (32, 40) holds point 32
    // at index 0.
    auto r = makeRecord ({}, false);

    for (int i = first; i < end; ++i)
        r.points[r.count++] = fortyPoint (i);

    return r;
}

/** A trajectory view on the display, showing slot 10 of its own store as
    trajectory A and a five-speaker layout. */
struct ShownView
{
    explicit ShownView (const TrajectoryRecord& r)
    {
        // The trajectory store is attached before show(), which refreshes the view from it. The
        // recorder is added last, which keeps messages sent during setup out of the tests.
        putLayout (layouts.store, 4, fiveSpeakers());
        layouts.store.setCurrentLayout (4);
        view.setTrajectoryStore (store.get());
        view.layoutStore = &layouts.store;
        show (r);
        window.addAndMakeVisible (view);
        view.setBounds (0, 0, 600, 400);
        view.addActionListener (&messages);
    }

    void show (const TrajectoryRecord& r)
    {
        // The slot is written before it is selected, and the view refreshes last, so that it sees
        // the new record. Tests also call this to swap records in a running view.
        store->setTrajectoryRecord (10, r);
        store->selectTrajectoryA (10, true);
        view.refreshPoints();
    }

    /** Waits for a frame that could pick n points and for the display to show it. */
    bool waitForFrame (size_t pickable, const std::function<bool (const juce::Image&)>& shows)
    {
        // Picture and shot are renewed on each try and the last pair is kept, so after a success
        // they describe the frame that passed. The predicate runs only once the count matches and
        // the shot is valid, which lets it call screenOf() itself.
        return pumpMessagesUntil ([&]
                                  {
                                      picture = view.getPicture();
                                      shot = pictureOfWindow (window);
                                      return picture.pickable == pickable && shot.isValid() && shows (shot); },
                                  10000);
    }

    juce::Point<float> screenOf (int item) const
    {
        // Dividing by the picture's scale turns its pixels into view coordinates. Points are
        // listed before speakers: with 40 points shown, item 32 is the first speaker, not point
        // 32.
        return (picture.positions[(size_t) item] / (double) picture.scale).toFloat();
    }

    const TrajectoryPoint& point (int i) const { return store->getTrajectoryRecord (10).points[i]; }

    // The view gets plain pointers to both stores, so they are declared before it and destroyed
    // after it.
    std::unique_ptr<TrajectoryStore> store = makeStore();
    BuiltInStore layouts;
    TestWindow window { 600, 400 };
    ScriptedMouse mouse { window };
    HeldKeys keys;
    RecordingMenuPresenter menus;
    EditTrajectory3DControl view;
    ActionRecorder messages;
    RoomView::Picture picture;
    juce::Image shot;
};
} // namespace

TEST (EditTrajectory3DControl, OfFortyPointsAllAreDrawnAndTheFirst32Picked)
{
    // The screen places of points 33 to 40, seen first as the points of a
    // record of their own.
    ShownView f (pointsOf (32, 40));
    // Builds a check that a lit pixel lies near each item from first to end - 1. The range is
    // copied but the fixture is held by reference, so the places come from the frame being tested.
    const auto litAt = [&f] (int first, int end)
    {
        return [&f, first, end] (const juce::Image& image)
        {
            for (int i = first; i < end; ++i)
                if (! anyNear (image, f.screenOf (i), 1, isLit))
                    return false;

            return true;
        };
    };

    ASSERT_TRUE (f.waitForFrame (8, litAt (0, 8)));
    std::vector<juce::Point<float>> farPoints;

    // Copied out because the next waitForFrame() replaces the picture, and the list for 40 points
    // has no places for the last eight.
    for (int i = 0; i < 8; ++i)
        farPoints.push_back (f.screenOf (i));

    f.show (pointsOf (0, 40));
    ASSERT_TRUE (f.waitForFrame (32, [&] (const juce::Image& image)
                                 {
                                     for (const auto& p : farPoints)
                                         if (! anyNear (image, p, 1, isLit))
                                             return false;

                                     return litAt (0, 32) (image); }))
        << "all 40 drawn";
    writeSnapshot (f.shot, "trajectory-view-40-points.png");
    EXPECT_EQ (f.picture.positions.size(), 32u + 5u) << "the first 32 points, then the speakers";

    for (const auto& p : farPoints)
        f.mouse.move (f.view, p);

    EXPECT_TRUE (f.messages.take().isEmpty()) << "points 33 to 40 are not picked";
    EXPECT_EQ (f.view.selectedPoint, -1);

    // A hover about 2.8 pixels off still picks the point. Messages count from 0, so the 32nd point
    // is announced as 31.
    f.mouse.move (f.view, f.screenOf (31) + juce::Point<float> (2.0f, -2.0f));
    EXPECT_EQ (f.messages.take(), juce::StringArray ({ "Selected 31" }));
    EXPECT_EQ (f.view.selectedPoint, 31);

    f.mouse.move (f.view, f.screenOf (31) + juce::Point<float> (5.0f, 0.0f));
    EXPECT_TRUE (f.messages.take().isEmpty());
    EXPECT_EQ (f.view.selectedPoint, 31) << "the selection stays";
}

TEST (EditTrajectory3DControl, OfSixtyFivePointsOnlyTheCurveIsDrawnAndAHoverSelectsNone)
{
    ShownView f (spiralOf (65));
    // A selection left over from earlier; after the hover below none may remain.
    f.view.selectedPoint = 3;
    f.view.refreshPoints();

    // Nothing can be picked, yet the list still holds 32 points and five speakers, so screenOf()
    // works for the checks that follow.
    ASSERT_TRUE (f.waitForFrame (0, [&f] (const juce::Image& image)
                                 { return f.picture.positions.size() == 32u + 5u && countPixels (image, isRed) > 200 && showsGrid (image); }))
        << "the curve drawn";
    writeSnapshot (f.shot, "trajectory-view-65-points.png");

    // Starts at 10 because the beginning of an unmarked curve is itself drawn in a colour that
    // isLit accepts.
    for (int i = 10; i < 32; ++i)
        EXPECT_FALSE (anyNear (f.shot, f.screenOf (i), 2, isLit)) << "no sphere at point " << i;

    f.mouse.move (f.view, f.screenOf (12));
    EXPECT_TRUE (f.messages.take().isEmpty());
    EXPECT_EQ (f.view.selectedPoint, -1);

    // Nor does a drag move a point of such a record.
    const auto before = f.store->getTrajectoryRecord (10);
    // Set by hand, so that the drag has a selected point it could move.
    f.view.selectedPoint = 12;
    f.mouse.press (f.view, { 100, 100 });
    f.mouse.drag (f.view, { 140, 60 });
    f.mouse.release (f.view, { 140, 60 });
    EXPECT_EQ (std::memcmp (&before, &f.store->getTrajectoryRecord (10), sizeof (TrajectoryRecord)), 0);
}

TEST (EditTrajectory3DControl, DragsMoveTheSelectedPointWithinItsMarginAndSnap)
{
    struct Case
    {
        const char* name;
        bool shift, rightButton, magnet, speakerKey, speakersShown;
        // In pixels, with y downwards; in this view 40 pixels are 0.1 of the room.
        juce::Point<float> by;
        float x, y, z; // from (0.5, 0.5, 0.5)
    };

    // −2000 pixels mean −5 in x and +5 in y, held to −1 and 2. 38 pixels lead to 0.595, which S
    // pulls onto the speaker at 0.62 and M rounds to 0.6; with both held, M wins.
    for (const auto& c : { Case { "plain: depth", false, false, false, false, false, { 0, -40 }, 0.5f, 0.6f, 0.5f },
                           Case { "Shift: height", true, false, false, false, false, { 0, -40 }, 0.5f, 0.5f, 0.6f },
                           Case { "right button: height", false, true, false, false, false, { 0, -40 }, 0.5f, 0.5f, 0.6f },
                           Case { "held to -1..2", false, false, false, false, false, { -2000, -2000 }, -1.0f, 2.0f, 0.5f },
                           Case { "held to -1..2 upwards", true, false, false, false, false, { 2000, 2000 }, 2.0f, 0.5f, -1.0f },
                           Case { "S onto the speaker", false, false, false, true, true, { 38, 0 }, 0.62f, 0.5f, 0.5f },
                           Case { "S without speakers shown", false, false, false, true, false, { 38, 0 }, 0.595f, 0.5f, 0.5f },
                           Case { "M and S: tenths alone", false, false, true, true, true, { 38, 0 }, 0.6f, 0.5f, 0.5f } })
    {
        ShownView f (makeRecord ({ xy (0.2f, 0.2f), xy (0.8f, 0.2f), { 0.5f, 0.5f, 0.5f, 0.0f } }, false));
        f.view.showSpeakers = c.speakersShown;
        f.view.selectedPoint = 2;
        f.keys.hold (false, false, c.shift);
        f.keys.holdKey ('M', c.magnet);
        f.keys.holdKey ('S', c.speakerKey);

        const juce::Point<float> from (100, 350);
        f.mouse.press (f.view, from, c.rightButton);
        // The distance counts from the press, not from the last snapped place. With M, two halves
        // of 0.0475 added one by one would each round back to 0.5, while the whole 0.095 gives
        // 0.6.
        f.mouse.drag (f.view, from + c.by * 0.5f);
        f.mouse.drag (f.view, from + c.by);
        f.mouse.release (f.view, from + c.by);

        expectPoint (f.point (2), c.x, c.y, c.z, c.name);
        EXPECT_EQ (f.messages.take(), juce::StringArray ({ "Selected 2", "Selected 2" })) << c.name;
        // A right-button drag moves the point and still opens the menu, once per gesture.
        EXPECT_EQ (f.menus.menusShown, c.rightButton ? 1 : 0) << c.name;
    }

    // Labels count from the centre in half rooms, (v - 0.5) * 2: −1 becomes −3, 2 becomes 3 and
    // 0.5 becomes 0.
    EXPECT_EQ (EditTrajectory3DControl::pointLabelText ({ -1.0f, 2.0f, 0.5f, 0.0f }), "-3.00\n y : 3.00\n z : 0.00");

    // With Alt or Ctrl the drag moves the camera, not the point.
    for (const auto ctrl : { true, false })
    {
        ShownView f (makeRecord ({ xy (0.2f, 0.2f), xy (0.5f, 0.5f) }, false));
        f.view.selectedPoint = 1;
        f.keys.hold (ctrl, ! ctrl, false);
        f.mouse.press (f.view, { 100, 350 });
        f.mouse.drag (f.view, { 150, 330 });
        f.mouse.release (f.view, { 150, 330 });
        expectPoint (f.point (1), 0.5f, 0.5f, 0.5f, ctrl ? "Ctrl" : "Alt");
        EXPECT_TRUE (f.messages.take().isEmpty());

        const auto preset = RoomViewCamera::preset (RoomViewCamera::Preset::threeD);
        // Ctrl shows in the camera's rotation and Alt in its eye position, so the field compared
        // depends on the key.
        EXPECT_NE (ctrl ? f.view.camera.rotationZ : f.view.camera.eyeX, ctrl ? preset.rotationZ : preset.eyeX);
    }
}

TEST (EditTrajectory3DControl, ADoubleClickArmsTheCurveAsPointsWhichReturnStoresAndEscapeDrops)
{
    ShownView f (makeRecord ({ xy (0.2f, 0.2f), xy (0.8f, 0.2f), xy (0.8f, 0.8f), xy (0.2f, 0.8f) }, true));
    const auto square = f.store->getTrajectoryRecord (10);
    // Copied before any commit, so that the expected points do not depend on what the store builds
    // afterwards.
    std::vector<TrajectoryPoint> curve (f.store->getCurveA(), f.store->getCurveA() + TrajectoryStore::curveSize);
    const juce::Point<float> away (30, 380);
    // Key presses go to the component with the keyboard focus, so the view needs it before the
    // first key.
    f.view.grabKeyboardFocus();

    f.mouse.doubleClick (f.view, away);
    EXPECT_TRUE (f.view.isCommitArmed());
    f.mouse.key (juce::KeyPress ('X'));
    EXPECT_TRUE (f.view.isCommitArmed()) << "another key leaves it armed";
    f.mouse.key (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (f.view.isCommitArmed());
    EXPECT_EQ (std::memcmp (&square, &f.store->getTrajectoryRecord (10), sizeof (TrajectoryRecord)), 0) << "Escape stores nothing";

    for (const auto* way : { "Return", "second double-click" })
    {
        // The first way leaves 1024 points in the slot, so the four-point record is put back
        // before the second.
        f.show (square);
        f.mouse.doubleClick (f.view, away);
        ASSERT_TRUE (f.view.isCommitArmed()) << way;

        if (juce::String (way) == "Return")
            f.mouse.key (juce::KeyPress (juce::KeyPress::returnKey));
        else
            f.mouse.doubleClick (f.view, away);

        EXPECT_FALSE (f.view.isCommitArmed()) << way;
        const auto& r = f.store->getTrajectoryRecord (10);
        ASSERT_EQ (r.count, 1024) << way;
        EXPECT_TRUE (r.isClosed());
        EXPECT_EQ (std::memcmp (r.points, curve.data(), sizeof (r.points)), 0) << way << ": the points of curve A";
        EXPECT_EQ (f.view.getPointCount(), 1024);
    }

    // Returning false tells JUCE that the key was not used, so it is offered to the parent
    // component.
    EXPECT_FALSE (f.view.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))) << "not armed: the key goes on";
}

TEST (EditTrajectory3DControl, AFirstPointWithAnEndMarkDrawsNoOrange)
{
    for (const auto marked : { false, true })
    {
        auto r = spiralOf (80); // no spheres: only the curve's colours
        r.points[0].end = marked ? 1.0f : 0.0f;
        ShownView f (r);
        // A missing colour cannot be waited for, since a frame without the curve lacks it too. The
        // marked case therefore waits for the red curve, and the check below uses that same shot.
        ASSERT_TRUE (f.waitForFrame (0, [&] (const juce::Image& image)
                                     { return countPixels (image, isRed) > 200 && (marked || countPixels (image, isLit) > 0); }));
        EXPECT_EQ (countPixels (f.shot, isLit) > 0, ! marked) << (marked ? "end-marked: red from point 0" : "orange through the first points");
    }
}

TEST (EditTrajectory3DControl, ItsMenuSetsThePresets)
{
    ShownView f (spiralOf (10));
    f.mouse.click (f.view, { 50, 50 }, true);
    ASSERT_TRUE (f.menus.isOpen());

    std::vector<std::pair<int, juce::String>> items;

    for (const auto& item : f.menus.items())
        items.emplace_back (item.id, item.text);

    // The ids are checked along with the texts because a choice is made by id, as with 5 below.
    EXPECT_EQ (items, (std::vector<std::pair<int, juce::String>> { { 5, "Top view" }, { 6, "Front view" }, { 10, "3D view" } }));

    f.menus.choose (5);
    const auto top = RoomViewCamera::preset (RoomViewCamera::Preset::top);
    // Compared byte for byte, so the whole camera must match the preset, not just its eye
    // position.
    EXPECT_EQ (std::memcmp (&f.view.camera, &top, sizeof (top)), 0);
}
