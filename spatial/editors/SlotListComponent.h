#pragma once

#include "gui/MyListComponent.h"
#include "gui/WidgetMenu.h"

/** What a slot list asks of the editor panel that made it. Message thread. */
class SlotListOwner
{
public:
    virtual ~SlotListOwner() = default;

    virtual juce::String getSlotName (int slot) const = 0;

    /** Makes the slot the edited one and refreshes the panel. */
    virtual void setEditedSlot (int slot) = 0;

    /** The slot's document as text: an XML declaration, then its element. */
    virtual juce::String getSlotDocument (int slot) const = 0;

    /** The name in a document of the list's kind; empty for any other text. */
    virtual juce::String getDocumentName (const juce::String& document) const = 0;

    /** Reads a document into the slot; text of another kind leaves it as it was. */
    virtual void pasteDocument (const juce::String& document, int slot) = 0;
};

/*  The list of an editor's 32 named slots. A click on a row edits its slot;
    a right click also opens the clipboard menu, whose items copy the row's
    document or all 32 as text, each form headed by a first line of its own,
    and paste what the clipboard holds of the list's kind: one document onto
    the row, or the documents of a text of all into slots 0 to 31 in order.
    A paste makes the row the edited slot. A clipboard text longer than the
    kind allows is no paste, and text that is no document of the kind
    leaves its slot as it was. Drops move or copy the edited slot
    (MyListComponent).

    Message thread only.
*/
class SlotListComponent : public MyListComponent
{
public:
    /** The clipboard texts of one kind of slot. */
    struct ClipboardKind
    {
        const char* oneHeader; // first line of one slot's text
        const char* allHeader; // first line of the text of all
        const char* copyAllItem;
        const char* pasteAllItem;
        const char* closingTag; // ends each document of the text of all
        size_t maxBytes; // the longest clipboard text taken
    };

    enum MenuItem
    {
        copyOneItem = 1,
        copyAllItem = 2,
        pasteItem = 3
    };

    SlotListComponent (const juce::String& listName, const ClipboardKind& clipboardKind);

    /** Makes the row current and selects it alone. */
    void showRow (int row);

    /** The clipboard menu of a row. */
    void showClipboardMenu (int row);

    juce::String getItemText (int row) override;
    void rowClicked (int row, const juce::MouseEvent& e) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    /** The panel that made the list; not owned. */
    SlotListOwner* owner = nullptr;

private:
    void chooseClipboardItem (int item, int row, const juce::String& clipboard);
    void pasteAll (const juce::String& text);

    ClipboardKind kind;
    WidgetMenuLookAndFeel menuLookAndFeel; // the widgets' menu colours

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlotListComponent)
};
