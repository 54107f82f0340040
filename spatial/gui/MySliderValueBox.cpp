/*
 * Gives a slider its own look, which takes the base class's text box and changes its font and
 * editing colours.
 */
#include "MySliderValueBox.h"

#include "gui/SharedFont.h"

juce::Label* MySliderValueBoxLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    auto* label = juce::LookAndFeel_V2::createSliderTextBox (slider);
    label->setFont (SharedFont::makeFont (11.0f, true));
    label->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colour (0xffd3d3d3));
    label->setColour (juce::Label::textWhenEditingColourId, juce::Colour (0xff000000));
    return label;
}

MySliderValueBox::MySliderValueBox (const juce::String& componentName)
    : juce::Slider (componentName)
{
    setLookAndFeel (&valueBoxLookAndFeel);
}

MySliderValueBox::~MySliderValueBox()
{
    // The look is a member and dies before the Slider base, which must not keep it.
    setLookAndFeel (nullptr);
}
