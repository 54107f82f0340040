// The comb bank's part of the state chunk: the plug-in codes it reads, the
// upgrade of version-102 banks, the headerless format of an earlier release
// and the comparison of a program chunk with the current bank.

#include <cstddef>
#include <cstring>

#include "Zintar.h"

namespace
{
// The old format kept the records of parameters 0 to 22; the later ones
// start reset, and agitation starts off.
void takeOldFields (SyncRecord* records, const SyncRecord* oldRecords, ZintarAgitationFields& agitation)
{
    for (int i = 0; i < zintarSyncSlots; ++i)
        records[i] = i < Zintar::loadSpeedIndex ? oldRecords[i] : SyncRecord::reset();

    agitation.amplitude1 = agitation.speed1 = agitation.switchValue = 0.0f;
    std::fill (std::begin (agitation.selectors), std::end (agitation.selectors), 0.0f);
}
} // namespace

//==============================================================================
bool Zintar::acceptsPluginCode (int32_t code)
{
    // The older codes come from earlier versions of the effect.
    return code == fourCharCode ("TrZn") || code == fourCharCode ("Zntr") || code == fourCharCode ("TrZ5");
}

void Zintar::upgradeBank (uint8_t* bytes, int version)
{
    if (version > 102)
        return;

    ZintarPresetBank bank;
    std::memcpy (&bank, bytes, sizeof (bank));
    agitationRows.removeLaterGenerators (bank.syncRecords, bank.agitation.amplitudes, bank.agitation.speeds);

    for (auto& preset : bank.presets)
        agitationRows.removeLaterGenerators (preset.syncRecords, preset.agitation.amplitudes, preset.agitation.speeds);

    std::memcpy (bytes, &bank, sizeof (bank));
}

bool Zintar::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    ZintarOldBank old;
    std::memcpy (&old, oldBytes, sizeof (old));

    // Each bank starts from a bank as construction makes it, so that what the
    // old format lacks (the name, the later generators) holds no other
    // bank's data.
    ZintarPresetBank bank;
    initialiseBank (bank);

    bank.sound = old.sound;
    bank.superSlider = old.superSlider;
    bank.interSpeed = old.interSpeed;
    bank.loadSpeed = old.loadSpeed;
    bank.mix = old.mix;
    std::memcpy (bank.superPresetSlots, old.superPresetSlots, sizeof (bank.superPresetSlots));
    takeOldFields (bank.syncRecords, old.syncRecords, bank.agitation);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old.presets[k];
        auto& to = bank.presets[k];
        to.state = from.state;
        to.sound = from.sound;
        to.mix = from.mix;
        to.interSpeed = from.interSpeed;
        takeOldFields (to.syncRecords, from.syncRecords, to.agitation);
    }

    std::memcpy (bytes, &bank, sizeof (bank));
    return true;
}

bool Zintar::readBankChunk (const void* data, int size)
{
    ZintarPresetBank read;
    const auto& current = getCurrentBankRecord();

    // The sound words and the mix, compared as stored.
    return peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&read))
           && std::memcmp (&read.sound, &current.sound, sizeof (read.sound)) == 0
           && std::memcmp (&read.mix, &current.mix, sizeof (read.mix)) == 0;
}
