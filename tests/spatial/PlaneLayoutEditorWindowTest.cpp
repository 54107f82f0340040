/*
 * Drives the plane layout editor with scripted mouse and key events and checks the speakers,
 * messages and pictures that result. The view's tests edit slot 5 of a store they own and read the
 * outcome straight from its current layout; a pixel of the 400 × 400 square stands for x / 400 and
 * 1 - y / 400. The dialog tests copy the owner's bank into the panel, edit it there and look at
 * what comes back when the completion reports OK or not. Windows open and close through the
 * message loop, so these tests pump messages until a state is reached before relying on it.
 */
#include <gtest/gtest.h>

#include "PlaneEditorTestSupport.h"
#include "Snapshots.h"

namespace
{
/** The square view on the display, 400 × 400, showing the five speakers of
    slot 5 of its own store. */
struct ShownView
{
    ShownView()
    {
        // The slot is filled before it is made current and before the view is given the store, so
        // the refresh below already has five speakers to show.
        putLayout (fixture.store, 5, fiveSpeakers());
        fixture.store.setCurrentLayout (5);
        view.setLayoutStore (&fixture.store);
        window.addAndMakeVisible (view);
        view.setBounds (0, 0, 400, 400);
        view.refresh();
        // Registered last, so nothing sent while the view is being set up is recorded.
        view.addActionListener (&messages);
    }

    // A reference into the store's current layout, the one the view edits, so a test sees the
    // effect of a drag without asking the view.
    Speaker& speaker (int i) { return fixture.store.currentLayout.speakers[i]; }

    juce::Point<float> pixelOf (int i) { return view.speakerPixel (speaker (i)); }

    // Members are destroyed in reverse order: the view goes before the store it points to and the
    // window it sits in.
    BuiltInStore fixture;
    HeldKeys keys;
    TestWindow window { 400, 400 };
    EditLayoutControl view;
    ActionRecorder messages;
    ScriptedMouse mouse { window };
};

/** The effect's side of the editor: its own bank, the editor it opens on
    its slot 5, and what it takes back when the dialog ends. */
struct FakeOwner
{
    FakeOwner()
    {
        putPlaneFixtures (effectLayouts.store);
        window.setVisible (true);
    }

    void open()
    {
        panel.copyLayoutsFrom (effectLayouts.store);
        // Slots 0 to 31 are addressed as a fraction of 31, so 5 / 31 is slot 5.
        panel.selectLayout (5.0f / 31.0f);
        // The completion captures this and runs after open() has returned, so the owner has to
        // outlive the dialog. It records a cancel as well, but copies the bank back on OK alone.
        panel.showDialog (&window, [this] (bool ok)
                          {
            results.push_back (ok);

            if (ok)
                effectLayouts.store.copyFrom (panel.getLayouts()); });
    }

    BuiltInStore effectLayouts;
    ScratchFolder panelFolder;
    RecordingPrompts prompts;
    TestWindow window { 300, 200 };
    EditLayoutComponent panel { panelFolder.folder };
    std::vector<bool> results;
};
} // namespace

TEST (EditLayoutControl, AHoverWithinFivePixelsSelectsTheSpeaker)
{
    ShownView f;
    const auto at = f.pixelOf (2);

    // The reach is measured on each axis by itself: 4.5 across and 4.5 up is about 6.4 pixels in a
    // straight line and still selects, while 5.5 along a single axis, tried below, does not.
    f.mouse.move (f.view, at + juce::Point<float> (4.5f, -4.5f));
    EXPECT_EQ (f.messages.take(), juce::StringArray ({ "Selected 2" }));
    EXPECT_EQ (f.view.selectedSpeaker, 2);
    EXPECT_EQ (f.view.getGainMapSpeaker(), 2) << "the map shows the hovered speaker";

    // take() has emptied the list, so a message found here could come only from moving off the
    // speaker.
    for (const auto by : { juce::Point<float> (5.5f, 0.0f), juce::Point<float> (0.0f, -5.5f), juce::Point<float> (30.0f, 30.0f) })
    {
        f.mouse.move (f.view, at + by);
        EXPECT_TRUE (f.messages.take().isEmpty()) << by.x << ", " << by.y;
        EXPECT_EQ (f.view.selectedSpeaker, 2) << "the selection stays";
    }

    f.mouse.move (f.view, f.pixelOf (0));
    EXPECT_EQ (f.messages.take(), juce::StringArray ({ "Selected 0" }));
}

