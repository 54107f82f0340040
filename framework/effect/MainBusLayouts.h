#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Whether a layout's main buses are both enabled and alike: stereo in and
    out, or mono in and out where monoAllowed says so. The layout rule of
    the effects that run one or two channels straight through. Any thread. */
inline bool isMatchedMonoOrStereoLayout (const juce::AudioProcessor::BusesLayout& layouts, bool monoAllowed)
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();

    if (input.isDisabled() || output.isDisabled() || input != output)
        return false;

    return input == juce::AudioChannelSet::stereo() || (monoAllowed && input == juce::AudioChannelSet::mono());
}
