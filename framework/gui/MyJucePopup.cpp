/*
 * Keeps a list of entries with optional icons, shows the selected one and offers the list as a
 * menu. mouseDown builds the menu afresh from the entries, flags and icons, and the choice comes
 * back through a callback to chooseItem, which stores the index and notifies the owner. Adding or
 * replacing entries enables them all again, so flags have to be set once the list is complete.
 */
#include "MyJucePopup.h"

MyJucePopup::MyJucePopup (const juce::String& componentName, const juce::String& initialText)
    : juce::Label (componentName, initialText)
{
    setWantsKeyboardFocus (false);
}

MyJucePopup::~MyJucePopup() = default;

void MyJucePopup::resetEnableFlags()
{
    itemEnabled.clearQuick();
    itemEnabled.insertMultiple (0, true, items.size());
}

void MyJucePopup::addItem (const juce::String& text)
{
    items.add (text);
    resetEnableFlags();
}

// Icons belong to entries by position. In a list that mixes both kinds, an entry without an icon
// needs a null image here, otherwise later icons land on earlier entries; drawing skips images
// that are not valid.
void MyJucePopup::addItemWithImage (const juce::String& text, const juce::Image& image)
{
    items.add (text);
    itemImages.push_back (image);
    resetEnableFlags();
}

void MyJucePopup::setItems (const juce::StringArray& texts)
{
    if (! texts.isEmpty())
        items = texts;

    // The icons and selectedIndex stay as they were, so new entries take over the icons at their
    // positions.
    resetEnableFlags();
}

void MyJucePopup::setItemText (int index, const juce::String& text)
{
    if (juce::isPositiveAndBelow (index, items.size()))
        items.set (index, text);
}

// The label text is not touched: the old entry stays visible until something sets a new text.
void MyJucePopup::clearItems()
{
    items.clear();
    itemImages.clear();
    selectedIndex = 0;
}

void MyJucePopup::setItemsEnabled (const juce::Array<bool>& flags)
{
    for (int i = 0; i < itemEnabled.size(); ++i)
        itemEnabled.set (i, i < flags.size() && flags[i]);
}

void MyJucePopup::setItemEnabled (int index, bool enabled)
{
    if (juce::isPositiveAndBelow (index, itemEnabled.size()))
        itemEnabled.set (index, enabled);
}

float MyJucePopup::getValue (bool asIndex) const noexcept
{
    if (asIndex)
        return (float) selectedIndex;

    // With a single entry the divisor below would be 0.
    if (items.size() < 2)
        return 0.0f;

    return (float) selectedIndex / (float) (items.size() - 1);
}

void MyJucePopup::setValue (float value, bool asIndex)
{
    // Adding 0.5 before the cut rounds to the nearest entry: with 5 entries, 0.6 gives 4 × 0.6 +
    // 0.5 = 2.9, so entry 2, which getValue returns as 0.5. As an index the value is simply cut.
    selectedIndex = asIndex ? (int) value : (int) ((float) (items.size() - 1) * value + 0.5f);
    setText (getSelectedText(), juce::dontSendNotification);
}

void MyJucePopup::selectItemByText (const juce::String& text)
{
    // The false asks for a case-sensitive comparison. Without a match, selection and text stay as
    // they are.
    const auto index = items.indexOf (text, false);

    if (index < 0)
        return;

    selectedIndex = index;
    setText (text, juce::dontSendNotification);
}

void MyJucePopup::setBackgroundColour (juce::Colour colour)
{
    backgroundColour = colour;
    setColour (juce::Label::backgroundColourId, colour);
}

void MyJucePopup::setTextColour (juce::Colour colour)
{
    textColour = colour;
    setColour (juce::Label::textColourId, colour);
}

void MyJucePopup::setHighlight (bool on, int index)
{
    highlightColour.set (on, index);
    repaint();
}

//==============================================================================
void MyJucePopup::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
    {
        // A disabled popup opens no menu but still reports the click, with the selection
        // unchanged.
        sendChangeMessage();
        return;
    }

    juce::PopupMenu menu;

    for (int i = 0; i < items.size(); ++i)
    {
        if (items[i].isEmpty())
        {
            menu.addSeparator();
            continue;
        }

        juce::PopupMenu::Item item (items[i]);
        // PopupMenu returns 0 when it is dismissed, so IDs start at 1 and chooseItem subtracts it
        // again. Separators use up a number too: the entries A, empty, B get the IDs 1 and 3 for A
        // and B.
        item.itemID = i + 1;
        item.isEnabled = i < itemEnabled.size() && itemEnabled[i];
        item.isTicked = i == selectedIndex;

        if (i < (int) itemImages.size() && itemImages[(size_t) i].isValid())
        {
            auto icon = std::make_unique<juce::DrawableImage>();
            icon->setImage (itemImages[(size_t) i]);
            item.image = std::move (icon);
        }

        menu.addItem (std::move (item));
    }

    menuLookAndFeel.setMenuColours (backgroundColour, textColour);
    menu.setLookAndFeel (&menuLookAndFeel);

    // The popup may be deleted while its menu is open; the safe pointer then turns null and the
    // result is dropped.
    juce::Component::SafePointer<MyJucePopup> safeThis (this);
    auto onResult = [safeThis] (int result)
    {
        if (safeThis != nullptr && result > 0)
            safeThis->chooseItem (result);
    };

    WidgetMenu::show (menu, WidgetMenu::optionsFor (*this, selectedIndex + 1, 16), std::move (onResult));
}

void MyJucePopup::chooseItem (int itemId)
{
    selectedIndex = itemId - 1;

    // With showSelectedText off, the index still changes and is reported; the label keeps its own
    // text.
    if (showSelectedText)
        setText (getSelectedText(), juce::dontSendNotification);

    // At once: a refresh that came between the choice and a later message
    // would show the parameter's old value, and that value would be sent.
    sendSynchronousChangeMessage();
}

void MyJucePopup::paint (juce::Graphics& g)
{
    const auto hasIcon = juce::isPositiveAndBelow (selectedIndex, (int) itemImages.size())
                         && itemImages[(size_t) selectedIndex].isValid();

    if (hasIcon)
    {
        g.fillAll (juce::Colour (0xff000000));
        g.setFont (getFont());
        g.setColour (textColour);

        juce::DrawableImage icon;
        icon.setImage (itemImages[(size_t) selectedIndex]);
        // An entry with an icon is drawn like a menu row that is active but neither highlighted
        // nor ticked. Label's own painting is skipped, hence the explicit background, font and
        // colour above.
        getLookAndFeel().drawPopupMenuItem (g, getLocalBounds().withTop (-1), false, true, false, false, false, getSelectedText(), {}, &icon, &textColour);
    }
    else
    {
        juce::Label::paint (g);
    }

    highlightColour.paintFrame (g, getLocalBounds());
}
