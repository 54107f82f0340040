/*
 * Plays scripted mouse and key input into a list, a tabbed component and a drag pad, and compares
 * the messages, state and painted pixels that come out. The list tests share a fixture that owns
 * the window, the input devices, two lists and a recorder attached to the first list only. The
 * other tests build their own window and attach a recorder before the input they check. After a
 * click or a list drag the message loop is pumped before anything is read. Colours are checked by
 * painting a component into an image and sampling its pixels.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "gui/MyJuceTabbedComponent.h"
#include "gui/MyListComponent.h"
#include "gui/MyXYControler.h"

namespace
{
/** A list whose rows read "row <n>", row 5 disabled. */
struct NamedList : MyListComponent
{
    using MyListComponent::MyListComponent;

    juce::String getItemText (int row) override { return "row " + juce::String (row); }
    bool isItemEnabled (int row) override { return row != 5; }
    void rowClicked (int row, const juce::MouseEvent&) override { clicked.push_back (row); }

    std::vector<int> clicked;
};

/** Two lists side by side in a window, the first one listened to. */
struct Lists
{
    Lists()
    {
        window.addAndMakeVisible (list);
        window.addAndMakeVisible (other);
        list.setBounds (10, 10, 120, 500); // taller than its 32 rows of 14 pixels
        other.setBounds (150, 10, 120, 500);
        list.addActionListener (&drops);
    }

    // In the list's own coordinates, for a list that is not scrolled: row 3 gives (60, 49). A row
    // number past the end still gives a point, which the drop test uses.
    juce::Point<float> rowCentre (int row) const { return { 60.0f, 14.0f * (float) row + 7.0f }; }

    /** Drags from a row of one list to a point of the first. */
    void dragFrom (MyListComponent& source, int row, juce::Point<float> to)
    {
        const auto from = rowCentre (row);
        mouse.press (source, from);
        pumpMessages (5);

        for (int i = 1; i <= 8; ++i)
        {
            // The path is laid out in the first list's coordinates and converted for the component
            // that holds the mouse. For the other list, which stands 140 pixels further right, x =
            // 60 becomes x = -80. Eight steps from row 2 to row 6 cover 56 pixels, 7 at a time, so
            // the drag passes over the rows between.
            const auto at = source.getLocalPoint (&list, from + (to - from) * ((float) i / 8.0f));
            mouse.drag (source, at);
            pumpMessages (5);
        }

        mouse.release (source, source.getLocalPoint (&list, to));
        pumpMessages (30);

        // A refused drop flies its picture back in a window of its own; the
        // display must not go before it does.
        pumpMessagesUntil ([]
                           { return ! juce::Desktop::getInstance().getAnimator().isAnimating(); });
    }

    // Column 2 lies close to the left edge, where the row's fill is read. The list is painted
    // afresh on each call, so the colour is the present one.
    juce::Colour rowFill (int row) { return paintToImage (list).getPixelAt (1 + 1, (int) rowCentre (row).y); }

    // The window comes first because the mouse is built from it, and because members are destroyed
    // in reverse order, which takes the lists away before the window that shows them.
    TestWindow window { 300, 530 };
    HeldKeys keys;
    ScriptedMouse mouse { window };
    NamedList list { "list" };
    NamedList other { "other" };
    ActionRecorder drops;
};

/** The brightest red of a row as the list paints it: its text. */
int brightestRed (MyListComponent& list, int row)
{
    // The image starts out cleared to transparent black, so any red found in it was put there by
    // the paint call. Its size is that of one row of the fixture's lists.
    juce::Image image (juce::Image::ARGB, 120, 14, true);
    juce::Graphics g (image);
    list.paintListBoxItem (row, g, 120, 14, false);
    int red = 0;

    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 120; ++x)
            red = std::max (red, (int) image.getPixelAt (x, y).getRed());

    return red;
}
} // namespace

