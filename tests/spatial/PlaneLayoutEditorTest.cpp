/*
 * Tests the plane layout editor at two levels: the view alone, with its snapping, gain map and
 * labels, and the whole panel with its buttons, fields, menus and file boxes. The Editor fixture
 * gives the panel a copy of a prepared bank, and the tests then act through the panel's own
 * callbacks. An edit runs from a control or an action message into the edited slot, and from there
 * the current layout, the fields and the view follow. Menus and prompts are recorded and answered
 * by the test, so a press must come before the choice that answers it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlaneEditorTestSupport.h"
#include "sources/SourcePoint.h"

namespace
{
/** A plane layout editor over the built-in bank with the pair in slot 2 and
    the five in slot 5, with recorded menus and boxes and keys a test holds. */
struct Editor
{
    // The panel works on its own copy of the bank, so what a test edits through layouts() is the
    // panel's store and not effectStore.
    Editor()
    {
        putPlaneFixtures (effectStore.store);
        panel.copyLayoutsFrom (effectStore.store);
    }

    LayoutStore& layouts() { return panel.getLayouts(); }
    const SpeakerLayout& slot (int i) { return layouts().getLayout (i); }
    Speaker& current (int i) { return layouts().currentLayout.speakers[i]; }

    // Sends the press alone; tests that care about the release call clickAs themselves.
    void press (juce::Button& button) { clickAs (button, panel, true); }

    // The menu opens on the press and the choice is made afterwards, by item id: 1 is rectangular
    // and 2 is polar. Choosing the mode already in force switches the grid off.
    void chooseGrid (int item)
    {
        press (panel.gridButton);
        menus.choose (item);
    }

    // The panel comes last because its constructor takes the scratch folder, and so that it is
    // destroyed before the folder, the menus and the prompts.
    BuiltInStore effectStore;
    ScratchFolder panelFolder;
    HeldKeys keys;
    RecordingMenuPresenter menus;
    RecordingPrompts prompts;
    EditLayoutComponent panel { panelFolder.folder };
};

/** The five speakers in slot 5 of a store of their own, current, under a view of 200 × 100. */
struct ViewOfFive
{
    ViewOfFive()
    {
        putLayout (fixture.store, 5, fiveSpeakers());
        fixture.store.setCurrentLayout (5);
        view.setLayoutStore (&fixture.store);
        view.setBounds (0, 0, 200, 100);
    }

    BuiltInStore fixture;
    EditLayoutControl view;
};

// The colour the map should have for gain g, cut down to whole numbers: g = 0.25 gives red 255 *
// 0.5 = 127 and green 150 * 0.287 = 43. The pixels are compared for equality, so the cut must stay
// the same as the view's.
juce::Colour gainColour (float g)
{
    return juce::Colour ((juce::uint8) (int) (255.0f * std::sqrt (g)), (juce::uint8) (int) (150.0f * std::pow (g, 0.9f)), (juce::uint8) 0);
}
} // namespace

//==============================================================================
TEST (EditLayoutControl, RectangularSnapTakesCoordinatesNearAGridLineOntoIt)
{
    struct Case
    {
        float c, snapped;
    };

    // Lines lie at multiples of 0.05, and the catch is wider above a line than below it: 0.045 and
    // 0.059 both go to 0.05, while 0.044 and 0.061 stay. The last two cases show that the room's
    // edges at 0 and 1 catch as well.
    for (const auto& c : { Case { 0.045f, 0.05f }, Case { 0.059f, 0.05f }, Case { 0.07f, 0.07f }, Case { 0.044f, 0.044f }, Case { 0.061f, 0.061f }, Case { 0.5f, 0.5f }, Case { 0.996f, 1.0f }, Case { 0.003f, 0.0f } })
        EXPECT_NEAR (EditLayoutControl::snapToRectangularGrid (c.c), c.snapped, 1.0e-6f) << c.c;
}

