// The 3-D spatialiser's blocks of the state chunk, after the framework's
// banks and MIDI bindings: the spatialisers' stores (32 trajectories, the
// name of the trajectory file, 32 layouts, the routing's maps), then the
// 3-D view's settings, checked as strictly as the stores.

#include "Halvor3D.h"

#include <cstring>

#include "presets/PresetMixing.h"
#include "state/ChunkCursor.h"

namespace
{
bool takeView (ChunkCursor& cursor, Halvor3DViewState& view)
{
    const auto* block = SpatialiserState::takeBlock (cursor, (int) sizeof (Halvor3DViewState));

    if (block == nullptr)
        return false;

    std::memcpy (&view, block, sizeof (view));

    if (cursor.chunkByteSwapFlag)
    {
        for (auto* v : { &view.eyeX, &view.eyeY, &view.eyeZ, &view.centreX, &view.centreY, &view.centreZ, &view.rotationZ, &view.rotationX, &view.fieldOfView })
            cursor.wordFromChunkOrder (v);

        for (auto* f : { &view.displayGains, &view.displayLevels, &view.displayBox, &view.displayInfos, &view.displayAllInfos, &view.fadeOut, &view.projectionOnPlanes, &view.starfield })
            *f = (int16_t) juce::ByteOrder::swap ((uint16_t) *f);
    }

    return SpatialiserState::allFinite ({ view.eyeX, view.eyeY, view.eyeZ, view.centreX, view.centreY, view.centreZ, view.rotationZ, view.rotationX, view.fieldOfView });
}
} // namespace

//==============================================================================
bool Halvor3D::readBankChunk (const void* data, int size)
{
    // Only compared: nothing of the chunk is applied.
    Halvor3DPresetBank bank;

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&bank)))
        return false;

    constexpr auto sound = (int) offsetof (Halvor3DProgramHeader, sound);
    return SpatialiserState::sameFloats (reinterpret_cast<const uint8_t*> (&bank), reinterpret_cast<const uint8_t*> (&currentBankOf (presetBanks)), { (int) offsetof (Halvor3DProgramHeader, gain), sound + (int) offsetof (Halvor3DSoundFields, sourceSize), sound + (int) offsetof (Halvor3DSoundFields, orientation) });
}

bool Halvor3D::checkBankRecord (uint8_t* bank)
{
    // The head's first word is the layout of the bank, kept in the writer's
    // order by either byte order: a bank that holds another (a chunk whose
    // every word was turned round, say) is not read as this one.
    return readAt<int32_t> (bank, (int) offsetof (Halvor3DProgramHeader, layoutVersion)) == Halvor3DProgramHeader().layoutVersion;
}

//==============================================================================
void Halvor3D::writeExtraBlocks (ChunkCursor& cursor)
{
    // The stores may be being exchanged on another thread (a dialog's OK, a state read).
    storeWork.read ([&]
                    { restoredStores.write (cursor, trajectories, trajectoryFileName, layouts, routing); });
    cursor.writeBlock (&viewState, (int) sizeof (viewState));
}

bool Halvor3D::readExtraBlocks (ChunkCursor& cursor)
{
    if (! restoredStores.read (cursor, 20 * getParameterCount()))
        return false;

    if (! takeView (cursor, restoredView))
    {
        restoredStores.drop();
        return false;
    }

    return true;
}

void Halvor3D::commitExtraBlocks()
{
    if (! restoredStores.isHeld())
        return;

    // The audio thread reads the trajectories while a block runs.
    storeHandover.whileNoReader ([this] { restoredStores.commitStores (trajectories, trajectoryFileName, layouts); });
    viewState = restoredView;
}

void Halvor3D::commitAfterRestoredBank (const uint8_t* restoredBank)
{
    if (! restoredStores.isHeld())
        return;

    Halvor3DProgramHeader header;
    std::memcpy (&header, restoredBank + offsetof (Halvor3DPresetBank, header), sizeof (header));

    // A state brings its selections back even while agitation runs, which
    // holds them on a program change; the sources stand where they were
    // saved, wherever Edit Mode put them.
    setParameterValue (trajAIndex, header.sound.trajA);
    setParameterValue (trajBIndex, header.sound.trajB);
    setParameterValue (speakersSetIndex, header.sound.speakersSet);
    setParameterValue (sourcesSetIndex, header.sound.sourcesSet);
    setParameterValue (easingIndex, header.sound.easing);
    setParameterValue (sourceXIndex, header.sound.sourceX);
    setParameterValue (sourceYIndex, header.sound.sourceY);
    setParameterValue (sourceZIndex, header.sound.sourceZ);

    // The selections' work is done before the maps go in: it may reset them.
    storeWork.runNow();
    storeHandover.whileNoReader ([this] { restoredStores.commitMaps (routing, trajectories); });
    trajectoryChanged = true;
}
