/*
 * Shows the layout editor panel in a window, drives it with scripted mouse and key input, and
 * checks what it draws and what it leaves in its layout store. Every test builds at least one
 * ShownEditor with a scratch folder of its own. Input reaches the panel through the mouse helper;
 * clipboard menus, file choosers and questions land in recording helpers, which the test then
 * answers by hand. Painting and dialogs depend on the message loop, so those tests pump messages
 * before they check.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "RoomPictures.h"
#include "Snapshots.h"
#include "WindowPictures.h"
#include "editors/EditLayout3DComponent.h"

namespace
{
/** A layout editor in a window on the display, over the built-in bank. */
struct ShownEditor
{
    // The panel fills the window from its top left corner, so a point in the panel is the same
    // point in the window. The snapshot test counts on this when it looks up pixels.
    explicit ShownEditor (int width = 800, int height = 600)
        : window (width, height)
    {
        window.addAndMakeVisible (panel);
        panel.setBounds (0, 0, width, height);
    }

    /** A right click on a row of the list, which opens its clipboard menu. */
    void rightClickRow (int row) { mouse.rightClickRow (panel.layoutList, row); }

    LayoutStore& layouts() { return panel.getLayouts(); }

    // The order of these members matters. The panel is built from the folder and the mouse from
    // the window, so both must come first, and the panel is destroyed before the window that shows
    // it without owning it.
    ScratchFolder folder;
    HeldKeys keys;
    RecordingMenuPresenter menus;
    RecordingPrompts prompts;
    TestWindow window;
    EditLayout3DComponent panel { folder.folder };
    PanelMouse mouse { window };
};

} // namespace

TEST (EditLayout3DComponent, SnapshotsOfAFiveSpeakerLayout)
{
    for (const auto size : { juce::Point<int> (800, 600), juce::Point<int> (600, 400) })
    {
        ShownEditor e (size.x, size.y);
        // The slot is given as a fraction of the range 0 to 1: the 32 slots are numbered 0 to 31,
        // so 3 / 31 is slot 3.
        e.panel.selectLayout (3.0f / 31.0f); // "5 Channels"
        // The message goes straight to the panel, which fills its fields for index 4, the fifth
        // speaker. The view is not its sender here, so its own selection is set by hand on the
        // next line.
        e.panel.actionListenerCallback ("Selected 4");
        e.panel.view.selectedSpeaker = 4;
        e.panel.view.refresh();

        juce::Image shot;
        // The picture and the shot are taken anew at every try, so that positions and pixels
        // belong together. The shot lives outside the lambda so that the last one can still be
        // saved after a timeout.
        const auto shown = pumpMessagesUntil ([&]
                                              {
            const auto picture = e.panel.view.getPicture();
            shot = pictureOfWindow (e.window);

            // The panel's own paint and the view's frame reach the display apart.
            if (picture.positions.size() != 5 || ! shot.isValid() || shot.getPixelAt (size.x - 3, size.y / 2 + 20) != juce::Colour (0xffdcdcdc))
                return false;

            for (const auto& p : picture.positions)
            {
                // Positions are in pixels of the rendered picture, so they are divided by its
                // scale and moved by the view's corner. At a scale of 2, a speaker at x = 200 is
                // 100 into the view, and 112 + 100 = 212 in the window.
                const auto at = e.panel.view.getPosition() + (p / (double) picture.scale).roundToInt();

                if (! isLit (shot.getPixelAt (at.x, at.y)))
                    return false;
            }

            return true; },
                                              // A software-rendered frame can take seconds on a loaded machine.
                                              30000);

        const auto name = "layout-editor-" + juce::String (size.x) + "x" + juce::String (size.y) + ".png";

        // Written before the checks and whatever their outcome, so a failed run leaves a picture
        // to look at.
        if (shot.isValid())
            writeSnapshot (shot, name);

        EXPECT_TRUE (shown) << name << ": the panel painted and each speaker lit where the view projected it";
        // The view keeps fixed margins of 112 on the left, 128 on the right and 8 above and below:
        // 560 x 584 in the large window, 360 x 384 in the small one.
        EXPECT_EQ (e.panel.view.getBounds(), juce::Rectangle<int> (112, 8, size.x - 240, size.y - 16));
        EXPECT_EQ (e.panel.xField.getText(), "0.00") << "the centre speaker";
        EXPECT_EQ (e.panel.speakerNameField.getText(), "Center");
    }
}

