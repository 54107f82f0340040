/*
 * Shows the trajectory editor in a real window and works it with a scripted mouse and keyboard, so
 * that painting, layout, focus and the order of press and release take part. Messages have to be
 * pumped between an action and its check wherever the panel reacts through the message loop. File
 * choosers and menus are replaced by recorders, which a test answers with choose. The panel edits
 * a working copy of the 32 slots, and the owner's store changes only when a test copies them back.
 * The clipboard is the system's own, so what one test leaves there is still there for the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "EditorTestSupport.h"
#include "RoomPictures.h"
#include "Snapshots.h"
#include "TrajectoryTestSupport.h"
#include "WindowPictures.h"
#include "editors/EditTrajectory3DComponent.h"

namespace
{
/** A trajectory editor in a window on the display, over the built-in
    trajectories and layouts, as its owner fills it. */
struct ShownEditor
{
    // Fills the panel before it joins the window, so it is first shown with the square and the
    // five speakers already selected. The window must exist earlier, which its place among the
    // members ensures.
    explicit ShownEditor (int width = 800, int height = 600)
        : window (width, height)
    {
        panel->copyTrajectoriesFrom (*effect);
        panel->selectTrajectory (2.0f / 31.0f); // "Square"
        panel->copyLayoutsFrom (effectLayouts.store);
        panel->selectLayout (3.0f / 31.0f); // "5 Channels"
        window.addAndMakeVisible (*panel);
        panel->setBounds (0, 0, width, height);
    }

    /** A right click on a row of the list, which opens its clipboard menu. */
    void rightClickRow (int row) { mouse.rightClickRow (panel->trajectoryList, row); }

    TrajectoryStore& store() { return panel->getTrajectories(); }
    const TrajectoryRecord& slot (int i) { return store().getTrajectoryRecord (i); }

    std::unique_ptr<TrajectoryStore> effect = makeStore();
    BuiltInStore effectLayouts;
    ScratchFolder folder;
    HeldKeys keys;
    RecordingMenuPresenter menus;
    RecordingPrompts prompts;
    TestWindow window;
    // Follows the window in the declarations and so is destroyed before it, leaving its parent
    // while that is still alive.
    std::unique_ptr<EditTrajectory3DComponent> panel = std::make_unique<EditTrajectory3DComponent> (folder.folder);
    PanelMouse mouse { window };
};

/** The same trajectory, to float precision through its document. */
void expectSameTrajectory (const TrajectoryStore& a, int slotA, const TrajectoryStore& b, int slotB)
{
    const auto& ra = a.getTrajectoryRecord (slotA);
    const auto& rb = b.getTrajectoryRecord (slotB);
    // Must hold before the loop, which uses the first record's count to index both.
    ASSERT_EQ (ra.count, rb.count) << slotA;
    EXPECT_EQ (ra.closed, rb.closed) << slotA;
    EXPECT_FLOAT_EQ (ra.getOrder(), rb.getOrder()) << slotA;
    EXPECT_EQ (a.getTrajectoryName (slotA), b.getTrajectoryName (slotB));

    for (int i = 0; i < ra.count; ++i)
    {
        ASSERT_NEAR (ra.points[i].x, rb.points[i].x, 1.0e-6f) << slotA << ": " << i;
        ASSERT_NEAR (ra.points[i].y, rb.points[i].y, 1.0e-6f) << slotA << ": " << i;
        ASSERT_NEAR (ra.points[i].z, rb.points[i].z, 1.0e-6f) << slotA << ": " << i;
        ASSERT_EQ (ra.points[i].end, rb.points[i].end) << slotA << ": " << i;
    }
}
} // namespace