TEST (EditLayoutControl, PolarSnapMovesOnlyTheRadiusOntoACircle)
{
    struct Case
    {
        float r, snapped;
    };

    // Within 0.01 below or 0.015 above a multiple of 0.05, in any direction.
    for (const auto& c : { Case { 0.241f, 0.25f }, Case { 0.264f, 0.25f }, Case { 0.239f, 0.239f }, Case { 0.266f, 0.266f }, Case { 0.3f, 0.3f } })
    {
        for (const auto angle : { 0.3f, 2.0f, -2.5f })
        {
            // The angle runs clockwise from the front, so x takes the sine and y the cosine. The
            // atan2 below therefore gets x before y to give the same angle back.
            const juce::Point<float> p (0.5f + c.r * std::sin (angle), 0.5f + c.r * std::cos (angle));
            const auto q = EditLayoutControl::snapToPolarGrid (p);
            const auto a = q.x - 0.5f, b = q.y - 0.5f;
            EXPECT_NEAR (std::sqrt (a * a + b * b), c.snapped, 1.0e-5f) << c.r << " at " << angle;
            EXPECT_NEAR (std::atan2 (a, b), angle, 1.0e-4f) << "the direction is kept";
        }
    }
}

TEST (EditLayoutControl, TheGainMapIsTheSelectedSpeakersGainAtTheViewsSpread)
{
    ViewOfFive f;
    f.view.selectedSpeaker = 2;
    f.view.refresh();
    // The map has 100 by 100 pixels although the view is 200 wide, so one map pixel is a hundredth
    // of the room in each direction.
    ASSERT_EQ (f.view.getGainMap().getWidth(), 100);
    ASSERT_EQ (f.view.getGainMap().getHeight(), 100);
    EXPECT_EQ (f.view.getGainMapSpeaker(), 2);

    // A second, independent gain calculation for the same five speakers serves as the reference
    // for the map.
    AlgoDBAP dbap;
    dbap.setNumSpeakers (5);
    const auto& speakers = f.fixture.store.currentLayout.speakers;

    const auto expectMap = [&] (int speaker, float spread)
    {
        for (const auto& ij : { juce::Point<int> (0, 0), juce::Point<int> (85, 30), juce::Point<int> (50, 50), juce::Point<int> (20, 85), juce::Point<int> (99, 99) })
        {
            SourcePoint point;
            point.x = (float) ij.x / 100.0f;
            // Rows run downwards while y runs to the front, so row 0 is y = 1. Pixel (85, 30) is
            // thus (0.85, 0.7), exactly speaker 2, and pixel (20, 85) is (0.2, 0.15), the rear
            // speaker on the other side.
            point.y = 1.0f - (float) ij.y / 100.0f;
            EXPECT_EQ (f.view.getGainMap().getPixelAt (ij.x, ij.y), gainColour (dbap.computeGain (speaker, speakers, point, spread))) << speaker << " at " << ij.x << ", " << ij.y;
        }
    };

    expectMap (2, 0.1f);
    EXPECT_GT (f.view.getGainMap().getPixelAt (85, 30).getRed(), 200) << "bright at the speaker";
    EXPECT_LT (f.view.getGainMap().getPixelAt (20, 85).getRed(), 100) << "dark at the opposite rear";

    // The spread is a plain field, so the test calls refresh to have the map drawn with the new
    // value.
    f.view.spread = 0.6f;
    f.view.refresh();
    expectMap (2, 0.6f);

    // Without a selection the map stays on the speaker drawn last.
    f.view.selectedSpeaker = -1;
    f.view.refresh();
    EXPECT_EQ (f.view.getGainMapSpeaker(), 2);
    expectMap (2, 0.6f);
}

TEST (EditLayoutControl, TheLabelGoesLeftOfASpeakerNearTheRightEdge)
{
    ViewOfFive f;

    struct Case
    {
        float px, labelX;
    };

    // The view is 200 wide. Up to 150 the label starts 11 pixels right of the speaker, so 150
    // gives 161; beyond that it starts 44 pixels to the left, so 151 gives 107.
    for (const auto& c : { Case { 151.0f, 107.0f }, Case { 150.0f, 161.0f }, Case { 20.0f, 31.0f } })
    {
        const auto at = f.view.labelPosition ({ c.px, 40.0f });
        EXPECT_FLOAT_EQ (at.x, c.labelX) << c.px;
        EXPECT_FLOAT_EQ (at.y, 34.0f) << "first baseline 6 pixels above the speaker";
    }

    auto speaker = fiveSpeakers().speakers[2];
    speaker.weight = 0.5f;
    // The label shows the square as -1..1 and the weight in decibels: x is 2 * 0.85 - 1 = 0.70, y
    // is 2 * 0.7 - 1 = 0.40, and a weight of 0.5 is 20 * log10 (0.5) = -6.02.
    EXPECT_EQ (EditLayoutControl::labelText (speaker), "3 \nx : 0.70\ny : 0.40\nw : -6.02");
    // The position stretches with the view: 0.85 * 200 = 170 across and (1 - 0.7) * 100 = 30 down.
    EXPECT_FLOAT_EQ (f.view.speakerPixel (speaker).x, 170.0f);
    EXPECT_NEAR (f.view.speakerPixel (speaker).y, 30.0f, 1.0e-4f);
}

