/*
 * Applies the panels' common colours, fonts and behaviour to widgets handed in by reference,
 * leaning on DialogStyle, SharedFont and WidgetMenu, and keeps no state of its own.
 */
#include "EditorStyle.h"

#include "dialogs/DialogStyle.h"
#include "gui/SharedFont.h"
#include "gui/WidgetColours.h"
#include "gui/WidgetMenu.h"

void EditorStyle::setUpButtons (std::initializer_list<PanelButton> buttons, juce::Button::Listener& listener)
{
    for (const auto& b : buttons)
    {
        DialogStyle::setUpButton (b.button, b.text, b.text, false);
        b.button.setTooltip (b.tooltip);
        // The button keeps only a pointer to the listener, so the listener must outlive the button
        // or remove itself first.
        b.button.addListener (&listener);
    }
}

void EditorStyle::setMenuColours (juce::LookAndFeel& look)
{
    look.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (WidgetColours::menuBackground));
    look.setColour (juce::PopupMenu::textColourId, juce::Colour (WidgetColours::menuText));
    look.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (WidgetColours::menuHighlight));
}

juce::PopupMenu::Options EditorStyle::menuOptions (juce::Component& widget, int itemToShow)
{
    // The minimum width is set last so that it replaces whatever optionsFor chose.
    return WidgetMenu::optionsFor (widget, itemToShow, 15).withMinimumWidth (0);
}

void EditorStyle::styleCaption (juce::Label& caption, float height, bool bold)
{
    DialogStyle::styleLabel (caption, height);
    // styleLabel takes no weight, so the font is set again after it; in the other order bold could
    // be lost.
    caption.setFont (SharedFont::makeFont (height, bold));
}

void EditorStyle::styleField (MyJuceLabel& field, bool editable, bool numeric)
{
    field.setJustificationType (juce::Justification::centredBottom);
    field.setColour (juce::Label::backgroundColourId, juce::Colour (0xff000000));
    field.setColour (juce::Label::textColourId, juce::Colour (0xffffd69c));
    field.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    // The alpha is zero, so this grey never shows behind the text being typed.
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00999999));
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffc8c8c8));
    field.setFont (SharedFont::makeFont (11.0f, true));
    // The last argument keeps typed text when the field loses focus instead of discarding it.
    field.setEditable (editable, editable, false);
    field.numericOnly = numeric;
}
