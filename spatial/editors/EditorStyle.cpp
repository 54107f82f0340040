#include "EditorStyle.h"

#include "dialogs/DialogStyle.h"
#include "gui/WidgetColours.h"

void EditorStyle::setUpButtons (std::initializer_list<PanelButton> buttons, juce::Button::Listener& listener)
{
    for (const auto& b : buttons)
    {
        DialogStyle::setUpButton (b.button, b.text, b.text, false);
        b.button.setTooltip (b.tooltip);
        b.button.addListener (&listener);
    }
}

void EditorStyle::setMenuColours (juce::LookAndFeel& look)
{
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (WidgetColours::menuBackground));
    look.setColour (juce::PopupMenu::textColourId, juce::Colour (WidgetColours::menuText));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (WidgetColours::menuHighlight));
}
