#include <gtest/gtest.h>

#include <cmath>

#include "EditorTestSupport.h"
#include "editors/EditLayout3DComponent.h"

namespace
{
/** A layout editor over the built-in bank, with recorded menus and boxes
    and keys a test holds. */
struct Editor
{
    // The channel count is set first, so the panel copies a store already set up for 8 channels.
    Editor()
    {
        effectStore.store.setNumChannels (8);
        panel.copyLayoutsFrom (effectStore.store);
    }

    LayoutStore& layouts() { return panel.getLayouts(); }
    const SpeakerLayout& slot (int i) { return layouts().getLayout (i); }
    Speaker& current (int i) { return layouts().currentLayout.speakers[i]; }

    /** A drag gesture code on a field, as the label reports it. */
    void gesture (MyJuceLabel& field, float code)
    {
        field.gestureCode = code;
        panel.changeListenerCallback (&field);
    }

    // Members are destroyed from the last up, so the panel goes first, while the recorders it may
    // call still stand.
    BuiltInStore effectStore;
    ScratchFolder panelFolder;
    HeldKeys keys;
    RecordingMenuPresenter menus;
    RecordingPrompts prompts;
    EditLayout3DComponent panel { panelFolder.folder };
};
} // namespace

TEST (EditLayout3DComponent, OpensOnTheEffectsSlotWhoseCountItKeeps)
{
    Editor e;
    EXPECT_EQ (e.panel.getEditedSlot(), 1) << "slot 1 of the default bank at first";
    EXPECT_EQ (e.panel.getWidth(), 800);
    EXPECT_EQ (e.panel.getHeight(), 600);

    expectOpenedOnActiveSlotFive (e.panel, e.prompts, "Centred Octo", 8);

    // Slot 7 is not the active one, so its count may change and no second notice appears.
    e.panel.setEditedSlot (7);
    e.panel.channelCountBox.setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ (e.prompts.notices.size(), 1u);
    EXPECT_EQ (e.slot (7).count, 4);
    EXPECT_EQ (e.layouts().getLayoutName (7), "Quadraphonic") << "a change by more than one rebuilds the slot";
    EXPECT_EQ (e.panel.nameField.getText(), "Quadraphonic");
    EXPECT_EQ (e.layouts().currentLayout.count, 4);
}

TEST (EditLayout3DComponent, AFallingCountTakesTheViewsSelectionOnlyWhenItFallsOutside)
{
    // From 8 speakers down to 4 the indices 0 to 3 remain: 6 falls back to 0, while 2 is kept.
    for (const auto selected : { 6, 2 })
    {
        Editor e;
        e.panel.setEditedSlot (4); // "Octophonic"
        e.panel.view.selectedSpeaker = selected;
        e.panel.channelCountBox.setValue (4.0, juce::sendNotificationSync);
        EXPECT_EQ (e.panel.view.selectedSpeaker, selected == 6 ? 0 : 2);
        EXPECT_EQ (e.panel.view.getSpeakerCount(), 4);
    }
}

TEST (EditLayout3DComponent, DropsMoveOrCopyTheEditedSlotOntoTheRow)
{
    for (const auto* message : { "Drag 6", "Copy 6" })
    {
        Editor e;
        e.panel.setEditedSlot (2);
        const auto dragged = speakerBytes (e.slot (2));
        const auto name = e.layouts().getLayoutName (2);
        const auto third = speakerBytes (e.slot (3));

        // Drag takes slot 2 out and puts it in at 6, so the old slot 3 ends up in slot 2; Copy
        // writes slot 6 and leaves slot 2 as it was.
        e.panel.actionListenerCallback (message);
        EXPECT_EQ (speakerBytes (e.slot (6)), dragged) << message;
        EXPECT_EQ (e.layouts().getLayoutName (6), name);
        EXPECT_EQ (e.panel.getEditedSlot(), 6);
        EXPECT_EQ (e.panel.layoutList.currentRow, 6);
        EXPECT_TRUE (e.panel.layoutList.listBox.isRowSelected (6));

        if (juce::String (message).startsWith ("Copy"))
            EXPECT_EQ (speakerBytes (e.slot (2)), dragged) << "a copy keeps the source";
        else
            EXPECT_EQ (speakerBytes (e.slot (2)), third) << "a move shifts the slots between up";
    }
}