TEST (EditLayoutControl, DragsMoveTheSelectedSpeakerWithinTheSquareAndTellThePanelAtMostEvery50ms)
{
    ShownView f;
    // Setting the field directly selects without a hover, so no message comes before the press.
    f.view.selectedSpeaker = 2;

    // The press puts the speaker under the mouse.
    f.mouse.press (f.view, { 100.0f, 300.0f });
    // 100 / 400 = 0.25 across; y runs upwards, so 300 pixels down is 1 - 300 / 400 = 0.25.
    EXPECT_FLOAT_EQ (f.speaker (2).x, 0.25f);
    EXPECT_FLOAT_EQ (f.speaker (2).y, 0.25f);
    EXPECT_TRUE (f.messages.take().isEmpty());

    // The scripted events are 10 ms apart: the sixth drag is the first past 50 ms.
    for (int i = 1; i <= 5; ++i)
        f.mouse.drag (f.view, { 100.0f + 10.0f * (float) i, 300.0f });

    EXPECT_TRUE (f.messages.take().isEmpty());
    // The fifth drag is at 150 pixels, and 150 / 400 = 0.375: the 50 ms hold back the message, not
    // the position.
    EXPECT_FLOAT_EQ (f.speaker (2).x, 0.375f) << "the speaker moves at every step";

    // Outside the view on both axes: -50 / 400 is below 0, and 1 - 500 / 400 = -0.25 is too, so
    // both coordinates stop at 0.
    f.mouse.drag (f.view, { -50.0f, 500.0f });
    EXPECT_EQ (f.messages.take(), juce::StringArray ({ "Selected 2" }));
    EXPECT_FLOAT_EQ (f.speaker (2).x, 0.0f) << "held to the edge";
    EXPECT_FLOAT_EQ (f.speaker (2).y, 0.0f);

    // The release places the speaker once more, here in the opposite corner, and sends its own
    // message without waiting for another 50 ms.
    f.mouse.release (f.view, { 450.0f, -20.0f });
    EXPECT_EQ (f.messages.take(), juce::StringArray ({ "Speakers update" }));
    EXPECT_FLOAT_EQ (f.speaker (2).x, 1.0f);
    EXPECT_FLOAT_EQ (f.speaker (2).y, 1.0f);

    // Without a selection nothing moves and nothing is told.
    f.view.selectedSpeaker = -1;
    // Taken from the whole layout, so a move of a speaker other than 2 would show as well.
    const auto before = speakerBytes (f.fixture.store.currentLayout);
    f.mouse.press (f.view, { 200.0f, 200.0f });
    f.mouse.drag (f.view, { 250.0f, 250.0f });
    f.mouse.release (f.view, { 250.0f, 250.0f });
    EXPECT_TRUE (f.messages.take().isEmpty());
    EXPECT_EQ (speakerBytes (f.fixture.store.currentLayout), before);
}

