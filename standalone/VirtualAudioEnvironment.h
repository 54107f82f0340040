#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include "VirtualAudioDevice.h"

/** The virtual audio device an application runs on when the environment
    variable TREVANT_VIRTUAL_AUDIO asks for it: "1" for the defaults, or
    comma-separated settings such as "rate=48000,block=256,outputs=2,speed=1";
    "unavailable" gives a device that never opens. */
VirtualAudioSettings virtualAudioSettingsFromText (const juce::String& text);

/** Adds the virtual device to the manager (before its initialise) when the
    variable is set and not "0"; true when it did. */
bool addVirtualAudioDeviceFromEnvironment (juce::AudioDeviceManager& manager);
