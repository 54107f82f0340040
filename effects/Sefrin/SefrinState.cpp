// The two-channel spectral equaliser's part of the state chunk: the codes
// it reads, the headerless format of the first releases and the comparison
// of a program chunk with the current bank.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Sefrin.h"
#include "state/ChunkHeader.h"

namespace
{
constexpr int oldSyncRecords = 69;

// The old records of parameters 0 to 68 over the new table's; the later
// ones keep what a new bank or preset holds.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    std::copy (oldRecords, oldRecords + oldSyncRecords, records);
}

// The values a program chunk is compared by, as the bank holds them.
bool sameSound (const SefrinPresetBank& a, const SefrinPresetBank& b)
{
    return a.frameSize == b.frameSize && a.leftLevel == b.leftLevel && a.rightLevel == b.rightLevel
           && std::equal (std::begin (a.leftBands), std::end (a.leftBands), std::begin (b.leftBands))
           && std::equal (std::begin (a.rightBands), std::end (a.rightBands), std::begin (b.rightBands));
}
} // namespace

//==============================================================================
bool Sefrin::acceptsPluginCode (int32_t code)
{
    // "SFRN" and "SfrS" come from earlier releases.
    return code == fourCharCode ("SfTr") || code == fourCharCode ("SFRN") || code == fourCharCode ("SfrS");
}

bool Sefrin::acceptsManufacturerCode (int32_t code)
{
    return code == ChunkHeader::manufacturerCode || code == ChunkHeader::olderManufacturerCode;
}

bool Sefrin::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    SefrinOldBank old;
    std::memcpy (&old, oldBytes, sizeof (old));

    // A new bank with its factory presets, so that what the old format
    // lacks (the name, agitation, the later sync records) takes the defaults
    // rather than another bank's data. Old banks are read as they are, in
    // this machine's order.
    SefrinPresetBank bank;
    initialiseBank (bank);

    initialiseFactoryPresetsOf (reinterpret_cast<uint8_t*> (&bank));

    bank.superSlider = old.superSlider;
    bank.interSpeed = old.interSpeed;
    bank.frameSize = old.frameSize;
    bank.leftLevel = old.leftLevel;
    bank.rightLevel = old.rightLevel;
    bank.loadSpeed = old.loadSpeed;
    bank.link = old.link;
    std::copy (std::begin (old.leftBands), std::end (old.leftBands), bank.leftBands);
    std::copy (std::begin (old.rightBands), std::end (old.rightBands), bank.rightBands);
    std::copy (std::begin (old.superPresetSlots), std::end (old.superPresetSlots), bank.superPresetSlots);
    takeOldSyncRecords (bank.syncRecords, old.syncRecords);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old.presets[k];
        auto& to = bank.presets[k];
        to.state = from.state;
        to.unused = from.unused;
        to.leftLevel = from.leftLevel;
        to.rightLevel = from.rightLevel;
        std::copy (std::begin (from.leftBands), std::end (from.leftBands), to.leftBands);
        std::copy (std::begin (from.rightBands), std::end (from.rightBands), to.rightBands);
        to.interSpeed = from.interSpeed;
        to.link = from.link;
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, &bank, sizeof (bank));
    return true;
}

bool Sefrin::readBankChunk (const void* data, int size)
{
    SefrinPresetBank read;
    return peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&read)) && sameSound (read, getCurrentBankRecord());
}