//==============================================================================
TEST (EditLayoutComponent, OpensOnTheEffectsSlotWhoseCountItKeeps)
{
    Editor e;
    EXPECT_EQ (e.panel.getWidth(), 600);
    EXPECT_EQ (e.panel.getHeight(), 410);
    EXPECT_EQ (e.panel.getEditedSlot(), 1);
    EXPECT_EQ (e.panel.speakerView.getBounds(), juce::Rectangle<int> (112, 8, 360, 394));

    expectOpenedOnActiveSlotFive (e.panel, e.prompts, "Five", 5);

    // Another slot's count changes by one speaker at its end.
    e.panel.selectSlot (2);
    EXPECT_EQ (e.panel.channelCountBox.getValue(), 2.0);
    // The synchronous notification runs the panel's handler before setValue returns, so the slot
    // can be examined on the next lines.
    e.panel.channelCountBox.setValue (3.0, juce::sendNotificationSync);
    EXPECT_EQ (e.prompts.notices.size(), 1u);
    ASSERT_EQ (e.slot (2).count, 3);
    // The height is passed as its own expected value, so this checks x and y but leaves z open; an
    // added speaker keeps the height its record already had.
    expectPoint (e.slot (2).speakers[2], 0.5f, 0.5f, e.slot (2).speakers[2].z, "the added speaker");
    EXPECT_EQ (e.slot (2).speakers[2].weight, 1.0f);
    EXPECT_EQ (speakerBytes (e.layouts().currentLayout), speakerBytes (e.slot (2)));
    EXPECT_EQ (e.panel.speakerView.getSpeakerCount(), 3);
    EXPECT_EQ (e.panel.nameField.getText(), "Pair");
}

TEST (EditLayoutComponent, ACountBelowTheGainMapSpeakerSelectsTheFirstSpeaker)
{
    struct Case
    {
        int count, selected;
    };

    // Speaker 6 is the seventh, so a count of 7 still contains it and the selection stays. With 6
    // or 2 speakers that index no longer exists, and both the selection and the map fall back to
    // speaker 0.
    for (const auto& c : { Case { 7, 6 }, Case { 6, 0 }, Case { 2, 0 } })
    {
        Editor e;
        e.panel.selectSlot (4); // "Octophonic"
        e.panel.speakerView.selectedSpeaker = 6;
        // Draws the map for speaker 6 first; otherwise the map would not yet be on a speaker that
        // the smaller count removes.
        e.panel.speakerView.refresh();
        e.panel.channelCountBox.setValue (c.count, juce::sendNotificationSync);
        EXPECT_EQ (e.panel.speakerView.selectedSpeaker, c.selected) << c.count;
        EXPECT_EQ (e.panel.speakerView.getGainMapSpeaker(), c.selected) << c.count;
        EXPECT_EQ (e.slot (4).count, c.count);
    }
}

TEST (EditLayoutComponent, DefaultBuildsTheCircleOfTheBoxsCountAtPressAndRelease)
{
    for (const auto press : { true, false })
    {
        Editor e;
        e.panel.selectSlot (7);
        // Without a notification the box shows 6 while the slot still has its two speakers, so the
        // change that follows can come from the button alone.
        e.panel.channelCountBox.setValue (6.0, juce::dontSendNotification);
        clickAs (e.panel.defaultButton, e.panel, press);

        ASSERT_EQ (e.slot (7).count, 6) << press;
        EXPECT_EQ (e.layouts().getLayoutName (7), "6 Channels");
        EXPECT_EQ (e.panel.nameField.getText(), "6 Channels");
        EXPECT_EQ (e.layouts().currentLayout.count, 6);

        // Every speaker must be 0.4 from the centre, the radius of the default circle.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR (std::hypot (e.slot (7).speakers[i].x - 0.5f, e.slot (7).speakers[i].y - 0.5f), 0.4f, 1.0e-5f) << i;
    }
}

