/*
 * Checks the easing chooser's picture pixel by pixel and the XML panels' state without opening a
 * dialog. The picture tests compute where a curve or mark should lie from cellBounds() and
 * EasingCurve, then read colours there. The panel tests feed choices in through pickSlot() and
 * browse(), which call the panel's own listener methods directly, and after each step compare the
 * message, the OK button and the getters. Slot indices count from 0 in code and from 1 in the
 * texts shown, so index 2 reads as #3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "EditorTestSupport.h"
#include "Snapshots.h"
#include "editors/EasingComponent.h"
#include "editors/LoadXMLComponent.h"
#include "editors/SaveMemoryComponent.h"
#include "editors/SaveXMLComponent.h"
#include "trajectories/EasingCurve.h"

namespace
{
/** The brightest red channel in a column of the picture between two rows. */
int brightestBetween (const juce::Image& image, int x, int top, int bottom)
{
    // Both end rows are included, and an empty range gives 0.
    int brightest = 0;

    for (int y = top; y <= bottom; ++y)
        brightest = std::max (brightest, (int) image.getPixelAt (x, y).getRed());

    return brightest;
}

juce::StringArray trajectoryNames()
{
    // The tests rely on the names a new store starts with: index 2 is Square and the last slot is
    // Empty.
    TrajectoryStore store;
    juce::StringArray names;

    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
        names.add (store.getTrajectoryName (i));

    return names;
}

/** A slot picked in the panel's menu, as a choice from it reports. */
void pickSlot (XmlChoicePanel& panel, int index)
{
    // Setting the value and then calling the listener by hand makes the panel react before this
    // returns, with no message loop.
    panel.slotMenu.setValue ((float) index, true);
    panel.changeListenerCallback (&panel.slotMenu);
}

/** A press of the panel's browse button, then the file chosen in its chooser. */
void browse (XmlFilePanel& panel, RecordingPrompts& prompts, const juce::File& file)
{
    // The panel opens its chooser at the press, so the click is reported while the button's state
    // is down. The recorder is not handed to the panel, so it must already exist when this runs.
    panel.browseButton.setState (juce::Button::buttonDown);
    panel.buttonClicked (&panel.browseButton);
    panel.browseButton.setState (juce::Button::buttonNormal);
    prompts.choose (file);
}
} // namespace

TEST (EasingComponent, ItsPictureIsDrawnFromTheCurvesInTheirCells)
{
    const auto picture = EasingComponent::drawPicture();
    ASSERT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 233, 409));

    // Each thumbnail's stroke at t = 0.5 lies where its curve says, inside a
    // margin of 3 pixels: bright there, and, where the curve is not steep,
    // dark 8 pixels above and below it.
    for (int type = 0; type < EasingComponent::numTypes; ++type)
    {
        for (int mode = 0; mode < EasingComponent::numModes; ++mode)
        {
            const auto cell = EasingComponent::cellBounds (type, mode);
            const auto x = cell.getX() + 15;
            // The curve is drawn in 24 of the cell's 30 pixels, with value 0 at 27 below the top
            // and value 1 at 3 below. For the cell at (150, 336) and a value of 0.5 this gives x =
            // 165 and y = 336 + 27 - 12 = 351.
            const auto y = juce::roundToInt ((float) cell.getY() + 27.0f - 24.0f * EasingCurve::evaluate (type, mode, 0.5f));
            // One pixel of slack on either side allows for rounding and for how the stroke is
            // smoothed.
            EXPECT_GT (brightestBetween (picture, x, y - 1, y + 1), 110) << type << ", " << mode;

            // How far the curve climbs, in pixels, within 0.06 of the midpoint, which is about 1.4
            // pixels sideways. From 5 pixels up the stroke itself could come near the rows tested
            // for darkness, so those curves are passed over.
            const auto rise = 24.0f * std::max (std::abs (EasingCurve::evaluate (type, mode, 0.44f) - EasingCurve::evaluate (type, mode, 0.5f)), std::abs (EasingCurve::evaluate (type, mode, 0.56f) - EasingCurve::evaluate (type, mode, 0.5f)));

            // Rows outside the cell, or within a pixel of 10 or 20 below its top, are left out.
            // With the stroke at 351 in the cell at 336, rows 343 and 359 are 7 and 23 below the
            // top, so both are tested.
            for (const auto away : { y - 8, y + 8 })
                if (rise < 5.0f)
                    if (cell.contains (x, away) && std::abs (away - (cell.getY() + 10)) > 1 && std::abs (away - (cell.getY() + 20)) > 1)
                        EXPECT_LT (picture.getPixelAt (x, away).getRed(), 90) << type << ", " << mode << " at " << away;
        }

        // The row's name at the right of its cells.
        int nameInk = 0;

        // The last column of cells ends at x = 180, so ink from 186 on belongs to the name. For
        // row 8 the rows searched are 344 to 358, the middle of the cell's height.
        for (int x = 186; x < 200; ++x)
            nameInk = std::max (nameInk, brightestBetween (picture, x, type * 42 + 8, type * 42 + 22));

        EXPECT_GT (nameInk, 150) << "the name of row " << type;
    }
}

