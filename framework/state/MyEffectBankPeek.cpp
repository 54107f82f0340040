// Reading the bank of a program chunk without taking it: the comparison of
// a program with the current bank (readBankChunk) that effects answer.

#include <cstring>

#include "../effect/MyEffect.h"
#include "ChunkHeader.h"

bool MyEffect::peekProgramChunkBank (const void* data, int size, uint8_t* bank)
{
    const auto bankSize = getPresetBankSize();
    const auto* bytes = static_cast<const uint8_t*> (data);

    if (data == nullptr || bank == nullptr || size <= 0 || bankSize <= 0)
        return false;

    if (getOldFormatBankSize() > 0 && isOldFormatChunk (size, 1))
    {
        std::memset (bank, 0, (size_t) bankSize);
        return convertOldFormatBank (bytes, bank);
    }

    // The header block, then the bank block; the codes as read, in this
    // machine's order.
    constexpr int headerBlock = 4 + (int) sizeof (ChunkHeader);
    int32_t headerCount = 0, bankCount = 0;
    ChunkHeader header;

    if ((int64_t) size < (int64_t) headerBlock + 4 + bankSize)
        return false;

    std::memcpy (&headerCount, bytes, 4);
    std::memcpy (&header, bytes + 4, sizeof (header));
    std::memcpy (&bankCount, bytes + headerBlock, 4);

    if (headerCount != (int) sizeof (ChunkHeader) || ! acceptsChunkHeader (header, false) || bankCount != bankSize)
        return false;

    std::memcpy (bank, bytes + headerBlock + 4, (size_t) bankSize);
    return true;
}
