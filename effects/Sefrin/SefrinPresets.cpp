// The banks and presets of the two-channel spectral equaliser: their layout
// as the framework sees it, the bank set-up, the factory curves, the random
// presets 14 and 15 and what a preset, a glide step or a bank applies.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "Sefrin.h"
#include "SefrinFactoryCurves.h"
#include "SefrinRecords.h"
#include "SefrinRows.h"
#include "presets/PresetMixing.h"

namespace
{
using S = Sefrin;
using Preset = SefrinPreset;
using Bank = SefrinPresetBank;
using SefrinRecords::unit;

// The rows after the bands, in the order a preset applies them.
const std::vector<SefrinRecords::Global>& globals()
{
    static const auto g = SefrinRecords::globalsOf<S, Preset, Bank> (S::leftGainsAgitIndex, 4);
    return g;
}
} // namespace

//==============================================================================
PresetLayout Sefrin::makePresetLayout (const ParameterRows& rows)
{
    PresetLayout layout;
    const auto field = [&layout] (size_t offset, int parameter, bool switchLike)
    { layout.presetFields.push_back ({ (int) offset, parameter, switchLike, { -1, -1 } }); };
    const auto bankWord = [&layout] (size_t offset)
    { layout.bankFields.push_back ({ (int) offset, -1 }); };

    // The word that factory presets hold 0.5 in, kept as a word of its own.
    field (offsetof (Preset, unused), -1, false);
    field (offsetof (Preset, leftLevel), leftLevelIndex, false);
    field (offsetof (Preset, rightLevel), rightLevelIndex, false);

    for (int j = 0; j < numBands; ++j)
        field (offsetof (Preset, leftBands) + 4 * (size_t) j, firstLeftBandIndex + j, false);

    for (int j = 0; j < numBands; ++j)
        field (offsetof (Preset, rightBands) + 4 * (size_t) j, firstRightBandIndex + j, false);

    // A link goes at once and comes only at the end of a glide, a byte in its word.
    layout.presetFields.push_back ({ (int) offsetof (Preset, link), linkIndex, false, { -1, -1 }, true, true });

    // Every float of a bank's head, for the framework's range checks and
    // byte order; applyBankValues applies them.
    for (auto offset : { offsetof (Bank, superSlider), offsetof (Bank, interSpeed), offsetof (Bank, frameSize), offsetof (Bank, leftLevel), offsetof (Bank, rightLevel) })
        bankWord (offset);

    for (int j = 0; j < 2 * numBands; ++j)
        bankWord (offsetof (Bank, leftBands) + 4 * (size_t) j);

    // The selectors switch half-way.
    SefrinRecords::addGlobalFields (layout, globals());
    SefrinRecords::addRecordParts<S, Preset, Bank> (layout, rows);
    layout.bankLoadSpeedSharesItsWord = true; // the Link byte follows it
    return layout;
}

//==============================================================================
void Sefrin::initialiseBank (SefrinPresetBank& bank)
{
    bank = SefrinPresetBank();
    bank.interSpeed = getParameterDefault (interSpeedIndex);
    bank.frameSize = getParameterDefault (frameSizeIndex);
    bank.leftLevel = bank.rightLevel = SefrinParams::unityLevelValue;
    std::fill (std::begin (bank.leftBands), std::end (bank.leftBands), SefrinParams::unityBandValue());
    std::fill (std::begin (bank.rightBands), std::end (bank.rightBands), SefrinParams::unityBandValue());
    std::strncpy (bank.name, "Init Sefrinize", sizeof (bank.name) - 1);
    resetSyncRecordsForLayout (bank.syncRecords);
}

void Sefrin::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<SefrinPreset> (record);
    p.unused = 0.5f;
    p.leftLevel = p.rightLevel = SefrinParams::unityLevelValue;

    for (int j = 0; j < numBands; ++j)
        p.leftBands[j] = p.rightBands[j] = SefrinFactoryCurves::bandValue (preset, j);

    p.interSpeed = getParameterDefault (interSpeedIndex);
    resetSyncRecordsForLayout (p.syncRecords);
    writeRecord (record, p);
}

