#pragma once

#include <cstdint>
#include <memory>

#include <juce_core/juce_core.h>

/** Writes or reads the blocks of one state chunk. A block is a 32-bit byte
    count followed by that many bytes; a chunk is a sequence of blocks.

    Reading never goes past the chunk: nextBlock() answers null for a block
    that does not fit. The byte order of the chunk being read is kept here,
    with the reader, and every byte-order function consults this cursor's
    flag, so that readers in several instances never disturb one another.
    Writers always write in the machine's own order.
*/
class ChunkCursor
{
public:
    ChunkCursor() = default;
    /** Writes after what destination holds. The block grows by steps and
        takes the size of what was written when the cursor and its copies
        are gone. */
    explicit ChunkCursor (juce::MemoryBlock& destination) : writer (std::make_shared<juce::MemoryOutputStream> (destination, true)) {}

    //==============================================================================
    /** Appends a block: numBytes as a 32-bit integer, then the bytes. */
    void writeBlock (const void* data, int numBytes);

    //==============================================================================
    /** Starts reading a chunk of chunkSize bytes. */
    void startReading (const void* data, int chunkSize) noexcept;

    /** Steps over the current block and answers the data of the next one,
        with its byte count in blockSize; null (and blockSize 0) when no whole
        block follows within the chunk. */
    const uint8_t* nextBlock() noexcept;

    /** The bytes of the chunk after the current block. */
    int getBytesLeft() const noexcept;

    /** Takes the block counts as byte-reversed (a chunk written in the other
        byte order). */
    void setBlockSizesReversed (bool reversed) noexcept { blockSizesReversed = reversed; }

    //==============================================================================
    // Byte order. Each function reverses the bytes of each 32-bit word only
    // while chunkByteSwapFlag is set.

    int32_t intToChunkOrder (int32_t value) const noexcept;
    int32_t intFromChunkOrder (int32_t value) const noexcept;
    float floatToChunkOrder (float value) const noexcept;
    float floatFromChunkOrder (float value) const noexcept;

    /** Converts the 32-bit word at an address in place. */
    void wordFromChunkOrder (void* word) const noexcept;
    void wordToChunkOrder (void* word) const noexcept { wordFromChunkOrder (word); }

    /** The 8 slot words are stored as they are. */
    void superPresetSlotsToChunkOrder (void*) const noexcept {}

    /** Reverses the 8 slot words unless every one already reads as a slot
        (-1 to 15). */
    void superPresetSlotsFromChunkOrder (void* slots) const noexcept;

    /** Sync records are stored as they are. */
    void syncRecordsToChunkOrder (void*, int) const noexcept {}

    /** Reverses the bar count and division of every record, unless the first
        record's bar count already reads 1 to 19. */
    void syncRecordsFromChunkOrder (void* records, int count) const noexcept;

    static void reverseWord (void* word) noexcept;

    //==============================================================================
    const uint8_t* readPosition = nullptr; // data of the current block
    int blockSize = 0; // byte count of the current block

    /** Set while a chunk of the other byte order is read. */
    bool chunkByteSwapFlag = false;

private:
    const uint8_t* stopReading() noexcept;

    std::shared_ptr<juce::MemoryOutputStream> writer; // the chunk being written

    const uint8_t* readEnd = nullptr;
    bool blockSizesReversed = false;
};
