/*
 * Shows an owner's slots as list rows and moves their documents to and from the system clipboard
 * as text. A right click builds a menu from the clipboard's first line, and the chosen item comes
 * back through a callback to chooseClipboardItem. The list holds no documents: names, texts and
 * pastes all go through owner, which must be set before the rows have names or the menu opens.
 */
#include "SlotListComponent.h"

#include "EditorStyle.h"

SlotListComponent::SlotListComponent (const juce::String& listName, const ClipboardKind& clipboardKind)
    : MyListComponent (listName),
      kind (clipboardKind)
{
}

void SlotListComponent::showRow (int row)
{
    currentRow = row;
    listBox.selectRow (row);
    repaint();
}

juce::String SlotListComponent::getItemText (int row)
{
    return owner != nullptr ? owner->getSlotName (row) : juce::String();
}

void SlotListComponent::rowClicked (int row, const juce::MouseEvent&)
{
    if (owner != nullptr)
        owner->setEditedSlot (row);
}

void SlotListComponent::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    MyListComponent::listBoxItemClicked (row, e);

    // The base class handles the click first, and the menu then opens for the same row.
    if (owner != nullptr && e.mods.isRightButtonDown())
        showClipboardMenu (row);
}

void SlotListComponent::showClipboardMenu (int row)
{
    if (owner == nullptr)
        return;

    // The text is read once and handed on to the callback, so a paste uses what the menu named
    // even if the clipboard changes while the menu is open.
    auto clipboard = juce::SystemClipboard::getTextFromClipboard();

    // A cleared text matches neither header, so an oversized clipboard simply gets no paste item.
    if (clipboard.getNumBytesAsUTF8() > kind.maxBytes)
        clipboard.clear();

    juce::PopupMenu menu;
    menu.addItem (copyOneItem, "Copy '" + owner->getSlotName (row) + "'");
    menu.addItem (copyAllItem, kind.copyAllItem);

    if (clipboard.startsWith (kind.oneHeader))
    {
        menu.addSeparator();
        menu.addItem (pasteItem, "Paste '" + owner->getDocumentName (clipboard.fromFirstOccurrenceOf ("<?xml", true, false)) + "'");
    }
    else if (clipboard.startsWith (kind.allHeader))
    {
        menu.addSeparator();
        menu.addItem (pasteItem, kind.pasteAllItem);
    }

    menu.setLookAndFeel (&menuLookAndFeel);
    // The list may be deleted before the callback runs; the pointer then turns null and the choice
    // is dropped.
    juce::Component::SafePointer<SlotListComponent> list (this);

    WidgetMenu::show (menu, EditorStyle::menuOptions (*this, 1), [list, row, clipboard] (int item)
                      {
        if (list != nullptr && list->owner != nullptr)
            list->chooseClipboardItem (item, row, clipboard); });
}

void SlotListComponent::chooseClipboardItem (int item, int row, const juce::String& clipboard)
{
    if (item == copyOneItem)
    {
        // The header comes first because showClipboardMenu recognises a text by how it starts.
        juce::SystemClipboard::copyTextToClipboard (juce::String (kind.oneHeader) + "\n" + owner->getSlotDocument (row));
    }
    else if (item == copyAllItem)
    {
        juce::String text (kind.allHeader);
        text << "\n";

        for (int i = 0; i < rowCount; ++i)
            text << owner->getSlotDocument (i);

        juce::SystemClipboard::copyTextToClipboard (text);
    }
    else if (item == pasteItem)
    {
        // The one paste item serves both forms, so the header decides again here which of them the
        // text has.
        if (clipboard.startsWith (kind.allHeader))
            pasteAll (clipboard);
        else
            owner->pasteDocument (clipboard.fromFirstOccurrenceOf ("<?xml", true, false), row);

        owner->setEditedSlot (row);
        repaint();
    }
}

// Hands the documents out in text order, one for each slot from 0. A text with three documents
// fills slots 0 to 2 and leaves the later slots alone.
void SlotListComponent::pasteAll (const juce::String& text)
{
    const juce::String closingTag (kind.closingTag);
    int from = 0;

    for (int slot = 0; slot < rowCount; ++slot)
    {
        const auto start = text.indexOf (from, "<?xml");

        if (start < 0)
            return;

        // The cut includes the closing tag; when no such tag follows, the rest of the text is
        // passed on as the document.
        const auto end = text.indexOf (start, closingTag);
        owner->pasteDocument (end < 0 ? text.substring (start) : text.substring (start, end + closingTag.length()), slot);

        // Past this document's declaration, so that the next search finds the next one.
        from = text.indexOf (start, "version");

        if (from < 0)
            return;
    }
}