TEST (MyListComponent, OnlyTheRowLastClickedIsHighlighted)
{
    Lists f;
    EXPECT_EQ (f.list.currentRow, -1);
    EXPECT_EQ (f.list.getNumRows(), 32);

    for (int row : { 0, 3, 31 })
        EXPECT_EQ (f.rowFill (row), juce::Colour (0xff000000)) << "a new list highlights nothing";

    f.mouse.click (f.list, f.rowCentre (3));
    pumpMessages (10);
    EXPECT_EQ (f.list.currentRow, 3);
    EXPECT_EQ (f.list.clicked, std::vector<int> ({ 3 }));
    // Highlighted rows are filled mid grey and the others black; the neighbour is checked too, so
    // a highlight that spread over several rows would fail.
    EXPECT_EQ (f.rowFill (3), juce::Colour (0xff808080));
    EXPECT_EQ (f.rowFill (2), juce::Colour (0xff000000));

    // The arrow keys move the list box's selection, not the highlight.
    f.list.listBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // The second press takes the selection from row 4 to row 5, so selection and highlight now
    // stand on different rows and can be told apart.
    f.list.listBox.keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_TRUE (f.list.listBox.isRowSelected (5));
    EXPECT_EQ (f.list.currentRow, 3);
    EXPECT_EQ (f.rowFill (3), juce::Colour (0xff808080));
    EXPECT_EQ (f.rowFill (5), juce::Colour (0xff000000));
    EXPECT_EQ (f.list.clicked.size(), 1u);

    // A disabled row's text is the row colour at about half its alpha.
    EXPECT_GT (brightestRed (f.list, 4), 230);
    const auto disabled = brightestRed (f.list, 5);
    EXPECT_GT (disabled, 100);
    // 0x88 is 136, so the brightest red has to lie between 101 and 139: clearly dimmer than the
    // enabled row's, which is above 230, yet still visible.
    EXPECT_LT (disabled, 0x88 + 4);
}

TEST (MyListComponent, DropsOnRowsTellTheRowAndShiftMakesACopy)
{
    struct Case
    {
        int from, onto;
        bool shift;
        juce::StringArray messages;
    };

    for (const auto& c : { Case { 2, 6, false, { "Drag 6" } },
                           Case { 2, 6, true, { "Copy 6" } },
                           Case { 4, 4, false, { "Drag 4" } },
                           Case { 4, 4, true, { "Copy 4" } },
                           Case { 2, 34, false, {} } }) // below the last row
    {
        // A new fixture for each case, so neither the current row nor recorded messages carry over
        // from the one before.
        Lists f;
        // Shift goes down before the press and is not changed during the drag, so it is held at
        // the drop as well.
        f.keys.hold (false, false, c.shift);
        // Row 34 gives y = 483. The 32 rows end at 448 and the list is 500 high, so that drop
        // lands inside the list but on no row.
        auto target = f.rowCentre (c.onto);

        // Without the shift the start and the target would be the same point and the mouse would
        // never move. At x = 90 it is still inside the row, which is 120 wide.
        if (c.from == c.onto)
            target.x += 30.0f; // a drag that stays on its row

        f.dragFrom (f.list, c.from, target);
        EXPECT_EQ (f.drops.take(), c.messages) << c.from << " onto " << c.onto << (c.shift ? " with Shift" : "");
        EXPECT_EQ (f.list.currentRow, c.from) << "the press made the dragged row current";
    }

    // A drag from another list is refused.
    Lists f;
    // Row 2 onto row 6 gave "Drag 6" within one list, so only the source differs here.
    f.dragFrom (f.other, 2, f.rowCentre (6));
    EXPECT_TRUE (f.drops.take().isEmpty());
}

TEST (MyJuceTabbedComponent, TheUserChangesAreToldAndTheOwnersOnlyWhenAsked)
{
    TestWindow window { 300, 200 };
    ScriptedMouse mouse { window };
    MyJuceTabbedComponent tabs (juce::TabbedButtonBar::TabsAtTop);
    window.addAndMakeVisible (tabs);
    tabs.setBounds (0, 0, 300, 200);
    // The last argument hands the new content component over to the tabbed component, which
    // deletes it; the test must not.
    tabs.addTab ("First", juce::Colours::grey, new juce::Component(), true);
    tabs.addTab ("Second", juce::Colours::grey, new juce::Component(), true);
    // Done before the recorder is attached, so the setup cannot add to the count.
    tabs.setCurrentTab (0, false);
    ChangeRecorder told;
    tabs.addChangeListener (&told);

    // Asking for a broadcast without a change of tab must leave the flag as it was, since there is
    // no change to use it up.
    tabs.setCurrentTab (0, true);
    EXPECT_EQ (told.messages, 0) << "the tab shown already changes nothing";
    EXPECT_TRUE (tabs.broadcastNextChange);

    tabs.setCurrentTab (1, false);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 1);
    EXPECT_EQ (told.messages, 0);
    EXPECT_TRUE (tabs.broadcastNextChange) << "set again by the change it suppressed";

    auto* first = tabs.getTabbedButtonBar().getTabButton (0);
    mouse.click (*first, first->getLocalBounds().getCentre().toFloat());
    pumpMessages (10);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
    EXPECT_EQ (told.messages, 1) << "at once, inside the change";

    // The count is never reset: one message from the click and one from this call make two.
    tabs.setCurrentTab (1, true);
    EXPECT_EQ (told.messages, 2);
}

