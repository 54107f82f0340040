/*
 * Writes a spatialiser's stores as a run of fixed-size blocks and reads them back in two stages.
 * The writer and the reader walk the same sequence, so a change to one needs the same change in
 * the other. Each take function copies a block out of the chunk, brings its words into native
 * order and only then checks them. The results gather in a local object that becomes the held one
 * after the last check, so a refused chunk has not touched a store. The commit calls then copy
 * from it, and commitMaps must come last because it releases it.
 */
#include "SpatialiserState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "state/ChunkCursor.h"

namespace SpatialiserState
{
namespace
{
    // On false the record may be partly filled, so the caller must discard it, as read does with
    // its local copy.
    bool takeTrajectory (ChunkCursor& cursor, TrajectoryRecord& record)
    {
        const auto* block = takeBlock (cursor, (int) sizeof (TrajectoryRecord));

        if (block == nullptr)
            return false;

        std::memcpy (&record, block, sizeof (record));

        // The closed flag is a byte, the same in either order.
        if (cursor.chunkByteSwapFlag)
        {
            // The swap has to come before the range check: a count of 5 in the other byte order
            // reads as 83886080 and would be refused.
            cursor.wordFromChunkOrder (&record.count);

            for (auto& p : record.points)
                for (auto* v : { &p.x, &p.y, &p.z, &p.end })
                    cursor.wordFromChunkOrder (v);
        }

        if (record.count < 0 || record.count > TrajectoryRecord::maxPoints || record.closed > 1)
            return false;

        // All points are checked, not just the first count of them, because the whole record goes
        // into the store and is written out again with the next state.
        for (const auto& p : record.points)
            if (! allFinite ({ p.x, p.y, p.z, p.end }))
                return false;

        return true;
    }

    bool takeLayout (ChunkCursor& cursor, SpeakerLayout& layout)
    {
        const auto* block = takeBlock (cursor, (int) sizeof (SpeakerLayout));

        if (block == nullptr)
            return false;

        std::memcpy (&layout, block, sizeof (layout));

        // All six words of a speaker are swapped, reserved included, since the finite check below
        // looks at that one too.
        if (cursor.chunkByteSwapFlag)
        {
            cursor.wordFromChunkOrder (&layout.count);

            for (auto& s : layout.speakers)
                for (auto* v : { &s.x, &s.y, &s.z, &s.reserved, &s.off, &s.weight })
                    cursor.wordFromChunkOrder (v);
        }

        if (layout.count < 0 || layout.count > SpeakerLayout::maxSpeakers)
            return false;

        for (const auto& s : layout.speakers)
            if (! allFinite ({ s.x, s.y, s.z, s.reserved, s.off, s.weight }))
                return false;

        return true;
    }

    /** The first entries of a map, a permutation of 0 .. entries − 1: the
        default orders and the panel's exchanges never make another. */
    bool takeMap (ChunkCursor& cursor, int entries, std::array<int32_t, RoutingMatrix::maxChannels>& map)
    {
        // The block is sized by the entries in use, not by the full array, so a map saved for
        // another number of channels is refused by its size.
        const auto* block = takeBlock (cursor, entries * 4);

        if (block == nullptr)
            return false;

        std::memcpy (map.data(), block, (size_t) entries * 4);

        for (int k = 0; k < entries; ++k)
            map[(size_t) k] = cursor.intFromChunkOrder (map[(size_t) k]);

        // With 4 entries, 2 0 1 3 passes, while 0 0 1 2 is refused because it uses one channel
        // twice and leaves out channel 3.
        return RoutingMatrix::isPermutation (map.data(), entries);
    }
} // namespace

//==============================================================================
void writeName (ChunkCursor& cursor, const juce::String& name)
{
    // Zeroed in full, so the name is always terminated and the bytes after it are the same at each
    // save.
    char field[nameBytes] = {};
    const auto* text = name.toRawUTF8();
    // At most 63 bytes, to leave room for the terminator. The loop below looks at the first byte
    // left out: with 62 ASCII letters and then a two-byte character, length starts at 63, where
    // the second half of that character lies, and steps back to 62, dropping it whole.
    auto length = std::min (std::strlen (text), (size_t) nameBytes - 1);

    // A name cut short never ends inside a character.
    if (length < std::strlen (text))
        while (length > 0 && (((unsigned char) text[length]) & 0xc0) == 0x80)
            --length;

    std::memcpy (field, text, length);
    cursor.writeBlock (field, nameBytes);
}

const uint8_t* takeBlock (ChunkCursor& cursor, int size) noexcept
{
    // The cursor is asked for the block before its size is compared, so a mismatch cannot be
    // retried with another size; callers give up on the chunk.
    const auto* block = cursor.nextBlock();
    return block != nullptr && cursor.blockSize == size ? block : nullptr;
}

bool takeName (ChunkCursor& cursor, juce::String& name)
{
    const auto* block = takeBlock (cursor, nameBytes);

    if (block == nullptr)
        return false;

    const auto* text = reinterpret_cast<const char*> (block);
    // The search stops at the block's end, so an unterminated name is refused rather than read
    // past its 64 bytes. What follows the terminator is ignored.
    const auto* end = static_cast<const char*> (std::memchr (text, 0, nameBytes));

    if (end == nullptr || ! juce::CharPointer_UTF8::isValidString (text, (int) (end - text)))
        return false;

    name = juce::String::fromUTF8 (text, (int) (end - text));
    return true;
}

bool allFinite (std::initializer_list<float> values) noexcept
{
    for (auto v : values)
        if (! std::isfinite (v))
            return false;

    return true;
}

bool sameFloats (const uint8_t* a, const uint8_t* b, std::initializer_list<int> offsets) noexcept
{
    for (auto at : offsets)
    {
        float x, y;
        // Copied out because the offsets need not be aligned for a float. Compared as numbers, not
        // bytes: 0.0 equals −0.0, and a NaN differs even from itself.
        std::memcpy (&x, a + at, sizeof (x));
        std::memcpy (&y, b + at, sizeof (y));

        if (x != y)
            return false;
    }

    return true;
}

//==============================================================================
StoreBlocks::StoreBlocks (int entries, bool trajectoryBlocks) noexcept
    : mapEntries (juce::jlimit (1, RoutingMatrix::maxChannels, entries)),
      withTrajectories (trajectoryBlocks)
{
}

void StoreBlocks::write (ChunkCursor& cursor, const TrajectoryStore& trajectories, const juce::String& middleName, const LayoutStore& layouts, const RoutingMatrix& routing) const
{
    // The flag given at construction also decides what read expects, so the overload used must
    // agree with it. Otherwise the blocks would not follow the sequence this object reads.
    jassert (withTrajectories);

    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
    {
        writeName (cursor, trajectories.getTrajectoryName (i));
        cursor.writeBlock (&trajectories.getTrajectoryRecord (i), (int) sizeof (TrajectoryRecord));
    }

    writeName (cursor, middleName);
    writeLayouts (cursor, layouts, routing);
}

void StoreBlocks::write (ChunkCursor& cursor, const LayoutStore& layouts, const RoutingMatrix& routing) const
{
    jassert (! withTrajectories);
    writeLayouts (cursor, layouts, routing);
}

void StoreBlocks::writeLayouts (ChunkCursor& cursor, const LayoutStore& layouts, const RoutingMatrix& routing) const
{
    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        writeName (cursor, layouts.getLayoutName (i));
        cursor.writeBlock (&layouts.getLayout (i), (int) sizeof (SpeakerLayout));
    }

