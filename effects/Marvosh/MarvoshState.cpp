// The fragment scrambler's part of the state chunk: the plug-in codes it
// reads, the players' restart delays, the upgrade of version-102 banks and
// the headerless format of the first releases.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include "Marvosh.h"
#include "state/ChunkCursor.h"

namespace
{
using M = Marvosh;

// Rows 0 to 13 were all that the old format synchronised.
constexpr int oldSyncRecords = 14;

// Takes the old records of rows 0 to 13; the later rows start reset.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    for (int i = 0; i < M::numParameters; ++i)
        records[i] = i < oldSyncRecords ? oldRecords[i] : SyncRecord::reset();
}

// A restart delay is a sample count inside the buffers, or none.
float checkedRestartDelay (float delay)
{
    return std::isfinite (delay) && delay >= 0.0f && delay <= (float) MarvoshEngine::bufferMask ? delay : -1.0f;
}
} // namespace

//==============================================================================
bool Marvosh::acceptsPluginCode (int32_t code)
{
    // The older codes come from earlier versions of the effect.
    return code == fourCharCode ("TrMv") || code == fourCharCode ("TrMs") || code == fourCharCode ("Marv");
}

void Marvosh::bankFromChunkOrder (uint8_t* bytes, const ChunkCursor& cursor)
{
    // The framework turns the layout's words; the restart delays are not
    // among them (they are samples, not normalised values).
    const auto turned = cursor.chunkByteSwapFlag && ! isBankInNativeOrder (bytes);
    MyEffect::bankFromChunkOrder (bytes, cursor);

    if (turned)
        for (int pair = 0; pair < 2; ++pair)
            cursor.wordFromChunkOrder (bytes + offsetof (MarvoshPresetBank, restartDelays) + 4 * (size_t) pair);
}

bool Marvosh::checkBankRecord (uint8_t* bytes)
{
    // A restart delay becomes a read position: only sample counts inside
    // the buffers are taken.
    for (int pair = 0; pair < 2; ++pair)
    {
        auto* word = bytes + offsetof (MarvoshPresetBank, restartDelays) + 4 * (size_t) pair;
        float delay;
        std::memcpy (&delay, word, sizeof (delay));
        delay = checkedRestartDelay (delay);
        std::memcpy (word, &delay, sizeof (delay));
    }

    return true;
}

void Marvosh::upgradeBank (uint8_t* bytes, int version)
{
    if (version > 102)
        return;

    auto bank = std::make_unique<MarvoshPresetBank>();
    std::memcpy (bank.get(), bytes, sizeof (*bank));
    agitationRows.removeLaterGenerators (bank->syncRecords, bank->agitationAmplitudes, bank->agitationSpeeds);

    for (auto& preset : bank->presets)
        agitationRows.removeLaterGenerators (preset.syncRecords, preset.agitationAmplitudes, preset.agitationSpeeds);

    std::memcpy (bytes, bank.get(), sizeof (*bank));
}

bool Marvosh::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    auto old = std::make_unique<MarvoshOldBank>();
    std::memcpy (old.get(), oldBytes, sizeof (*old));

    // A freshly constructed bank, so that what the old format lacks (the
    // name, agitation, the later sync records) holds no other bank's data.
    auto bank = std::make_unique<MarvoshPresetBank>();
    initialiseBank (*bank);

    static_assert (sizeof (MarvoshSoundFields) == sizeof (old->values));
    std::memcpy (&bank->sound, old->values, sizeof (bank->sound));
    bank->superSlider = old->superSlider;
    bank->interSpeed = old->interSpeed;
    bank->loadSpeed = old->loadSpeed;
    bank->mix = old->mix;
    std::memcpy (bank->superPresetSlots, old->superPresetSlots, sizeof (bank->superPresetSlots));
    takeOldSyncRecords (bank->syncRecords, old->syncRecords);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old->presets[k];
        auto& to = bank->presets[k];
        to = MarvoshPreset();
        to.state = from.state;
        std::memcpy (&to.sound, from.values, sizeof (to.sound));
        to.mix = from.mix;
        to.interSpeed = from.interSpeed;
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, bank.get(), sizeof (*bank));
    return true;
}
