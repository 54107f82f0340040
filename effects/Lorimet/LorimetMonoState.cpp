// The one-channel band-pass filter's part of the state chunk: the codes it
// reads, the upgrade of version-102 banks, the headerless format of the
// first releases and the comparison of a program chunk with the current bank.

#include <algorithm>
#include <cstring>

#include "LorimetFactoryPresets.h"
#include "LorimetMono.h"
#include "LorimetRows.h"

namespace
{
using M = LorimetMono;

// The old records of parameters 0 to 9; the later ones start reset.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    for (int i = 0; i < M::numParameters; ++i)
        records[i] = i < 10 ? oldRecords[i] : SyncRecord::reset();
}
} // namespace

//==============================================================================
bool LorimetMono::acceptsPluginCode (int32_t code)
{
    // "LoRM" came from an earlier version, "TrLo" is the program files' tag.
    return code == fourCharCode ("TrLo") || code == fourCharCode ("LoRM") || code == fourCharCode ("LoRa");
}

bool LorimetMono::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    LorimetMonoOldBank old;
    std::memcpy (&old, oldBytes, sizeof (old));

    // A new bank with its factory presets, so that what the old format
    // lacks (the name, agitation, the later sync records) takes the defaults
    // rather than another bank's data.
    LorimetMonoPresetBank bank;
    initialiseBank (bank);

    initialiseFactoryPresetsOf (reinterpret_cast<uint8_t*> (&bank));

    bank.band.high = old.high;
    bank.band.low = old.low;
    bank.band.center = old.center;
    bank.band.bandWidth = old.bandWidth;
    bank.band.reject = old.reject;
    bank.band.gain = old.gain;
    bank.superSlider = old.superSlider;
    bank.interSpeed = old.interSpeed;
    bank.loadSpeed = old.loadSpeed;
    bank.mix = old.mix;
    std::memcpy (bank.superPresetSlots, old.superPresetSlots, sizeof (bank.superPresetSlots));
    takeOldSyncRecords (bank.syncRecords, old.syncRecords);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old.presets[k];
        auto& to = bank.presets[k];
        to.state = from.state;
        to.band = from.band;
        to.mix = from.mix;
        to.interSpeed = from.interSpeed;
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, &bank, sizeof (bank));
    return true;
}

bool LorimetMono::readBankChunk (const void* data, int size)
{
    LorimetMonoPresetBank read;

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&read)))
        return false;

    // Exactly the same band, gain and mix.
    const auto& a = read.band;
    const auto& b = getCurrentBankRecord().band;
    return a.high == b.high && a.low == b.low && a.reject == b.reject && a.gain == b.gain && read.mix == getCurrentBankRecord().mix;
}
