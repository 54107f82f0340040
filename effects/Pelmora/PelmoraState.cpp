// The pitch shifter's part of the state chunk: the plug-in codes it reads,
// the headerless format of the first releases and the comparison of a
// program chunk with the current bank.

#include <cstddef>
#include <cstring>
#include <memory>

#include "Pelmora.h"

namespace
{
using P = Pelmora;

// Takes the records of rows 0 to 20; the later rows start reset.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    for (int i = 0; i < P::numParameters; ++i)
        records[i] = i < 21 ? oldRecords[i] : SyncRecord::reset();
}

// The 18 values of rows 3 to 20; the waveform, which came later, is "sinus".
void takeOldValues (PelmoraSoundFields& sound, const float* oldValues)
{
    float values[19] = {};
    std::memcpy (values, oldValues, 18 * sizeof (float));
    std::memcpy (&sound, values, sizeof (sound));
}

static_assert (sizeof (PelmoraSoundFields) == 19 * sizeof (float));
} // namespace

//==============================================================================
bool Pelmora::acceptsPluginCode (int32_t code)
{
    // The older codes come from earlier versions of the effect.
    return code == fourCharCode ("TrQa") || code == fourCharCode ("TRPL") || code == fourCharCode ("Pelm");
}

bool Pelmora::acceptsPluginCode (int32_t code, bool wholeState)
{
    return wholeState ? code == getPluginCode() : acceptsPluginCode (code);
}

bool Pelmora::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    auto old = std::make_unique<PelmoraOldBank>();
    std::memcpy (old.get(), oldBytes, sizeof (*old));

    // A freshly constructed bank, so that what the old format lacks (the
    // name, agitation, the later sync records) holds no other bank's data.
    auto bank = std::make_unique<PelmoraPresetBank>();
    initialiseBank (*bank);

    takeOldValues (bank->sound, old->values);
    bank->superSlider = old->superSlider;
    bank->interSpeed = old->interSpeed;
    bank->loadSpeed = old->loadSpeed;
    std::memcpy (bank->superPresetSlots, old->superPresetSlots, sizeof (bank->superPresetSlots));
    takeOldSyncRecords (bank->syncRecords, old->syncRecords);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old->presets[k];
        auto& to = bank->presets[k];
        to = PelmoraPreset();
        to.state = from.state;
        takeOldValues (to.sound, from.values);
        to.interSpeed = from.interSpeed;
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, bank.get(), sizeof (*bank));
    return true;
}

bool Pelmora::readBankChunk (const void* data, int size)
{
    auto read = std::make_unique<PelmoraPresetBank>();

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (read.get())))
        return false;

    // The 19 sound values, compared as stored.
    return std::memcmp (&read->sound, &getCurrentBankRecord().sound, sizeof (read->sound)) == 0;
}