TEST (EasingComponent, TheCurrentCellIsMarkedBlueAndOnlyACellInTheGrid)
{
    // A chooser that was never given a current cell is the reference for the comparisons below.
    EasingComponent fresh;
    const auto unmarked = paintToImage (fresh);

    for (const auto& c : { std::pair<int, int> (10, 0), { -1, 2 }, { 3, 4 }, { 0, -1 } })
    {
        EasingComponent chooser;
        chooser.setCurrent (c.first, c.second);
        // One index out of range rejects the pair as a whole: (3, 4) does not keep its valid type.
        EXPECT_EQ (chooser.getCurrent().type, -1) << c.first << ", " << c.second;
        const auto image = paintToImage (chooser);

        // Every third pixel is enough, since a marked cell of 30 by 30 would cover 100 of the
        // samples.
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                ASSERT_EQ (image.getPixelAt (x, y), unmarked.getPixelAt (x, y)) << c.first << ", " << c.second << " marks nothing";
    }

    EasingComponent chooser;
    chooser.setCurrent (8, 3);
    EXPECT_EQ (EasingComponent::cellBounds (8, 3), juce::Rectangle<int> (150, 336, 30, 30));
    const auto image = snapshotComponent (chooser, 233, 409, "easing-chooser-233x409.png");
    // One pixel inside the cell's corner lies in the margin that the curve leaves free, so the
    // mark's own colour is read.
    const auto marked = image.getPixelAt (151, 337);
    EXPECT_GT ((int) marked.getBlue(), (int) marked.getRed() + 60) << "the cell at (150, 336) in blue";
    EXPECT_LT ((int) unmarked.getPixelAt (151, 337).getBlue(), 60);
    EXPECT_EQ (image.getPixelAt (149, 337), unmarked.getPixelAt (149, 337)) << "outside the cell";
    // The current cell and the selection are separate: setting one must not fill the other.
    EXPECT_EQ (chooser.getSelection().type, -1);
}

TEST (XmlChoicePanels, TitlesAndPromptsFollowTheKind)
{
    struct Case
    {
        int kind;
        const char *load, *save, *store;
    };

    // Kind 2 is neither of the two known kinds; it gets empty titles but still a panel of the
    // usual size.
    for (const auto& c : { Case { 0, "Import Trajectory", "Export Trajectory", "Save current Trajectory" },
                           Case { 1, "Import Speaker Layout", "Export Speaker Layout", "Save current Speaker Layout" },
                           Case { 2, "", "", "" } })
    {
        LoadXMLComponent load (c.kind);
        SaveXMLComponent save (c.kind);
        SaveMemoryComponent store (c.kind);
        EXPECT_EQ (load.getTitle(), c.load);
        EXPECT_EQ (save.getTitle(), c.save);
        EXPECT_EQ (store.getTitle(), c.store);

        for (auto* panel : std::initializer_list<XmlChoicePanel*> { &load, &save, &store })
        {
            EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (0, 0, 250, 85));
            EXPECT_FALSE (panel->okButton.isVisible()) << "until the choice is complete";
            EXPECT_TRUE (panel->cancelButton.isVisible());
        }
    }
}

TEST (XmlChoicePanels, TheImportTellsTheRootTheItemAndTheSlotOnceBothAreChosen)
{
    ScratchFolder files;
    const auto bank = files.file ("bank.ala");
    // The root is SpeakerSet although the panel imports trajectories, which shows that the message
    // takes its word from the file and not from the panel's kind.
    bank.replaceWithText ("<?xml version=\"1.0\"?>\n<SpeakerSet><Speakers name=\"a\"/></SpeakerSet>");
    files.file ("broken.xml").replaceWithText ("not a document");

    for (const auto slotFirst : { true, false })
    {
        RecordingPrompts prompts;
        LoadXMLComponent panel (XmlChoicePanel::trajectoryKind);
        panel.setSlotNames (trajectoryNames());
        EXPECT_EQ (panel.slotMenu.getNumItems(), 32);
        // The item shown at first does not count as a choice: when the file comes first, OK stays
        // hidden until a slot is picked.
        EXPECT_EQ (panel.slotMenu.getText(), "32 - Empty") << "the last item, shown";
        EXPECT_EQ (panel.messageLabel.getText(), "  ");

        if (slotFirst)
            pickSlot (panel, 2);
        else
            browse (panel, prompts, bank);

        EXPECT_FALSE (panel.okButton.isVisible());
        EXPECT_EQ (panel.messageLabel.getText(), "  ");

        if (slotFirst)
            browse (panel, prompts, bank);
        else
            pickSlot (panel, 2);

        ASSERT_EQ (prompts.requests.size(), 1u);
        EXPECT_EQ (prompts.requests[0].title, "Select a Trajectory XML File");
        EXPECT_EQ (prompts.requests[0].patterns, "*.xml");
        EXPECT_FALSE (prompts.requests[0].saving);
        EXPECT_EQ (panel.messageLabel.getText(), "Import SpeakerSet in \"3 - Square\" (#3)") << "the kind is not checked";
        EXPECT_TRUE (panel.okButton.isVisible());
        EXPECT_EQ (panel.getSlot(), 2);
        EXPECT_EQ (panel.getSlotText(), "3 - Square");
        EXPECT_EQ (panel.getFile(), bank);
        EXPECT_EQ (panel.browseButton.getButtonText(), "bank.ala");

        // A file without a root element is only kept.
        browse (panel, prompts, files.file ("broken.xml"));
        EXPECT_EQ (prompts.requests.back().startFolder, files.folder) << "where the last file was";
        // From here the getters speak of different files: getFile() gives the new one, while the
        // root, the button's text and the OK button still stem from bank.ala.
        EXPECT_EQ (panel.getFile(), files.file ("broken.xml"));
        EXPECT_EQ (panel.getFileRoot(), "SpeakerSet");
        EXPECT_EQ (panel.browseButton.getButtonText(), "bank.ala");
        EXPECT_TRUE (panel.okButton.isVisible());
    }
}

