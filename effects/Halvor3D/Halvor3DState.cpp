// The 3-D spatialiser's blocks of the state chunk, after the framework's
// banks and MIDI bindings: 32 trajectories (a name, then the record), the
// name of the trajectory file, 32 layouts (a name, then the record), the
// input and output maps of the routing and the 3-D view's settings.
//
// A chunk comes from a host's project: every block must have the size this
// writer gives it, every count, map entry and name must be one this writer
// can write, and every float must be finite, or the whole chunk is refused
// with nothing changed. What is read waits in scratch until the framework
// has taken the whole chunk: the stores go in before the restored bank is
// applied (its selections read them), the maps after it (its layout setters
// reset them).

#include "Halvor3D.h"

#include <cmath>
#include <cstring>

#include "presets/PresetMixing.h"
#include "state/ChunkCursor.h"

namespace
{
constexpr int nameBytes = 64;
constexpr int mapBytes = RoutingMatrix::maxChannels * 4;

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

/** The next block, when it has exactly the size given; null otherwise. */
const uint8_t* takeBlock (ChunkCursor& cursor, int size) noexcept
{
    const auto* block = cursor.nextBlock();
    return block != nullptr && cursor.blockSize == size ? block : nullptr;
}

/** A name block: terminated within its 64 bytes, valid UTF-8 up to there. */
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

    if (record.count < 0 || record.count > TrajectoryRecord::maxPoints)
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

bool takeMap (ChunkCursor& cursor, std::array<int32_t, RoutingMatrix::maxChannels>& map)
{
    const auto* block = takeBlock (cursor, mapBytes);

    if (block == nullptr)
        return false;

    std::memcpy (map.data(), block, (size_t) mapBytes);

    for (auto& entry : map)
    {
        entry = cursor.intFromChunkOrder (entry);

        if (entry < 0 || entry >= RoutingMatrix::maxChannels)
            return false;
    }

    return true;
}

bool takeView (ChunkCursor& cursor, Halvor3DViewState& view)
{
    const auto* block = takeBlock (cursor, (int) sizeof (Halvor3DViewState));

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

    return allFinite ({ view.eyeX, view.eyeY, view.eyeZ, view.centreX, view.centreY, view.centreZ, view.rotationZ, view.rotationX, view.fieldOfView });
}
} // namespace

//==============================================================================
bool Halvor3D::readBankChunk (const void* data, int size)
{
    // Only compared: nothing of the chunk is applied.
    Halvor3DPresetBank bank;

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&bank)))
        return false;

    const auto& current = currentBankOf (presetBanks).header;
    return bank.header.gain == current.gain && bank.header.sound.sourceSize == current.sound.sourceSize
           && bank.header.sound.orientation[0] == current.sound.orientation[0];
}

//==============================================================================
void Halvor3D::writeExtraBlocks (ChunkCursor& cursor)
{
    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
    {
        writeName (cursor, trajectories.getTrajectoryName (i));
        cursor.writeBlock (&trajectories.getTrajectoryRecord (i), (int) sizeof (TrajectoryRecord));
    }

    writeName (cursor, trajectoryFileName);

    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        writeName (cursor, layouts.getLayoutName (i));
        cursor.writeBlock (&layouts.getLayout (i), (int) sizeof (SpeakerLayout));
    }

    cursor.writeBlock (routing.inputMap.data(), mapBytes);
    cursor.writeBlock (routing.outputMap.data(), mapBytes);
    cursor.writeBlock (&viewState, (int) sizeof (viewState));
}

bool Halvor3D::readExtraBlocks (ChunkCursor& cursor)
{
    restored.reset();

    // The block just read must be the bindings, whole: a chunk that ends
    // after its banks or bindings is not one this effect writes.
    if (cursor.blockSize != 20 * getParameterCount())
        return false;

    auto r = std::make_unique<RestoredStores>();

    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
        if (! takeName (cursor, r->trajectoryNames[(size_t) i]) || ! takeTrajectory (cursor, r->trajectoryRecords[(size_t) i]))
            return false;

    if (! takeName (cursor, r->trajectoryFileName))
        return false;

    for (int i = 0; i < LayoutStore::numSlots; ++i)
        if (! takeName (cursor, r->layoutNames[(size_t) i]) || ! takeLayout (cursor, r->layouts[(size_t) i]))
            return false;

    if (! takeMap (cursor, r->inputMap) || ! takeMap (cursor, r->outputMap) || ! takeView (cursor, r->view))
        return false;

    restored = std::move (r);
    return true;
}

void Halvor3D::commitExtraBlocks()
{
    if (restored == nullptr)
        return;

    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
    {
        trajectories.setTrajectoryName (i, restored->trajectoryNames[(size_t) i]);
        trajectories.setTrajectoryRecord (i, restored->trajectoryRecords[(size_t) i]);
    }

    trajectoryFileName = restored->trajectoryFileName;

    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        layouts.setLayoutName (i, restored->layoutNames[(size_t) i]);
        layouts.setLayoutData (i, &restored->layouts[(size_t) i], false);
    }

    viewState = restored->view;
}

void Halvor3D::commitAfterRestoredBank()
{
    if (restored == nullptr)
        return;

    const auto header = currentBankOf (presetBanks).header;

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

    routing.inputMap = restored->inputMap;
    routing.outputMap = restored->outputMap;

    // The records may have changed under the same slot numbers.
    trajectories.selectTrajectoryA (trajectories.getTrajectoryA(), true);
    trajectories.selectTrajectoryB (trajectories.getTrajectoryB(), true);
    trajectoryChanged = true;
    restored.reset();
}
