// The banks and presets of the two-channel band-pass filter: their layout as
// the framework sees it, the bank set-up, the factory presets, the random
// presets 14 and 15, the glide tick and the bank switch.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "Lorimet.h"
#include "LorimetFactoryPresets.h"
#include "LorimetParams.h"
#include "LorimetRecords.h"
#include "LorimetRows.h"
#include "dsp/SignalHelpers.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace
{
using L = Lorimet;
using namespace LorimetRows;
} // namespace

//==============================================================================
PresetLayout Lorimet::makePresetLayout()
{
    PresetLayout layout;

    for (size_t c = 0; c < 2; ++c)
        addPresetBand (layout, offsetof (LorimetPreset, channels) + c * sizeof (LorimetPresetChannel), lGainIndex + (int) c * channelStride);

    // A link goes at once and comes only at the end of a glide; the selectors switch half-way.
    layout.presetFields.push_back ({ (int) offsetof (LorimetPreset, link), linkIndex, true, { -1, -1 }, true });
    addPresetGlobals<L, LorimetPreset> (layout, leftCenterAgitIndex, true);

    for (size_t c = 0; c < 2; ++c)
        addBankBand (layout, offsetof (LorimetPresetBank, channels) + c * sizeof (LorimetBankChannel));

    addBankGlobals<L, LorimetPresetBank> (layout);
    return layout;
}

//==============================================================================
void Lorimet::initialiseBank (LorimetPresetBank& bank)
{
    bank = LorimetPresetBank();
    bank.layoutVersion = 1;

    for (int c = 0; c < 2; ++c)
        setBand (bank.channels[c], LorimetFactoryPresets::band (0, c));

    bank.interSpeed = getParameterDefault (interSpeedIndex);
    bank.mix = 1.0f;
    std::strncpy (bank.name, "Init Lorimet Stereo", sizeof (bank.name) - 1);
    resetSyncRecordsForLayout (bank.syncRecords);
}

void Lorimet::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<LorimetPreset> (record);

    for (int c = 0; c < 2; ++c)
        setBand (p.channels[c], LorimetFactoryPresets::band (preset, c));

    p.mix = 1.0f;
    p.interSpeed = LorimetFactoryPresets::interSpeed (preset);
    resetSyncRecordsForLayout (p.syncRecords);
    writeRecord (record, p);
}

void Lorimet::resetLiveValues()
{
    for (int s = 0; s < numSelectors; ++s)
        setFrameworkRowValue (leftCenterAgitIndex + s, 0.0f);

    link = false;
    sideSwitches.reset();
    setFrameworkRowValue (loadSpeedIndex, 0.0f);
    setFrameworkRowValue (presetIndex, 0.0f);

    for (int c = 0; c < 2; ++c)
    {
        const auto band = LorimetFactoryPresets::band (0, c);
        channels[(size_t) c].reset (band.high, band.low, band.gain, band.reject);
    }

    setFrameworkRowValue (interSpeedIndex, getParameterDefault (interSpeedIndex));
    float rate = 1.0f;
    valueToInterpolationRate (getParameterDefault (interSpeedIndex), rate);
    interpolationRate = rate;
    path.reset (400.0f);
}

uint8_t* Lorimet::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* Lorimet::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Lorimet::capturePresetValues (uint8_t* record)
{
    // Runs with the glide records locked: members only, no setter.
    auto p = readRecord<LorimetPreset> (record);

    for (int c = 0; c < 2; ++c)
        setBand (p.channels[c], channels[(size_t) c]);

    p.link = link ? 1 : 0;
    captureGlobals (p, mix, agitationAmounts, agitationSpeeds, agitationSwitch, liveSelectors<L> (*this));

    std::memcpy (p.syncRecords, syncRecords.data(), sizeof (p.syncRecords));
    writeRecord (record, p);
}

