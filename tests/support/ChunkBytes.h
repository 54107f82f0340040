#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "effect/MyEffect.h"

/*  An effect's state chunks as byte vectors, and the 32-bit words in them,
    for the tests of every effect's state.
*/

using Bytes = std::vector<uint8_t>;

inline Bytes stateOf (MyEffect& effect)
{
    juce::MemoryBlock block;
    effect.getStateInformation (block);
    auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

inline Bytes programOf (MyEffect& effect)
{
    juce::MemoryBlock block;
    effect.getCurrentProgramStateInformation (block);
    auto* data = static_cast<const uint8_t*> (block.getData());
    return Bytes (data, data + block.getSize());
}

/** The current program as a program file: tag, size, chunk. */
inline Bytes programFileOf (MyEffect& effect)
{
    juce::MemoryOutputStream file;
    effect.writeProgramToStream (file);
    auto* data = static_cast<const uint8_t*> (file.getData());
    return Bytes (data, data + file.getDataSize());
}

inline void reverseWordAt (Bytes& bytes, size_t offset)
{
    std::reverse (bytes.begin() + (std::ptrdiff_t) offset, bytes.begin() + (std::ptrdiff_t) offset + 4);
}

inline int32_t wordAt (const Bytes& bytes, size_t offset)
{
    int32_t v;
    std::memcpy (&v, bytes.data() + offset, 4);
    return v;
}

inline void setWordAt (Bytes& bytes, size_t offset, int32_t v)
{
    std::memcpy (bytes.data() + offset, &v, 4);
}

inline void reverseWords (Bytes& bytes, size_t offset, size_t count)
{
    for (size_t w = 0; w < count; ++w)
        reverseWordAt (bytes, offset + 4 * w);
}

/** Reverses the bar counts and divisions of a sync table, leaving its flags. */
inline void reverseSyncRecords (Bytes& bytes, size_t offset, size_t numParameters)
{
    for (size_t i = 0; i < numParameters; ++i)
    {
        reverseWordAt (bytes, offset + 12 * i + 4);
        reverseWordAt (bytes, offset + 12 * i + 8);
    }
}

/** A chunk as a writer of the other byte order would have written it: every
    block count and the header's words reversed, each bank of the bank block
    turned by reverseBank (bytes, offset) but for nativeBank, which stays as
    it is, and every word of the later blocks reversed. */
template <typename ReverseBank>
Bytes reverseChunkBlocks (Bytes chunk, size_t bankSize, ReverseBank&& reverseBank, int nativeBank = -1)
{
    size_t at = 0;

    for (int block = 0; at + 4 <= chunk.size(); ++block)
    {
        const auto count = (size_t) wordAt (chunk, at);
        reverseWordAt (chunk, at);
        const auto data = at + 4;

        if (block == 0)
        {
            reverseWords (chunk, data, 3);
        }
        else if (block == 1)
        {
            for (size_t b = 0; b < count / bankSize; ++b)
                if ((int) b != nativeBank)
                    reverseBank (chunk, data + b * bankSize);
        }
        else
        {
            reverseWords (chunk, data, count / 4);
        }

        at = data + count;
    }

    return chunk;
}
