#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "Record" tab: record mode, sample format and the split switch. */
class FilesOptionsComponent : public juce::Component,
                              public juce::Button::Listener
{
public:
    FilesOptionsComponent();
    ~FilesOptionsComponent() override;

    /** Split and append do not go together: the split switch goes off and the warning shows. */
    void buttonClicked (juce::Button* button) override;

    juce::GroupComponent modeGroup { "group1", "Record Modes" };
    juce::ToggleButton overwrite { "Overwrite the current file" };
    juce::ToggleButton append { "Append samples to the end of the current file" };
    juce::ToggleButton rename { "Automatically rename the current file" };
    juce::GroupComponent formatGroup { "group1", "Bits per Sample" };
    juce::ToggleButton bits16 { "Integer 16 bits" };
    juce::ToggleButton bits24 { "Integer 24 bits" };
    juce::ToggleButton bits32 { "Floating point 32 bits" };
    juce::ToggleButton split { "Split files" };
    juce::Label warning { "new label", "Split files is not compatible with \"Append Mode\"" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilesOptionsComponent)
};
