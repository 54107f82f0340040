// The frequency remapper's part of the state chunk: the codes it reads, the
// words of its curves in the other byte order, the headerless banks of the
// first releases and the comparison of a program chunk with the current
// bank.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>

#include "Tindral.h"
#include "state/ChunkCursor.h"
#include "state/ChunkHeader.h"

namespace
{
using Bank = TindralPresetBank;

constexpr int oldSyncRecords = 10;

// The count and the positions of a point list; the flag words are the
// curve editor's bytes and stay as they are.
void curveFromChunkOrder (const ChunkCursor& cursor, int32_t& count, CurvePoint* points)
{
    cursor.wordFromChunkOrder (&count);

    for (int i = 0; i < TindralPoints::slots; ++i)
    {
        cursor.wordFromChunkOrder (&points[i].output);
        cursor.wordFromChunkOrder (&points[i].input);
    }
}

// The values a program chunk is compared by, as the bank holds them.
bool sameSound (const Bank& a, const Bank& b)
{
    if (a.bands != b.bands || a.smooth != b.smooth || a.gain != b.gain || a.mix != b.mix || a.scale != b.scale
        || a.interpolation != b.interpolation || a.quality != b.quality || a.pointCount != b.pointCount)
        return false;

    const auto count = juce::jlimit (0, TindralPoints::slots, (int) a.pointCount);
    return std::equal (a.points, a.points + count, b.points, [] (const CurvePoint& p, const CurvePoint& q)
                       { return p.output == q.output && p.input == q.input; });
}
} // namespace

//==============================================================================
bool Tindral::acceptsPluginCode (int32_t code)
{
    // "TrTa" and "TrTb" come from earlier releases.
    return code == fourCharCode ("TrTd") || code == fourCharCode ("TrTa") || code == fourCharCode ("TrTb");
}

bool Tindral::acceptsManufacturerCode (int32_t code)
{
    return code == ChunkHeader::manufacturerCode || code == ChunkHeader::olderManufacturerCode;
}

void Tindral::bankFromChunkOrder (uint8_t* bytes, const ChunkCursor& cursor)
{
    // Decided before the framework turns the editor size it is decided by.
    const auto turned = cursor.chunkByteSwapFlag && ! isBankInNativeOrder (bytes);
    MyEffect::bankFromChunkOrder (bytes, cursor);

    if (! turned)
        return;

    // What the layout's fields do not say: the curves, the selected point
    // and the presets' "Quality", which no glide moves.
    auto* bank = reinterpret_cast<Bank*> (bytes);
    curveFromChunkOrder (cursor, bank->pointCount, bank->points);
    cursor.wordFromChunkOrder (&bank->selectedPoint);

    for (auto& preset : bank->presets)
    {
        curveFromChunkOrder (cursor, preset.pointCount, preset.points);
        cursor.wordFromChunkOrder (&preset.quality);
    }
}

bool Tindral::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    const auto old = std::make_unique<TindralOldBank>();
    std::memcpy (old.get(), oldBytes, sizeof (TindralOldBank));

    // A new bank with its factory presets, so that what the old format
    // lacks (the name, agitation, the later sync records) takes the defaults
    // rather than another bank's data. Old banks are read as they are, in
    // this machine's order.
    auto bank = std::make_unique<Bank>();
    initialiseBank (*bank);
    initialiseFactoryPresetsOf (reinterpret_cast<uint8_t*> (bank.get()));

    bank->superSlider = old->superSlider;
    bank->interSpeed = old->interSpeed;
    bank->bands = old->bands;
    bank->smooth = old->smooth;
    bank->gain = old->gain;
    bank->mix = old->mix;
    bank->loadSpeed = old->loadSpeed;
    bank->scale = old->scale;
    bank->interpolation = old->interpolation;
    bank->quality = old->quality;
    std::copy (std::begin (old->superPresetSlots), std::end (old->superPresetSlots), bank->superPresetSlots);
    bank->pointCount = old->pointCount;
    std::copy (std::begin (old->points), std::end (old->points), bank->points);
    std::copy (old->syncRecords, old->syncRecords + oldSyncRecords, bank->syncRecords);

    for (int k = 0; k < 16; ++k)
    {
        auto& preset = bank->presets[k];
        std::memcpy (reinterpret_cast<uint8_t*> (&preset), old->presets[k].values, sizeof (old->presets[k].values));
        std::copy (old->presets[k].syncRecords, old->presets[k].syncRecords + oldSyncRecords, preset.syncRecords);
    }

    std::memcpy (bytes, bank.get(), sizeof (Bank));
    return true;
}

bool Tindral::readBankChunk (const void* data, int size)
{
    const auto read = std::make_unique<Bank>();
    return peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (read.get())) && sameSound (*read, getCurrentBankRecord());
}
