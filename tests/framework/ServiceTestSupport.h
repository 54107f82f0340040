#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "TestEffect.h"
#include "effect/MyEffect.h"

/*  Helpers for the tests of the framework services: driving the audio clock
    with blocks and giving an effect a host tempo.
*/

/** Processes one silent stereo block, with the MIDI given. */
inline void runBlock (MyEffect& effect, int numSamples, juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    effect.processBlock (buffer, midi);
}

/** Advances the agitation clock by whole ticks of 1/60 s with one block at
    the default rate of 44100 (735 samples per tick). */
inline void advanceClock (MyEffect& effect, int ticks)
{
    runBlock (effect, 735 * ticks);
}

/** A host transport with a tempo and a time signature. */
struct FakePlayHead : juce::AudioPlayHead
{
    FakePlayHead (double bpm, int numerator = 4, int denominator = 4, bool playing = true)
    {
        set (bpm, numerator, denominator, playing);
    }

    void set (double bpm, int numerator, int denominator, bool playing = true)
    {
        info.setBpm (bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
        info.setIsPlaying (playing);
    }

    juce::Optional<PositionInfo> getPosition() const override { return info; }

    PositionInfo info;
};

/** A test effect driven by hand on audio time: its timer is stopped (so the
    "Agitator Thread" stays out) and its clock follows the blocks given. */
struct ClockedEffect : TestEffect
{
    ClockedEffect()
    {
        stopTimer();
        advanceClock (*this, 1);
        getClockTicks(); // now on audio time
    }

    /** Three ticks of audio, then one agitation tick. */
    void step()
    {
        advanceClock (*this, 3);
        agitationTick();
    }
};