TEST (EditLayout3DComponent, MessagesOutsideTheLiveLayoutOrTheSlotsAreIgnored)
{
    Editor e;
    e.panel.setEditedSlot (3); // five speakers
    const Slots before (e.layouts());

    e.panel.actionListenerCallback ("Selected 3");
    EXPECT_EQ (e.panel.getSelectedSpeaker(), 3);
    EXPECT_EQ (e.panel.speakerNumber.getText(), "4");
    EXPECT_EQ (e.panel.speakerNameField.getText(), "Right Surround");

    // Five speakers make 0 to 4 valid, so 5 is the first one too high; slots run to 31, which
    // makes 32 the same for drops. JUCE reads text without digits as 0, so "Selected x" has to be
    // told apart from a real number or speaker 0 would be chosen.
    for (const auto* message : { "Selected 5", "Selected -1", "Selected 70", "Selected", "Selected x", "Drag 32", "Copy -1", "Drag", "SomethingElse 1" })
    {
        e.panel.actionListenerCallback (message);
        EXPECT_EQ (e.panel.getSelectedSpeaker(), 3) << message;
        EXPECT_EQ (e.panel.getEditedSlot(), 3) << message;
    }

    EXPECT_TRUE (Slots (e.layouts()) == before);

    // The view's release stores the moved speakers under the name field's text.
    e.current (3).x = 0.25f;
    // Set without a notification, so the name can reach the slot only by way of the message below.
    e.panel.nameField.setText ("Moved", juce::dontSendNotification);
    e.panel.actionListenerCallback ("Speakers update");
    EXPECT_EQ (e.slot (3).speakers[3].x, 0.25f);
    EXPECT_EQ (e.layouts().getLayoutName (3), "Moved");
}

TEST (EditLayout3DComponent, PadsStartAndEndOnlySetCursorsAndStepsEditTheSlot)
{
    Editor e;
    e.panel.setEditedSlot (3);
    auto& store = e.layouts();
    expectPadStartsAndEndsMoveNothing (e.panel);

    // Size steps of dy −10: 1.1 about the centroid on the axes the keys choose.
    struct SizeCase
    {
        std::vector<int> keys;
        bool x, y, z;
    };

    // Of the held keys D wins over W and H and gives y, H wins over W and gives z, W alone gives
    // x, and with none held the three axes scale together.
    for (const auto& c : { SizeCase { {}, true, true, true }, SizeCase { { 'W' }, true, false, false }, SizeCase { { 'H' }, false, false, true }, SizeCase { { 'W', 'D' }, false, true, false }, SizeCase { { 'H', 'D' }, false, true, false }, SizeCase { { 'W', 'H' }, false, false, true } })
    {
        // Put back for each case, in the slot and the live layout alike, so that steps do not add
        // up.
        putLayout (store, 3, makeLayout ({ { 0.4f, 0.4f, 0.4f }, { 0.6f, 0.6f, 0.6f } }));
        store.setCurrentLayout (3);

        for (auto key : c.keys)
            e.keys.holdKey (key, true);

        // The keys are read while the message is handled, so they stay held until it returns.
        e.panel.actionListenerCallback ("SizeControl XYControler 0 -10 0");

        for (auto key : c.keys)
            e.keys.holdKey (key, false);

        // The centroid is 0.5 and the speakers lie 0.1 to either side, so a factor of 1.1 moves
        // them to 0.61 and 0.39.
        const auto big = 0.5f + 0.1f * 1.1f, small = 0.5f - 0.1f * 1.1f;
        expectPoint (e.slot (3).speakers[1], c.x ? big : 0.6f, c.y ? big : 0.6f, c.z ? big : 0.6f, "size step");
        expectPoint (e.slot (3).speakers[0], c.x ? small : 0.4f, c.y ? small : 0.4f, c.z ? small : 0.4f, "size step");
        expectPoint (e.current (1), e.slot (3).speakers[1].x, e.slot (3).speakers[1].y, e.slot (3).speakers[1].z, "the current layout follows");
    }

    struct MoveCase
    {
        const char* message;
        bool shift;
        float dy, dz;
    };

    // A step is 0.01 of the room per unit and up is negative: 5 and -20 give +0.05 in x and +0.2
    // in y. Shift, or a 1 as the last number, sends the vertical part to z instead.
    for (const auto& c : { MoveCase { "TranslateControl XYControler 5 -20 0", false, 0.2f, 0.0f },
                           MoveCase { "TranslateControl XYControler 5 -20 0", true, 0.0f, 0.2f },
                           MoveCase { "TranslateControl XYControler 5 -20 1", false, 0.0f, 0.2f } })
    {
        putLayout (store, 3, makeLayout ({ { 0.4f, 0.4f, 0.4f } }));
        e.keys.hold (false, false, c.shift);
        e.panel.actionListenerCallback (c.message);
        e.keys.releaseAll();
        expectPoint (e.slot (3).speakers[0], 0.45f, 0.4f + c.dy, 0.4f + c.dz, c.message);
    }

    putLayout (store, 3, makeLayout ({ { 0.4f, 0.5f, 0.5f }, { 0.6f, 0.5f, 0.5f } }));
    // 157 is read as 1.57 radians, just under a quarter turn, which takes the speaker at 0.4, 0.5
    // to about 0.5, 0.4.
    e.panel.actionListenerCallback ("RotateControl XYControler 157 0 0");
    expectPoint (e.slot (3).speakers[0], 0.5f - 0.1f * std::cos (1.57f), 0.5f - 0.1f * std::sin (1.57f), 0.5f, "a quarter turn in the x-y plane");
}