    // The constructor holds mapEntries to between 1 and RoutingMatrix::maxChannels, so neither
    // write runs past its array.
    cursor.writeBlock (routing.inputMap.data(), mapEntries * 4);
    cursor.writeBlock (routing.outputMap.data(), mapEntries * 4);
}

bool StoreBlocks::read (ChunkCursor& cursor, int bindingBytes)
{
    // An earlier read is dropped before anything can fail, so after a false result isHeld is false
    // too.
    held.reset();

    // The block just read must be the bindings, whole: a chunk that ends
    // after its banks or bindings is not one a spatialiser writes.
    if (cursor.blockSize != bindingBytes)
        return false;

    // Built in a local owner: each early return below frees whatever was read so far.
    auto r = std::make_unique<Held>();

    if (withTrajectories)
    {
        auto t = std::make_unique<HeldTrajectories>();

        for (int i = 0; i < TrajectoryStore::numSlots; ++i)
            if (! takeName (cursor, t->names[(size_t) i]) || ! takeTrajectory (cursor, t->records[(size_t) i]))
                return false;

        if (! takeName (cursor, t->middleName))
            return false;

        r->trajectories = std::move (t);
    }

    for (int i = 0; i < LayoutStore::numSlots; ++i)
        if (! takeName (cursor, r->layoutNames[(size_t) i]) || ! takeLayout (cursor, r->layouts[(size_t) i]))
            return false;

    if (! takeMap (cursor, mapEntries, r->inputMap) || ! takeMap (cursor, mapEntries, r->outputMap))
        return false;

    // Reached only when the last map has passed, which is what lets the commit functions copy
    // without checking again.
    held = std::move (r);
    return true;
}

void StoreBlocks::commitStores (TrajectoryStore& trajectories, juce::String& middleName, LayoutStore& layouts)
{
    if (held == nullptr)
        return;

    // Null when the blocks were made without trajectories; middleName then keeps its value.
    // Nothing is released here, as the maps are still waiting for commitMaps.
    if (const auto* t = held->trajectories.get())
    {
        for (int i = 0; i < TrajectoryStore::numSlots; ++i)
        {
            trajectories.setTrajectoryName (i, t->names[(size_t) i]);
            trajectories.setTrajectoryRecord (i, t->records[(size_t) i]);
        }

        middleName = t->middleName;
    }

    commitLayouts (layouts);
}

void StoreBlocks::commitLayouts (LayoutStore& layouts)
{
    if (held == nullptr)
        return;

    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        layouts.setLayoutName (i, held->layoutNames[(size_t) i]);
        layouts.setLayoutData (i, &held->layouts[(size_t) i], false);
    }
}

void StoreBlocks::commitMaps (RoutingMatrix& routing, TrajectoryStore& trajectories)
{
    // Tested here as well as in the call below: without it, both curves would be selected again by
    // force even when there was nothing to restore.
    if (held == nullptr)
        return;

    commitMaps (routing);
    // The same slot is chosen again, so the selection itself does not change; this must follow
    // commitStores, which puts the new records into the slots.
    trajectories.selectTrajectoryA (trajectories.getTrajectoryA(), true);
    trajectories.selectTrajectoryB (trajectories.getTrajectoryB(), true);
}

void StoreBlocks::commitMaps (RoutingMatrix& routing)
{
    if (held == nullptr)
        return;

    // Entries past the effect's channels keep what the routing holds.
    std::copy_n (held->inputMap.begin(), mapEntries, routing.inputMap.begin());
    std::copy_n (held->outputMap.begin(), mapEntries, routing.outputMap.begin());
    // Published once both maps are in place, so that a new input map does not go out with the old
    // output map. The reset comes after the copies, which read from held, and makes a second
    // commit do nothing.
    routing.publish();
    held.reset();
}
} // namespace SpatialiserState