void Sefrin::resetLiveValues()
{
    for (int s = leftGainsAgitIndex; s <= rightLevelAgitIndex; ++s)
        setFrameworkRowValue (s, 0.0f);

    link = false;
    sideSwitches.reset();
    frameSize = getParameterDefault (frameSizeIndex);
    setFrameworkRowValue (loadSpeedIndex, 0.0f);
    setFrameworkRowValue (presetIndex, 0.0f);
    setFrameworkRowValue (interSpeedIndex, getParameterDefault (interSpeedIndex));

    for (int b = 0; b < 2 * numBands; ++b)
    {
        bandValues[(size_t) b] = SefrinParams::unityBandValue();
        engine.setBandGain (b, SefrinParams::unityBandValue());
    }

    for (int side = 0; side < 2; ++side)
    {
        levels[(size_t) side] = SefrinParams::unityLevelValue;
        engine.setLevel (side, SefrinParams::unityLevelValue);
        selectedBands[(size_t) side] = 0;
    }
}

uint8_t* Sefrin::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* Sefrin::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Sefrin::applyPresetValues (const uint8_t* record)
{
    // The levels and bands go straight to the engine and the bank: a preset
    // selects no band and restarts no agitation, and each side takes its
    // own values, linked or not.
    const auto p = readRecord<SefrinPreset> (record);
    auto& bank = getCurrentBankRecord();

    setLevel (0, unit (p.leftLevel));
    setLevel (1, unit (p.rightLevel));

    for (int j = 0; j < numBands; ++j)
    {
        const float values[] = { unit (p.leftBands[j]), unit (p.rightBands[j]) };

        for (int side = 0; side < 2; ++side)
        {
            bandValues[(size_t) (side * numBands + j)] = values[side];
            engine.setBandGain (side * numBands + j, values[side]);
        }

        bank.leftBands[j] = values[0];
        bank.rightBands[j] = values[1];
    }

    SefrinRecords::applyGlobals (*this, globals(), record);

    link = p.link != 0;
    bank.link = link ? 1 : 0;
}

void Sefrin::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = readRecord<SefrinPresetBank> (bytes);
    SefrinPreset values;
    values.leftLevel = bank.leftLevel;
    values.rightLevel = bank.rightLevel;
    std::copy (std::begin (bank.leftBands), std::end (bank.leftBands), values.leftBands);
    std::copy (std::begin (bank.rightBands), std::end (bank.rightBands), values.rightBands);
    values.link = bank.link != 0 ? 1 : 0;

    auto* to = reinterpret_cast<uint8_t*> (&values);

    SefrinRecords::copyGlobalsToPreset (globals(), bytes, to);

    applyPresetRecord (to);

    // The frame size's value is the bank's; the frames need no restart.
    frameSize = unit (bank.frameSize);
    setParameterValue (interSpeedIndex, unit (bank.interSpeed));
    setParameterValue (loadSpeedIndex, bank.loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, unit (bank.agitationSwitch));
}

bool Sefrin::checkBankRecord (uint8_t* bytes)
{
    // The Link byte beside LoadSpeed, which the framework checked.
    auto* link = bytes + offsetof (SefrinPresetBank, link);
    link[0] = link[0] != 0 ? 1 : 0;
    link[1] = link[2] = 0;
    return true;
}

//==============================================================================
void Sefrin::randomiseGlideTarget (int preset, uint8_t* record)
{
    auto target = readRecord<SefrinPreset> (record);
    randomisePresetBands (preset, target);
    writeRecord (record, target);
}

void Sefrin::randomisePresetBands (int preset, SefrinPreset& target)
{
    SefrinRows::drawRandomBands (target.leftBands, numBands, preset, getRandom());
    SefrinRows::drawRandomBands (target.rightBands, numBands, preset, getRandom());

    // Linked sides stay alike.
    if (target.link != 0)
        std::copy (std::begin (target.leftBands), std::end (target.leftBands), target.rightBands);
}
