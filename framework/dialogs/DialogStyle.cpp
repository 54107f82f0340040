/*
 * Applies one set of fonts, colours and button settings to widgets that the dialogs own; nothing
 * is kept here.
 */
#include "DialogStyle.h"

#include "../gui/MyJuceSimpleTextButton.h"
#include "../gui/SharedFont.h"

void DialogStyle::styleLabel (juce::Label& label, float fontHeight)
{
    label.setFont (SharedFont::makeFont (fontHeight, false));
    label.setJustificationType (juce::Justification::centredLeft);
    // Switches editing off, so a label meant for input must be made editable after this call.
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}

void DialogStyle::styleField (juce::Label& label)
{
    // Sets only the label's own colours; font and editor colours come from styleLabel.
    label.setColour (juce::Label::backgroundColourId, juce::Colour (fieldBackground));
    label.setColour (juce::Label::outlineColourId, juce::Colour (0x00000000));
}

void DialogStyle::setUpButton (MyJuceSimpleTextButton& button, const juce::String& text, const juce::String& textWhenOn, bool toggle)
{
    button.setup (text, textWhenOn, toggle, true);
    button.setTextColours (juce::Colours::white, juce::Colours::black);
}