TEST (EditLayoutComponent, ResetAllAtThePressEditsSlotOneOfTheDefaults)
{
    Editor e;
    e.panel.selectSlot (7);
    // Unlike the Default button, this one acts on the press alone, so one click resets the bank
    // once.
    clickAs (e.panel.resetAllButton, e.panel, false);
    EXPECT_EQ (e.layouts().getLayoutName (5), "Five") << "the release does nothing";

    e.press (e.panel.resetAllButton);
    EXPECT_EQ (e.layouts().getLayoutName (5), "Centred Octo");
    EXPECT_EQ (e.layouts().getLayoutName (2), "Quadraphonic");
    EXPECT_EQ (e.panel.getEditedSlot(), 1);
    EXPECT_EQ (e.panel.layoutList.currentRow, 1);
    EXPECT_TRUE (e.panel.layoutList.listBox.isRowSelected (1));
}

TEST (EditLayoutComponent, DropsMoveOrCopyTheEditedSlotOntoTheRow)
{
    for (const auto* message : { "Drag 6", "Copy 6" })
    {
        Editor e;
        e.panel.selectSlot (2);
        const auto pair = speakerBytes (e.slot (2));
        // Slot 3 is recorded before the drop because moving slot 2 to slot 6 shifts it down into
        // slot 2. A copy leaves the pair in slot 2 instead.
        const auto third = speakerBytes (e.slot (3));

        e.panel.actionListenerCallback (message);
        EXPECT_EQ (speakerBytes (e.slot (6)), pair) << message;
        EXPECT_EQ (e.layouts().getLayoutName (6), "Pair");
        EXPECT_EQ (e.panel.getEditedSlot(), 6);
        EXPECT_TRUE (e.panel.layoutList.listBox.isRowSelected (6));
        EXPECT_EQ (speakerBytes (e.slot (2)), juce::String (message).startsWith ("Copy") ? pair : third) << message;

        // The slot edited next is the row's.
        e.panel.nameField.setText ("Edited", juce::sendNotificationSync);
        EXPECT_EQ (e.layouts().getLayoutName (6), "Edited");
    }
}

TEST (EditLayoutComponent, FieldsShowAndTakePositionsInTheSquareOrAsAngleAndRadius)
{
    Editor e;
    e.panel.selectSlot (5);
    // Messages count speakers from 0 and the panel's number from 1, so "Selected 2" shows "3". The
    // fields show 2 * 0.85 - 1 = 0.70 and 2 * 0.7 - 1 = 0.40.
    e.panel.actionListenerCallback ("Selected 2"); // (0.85, 0.7)
    EXPECT_EQ (e.panel.speakerNumber.getText(), "3");
    EXPECT_EQ (e.panel.xField.getText(), "0.70");
    EXPECT_EQ (e.panel.yField.getText(), "0.40");

    struct Typed
    {
        const char *x, *y;
        float storedX, storedY;
    };

    // A typed v is stored as (v + 1) / 2 and held to 0..1: 0.5 gives 0.75 and -0.5 gives 0.25,
    // while 2 and -3 end at the edges 1 and 0.
    for (const auto& c : { Typed { "0.5", "-0.5", 0.75f, 0.25f }, Typed { "2", "-3", 1.0f, 0.0f } })
    {
        // The y field is filled silently and the x field then notifies, so both values are taken
        // together. Notifying on y first would store it with the old x and refresh the fields.
        e.panel.yField.setText (c.y, juce::dontSendNotification);
        e.panel.xField.setText (c.x, juce::sendNotificationSync);
        EXPECT_FLOAT_EQ (e.slot (5).speakers[2].x, c.storedX) << c.x;
        EXPECT_FLOAT_EQ (e.slot (5).speakers[2].y, c.storedY) << c.y;
    }

    EXPECT_EQ (e.panel.xField.getText(), "1.00") << "the field shows the held position";

    // Polar: the captions change and the fields hold angle and radius.
    e.chooseGrid (2);
    EXPECT_EQ (e.panel.speakerView.getGridMode(), 2);
    EXPECT_EQ (e.panel.xCaption.getText(), "A");
    EXPECT_EQ (e.panel.yCaption.getText(), "R");
    e.current (2).x = 0.85f;
    e.current (2).y = 0.7f;
    // The current layout was changed behind the panel's back, so the fields have to be refreshed
    // by hand. The offset (0.35, 0.2) lies at 60.26 degrees and is shown as 61; its length 0.403
    // is doubled to 0.81, since radius 1 reaches the room's edge.
    e.panel.refreshSpeakerFields();
    EXPECT_EQ (e.panel.xField.getText(), "61");
    EXPECT_EQ (e.panel.yField.getText(), "0.81");

    // The radius counts in half rooms: angle 0 with radius 0.5 gives y = 0.5 + 0.25 = 0.75, and
    // 450 degrees is the same as 90. Each coordinate is held by itself, not the radius: 45 degrees
    // with radius 2 would reach 1.21 on both axes and ends in the corner (1, 1).
    for (const auto& c : { Typed { "90", "1", 1.0f, 0.5f }, Typed { "450", "1", 1.0f, 0.5f }, Typed { "0", "0.5", 0.5f, 0.75f }, Typed { "180", "3", 0.5f, 0.0f }, Typed { "45", "2", 1.0f, 1.0f } })
    {
        e.panel.yField.setText (c.y, juce::dontSendNotification);
        e.panel.xField.setText (c.x, juce::sendNotificationSync);
        EXPECT_NEAR (e.slot (5).speakers[2].x, c.storedX, 1.0e-5f) << c.x << " " << c.y;
        EXPECT_NEAR (e.slot (5).speakers[2].y, c.storedY, 1.0e-5f) << c.x << " " << c.y;
    }

    e.chooseGrid (1);
    EXPECT_EQ (e.panel.xCaption.getText(), "X");
    EXPECT_EQ (e.panel.yCaption.getText(), "Y");
    EXPECT_EQ (e.panel.xField.getText(), "1.00");
    EXPECT_EQ (e.panel.yField.getText(), "1.00");
}