TEST (XmlChoicePanels, TheExportAddsXmlToABareNameAndKeepsAnother)
{
    ScratchFolder files;

    struct Case
    {
        const char *typed, *written;
    };

    for (const auto& c : { Case { "out", "out.xml" }, Case { "out.txt", "out.txt" } })
    {
        RecordingPrompts prompts;
        SaveXMLComponent panel (XmlChoicePanel::layoutKind);
        panel.setSlotNames (trajectoryNames());
        // The typed file is never created, since a target for an export need not exist yet.
        browse (panel, prompts, files.file (c.typed));
        EXPECT_TRUE (prompts.requests[0].saving);
        EXPECT_EQ (prompts.requests[0].title, "Select a Speaker Layout XML File");
        EXPECT_EQ (panel.getFile(), files.file (c.written));
        EXPECT_EQ (panel.browseButton.getButtonText(), c.written);
        EXPECT_FALSE (panel.okButton.isVisible()) << "until a slot is chosen";

        pickSlot (panel, 2);
        // Converting one side to juce::String is needed, because two character pointers cannot be
        // added.
        EXPECT_EQ (panel.messageLabel.getText(), "Export \"3 - Square\" (#3) in " + juce::String (c.written));
        EXPECT_TRUE (panel.okButton.isVisible());
    }
}

TEST (XmlChoicePanels, TheStoreShowsOKOnceANameAndASlotAreChosenAndKeepsIt)
{
    SaveMemoryComponent panel (XmlChoicePanel::trajectoryKind);
    panel.setSlotNames (trajectoryNames());
    EXPECT_EQ (panel.getSlot(), -1);
    // The prompt is ordinary text of the entry, yet it must not pass for a name: picking a slot
    // while it shows leaves OK hidden.
    EXPECT_EQ (panel.nameEntry.getText(), "Click and enter name");

    pickSlot (panel, 2);
    EXPECT_FALSE (panel.okButton.isVisible()) << "no name yet";
    // The synchronous notification runs the panel's handler before setText() returns, so the next
    // line can check at once.
    panel.nameEntry.setText ("", juce::sendNotificationSync);
    EXPECT_FALSE (panel.okButton.isVisible());

    panel.nameEntry.setText ("Mine", juce::sendNotificationSync);
    EXPECT_EQ (panel.messageLabel.getText(), "Save \"Mine\" in slot #3");
    EXPECT_TRUE (panel.okButton.isVisible());
    EXPECT_EQ (panel.getEnteredName(), "Mine");

    panel.nameEntry.setText ("", juce::sendNotificationSync);
    // The getter follows the entry while the message and OK keep the last real name, so a visible
    // OK does not promise that getEnteredName() is filled.
    EXPECT_EQ (panel.getEnteredName(), "");
    EXPECT_EQ (panel.messageLabel.getText(), "Save \"Mine\" in slot #3") << "a cleared name leaves the message";
    EXPECT_TRUE (panel.okButton.isVisible()) << "and OK";

    SaveMemoryComponent nameFirst (XmlChoicePanel::layoutKind);
    nameFirst.setSlotNames (trajectoryNames());
    nameFirst.nameEntry.setText ("Mine", juce::sendNotificationSync);
    EXPECT_FALSE (nameFirst.okButton.isVisible()) << "no slot yet";
    // Index 0 must count as a chosen slot, as only -1 stands for none.
    pickSlot (nameFirst, 0);
    EXPECT_EQ (nameFirst.messageLabel.getText(), "Save \"Mine\" in slot #1");
    EXPECT_TRUE (nameFirst.okButton.isVisible());
}
