#pragma once

#include <initializer_list>

#include "gui/MyJuceLabel.h"
#include "gui/MyJuceSimpleTextButton.h"

/*  What the spatial editor panels share of their look. Message thread. */
namespace EditorStyle
{
/** A plain button of a panel: its text and its tooltip. */
struct PanelButton
{
    MyJuceSimpleTextButton& button;
    const char* text;
    const char* tooltip;
};

/** Each button momentary, triggered on mouse down, white text when on and
    black when off, with its tooltip, telling the listener. */
void setUpButtons (std::initializer_list<PanelButton> buttons, juce::Button::Listener& listener);

/** The panels' menus: black, the value-text colour and a dark red highlighted item. */
void setMenuColours (juce::LookAndFeel& look);

/** The options of a panel's menu at a widget: items 15 pixels high, no minimum width. */
juce::PopupMenu::Options menuOptions (juce::Component& widget, int itemToShow);

/** A caption of the panels' fields: the shared font, left and vertically
    centred, not editable, black editor text on a transparent ground. */
void styleCaption (juce::Label& caption, float height, bool bold);

/** A field of the panels: the shared font at 11 bold, centred at the bottom,
    light text on black, opened on a single or a double click when editable.
    A numeric field keeps its label's numbers-only typing. */
void styleField (MyJuceLabel& field, bool editable, bool numeric);
} // namespace EditorStyle