TEST (MyXYControler, DragsAreToldAsStepsBetweenStartAndEnd)
{
    struct Case
    {
        const char* name;
        bool rightButton, shift;
        std::vector<juce::Point<float>> drags; // from the press at (10, 10)
        juce::StringArray messages;
    };

    // Each step is the difference from the previous position: (10, 10) to (13, 12) is "3 2", then
    // (13, 9) is "0 -3". The last number is 1 for the right button. With Shift the first real move
    // picks the axis: (3, 3) is a tie and locks x, (4, 1) locks y. A move that leaves nothing on
    // the free axis, such as (13, 13) to (16, 13) with x locked, sends no message, and neither
    // does one that stays on the press point.
    const std::vector<Case> cases {
        { "a click: start and end only", false, false, {}, { "Pad StartDragXYControler", "Pad EndDragXYControler" } },
        { "a plain drag: both components", false, false, { { 13, 12 }, { 13, 9 } }, { "Pad StartDragXYControler", "Pad XYControler 3 2 0", "Pad XYControler 0 -3 0", "Pad EndDragXYControler" } },
        { "Shift, a diagonal first move: x locked", false, true, { { 10, 10 }, { 13, 13 }, { 16, 13 }, { 18, 15 } }, { "Pad StartDragXYControler", "Pad XYControler 0 3 0", "Pad XYControler 0 2 0", "Pad EndDragXYControler" } },
        { "Shift, a wider first move: y locked", false, true, { { 14, 11 }, { 14, 20 }, { 16, 20 } }, { "Pad StartDragXYControler", "Pad XYControler 4 0 0", "Pad XYControler 2 0 0", "Pad EndDragXYControler" } },
        { "the right button", true, false, { { 11, 10 } }, { "Pad StartDragXYControler", "Pad XYControler 1 0 1", "Pad EndDragXYControler" } },
    };

    for (const auto& c : cases)
    {
        TestWindow window { 200, 100 };
        HeldKeys keys;
        ScriptedMouse mouse { window };
        MyXYControler pad ("Pad");
        window.addAndMakeVisible (pad);
        pad.setBounds (20, 20, 30, 30);
        ActionRecorder recorder;
        pad.addActionListener (&recorder);

        keys.hold (false, false, c.shift);
        mouse.press (pad, { 10, 10 }, c.rightButton);

        for (const auto& p : c.drags)
            mouse.drag (pad, p);

        // Released where the last drag ended, so the release itself brings no further movement.
        mouse.release (pad, c.drags.empty() ? juce::Point<float> (10, 10) : c.drags.back());
        EXPECT_EQ (recorder.take(), c.messages) << c.name;
    }
}

TEST (MyXYControler, APadInADisabledParentSendsNothingAndGreysItsCaption)
{
    TestWindow window { 200, 100 };
    ScriptedMouse mouse { window };
    juce::Component parent;
    window.addAndMakeVisible (parent);
    parent.setBounds (0, 0, 200, 100);
    MyXYControler pad ("SizeControl");
    pad.setText ("S");
    parent.addAndMakeVisible (pad);
    pad.setBounds (20, 20, 30, 30);
    ActionRecorder recorder;
    pad.addActionListener (&recorder);

    auto brightest = [&]
    {
        const auto image = paintToImage (pad);
        float most = 0.0f;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                most = std::max (most, image.getPixelAt (x, y).getBrightness());

        return most;
    };

    EXPECT_GT (brightest(), 0.95f) << "a white caption";

    // Only the parent is disabled. The pad's own flag is untouched, so it has to take its parent's
    // state into account.
    parent.setEnabled (false);
    mouse.press (pad, { 5, 5 });
    mouse.drag (pad, { 15, 15 });
    mouse.release (pad, { 15, 15 });
    EXPECT_TRUE (recorder.take().isEmpty());
    // Still the origin, although the press was at (5, 5): the refused press did not even record
    // its position.
    EXPECT_EQ (pad.lastPosition, juce::Point<int>());
    // 0x80 / 255 is about 0.502, so the brightest pixel must lie between roughly 0.48 and 0.52.
    EXPECT_NEAR (brightest(), 0x80 / 255.0f, 0.02f) << "a grey caption";

    pad.setText ({});
    EXPECT_EQ (brightest(), 0.0f) << "no caption: a black square";
}