TEST (EditLayout3DComponent, TheCornerNeverMakesThePanelSmallerThan600By400)
{
    ShownEditor e;
    // JUCE keeps children from back to front, so the last one is the frontmost and gets the mouse
    // first.
    auto& corner = *e.panel.getChildren().getLast();
    ASSERT_NE (dynamic_cast<juce::ResizableCornerComponent*> (&corner), nullptr) << "the resizer lies in front";
    EXPECT_EQ (corner.getBounds(), juce::Rectangle<int> (788, 588, 12, 12));

    e.mouse.press (corner, { 6, 6 });
    // This drag moves by -306 both ways, which would give 494 x 294, already under both minimums.
    // The next one pulls further, to show that the limit holds during a drag that goes on.
    e.mouse.drag (corner, { -300, -300 });
    e.mouse.drag (corner, { -500, -500 });
    e.mouse.release (corner, { -500, -500 });
    EXPECT_EQ (e.panel.getWidth(), 600);
    EXPECT_EQ (e.panel.getHeight(), 400);
    // The button has followed the new size: its right edge is at 589 of 600 and its bottom at 390
    // of 400.
    EXPECT_EQ (e.panel.okButton.getBounds(), juce::Rectangle<int> (489, 376, 100, 14));
}

TEST (EditLayout3DComponent, TheDialogEndsTrueWithOKAndFalseWithCancelOrEscape)
{
    for (const auto* way : { "OK", "Cancel", "Escape" })
    {
        ShownEditor e;
        // -1 means that the callback has not run, which neither outcome (1 or 0) can be mistaken
        // for.
        int result = -1;
        e.panel.showDialog (&e.window, [&result] (bool ok)
                            { result = ok ? 1 : 0; });
        auto* dialog = e.panel.getDialogWindow();
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([dialog]
                                        { return dialog->isShowing(); }));
        EXPECT_EQ (dialog->getName(), "Layout Editor");
        EXPECT_TRUE (dialog->isCurrentlyModal());
        EXPECT_EQ (e.panel.getBounds(), juce::Rectangle<int> (0, 0, 800, 600)) << "the panel keeps its size";
        // The panel now sits in the dialog, so input has to go to that window; the fixture's own
        // mouse is tied to the first one.
        ScriptedMouse mouse (*dialog);
        const juce::String w (way);

        if (w == "Escape")
        {
            mouse.key (juce::KeyPress (juce::KeyPress::escapeKey));
        }
        else
        {
            auto& button = w == "OK" ? e.panel.okButton : e.panel.cancelButton;
            mouse.press (button, { 5, 5 });
            // Gives a button that wrongly acted on the press time to deliver its result before the
            // check.
            pumpMessages (20);
            EXPECT_EQ (result, -1) << way << " acts on the release";
            mouse.release (button, { 5, 5 });
        }

        ASSERT_TRUE (pumpMessagesUntil ([&result]
                                        { return result != -1; }))
            << way;
        EXPECT_EQ (result, w == "OK" ? 1 : 0) << way;
        EXPECT_FALSE (dialog->isVisible());
        EXPECT_FALSE (dialog->isCurrentlyModal());
    }

    // Without a dialog, OK and Cancel do nothing.
    ShownEditor e;
    e.mouse.clickCentre (e.panel.okButton);
    e.mouse.clickCentre (e.panel.cancelButton);
    EXPECT_EQ (e.panel.getDialogWindow(), nullptr);
}

