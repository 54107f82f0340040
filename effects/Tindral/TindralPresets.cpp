// The banks and presets of the frequency remapper: their layout as the
// framework sees it, the bank set-up, the factory presets, and the values
// (the curve among them) that a preset, a glide step, the super-slider or a
// bank switch applies.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "Tindral.h"
#include "dsp/SignalHelpers.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace
{
using T = Tindral;
using Bank = TindralPresetBank;

// The rows whose sync records the super-slider takes from the nearer preset.
constexpr int superSliderSyncRows[] = { T::agitation1SpeedIndex, T::agitation2SpeedIndex, T::agitation3SpeedIndex, T::agitation4SpeedIndex };

// One factory preset as texts: "Bands" 1 … 6, mix and smoothing in per
// cent, the gain in decibels, "Scale" 1 … 3, "Interpolation" 1 … 2, and the
// points as (input, output).
struct FactoryRow
{
    const char* bands;
    const char* mix;
    const char* gain;
    const char* smooth;
    const char* scale;
    const char* interpolation;
    int count;
    const char* points[8][2];
};

constexpr FactoryRow factoryRows[16] = {
    { "4", "100", "0", "0", "1", "1", 2, { { "0", "0" }, { "1", "1" } } },
    { "4", "100", "0", "0", "1", "1", 5, { { "0", "0" }, { ".25", ".25" }, { ".5", ".5" }, { ".75", ".75" }, { "1", "1" } } },
    { "4", "100", "0", "0", "1", "1", 8, { { "0", "0" }, { ".14", ".14" }, { ".28", ".28" }, { ".43", ".43" }, { ".57", ".57" }, { ".71", ".71" }, { ".85", ".85" }, { "1", "1" } } },
    { "4", "100", "0", "0", "1", "1", 2, { { "0", "1" }, { "1", "0" } } },
    { "4", "100", "0", "0", "1", "1", 5, { { "0", "1" }, { ".25", ".75" }, { ".5", ".5" }, { ".75", ".25" }, { "1", "0" } } },
    { "4", "100", "0", "0", "1", "1", 8, { { "0", "1" }, { ".14", ".85" }, { ".28", ".71" }, { ".43", ".57" }, { ".57", ".43" }, { ".71", ".28" }, { ".85", ".14" }, { "1", "0" } } },
    { "4", "100", "0", "20", "3", "2", 4, { { "0", ".15" }, { ".33", ".85" }, { ".66", "0" }, { "1", "1" } } },
    { "6", "100", "0", "20", "3", "2", 4, { { "0", ".15" }, { ".33", ".85" }, { ".66", "0" }, { "1", "1" } } },
    { "4", "100", "0", "10", "1", "1", 3, { { "0", "0" }, { ".06", ".06" }, { ".53", "1" } } },
    { "4", "100", "0", "10", "1", "1", 3, { { "0", "0" }, { ".06", ".06" }, { "1", ".53" } } },
    { "6", "100", "0", "10", "3", "1", 3, { { "0", "0" }, { ".06", ".06" }, { "1", ".53" } } },
    { "4", "100", "0", "10", "1", "1", 4, { { "0", "0" }, { ".1", ".2" }, { ".1065", ".1065" }, { "1", "1" } } },
    { "4", "100", "0", "10", "1", "1", 4, { { "0", "0" }, { ".2", ".4" }, { ".2065", ".2065" }, { "1", "1" } } },
    { "4", "100", "0", "10", "3", "1", 2, { { "0", ".5" }, { "1", ".4" } } },
    { "4", "100", "0", "0", "1", "1", 2, { { "0", "0" }, { "1", "1" } } },
    { "4", "100", "0", "0", "1", "1", 2, { { "0", "0" }, { "1", "1" } } },
};

constexpr auto fillerPoint = TindralPoints::filler;

float clamp01 (float v)
{
    return clampValue (0.0f, 1.0f, v);
}

int indexOfText (const char* text)
{
    return (int) parseFloat (text);
}

// A record's point count as a curve takes it.
int pointCountOf (int32_t count)
{
    return juce::jlimit (2, TindralCurve::maxPoints, (int) count);
}
} // namespace

