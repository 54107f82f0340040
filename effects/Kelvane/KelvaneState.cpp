// The resonant filter bank's part of the state chunk: the plug-in codes it
// reads, the upgrade of version-102 banks and the headerless format of the
// first releases.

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
constexpr int laterAmplitudeRows[] = { Kelvane::agitation2AmplIndex, Kelvane::agitation3AmplIndex, Kelvane::agitation4AmplIndex };
constexpr int laterSpeedRows[] = { Kelvane::agitation2SpeedIndex, Kelvane::agitation3SpeedIndex, Kelvane::agitation4SpeedIndex };

// A record of a generator that version 102 did not have: off, 1 bar, division 4.
void withoutLaterGenerators (SyncRecord* records, KelvaneAgitationFields& agitation, bool speedsSyncable)
{
    for (int g = 0; g < 3; ++g)
    {
        records[laterAmplitudeRows[g]] = SyncRecord::reset();
        records[laterSpeedRows[g]] = SyncRecord::reset();
        records[laterSpeedRows[g]].syncable = speedsSyncable ? 1 : 0;
        agitation.amplitudes[g] = 0.0f;
        agitation.speeds[g] = 0.0f;
    }

    records[Kelvane::agitation1SpeedIndex].syncable = 1;
}

// Takes the records of rows 0 to 16; the later rows start reset.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    for (int i = 0; i < Kelvane::numParameters; ++i)
        records[i] = i < 17 ? oldRecords[i] : SyncRecord::reset();
}
} // namespace

void Kelvane::upgradeBank (uint8_t* bytes, int version)
{
    if (version > 102)
        return;

    // Agitation generators 2 to 4 came with version 103; the framework marks
    // the synchronisable rows of the current values.
    auto bank = readRecord<KelvanePresetBank> (bytes);
    withoutLaterGenerators (bank.syncRecords, bank.agitation, false);

    for (auto& preset : bank.presets)
        withoutLaterGenerators (preset.syncRecords, preset.agitation, true);

    writeRecord (bytes, bank);
}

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
