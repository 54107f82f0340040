#pragma once

#include <cmath>
#include <cstdint>

#include "ChunkBytes.h"

/*  One scenario that any effect can play, and a digest of the chunks it
    leaves, so that a test can hold the bytes an effect writes to those it
    wrote before its code moved: the digests are written down once and
    compared ever after.
*/

/** A state of many parts, the same steps for every effect: bank 2 current,
    tempo sync on for every other synchronisable row, every row but "Preset"
    set to a value of its own (a discrete row to one of its steps), preset 9
    stored, two super-preset slots, a program name, the editor's size and a
    MIDI binding. */
inline void playStateScenario (MyEffect& effect)
{
    effect.setCurrentProgram (2);
    const auto count = effect.getParameterCount();

    for (int i = 0; i < count; ++i)
        if (effect.isSyncable (i) && i % 2 == 0)
            effect.setParameterSyncOn (i, true);

    for (int i = 1; i < count; ++i)
    {
        const auto steps = effect.getNumStepsOfParameter (i);
        const auto golden = (float) i * 0.618034f;
        const auto value = effect.isDiscreteParameter (i) && steps > 1 ? (float) ((i * 5) % steps) / (float) (steps - 1)
                                                                       : 0.05f + 0.9f * (golden - std::floor (golden));
        effect.setParameterValue (i, value);
    }

    effect.savePreset (9, 1);
    effect.setSuperPresetSlot (4, -1);
    effect.setSuperPresetSlot (5, 12);
    effect.changeProgramName (3, "Scenario");
    effect.editorWidth = 640;
    effect.editorHeight = 480;
    *effect.getMidiBinding (count / 2) = { MidiBinding::controlChange, 3, 74, 60, 0 };
}

/** The 64-bit FNV-1a digest of the bytes. */
inline uint64_t digestOf (const Bytes& bytes)
{
    uint64_t hash = 0xcbf29ce484222325ull;

    for (auto b : bytes)
        hash = (hash ^ b) * 0x100000001b3ull;

    return hash;
}
