#pragma once

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "HalvorGrain.h"
#include "SpatialiserBlocks.h"

/*  The granulator prepared on buses of its counts, played with a sine, and
    waited for until its manager thread runs the pairs asked for.
*/

inline std::unique_ptr<HalvorGrain> makeGrain (int inputs, int outputs, double rate = 48000.0)
{
    auto effect = std::make_unique<HalvorGrain>();
    prepareWithBuses (*effect, inputs, outputs, rate);
    return effect;
}

/** Blocks of a sine on every input; the last block. */
inline juce::AudioBuffer<float> runSine (HalvorGrain& effect, int blocks, int frames = 512)
{
    juce::AudioBuffer<float> buffer (juce::jmax (effect.getTotalNumInputChannels(), effect.getTotalNumOutputChannels()), frames);
    juce::MidiBuffer midi;
    static int64_t t = 0;

    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();

        for (int s = 0; s < frames; ++s, ++t)
            for (int c = 0; c < effect.getTotalNumInputChannels(); ++c)
                buffer.setSample (c, s, 0.5f * (float) std::sin (0.05 * (double) t + c));

        effect.processBlock (buffer, midi);
    }

    return buffer;
}

/** Until the manager thread has started the pairs asked for (it counts every 50 ms). */
inline void waitForPairs (HalvorGrain& effect)
{
    for (int i = 0; i < 200 && effect.getGrainManager().getCurrentPairs() < effect.getGrainManager().getTargetPairs(); ++i)
        juce::Thread::sleep (5);

    ASSERT_EQ (effect.getGrainManager().getCurrentPairs(), effect.getGrainManager().getTargetPairs());
}

inline float rms (const juce::AudioBuffer<float>& b, int channel)
{
    return b.getRMSLevel (channel, 0, b.getNumSamples());
}
