#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "GlaskorTestSupport.h"

/*  The blocks of a sound-holding state chunk, and the chunk as a writer of
    the other byte order would have written it.
*/

struct ChunkBlock
{
    size_t countAt = 0; // the block's 32-bit byte count
    size_t dataAt = 0;
    size_t size = 0;
};

/** The blocks of a chunk in this machine's order, as far as they fit. */
inline std::vector<ChunkBlock> blocksOf (const Bytes& chunk)
{
    std::vector<ChunkBlock> blocks;

    for (size_t at = 0; at + 4 <= chunk.size();)
    {
        const auto count = (size_t) (uint32_t) wordAt (chunk, at);

        if (at + 4 + count > chunk.size())
            break;

        blocks.push_back ({ at, at + 4, count });
        at += 4 + count;
    }

    return blocks;
}

/** The value words of a bank in the other order: the Loadspeed byte, the
    name and the unused words stay as they are. */
inline void reverseBank (Bytes& bytes, size_t bank)
{
    using Bank = GlaskorPresetBank;
    reverseWords (bytes, bank + offsetof (Bank, begin), 13); // Begin … InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix and the agitation words
    reverseWords (bytes, bank + offsetof (Bank, selectors), 12);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), 40);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (GlaskorPreset);
        reverseWords (bytes, preset, 21); // the state word, then words 1 to 20
        reverseWords (bytes, preset + offsetof (GlaskorPreset, selectors), 12);
        reverseSyncRecords (bytes, preset + offsetof (GlaskorPreset, syncRecords), 40);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** The voice positions of a chunk reversed word by word, as a writer of the
    other byte order stores them: each double's two words change places too. */
inline void reversePositionDoubles (const Bytes& native, Bytes& reversed)
{
    for (const auto& block : blocksOf (native))
        if (block.size == 1024)
            for (size_t v = 0; v < 128; ++v)
                std::swap_ranges (reversed.begin() + (std::ptrdiff_t) (block.dataAt + 8 * v),
                                  reversed.begin() + (std::ptrdiff_t) (block.dataAt + 8 * v + 4),
                                  reversed.begin() + (std::ptrdiff_t) (block.dataAt + 8 * v + 4));
}

/** The chunk as a writer of the other byte order would have written it:
    block counts and words reversed, the voice positions as doubles. */
inline Bytes reversedChunk (const Bytes& chunk)
{
    auto reversed = reverseChunkBlocks (chunk, sizeof (GlaskorPresetBank), reverseBank);
    reversePositionDoubles (chunk, reversed);
    return reversed;
}
