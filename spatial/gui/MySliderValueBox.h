#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The text box of a value box: the shared font, bold at 11, and black
    text on light grey while it is edited. */
class MySliderValueBoxLookAndFeel : public juce::LookAndFeel_V2
{
public:
    juce::Label* createSliderTextBox (juce::Slider& slider) override;
};

/*  A slider whose own look restyles only its numeric text box (the layout
    editor's channel count). Range, style and colours are the owner's.
    Message thread only.
*/
class MySliderValueBox : public juce::Slider
{
public:
    explicit MySliderValueBox (const juce::String& componentName);
    ~MySliderValueBox() override;

private:
    MySliderValueBoxLookAndFeel valueBoxLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySliderValueBox)
};
