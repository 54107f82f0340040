/*
 * Opens the easing chooser and the XML panels in modal dialogs over a test window and drives them
 * with mouse and key events. A test builds a ShownDialog, calls show() with its panel, sends input
 * through the mouse created there, then waits in closed() before it reads the result that the
 * dialog's callback wrote. The recorders in the struct take the place of menus and file choosers,
 * so a test can look at what was offered and answer it.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editors/EasingComponent.h"
#include "editors/LoadXMLComponent.h"
#include "editors/SaveMemoryComponent.h"
#include "editors/SaveXMLComponent.h"

namespace
{
/** Shows a chooser or panel in its dialog over a window and records how it closes. */
struct ShownDialog
{
    template <typename Panel>
    juce::DialogWindow* show (Panel& panel)
    {
        // The callback writes through this, so the struct must outlive the open dialog.
        panel.showDialog (&window, [this] (bool ok)
                          { result = ok ? 1 : 0; });
        auto* dialog = panel.getDialogWindow();

        // The null test comes first because the lambda dereferences dialog. Input has to wait
        // until the dialog is showing and modal; if that does not happen, mouse stays empty and
        // the caller must stop.
        if (dialog == nullptr || ! pumpMessagesUntil ([dialog]
                                                      { return dialog->isShowing() && dialog->isCurrentlyModal(); }))
            return nullptr;

        mouse = std::make_unique<PanelMouse> (*dialog);
        return dialog;
    }

    bool closed() const
    {
        return pumpMessagesUntil ([this]
                                  { return result != -1; });
    }

    // Members are destroyed in reverse order, so the mouse goes before the window.
    TestWindow window { 600, 500 };
    RecordingMenuPresenter menus;
    RecordingPrompts prompts;
    std::unique_ptr<PanelMouse> mouse;
    // Stays -1 until the dialog closes, which is what closed() waits for; the callback then writes
    // 1 for OK and 0 otherwise.
    int result = -1;
};
} // namespace

TEST (EasingComponent, TheReleaseOverACellChoosesItAndBetweenCellsOrEscapeNothing)
{
    struct Case
    {
        const char* way;
        juce::Point<float> at;
        int result, type, mode;
    };

    for (const auto& c : { Case { "over (55, 90)", { 55, 90 }, 1, 2, 1 }, Case { "between cells", { 40, 10 }, 0, -1, -1 }, Case { "Escape", { 55, 90 }, 0, 2, 1 } })
    {
        ShownDialog d;
        EasingComponent chooser;
        chooser.setCurrent (8, 3);
        auto* dialog = d.show (chooser);
        ASSERT_NE (dialog, nullptr) << c.way;
        EXPECT_EQ (dialog->getName(), "Dynamics");
        EXPECT_EQ (chooser.getBounds().getWidth(), 233);
        EXPECT_EQ (chooser.getBounds().getHeight(), 409);

        // The move alone already selects: the Escape case ends with result 0 yet still reports
        // type 2, mode 1, so a caller must check the result before using the selection.
        d.mouse->move (chooser, c.at);

        if (juce::String (c.way) == "Escape")
        {
            d.mouse->key (juce::KeyPress (juce::KeyPress::escapeKey));
        }
        else
        {
            d.mouse->press (chooser, c.at);
            d.mouse->release (chooser, c.at);
        }

        ASSERT_TRUE (d.closed()) << c.way;
        EXPECT_EQ (d.result, c.result) << c.way;
        EXPECT_EQ (chooser.getSelection().type, c.type) << c.way;
        EXPECT_EQ (chooser.getSelection().mode, c.mode) << c.way;
        EXPECT_FALSE (dialog->isVisible());
    }
}

TEST (XmlChoicePanels, EscapeClosesEachPanelWithFalse)
{
    LoadXMLComponent load (XmlChoicePanel::trajectoryKind);
    SaveXMLComponent save (XmlChoicePanel::layoutKind);
    SaveMemoryComponent store (XmlChoicePanel::trajectoryKind);

    for (auto* panel : std::initializer_list<XmlChoicePanel*> { &load, &save, &store })
    {
        ShownDialog d;
        auto* dialog = d.show (*panel);
        ASSERT_NE (dialog, nullptr) << panel->getTitle();
        EXPECT_EQ (dialog->getName(), panel->getTitle());
        EXPECT_EQ (panel->getBounds().getWidth(), 250) << "the panel keeps its size";
        EXPECT_EQ (panel->getBounds().getHeight(), 85);
        d.mouse->key (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (d.closed()) << panel->getTitle();
        EXPECT_EQ (d.result, 0) << panel->getTitle();
    }
}

TEST (XmlChoicePanels, AChoiceMadeWithTheMouseEndsWithOK)
{
    ScratchFolder files;
    const auto document = files.file ("star.xml");
    document.replaceWithText ("<?xml version=\"1.0\"?>\n<Trajectory name=\"Star\"><P x=\"0\"/></Trajectory>");

    ShownDialog d;
    LoadXMLComponent panel (XmlChoicePanel::trajectoryKind);
    // Counts from the front: 2 disables the items at index 0 and 1 and leaves index 2 as the first
    // that can be picked.
    panel.disabledSlots = 2;
    panel.setSlotNames ({ "User", "Circle", "Square", "Star" });
    ASSERT_NE (d.show (panel), nullptr);

    d.mouse->clickCentre (panel.slotMenu);
    ASSERT_TRUE (d.menus.isOpen());
    ASSERT_EQ (d.menus.items().size(), 4u);
    EXPECT_EQ (d.menus.items()[3].text, "4 - Star");
    EXPECT_FALSE (d.menus.items()[0].enabled) << "the disabled slots";
    EXPECT_FALSE (d.menus.items()[1].enabled);
    EXPECT_TRUE (d.menus.items()[2].enabled);
    // The menu counts its items from 1, so choosing 4 gives slot index 3.
    d.menus.choose (4);
    pumpMessages (20);
    EXPECT_EQ (panel.getSlot(), 3);

    d.mouse->pressCentre (panel.browseButton);
    ASSERT_EQ (d.prompts.requests.size(), 1u) << "the chooser opens at the press";
    // The file arrives while the button is still held down, and the release that follows must not
    // open a second chooser.
    d.prompts.choose (document);
    d.mouse->releaseCentre (panel.browseButton);
    pumpMessages (20);
    EXPECT_EQ (d.prompts.requests.size(), 1u);
    EXPECT_EQ (panel.messageLabel.getText(), "Import Trajectory in \"4 - Star\" (#4)");
    ASSERT_TRUE (panel.okButton.isVisible());

    d.mouse->pressCentre (panel.okButton);
    pumpMessages (20);
    EXPECT_EQ (d.result, -1) << "OK acts on the release";
    d.mouse->releaseCentre (panel.okButton);
    ASSERT_TRUE (d.closed());
    EXPECT_EQ (d.result, 1);
    EXPECT_EQ (panel.getFile(), document);
}