TEST (EditLayoutComponent, TheGridMenuTicksTheModeAndADismissChangesNothing)
{
    Editor e;
    e.press (e.panel.gridButton);
    ASSERT_TRUE (e.menus.isOpen());
    ASSERT_EQ (e.menus.items().size(), 2u);
    EXPECT_EQ (e.menus.items()[0].text, "Rectangular");
    EXPECT_EQ (e.menus.items()[1].text, "Polar");
    EXPECT_FALSE (e.menus.items()[0].ticked);
    e.menus.choose (1);
    EXPECT_EQ (e.panel.speakerView.getGridMode(), 1);

    e.press (e.panel.gridButton);
    EXPECT_TRUE (e.menus.items()[0].ticked);
    EXPECT_FALSE (e.menus.items()[1].ticked);
    // Item 0 stands for a menu closed without a choice, and the mode must survive it.
    e.menus.choose (0);
    EXPECT_EQ (e.panel.speakerView.getGridMode(), 1);

    e.chooseGrid (1);
    EXPECT_EQ (e.panel.speakerView.getGridMode(), 0) << "choosing the mode in force turns it off";
}

TEST (EditLayoutComponent, OnlyAMoveOfTheWeightSliderWritesTheWeight)
{
    Editor e;
    // The last two numbers of each speaker are the off flag and the weight, here 0, 10, 0.05 and
    // 1. The first three weights lie outside what the slider can show.
    putLayout (e.layouts(), 7, makeLayout ({ { 0.2f, 0.2f, 0.5f, 0.0f, 0.0f }, { 0.8f, 0.2f, 0.5f, 0.0f, 10.0f }, { 0.5f, 0.8f, 0.5f, 0.0f, 0.05f }, { 0.5f, 0.5f, 0.5f, 0.0f, 1.0f } }));
    e.panel.selectSlot (7);

    // Weights beyond ±10 dB, 0 among them, are shown at the slider's ends and kept.
    struct Shown
    {
        int speaker;
        float weight;
        double slider;
    };

    // The slider spans -10 to +10 dB. A weight of 10 is +20 dB and shows at 1, 0.05 is -26 dB and
    // shows at 0, and 1 is 0 dB and shows in the middle.
    for (const auto& c : { Shown { 1, 10.0f, 1.0 }, Shown { 2, 0.05f, 0.0 }, Shown { 0, 0.0f, 0.0 }, Shown { 3, 1.0f, 0.5 } })
    {
        e.panel.actionListenerCallback ("Selected " + juce::String (c.speaker));
        EXPECT_DOUBLE_EQ (e.panel.weightSlider.getValue(), c.slider) << c.speaker;
        // This message stores the current layout into the slot, the moment at which a limited
        // slider value could replace the real weight if the slider were read back.
        e.panel.actionListenerCallback ("Speakers update");
        EXPECT_EQ (e.slot (7).speakers[c.speaker].weight, c.weight) << c.speaker;
    }

    e.panel.selectSlot (7);
    EXPECT_EQ (e.slot (7).speakers[0].weight, 0.0f) << "selecting the slot shows speaker 1 and keeps its weight";

    for (const auto v : { 0.5, 0.75, 1.0, 0.0 })
    {
        e.panel.weightSlider.setSliderValue (v, true, true);
        // Position v means 20 * v - 10 decibels: 0.5 gives weight 1, 0.75 gives +5 dB or 1.778,
        // and the ends give 3.162 and 0.316.
        EXPECT_NEAR (e.slot (7).speakers[0].weight, std::pow (10.0, (20.0 * v - 10.0) / 20.0), 1.0e-5) << v;
        EXPECT_EQ (e.current (0).weight, e.slot (7).speakers[0].weight);
    }
}

