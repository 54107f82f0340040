#include "SpatialiserState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "state/ChunkCursor.h"

namespace SpatialiserState
{
namespace
{
    bool takeTrajectory (ChunkCursor& cursor, TrajectoryRecord& record)
    {
        const auto* block = takeBlock (cursor, (int) sizeof (TrajectoryRecord));

        if (block == nullptr)
            return false;

        std::memcpy (&record, block, sizeof (record));

        // The closed flag is a byte, the same in either order.
        if (cursor.chunkByteSwapFlag)
        {
            cursor.wordFromChunkOrder (&record.count);

            for (auto& p : record.points)
                for (auto* v : { &p.x, &p.y, &p.z, &p.end })
                    cursor.wordFromChunkOrder (v);
        }

        if (record.count < 0 || record.count > TrajectoryRecord::maxPoints || record.closed > 1)
            return false;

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

    /** The first entries of a map, each one below their count. */
    bool takeMap (ChunkCursor& cursor, int entries, std::array<int32_t, RoutingMatrix::maxChannels>& map)
    {
        const auto* block = takeBlock (cursor, entries * 4);

        if (block == nullptr)
            return false;

        std::memcpy (map.data(), block, (size_t) entries * 4);

        for (int k = 0; k < entries; ++k)
        {
            auto& entry = map[(size_t) k];
            entry = cursor.intFromChunkOrder (entry);

            if (entry < 0 || entry >= entries)
                return false;
        }

        return true;
    }
} // namespace

//==============================================================================
void writeName (ChunkCursor& cursor, const juce::String& name)
{
    char field[nameBytes] = {};
    const auto* text = name.toRawUTF8();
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
    const auto* block = cursor.nextBlock();
    return block != nullptr && cursor.blockSize == size ? block : nullptr;
}

bool takeName (ChunkCursor& cursor, juce::String& name)
{
    const auto* block = takeBlock (cursor, nameBytes);

    if (block == nullptr)
        return false;

    const auto* text = reinterpret_cast<const char*> (block);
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
        std::memcpy (&x, a + at, sizeof (x));
        std::memcpy (&y, b + at, sizeof (y));

        if (x != y)
            return false;
    }

    return true;
}

//==============================================================================
LayoutBlocks::LayoutBlocks (int entries) noexcept
    : mapEntries (juce::jlimit (1, RoutingMatrix::maxChannels, entries))
{
}

void LayoutBlocks::write (ChunkCursor& cursor, const LayoutStore& layouts, const RoutingMatrix& routing) const
{
    writeLayouts (cursor, layouts);
    writeMaps (cursor, routing);
}

void LayoutBlocks::writeLayouts (ChunkCursor& cursor, const LayoutStore& layouts) const
{
    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        writeName (cursor, layouts.getLayoutName (i));
        cursor.writeBlock (&layouts.getLayout (i), (int) sizeof (SpeakerLayout));
    }
}

void LayoutBlocks::writeMaps (ChunkCursor& cursor, const RoutingMatrix& routing) const
{
    cursor.writeBlock (routing.inputMap.data(), mapEntries * 4);
    cursor.writeBlock (routing.outputMap.data(), mapEntries * 4);
}

bool LayoutBlocks::read (ChunkCursor& cursor, int bindingBytes)
{
    held.reset();

    // As a trajectories' state: the bindings whole, then every block.
    return cursor.blockSize == bindingBytes && readLayouts (cursor) && readMaps (cursor);
}

bool LayoutBlocks::readLayouts (ChunkCursor& cursor)
{
    held.reset();
    auto r = std::make_unique<Held>();

    for (int i = 0; i < LayoutStore::numSlots; ++i)
        if (! takeName (cursor, r->layoutNames[(size_t) i]) || ! takeLayout (cursor, r->layouts[(size_t) i]))
            return false;

    held = std::move (r);
    return true;
}

bool LayoutBlocks::readMaps (ChunkCursor& cursor)
{
    if (held == nullptr)
        return false;

    if (! takeMap (cursor, mapEntries, held->inputMap) || ! takeMap (cursor, mapEntries, held->outputMap))
    {
        held.reset();
        return false;
    }

    held->mapsRead = true;
    return true;
}

void LayoutBlocks::commitLayouts (LayoutStore& layouts)
{
    if (! isHeld())
        return;

    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        layouts.setLayoutName (i, held->layoutNames[(size_t) i]);
        layouts.setLayoutData (i, &held->layouts[(size_t) i], false);
    }
}

void LayoutBlocks::commitMaps (RoutingMatrix& routing)
{
    if (! isHeld())
        return;

    // Entries past the effect's channels keep what the routing holds.
    std::copy_n (held->inputMap.begin(), mapEntries, routing.inputMap.begin());
    std::copy_n (held->outputMap.begin(), mapEntries, routing.outputMap.begin());
    held.reset();
}

//==============================================================================
StoreBlocks::StoreBlocks (int entries) noexcept
    : layoutBlocks (entries)
{
}

void StoreBlocks::write (ChunkCursor& cursor, const TrajectoryStore& trajectories, const juce::String& middleName, const LayoutStore& layouts, const RoutingMatrix& routing) const
{
    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
    {
        writeName (cursor, trajectories.getTrajectoryName (i));
        cursor.writeBlock (&trajectories.getTrajectoryRecord (i), (int) sizeof (TrajectoryRecord));
    }

    writeName (cursor, middleName);
    layoutBlocks.write (cursor, layouts, routing);
}

bool StoreBlocks::read (ChunkCursor& cursor, int bindingBytes)
{
    held.reset();
    layoutBlocks.drop();

    // The block just read must be the bindings, whole: a chunk that ends
    // after its banks or bindings is not one a spatialiser writes.
    if (cursor.blockSize != bindingBytes)
        return false;

    auto r = std::make_unique<Held>();

    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
        if (! takeName (cursor, r->trajectoryNames[(size_t) i]) || ! takeTrajectory (cursor, r->trajectoryRecords[(size_t) i]))
            return false;

    if (! takeName (cursor, r->middleName) || ! layoutBlocks.readLayouts (cursor) || ! layoutBlocks.readMaps (cursor))
        return false;

    held = std::move (r);
    return true;
}

void StoreBlocks::commitStores (TrajectoryStore& trajectories, juce::String& middleName, LayoutStore& layouts)
{
    if (held == nullptr)
        return;

    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
    {
        trajectories.setTrajectoryName (i, held->trajectoryNames[(size_t) i]);
        trajectories.setTrajectoryRecord (i, held->trajectoryRecords[(size_t) i]);
    }

    middleName = held->middleName;
    layoutBlocks.commitLayouts (layouts);
}

void StoreBlocks::commitMaps (RoutingMatrix& routing, TrajectoryStore& trajectories)
{
    if (held == nullptr)
        return;

    layoutBlocks.commitMaps (routing);
    trajectories.selectTrajectoryA (trajectories.getTrajectoryA(), true);
    trajectories.selectTrajectoryB (trajectories.getTrajectoryB(), true);
    held.reset();
}
} // namespace SpatialiserState
