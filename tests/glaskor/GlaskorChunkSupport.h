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

inline void reverseWords (Bytes& bytes, size_t offset, size_t count)
{
    for (size_t w = 0; w < count; ++w)
        reverseWordAt (bytes, offset + 4 * w);
}

inline void reverseSyncRecords (Bytes& bytes, size_t offset)
{
    for (size_t i = 0; i < 40; ++i)
    {
        reverseWordAt (bytes, offset + 12 * i + 4);
        reverseWordAt (bytes, offset + 12 * i + 8);
    }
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
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords));

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (GlaskorPreset);
        reverseWords (bytes, preset, 21); // the state word, then words 1 to 20
        reverseWords (bytes, preset + offsetof (GlaskorPreset, selectors), 12);
        reverseSyncRecords (bytes, preset + offsetof (GlaskorPreset, syncRecords));
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** The chunk as a writer of the other byte order would have written it:
    block counts and words reversed, the voice positions as doubles. */
inline Bytes reversedChunk (Bytes chunk)
{
    const auto blocks = blocksOf (chunk);

    for (size_t b = 0; b < blocks.size(); ++b)
    {
        const auto& block = blocks[b];
        reverseWordAt (chunk, block.countAt);

        if (b == 0)
        {
            reverseWords (chunk, block.dataAt, 3);
        }
        else if (b == 1)
        {
            for (size_t k = 0; k < block.size / sizeof (GlaskorPresetBank); ++k)
                reverseBank (chunk, block.dataAt + k * sizeof (GlaskorPresetBank));
        }
        else if (block.size == 1024)
        {
            for (size_t v = 0; v < 128; ++v)
                std::reverse (chunk.begin() + (std::ptrdiff_t) (block.dataAt + 8 * v), chunk.begin() + (std::ptrdiff_t) (block.dataAt + 8 * v + 8));
        }
        else
        {
            reverseWords (chunk, block.dataAt, block.size / 4);
        }
    }

    return chunk;
}
