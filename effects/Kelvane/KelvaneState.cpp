// The resonant filter bank's part of the state chunk: the plug-in codes it
// reads and the headerless format of the first releases.

#include <cstring>

#include "Kelvane.h"
#include "presets/PresetMixing.h"

bool Kelvane::acceptsPluginCode (int32_t code)
{
    // The older codes come from earlier versions of the effect.
    return code == fourCharCode ("TrKv") || code == fourCharCode ("TrKf") || code == fourCharCode ("Kelv");
}

namespace
{
// Takes the records of rows 0 to 16; the later rows start reset.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    for (int i = 0; i < Kelvane::numParameters; ++i)
        records[i] = i < 17 ? oldRecords[i] : SyncRecord::reset();
}
} // namespace

bool Kelvane::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    const auto old = readRecord<KelvaneOldBank> (oldBytes);

    // A freshly constructed bank, so that what the old format lacks (the
    // name, agitation, the later sync records) holds no other bank's data.
    KelvanePresetBank bank;
    initialiseBank (bank);

    bank.low = old.low;
    bank.high = old.high;
    bank.center = old.center;
    bank.width = old.width;
    bank.shape = old.shape;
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
        to.low = from.low;
        to.high = from.high;
        to.shape = from.shape;
        to.mix = from.mix;
        to.interSpeed = from.interSpeed;
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    writeRecord (bytes, bank);
    return true;
}
