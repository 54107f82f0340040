// The 3-D spatialiser's part of the state chunk, whose blocks after the
// framework's banks and MIDI bindings are the spatialisers' stores (32
// trajectories, the name of the trajectory file, 32 layouts, the routing's
// maps), then the 3-D view's settings, checked as strictly as the stores;
// the rows a state selects again and those a program chunk is compared by.

#include "Halvor3D.h"

#include <cstring>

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
void Halvor3D::describeState (Shape& shape)
{
    // The selections, and the sources where they were saved, wherever
    // Edit Mode put them.
    shape.restoredRows = { trajAIndex, trajBIndex, speakersSetIndex, sourcesSetIndex, easingIndex, sourceXIndex, sourceYIndex, sourceZIndex };
    shape.comparedRows = { gainIndex, sourceSizeIndex, orientationZIndex };
}

void Halvor3D::writeOwnBlocks (ChunkCursor& cursor)
{
    cursor.writeBlock (&viewState, (int) sizeof (viewState));
}

bool Halvor3D::readOwnBlocks (ChunkCursor& cursor)
{
    return takeView (cursor, restoredView);
}