// Compares what reaches the display with what the view says it drew: each projected position has
// to be lit in the colour of its kind, at two window sizes.
TEST (EditTrajectory3DComponent, SnapshotsOfTheSquareWithTheSpeakersShown)
{
    for (const auto size : { juce::Point<int> (800, 600), juce::Point<int> (1000, 700) })
    {
        ShownEditor e (size.x, size.y);
        e.mouse.clickCentre (e.panel->showSpeakersToggle);
        ASSERT_TRUE (e.panel->view.showSpeakers);
        // The view's index is set directly, and the message then makes the panel load its fields
        // from the same point.
        e.panel->view.selectedPoint = 1;
        e.panel->actionListenerCallback ("Selected 1");
        pumpMessages (200); // the panel's own paints reach the display apart from the view's frames

        juce::Image shot;
        // The view's frames and the window's own painting finish at different times, so the
        // capture is repeated until one picture satisfies every condition or the time runs out.
        const auto shown = pumpMessagesUntil ([&]
                                              {
            const auto picture = e.panel->view.getPicture();
            shot = pictureOfWindow (e.window);

            // Five pickable points and five speakers make 10 positions. The pixel near the right
            // edge lies outside the view and shows that the panel itself has painted; it is read
            // only after the image is known to be valid.
            if (picture.pickable != 5 || picture.positions.size() != 10 || ! shot.isValid() || shot.getPixelAt (size.x - 3, size.y / 2 + 20) != juce::Colour (0xffdcdcdc))
                return false;

            for (size_t i = 0; i < picture.positions.size(); ++i)
            {
                // Positions are in the picture's own pixels, so they are divided by its scale and
                // then shifted by the view's place in the panel. The panel sits at the window's
                // origin, which makes the result a window position.
                const auto at = e.panel->view.getPosition() + (picture.positions[i] / (double) picture.scale).roundToInt();

                // The trajectory's points come first, at indices 0 to 4, and the speakers follow
                // from 5 to 9.
                if (! (i < 5 ? isLit : isBlueLit) (shot.getPixelAt (at.x, at.y)))
                    return false;
            }

            return true; },
                                              10000);

        const auto name = "trajectory-editor-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";

        // Written before the expectations and also when the wait has failed, so that a failing run
        // leaves its picture behind.
        if (shot.isValid())
            writeSnapshot (shot, name);

        EXPECT_TRUE (shown) << name << ": the panel painted, each point lit orange and each speaker blue where the view projected it";
        // The view keeps 112 pixels free on the left, 128 on the right and 8 above and below: at
        // 800 by 600 it is 560 by 584.
        EXPECT_EQ (e.panel->view.getBounds(), juce::Rectangle<int> (112, 8, size.x - 240, size.y - 16));
        EXPECT_EQ (e.panel->nameField.getText(), "Square");
        EXPECT_EQ (e.panel->xField.getText(), "0.80") << "point 2, (0.9, 0.9)";
        EXPECT_EQ (e.panel->pointNumber.getText(), "2");
    }
}

// Dragging the corner far inwards has to stop at the minimum size, and the controls have to follow
// the edges they belong to.
TEST (EditTrajectory3DComponent, TheCornerNeverMakesThePanelSmallerThan800By600)
{
    ShownEditor e (1000, 700);
    // JUCE keeps children from back to front, so the last is the one on top and gets the mouse
    // before whatever it overlaps.
    auto& corner = *e.panel->getChildren().getLast();
    ASSERT_NE (dynamic_cast<juce::ResizableCornerComponent*> (&corner), nullptr) << "the resizer lies in front";
    EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (988, 688, 12, 12));
    EXPECT_EQ (e.panel->okButton.getBounds(), juce::Rectangle<int> (884, 667, 100, 14));

    e.mouse.press (corner, { 6, 6 });
    // Pressed at 6 and dragged to -300, the corner asks for 694 by 394, already below the minimum
    // both ways. The second drag asks for still less and must change nothing.
    e.mouse.drag (corner, { -300, -300 });
    e.mouse.drag (corner, { -500, -500 });
    e.mouse.release (corner, { -500, -500 });
    EXPECT_EQ (e.panel->getWidth(), 800);
    EXPECT_EQ (e.panel->getHeight(), 600);
    // The button stays 16 pixels from the right edge, 1000 − 984 and 800 − 784, and 19 from the
    // bottom, 700 − 681 and 600 − 581.
    EXPECT_EQ (e.panel->okButton.getBounds(), juce::Rectangle<int> (684, 567, 100, 14)) << "the bottom buttons keep their distances";
    EXPECT_EQ (e.panel->nameField.getBounds(), juce::Rectangle<int> (688, 18, 100, 14)) << "and the column its distance to the right edge";
}