TEST (EditLayoutControl, DragsSnapToTheGridUnlessCtrlIsHeld)
{
    struct Case
    {
        int grid;
        bool ctrl;
        juce::Point<float> to; // view pixels of 400 × 400
        float x, y;
    };

    // Without a grid, 18.2 / 400 = 0.0455 and 1 - 122.4 / 400 = 0.694; grid 1 pulls these to 0.05
    // and 0.7. The point for grid 2 lies 0.241 straight above the centre and is pulled to 0.25
    // above it, which makes y 0.75.
    for (const auto& c : { Case { 0, false, { 18.2f, 122.4f }, 0.0455f, 0.694f },
                           Case { 1, false, { 18.2f, 122.4f }, 0.05f, 0.7f },
                           Case { 1, true, { 18.2f, 122.4f }, 0.0455f, 0.694f },
                           Case { 2, false, { 200.0f, 103.6f }, 0.5f, 0.75f },
                           Case { 2, true, { 200.0f, 103.6f }, 0.5f, 0.741f } })
    {
        ShownView f;
        f.view.setGridMode (c.grid);
        f.view.selectedSpeaker = 1;
        f.mouse.press (f.view, { 150.0f, 150.0f });
        // Ctrl goes down after the press, so the key's state during the drag is what counts.
        f.keys.hold (c.ctrl, false, false);
        f.mouse.drag (f.view, c.to);
        EXPECT_NEAR (f.speaker (1).x, c.x, 1.0e-5f) << c.grid << " " << c.ctrl << " during the drag";
        EXPECT_NEAR (f.speaker (1).y, c.y, 1.0e-5f) << c.grid << " " << c.ctrl;
        // The keys are still held here: the release places the speaker again and would snap the
        // Ctrl cases if they had been let go first.
        f.mouse.release (f.view, c.to);
        f.keys.releaseAll();
        EXPECT_NEAR (f.speaker (1).x, c.x, 1.0e-5f) << c.grid << " " << c.ctrl << " at the release";
        EXPECT_NEAR (f.speaker (1).y, c.y, 1.0e-5f) << c.grid << " " << c.ctrl;
    }
}

//==============================================================================
TEST (EditLayoutComponent, SnapshotsOfAFiveSpeakerLayoutWithEachGrid)
{
    for (const auto size : { juce::Point<int> (600, 410), juce::Point<int> (800, 600) })
    {
        // Filled by the first pass and compared with in the other two, so "no-grid" has to stay
        // first in the list.
        juce::Image withoutGrid;

        for (const auto* grid : { "no-grid", "rectangular-grid", "polar-grid" })
        {
            ScratchFolder folder;
            RecordingMenuPresenter menus;
            TestWindow window (size.x, size.y);
            EditLayoutComponent panel (folder.folder);
            putPlaneFixtures (panel.getLayouts());
            window.addAndMakeVisible (panel);
            panel.setBounds (0, 0, size.x, size.y);
            panel.selectLayout (5.0f / 31.0f);
            // The panel gets the message a hover would send; the view's own selection is set
            // beside it because no mouse moves here.
            panel.actionListenerCallback ("Selected 2");
            panel.speakerView.selectedSpeaker = 2;
            panel.speakerView.refresh();

            const juce::String g (grid);

            if (g != "no-grid")
            {
                clickAs (panel.gridButton, panel, true);
                menus.choose (g == "polar-grid" ? 2 : 1);
            }

            pumpMessages (50);
            const auto shot = panel.createComponentSnapshot (panel.getLocalBounds());
            writeSnapshot (shot, "plane-layout-editor-" + juce::String (size.x) + "x" + juce::String (size.y) + "-" + g + ".png");

            const auto viewAt = panel.speakerView.getPosition();
            // speakerPixel() counts from the view's corner and the picture from the panel's, so
            // the view's position is added.
            const auto speaker = (viewAt.toFloat() + panel.speakerView.speakerPixel (panel.getLayouts().currentLayout.speakers[2])).roundToInt();
            EXPECT_EQ (shot.getPixelAt (size.x - 120, size.y - 30), juce::Colour (0xffdcdcdc)) << grid;
            EXPECT_GT (shot.getPixelAt (speaker.x - 9, speaker.y + 9).getRed(), 200) << grid << ": the gain map is bright by the selected speaker";
            EXPECT_LT (shot.getPixelAt (viewAt.x + 20, viewAt.y + panel.speakerView.getHeight() - 20).getRed(), 120) << grid << ": and dark far from it";
            EXPECT_EQ (panel.xCaption.getText(), g == "polar-grid" ? "A" : "X");

            if (g == "no-grid")
            {
                withoutGrid = shot;
            }
            else
            {
                // The middle lines of both grids cross the view's centre.
                const auto centre = panel.speakerView.getBounds().getCentre();
                const auto onLine = g == "polar-grid" ? juce::Point<int> (centre.x, viewAt.y + 5) : juce::Point<int> ((int) (viewAt.x + 0.5f * (float) panel.speakerView.getWidth()), viewAt.y + 5);
                // The same pixel of the same layout without a grid: a difference here comes from
                // the grid line.
                EXPECT_NE (shot.getPixelAt (onLine.x, onLine.y), withoutGrid.getPixelAt (onLine.x, onLine.y)) << grid;
            }
        }
    }
}

