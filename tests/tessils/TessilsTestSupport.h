#pragma once

#include <cstring>
#include <vector>

#include "ChunkBytes.h"
#include "Tessils.h"

/*  Helpers for the tests of the multi-tap delay's presets and state: quiet
    instances, one driven by hand on audio time, and chunk readers.
*/

/** A Tessils whose timer is stopped, so that no thread but the test's
    touches it. */
struct QuietTessils : Tessils
{
    QuietTessils() { stopTimer(); }
};

/** A Tessils whose timer is stopped (so the "Agitator Thread" stays out) and
    whose agitation clock follows the blocks it is given. */
struct ClockedTessils : Tessils
{
    ClockedTessils()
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
inline std::vector<float> currentValues (Tessils& effect)
{
    std::vector<float> values;

    for (int i = Tessils::superSliderIndex; i < Tessils::numParameters; ++i)
        values.push_back (effect.getParameterValue (i));

    return values;
}