// The three ways out run through the same steps, and differ in the result and in whether the armed
// conversion is carried out.
TEST (EditTrajectory3DComponent, OKHandsBackThe32SlotsWithAPendingConversionAndCancelOrEscapeNothing)
{
    for (const auto* way : { "OK", "Cancel", "Escape" })
    {
        ShownEditor e;
        const Slots effectBefore (*e.effect);
        // The value -1 means that the callback has not run yet, which keeps "still open" apart
        // from the 0 of a cancel.
        int result = -1;
        e.panel->showDialog (&e.window, [&result] (bool ok)
                             { result = ok ? 1 : 0; });
        auto* dialog = e.panel->getDialogWindow();
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([dialog]
                                        { return dialog->isShowing(); }));
        EXPECT_EQ (dialog->getName(), "Trajectory Editor");
        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_EQ (e.panel->getBounds(), juce::Rectangle<int> (0, 0, 800, 600)) << "the panel keeps its size";
        // The panel now lives in the dialog, so the mouse has to be aimed there and not at the
        // editor's first window.
        ScriptedMouse mouse (*dialog);

        // Edits of the working store, and the curve of the square armed to become its points.
        e.store().setTrajectoryName (7, "Edited");
        // Moves slot 3 in the working store only; the effect's store is compared with its earlier
        // state at the end.
        e.store().translateTrajectory (3, 0.1f, 0.0f, 0.0f);
        // The double click only arms the conversion. The square keeps its 5 points until OK turns
        // its curve into 1024.
        mouse.doubleClick (e.panel->view, { 20, 560 });
        ASSERT_TRUE (e.panel->view.isCommitArmed()) << way;
        const juce::String w (way);

        if (w == "Escape")
        {
            // Escape goes to the view first, which uses it up while a conversion is armed. Only
            // the second one gets through to the dialog and closes it.
            mouse.key (juce::KeyPress (juce::KeyPress::escapeKey));
            pumpMessages (20);
            EXPECT_EQ (result, -1) << "the first Escape drops the armed conversion in the view";
            EXPECT_FALSE (e.panel->view.isCommitArmed());
            mouse.key (juce::KeyPress (juce::KeyPress::escapeKey));
        }
        else
        {
            auto& button = w == "OK" ? e.panel->okButton : e.panel->cancelButton;
            // Pumping with the button held down gives a handler that acts on the press the chance
            // to show itself.
            mouse.press (button, { 5, 5 });
            pumpMessages (20);
            EXPECT_EQ (result, -1) << way << " acts on the release";
            mouse.release (button, { 5, 5 });
        }

        ASSERT_TRUE (pumpMessagesUntil ([&result]
                                        { return result != -1; }))
            << way;
        EXPECT_EQ (result, w == "OK" ? 1 : 0) << way;
        EXPECT_FALSE (dialog->isCurrentlyModal());
        EXPECT_FALSE (e.panel->view.isCommitArmed());
        EXPECT_EQ (e.slot (2).count, w == "OK" ? 1024 : 5) << way << ": the conversion is part of OK alone";
        EXPECT_TRUE (Slots (*e.effect) == effectBefore) << "the effect's store is the owner's to change";

        // The owner takes all 32 after OK.
        if (result == 1)
        {
            // OK only reports a result. Taking over the slots is left to the owner, and this copy
            // stands for it.
            e.effect->copyFrom (e.store());
            EXPECT_TRUE (Slots (*e.effect) == Slots (e.store()));
            EXPECT_EQ (e.effect->getTrajectoryName (7), "Edited");
        }
    }
}

