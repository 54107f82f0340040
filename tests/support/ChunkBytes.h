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
