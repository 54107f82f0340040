#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyJuceSimpleTextButton;

/** The look that the framework's dialogs and panels share. */
struct DialogStyle
{
    /** The fill of the bottom-centre panels. */
    static constexpr juce::uint32 panelFill = 0xffa5a5a5;

    /** The background of the panels' value fields and menus. */
    static constexpr juce::uint32 fieldBackground = 0x1c000000;

    /** The shared font at the given height, centred-left, black text in the
        text editor on a transparent ground. */
    static void styleLabel (juce::Label& label, float fontHeight);

    /** A value field or menu: the field background and no visible outline. */
    static void styleField (juce::Label& label);

    /** A button of the panels: texts, toggle, triggered on mouse down, white
        text when on and black when off. */
    static void setUpButton (MyJuceSimpleTextButton& button, const juce::String& text, const juce::String& textWhenOn, bool toggle);

    /** Whether a momentary button triggered on mouse down calls its listener
        for the press, rather than for the release that follows it. */
    static bool isPress (const juce::Button& button) { return button.isDown(); }
};
