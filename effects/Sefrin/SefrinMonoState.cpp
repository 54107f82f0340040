// The one-channel spectral equaliser's part of the state chunk: the codes
// it reads, the headerless format of the first releases and the comparison
// of a program chunk with the current bank.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "SefrinMono.h"
#include "state/ChunkHeader.h"

namespace
{
constexpr int oldSyncRecords = 37;

// The old records of parameters 0 to 36 over the new table's; the later
// ones keep what a new bank or preset holds.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    std::copy (oldRecords, oldRecords + oldSyncRecords, records);
}

// The values a program chunk is compared by, as the bank holds them.
bool sameSound (const SefrinMonoPresetBank& a, const SefrinMonoPresetBank& b)
{
    return a.frameSize == b.frameSize && a.level == b.level && std::equal (std::begin (a.bands), std::end (a.bands), std::begin (b.bands));
}
} // namespace

//==============================================================================
bool SefrinMono::acceptsPluginCode (int32_t code)
{
    // "SfrM" and "FRSN" come from earlier releases.
    return code == fourCharCode ("SfTr") || code == fourCharCode ("SfrM") || code == fourCharCode ("FRSN");
}

bool SefrinMono::acceptsManufacturerCode (int32_t code)
{
    return code == ChunkHeader::manufacturerCode || code == ChunkHeader::olderManufacturerCode;
}

bool SefrinMono::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    SefrinMonoOldBank old;
    std::memcpy (&old, oldBytes, sizeof (old));

    // A new bank with its factory presets, so that what the old format
    // lacks (the name, agitation, the later sync records, the editor size)
    // takes the defaults rather than another bank's data. Old banks are
    // read as they are, in this machine's order.
    SefrinMonoPresetBank bank;
    initialiseBank (bank);

    initialiseFactoryPresetsOf (reinterpret_cast<uint8_t*> (&bank));

    bank.superSlider = old.superSlider;
    bank.interSpeed = old.interSpeed;
    bank.frameSize = old.frameSize;
    bank.level = old.level;
    bank.loadSpeed = old.loadSpeed;
    std::copy (std::begin (old.bands), std::end (old.bands), bank.bands);
    std::copy (std::begin (old.superPresetSlots), std::end (old.superPresetSlots), bank.superPresetSlots);
    takeOldSyncRecords (bank.syncRecords, old.syncRecords);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old.presets[k];
        auto& to = bank.presets[k];
        to.state = from.state;
        to.unused = from.unused;
        to.level = from.level;
        std::copy (std::begin (from.bands), std::end (from.bands), to.bands);
        to.interSpeed = from.interSpeed;
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, &bank, sizeof (bank));
    return true;
}

bool SefrinMono::readBankChunk (const void* data, int size)
{
    SefrinMonoPresetBank read;
    return peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&read)) && sameSound (read, getCurrentBankRecord());
}