// Goes from one editor to another by way of clipboard text: a heading line that says one or all,
// then an XML document. The menu offers a paste according to that text.
TEST (EditTrajectory3DComponent, TrajectoriesTravelBetweenEditorsThroughTheClipboard)
{
    ShownEditor a, b;
    b.window.setTopLeftPosition (820, 0); // a window under another takes no clicks
    auto& menus = b.menus; // the presenter made last serves both
    // The middle point has a z off the centre and a non-zero fourth value, so losing either on the
    // way would be noticed.
    a.store().setTrajectoryRecord (3, makeRecord ({ xy (0.1f, 0.2f), { 0.3f, 0.4f, 0.7f, 1.0f }, xy (0.9f, 0.6f) }, false));
    a.store().setTrajectoryName (3, "Three");
    // The order is set on trajectory A, so slot 3 has to be selected first for the 0.4 to end up
    // in its record.
    a.store().selectTrajectoryA (3, true);
    a.store().setOrder (0.4f);

    // Text without one of the headings must not bring up a paste item, whatever earlier tests left
    // on the clipboard.
    juce::SystemClipboard::copyTextToClipboard ("text from another program");
    a.rightClickRow (3);
    EXPECT_EQ (a.panel->getEditedSlot(), 3) << "the click edits the row";
    ASSERT_TRUE (menus.isOpen());
    ASSERT_EQ (menus.items().size(), 2u) << "only the copy items";
    EXPECT_EQ (menus.items()[0].text, "Copy 'Three'");
    EXPECT_EQ (menus.items()[1].text, "Copy all trajectories");
    // Choices count from 1 and skip the separator: 1 copies one, 2 copies all and 3 pastes, though
    // the paste item has index 3 in a list counted from 0. Choosing 0 closes the menu without an
    // action.
    menus.choose (1);
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().startsWith ("One Trajectory\n<?xml"));

    b.rightClickRow (9);
    ASSERT_EQ (menus.items().size(), 4u);
    EXPECT_TRUE (menus.items()[2].separator);
    EXPECT_EQ (menus.items()[3].text, "Paste 'Three'");
    menus.choose (3);
    expectSameTrajectory (b.store(), 9, a.store(), 3);
    EXPECT_FLOAT_EQ (b.slot (9).getOrder(), 0.4f);
    EXPECT_FALSE (b.slot (9).isClosed());
    EXPECT_EQ (b.panel->nameField.getText(), "Three") << "the pasted row is edited";
    EXPECT_EQ (b.store().getTrajectoryA(), 9);

    // All 32, after a conversion in A that gives a slot 1024 points.
    a.store().selectTrajectoryA (20, true);
    // Turns slot 20 into its curve's 1024 points, so the transfer of all slots includes one long
    // record.
    a.store().storeCurveAInSlot();
    a.rightClickRow (0);
    menus.choose (2);
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().startsWith ("All Trajectories\n<?xml"));
    b.rightClickRow (2);
    ASSERT_EQ (menus.items().size(), 4u);
    EXPECT_EQ (menus.items()[3].text, "Paste All Trajectories");
    menus.choose (3);

    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
        expectSameTrajectory (b.store(), i, a.store(), i);

    // A text of all longer than 32 trajectory documents may be is no paste.
    juce::SystemClipboard::copyTextToClipboard ("All Trajectories\n" + juce::SystemClipboard::getTextFromClipboard().fromFirstOccurrenceOf ("\n", false, false) + juce::String::repeatedString (" ", (int) TrajectoryStore::maxClipboardBytes));
    b.rightClickRow (5);
    EXPECT_EQ (menus.items().size(), 2u) << "only the copy items";
    menus.choose (0);

    // A text headed as ours that holds no trajectory pastes nothing, nor does
    // a document without points.
    for (const auto* text : { "One Trajectory\nnothing here", "One Trajectory\n<?xml version=\"1.0\"?><Trajectory name=\"none\"/>" })
    {
        const Slots before (b.store());
        juce::SystemClipboard::copyTextToClipboard (text);
        b.rightClickRow (5);
        // The heading alone decides that a paste is offered, so these texts still give four items.
        // They are turned down when the paste reads them, before the store is touched.
        ASSERT_EQ (menus.items().size(), 4u);
        menus.choose (3);
        EXPECT_TRUE (Slots (b.store()) == before) << text;
    }
}

