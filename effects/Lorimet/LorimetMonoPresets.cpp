// The banks and presets of the one-channel band-pass filter: their layout
// as the framework sees it, the bank set-up, the factory presets (the left
// channels of the two-channel effect's), the random presets 14 and 15 and
// the bank switch.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "LorimetFactoryPresets.h"
#include "LorimetMono.h"
#include "LorimetParams.h"
#include "LorimetRecords.h"
#include "LorimetRows.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace
{
using M = LorimetMono;
using namespace LorimetRows;

// Offset of the mode inside one preset. In a bank, preset k starts at 648 + 608 · k, so preset 2
// starts at byte 1864 and its mode lies this far beyond.
constexpr size_t presetReject = offsetof (LorimetMonoPreset, band) + offsetof (LorimetPresetChannel, reject);
} // namespace

//==============================================================================
PresetLayout LorimetMono::makePresetLayout()
{
    // The selectors glide like the values; the mode switches half-way.
    PresetLayout layout;
    addPresetBand (layout, offsetof (LorimetMonoPreset, band), gainIndex);
    addPresetGlobals<M, LorimetMonoPreset> (layout, centerAgitIndex, false);
    addBankBand (layout, offsetof (LorimetMonoPresetBank, band));
    addBankGlobals<M, LorimetMonoPresetBank> (layout);
    return layout;
}

//==============================================================================
void LorimetMono::initialiseBank (LorimetMonoPresetBank& bank)
{
    // Assigning a fresh record first also wipes the presets, the name and the editor size. The
    // factory presets are a separate step, which convertOldFormatBank runs right after this
    // method.
    bank = LorimetMonoPresetBank();
    bank.layoutVersion = 1;

    setBand (bank.band, LorimetFactoryPresets::band (0, 0));

    bank.interSpeed = getParameterDefault (interSpeedIndex);
    // Needed because a fresh record holds a mix of 0.
    bank.mix = 1.0f;
    // At most 23 of the 24 bytes are written, so the last keeps its zero and ends the name.
    std::strncpy (bank.name, "Init Lorimet Mono", sizeof (bank.name) - 1);
    resetSyncRecordsForLayout (bank.syncRecords);
}

// Fills the band, mix, interSpeed and sync records only; agitation and selectors stay at the
// record's zeros.
void LorimetMono::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<LorimetMonoPreset> (record);
    setBand (p.band, LorimetFactoryPresets::band (preset, 0));
    p.mix = 1.0f;
    p.interSpeed = LorimetFactoryPresets::interSpeed (preset);
    resetSyncRecordsForLayout (p.syncRecords);
    writeRecord (record, p);
}

// Gives the running effect the values initialiseBank gives a bank: the same band, a mix of 1 and
// the default interSpeed. A change to one belongs in the other too.
void LorimetMono::resetLiveValues()
{
    for (int s = 0; s < numSelectors; ++s)
        setFrameworkRowValue (centerAgitIndex + s, 0.0f);

    mix = 1.0f;
    setFrameworkRowValue (superSliderIndex, 0.0f);
    setFrameworkRowValue (loadSpeedIndex, 0.0f);
    setAgitationSwitch (0.0f);

    const auto band = LorimetFactoryPresets::band (0, 0);
    channel.reset (band.high, band.low, band.gain, band.reject);

    // interpolationRate is derived from interSpeed, so the row and the rate are set together;
    // setting one alone would leave them disagreeing.
    setFrameworkRowValue (interSpeedIndex, getParameterDefault (interSpeedIndex));
    float rate = 1.0f;
    valueToInterpolationRate (getParameterDefault (interSpeedIndex), rate);
    interpolationRate = rate;
    path.reset (100.0f);
}

uint8_t* LorimetMono::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

