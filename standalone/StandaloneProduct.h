#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What a deliverable tells the application shell about itself. */
struct StandaloneProduct
{
    using EffectFactory = juce::AudioProcessor* (*) ();

    /** Application name, settings file name and window title. */
    juce::String name;

    /** The deliverable's factory function. */
    EffectFactory createEffect = nullptr;

    /** Channel limits of the device panel. */
    int maxDeviceInputs = 2;
    int maxDeviceOutputs = 8;
};
