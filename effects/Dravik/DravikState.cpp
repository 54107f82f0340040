// The moving-source effect's part of the state chunk: the plug-in codes it
// reads, the headerless format of the first releases and the comparison of a
// program chunk with the current bank.

#include <cstring>

#include "Dravik.h"

namespace
{
// Takes the records of parameters 0 to 13; the later ones start reset.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    for (int i = 0; i < Dravik::numParameters; ++i)
        records[i] = i < 14 ? oldRecords[i] : SyncRecord::reset();
}

// The old format had no agitation: generator 1, the switch and the selectors start off.
void withoutAgitation (DravikAgitationFields& agitation)
{
    agitation.amplitude1 = 0.0f;
    agitation.speed1 = 0.0f;
    agitation.switchValue = 0.0f;
    std::fill (std::begin (agitation.selectors), std::end (agitation.selectors), 0.0f);
}
} // namespace

//==============================================================================
bool Dravik::acceptsPluginCode (int32_t code)
{
    // The older codes come from earlier versions of the effect.
    return code == fourCharCode ("TrDr") || code == fourCharCode ("Drav") || code == fourCharCode ("DraS");
}

bool Dravik::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    DravikOldBank old;
    std::memcpy (&old, oldBytes, sizeof (old));

    // A bank as a new instance has it, so that what the old format lacks
    // (the name, agitation 2 to 4, the later sync records) holds no other
    // bank's data; its presets all come from the old bank.
    DravikPresetBank bank;
    initialiseBank (bank);

    bank.motion = old.motion;
    bank.superSlider = old.superSlider;
    bank.interSpeed = old.interSpeed;
    bank.loadSpeed = old.loadSpeed;
    bank.mix = old.mix;
    std::memcpy (bank.superPresetSlots, old.superPresetSlots, sizeof (bank.superPresetSlots));
    takeOldSyncRecords (bank.syncRecords, old.syncRecords);
    withoutAgitation (bank.agitation);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old.presets[k];
        auto& to = bank.presets[k];
        to = DravikPreset();
        to.state = from.state;
        to.motion = from.motion;
        to.mix = from.mix;
        to.interSpeed = from.interSpeed;
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, &bank, sizeof (bank));
    return true;
}

bool Dravik::readBankChunk (const void* data, int size)
{
    DravikPresetBank read;

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&read)))
        return false;

    // The motion words, compared as stored.
    return std::memcmp (&read.motion, &getCurrentBankRecord().motion, sizeof (read.motion)) == 0;
}
