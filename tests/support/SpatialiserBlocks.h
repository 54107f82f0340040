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

/** Plays "one trajectory" forward at full speed, Edit Mode off, in blocks
    of silence until the player stops at the end of its curve; false when
    it never gets there. For the spatialisers with a trajectory player. */
template <typename Spatialiser>
bool playToTheEndOfTheTrajectory (Spatialiser& effect, int blocksAtMost = 20000)
{
    effect.setParameterValue (Spatialiser::editModeIndex, 0.0f);
    effect.setParameterValue (Spatialiser::trajectoriesModeIndex, 2.0f / 3.0f);
    effect.setParameterValue (Spatialiser::speedIndex, 1.0f);

    for (int b = 0; b < blocksAtMost; ++b)
    {
        runConstantBlocks (effect, 1, 512, 0.0f);

        if (effect.getTrajectories().getPosition() == 1.0f)
            return true;
    }

    return false;
}