TEST (EditLayoutComponent, SpeakerAndLayoutNamesReachTheSlot)
{
    Editor e;
    e.panel.selectSlot (5);
    e.panel.actionListenerCallback ("Selected 3");
    expectNamesReachTheSlot (e.panel, 5);
}

TEST (EditLayoutComponent, PadsScaleMoveAndTurnTheSlotAndTheirStartAndEndMoveNothing)
{
    Editor e;
    e.panel.selectSlot (7);
    auto& store = e.layouts();
    expectPadStartsAndEndsMoveNothing (e.panel);

    struct Case
    {
        const char* message;
        std::vector<int> keys;
        std::function<void (LayoutStore&)> expected;
    };

    // The first two numbers of a message are the pad's travel dx and dy. Size uses the factor 1 -
    // dy / 100, so -10 gives 1.1 and dx is ignored; W limits it to x, H to y, and H wins when both
    // are held. Translation is dx / 200 and -dy / 200. Rotation is (dy - dx) / 200, so (10, 30)
    // gives 0.1 and (30, 0) gives -0.15.
    for (const auto& c : { Case { "SizeControl XYControler 7 -10 0", {}, [] (LayoutStore& s)
                                  { s.scaleLayout (7, 1.1f, 0); } },
                           Case { "SizeControl XYControler 0 20 0", { 'H' }, [] (LayoutStore& s)
                                  { s.scaleLayout (7, 0.8f, 3); } },
                           Case { "SizeControl XYControler 0 -10 0", { 'W' }, [] (LayoutStore& s)
                                  { s.scaleLayout (7, 1.1f, 1); } },
                           Case { "SizeControl XYControler 0 -10 0", { 'W', 'H' }, [] (LayoutStore& s)
                                  { s.scaleLayout (7, 1.1f, 3); } },
                           Case { "TranslateControl XYControler 10 -20 0", {}, [] (LayoutStore& s)
                                  { s.translateLayout (7, 0.05f, 0.1f, 0.0f); } },
                           Case { "TranslateControl XYControler 10 -20 1", {}, [] (LayoutStore& s)
                                  { s.translateLayout (7, 0.05f, 0.1f, 0.0f); } },
                           Case { "RotateControl XYControler 10 30 0", {}, [] (LayoutStore& s)
                                  { s.rotateLayout (7, 0.1f, 0.0f); } },
                           Case { "RotateControl XYControler 30 0 0", {}, [] (LayoutStore& s)
                                  { s.rotateLayout (7, -0.15f, 0.0f); } } })
    {
        const auto layout = makeLayout ({ { 0.4f, 0.4f, 0.5f }, { 0.6f, 0.55f, 0.5f }, { 0.3f, 0.7f, 0.5f } });
        putLayout (store, 7, layout);
        // The same layout goes into a second store where the expected operation is called
        // directly, so the test compares the panel's reading of the message and not the geometry
        // itself.
        BuiltInStore reference;
        putLayout (reference.store, 7, layout);

        for (auto key : c.keys)
            e.keys.holdKey (key, true);

        e.panel.actionListenerCallback (c.message);

        // The keys are released again because the Editor is shared by all the cases, and a key
        // left down would change the axis of the next one.
        for (auto key : c.keys)
            e.keys.holdKey (key, false);

        c.expected (reference.store);
        EXPECT_EQ (speakerBytes (e.slot (7)), speakerBytes (reference.store.getLayout (7))) << c.message;
        EXPECT_EQ (speakerBytes (store.currentLayout), speakerBytes (e.slot (7))) << "the current layout follows";
        EXPECT_EQ (e.panel.xField.getText(), juce::String (2.0f * e.slot (7).speakers[0].x - 1.0f, 2)) << "and the fields";
    }

    // The rotation turns x towards y.
    putLayout (store, 7, makeLayout ({ { 0.4f, 0.5f, 0.5f }, { 0.6f, 0.5f, 0.5f } }));
    // A dy of 314 gives 314 / 200 = 1.57, close to a quarter turn, which takes the speaker at x =
    // 0.6 round the centroid to about y = 0.6.
    e.panel.actionListenerCallback ("RotateControl XYControler 0 314 0");
    expectPoint (e.slot (7).speakers[1], 0.5f + 0.1f * std::cos (1.57f), 0.5f + 0.1f * std::sin (1.57f), 0.5f, "a quarter turn");
}

