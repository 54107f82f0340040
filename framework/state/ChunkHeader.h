#pragma once

#include <cstdint>

#include "FourCharCode.h"

/** The first block of every state chunk: who wrote it and in which format
    version. Codes are four-character integers (FourCharCode.h). */
struct ChunkHeader
{
    static constexpr int32_t manufacturerCode = fourCharCode ("Trv ");

    /** The maker's code of some effects' earlier releases. */
    static constexpr int32_t olderManufacturerCode = fourCharCode ("aTRV");

    int32_t manufacturer = manufacturerCode;
    int32_t plugin = 0;
    int32_t version = 0;

    /** Reverses the three words when the chunk is of the other byte order. */
    void toChunkOrder (bool byteSwap) noexcept;

    /** Reverses the three words when the chunk is of the other byte order,
        unless the manufacturer already reads as one of the suite's codes;
        a version left reversed then reads as the one it stands for. */
    void fromChunkOrder (bool byteSwap) noexcept;
};

static_assert (sizeof (ChunkHeader) == 12, "ChunkHeader is stored byte for byte");
