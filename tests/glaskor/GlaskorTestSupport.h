#pragma once

#include <cstring>
#include <vector>

#include "EffectTestSupport.h"
#include "Glaskor.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

/*  Helpers for the tests of the sound-holding effect: its quiet and clocked
    instances and blocks of test signals.
*/

using QuietGlaskor = QuietEffect<Glaskor>;
using ClockedGlaskor = ClockedEffect<Glaskor>;

/** Blocks of noise (left) and a sine (right) for an effect. */
struct SignalFeed
{
    explicit SignalFeed (int channelsToUse = 2, int blockSizeToUse = 512)
        : channels (channelsToUse), blockSize (blockSizeToUse), buffer (channelsToUse, blockSizeToUse)
    {
    }

    /** One block; the inputs occupy the first inputs channels (none: silence in), the rest is silent. */
    juce::AudioBuffer<float>& next (MyEffect& effect, int inputs = 2)
    {
        buffer.clear();

        for (int i = 0; i < blockSize; ++i)
        {
            if (inputs >= 1)
                buffer.setSample (0, i, 0.5f * randomCentred (random));

            if (inputs >= 2 && channels >= 2)
                buffer.setSample (1, i, 0.4f * (float) std::sin (0.031 * (double) time));

            ++time;
        }

        juce::MidiBuffer midi;
        effect.processBlock (buffer, midi);
        return buffer;
    }

    void run (MyEffect& effect, int blocks, int inputs = 2)
    {
        for (int b = 0; b < blocks; ++b)
            next (effect, inputs);
    }

    int channels, blockSize;
    juce::AudioBuffer<float> buffer;
    Random15 random { 17 };
    long time = 0;
};

/** Prepares the effect at 44.1 kHz, records a whole capture from the feed,
    holds it with Freeze and lets the voices move for some blocks. */
inline void holdAWholeCapture (MyEffect& effect, SignalFeed& feed, int inputs = 2, int blocksHeld = 20)
{
    effect.setPlayConfigDetails (inputs, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    feed.run (effect, 1030, inputs);
    effect.setParameterValue (Glaskor::freezeIndex, 1.0f);
    feed.run (effect, blocksHeld, inputs);
}

/** The largest magnitude of a channel of the last block. */
inline float peakOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}
