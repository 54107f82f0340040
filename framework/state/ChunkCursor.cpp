/*
 * Writes and reads a chunk as a run of blocks, each a 4-byte count followed by its bytes, and
 * turns header fields, words and tables between chunk and native byte order. Reading begins with
 * startReading, and each nextBlock call then steps over the block before it. Block counts follow
 * their own reversal flag, separate from the one that governs the contents. Slots and sync records
 * are first tested for values that already read correctly, so that these are not reversed.
 */
#include "ChunkCursor.h"

#include <cstring>

#include "ChunkHeader.h"

namespace
{
uint32_t readWord (const void* address) noexcept
{
    uint32_t v;
    std::memcpy (&v, address, sizeof (v));
    return v;
}

int32_t swapped (int32_t v) noexcept { return (int32_t) juce::ByteOrder::swap ((uint32_t) v); }
} // namespace

//==============================================================================
void ChunkHeader::toChunkOrder (bool byteSwap) noexcept
{
    if (! byteSwap)
        return;

    manufacturer = swapped (manufacturer);
    plugin = swapped (plugin);
    version = swapped (version);
}

void ChunkHeader::fromChunkOrder (bool byteSwap) noexcept
{
    if (! byteSwap)
        return;

    // A maker's word that matches neither known code as it stands is taken to be reversed, and
    // then all three fields are swapped. Swapping is its own inverse, so toChunkOrder serves for
    // both directions.
    if (manufacturer != manufacturerCode && manufacturer != olderManufacturerCode)
    {
        toChunkOrder (true);
        return;
    }

    // A maker's word that reads as it is beside a version of the other
    // order: the version is still the one the flag was set for.
    version = swapped (version);
}

//==============================================================================
void ChunkCursor::writeBlock (const void* data, int numBytes)
{
    jassert (writer != nullptr && numBytes >= 0);
    blockSize = numBytes;

    // The count goes out even for an empty block, so the reader still finds one block per call;
    // data is not touched then.
    const auto count = (int32_t) numBytes;
    writer->write (&count, sizeof (count));

    if (numBytes > 0)
        writer->write (data, (size_t) numBytes);
}

void ChunkCursor::startReading (const void* data, int chunkSize) noexcept
{
    readPosition = static_cast<const uint8_t*> (data);
    // Null data or a negative size gives an empty range, and the first nextBlock then returns
    // null.
    readEnd = readPosition + (data != nullptr ? juce::jmax (0, chunkSize) : 0);
    blockSize = 0;
}

int ChunkCursor::getBytesLeft() const noexcept
{
    if (readPosition == nullptr)
        return 0;

    // readPosition stays at the start of the current block, so that block's size has to come off
    // as well. In a 20-byte chunk whose first block holds 8 bytes, 20 - 4 - 8 = 8 are left after
    // reading it.
    return (int) (readEnd - readPosition) - blockSize;
}

const uint8_t* ChunkCursor::nextBlock() noexcept
{
    const auto left = getBytesLeft();

    if (left < 4)
        return stopReading();

    auto count = readWord (readPosition + blockSize);

    if (blockSizesReversed)
        count = juce::ByteOrder::swap (count);

    // A count that runs past the chunk, or a negative one, is never followed.
    if ((int32_t) count < 0 || (int64_t) count > (int64_t) left - 4)
        return stopReading();

    // Skips the current block and the next count. After an 8-byte block at offset 4, the count is
    // at 12 and the new block starts at 16.
    readPosition += blockSize + 4;
    blockSize = (int) count;
    return readPosition;
}

const uint8_t* ChunkCursor::stopReading() noexcept
{
    // Nothing after a block that does not fit can be trusted.
    readPosition = readEnd;
    // With the position at the end and no current block, getBytesLeft gives 0, so further calls
    // return null too until startReading is called again.
    blockSize = 0;
    return nullptr;
}

//==============================================================================
void ChunkCursor::reverseWord (void* word) noexcept
{
    auto v = juce::ByteOrder::swap (readWord (word));
    std::memcpy (word, &v, sizeof (v));
}

int32_t ChunkCursor::intToChunkOrder (int32_t value) const noexcept
{
    return chunkByteSwapFlag ? swapped (value) : value;
}

int32_t ChunkCursor::intFromChunkOrder (int32_t value) const noexcept
{
    return intToChunkOrder (value);
}

float ChunkCursor::floatToChunkOrder (float value) const noexcept
{
    if (chunkByteSwapFlag)
        reverseWord (&value);

    return value;
}

float ChunkCursor::floatFromChunkOrder (float value) const noexcept
{
    return floatToChunkOrder (value);
}

void ChunkCursor::wordFromChunkOrder (void* word) const noexcept
{
    if (chunkByteSwapFlag)
        reverseWord (word);
}

void ChunkCursor::superPresetSlotsFromChunkOrder (void* slots) const noexcept
{
    if (! chunkByteSwapFlag)
        return;

    auto* bytes = static_cast<uint8_t*> (slots);
    bool plausible = true;

    // -1 (empty) reads the same in both orders, so it says nothing.
    for (int k = 0; k < 8; ++k)
    {
        const auto slot = (int32_t) readWord (bytes + 4 * k);
        plausible = plausible && slot >= -1 && slot <= 15;
    }

    // One slot outside -1 to 15 reverses all eight. A reversed 3 reads as 50331648, for example,
    // while 0, like -1, is the same either way.
    if (! plausible)
        for (int k = 0; k < 8; ++k)
            reverseWord (bytes + 4 * k);
}

void ChunkCursor::syncRecordsFromChunkOrder (void* records, int count) const noexcept
{
    if (! chunkByteSwapFlag || count <= 0)
        return;

    // A record: two flag bytes, two bytes of padding, bars, division.
    auto* bytes = static_cast<uint8_t*> (records);

    // The first record's bars decide for the whole table: 1 to 19 means the words already read
    // correctly. The unsigned subtraction makes 0 wrap to a huge value, so it fails the test.
    if (readWord (bytes + 4) - 1u < 19u)
        return;

    for (int i = 0; i < count; ++i)
    {
        // Only the two words at 4 and 8 of each 12-byte record are reversed; the flag bytes have
        // no byte order and must keep their places.
        reverseWord (bytes + 12 * i + 4);
        reverseWord (bytes + 12 * i + 8);
    }
}
