#pragma once

#include "../sync/SyncRecord.h"

/** Where an effect's parameter table holds the rows of the four agitation
    generators: "Agitation 1 Ampl" and "Agitation 1 Speed" where the table
    puts them, and "Agitation 2 Ampl" to "Agitation 4 Ampl" and "Agitation 2
    Speed" to "Agitation 4 Speed" in runs of three. Effects keep one as a
    constant and ask it which generator a row belongs to.
*/
struct AgitationRows
{
    int amplitude1, speed1, amplitude2, speed2;

    /** The generator 0 … 3 of an amplitude row; −1 for any other row. */
    constexpr int amplitudeGenerator (int index) const noexcept
    {
        return index == amplitude1 ? 0 : (index >= amplitude2 && index < amplitude2 + 3 ? index - amplitude2 + 1 : -1);
    }

    /** The generator 0 … 3 of a speed row; −1 for any other row. */
    constexpr int speedGenerator (int index) const noexcept
    {
        return index == speed1 ? 0 : (index >= speed2 && index < speed2 + 3 ? index - speed2 + 1 : -1);
    }

    constexpr bool isAmplitude (int index) const noexcept { return amplitudeGenerator (index) >= 0; }
    constexpr bool isSpeed (int index) const noexcept { return speedGenerator (index) >= 0; }

    /** The row of generator g's amplitude or speed. */
    constexpr int amplitudeRow (int g) const noexcept { return g == 0 ? amplitude1 : amplitude2 + g - 1; }
    constexpr int speedRow (int g) const noexcept { return g == 0 ? speed1 : speed2 + g - 1; }

    /** Brings a record of format version 102, which had generator 1 only,
        up to date: the amplitudes and speeds of generators 2 to 4 (three
        words each) become 0, their sync records are reset with the speeds
        synchronisable, and generator 1's speed becomes synchronisable. */
    void removeLaterGenerators (SyncRecord* records, float* amplitudes, float* speeds) const noexcept;

    /** The tempo-sync numbers (MyEffect::valueToSyncNumber and
        syncNumberToValue) of the rows every effect has: InterSpeed (row 2)
        and the agitation speeds. False for other rows. */
    bool valueToSyncNumber (int index, float value, float& number) const noexcept;
    bool syncNumberToValue (int index, float number, float& value) const noexcept;
};
