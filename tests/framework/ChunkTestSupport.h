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
    reverseSyncRecords (bytes, offset, (size_t) TestEffect::numParameters);
}

/** A test-effect chunk as written in the other byte order: every block
    count, the header words and every 32-bit field of the banks and bindings
    reversed; names and flag bytes stay as they are. */
inline Bytes reversedChunk (Bytes chunk)
{
    using Bank = TestEffect::Bank;
    using Preset = TestEffect::Preset;
    const auto n = (size_t) TestEffect::numParameters;

    return reverseChunkBlocks (std::move (chunk), sizeof (Bank), [n] (Bytes& bytes, size_t bank)
                               {
                                   reverseWords (bytes, bank + offsetof (Bank, current), n);
                                   reverseWords (bytes, bank + offsetof (Bank, slots), 8);
                                   reverseSyncTable (bytes, bank + offsetof (Bank, sync));

                                   for (size_t p = 0; p < 16; ++p)
                                   {
                                       const auto preset = bank + offsetof (Bank, presets) + p * sizeof (Preset);
                                       reverseWordAt (bytes, preset + offsetof (Preset, state));
                                       reverseWords (bytes, preset + offsetof (Preset, values), n);
                                       reverseSyncTable (bytes, preset + offsetof (Preset, sync));
                                   }

                                   reverseWordAt (bytes, bank + offsetof (Bank, editorWidth));
                                   reverseWordAt (bytes, bank + offsetof (Bank, editorHeight)); });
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
