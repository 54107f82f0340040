// The banks and presets of the moving-source effect: their layout as the
// framework sees it, the bank set-up, the factory presets, the random
// presets 14 and 15, the glide tick and the bank switch.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <utility>

#include "Dravik.h"
#include "DravikParams.h"
#include "dsp/SignalHelpers.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace
{
// The parameters whose sync records the super-slider takes from the nearer preset.
constexpr int superSliderSyncParameters[] = { Dravik::circleFrequencyIndex, Dravik::followingTimeIndex, Dravik::agitation1SpeedIndex, Dravik::agitation2SpeedIndex, Dravik::agitation3SpeedIndex, Dravik::agitation4SpeedIndex };

// The motion words of both records, with their parameters, in the order in
// which recalls apply them.
const std::pair<size_t, int> motionWords[] = {
    { offsetof (DravikMotionFields, amplitudeVariation), Dravik::amplitudeVariationIndex },
    { offsetof (DravikMotionFields, dravikVariation), Dravik::dravikVariationIndex },
    { offsetof (DravikMotionFields, followingTime), Dravik::followingTimeIndex },
    { offsetof (DravikMotionFields, circleAmplitude), Dravik::circleAmplitudeIndex },
    { offsetof (DravikMotionFields, circleFrequency), Dravik::circleFrequencyIndex },
    { offsetof (DravikMotionFields, xPos), Dravik::xPosIndex },
    { offsetof (DravikMotionFields, yPos), Dravik::yPosIndex },
    { offsetof (DravikMotionFields, separation), Dravik::separationIndex },
    { offsetof (DravikMotionFields, phase), Dravik::phaseIndex },
    { offsetof (DravikMotionFields, gain), Dravik::gainIndex },
};

// The agitation words after the motion and the mix: the amplitudes, the
// speeds, then the switch.
const std::pair<size_t, int> agitationWords[] = {
    { offsetof (DravikAgitationFields, amplitude1), Dravik::agitation1AmplIndex },
    { offsetof (DravikAgitationFields, amplitudes) + 0, Dravik::agitation2AmplIndex },
    { offsetof (DravikAgitationFields, amplitudes) + 4, Dravik::agitation3AmplIndex },
    { offsetof (DravikAgitationFields, amplitudes) + 8, Dravik::agitation4AmplIndex },
    { offsetof (DravikAgitationFields, speed1), Dravik::agitation1SpeedIndex },
    { offsetof (DravikAgitationFields, speeds) + 0, Dravik::agitation2SpeedIndex },
    { offsetof (DravikAgitationFields, speeds) + 4, Dravik::agitation3SpeedIndex },
    { offsetof (DravikAgitationFields, speeds) + 8, Dravik::agitation4SpeedIndex },
    { offsetof (DravikAgitationFields, switchValue), Dravik::agitationIndex },
};

// One factory row, as texts of the parameters' own units.
struct FactoryRow
{
    const char* xPos;
    const char* yPos;
    const char* amplitudeVariation;
    const char* dravikVariation;
    const char* followingTime;
    const char* circleAmplitude;
    const char* circleFrequency;
    const char* gain;
    const char* interSpeed; // seconds × 30 of the glide time's value
};

constexpr FactoryRow factoryRows[16] = {
    { "   0", "   0", "  10", "  50", "   1", "   0", "   1", "   0", "2" },
    { "-0.61", "   0", "  25", "  50", " 1.5", "   0", "   1", "   0", "2" },
    { " 0.61", "   0", "  25", "  50", " 1.5", "   0", "   1", "   0", "2" },
    { "   0", " 0.7", "  25", "  50", " 1.5", "   0", "   1", "   0", "2" },
    { "   0", "0.27", "  25", "  50", "   1", "  50", "   1", "   0", "2" },
    { "   0", "0.27", "  15", "  35", "   1", "  33", " 100", "   0", "2" },
    { "   0", " 0.2", "  10", "  10", "   1", "  43", "   6", "   0", "2" },
    { " 0.79", "-0.29", "   0", " 100", "  10", "1.17", "1.28", "   0", "2" },
    { " 0.06", "-0.11", "   0", " 100", "   0", "1.17", "  82", "   0", "2" },
    { " 0.42", "0.36", "   0", " 100", "0.82", "  17", "-100", "   0", "2" },
    { "   0", "   1", "  70", "  80", " 0.1", "  98", "-0.07", "   0", "2" },
    { " 0.08", "   1", "   0", " 100", " 0.1", "  82", "   9", "   0", "2" },
    { " 0.42", "0.36", "   7", "1.17", " 0.8", "  40", "   6", "   0", "2" },
    { " 0.06", "-0.11", "   0", " 100", "   0", "  13", "  50", "   0", "2" },
    { " 0.04", "   0", "   0", " 100", "0.57", "  58", "   7", "   0", "2" },
    { " 0.04", "   0", "   0", " 100", " 3.7", "  50", " 1.6", "   0", "2" },
};

// The motion values of factory row k.
DravikMotionFields readFactoryRow (int k)
{
    const auto& row = factoryRows[juce::jlimit (0, 15, k)];
    DravikMotionFields m;
    m.xPos = DravikParams::textToPosition (row.xPos);
    m.yPos = DravikParams::textToPosition (row.yPos);
    m.amplitudeVariation = DravikParams::textToAmount (row.amplitudeVariation);
    m.dravikVariation = DravikParams::textToAmount (row.dravikVariation);
    m.followingTime = DravikParams::textToFollowingTime (row.followingTime);
    m.circleAmplitude = DravikParams::textToAmount (row.circleAmplitude);
    m.circleFrequency = DravikParams::textToCircleFrequency (row.circleFrequency);
    m.separation = 0.5f;
    m.phase = 0.5f;
    m.gain = DravikParams::textToOutputGain (row.gain);

    // "-100" Hz lies a rounding error below 0.
    for (auto* v : { &m.xPos, &m.yPos, &m.amplitudeVariation, &m.dravikVariation, &m.circleAmplitude, &m.circleFrequency })
        *v = clampValue (0.0f, 1.0f, *v);

    return m;
}

float factoryInterSpeed (int k)
{
    return parseFloat (factoryRows[juce::jlimit (0, 15, k)].interSpeed) / 30.0f;
}

// Values that are not finite are never stored on purpose; they apply as 0.
float finite (float v)
{
    return std::isfinite (v) ? v : 0.0f;
}

} // namespace

