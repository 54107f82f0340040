// The 2-D spatialiser's blocks of the state chunk, after the framework's
// banks and MIDI bindings: the spatialisers' stores (32 trajectories, the
// state's name block, 32 layouts, the routing's maps).

#include "Halvor.h"

#include <cstddef>
#include <cstring>

int halvorHeaderOffset (int index) noexcept;

//==============================================================================
bool Halvor::readBankChunk (const void* data, int size)
{
    // Only compared: nothing of the chunk is applied.
    HalvorPresetBank bank;

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&bank)))
        return false;

    const auto at = [] (int index)
    { return halvorHeaderOffset (index); };

    return SpatialiserState::sameFloats (reinterpret_cast<const uint8_t*> (&bank), reinterpret_cast<const uint8_t*> (&currentBankOf (presetBanks)), { at (gainIndex), at (mixIndex), at (interpolationIndex), at (speedIndex), at (spreadIndex), at (distanceIndex), at (sourceRotationIndex), at (sourceOrientationIndex), at (absRelPositionIndex), at (sourceSizeIndex), at (leftRightIndex), at (backFrontIndex), at (bottomTopIndex), at (positionIndex), at (followingTimeIndex), at (sourceApertureIndex), at (dravikVariationIndex), at (trajAIndex), at (trajBIndex), at (speakersLayoutIndex), at (sourcesLayoutIndex), at (dynamicsIndex), at (agitation1AmplIndex), at (agitation1AmplIndex + 1), at (agitation1AmplIndex + 2), at (agitation1AmplIndex + 3), at (agitation1SpeedIndex), at (agitation1SpeedIndex + 1), at (agitation1SpeedIndex + 2), at (agitation1SpeedIndex + 3), at (agitationIndex) });
}

//==============================================================================
void Halvor::writeExtraBlocks (ChunkCursor& cursor)
{
    // The stores may be being exchanged on another thread (a dialog's OK, a state read).
    storeWork.read ([&]
                    { restoredStores.write (cursor, trajectories, stateName, layouts, routing); });
}

bool Halvor::readExtraBlocks (ChunkCursor& cursor)
{
    return restoredStores.read (cursor, 20 * getParameterCount());
}

void Halvor::commitExtraBlocks()
{
    // The audio thread reads the trajectories while a block runs.
    storeHandover.whileNoReader ([this] { restoredStores.commitStores (trajectories, stateName, layouts); });
}

void Halvor::commitAfterRestoredBank (const uint8_t* restoredBank)
{
    if (! restoredStores.isHeld())
        return;

    HalvorProgramHeader header;
    std::memcpy (&header, restoredBank + offsetof (HalvorPresetBank, header), sizeof (header));

    // A state brings its selections back even while agitation runs, which
    // holds them on a program change; the sources stand where they were
    // saved, wherever Edit Mode put them.
    for (auto i : { trajAIndex, trajBIndex, speakersLayoutIndex, sourcesLayoutIndex, dynamicsIndex, leftRightIndex, backFrontIndex, bottomTopIndex })
        setParameterValue (i, SpatialiserPresets::fieldValue (reinterpret_cast<const uint8_t*> (&header), halvorHeaderOffset (i)));

    // The selections' work is done before the maps go in: it may reset them.
    storeWork.runNow();
    storeHandover.whileNoReader ([this] { restoredStores.commitMaps (routing, trajectories); });
    trajectoryChanged = true;
}
