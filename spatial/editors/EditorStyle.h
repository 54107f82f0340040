#pragma once

#include <initializer_list>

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
} // namespace EditorStyle
