/*
 * Drives the trajectory editor panel without a window by calling its listener callbacks directly,
 * with action messages such as "Selected 4", buttons and changed fields. An Editor gives the panel
 * copies of the built-in slots, a test selects a slot by index or as a fraction of 31, acts, and
 * then reads both the controls and the stored record. The selected slot is at once the edited one,
 * the list's current row and trajectory A, so a change made through one shows up in the others.
 * Stored coordinates run from 0 to 1 and shown ones from -1 to 1, so shown = 2 × stored − 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "EditorTestSupport.h"
#include "TrajectoryTestSupport.h"
#include "editors/EditTrajectory3DComponent.h"

namespace
{
/** A trajectory editor over the built-in trajectories and layouts, with
    recorded menus and boxes and keys a test holds. */
struct Editor
{
    // The members are constructed before this body runs, so the panel already exists and takes its
    // slots from the two source stores.
    Editor()
    {
        panel->copyTrajectoriesFrom (*effect);
        panel->copyLayoutsFrom (effectLayouts.store);
    }

    TrajectoryStore& store() { return panel->getTrajectories(); }
    const TrajectoryRecord& slot (int i) { return store().getTrajectoryRecord (i); }

    /** Puts the record into the slot and edits it. */
    void edit (int i, const TrajectoryRecord& r)
    {
        // The store is written without the panel taking part, so the slot is selected afterwards
        // for the panel to take up the new record.
        store().setTrajectoryRecord (i, r);
        panel->setEditedSlot (i);
    }

    // Imitates a step made on a number field: the code has to be on the field before the callback,
    // which receives only the field. A code of 1 steps up and -1 down, by 0.1 in shown units or by
    // 0.01 with Ctrl held.
    void gesture (MyJuceLabel& field, float code)
    {
        field.gestureCode = code;
        panel->changeListenerCallback (&field);
    }

    std::unique_ptr<TrajectoryStore> effect = makeStore();
    BuiltInStore effectLayouts;
    ScratchFolder panelFolder;
    HeldKeys keys;
    RecordingMenuPresenter menus;
    RecordingPrompts prompts;
    // Declared last because it needs the scratch folder when constructed. Members are destroyed in
    // reverse order, so the panel also goes before the keys, menus and prompts.
    std::unique_ptr<EditTrajectory3DComponent> panel = std::make_unique<EditTrajectory3DComponent> (panelFolder.folder);
};

// Compares bytes rather than values, so a match has to be exact to the bit: 0.0f and -0.0f count
// as different. Tests that allow for rounding use expectPoint instead.
bool sameRecord (const TrajectoryRecord& a, const TrajectoryRecord& b)
{
    return std::memcmp (&a, &b, sizeof (TrajectoryRecord)) == 0;
}

} // namespace

