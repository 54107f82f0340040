#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include <juce_core/juce_core.h>

#include "ChunkBytes.h"
#include "TestEffect.h"
#include "state/ChunkHeader.h"

/*  Helpers for the state chunk tests: the test effect's chunks as a writer
    of the other byte order would have written them.
*/

/** Reverses the sync records' bar counts and divisions, leaving their flags. */
inline void reverseSyncTable (Bytes& bytes, size_t offset)
{
    for (int i = 0; i < TestEffect::numParameters; ++i)
    {
        reverseWordAt (bytes, offset + 12 * (size_t) i + 4);
        reverseWordAt (bytes, offset + 12 * (size_t) i + 8);
    }
}

/** A test-effect chunk as written in the other byte order: every block
    count, the header words and every 32-bit field of the banks and bindings
    reversed; names and flag bytes stay as they are. */
inline Bytes reversedChunk (Bytes chunk)
{
    using Bank = TestEffect::Bank;
    using Preset = TestEffect::Preset;
    const auto n = (size_t) TestEffect::numParameters;

    size_t at = 0;
    int blockIndex = 0;

    while (at + 4 <= chunk.size())
    {
        const auto count = (size_t) wordAt (chunk, at);
        reverseWordAt (chunk, at);
        const auto data = at + 4;

        if (blockIndex == 0)
        {
            for (size_t w = 0; w < 3; ++w)
                reverseWordAt (chunk, data + 4 * w);
        }
        else if (blockIndex == 1)
        {
            for (size_t bank = data; bank + sizeof (Bank) <= data + count; bank += sizeof (Bank))
            {
                for (size_t i = 0; i < n; ++i)
                    reverseWordAt (chunk, bank + offsetof (Bank, current) + 4 * i);

                for (size_t k = 0; k < 8; ++k)
                    reverseWordAt (chunk, bank + offsetof (Bank, slots) + 4 * k);

                reverseSyncTable (chunk, bank + offsetof (Bank, sync));

                for (size_t p = 0; p < 16; ++p)
                {
                    const auto preset = bank + offsetof (Bank, presets) + p * sizeof (Preset);
                    reverseWordAt (chunk, preset + offsetof (Preset, state));

                    for (size_t i = 0; i < n; ++i)
                        reverseWordAt (chunk, preset + offsetof (Preset, values) + 4 * i);

                    reverseSyncTable (chunk, preset + offsetof (Preset, sync));
                }

                reverseWordAt (chunk, bank + offsetof (Bank, editorWidth));
                reverseWordAt (chunk, bank + offsetof (Bank, editorHeight));
            }
        }
        else
        {
            for (size_t w = data; w + 4 <= data + count; w += 4)
                reverseWordAt (chunk, w);
        }

        at = data + count;
        ++blockIndex;
    }

    return chunk;
}

/** A test effect with a state of its own in every part of its chunk. */
inline void giveDistinctState (TestEffect& effect)
{
    effect.setParameterValue (TestEffect::mixIndex, 0.3f);
    effect.setParameterValue (TestEffect::gainIndex, 0.65f);
    effect.setParameterValue (TestEffect::mixAgitIndex, 6.0f / 7.0f);
    effect.setParameterSyncOn (TestEffect::delayIndex, true);
    effect.setParameterValue (TestEffect::delayIndex, 0.25f);
    effect.setSuperPresetSlot (2, -1);
    effect.setSuperPresetSlot (5, 14);
    effect.editorWidth = 640;
    effect.editorHeight = 480;
    *effect.getMidiBinding (TestEffect::gainIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
    *effect.getMidiBinding (TestEffect::switchIndex) = { MidiBinding::keyboard, 16, 0, 48, 0 };
    effect.changeProgramName (3, "Third");
    effect.banks[1].current[TestEffect::mixIndex] = 0.9f;
    effect.banks[4].presets[2].values[TestEffect::gainIndex] = 0.123f;
    effect.banks[4].presets[2].state = 1;
    effect.savePreset (9, 1);
}