TEST (EditLayout3DComponent, LayoutsTravelBetweenEditorsThroughTheClipboard)
{
    // Two editors with separate stores, so a layout can get from one to the other through the
    // clipboard alone.
    ShownEditor a, b;
    b.window.setTopLeftPosition (820, 0); // a window under another takes no clicks
    auto& menus = b.menus; // the presenter made last serves both
    juce::SystemClipboard::copyTextToClipboard ("text from another program");
    a.rightClickRow (4);
    EXPECT_EQ (a.panel.getEditedSlot(), 4) << "the click edits the row";
    ASSERT_TRUE (menus.isOpen());
    ASSERT_EQ (menus.items().size(), 2u) << "only the copy items";
    EXPECT_EQ (menus.items()[0].text, "Copy 'Octophonic'");
    EXPECT_EQ (menus.items()[1].text, "Copy all layouts");
    // choose takes the number of the command, counted from 1, not the index in items(). The
    // separator has no number, so in the four-item menu below Paste is items()[3] but command 3.
    menus.choose (1);
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().startsWith ("One Layout\n<?xml"));

    b.rightClickRow (9);
    ASSERT_EQ (menus.items().size(), 4u);
    EXPECT_TRUE (menus.items()[2].separator);
    EXPECT_EQ (menus.items()[3].text, "Paste 'Octophonic'");
    menus.choose (3);
    EXPECT_EQ (speakerBytes (b.layouts().getLayout (9)), speakerBytes (a.layouts().getLayout (4)));
    EXPECT_EQ (b.layouts().getLayoutName (9), "Octophonic");
    EXPECT_EQ (b.panel.nameField.getText(), "Octophonic") << "the pasted row is edited";

    // All 32, after a change of A's, reach B as they are.
    a.layouts().makeDefaultLayout (20, 7);
    // Slot 20 is altered so that the comparison of the two banks cannot pass just because both
    // editors started from the same built-in one.
    a.layouts().setLayoutName (20, "Seven");
    a.rightClickRow (0);
    menus.choose (2);
    EXPECT_TRUE (juce::SystemClipboard::getTextFromClipboard().startsWith ("All Layouts\n<?xml"));
    b.rightClickRow (2);
    ASSERT_EQ (menus.items().size(), 4u);
    EXPECT_EQ (menus.items()[3].text, "Paste All Layouts");
    menus.choose (3);

    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        EXPECT_EQ (speakerBytes (b.layouts().getLayout (i)), speakerBytes (a.layouts().getLayout (i))) << i;
        EXPECT_EQ (b.layouts().getLayoutName (i), a.layouts().getLayoutName (i)) << i;
    }

    // A text headed as ours that holds no layout pastes nothing.
    const Slots before (b.layouts());
    juce::SystemClipboard::copyTextToClipboard ("One Layout\nnothing here");
    b.rightClickRow (5);
    ASSERT_EQ (menus.items().size(), 4u);
    // The heading alone is enough to bring up the paste item; its name is empty because no layout
    // can be read from the text.
    EXPECT_EQ (menus.items()[3].text, "Paste ''");
    menus.choose (3);
    EXPECT_TRUE (Slots (b.layouts()) == before);
}

