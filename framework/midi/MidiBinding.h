#pragma once

#include <cstdint>

/** The MIDI message bound to one parameter. Stored as it lies in memory: five
    32-bit words, 20 bytes per parameter. */
struct MidiBinding
{
    enum Kind : int32_t
    {
        none = 0,
        controlChange = 1,
        keyboard = 2,
        pitchWheel = 3,
        programChange = 4
    };

    int32_t kind = none;
    int32_t channel = 1; // 1..16
    int32_t number = 1;  // controller number; 0 for the other kinds
    int32_t note = 60;   // toggling note, or first note of a stepped range
    int32_t spare = 0;
};

static_assert (sizeof (MidiBinding) == 20, "MidiBinding is stored byte for byte");