// The four cases pair closed and open with editable and not editable, so neither property can
// stand in for the other. Records of 5 and 2 points enable the point controls, while those of 199
// and 1000 disable them.
TEST (EditTrajectory3DComponent, ShowsTheEffectsSlotAsTrajectoryAWithPointsOnlyUpTo64)
{
    struct Case
    {
        int slot;
        const char* name;
        bool closed, editable;
        int points;
    };

    for (const auto& c : { Case { 2, "Square", true, true, 5 }, Case { 4, "Spiral", false, false, 1000 }, Case { 1, "Circle", true, false, 199 }, Case { 5, "Central Point", false, true, 2 } })
    {
        Editor e;
        // The slot arrives as a fraction of the last index, 31: slot 2 is 2/31, about 0.065, and
        // 1.0 would be slot 31.
        e.panel->selectTrajectory ((float) c.slot / 31.0f);
        EXPECT_EQ (e.panel->getEditedSlot(), c.slot) << c.name;
        EXPECT_EQ (e.store().getTrajectoryA(), c.slot);
        EXPECT_EQ (e.panel->trajectoryList.currentRow, c.slot);
        EXPECT_TRUE (e.panel->trajectoryList.listBox.isRowSelected (c.slot));
        EXPECT_EQ (e.panel->nameField.getText(), c.name);
        EXPECT_EQ (e.panel->closedToggle.getToggleState(), c.closed);
        EXPECT_EQ (e.panel->orderSlider.getValue(), 0.5) << "order 0, or none";
        EXPECT_EQ (e.panel->view.getPointCount(), c.points);

        // The list type is spelled out because the controls are of different classes, from which
        // no common element type could be deduced.
        for (auto* control : std::initializer_list<juce::Component*> { &e.panel->pointFrame, &e.panel->pointNumber, &e.panel->xField, &e.panel->yField, &e.panel->zField, &e.panel->addPointButton, &e.panel->deletePointButton })
            EXPECT_EQ (control->isEnabled(), c.editable) << c.name << ": " << control->getName();
    }

    Editor e;
    e.panel->selectTrajectory (2.0f / 31.0f);
    // The panel numbers points from 1, whereas getSelectedPoint and the "Selected" messages count
    // from 0.
    EXPECT_EQ (e.panel->pointNumber.getText(), "1");
    EXPECT_EQ (e.panel->xField.getText(), "0.00") << "point 0 of the square, (0.5, 0.9)";
    // The stored 0.9 is shown as 2 × 0.9 − 1 = 0.80, always with two decimals here, and the middle
    // of the room reads 0.00.
    EXPECT_EQ (e.panel->yField.getText(), "0.80");
    EXPECT_EQ (e.panel->zField.getText(), "0.00");

    // The order slider writes the slot's order and rebuilds its curve.
    e.panel->orderSlider.setSliderValue (0.75, true, true);
    // The slider's middle, 0.5, stands for order 0, and 0.75 for 2 × 0.75 − 1 = 0.5. Reading the
    // slider back gives the same 0.75.
    EXPECT_FLOAT_EQ (e.slot (2).getOrder(), 0.5f);
    EXPECT_FLOAT_EQ (e.store().getOrder(), 0.5f) << "the curve was built with it";
    EXPECT_EQ (e.panel->orderSlider.getValue(), 0.75);

    // The synchronous notification runs the panel's handler before the call returns, so the record
    // can be checked on the next line.
    e.panel->closedToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (e.slot (2).isClosed());
}