TEST (EditTrajectory3DComponent, FilesGoThroughTheChoosersIntoAndOutOfTheEditedSlot)
{
    ShownEditor e;
    ScratchFolder files;

    struct Case
    {
        const char* typed;
        const char* written;
    };

    // A name without an extension gets .xml, while an extension that was typed is kept even if it
    // is another one.
    for (const auto& c : { Case { "square", "square.xml" }, Case { "square.txt", "square.txt" } })
    {
        e.mouse.clickCentre (e.panel->exportButton);
        // Guards the calls to back() below, which must not be made on an empty list.
        ASSERT_FALSE (e.prompts.requests.empty());
        EXPECT_EQ (e.prompts.requests.back().title, "Export Trajectory");
        EXPECT_EQ (e.prompts.requests.back().patterns, "*.xml");
        EXPECT_TRUE (e.prompts.requests.back().saving);
        e.prompts.choose (files.file (c.typed));
        EXPECT_TRUE (files.file (c.written).existsAsFile()) << c.typed;
    }

    EXPECT_EQ (e.prompts.requests.size(), 2u) << "one chooser a click: it opens at the press";

    // The exports above came from slot 2, so importing into slot 9 lets the two be compared within
    // one store.
    e.panel->setEditedSlot (9);
    e.mouse.clickCentre (e.panel->importButton);
    EXPECT_EQ (e.prompts.requests.back().title, "Import Trajectory");
    EXPECT_FALSE (e.prompts.requests.back().saving);
    EXPECT_EQ (e.prompts.requests.back().startFolder, files.folder) << "where the last file was";
    e.prompts.choose (files.file ("square.xml"));
    expectSameTrajectory (e.store(), 9, e.store(), 2);
    EXPECT_EQ (e.panel->nameField.getText(), "Square");
    EXPECT_EQ (e.store().getTrajectoryA(), 9);

    // What is no trajectory with points leaves the slot as it was.
    files.file ("bank.xml").replaceWithText ("<?xml version=\"1.0\"?><SpeakerSet><Speakers name=\"x\"/></SpeakerSet>");
    files.file ("none.xml").replaceWithText ("<?xml version=\"1.0\"?><Trajectory name=\"none\" closed=\"true\"/>");

    // The first document has a foreign root element, and the second has the right one but no
    // points. Both are well-formed XML, so parsing alone does not turn them away.
    for (const auto* name : { "bank.xml", "none.xml" })
    {
        e.panel->setEditedSlot (12);
        const Slots before (e.store());
        e.mouse.clickCentre (e.panel->importButton);
        e.prompts.choose (files.file (name));
        EXPECT_TRUE (Slots (e.store()) == before) << name;
        EXPECT_EQ (e.panel->nameField.getText(), "Empty") << name;
    }
}

// Checks at which moment each button acts by pumping messages between press and release: Reset at
// the press, Delete at the release.
TEST (EditTrajectory3DComponent, ButtonsAndPadsActAsTheMouseUsesThem)
{
    ShownEditor e;

    // Trajectory from Speakers works only while Show Speakers is on.
    e.panel->setEditedSlot (11);
    const Slots before (e.store());
    // The button is disabled at this point, so a real click must not get through, unlike a direct
    // call of trajectoryFromSpeakers.
    e.mouse.clickCentre (e.panel->fromSpeakersButton);
    EXPECT_TRUE (Slots (e.store()) == before);
    e.mouse.clickCentre (e.panel->showSpeakersToggle);
    e.mouse.clickCentre (e.panel->fromSpeakersButton);
    EXPECT_EQ (e.slot (11).count, 5);
    EXPECT_EQ (e.panel->nameField.getText(), "5 Channels");

    // Reset Trajectories acts at the press already.
    e.mouse.pressCentre (e.panel->resetButton);
    pumpMessages (10);
    // Slot 11 was filled from the speakers just above, so its name going back to "Empty" shows the
    // reset while the button is still down.
    EXPECT_EQ (e.store().getTrajectoryName (11), "Empty");
    e.mouse.releaseCentre (e.panel->resetButton);

    // Delete current Point acts once, at the release.
    e.panel->setEditedSlot (2);
    e.mouse.pressCentre (e.panel->deletePointButton);
    pumpMessages (10);
    EXPECT_EQ (e.slot (2).count, 5);
    e.mouse.releaseCentre (e.panel->deletePointButton);
    pumpMessages (10);
    // One point fewer, not two: the press and the release together count as a single deletion.
    EXPECT_EQ (e.slot (2).count, 4);

    // A Shift drag of the translation pad that starts vertically moves z
    // alone; a plain vertical one moves y.
    for (const auto shift : { true, false })
    {
        // Puts the point back at the centre for each pass, so the plain drag does not start from
        // the z that the Shift drag left.
        e.store().setBuiltinShape (5, 5); // "Central Point"
        e.panel->setEditedSlot (5);
        e.keys.hold (false, false, shift);
        auto& pad = e.panel->translatePad;
        e.mouse.press (pad, { 15, 15 });
        // Ten pixels straight up begin the drag vertically; the next move adds ten more and three
        // to the right. In all that is 20 × 0.01 = 0.2 upwards and 0.03 in x, and with Shift the
        // sideways part is dropped.
        e.mouse.drag (pad, { 15, 5 });
        e.mouse.drag (pad, { 18, -5 });
        e.mouse.release (pad, { 18, -5 });
        pumpMessages (20);
        e.keys.releaseAll();

        const auto& p = e.slot (5).points[0];
        expectPoint (p, shift ? 0.5f : 0.53f, shift ? 0.5f : 0.7f, shift ? 0.7f : 0.5f, shift ? "Shift: z alone" : "plain: y");
    }
}
