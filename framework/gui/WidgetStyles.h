#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MyJuceLabel;
class MyJucePopup;
class MyJuceSimpleTextButton;
class MyJuceSlider;
class MySelectAgitButton;

/** The looks that the main components of the effects give their widgets,
    so that every effect's controls look and behave alike. Each function
    sets up a widget the component has made; the component adds it and
    registers itself as its listener. Message thread only. */
namespace WidgetStyles
{
/** The text editor backgrounds of value labels: transparent, or the grey
    of the agitation labels and selector. */
constexpr juce::uint32 clearEditorBackground = 0x00999999;
constexpr juce::uint32 greyEditorBackground = 0xff5c5c5c;

/** A value label: "123" until the first refresh, edited by a double click
    (kept when the focus goes), light text on black, the shared bold face of
    height 11. A toggleable one flips its on state on a toggling click. */
void valueLabel (MyJuceLabel& label, const juce::String& tooltip, juce::Justification justification, juce::uint32 editorBackground, bool toggleable);

/** A caption: black text that cannot be edited, the shared plain face of height 11. */
void caption (juce::Label& label, const juce::String& text, juce::Justification justification);

/** A linear slider from 0 to 1 without a text box, with the light thumb. */
void linearSlider (MyJuceSlider& slider, const juce::String& tooltip, bool vertical);

/** A rotary knob from 0 to 1 without a text box, with the dark fill. */
void knob (juce::Slider& slider, const juce::String& tooltip);

/** A text button fired on the press: the texts of its two states (momentary
    buttons show the first), white text when on and black when off. */
void textButton (MyJuceSimpleTextButton& button, const juce::String& text, const juce::String& textWhenOn, const juce::String& tooltip, bool toggle);

/** An agitation selector button of a parameter: square corners, four generators. */
void selectorButton (MySelectAgitButton& button, int parameterIndex);

/** A popup that chooses one of the effect's values from its items: the
    look of a value label, not editable as text, a cyan highlight. */
void valuePopup (MyJucePopup& popup, const juce::String& tooltip);

/** The popup that chooses the agitation generator the knobs show:
    "Agitation 1" to "Agitation 4" with their colours, styled as a value label. */
void agitationSelector (MyJucePopup& popup);

/** Reads the action message of a selector button's menu, "ChangeAgitation
    <index> <value>" (at most its first 100 bytes); false for any other message. */
bool readAgitationMessage (const juce::String& message, int& index, float& value);
} // namespace WidgetStyles
