#pragma once

#include <utility>
#include <vector>

#include "ChunkBytes.h"

/*  Helpers for the tests of every effect's processor, presets and state:
    quiet instances, instances driven by hand on audio time, and chunk
    readers that see exactly the chunk's bytes.
*/

/** An effect whose timer is stopped, so that no thread but the test's
    touches it. */
template <typename Effect>
struct QuietEffect : Effect
{
    template <typename... Args>
    explicit QuietEffect (Args&&... args) : Effect (std::forward<Args> (args)...)
    {
        this->stopTimer();
    }
};

/** An effect whose timer is stopped (so the "Agitator Thread" stays out) and
    whose agitation clock follows the blocks it is given. */
template <typename Effect>
struct ClockedEffect : Effect
{
    ClockedEffect()
    {
        this->stopTimer();
        advance (1);
        this->getClockTicks(); // now on audio time
    }

    /** Whole ticks of 1/60 s of silence at 44100 Hz. */
    void advance (int ticks)
    {
        juce::AudioBuffer<float> buffer (2, 735 * ticks);
        buffer.clear();
        juce::MidiBuffer midi;
        this->processBlock (buffer, midi);
    }

    /** Three ticks, then one agitation tick: one glide step. */
    void step()
    {
        advance (3);
        this->agitationTick();
    }

    void glideToTheEnd()
    {
        for (int i = 0; i < 2000 && this->getInterpolationProgress() < 1.0f; ++i)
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

/** Every row's current value but "Preset", which recalls rather than holds one. */
inline std::vector<float> currentValues (MyEffect& effect)
{
    std::vector<float> values;

    for (int i = 1; i < effect.getParameterCount(); ++i)
        values.push_back (effect.getParameterValue (i));

    return values;
}
