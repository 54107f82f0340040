#pragma once

#include <cstring>
#include <vector>

#include "ChunkBytes.h"
#include "Glaskor.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

/*  Helpers for the tests of the sound-holding effect: quiet instances, one
    driven by hand on audio time, blocks of test signals, chunk readers.
*/

/** A Glaskor whose timer is stopped, so that no thread but the test's
    touches it. */
struct QuietGlaskor : Glaskor
{
    QuietGlaskor() { stopTimer(); }
};

/** A Glaskor whose timer is stopped (so the "Agitator Thread" stays out) and
    whose agitation clock follows the blocks it is given. */
struct ClockedGlaskor : Glaskor
{
    ClockedGlaskor()
    {
        stopTimer();
        advance (1);
        getClockTicks(); // now on audio time
    }

    /** Whole ticks of 1/60 s of silence at 44100 Hz. */
    void advance (int ticks)
    {
        juce::AudioBuffer<float> buffer (2, 735 * ticks);
        buffer.clear();
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    /** Three ticks, then one agitation tick: one glide step. */
    void step()
    {
        advance (3);
        agitationTick();
    }

    void glideToTheEnd()
    {
        for (int i = 0; i < 2000 && getInterpolationProgress() < 1.0f; ++i)
            step();
    }
};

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

/** The largest magnitude of a channel of the last block. */
inline float peakOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}

/** A reader that sees exactly the given bytes: a heap copy of that size. */
inline bool readState (MyEffect& effect, const Bytes& chunk)
{
    Bytes exact (chunk);
    return effect.readStateChunk (exact.empty() ? nullptr : exact.data(), (int) exact.size());
}

inline bool readProgram (MyEffect& effect, const Bytes& chunk)
{
    Bytes exact (chunk);
    return effect.readProgramChunk (exact.empty() ? nullptr : exact.data(), (int) exact.size());
}

/** Every row's current value; "Preset" recalls rather than holds a value. */
inline std::vector<float> currentValues (Glaskor& effect)
{
    std::vector<float> values;

    for (int i = Glaskor::superSliderIndex; i < Glaskor::numParameters; ++i)
        values.push_back (effect.getParameterValue (i));

    return values;
}
