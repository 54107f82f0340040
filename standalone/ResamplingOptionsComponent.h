#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The "Sample Rate" tab: whose sample rate to use, and the resampling quality. */
class ResamplingOptionsComponent : public juce::Component
{
public:
    ResamplingOptionsComponent();

    juce::GroupComponent rateGroup { "group1", "Sample Rate" };
    juce::ToggleButton fromFile { "From input file" };
    juce::ToggleButton fromDevice { "From sound card" };
    juce::GroupComponent qualityGroup { "group2", "Resample quality" };
    juce::ToggleButton normal { "Normal" };
    juce::ToggleButton high { "High" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResamplingOptionsComponent)
};
