// The spectral transposer's part of the state chunk: the plug-in codes it
// reads, the upgrade of version-102 banks and the headerless format of the
// first releases.

#include <cstring>
#include <memory>

#include "Vanquor.h"

namespace
{
using V = Vanquor;

// The first format kept the records of rows 0 to 8; the later rows start reset.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    for (int i = 0; i < V::numParameters; ++i)
        records[i] = i < 9 ? oldRecords[i] : SyncRecord::reset();
}
} // namespace

//==============================================================================
bool Vanquor::acceptsPluginCode (int32_t code)
{
    // The mono and stereo codes come from earlier versions of the effect.
    return code == fourCharCode ("TrVq") || code == fourCharCode ("TrVm") || code == fourCharCode ("TrVs");
}

void Vanquor::upgradeBank (uint8_t* bytes, int version)
{
    if (version > 102)
        return;

    auto bank = std::make_unique<VanquorPresetBank>();
    std::memcpy (bank.get(), bytes, sizeof (*bank));
    // Agitation generators 2 to 4 came with version 103.
    agitationRows.removeLaterGenerators (bank->syncRecords, bank->agitationAmplitudes, bank->agitationSpeeds);

    for (auto& preset : bank->presets)
        agitationRows.removeLaterGenerators (preset.syncRecords, preset.agitationAmplitudes, preset.agitationSpeeds);

    std::memcpy (bytes, bank.get(), sizeof (*bank));
}

bool Vanquor::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    // First-format banks carry no byte-order mark; they are read as this
    // machine wrote them. What they lack comes from a new bank with the
    // factory presets, never from another bank.
    auto old = std::make_unique<VanquorOldBank>();
    std::memcpy (old.get(), oldBytes, sizeof (*old));

    auto bank = std::make_unique<VanquorPresetBank>();

    initialiseFactoryPresetsOf (reinterpret_cast<uint8_t*> (bank.get()));

    initialiseBank (*bank);

    bank->superSlider = old->superSlider;
    bank->interSpeed = old->interSpeed;
    bank->bands = old->bands;
    bank->mix = old->mix;
    bank->loadSpeed = old->loadSpeed;
    bank->freqScale = old->freqScale;
    bank->freqShift = old->freqShift;
    bank->lockScale = old->lockScale;
    bank->lockShift = old->lockShift;
    std::memcpy (bank->superPresetSlots, old->superPresetSlots, sizeof (bank->superPresetSlots));
    takeOldSyncRecords (bank->syncRecords, old->syncRecords);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old->presets[k];
        auto& to = bank->presets[k];
        to.state = from.state;
        to.bands = from.bands;
        to.mix = from.mix;
        to.freqScale = from.freqScale;
        to.freqShift = from.freqShift;
        to.lockScale = from.lockScale;
        to.lockShift = from.lockShift;
        to.interSpeed = from.interSpeed;
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, bank.get(), sizeof (*bank));
    return true;
}