TEST (EditLayoutComponent, SavesAddTheirExtensionToABareName)
{
    struct Case
    {
        // A pointer to a member lets the table name a button before any panel exists; each case
        // applies it to the panel of its own Editor.
        MyJuceSimpleTextButton EditLayoutComponent::*button;
        const char *title, *typed, *written;
    };

    for (const auto& c : { Case { &EditLayoutComponent::saveButton, "Save Channels Layout", "bare", "bare.lay" },
                           Case { &EditLayoutComponent::saveButton, "Save Channels Layout", "typed.xml", "typed.xml" },
                           Case { &EditLayoutComponent::saveAllButton, "Save All Layout", "bare", "bare.ala" },
                           Case { &EditLayoutComponent::saveAllButton, "Save All Layout", "typed.bank", "typed.bank" } })
    {
        Editor e;
        ScratchFolder files;
        e.panel.selectSlot (5);
        e.press (e.panel.*c.button);
        ASSERT_EQ (e.prompts.requests.size(), 1u) << c.title;
        EXPECT_EQ (e.prompts.requests[0].title, c.title);
        EXPECT_TRUE (e.prompts.requests[0].saving);
        e.prompts.choose (files.file (c.typed));
        EXPECT_TRUE (files.file (c.written).existsAsFile()) << c.written;
        // A count of one shows that the bare name was not written next to the one with the
        // extension.
        EXPECT_EQ (files.folder.getNumberOfChildFiles (juce::File::findFiles), 1) << c.written;
    }
}

TEST (EditLayoutComponent, ALoadedLayoutOfAnotherCountIsRefusedForTheActiveSlotAlone)
{
    Editor e;
    ScratchFolder files;
    ASSERT_TRUE (e.layouts().saveLayout (files.file ("pair.lay"), 2));
    // Slot 5 of 0..31 given as a parameter value. This makes it the active slot, whose speaker
    // count a loaded file may not change.
    e.panel.selectLayout (5.0f / 31.0f);
    // A copy of the whole bank, so that the refusal is shown to leave the other slots alone too,
    // and not just slot 5.
    const Slots before (e.layouts());

    e.press (e.panel.loadButton);
    ASSERT_EQ (e.prompts.requests.size(), 1u);
    EXPECT_EQ (e.prompts.requests[0].title, "Load Channels Layout");
    EXPECT_EQ (e.prompts.requests[0].patterns, "*.xml;*.lay");
    e.prompts.choose (files.file ("pair.lay"));
    ASSERT_EQ (e.prompts.notices.size(), 1u);
    EXPECT_EQ (e.prompts.notices[0].title, "Import layout");
    EXPECT_TRUE (Slots (e.layouts()) == before);
    EXPECT_EQ (e.panel.nameField.getText(), "Five");
    EXPECT_EQ (e.panel.speakerView.getSpeakerCount(), 5);

    // Slot 9 is edited but not active, so the same file of two speakers is accepted here and the
    // name, count and view follow it.
    e.panel.selectSlot (9);
    e.press (e.panel.loadButton);
    e.prompts.choose (files.file ("pair.lay"));
    EXPECT_EQ (speakerBytes (e.slot (9)), speakerBytes (e.slot (2)));
    EXPECT_EQ (e.panel.nameField.getText(), "Pair");
    EXPECT_EQ (e.panel.channelCountBox.getValue(), 2.0);
    EXPECT_EQ (e.panel.speakerView.getSpeakerCount(), 2);
}

