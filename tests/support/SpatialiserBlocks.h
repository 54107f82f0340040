#pragma once

#include <cmath>

#include <juce_audio_processors/juce_audio_processors.h>

#include "effect/MyEffect.h"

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

/** What a host does with a playing instance: about a second of blocks of a
    tone with the agitation ticking, then the next program, its first preset
    recalled and the super-slider at its start, and a quarter of a second
    more. The sources of a program in Edit Mode then stand where the player
    stood when it came in. */
template <typename Spatialiser>
void playThenChangeProgram (Spatialiser& effect)
{
    juce::AudioBuffer<float> buffer (juce::jmax (effect.getTotalNumInputChannels(), effect.getTotalNumOutputChannels()), 256);
    juce::MidiBuffer midi;

    auto play = [&] (double seconds)
    {
        for (int b = 0; b < (int) std::ceil (seconds * effect.getSampleRate() / 256.0); ++b)
        {
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (c, i, c < effect.getTotalNumInputChannels() ? 0.25f * std::sin (0.1f * (float) i) : 0.0f);

            effect.processBlock (buffer, midi);
            effect.agitationTick();
        }
    };

    play (1.0);
    effect.setCurrentProgram ((effect.getCurrentProgram() + 1) % effect.getNumPrograms());
    effect.setParameterValue (MyEffect::presetParameter, 0.0f);
    effect.setParameterValue (MyEffect::superSliderParameter, 0.0f);
    play (0.25);
}
