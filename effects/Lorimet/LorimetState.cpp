// The two-channel band-pass filter's part of the state chunk: the plug-in
// codes it writes and reads, the upgrade of version-102 banks, the
// headerless format of the first releases and the comparison of a program
// chunk with the current bank.

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Lorimet.h"
#include "LorimetRows.h"

namespace
{
// The old records of parameters 0 to 16; the later ones start reset.
void takeOldSyncRecords (SyncRecord* records, const SyncRecord* oldRecords)
{
    for (int i = 0; i < Lorimet::numParameters; ++i)
        records[i] = i < 17 ? oldRecords[i] : SyncRecord::reset();
}

// The values a program chunk is compared by, as the bank holds them.
bool sameSound (const LorimetPresetBank& a, const LorimetPresetBank& b)
{
    auto near = [] (float x, float y)
    { return std::abs (x - y) < 1e-6f; };

    for (int c = 0; c < 2; ++c)
    {
        const auto &p = a.channels[c], &q = b.channels[c];

        if (! near (p.high, q.high) || ! near (p.low, q.low) || ! near (p.gain, q.gain) || p.reject != q.reject)
            return false;
    }

    return near (a.mix, b.mix) && a.link == b.link;
}
} // namespace

//==============================================================================
int32_t Lorimet::getPluginCode()
{
    return wrapperType == wrapperType_AAX ? fourCharCode ("LoRa") : fourCharCode ("TrLm");
}

bool Lorimet::acceptsPluginCode (int32_t code)
{
    // "LoRS" came from an earlier version; "LoRa" is the AAX plug-in's.
    return code == fourCharCode ("TrLm") || code == fourCharCode ("LoRS") || code == fourCharCode ("LoRa");
}

bool Lorimet::convertOldFormatBank (const uint8_t* oldBytes, uint8_t* bytes)
{
    LorimetOldBank old;
    std::memcpy (&old, oldBytes, sizeof (old));

    // A new bank with its factory presets, so that what the old format
    // lacks (the name, agitation, the later sync records) takes the defaults
    // rather than another bank's data.
    LorimetPresetBank bank;
    initialiseBank (bank);

    initialiseFactoryPresetsOf (reinterpret_cast<uint8_t*> (&bank));

    const float lValues[] = { old.lHigh, old.lLow, old.lCenter, old.lBandWidth, old.lGain };
    const float rValues[] = { old.rHigh, old.rLow, old.rCenter, old.rBandWidth, old.rGain };

    for (int c = 0; c < 2; ++c)
    {
        const auto* v = c == 0 ? lValues : rValues;
        auto& b = bank.channels[c];
        b.high = v[0];
        b.low = v[1];
        b.center = v[2];
        b.bandWidth = v[3];
        b.gain = v[4];
        b.reject = c == 0 ? old.lReject : old.rReject;
    }

    bank.link = old.link;
    bank.superSlider = old.superSlider;
    bank.interSpeed = old.interSpeed;
    bank.loadSpeed = old.loadSpeed;
    bank.mix = old.mix;
    bank.amplitude1 = bank.speed1 = bank.agitationSwitch = 0.0f;
    std::fill (std::begin (bank.selectors), std::end (bank.selectors), 0.0f);
    std::memcpy (bank.superPresetSlots, old.superPresetSlots, sizeof (bank.superPresetSlots));
    takeOldSyncRecords (bank.syncRecords, old.syncRecords);

    for (int k = 0; k < 16; ++k)
    {
        const auto& from = old.presets[k];
        auto& to = bank.presets[k];
        to.state = from.state;
        std::memcpy (to.channels, from.channels, sizeof (to.channels));
        to.link = from.link;
        to.mix = from.mix;
        to.interSpeed = from.interSpeed;
        to.amplitude1 = to.speed1 = to.agitationSwitch = 0.0f;
        std::fill (std::begin (to.selectors), std::begin (to.selectors) + 4, 0.0f);
        takeOldSyncRecords (to.syncRecords, from.syncRecords);
    }

    std::memcpy (bytes, &bank, sizeof (bank));
    return true;
}

bool Lorimet::readBankChunk (const void* data, int size)
{
    LorimetPresetBank read;
    return peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&read)) && sameSound (read, getCurrentBankRecord());
}
