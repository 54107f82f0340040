// The banks and presets of the one-channel spectral equaliser: their layout
// as the framework sees it, the bank set-up, the factory curves (the
// two-channel effect's), the random presets 14 and 15 and what a preset, a
// glide step or a bank applies.

#include <cstddef>
#include <cstring>
#include <iterator>

#include "SefrinFactoryCurves.h"
#include "SefrinMono.h"
#include "SefrinRecords.h"
#include "SefrinRows.h"
#include "presets/PresetMixing.h"

namespace
{
using M = SefrinMono;
using Preset = SefrinMonoPreset;
using Bank = SefrinMonoPresetBank;
using SefrinRecords::unit;

// The rows after the bands, in the order a preset applies them.
const std::vector<SefrinRecords::Global>& globals()
{
    static const auto g = SefrinRecords::globalsOf<M, Preset, Bank> (M::gainsAgitIndex, 2);
    return g;
}
} // namespace

//==============================================================================
PresetLayout SefrinMono::makePresetLayout (const ParameterRows& rows)
{
    PresetLayout layout;

    // The word that factory presets hold 0.5 in, kept as a word of its own.
    layout.presetFields.push_back ({ (int) offsetof (Preset, unused), -1, false, { -1, -1 } });
    layout.presetFields.push_back ({ (int) offsetof (Preset, level), levelIndex, false, { -1, -1 } });

    for (int j = 0; j < numBands; ++j)
        layout.presetFields.push_back ({ (int) (offsetof (Preset, bands) + 4 * (size_t) j), firstBandIndex + j, false, { -1, -1 } });

    // Every float of a bank's head, for the framework's range checks and
    // byte order; applyBankValues applies them.
    for (auto offset : { offsetof (Bank, superSlider), offsetof (Bank, interSpeed), offsetof (Bank, frameSize), offsetof (Bank, level) })
        layout.bankFields.push_back ({ (int) offset, -1 });

    for (int j = 0; j < numBands; ++j)
        layout.bankFields.push_back ({ (int) (offsetof (Bank, bands) + 4 * (size_t) j), -1 });

    // The selectors switch half-way.
    SefrinRecords::addGlobalFields (layout, globals());
    SefrinRecords::addRecordParts<M, Preset, Bank> (layout, rows);
    return layout;
}

//==============================================================================
void SefrinMono::initialiseBank (SefrinMonoPresetBank& bank)
{
    bank = SefrinMonoPresetBank();
    bank.interSpeed = getParameterDefault (interSpeedIndex);
    bank.frameSize = getParameterDefault (frameSizeIndex);
    bank.level = SefrinParams::unityLevelValue;
    std::fill (std::begin (bank.bands), std::end (bank.bands), SefrinParams::unityBandValue());
    std::strncpy (bank.name, "Init Sefrinize", sizeof (bank.name) - 1);
    resetSyncRecordsForLayout (bank.syncRecords);
}

void SefrinMono::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<SefrinMonoPreset> (record);
    p.unused = 0.5f;
    p.level = SefrinParams::unityLevelValue;

    for (int j = 0; j < numBands; ++j)
        p.bands[j] = SefrinFactoryCurves::bandValue (preset, j);

    p.interSpeed = getParameterDefault (interSpeedIndex);
    resetSyncRecordsForLayout (p.syncRecords);
    writeRecord (record, p);
}

void SefrinMono::resetLiveValues()
{
    setFrameworkRowValue (gainsAgitIndex, 0.0f);
    setFrameworkRowValue (levelAgitIndex, 0.0f);
    frameSize = getParameterDefault (frameSizeIndex);
    setFrameworkRowValue (loadSpeedIndex, 0.0f);
    setFrameworkRowValue (presetIndex, 0.0f);
    setFrameworkRowValue (interSpeedIndex, getParameterDefault (interSpeedIndex));

    for (int b = 0; b < numBands; ++b)
    {
        bandValues[(size_t) b] = SefrinParams::unityBandValue();
        engine.setBandGain (b, SefrinParams::unityBandValue());
    }

    level = SefrinParams::unityLevelValue;
    engine.setLevel (0, SefrinParams::unityLevelValue);
    selectedBand = 0;
}

uint8_t* SefrinMono::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* SefrinMono::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void SefrinMono::applyPresetValues (const uint8_t* record)
{
    // The level and bands go straight to the engine and the bank: a preset
    // selects no band and restarts no agitation.
    const auto p = readRecord<SefrinMonoPreset> (record);
    setLevel (unit (p.level));

    for (int j = 0; j < numBands; ++j)
        setBand (j, unit (p.bands[j]));

    SefrinRecords::applyGlobals (*this, globals(), record);
}

void SefrinMono::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = readRecord<SefrinMonoPresetBank> (bytes);
    SefrinMonoPreset values;
    values.level = bank.level;
    std::copy (std::begin (bank.bands), std::end (bank.bands), values.bands);

    auto* to = reinterpret_cast<uint8_t*> (&values);
    SefrinRecords::copyGlobalsToPreset (globals(), bytes, to);
    applyPresetRecord (to);

    // Every program change restarts the frames at 4096 points; the bank's
    // frame size value is not taken.
    setParameterValue (frameSizeIndex, getParameterDefault (frameSizeIndex));
    setParameterValue (interSpeedIndex, unit (bank.interSpeed));
    setParameterValue (loadSpeedIndex, bank.loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, unit (bank.agitationSwitch));
}

//==============================================================================
void SefrinMono::randomiseGlideTarget (int preset, uint8_t* record)
{
    auto target = readRecord<SefrinMonoPreset> (record);
    randomisePresetBands (preset, target);
    writeRecord (record, target);
}

void SefrinMono::randomisePresetBands (int preset, SefrinMonoPreset& target)
{
    SefrinRows::drawRandomBands (target.bands, numBands, preset, getRandom());
}