// Null outside the existing banks. The pointer leads into the effect's own storage, and
// applyBankValues compares it to recognise the current bank.
uint8_t* LorimetMono::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void LorimetMono::capturePresetValues (uint8_t* record)
{
    // Runs with the glide records locked: members only, no setter.
    auto p = readRecord<LorimetMonoPreset> (record);
    setBand (p.band, channel);
    captureGlobals (p, mix, agitationAmounts, agitationSpeeds, agitationSwitch, liveSelectors<M> (*this));

    // The size is the record's, 24 sync records or 288 bytes, so the effect's array must hold at
    // least that much.
    std::memcpy (p.syncRecords, syncRecords.data(), sizeof (p.syncRecords));
    // p began as a copy of the record, so fields not captured above go back as they were read.
    writeRecord (record, p);
}

// Sends the band, the globals and then the selectors through the parameter setter. The smoothed
// mix comes last because it reads the member mix, not the record. Sync records are not applied
// here.
void LorimetMono::applyPresetValues (const uint8_t* record)
{
    const auto p = readRecord<LorimetMonoPreset> (record);

    for (const auto& [index, value] : bandValues (p.band, gainIndex))
        setParameterValue (index, finite (value));

    for (const auto& [index, value] : globalValues<M> (p))
        setParameterValue (index, finite (value));

    for (int s = 0; s < numSelectors; ++s)
        setParameterValue (centerAgitIndex + s, finite (p.selectors[s]));

    // A preset's mix is there at once, not ramped.
    path.placeSmoothedMix (LorimetParams::liftZero (mix));
}

// Repacks the bank's current values as a temporary preset so that both kinds of record take the
// same route, then sets the values handled separately for a bank.
void LorimetMono::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = readRecord<LorimetMonoPresetBank> (bytes);
    LorimetMonoPreset values;
    setBand (values.band, bank.band);
    copyGlobals (bank, values);

    applyPresetRecord (reinterpret_cast<const uint8_t*> (&values));
    setParameterValue (interSpeedIndex, finite (bank.interSpeed));
    // Any non-zero byte counts as on: a stored 7 becomes 1.0.
    setParameterValue (loadSpeedIndex, bank.loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, finite (bank.agitationSwitch));

    // Compares addresses, not contents: this holds only when the bytes are the current bank's own
    // storage. The copy was taken before the setters ran, so it still has the stored centre and
    // width.
    if (getPresetBankData (currentBank) == bytes)
        keepCentreAndWidth (currentBankOf (presetBanks).band, bank.band);
}

// Repairs the mode byte and its padding in place and accepts the record; it has no path that
// rejects one.
bool LorimetMono::checkPresetRecord (uint8_t* record)
{
    auto p = readRecord<LorimetMonoPreset> (record);
    LorimetRecords::normaliseSwitch (p.band.reject, p.band.padding);
    writeRecord (record, p);
    return true;
}

bool LorimetMono::checkBankRecord (uint8_t* bytes)
{
    auto bank = readRecord<LorimetMonoPresetBank> (bytes);
    LorimetRecords::normaliseSwitch (bank.band.reject, bank.band.padding);

    // The head only: the presets were checked one by one.
    std::memcpy (bytes, &bank, offsetof (LorimetMonoPresetBank, presets));
    return true;
}

void LorimetMono::bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor)
{
    // The presets' mode is a single byte in either byte order.
    LorimetRecords::keepingSwitchBytes (bank + offsetof (LorimetMonoPresetBank, presets), sizeof (LorimetMonoPreset), { presetReject }, [&]
                                        { MyEffect::bankFromChunkOrder (bank, cursor); });
}

//==============================================================================
void LorimetMono::randomiseGlideTarget (int preset, uint8_t* record)
{
    auto target = readRecord<LorimetMonoPreset> (record);
    drawRandomPreset (preset, target);
    writeRecord (record, target);
}

// Only the band is drawn. As randomiseGlideTarget starts from the existing record, the mix,
// agitation and sync records keep their values.
void LorimetMono::drawRandomPreset (int preset, LorimetMonoPreset& target)
{
    LorimetRecords::drawRandomBand (target.band, preset, getRandom());
}
