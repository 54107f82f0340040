#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include <juce_core/juce_core.h>

#include "layouts/LayoutStore.h"
#include "routing/RoutingMatrix.h"
#include "trajectories/TrajectoryStore.h"

class ChunkCursor;

/*  The blocks that every spatialiser's state chunk holds after the MIDI
    bindings: 32 trajectories (a name, then the record) and one name block
    where the effect plays trajectories, 32 layouts (a name, then the
    record), and the input and output maps of the routing. A chunk comes from a host's project: every block must have the
    size the writer gives it, every count, map entry and name must be one it
    can write and every float must be finite, or the whole chunk is refused.
    What is read waits here until the framework has taken the whole chunk:
    the stores go in before the restored bank is applied (its selections
    read them), the maps after it (its layout setters reset them).
*/
namespace SpatialiserState
{
constexpr int nameBytes = 64;

/** A name as a 64-byte block: UTF-8, cut at a character, NUL-terminated. */
void writeName (ChunkCursor& cursor, const juce::String& name);

/** The next block, when it has exactly the size given; null otherwise. */
const uint8_t* takeBlock (ChunkCursor& cursor, int size) noexcept;

/** A name block: terminated within its 64 bytes, valid UTF-8 up to there. */
bool takeName (ChunkCursor& cursor, juce::String& name);

bool allFinite (std::initializer_list<float> values) noexcept;

/** Whether the floats at the offsets are the same in both banks (a bank
    chunk compared with the current bank). */
bool sameFloats (const uint8_t* a, const uint8_t* b, std::initializer_list<int> offsets) noexcept;

/** The stores' blocks of one state read, held until the chunk is taken.
    Message thread (or whichever thread reads the state). */
class StoreBlocks
{
public:
    /** The maps keep their first mapEntries entries (the effect's channels),
        a permutation of 0 .. mapEntries − 1. Without trajectories the blocks are the
        layouts and the maps alone. */
    explicit StoreBlocks (int mapEntries, bool withTrajectories = true) noexcept;

    /** Writes the blocks from the stores, with middleName between the
        trajectories and the layouts. */
    void write (ChunkCursor& cursor, const TrajectoryStore& trajectories, const juce::String& middleName, const LayoutStore& layouts, const RoutingMatrix& routing) const;

    /** Writes the layouts and the maps (blocks without trajectories). */
    void write (ChunkCursor& cursor, const LayoutStore& layouts, const RoutingMatrix& routing) const;

    /** Reads and checks the blocks after the bindings (the block just read,
        which must have bindingBytes); false refuses the chunk, nothing held. */
    bool read (ChunkCursor& cursor, int bindingBytes);

    /** Whether a read is held, not yet committed. */
    bool isHeld() const noexcept { return held != nullptr; }

    /** Drops what a read holds (a later block refused the chunk). */
    void drop() noexcept { held.reset(); }

    /** Before the restored bank: the trajectories and layouts with their
        names, and the middle name. Nothing when nothing is held. */
    void commitStores (TrajectoryStore& trajectories, juce::String& middleName, LayoutStore& layouts);

    /** Before the restored bank: the layouts with their names. */
    void commitLayouts (LayoutStore& layouts);

    /** After the restored bank: the maps, then curves A and B chosen again
        with force (their records may have changed under the same slots);
        what is held is dropped. Nothing when nothing is held. */
    void commitMaps (RoutingMatrix& routing, TrajectoryStore& trajectories);

    /** After the restored bank: the maps; what is held is dropped. */
    void commitMaps (RoutingMatrix& routing);

private:
    struct HeldTrajectories
    {
        std::array<juce::String, TrajectoryStore::numSlots> names;
        std::array<TrajectoryRecord, TrajectoryStore::numSlots> records;
        juce::String middleName;
    };

    struct Held
    {
        std::unique_ptr<HeldTrajectories> trajectories;
        std::array<juce::String, LayoutStore::numSlots> layoutNames;
        std::array<SpeakerLayout, LayoutStore::numSlots> layouts;
        std::array<int32_t, RoutingMatrix::maxChannels> inputMap, outputMap;
    };

    void writeLayouts (ChunkCursor& cursor, const LayoutStore& layouts, const RoutingMatrix& routing) const;

    int mapEntries;
    bool withTrajectories;
    std::unique_ptr<Held> held;
};
} // namespace SpatialiserState