TEST (EditLayout3DComponent, FilesGoThroughTheChoosersAndTheEditedSlotFollowsThem)
{
    ShownEditor e;
    ScratchFolder files;
    e.panel.selectLayout (3.0f / 31.0f); // "5 Channels", the effect's slot

    e.mouse.clickCentre (e.panel.saveButton);
    ASSERT_EQ (e.prompts.requests.size(), 1u);
    EXPECT_EQ (e.prompts.requests[0].title, "Save Channels Layout");
    EXPECT_EQ (e.prompts.requests[0].patterns, "*.lay");
    EXPECT_TRUE (e.prompts.requests[0].saving);
    e.prompts.choose (files.file ("five"));
    EXPECT_TRUE (files.file ("five.lay").existsAsFile()) << "the extension is added";

    // From here the edited slot (9) and the active slot (3) differ. The bank load further down
    // depends on it: slot 9 is replaced at once, while slot 3 leads to a question.
    e.panel.setEditedSlot (9);
    e.mouse.clickCentre (e.panel.loadButton);
    ASSERT_EQ (e.prompts.requests.size(), 2u);
    EXPECT_EQ (e.prompts.requests[1].patterns, "*.xml;*.lay");
    EXPECT_FALSE (e.prompts.requests[1].saving);
    EXPECT_EQ (e.prompts.requests[1].startFolder, files.folder) << "where the last file was saved";
    e.prompts.choose (files.file ("five.lay"));
    EXPECT_EQ (speakerBytes (e.layouts().getLayout (9)), speakerBytes (e.layouts().getLayout (3)));
    EXPECT_EQ (e.panel.nameField.getText(), "5 Channels");
    EXPECT_EQ (e.panel.channelCountBox.getValue(), 5.0);

    // A bank read replaces the edited slot too: the panel shows it, so that
    // the view's next release does not store the old speakers back. The
    // active slot's other count is asked about first.
    e.mouse.clickCentre (e.panel.saveAllButton);
    e.prompts.choose (files.file ("bank"));
    ASSERT_TRUE (files.file ("bank.ala").existsAsFile());
    // Both slots are then changed to 7 speakers, while the file holds 5 for each. The refresh
    // makes the panel show the 7, so the load has something stale to replace.
    const auto saved = speakerBytes (e.layouts().getLayout (9));
    e.layouts().makeDefaultLayout (9, 7);
    e.layouts().makeDefaultLayout (3, 7);
    e.panel.refreshEditedLayout();
    e.mouse.clickCentre (e.panel.loadAllButton);
    EXPECT_EQ (e.prompts.requests.back().title, "Load All Layout");
    e.prompts.choose (files.file ("bank.ala"));
    EXPECT_EQ (speakerBytes (e.layouts().getLayout (9)), saved);
    // Sends what the view sends after a drag, which makes the panel store the speakers it shows.
    // Had it still shown the 7 old ones, they would overwrite what was just loaded.
    e.panel.actionListenerCallback ("Speakers update");
    EXPECT_EQ (speakerBytes (e.layouts().getLayout (9)), saved);
    EXPECT_EQ (e.panel.channelCountBox.getValue(), 5.0);

    ASSERT_EQ (e.prompts.questions.size(), 1u);
    EXPECT_EQ (e.prompts.questions[0].title, "Load All Layout");
    EXPECT_TRUE (e.prompts.questions[0].text.contains ("(5 channels) on slot 4")) << e.prompts.questions[0].text;
    EXPECT_EQ (e.layouts().getSpeakerCount (3), 7) << "until the answer";
    // The active slot is made the edited one while the question is open, so the late answer has to
    // update the panel as well as the slot.
    e.panel.setEditedSlot (3);
    e.prompts.answer (true);
    EXPECT_EQ (e.layouts().getSpeakerCount (3), 5);
    EXPECT_EQ (e.layouts().currentLayout.count, 5) << "the edited slot is shown again";
    EXPECT_EQ (e.panel.channelCountBox.getValue(), 5.0);

    // Reset All acts at the press.
    e.layouts().makeDefaultLayout (0, 9);
    // The button is held down during the checks and released after them, so the reset can only
    // have come from the press.
    e.mouse.pressCentre (e.panel.resetAllButton);
    pumpMessages (10);
    EXPECT_EQ (e.layouts().getLayoutName (0), "Mono");
    EXPECT_EQ (e.panel.getEditedSlot(), 1);
    e.mouse.releaseCentre (e.panel.resetAllButton);

    // Save as Default asks first.
    e.mouse.clickCentre (e.panel.saveAsDefaultButton);
    ASSERT_EQ (e.prompts.questions.size(), 2u);
    EXPECT_EQ (e.prompts.questions[1].title, "Save as Default");
    EXPECT_EQ (e.prompts.questions[1].text, "Are you sure to use the current layouts bank as default ?");
    // Nothing may be written while the question is still open.
    EXPECT_FALSE (e.folder.file ("defaultUserLayout.ala").exists());
    e.prompts.answer (true);
    EXPECT_TRUE (e.folder.file ("defaultUserLayout.ala").existsAsFile());
}
