// The multi-tap delay's part of the state chunk: the plug-in codes it reads,
// the upgrade of version-102 banks, the headerless format of the first
// releases and the comparison of a program chunk with the current bank.

#include <cstddef>
#include <cstring>

#include "Tessils.h"

namespace
{
// Takes the records of rows 0 to 15; the later rows start reset.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    for (int i = 0; i < Tessils::numParameters; ++i)
        records[i] = i < 16 ? oldRecords[i] : SyncRecord::reset();
}
} // namespace

//==============================================================================
bool Tessils::acceptsPluginCode (int32_t code)
{
    // The older codes come from earlier versions of the effect.
    return code == fourCharCode ("TrTs") || code == fourCharCode ("Tsil") || code == fourCharCode ("TrTe");
}

bool Tessils::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    TessilsOldBank old;
    std::memcpy (&old, oldBytes, sizeof (old));

    // A freshly constructed bank, so that what the old format lacks (the
    // name, agitation, the later sync records) holds no other bank's data.
    TessilsPresetBank bank;
    initialiseBank (bank);

    bank.center = old.center;
    bank.width = old.width;
    bank.sound = old.sound;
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
        to.sound = from.sound;
        to.mix = from.mix;
        to.interSpeed = from.interSpeed;
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, &bank, sizeof (bank));
    return true;
}

bool Tessils::readBankChunk (const void* data, int size)
{
    TessilsPresetBank read;

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&read)))
        return false;

    // The sound words, compared as stored.
    return std::memcmp (&read.sound, &getCurrentBankRecord().sound, sizeof (read.sound)) == 0;
}
