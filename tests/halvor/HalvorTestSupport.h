#pragma once

#include <memory>

#include "Halvor.h"

/** A prepared effect of the given counts (at most 2 in, 6 out). */
inline std::unique_ptr<Halvor> makeHalvor (int inputs, int outputs, double rate = 44100.0)
{
    auto effect = std::make_unique<Halvor>();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (inputs));
    layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (outputs));
    effect->setBusesLayout (layout);
    effect->prepareToPlay (rate, 512);
    return effect;
}

/** Runs blocks of constant input on every input channel. */
inline juce::AudioBuffer<float> runBlocks (Halvor& effect, int blocks, int frames = 512, float input = 1.0f)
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
