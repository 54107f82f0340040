#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "effect/MyEffect.h"

/*  An effect under a fuzz target, with the properties every target checks
    of it after an input:

    - an input that is refused changes nothing: the whole state byte for
      byte, and every parameter value, as before;
    - after one that is taken, every parameter value lies in 0..1;
    - the state round-trips: what the effect writes, a second instance (the
      mirror) reads and writes again, byte for byte, and the current
      program the same way;
    - one audio block plays finite (or more: blocksToPlay, for an effect
      whose output could grow from block to block).

    Both instances are quiet (their timers stopped, so no framework thread
    runs) and prepared for one channel layout. Between inputs the effect
    goes back to its first state (restore), so that every input meets the
    same effect and a finding repeats when its input is run alone.
*/
class FuzzedEffect
{
public:
    using Factory = std::function<std::unique_ptr<MyEffect>()>;

    /** Makes the effect and its mirror and prepares both for the layout at
        44100 Hz; the process ends when the effect does not take the
        layout. */
    FuzzedEffect (const Factory& make, int inputs, int outputs, int blocksToPlay = 1);
    ~FuzzedEffect();

    MyEffect& get() noexcept { return *effect; }

    /** A fresh instance of the same effect, quiet and prepared for the same
        layout: for seeds. */
    std::unique_ptr<MyEffect> makeAnother (double sampleRate = 44100.0) const;

    /** Back to the first state, with the random generator reseeded and
        the signal path cleared. Only an input that was taken (requireSound)
        can have changed them: after a refused one, which requireUnchanged
        found leaving everything as it was, nothing needs reading again. */
    void restore();

    /** What a refused input must leave as it was: the state byte for byte
        and every value, as restore left them. */
    void requireUnchanged (const char* property);

    void requireValuesInRange();
    void requireRoundTrip();
    void requirePlaysFinite();

    /** All four, for an input that was taken; the next restore reads the
        first state again. */
    void requireSound();

    static juce::MemoryBlock stateOf (MyEffect& effect);
    static juce::MemoryBlock programOf (MyEffect& effect);

private:
    static void prepare (MyEffect& effect, int inputs, int outputs, double sampleRate);

    Factory factory;
    int numInputs, numOutputs, numBlocks;
    std::unique_ptr<MyEffect> effect, mirror;
    juce::MemoryBlock firstState;
    juce::AudioBuffer<float> input, block;
    juce::MidiBuffer midi;
    bool touched = true, played = false;

    struct Snapshot
    {
        juce::MemoryBlock state;
        std::vector<float> values;
    };

    Snapshot restored;

    static constexpr int blockSize = 128;
};