void Lorimet::applyPresetValues (const uint8_t* record)
{
    const auto p = readRecord<LorimetPreset> (record);
    // The left band, the link, the right band: a linked preset brings each
    // channel's own band, as the link does not cross a value set.
    for (const auto& [index, value] : bandValues (p.channels[0], lGainIndex))
        setParameterValue (index, finite (value));

    setParameterValue (linkIndex, p.link != 0 ? 1.0f : 0.0f);

    for (const auto& [index, value] : bandValues (p.channels[1], rGainIndex))
        setParameterValue (index, finite (value));

    for (const auto& [index, value] : globalValues<L> (p))
        setParameterValue (index, finite (value));

    for (int s = 0; s < numSelectors; ++s)
        setParameterValue (leftCenterAgitIndex + s, finite (p.selectors[s]));

    // A preset's mix is there at once, not ramped.
    path.placeSmoothedMix (LorimetParams::liftZero (mix));
}

void Lorimet::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = readRecord<LorimetPresetBank> (bytes);
    LorimetPreset values;

    for (int c = 0; c < 2; ++c)
        setBand (values.channels[c], bank.channels[c]);

    values.link = bank.link;
    copyGlobals (bank, values);

    applyPresetRecord (reinterpret_cast<const uint8_t*> (&values));
    setParameterValue (interSpeedIndex, finite (bank.interSpeed));
    setParameterValue (loadSpeedIndex, bank.loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, finite (bank.agitationSwitch));

    if (getPresetBankData (currentBank) == bytes)
        for (int c = 0; c < 2; ++c)
            keepCentreAndWidth (currentBankOf (presetBanks).channels[c], bank.channels[c]);
}

bool Lorimet::checkPresetRecord (uint8_t* record)
{
    auto p = readRecord<LorimetPreset> (record);

    for (auto& c : p.channels)
        LorimetRecords::normaliseSwitch (c.reject, c.padding);

    LorimetRecords::normaliseSwitch (p.link, p.linkPadding);
    writeRecord (record, p);
    return true;
}

bool Lorimet::checkBankRecord (uint8_t* bytes)
{
    auto bank = readRecord<LorimetPresetBank> (bytes);

    for (auto& c : bank.channels)
        LorimetRecords::normaliseSwitch (c.reject, c.padding);

    LorimetRecords::normaliseSwitch (bank.link, bank.linkPadding);

    // The head only: the presets were checked one by one.
    std::memcpy (bytes, &bank, offsetof (LorimetPresetBank, presets));
    return true;
}

void Lorimet::bankFromChunkOrder (uint8_t* bank, const ChunkCursor& cursor)
{
    // The switch bytes of the presets are single bytes in either byte order,
    // although the framework sees them as words.
    constexpr auto reject = offsetof (LorimetPreset, channels) + offsetof (LorimetPresetChannel, reject);
    LorimetRecords::keepingSwitchBytes (bank + offsetof (LorimetPresetBank, presets), sizeof (LorimetPreset), { reject, reject + sizeof (LorimetPresetChannel), offsetof (LorimetPreset, link) }, [&]
                                        { MyEffect::bankFromChunkOrder (bank, cursor); });
}

//==============================================================================
void Lorimet::randomiseGlideTarget (int preset, uint8_t* record)
{
    auto target = readRecord<LorimetPreset> (record);
    drawRandomPreset (preset, target);
    writeRecord (record, target);
}

void Lorimet::savePreset (int preset, int mode)
{
    if (preset >= 0 && preset < 16)
    {
        setFrameworkRowValue (presetIndex, (float) preset / 15.0f);
        presetLoaded = true;
        setParameterChanged (presetIndex, true);
    }

    MyEffect::savePreset (preset, mode);
}

void Lorimet::drawRandomPreset (int preset, LorimetPreset& target)
{
    // Left centre, left bandwidth, then the right channel's.
    for (auto& c : target.channels)
        LorimetRecords::drawRandomBand (c, preset, getRandom());
}