TEST (EditLayoutComponent, OKHandsBackAll32SlotsAndCancelOrEscapeNone)
{
    for (const auto* way : { "OK", "Cancel", "Escape" })
    {
        FakeOwner owner;
        // A copy made before the dialog opens, to compare with after Cancel and Escape.
        const Slots before (owner.effectLayouts.store);
        owner.open();
        auto* dialog = owner.panel.getDialogWindow();
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([dialog]
                                        { return dialog->isShowing(); }));
        EXPECT_EQ (dialog->getName(), "Layout Editor");
        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_TRUE (dialog->isAlwaysOnTop()) << "a test is no application of its own";
        EXPECT_EQ (owner.panel.getEditedSlot(), 5);

        // Edits of two slots that are not the effect's.
        owner.panel.selectSlot (7);
        owner.panel.nameField.setText ("Edited", juce::sendNotificationSync);
        owner.panel.selectSlot (2);
        owner.panel.channelCountBox.setValue (3.0, juce::sendNotificationSync);
        // Without this check, Cancel and Escape could pass merely because the edits had changed
        // nothing.
        ASSERT_FALSE (Slots (owner.panel.getLayouts()) == before);

        ScriptedMouse mouse (*dialog);
        const juce::String w (way);

        if (w == "Escape")
        {
            mouse.key (juce::KeyPress (juce::KeyPress::escapeKey));
        }
        else
        {
            auto& button = w == "OK" ? owner.panel.okButton : owner.panel.cancelButton;
            mouse.press (button, { 5, 5 });
            pumpMessages (20);
            EXPECT_TRUE (owner.results.empty()) << way << " acts on the release";
            mouse.release (button, { 5, 5 });
        }

        ASSERT_TRUE (pumpMessagesUntil ([&owner]
                                        { return ! owner.results.empty(); }))
            << way;
        // Exactly one entry: the completion runs once for a dialog, whichever way it ends.
        EXPECT_EQ (owner.results, std::vector<bool> { w == "OK" }) << way;
        EXPECT_FALSE (dialog->isVisible());

        if (w == "OK")
        {
            EXPECT_TRUE (Slots (owner.effectLayouts.store) == Slots (owner.panel.getLayouts()));
        }
        else
        {
            EXPECT_TRUE (Slots (owner.effectLayouts.store) == before) << way;
        }
    }
}

TEST (EditLayoutComponent, ASecondShowDialogReplacesTheFirstWindow)
{
    FakeOwner owner;
    owner.open();
    // A SafePointer turns null when its component is deleted, so it can still be examined after
    // the second open(), where a plain pointer might dangle.
    juce::Component::SafePointer<juce::DialogWindow> first (owner.panel.getDialogWindow());
    ASSERT_TRUE (pumpMessagesUntil ([first]
                                    { return first != nullptr && first->isShowing(); }));

    owner.open();
    auto* second = owner.panel.getDialogWindow();
    // No messages are pumped in between, so the first window has to be deleted within the second
    // showDialog() itself.
    EXPECT_EQ (first, nullptr) << "the first window is gone";
    ASSERT_NE (second, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([second]
                                    { return second->isShowing(); }));
    EXPECT_TRUE (second->isCurrentlyModal());
    // The panel is a member of the owner and passes from one window to the next, so a window must
    // not delete it.
    EXPECT_EQ (second->getContentComponent(), &owner.panel);

    ScriptedMouse mouse (*second);
    mouse.press (owner.panel.okButton, { 5, 5 });
    mouse.release (owner.panel.okButton, { 5, 5 });
    ASSERT_TRUE (pumpMessagesUntil ([&owner]
                                    { return ! owner.results.empty(); }));
    // Leaves time for a late completion of the first window, which would add a second entry.
    pumpMessages (50);
    EXPECT_EQ (owner.results, std::vector<bool> { true }) << "only the second window's completion";
}
