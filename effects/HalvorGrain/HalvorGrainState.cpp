// The spatial granulator's blocks of the state chunk, after the framework's
// banks and MIDI bindings: its 32 named layouts and the routing's maps; and
// the comparison of a program chunk with the current program.

#include "HalvorGrain.h"

#include <cstddef>

#include "state/FourCharCode.h"

int HalvorGrain::getProgramFileTag()
{
    return fourCharCode ("TrVq");
}

int32_t HalvorGrain::getPluginCode()
{
    return fourCharCode ("TrHg");
}

//==============================================================================
bool HalvorGrain::readBankChunk (const void* data, int size)
{
    // Only compared: nothing of the chunk is applied.
    HalvorGrainPresetBank bank;

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&bank)))
        return false;

    const auto at = [] (int index)
    { return halvorGrainHeaderOffset (index); };

    // Delay and Hold are not compared.
    return SpatialiserState::sameFloats (reinterpret_cast<const uint8_t*> (&bank), reinterpret_cast<const uint8_t*> (&currentBankOf (presetBanks)), { at (gainIndex), at (mixIndex), at (randomGainIndex), at (leftRightIndex), at (backFrontIndex), at (speakersLayoutIndex), at (sourcesLayoutIndex), at (spreadIndex), at (numberOfGrainsIndex), at (grainEnvelopeIndex), at (randomPositionIndex), at (randomPitchIndex), at (durationIndex), at (randomDurationIndex), at (randomDelayIndex), at (densityIndex), at (pitchIndex), at (pitchModeIndex), at (randomPitchModeIndex), at (forwardBackwardIndex), at (motionIndex), at (agitation1AmplIndex), at (agitation1AmplIndex + 1), at (agitation1AmplIndex + 2), at (agitation1AmplIndex + 3), at (agitation1SpeedIndex), at (agitation1SpeedIndex + 1), at (agitation1SpeedIndex + 2), at (agitation1SpeedIndex + 3), at (agitationIndex) });
}

//==============================================================================
void HalvorGrain::writeExtraBlocks (ChunkCursor& cursor)
{
    // The stores may be being exchanged on another thread (a dialog's OK, a state read).
    storeWork.read ([&]
                    { restoredStores.write (cursor, layouts, routing); });
}

bool HalvorGrain::readExtraBlocks (ChunkCursor& cursor)
{
    return restoredStores.read (cursor, 20 * getParameterCount());
}

void HalvorGrain::commitExtraBlocks()
{
    storeHandover.whileNoReader ([this] { restoredStores.commitLayouts (layouts); });
}

void HalvorGrain::commitAfterRestoredBank (const uint8_t* restoredBank)
{
    if (! restoredStores.isHeld())
        return;

    // A state brings its layouts back even while agitation runs, which
    // holds them on a program change; their records may have changed under
    // the same slots, so both are chosen again.
    const auto* head = restoredBank + offsetof (HalvorGrainPresetBank, header);

    for (auto i : { speakersLayoutIndex, sourcesLayoutIndex })
        setParameterValue (i, SpatialiserPresets::fieldValue (head, halvorGrainHeaderOffset (i)));

    // The selections' work is done before the maps go in: it may reset them.
    storeWork.runNow();
    storeHandover.whileNoReader ([this] { restoredStores.commitMaps (routing); });
}