//==============================================================================
PresetLayout Tindral::makePresetLayout (const ParameterRows& rows)
{
    PresetLayout layout;

    auto field = [] (size_t offset, int row, bool switchLike = false)
    { return PresetField { (int) offset, row, switchLike, { -1, -1 } }; };
    auto agitationWord = [] (size_t offset)
    { return offsetof (TindralPreset, agitation) + offset; };

    // The values that glides and the super-slider mix; "Quality" is stored
    // but neither mixed nor applied, so no row stands for its word. The
    // selectors switch halfway, as a mix of two generators means neither.
    layout.presetFields = {
        field (offsetof (TindralPreset, smooth), smoothIndex),
        field (offsetof (TindralPreset, gain), gainIndex),
        field (offsetof (TindralPreset, mix), mixIndex),
        field (offsetof (TindralPreset, scale), scaleIndex),
        field (offsetof (TindralPreset, interpolation), interpolationIndex),
        field (offsetof (TindralPreset, bands), bandsIndex),
        field (agitationWord (offsetof (TindralPresetAgitation, amplitude1)), agitation1AmplIndex),
        field (agitationWord (offsetof (TindralPresetAgitation, speed1)), agitation1SpeedIndex),
    };

    for (int g = 0; g < 3; ++g)
        layout.presetFields.push_back (field (agitationWord (offsetof (TindralPresetAgitation, amplitudes) + 4 * (size_t) g), agitation2AmplIndex + g));

    for (int g = 0; g < 3; ++g)
        layout.presetFields.push_back (field (agitationWord (offsetof (TindralPresetAgitation, speeds) + 4 * (size_t) g), agitation2SpeedIndex + g));

    layout.presetFields.push_back (field (agitationWord (offsetof (TindralPresetAgitation, switchValue)), agitationIndex));

    for (int s = 0; s < 4; ++s)
        layout.presetFields.push_back (field (agitationWord (offsetof (TindralPresetAgitation, selectors) + 4 * (size_t) s), gainAgitIndex + s, true));

    layout.presetSyncOffset = (int) offsetof (TindralPreset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (TindralPreset, interSpeed);
    layout.factoryPresetsHoldInterSpeed = true;

    // Every float of the bank head, for the framework's range checks and
    // byte order; applyBankValues applies them.
    for (auto offset : { offsetof (Bank, superSlider), offsetof (Bank, interSpeed), offsetof (Bank, bands), offsetof (Bank, smooth), offsetof (Bank, gain), offsetof (Bank, mix), offsetof (Bank, scale), offsetof (Bank, interpolation), offsetof (Bank, quality) })
        layout.bankFields.push_back ({ (int) offset, -1 });

    for (int w = 0; w < 9; ++w)
        layout.bankFields.push_back ({ (int) offsetof (Bank, agitationAmplitude1) + 4 * w, -1 });

    for (int s = 0; s < 4; ++s)
        layout.bankFields.push_back ({ (int) offsetof (Bank, selectors) + 4 * s, -1 });

    layout.bankSlotsOffset = (int) offsetof (Bank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (Bank, superSlider);
    layout.bankSyncOffset = (int) offsetof (Bank, syncRecords);
    layout.bankLoadSpeedOffset = (int) offsetof (Bank, loadSpeed);
    layout.syncableParameters = rows.syncableRows();
    layout.superSliderSyncParameters.assign (std::begin (superSliderSyncRows), std::end (superSliderSyncRows));
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.randomPresets = true;

    // The selected point's rows edit the curve that the glide moves.
    layout.glideEndingParameters = { inputFrequencyIndex, outputFrequencyIndex };
    return layout;
}

//==============================================================================
void Tindral::initialiseBank (TindralPresetBank& bank)
{
    // The presets are left as they are: the constructor fills them.
    auto fresh = std::make_unique<TindralPresetBank>();
    std::memcpy (fresh->presets, bank.presets, sizeof (bank.presets));

    fresh->marker = 1;
    fresh->interSpeed = getParameterDefault (interSpeedIndex);
    fresh->bands = 0.5f;
    fresh->gain = getParameterDefault (gainIndex);
    fresh->mix = getParameterDefault (mixIndex);
    fresh->quality = getParameterDefault (qualityIndex);
    fresh->points[0] = { 0.0f, 0.0f, 0 };

    for (int i = 1; i < maxPoints; ++i)
        fresh->points[i] = fillerPoint;

    std::strncpy (fresh->name, "Init Tindral", sizeof (fresh->name) - 1);
    resetSyncRecordsForLayout (fresh->syncRecords);

    std::memcpy (&bank, fresh.get(), sizeof (bank));
}

void Tindral::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<TindralPreset> (record);
    const auto& row = factoryRows[juce::jlimit (0, 15, preset)];

    p.bands = (float) (indexOfText (row.bands) - 1) / 5.0f;
    p.mix = textToPercent (row.mix);
    p.smooth = textToPercent (row.smooth);
    p.gain = textToStraightGain (row.gain);
    p.scale = (float) (indexOfText (row.scale) - 1) * 0.5f;
    p.interpolation = (float) (indexOfText (row.interpolation) - 1);
    p.interSpeed = getParameterDefault (interSpeedIndex);
    p.quality = 1.0f;
    p.pointCount = row.count;

    for (int i = 0; i < maxPoints; ++i)
        p.points[i] = i < row.count ? CurvePoint { parseFloat (row.points[i][1]), parseFloat (row.points[i][0]), 0 } : fillerPoint;

    // Every synchronisable row is marked, as in every table the framework
    // loads: the super-slider takes speeds' records from presets as they are.
    resetSyncRecordsForLayout (p.syncRecords);

    writeRecord (record, p);
}

uint8_t* Tindral::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* Tindral::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Tindral::capturePresetValues (uint8_t* record)
{
    MyEffect::capturePresetValues (record);

    // The curve, with the filler beyond its count, and "Quality".
    auto p = readRecord<TindralPreset> (record);
    const auto curve = getCurve();
    std::copy (curve.points.begin(), curve.points.end(), p.points);
    p.pointCount = curve.count;
    p.quality = quality;
    writeRecord (record, p);
}

void Tindral::applyPresetValues (const uint8_t* record)
{
    const auto p = readRecord<TindralPreset> (record);
    setLiveCurve (p.points, pointCountOf (p.pointCount));
    MyEffect::applyPresetValues (record);
}

void Tindral::completeMixedPreset (const uint8_t* from, const uint8_t* to, float e, uint8_t* mixed)
{
    auto* out = reinterpret_cast<CurvePoint*> (mixed + offsetof (TindralPreset, points));
    const auto* a = reinterpret_cast<const CurvePoint*> (from + offsetof (TindralPreset, points));
    const auto* b = reinterpret_cast<const CurvePoint*> (to + offsetof (TindralPreset, points));
    int32_t count;

    // A point the user moved during the glide wins, as edited values do;
    // the edit ends the glide after this step.
    if (interpolationEdits[(size_t) inputFrequencyIndex].load() != 0 || interpolationEdits[(size_t) outputFrequencyIndex].load() != 0)
    {
        const auto curve = getCurve();
        std::copy (curve.points.begin(), curve.points.end(), out);
        count = curve.count;
    }
    else
    {
        count = TindralPoints::blend (a, pointCountOf (readAt<int32_t> (from, offsetof (TindralPreset, pointCount))), b, pointCountOf (readAt<int32_t> (to, offsetof (TindralPreset, pointCount))), e, out);
    }

    writeAt<int32_t> (mixed, offsetof (TindralPreset, pointCount), count);
}

void Tindral::randomiseGlideTarget (int preset, uint8_t* record)
{
    // The record holds the current values, the live curve among them.
    auto p = readRecord<TindralPreset> (record);
    auto& random = getRandom();
    auto draw = [preset, &random] (float v)
    { return preset == 14 ? clamp01 (v + 0.1f * randomCentred (random)) : randomUnit (random); };

    p.smooth = draw (p.smooth);

    for (int i = 0; i < pointCountOf (p.pointCount); ++i)
        p.points[i].output = draw (p.points[i].output);

    writeRecord (record, p);
}

bool Tindral::checkPresetRecord (uint8_t* record)
{
    auto* p = reinterpret_cast<TindralPreset*> (record);
    return TindralPoints::check (p->points, p->pointCount);
}

bool Tindral::checkBankRecord (uint8_t* bytes)
{
    auto* bank = reinterpret_cast<TindralPresetBank*> (bytes);

    if (! TindralPoints::check (bank->points, bank->pointCount))
        return false;

    bank->selectedPoint = juce::jlimit (0, (int) bank->pointCount - 1, (int) bank->selectedPoint);
    return true;
}

//==============================================================================
void Tindral::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply a copy.
    const auto bank = std::make_unique<TindralPresetBank> (readRecord<TindralPresetBank> (bytes));

    setLiveCurve (bank->points, pointCountOf (bank->pointCount), bank->selectedPoint);

    const std::pair<int, float> values[] = {
        { smoothIndex, bank->smooth },
        { gainIndex, bank->gain },
        { mixIndex, bank->mix },
        { bandsIndex, bank->bands },
        { interSpeedIndex, bank->interSpeed },
        { scaleIndex, bank->scale },
        { interpolationIndex, bank->interpolation },
        { qualityIndex, bank->quality },
        { agitation1AmplIndex, bank->agitationAmplitude1 },
        { agitation2AmplIndex, bank->agitationAmplitudes[0] },
        { agitation3AmplIndex, bank->agitationAmplitudes[1] },
        { agitation4AmplIndex, bank->agitationAmplitudes[2] },
        { agitation1SpeedIndex, bank->agitationSpeed1 },
        { agitation2SpeedIndex, bank->agitationSpeeds[0] },
        { agitation3SpeedIndex, bank->agitationSpeeds[1] },
        { agitation4SpeedIndex, bank->agitationSpeeds[2] },
        { agitationIndex, bank->agitationSwitch },
        { gainAgitIndex, bank->selectors[0] },
        { mixAgitIndex, bank->selectors[1] },
        { smoothAgitIndex, bank->selectors[2] },
        { curveAgitIndex, bank->selectors[3] },
    };

    for (const auto& [index, value] : values)
        setParameterValue (index, clamp01 (value));

    setParameterValue (inputFrequencyIndex, liveCurve.getSelectedInput());
    setParameterValue (outputFrequencyIndex, liveCurve.getSelectedOutput());
    setParameterValue (loadSpeedIndex, bank->loadSpeed != 0 ? 1.0f : 0.0f);
}
