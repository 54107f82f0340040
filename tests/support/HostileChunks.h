#pragma once

#include <algorithm>
#include <cstdint>

#include "ChunkBytes.h"
#include "platform/Random15.h"

/*  State chunks from outside, built to break an effect: the words that break
    arithmetic, and chunks mutated with them.
*/

/** What a hostile word may become: NaN, infinities, the largest values,
    the sign bit alone, and now and then a random word. */
inline uint32_t hostileWord (Random15& random)
{
    const uint32_t words[] = { 0x7fc00000u, 0x7f800000u, 0xff800000u, 0x7f7fffffu, 0x80000000u, 0x7fffffffu, 0xffffffffu, 0x00000001u, 0x4b000000u, 0xbf800000u };
    const auto pick = random.next() % 12;

    if (pick < 10)
        return words[pick];

    return ((uint32_t) random.next() << 17) ^ ((uint32_t) random.next() << 2) ^ (uint32_t) random.next();
}

/** Bytes of no meaning: what an old headerless format of the right size may hold. */
inline Bytes randomBytes (Random15& random, size_t size)
{
    Bytes bytes (size);

    for (auto& b : bytes)
        b = (uint8_t) random.next();

    return bytes;
}

/** Up to 40 hostile words past the header block (within its first
    mutatedBytes, 0 for anywhere); now and then one in the header or a block
    count, and now and then the chunk cut short. */
inline void mutateChunk (Bytes& chunk, Random15& random, size_t mutatedBytes = 0)
{
    const auto words = 1 + random.next() % 40;
    const auto span = mutatedBytes != 0 ? std::min (mutatedBytes, chunk.size()) : chunk.size();

    for (int w = 0; w < words; ++w)
        setWordAt (chunk, 20 + 4 * (size_t) (random.next() % (int) ((span - 20) / 4)), (int32_t) hostileWord (random));

    if (random.next() % 8 == 0)
        setWordAt (chunk, 4 * (size_t) (random.next() % 5), (int32_t) hostileWord (random));

    if (random.next() % 8 == 0)
        chunk.resize ((size_t) (random.next() % (int) chunk.size()));
}
