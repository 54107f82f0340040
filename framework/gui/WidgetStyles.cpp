/*
 * Applies fixed sets of properties to widgets that their owners have already made, and parses the
 * text message that reports an agitation change. The styling functions keep no state and simply
 * overwrite what they set, so a component that wants a different font, range or colour must set it
 * after the call. Value labels and the agitation selector share one helper for their text editor
 * colours.
 */
#include "WidgetStyles.h"

#include <cstdlib>

#include "MyJuceLabel.h"
#include "MyJucePopup.h"
#include "MyJuceSimpleTextButton.h"
#include "MyJuceSlider.h"
#include "MySelectAgitButton.h"
#include "SharedFont.h"
#include "WidgetColours.h"

namespace WidgetStyles
{
namespace
{
    // A template, because it serves both MyJuceLabel and MyJucePopup and needs nothing from them
    // but setColour. These colours show only while the text is being edited.
    template <typename Label>
    void valueColours (Label& label, juce::uint32 editorBackground)
    {
        label.setColour (juce::TextEditor::textColourId, juce::Colours::white);
        label.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffc8c8c8));
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (editorBackground));
    }
} // namespace

void valueLabel (MyJuceLabel& label, const juce::String& tooltip, juce::Justification justification, juce::uint32 editorBackground, bool toggleable)
{
    // Without a notification, so that listeners do not take the placeholder for a value entered by
    // the user.
    label.setText ("123", juce::dontSendNotification);
    label.setTooltip (tooltip);
    label.setFont (SharedFont::makeFont (11.0f, true));
    label.setJustificationType (justification);
    label.setEditable (false, true, false);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setColour (juce::Label::textColourId, juce::Colour (WidgetColours::valueText));
    valueColours (label, editorBackground);
    label.setToggleable (toggleable);
}

void caption (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (SharedFont::makeFont (11.0f, false));
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::Label::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}

void linearSlider (MyJuceSlider& slider, const juce::String& tooltip, bool vertical)
{
    slider.setTooltip (tooltip);
    // An interval of 0 makes the slider continuous, with no snapping to steps.
    slider.setRange (0.0, 1.0, 0.0);
    slider.setSliderStyle (vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
    // With NoTextBox the width and height given here have no visible effect.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xffdcfdfd));
}

void knob (juce::Slider& slider, const juce::String& tooltip)
{
    slider.setTooltip (tooltip);
    slider.setRange (0.0, 1.0, 0.0);
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
    // The alpha of 0x91 is 145 of 255, so the fill is about 57 % opaque and the background shows
    // through.
    slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0x91202020));
}

void textButton (MyJuceSimpleTextButton& button, const juce::String& text, const juce::String& textWhenOn, const juce::String& tooltip, bool toggle)
{
    button.setup (text, textWhenOn, toggle, true);
    button.setTextColours (juce::Colours::white, juce::Colours::black);
    button.setTooltip (tooltip);
}

void selectorButton (MySelectAgitButton& button, int parameterIndex)
{
    // Both state texts are empty, and the button always toggles, where textButton leaves that to
    // its caller.
    button.setup ({}, {}, true, true);
    button.setTextColours (juce::Colours::white, juce::Colours::black);
    button.setCornerSize (0.0f);
    button.setNumAgitations (4);
    button.setParameterIndex (parameterIndex);
}

void valuePopup (MyJucePopup& popup, const juce::String& tooltip)
{
    popup.setTooltip (tooltip);
    popup.setFont (SharedFont::makeFont (11.0f, true));
    popup.setJustificationType (juce::Justification::centredBottom);
    popup.setEditable (false, false, false);
    popup.setBackgroundColour (juce::Colours::black);
    popup.setTextColour (juce::Colour (WidgetColours::valueText));
    popup.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    popup.setColour (juce::TextEditor::backgroundColourId, juce::Colour (clearEditorBackground));
    popup.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff00ffff));
}

void agitationSelector (MyJucePopup& popup)
{
    popup.setTooltip ("output panning of the selected player");
    popup.setFont (SharedFont::makeFont (11.0f, true));
    popup.setJustificationType (juce::Justification::centredBottom);
    popup.setEditable (false, true, false);
    popup.setBackgroundColour (juce::Colours::black);
    popup.setTextColour (juce::Colour (WidgetColours::valueText));
    // The same editor colours as a value label, on the grey ground instead of the clear one.
    valueColours (popup, greyEditorBackground);

    // Counts from 1 because agitationColour does; 0 would give a transparent colour.
    for (int i = 1; i <= 4; ++i)
    {
        // The image is made without clearing, so its pixels are undefined until the next line
        // fills them.
        juce::Image swatch (juce::Image::RGB, 20, 20, false);
        swatch.clear (swatch.getBounds(), WidgetColours::agitationColour (i));
        popup.addItemWithImage ("Agitation " + juce::String (i), swatch);
    }
}

// Works in three steps: check the prefix, read a whole number, then read a decimal number after
// optional blanks. "ChangeAgitation 2 0.75" gives index 2 and value 0.75. The outputs are written
// only once both numbers have been read, so on false the caller's variables are unchanged.
bool readAgitationMessage (const juce::String& message, int& index, float& value)
{
    if (! message.startsWith ("ChangeAgitation"))
        return false;

    // The copy is cut to fit with its terminator, so at most 99 bytes of the message are parsed.
    char text[100] = {};
    message.copyToUTF8 (text, sizeof (text));

    constexpr size_t prefixLength = 15; // "ChangeAgitation"
    // Stays inside the text, since the prefix check has proved that these 15 single-byte
    // characters are there.
    const char* start = text + prefixLength;
    char* end = nullptr;
    const auto number = std::strtol (start, &end, 10);

    // strtol leaves the end at the start when it finds no digits, which tells a missing index from
    // a real 0.
    if (end == start)
        return false;

    auto valueText = juce::CharPointer_UTF8 (end).findEndOfWhitespace();
    // Taken after the blanks; otherwise skipping them alone would look like having read a value.
    const auto valueStart = valueText;
    const auto parsed = juce::CharacterFunctions::readDoubleValue (valueText);

    if (valueText == valueStart)
        return false;

    // Limited before the cast so that a huge number cannot wrap: -5 becomes -1, and anything too
    // large for an int becomes 0x7fffffff. Callers still have to check the index against their own
    // range.
    index = (int) juce::jlimit ((long) -1, (long) 0x7fffffff, number);
    value = (float) parsed;
    return true;
}
} // namespace WidgetStyles