TEST (EditLayoutComponent, ABankOfThirtyTwoReplacesEverySlot)
{
    Editor e;
    ScratchFolder files;
    BuiltInStore bank;
    putPlaneFixtures (bank.store);
    putLayout (bank.store, 9, makeLayout ({ { 0.1f, 0.1f, 0.5f }, { 0.9f, 0.1f, 0.5f }, { 0.5f, 0.9f, 0.5f } }));
    bank.store.setLayoutName (9, "Triangle");
    ASSERT_TRUE (bank.store.saveBank (files.file ("bank.ala")));

    // A file that is no bank of 32 leaves every slot as it was.
    ASSERT_TRUE (files.file ("short.ala").replaceWithText ("<?xml version=\"1.0\"?><SpeakerSet><Speakers name=\"One\" number=\"1\"/></SpeakerSet>"));
    const Slots before (e.layouts());
    e.press (e.panel.loadAllButton);
    e.prompts.choose (files.file ("short.ala"));
    EXPECT_TRUE (Slots (e.layouts()) == before);
    // Forgets the request of the first load, so that the size checked below counts just the second
    // one.
    e.prompts.requests.clear();

    // Slot 9 is on show before the bank arrives, so the name and count fields must be filled again
    // from the new "Triangle" with its 3 speakers.
    e.panel.selectSlot (9);
    e.press (e.panel.loadAllButton);
    ASSERT_EQ (e.prompts.requests.size(), 1u);
    EXPECT_EQ (e.prompts.requests[0].title, "Load All Layout");
    EXPECT_EQ (e.prompts.requests[0].patterns, "*.ala");
    e.prompts.choose (files.file ("bank.ala"));
    EXPECT_TRUE (Slots (e.layouts()) == Slots (bank.store));
    EXPECT_EQ (e.panel.nameField.getText(), "Triangle") << "the edited slot is shown again";
    EXPECT_EQ (e.panel.channelCountBox.getValue(), 3.0);

    // Save as Default asks first, and writes into the store's data folder.
    e.press (e.panel.saveAsDefaultButton);
    ASSERT_EQ (e.prompts.questions.size(), 1u);
    EXPECT_EQ (e.prompts.questions[0].title, "Save as Default");
    EXPECT_EQ (e.prompts.questions[0].text, "Are you sure to use the current layouts bank as default ?");
    // Answering no must leave the folder without the file. The question is asked anew at the next
    // press, and that answer writes it.
    e.prompts.answer (false);
    EXPECT_FALSE (e.panelFolder.file ("defaultUserLayout.ala").exists());
    e.press (e.panel.saveAsDefaultButton);
    e.prompts.answer (true);
    EXPECT_TRUE (e.panelFolder.file ("defaultUserLayout.ala").existsAsFile());
}

TEST (EditLayoutComponent, TheSpeakerNumbersMenuChoosesTheSpeaker)
{
    Editor e;
    e.panel.selectSlot (5);
    e.panel.actionListenerCallback ("Selected 1");

    e.panel.speakerNumber.gestureCode = 2.0f;
    // Setting the gesture code and calling the change callback directly opens the menu without a
    // mouse.
    e.panel.changeListenerCallback (&e.panel.speakerNumber);
    ASSERT_TRUE (e.menus.isOpen());
    ASSERT_EQ (e.menus.items().size(), 5u);

    // Entries count from 1 and speakers from 0, so the selected speaker 1 is the ticked entry 2,
    // and choosing entry 4 below selects speaker 3.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ (e.menus.items()[(size_t) k - 1].ticked, k == 2) << k;

    e.menus.choose (4);
    EXPECT_EQ (e.panel.getSelectedSpeaker(), 3);
    EXPECT_EQ (e.panel.speakerView.selectedSpeaker, 3);
    EXPECT_EQ (e.panel.speakerView.getGainMapSpeaker(), 3);
    EXPECT_EQ (e.panel.speakerNumber.getText(), "4");
    // Speaker 3 stands at (0.2, 0.15), which the fields show as 2 * 0.2 - 1 = -0.60 and 2 * 0.15 -
    // 1 = -0.70.
    EXPECT_EQ (e.panel.xField.getText(), "-0.60");
    EXPECT_EQ (e.panel.yField.getText(), "-0.70");
}

TEST (EditLayoutComponent, TheSpreadSliderSetsTheGainMapsSpread)
{
    Editor e;
    EXPECT_FLOAT_EQ (e.panel.speakerView.spread, 0.1f);
    EXPECT_NEAR (e.panel.spreadSlider.getValue(), 0.1, 1.0e-6);
    e.panel.selectSlot (5);
    // Copies of a juce::Image share their pixels, so a real copy is needed: a map redrawn in place
    // would otherwise change this one as well, and the comparison below would see no difference.
    const auto narrow = e.panel.speakerView.getGainMap().createCopy();
    e.panel.spreadSlider.setSliderValue (0.8, true, true);
    EXPECT_FLOAT_EQ (e.panel.speakerView.spread, 0.8f);
    EXPECT_NE (e.panel.speakerView.getGainMap().getPixelAt (20, 85), narrow.getPixelAt (20, 85)) << "the map was drawn again";
}