// Typed text and steps take the same way: shown value to stored value, held to 0 to 1, then
// written back to the field. The field therefore shows what was stored and not what was typed.
TEST (EditTrajectory3DComponent, TypedAndSteppedCoordinatesAreHeldToTheRoom)
{
    Editor e;
    e.panel->selectTrajectory (2.0f / 31.0f);
    e.panel->actionListenerCallback ("Selected 1"); // (0.9, 0.9)

    struct Case
    {
        const char* typed;
        float stored;
        const char* shown;
    };

    // "2" and "-3" lie outside -1 to 1 and end at the walls, 1 and 0. "0.5" is stored as (0.5 + 1)
    // / 2 = 0.75, and "abc" counts as 0, the middle of the room, rather than being refused.
    for (const auto& c : { Case { "2", 1.0f, "1.00" }, Case { "-3", 0.0f, "-1.00" }, Case { "0.5", 0.75f, "0.50" }, Case { "abc", 0.5f, "0.00" } })
    {
        e.panel->xField.setText (c.typed, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (e.slot (2).points[1].x, c.stored) << c.typed;
        EXPECT_EQ (e.panel->xField.getText(), c.shown) << c.typed;
        EXPECT_FLOAT_EQ (e.slot (2).points[1].y, 0.9f) << "the other fields keep their coordinates";
    }

    EXPECT_FLOAT_EQ (e.slot (2).points[0].x, 0.5f) << "only the selected point";

    // The z of the square is 0.5, shown as 0.00. One step up makes it 0.10, which adds half of
    // that, 0.05, to the stored value.
    e.gesture (e.panel->zField, 1.0f);
    EXPECT_EQ (e.panel->zField.getText(), "0.10");
    EXPECT_FLOAT_EQ (e.slot (2).points[1].z, 0.55f);
    // The first flag is Ctrl, and the third, used by the pad tests, is Shift. The fine step of
    // 0.01 shown is 0.005 stored, so 0.55 becomes 0.545.
    e.keys.hold (true, false, false);
    e.gesture (e.panel->zField, -1.0f);
    EXPECT_FLOAT_EQ (e.slot (2).points[1].z, 0.545f) << "Ctrl steps by 0.01";

    e.panel->nameField.setText ("Renamed", juce::sendNotificationSync);
    EXPECT_EQ (e.store().getTrajectoryName (2), "Renamed");
}

// The limit for a selection is the record's current count, not the number of points a record could
// hold. The selected index is kept when points are deleted, so it can come to equal the count.
TEST (EditTrajectory3DComponent, SelectionsOutsideTheLivePointsAreIgnoredAndDeleteStopsThere)
{
    Editor e;
    e.panel->selectTrajectory (2.0f / 31.0f);
    const auto square = e.slot (2);

    e.panel->actionListenerCallback ("Selected 4");
    EXPECT_EQ (e.panel->getSelectedPoint(), 4);
    EXPECT_EQ (e.panel->pointNumber.getText(), "5");
    EXPECT_EQ (e.panel->xField.getText(), "-0.80") << "(0.1, 0.9)";

    // The square has indices 0 to 4, so 5 is the first one refused. The last two messages carry no
    // number and must not be taken for point 0, which would move the selection.
    for (const auto* message : { "Selected 5", "Selected -1", "Selected 40", "Selected", "Selected x" })
    {
        e.panel->actionListenerCallback (message);
        EXPECT_EQ (e.panel->getSelectedPoint(), 4) << message;
    }

    // The last point goes; the selection then names none, and a second
    // Delete keeps the four that are left.
    e.panel->buttonClicked (&e.panel->deletePointButton);
    EXPECT_EQ (e.slot (2).count, 4);
    EXPECT_EQ (e.panel->view.getPointCount(), 4);
    e.panel->buttonClicked (&e.panel->deletePointButton);
    EXPECT_EQ (e.slot (2).count, 4);

    // Two presses of Delete must not have eaten into the points before the selected one.
    for (int i = 0; i < 4; ++i)
        expectPoint (e.slot (2).points[i], square.points[i].x, square.points[i].y, square.points[i].z, "the first four stay");

    // Adding raises the count to 5, so the kept index 4 is valid again and now names the new
    // point.
    e.panel->buttonClicked (&e.panel->addPointButton);
    EXPECT_EQ (e.slot (2).count, 5);
    expectPoint (e.slot (2).points[4], 0.5f, 0.5f, 0.5f, "a new point at the centre");
    EXPECT_EQ (e.panel->getSelectedPoint(), 4) << "the selection stays";

    // A press of Add Point does nothing; it acts on the release.
    e.panel->addPointButton.setState (juce::Button::buttonDown);
    // The handler looks at the button's state: the calls above came with the button up and took
    // effect, while this one comes with it held down and has to leave the count at 5.
    e.panel->buttonClicked (&e.panel->addPointButton);
    EXPECT_EQ (e.slot (2).count, 5);
}

// A drag takes the edited slot out and closes the gap, so with 3 dropped on 7 the slots 4 to 7
// move down to 3 to 6. A copy overwrites slot 7 alone. Both then edit the destination.
TEST (EditTrajectory3DComponent, DropsMoveOrCopyTheEditedSlotOntoTheRow)
{
    for (const auto* message : { "Drag 7", "Copy 7" })
    {
        Editor e;
        // Gives slot 4 a name of its own, so that the move to slot 3 can be seen in the names as
        // well as in the records.
        e.store().setTrajectoryName (4, "Four");
        // The message names only the row dropped on; the source is whichever slot is being edited.
        e.panel->setEditedSlot (3);
        Slots before (e.store());
        std::vector<TrajectoryRecord> records;

        // Slots 0 to 7 suffice, as a drag from 3 to 7 touches none beyond them. They are copied
        // because the store is about to overwrite its own.
        for (int i = 0; i < 8; ++i)
            records.push_back (e.slot (i));

        e.panel->actionListenerCallback (message);
        EXPECT_TRUE (sameRecord (e.slot (7), records[3])) << message;
        EXPECT_EQ (e.store().getTrajectoryName (7), "Star");
        EXPECT_EQ (e.panel->getEditedSlot(), 7);
        EXPECT_EQ (e.store().getTrajectoryA(), 7);
        EXPECT_EQ (e.panel->trajectoryList.currentRow, 7);

        if (juce::String (message).startsWith ("Copy"))
        {
            EXPECT_TRUE (sameRecord (e.slot (3), records[3])) << "a copy keeps the source";
            EXPECT_TRUE (sameRecord (e.slot (4), records[4]));
        }
        else
        {
            for (int i = 3; i < 7; ++i)
                EXPECT_TRUE (sameRecord (e.slot (i), records[(size_t) i + 1])) << "slot " << i + 1 << " moves to " << i;

            EXPECT_EQ (e.store().getTrajectoryName (3), "Four");
        }

        const Slots after (e.store());

        // Row 32 is one past the last slot, -1 lies before the first, "Drag" lacks a row and the
        // last message is unknown. Each must leave both the store and the edited slot alone.
        for (const auto* refused : { "Drag 32", "Copy -1", "Drag", "SomethingElse 1" })
        {
            e.panel->actionListenerCallback (refused);
            EXPECT_TRUE (Slots (e.store()) == after) << refused;
            EXPECT_EQ (e.panel->getEditedSlot(), 7) << refused;
        }
    }
}

// Pad messages carry the movement since the last one in pixels, x then y, followed by a flag. One
// pixel counts for 0.01: a shift of 0.01, a factor changed by 0.01 or a turn of 0.01 radians.
TEST (EditTrajectory3DComponent, PadsScaleTurnAndMoveTrajectoryA)
{
    Editor e;
    e.panel->setEditedSlot (10);
    // The two points lie 0.1 either side of the middle on all three axes, so scaling about the
    // centre moves them by the same amount on every axis.
    const auto pair = makeRecord ({ { 0.4f, 0.4f, 0.4f, 0.0f }, { 0.6f, 0.6f, 0.6f, 0.0f } }, false);
    e.edit (10, pair);

    // The messages are built from the pads' own names, by which the panel tells them apart. The
    // size pad has a cursor of its own, up and down only, and the end message has to restore the
    // normal one.
    for (auto* pad : { &e.panel->sizePad, &e.panel->rotatePad, &e.panel->translatePad })
    {
        e.panel->actionListenerCallback (pad->getName() + " StartDragXYControler");
        EXPECT_EQ (pad->getMouseCursor(), juce::MouseCursor (pad == &e.panel->sizePad ? juce::MouseCursor::UpDownResizeCursor : juce::MouseCursor::UpDownLeftRightResizeCursor));
        e.panel->actionListenerCallback (pad->getName() + " EndDragXYControler");
        EXPECT_EQ (pad->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    }

    EXPECT_TRUE (sameRecord (e.slot (10), pair)) << "no start or end message moves the trajectory";

    // Size steps of dy −10 scale by 1.1 about the centre taken at the start.
    struct SizeCase
    {
        std::vector<int> keys;
        bool x, y, z;
    };

    // Without a key all axes scale. W picks x, H picks z and D picks y; with several held, D goes
    // before H and H before W, so W, H and D together scale y alone.
    for (const auto& c : { SizeCase { {}, true, true, true }, SizeCase { { 'W' }, true, false, false }, SizeCase { { 'H' }, false, false, true }, SizeCase { { 'D' }, false, true, false }, SizeCase { { 'W', 'H', 'D' }, false, true, false }, SizeCase { { 'W', 'H' }, false, false, true } })
    {
        e.edit (10, pair);
        e.panel->actionListenerCallback ("SizeControl StartDragXYControler");

        for (auto key : c.keys)
            e.keys.holdKey (key, true);

        e.panel->actionListenerCallback ("SizeControl XYControler 0 -10 0");

        for (auto key : c.keys)
            e.keys.holdKey (key, false);

        // A step of -10 gives the factor 1.1, which takes the 0.1 from the centre to 0.11 and the
        // point to 0.61. An axis that is left out stays at 0.6.
        const auto big = 0.5f + 0.1f * 1.1f;
        expectPoint (e.slot (10).points[1], c.x ? big : 0.6f, c.y ? big : 0.6f, c.z ? big : 0.6f, "size step");
    }

    // Steps multiply: 10 pixels down, then 10 up, leave 0.9 × 1.1 of the size.
    e.edit (10, pair);
    e.panel->actionListenerCallback ("SizeControl StartDragXYControler");
    e.panel->actionListenerCallback ("SizeControl XYControler 0 10 0");
    e.panel->actionListenerCallback ("SizeControl XYControler 0 -10 0");
    EXPECT_NEAR (e.slot (10).points[1].x - e.slot (10).points[0].x, 0.2f * 0.99f, 1.0e-5f);

    struct MoveCase
    {
        const char* message;
        bool shift;
        float dy, dz;
    };

    // Pixels count downwards, so dy of -20 raises the value by 0.2. It goes to y, or to z when
    // Shift is held or the last number is 1; dx moves x in either case.
    for (const auto& c : { MoveCase { "TranslateControl XYControler 5 -20 0", false, 0.2f, 0.0f },
                           MoveCase { "TranslateControl XYControler 0 -20 0", true, 0.0f, 0.2f },
                           MoveCase { "TranslateControl XYControler 5 -20 1", false, 0.0f, 0.2f } })
    {
        e.edit (10, pair);
        e.keys.hold (false, false, c.shift);
        // No start message is sent first: each step of a move is added to the record as it stands.
        e.panel->actionListenerCallback (c.message);
        e.keys.releaseAll();
        const auto dx = juce::String (c.message).contains (" 5 ") ? 0.05f : 0.0f;
        expectPoint (e.slot (10).points[0], 0.4f + dx, 0.4f + c.dy, 0.4f + c.dz, c.message);
    }

    e.edit (10, makeRecord ({ { 0.4f, 0.5f, 0.5f, 0.0f }, { 0.6f, 0.5f, 0.5f, 0.0f } }, false));
    e.panel->actionListenerCallback ("RotateControl StartDragXYControler");
    // 157 pixels turn by 1.57 radians, just under a quarter, and the final 1 selects the x-y
    // plane. The point at (0.4, 0.5) ends up near (0.5, 0.4), with z unchanged.
    e.panel->actionListenerCallback ("RotateControl XYControler 157 0 1");
    expectPoint (e.slot (10).points[0], 0.5f - 0.1f * std::cos (1.57f), 0.5f - 0.1f * std::sin (1.57f), 0.5f, "a quarter turn in the x-y plane");
    EXPECT_EQ (e.panel->xField.getText(), EditTrajectory3DControl::coordinateText (e.slot (10).points[0].x)) << "the fields follow";
}

TEST (EditTrajectory3DComponent, KeysMoveTrajectoryAAndLeaveTheRestToTheDialog)
{
    Editor e;
    e.panel->selectTrajectory (2.0f / 31.0f);
    const auto square = e.slot (2);

    // An arrow key moves by 0.01 in stored units, which the field shows as 0.02. With Shift, the
    // up key moves z in place of y.
    EXPECT_TRUE (e.panel->keyPressed (juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_FLOAT_EQ (e.slot (2).points[0].z, 0.51f);
    EXPECT_EQ (e.panel->zField.getText(), "0.02");
    EXPECT_TRUE (e.panel->keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FLOAT_EQ (e.slot (2).points[0].x, 0.49f);
    EXPECT_TRUE (e.panel->keyPressed (juce::KeyPress ('c')));
    const auto centre = e.store().computeCentre (2);
    expectPoint (centre, 0.5f, 0.5f, 0.5f, "centred");
    // Only z and x were moved before centring, so the y shift can be worked out from the square as
    // it was at the start.
    EXPECT_FLOAT_EQ (e.slot (2).points[0].y, square.points[0].y + 0.5f - PointGeometry::centreOf (square.points, 5).y);

    // Returning false tells JUCE that the key was not used, so it is offered to the parent
    // components.
    EXPECT_FALSE (e.panel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "Escape goes on to the dialog";
    EXPECT_FALSE (e.panel->keyPressed (juce::KeyPress ('X')));
}

// The points come from the layout selected in the panel, and the name comes with them. The button
// follows the Show Speakers toggle, but trajectoryFromSpeakers itself is called directly here.
TEST (EditTrajectory3DComponent, TheSpeakersOfTheLayoutShownGiveAClosedTrajectory)
{
    Editor e;
    e.panel->selectLayout (3.0f / 31.0f); // "5 Channels"
    EXPECT_EQ (e.panel->getLayoutIndex(), 3);
    EXPECT_EQ (e.panel->layoutChooser.getText(), "5 Channels");
    EXPECT_EQ (e.panel->getLayouts().currentLayout.count, 5);
    EXPECT_FALSE (e.panel->fromSpeakersButton.isEnabled()) << "until Show Speakers is on";

    e.panel->showSpeakersToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (e.panel->fromSpeakersButton.isEnabled());
    EXPECT_TRUE (e.panel->view.showSpeakers);

    e.panel->setEditedSlot (9);
    e.panel->trajectoryFromSpeakers();
    const auto& r = e.slot (9);
    const auto& layout = e.panel->getLayouts().getLayout (3);
    ASSERT_EQ (r.count, 5);
    EXPECT_TRUE (r.isClosed());
    // The record holds an explicit order of 0, which differs from carrying none although the
    // slider shows 0.5 for both.
    EXPECT_TRUE (r.carriesOrder());
    EXPECT_EQ (r.getOrder(), 0.0f);

    for (int i = 0; i < 5; ++i)
    {
        expectPoint (r.points[i], layout.speakers[i].x, layout.speakers[i].y, layout.speakers[i].z, "at the speaker");
        EXPECT_EQ (r.points[i].end, 0.0f);
    }

    EXPECT_EQ (e.store().getTrajectoryName (9), "5 Channels");
    EXPECT_EQ (e.panel->nameField.getText(), "5 Channels");
    EXPECT_TRUE (e.panel->xField.isEnabled());

    // A layout without speakers gives no trajectory of none.
    putLayout (e.panel->getLayouts(), 12, makeLayout ({}));
    // Layout 12 has just been emptied, so there is nothing to make points from, and the edited
    // slot 9 has to keep the trajectory it got above.
    e.panel->selectLayout (12.0f / 31.0f);
    const Slots before (e.store());
    e.panel->trajectoryFromSpeakers();
    EXPECT_TRUE (Slots (e.store()) == before);

    e.panel->showSpeakersToggle.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (e.panel->fromSpeakersButton.isEnabled());
}

// Reset covers all the slots and not just the edited one, which is why slot 7 is changed too
// although slot 2 is selected.
TEST (EditTrajectory3DComponent, ResetPutsTheBuiltInShapesBackAndTheTogglesSetTheView)
{
    Editor e;
    e.panel->selectTrajectory (2.0f / 31.0f);
    e.store().setTrajectoryName (2, "Edited");
    e.store().setTrajectoryRecord (7, spiralOf (40));
    e.panel->buttonClicked (&e.panel->resetButton);
    EXPECT_EQ (e.store().getTrajectoryName (2), "Square");
    EXPECT_EQ (e.panel->nameField.getText(), "Square");
    EXPECT_EQ (e.slot (7).count, 2) << "\"Empty\" again";

    struct Case
    {
        juce::ToggleButton& toggle;
        // A pointer to member lets one loop read a different flag of the view for each toggle.
        bool EditTrajectory3DControl::*flag;
    };

    for (const auto& c : { Case { e.panel->trajectoryToggle, &EditTrajectory3DControl::showCurveProjections }, Case { e.panel->pointsToggle, &EditTrajectory3DControl::showPointMarks }, Case { e.panel->speakersToggle, &EditTrajectory3DControl::showSpeakerMarks } })
    {
        c.toggle.setToggleState (true, juce::sendNotificationSync);
        EXPECT_TRUE (e.panel->view.*c.flag) << c.toggle.getName();
        c.toggle.setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (e.panel->view.*c.flag) << c.toggle.getName();
    }
}
