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
    - it then does what a host does next: it plays about a second of
      blocks, changes the program, recalls a preset and moves the
      super-slider and plays on, with its glides and agitation ticking
      between the blocks as the framework's thread would tick them; every
      block plays finite and bounded (a feedback path that runs away, even
      slowly, meets the bound), every value stays in 0..1, and the state
      then written still round-trips;
    - that state read by an instance at another sample rate and block size
      plays there finite and bounded too.

    The instances are quiet (their timers stopped, so no framework thread
    runs) and prepared for one channel layout. After an input that was
    taken, restore makes the effect afresh, so that every input meets a new
    effect and a finding repeats when its input is run alone.
*/
class FuzzedEffect
{
public:
    using Factory = std::function<std::unique_ptr<MyEffect>()>;

    /** Makes the effect and its mirror and prepares both for the layout at
        the host's rate; the process ends when the effect does not take the
        layout. */
    FuzzedEffect (const Factory& make, int inputs, int outputs);
    ~FuzzedEffect();

    MyEffect& get() noexcept { return *effect; }

    /** A fresh instance of the same effect, quiet and prepared for the same
        layout: for seeds, and for the other rate. */
    std::unique_ptr<MyEffect> makeAnother (double sampleRate = hostRate, int blockSize = hostBlockSize) const;

    /** The effect as at its first input, with its random generator
        reseeded. Only an input that was taken (requireSound) can have
        changed it: after a refused one, which requireUnchanged found
        leaving everything as it was, nothing needs making again. */
    void restore();

    /** What a refused input must leave as it was: the state byte for byte
        and every value, as restore left them. */
    void requireUnchanged (const char* property);

    void requireValuesInRange();
    void requireRoundTrip();

    /** Plays one host block of the effect with the MIDI given: finite and
        bounded, the agitation ticking after it. The next restore makes the
        effect afresh. */
    void playBlock (juce::MidiBuffer& midiOfBlock);

    /** Every value in 0..1 and the state round-trips, after what changed
        the effect (the blocks of playBlock); the next restore makes the
        effect afresh. */
    void requireReadsBack();

    /** Every property of an input that was taken, the host's next steps
        included; variant picks the program, the preset and the
        super-slider position that they go to. The next restore makes the
        effect afresh. */
    void requireSound (uint32_t variant = 0);

    static juce::MemoryBlock stateOf (MyEffect& effect);
    static juce::MemoryBlock programOf (MyEffect& effect);

    /** What a fuzz input gives requireSound: a mix of its size and first bytes. */
    static uint32_t variantOf (const uint8_t* data, size_t size) noexcept;

    static constexpr double hostRate = 44100.0, otherRate = 96000.0;
    static constexpr int hostBlockSize = 256, otherBlockSize = 441;

    /** No block of a sound effect goes beyond this (some +64 dB over the input's
        peak of about 0.6), however its values stand. */
    static constexpr float outputBound = 1000.0f;

private:
    static void prepare (MyEffect& effect, int inputs, int outputs, double sampleRate, int blockSize);

    /** Plays the blocks that make the seconds, each finite and bounded, the
        agitation ticking after every block. */
    void play (MyEffect& instance, double seconds, int blockSize);
    void playBlock (MyEffect& instance, int blockSize, juce::MidiBuffer& midiOfBlock);
    void hostMovesOn (uint32_t variant);

    Factory factory;
    int numInputs, numOutputs;
    std::unique_ptr<MyEffect> effect, mirror;
    juce::AudioBuffer<float> input, block;
    juce::MidiBuffer midi;
    bool touched = true;

    struct Snapshot
    {
        juce::MemoryBlock state;
        std::vector<float> values;
    };

    Snapshot restored;
};
