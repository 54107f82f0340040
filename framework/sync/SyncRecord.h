#pragma once

#include <cstdint>

/** Tempo synchronisation of one parameter. The layout is stored as it lies in
    memory inside preset banks and state chunks: 12 bytes, two flags, two bytes
    of padding, two 32-bit words. */
struct SyncRecord
{
    uint8_t syncable = 0;
    uint8_t syncOn = 0;
    uint8_t padding[2] = { 0, 0 };
    int32_t bars = 1;     // whole bars when division is 0, else multiplier of the division
    int32_t division = 4; // 0 counts in bars, 1..21 index a note division

    static SyncRecord reset() noexcept { return {}; }
};

static_assert (sizeof (SyncRecord) == 12, "SyncRecord is stored byte for byte");
