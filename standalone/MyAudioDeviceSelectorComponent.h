#pragma once

#include <juce_audio_utils/juce_audio_utils.h>

/** The "Audio" tab of the options dialog: JUCE's device selector with one
    row per channel, the MIDI inputs and every device setting in view. */
class MyAudioDeviceSelectorComponent : public juce::AudioDeviceSelectorComponent
{
public:
    MyAudioDeviceSelectorComponent (juce::AudioDeviceManager& manager, int maxInputChannels, int maxOutputChannels)
        : juce::AudioDeviceSelectorComponent (manager, 1, maxInputChannels, 2, maxOutputChannels, true, false, false, false)
    {
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyAudioDeviceSelectorComponent)
};
