#pragma once

#include "EffectTestSupport.h"
#include "Zintar.h"

/*  The comb bank under test: a quiet instance, one driven by hand on audio
    time, and blocks through the framework's processBlock.
*/
using QuietZintar = QuietEffect<Zintar>;
using ClockedZintar = ClockedEffect<Zintar>;

inline void processBlock (MyEffect& effect, juce::AudioBuffer<float>& buffer, bool bypassed = false)
{
    juce::MidiBuffer midi;

    if (bypassed)
        effect.processBlockBypassed (buffer, midi);
    else
        effect.processBlock (buffer, midi);
}

/** numSamples of silence through the effect in blocks of blockSize. */
inline void processSilence (MyEffect& effect, int numChannels, int numSamples, int blockSize)
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    for (int done = 0; done < numSamples; done += blockSize)
    {
        buffer.clear();
        processBlock (effect, buffer);
    }
}
