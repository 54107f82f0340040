#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <vector>

#include "WidgetColours.h"
#include "WidgetMenu.h"

/** Shows the selected entry of a list and, when clicked, a menu of the
    entries. A choice selects the entry and sends a change message; the
    owner reads getValue or getSelectedText. An empty entry text is a
    separator in the menu; it keeps its place in the numbering.
*/
class MyJucePopup : public juce::Label,
                    public juce::ChangeBroadcaster
{
public:
    MyJucePopup (const juce::String& componentName, const juce::String& initialText);
    ~MyJucePopup() override;

    void addItem (const juce::String& text);
    void addItemWithImage (const juce::String& text, const juce::Image& image);

    /** A non-empty array replaces the entries; every entry is enabled again. */
    void setItems (const juce::StringArray& texts);
    void setItemText (int index, const juce::String& text);

    /** Removes every entry and icon and selects entry 0; the enable flags stay. */
    void clearItems();

    /** Flag i becomes flags[i], or false beyond the array, for every existing flag. */
    void setItemsEnabled (const juce::Array<bool>& flags);
    void setItemEnabled (int index, bool enabled);

    int getNumItems() const noexcept { return items.size(); }
    juce::String getSelectedText() const { return items[selectedIndex]; }
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** The selected index, or as a fraction index ÷ (entries − 1); 0 as a
        fraction when there are fewer than two entries. */
    float getValue (bool asIndex) const noexcept;

    /** Selects an index, or the nearest entry of a fraction, and shows its
        text without notification. The index is not limited to the entries:
        one outside them shows an empty text. */
    void setValue (float value, bool asIndex);

    /** Selects and shows the first entry with exactly this text, if there is one. */
    void selectItemByText (const juce::String& text);

    void setBackgroundColour (juce::Colour colour);
    void setTextColour (juce::Colour colour);

    void setHighlight (bool on, int index);
    void getHighlight (bool& on, int& index) const { highlightColour.get (on, index); }

    /** A menu choice replaces the label text with the chosen entry. */
    bool showSelectedText = true;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }

private:
    void resetEnableFlags();
    void chooseItem (int itemId);

    juce::StringArray items;
    juce::Array<bool> itemEnabled;
    std::vector<juce::Image> itemImages;
    int selectedIndex = 0;
    HighlightColour highlightColour;
    juce::Colour backgroundColour { 0xff000000 };
    juce::Colour textColour { WidgetColours::valueText };
    WidgetMenuLookAndFeel menuLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyJucePopup)
};
