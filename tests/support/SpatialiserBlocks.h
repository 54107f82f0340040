#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The main buses of a spatialiser set to canonical sets of the counts, then prepared. */
inline void prepareWithBuses (juce::AudioProcessor& effect, int inputs, int outputs, double rate)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputs));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outputs));
    effect.setBusesLayout (layout);
    effect.prepareToPlay (rate, 512);
}

/** Runs blocks of a constant input on every input channel; the last block's buffer. */
inline juce::AudioBuffer<float> runConstantBlocks (juce::AudioProcessor& effect, int blocks, int frames, float input)
{
    juce::AudioBuffer<float> buffer (juce::jmax (effect.getTotalNumInputChannels(), effect.getTotalNumOutputChannels()), frames);
    juce::MidiBuffer midi;

    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), c < effect.getTotalNumInputChannels() ? input : 0.0f, frames);

        effect.processBlock (buffer, midi);
    }

    return buffer;
}