TEST (EditLayout3DComponent, TypedValuesAreHeldToTheRoomAndNamesToTheirField)
{
    Editor e;
    e.panel.setEditedSlot (3);

    struct Case
    {
        const char* typed;
        float stored;
        const char* shown;
    };

    // The fields show -1 to 1 where the slot stores 0 to 1, so 0.5 is stored as (0.5 + 1) / 2 =
    // 0.75. Values outside are held to the nearest wall, and the field is rewritten with what was
    // kept.
    for (const auto& c : { Case { "2", 1.0f, "1.00" }, Case { "-3", 0.0f, "-1.00" }, Case { "0.5", 0.75f, "0.50" } })
    {
        e.panel.xField.setText (c.typed, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (e.slot (3).speakers[0].x, c.stored) << c.typed;
        EXPECT_EQ (e.panel.xField.getText(), c.shown);
    }

    expectNamesReachTheSlot (e.panel, 3);
}

TEST (EditLayout3DComponent, DragGesturesStepTheFieldsWithinTheRoom)
{
    Editor e;
    e.panel.setEditedSlot (3);
    e.current (0).y = 0.5f;
    e.panel.showSpeakerValues();
    ASSERT_EQ (e.panel.yField.getText(), "0.00");

    e.gesture (e.panel.yField, 1.0f);
    EXPECT_EQ (e.panel.yField.getText(), "0.10");
    // A step of 0.1 in the field is 0.05 in the slot, as the field's range is twice as wide.
    EXPECT_FLOAT_EQ (e.slot (3).speakers[0].y, 0.55f);

    e.keys.hold (true, false, false);
    e.gesture (e.panel.yField, -1.0f);
    EXPECT_EQ (e.panel.yField.getText(), "0.09") << "Ctrl steps by 0.01";

    // From 0.09, 150 steps of 0.01 would reach 1.59, so the stop at 1.00 is the limit at work.
    for (int i = 0; i < 150; ++i)
        e.gesture (e.panel.yField, 1.0f);

    EXPECT_EQ (e.panel.yField.getText(), "1.00");
    EXPECT_FLOAT_EQ (e.slot (3).speakers[0].y, 1.0f);

    e.gesture (e.panel.yField, 2.0f);
    EXPECT_EQ (e.panel.yField.getText(), "1.00") << "a press leaves the value";
}

TEST (EditLayout3DComponent, CoordinateModeTwoShowsAngleAndRadius)
{
    Editor e;
    e.panel.setEditedSlot (3);
    e.panel.view.setCoordinateModeTwo (true);
    ASSERT_EQ (e.panel.view.getCoordinateMode(), 2);

    struct Case
    {
        float x, y;
        const char *angle, *radius;
    };

    // The angle runs clockwise from the positive y axis, and the radius is twice the distance from
    // the centre at 0.5: x = 1, y = 0.5 gives 90 and 1.00. At the centre the angle has no meaning,
    // and 90 is shown.
    for (const auto& c : { Case { 0.5f, 1.0f, "0", "1.00" }, Case { 1.0f, 0.5f, "90", "1.00" }, Case { 0.5f, 0.5f, "90", "0.00" }, Case { 0.0f, 0.5f, "270", "1.00" }, Case { 0.5f, 0.0f, "180", "1.00" } })
    {
        e.current (0).x = c.x;
        e.current (0).y = c.y;
        e.panel.showSpeakerValues();
        EXPECT_EQ (e.panel.xField.getText(), c.angle) << c.x << ", " << c.y;
        EXPECT_EQ (e.panel.yField.getText(), c.radius) << c.x << ", " << c.y;

        // And back: the fields read as the same position.
        float x = 0, y = 0, z = 0;
        e.panel.readSpeakerValues (x, y, z);
        EXPECT_NEAR (x, c.x, 1.0e-5f);
        EXPECT_NEAR (y, c.y, 1.0e-5f);
    }

    e.panel.view.toggleCoordinateMode (1);
    EXPECT_EQ (e.panel.view.getCoordinateMode(), 1) << "one switch at a time";
}

TEST (EditLayout3DComponent, KeysTurnMoveAndCentreTheEditedLayout)
{
    Editor e;
    e.panel.setEditedSlot (3);
    // The expected result comes from the same store operations on a second copy. Both copies carry
    // on from case to case, so a key that did too much or too little would also upset the cases
    // after it.
    BuiltInStore reference;
    reference.store.copyFrom (e.layouts());

    struct Case
    {
        int key;
        juce::ModifierKeys mods;
        std::function<void (LayoutStore&)> expected;
    };

    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    for (const auto& c : { Case { juce::KeyPress::leftKey, alt, [] (LayoutStore& s)
                                  { s.rotateLayout (3, 0.035f, 0.0f); } },
                           Case { juce::KeyPress::leftKey, shift, [] (LayoutStore& s)
                                  { s.translateLayout (3, -0.01f, 0.0f, 0.0f); } },
                           Case { juce::KeyPress::downKey, alt, [] (LayoutStore& s)
                                  { s.rotateLayout (3, 0.0f, 0.035f); } },
                           Case { juce::KeyPress::upKey, shift, [] (LayoutStore& s)
                                  { s.translateLayout (3, 0.0f, 0.0f, 0.01f); } },
                           Case { juce::KeyPress::upKey, {}, [] (LayoutStore& s)
                                  { s.translateLayout (3, 0.0f, 0.01f, 0.0f); } },
                           Case { 'C', {}, [] (LayoutStore& s)
                                  { s.centreLayout (3); } },
                           Case { 'C', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), [] (LayoutStore& s)
                                  { s.centreLayout (3); } } })
    {
        EXPECT_TRUE (e.panel.keyPressed (juce::KeyPress (c.key, c.mods, 0)));
        c.expected (reference.store);
        EXPECT_EQ (speakerBytes (e.slot (3)), speakerBytes (reference.store.getLayout (3))) << c.key;
        EXPECT_EQ (speakerBytes (e.layouts().currentLayout), speakerBytes (e.slot (3)));
    }

    const auto centre = e.layouts().computeCentroid (3);
    EXPECT_NEAR (centre.x, 0.5f, 1.0e-5f);
    EXPECT_NEAR (centre.y, 0.5f, 1.0e-5f);
    EXPECT_NEAR (centre.z, 0.5f, 1.0e-5f);

    EXPECT_FALSE (e.panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "Escape goes on to the dialog";
    EXPECT_FALSE (e.panel.keyPressed (juce::KeyPress ('X')));
}

TEST (EditLayout3DComponent, TheSpeakerNumbersMenuChoosesTheSpeaker)
{
    Editor e;
    e.panel.setEditedSlot (3);
    e.panel.actionListenerCallback ("Selected 1");

    e.gesture (e.panel.speakerNumber, -2.0f);
    EXPECT_EQ (e.menus.menusShown, 0) << "only a press opens it";
    e.gesture (e.panel.speakerNumber, 2.0f);
    ASSERT_TRUE (e.menus.isOpen());
    ASSERT_EQ (e.menus.items().size(), 5u);

    // The menu counts speakers from 1 and the panel from 0: speaker 1 is ticked as item 2, and
    // choosing item 3 selects speaker 2.
    for (int k = 1; k <= 5; ++k)
    {
        EXPECT_EQ (e.menus.items()[(size_t) k - 1].text, juce::String (k));
        EXPECT_EQ (e.menus.items()[(size_t) k - 1].ticked, k == 2);
    }

    e.menus.choose (3);
    EXPECT_EQ (e.panel.getSelectedSpeaker(), 2);
    EXPECT_EQ (e.panel.view.selectedSpeaker, 2);
    EXPECT_EQ (e.panel.speakerNumber.getText(), "3");
    EXPECT_EQ (e.panel.speakerNameField.getText(), "Left Surround");
    EXPECT_EQ (e.panel.zField.getText(), "0.00");
}