//==============================================================================
PresetLayout Dravik::makePresetLayout (const ParameterRows& rows)
{
    PresetLayout layout;

    auto presetField = [&layout] (size_t offset, int parameter, bool switchLike)
    { layout.presetFields.push_back ({ (int) offset, parameter, switchLike, { -1, -1 } }); };
    auto bankWord = [&layout] (size_t offset)
    { layout.bankFields.push_back ({ (int) offset, -1 }); };

    for (const auto& [offset, parameter] : motionWords)
        presetField (offsetof (DravikPreset, motion) + offset, parameter, false);

    presetField (offsetof (DravikPreset, mix), mixIndex, false);

    for (const auto& [offset, parameter] : agitationWords)
        presetField (offsetof (DravikPreset, agitation) + offset, parameter, false);

    // The selectors switch halfway through a glide and come from the nearer
    // preset of the super-slider.
    for (int s = 0; s < numSelectors; ++s)
        presetField (offsetof (DravikPreset, agitation) + offsetof (DravikAgitationFields, selectors) + 4 * (size_t) s, gainAgitIndex + s, true);

    layout.presetSyncOffset = (int) offsetof (DravikPreset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (DravikPreset, interSpeed);
    layout.factoryPresetsHoldInterSpeed = true;

    // Every float of the bank head, for the framework's range checks and
    // byte order; applyBankValues applies them.
    for (const auto& entry : motionWords)
        bankWord (offsetof (DravikPresetBank, motion) + entry.first);

    bankWord (offsetof (DravikPresetBank, superSlider));
    bankWord (offsetof (DravikPresetBank, interSpeed));
    bankWord (offsetof (DravikPresetBank, mix));

    for (const auto& entry : agitationWords)
        bankWord (offsetof (DravikPresetBank, agitation) + entry.first);

    for (int s = 0; s < numSelectors; ++s)
        bankWord (offsetof (DravikPresetBank, agitation) + offsetof (DravikAgitationFields, selectors) + 4 * (size_t) s);

    layout.bankSlotsOffset = (int) offsetof (DravikPresetBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (DravikPresetBank, superSlider);
    layout.bankSyncOffset = (int) offsetof (DravikPresetBank, syncRecords);
    layout.bankLoadSpeedOffset = (int) offsetof (DravikPresetBank, loadSpeed);
    layout.syncableParameters = rows.syncableRows();
    layout.superSliderSyncParameters.assign (std::begin (superSliderSyncParameters), std::end (superSliderSyncParameters));
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.randomPresets = true;
    return layout;
}

//==============================================================================
void Dravik::initialiseBank (DravikPresetBank& bank)
{
    DravikPresetBank fresh;
    fresh.motion = readFactoryRow (0);
    fresh.interSpeed = getParameterDefault (interSpeedIndex);
    fresh.mix = 1.0f;
    std::strncpy (fresh.name, "Init DravikStereo", sizeof (fresh.name) - 1);
    resetSyncRecordsForLayout (fresh.syncRecords);

    // Everything but the stored presets.
    std::memcpy (static_cast<void*> (&bank), &fresh, offsetof (DravikPresetBank, presets));
    std::memcpy (bank.name, fresh.name, sizeof (bank.name));
    bank.editorWidth = bank.editorHeight = 0;
}

void Dravik::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<DravikPreset> (record);
    p.motion = readFactoryRow (preset);
    p.mix = 1.0f;
    p.interSpeed = factoryInterSpeed (preset);
    resetSyncRecordsForLayout (p.syncRecords);
    writeRecord (record, p);
}

uint8_t* Dravik::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* Dravik::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Dravik::applyPresetValues (const uint8_t* record)
{
    // The time and the rate take their sync switches before their values.
    setParameterSyncOn (followingTimeIndex, isSyncOn (followingTimeIndex));
    setParameterSyncOn (circleFrequencyIndex, isSyncOn (circleFrequencyIndex));
    MyEffect::applyPresetValues (record);
}

void Dravik::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = readRecord<DravikPresetBank> (bytes);

    DravikPreset values;
    values.motion = bank.motion;
    values.mix = bank.mix;
    values.agitation = bank.agitation;
    applyPresetRecord (reinterpret_cast<const uint8_t*> (&values));

    setParameterValue (interSpeedIndex, finite (bank.interSpeed));
    setParameterValue (loadSpeedIndex, bank.loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, finite (bank.agitation.switchValue));
}

//==============================================================================
void Dravik::makeGlideTarget (int preset, const uint8_t* from, uint8_t* to)
{
    // A random preset that the user stored is recalled like any other.
    if (! isRandomPresetRecall (preset))
    {
        MyEffect::makeGlideTarget (preset, from, to);
        return;
    }

    auto target = readRecord<DravikPreset> (from);
    drawRandomPreset (preset, target);
    writeRecord (to, target);
}

void Dravik::drawRandomPreset (int preset, DravikPreset& record)
{
    if (preset != 14 && preset != 15)
        return;

    auto& random = getRandom();
    auto& m = record.motion;

    // Preset 14 steps a little from the values held, preset 15 draws anew;
    // Mix, Gain and the agitation stay.
    for (auto* v : { &m.xPos, &m.yPos, &m.amplitudeVariation, &m.dravikVariation, &m.followingTime, &m.circleAmplitude, &m.circleFrequency, &m.separation, &m.phase })
        *v = preset == 14 ? clampValue (0.0f, 1.0f, *v + 0.1f * randomCentred (random)) : randomUnit (random);
}
