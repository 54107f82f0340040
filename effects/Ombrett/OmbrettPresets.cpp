// The bank and presets of the spectral drift effect: their layout as the
// framework sees it, the bank set-up, the factory presets and the order in
// which a program applies its values.

#include <cmath>
#include <cstddef>
#include <cstring>

#include "OmbrettParams.h"
#include "OmbrettStereo.h"
#include "dsp/SignalHelpers.h"
#include "presets/PresetMixing.h"
#include "values/SpectralValues.h"
#include "values/ValueHelpers.h"

namespace
{
using E = OmbrettStereo;
using P = OmbrettParams;

// One factory row, as texts of the rows' own units.
struct FactoryRow
{
    const char* speed;
    const char* purity;
    const char* grain;
    const char* bands;
};

// Gain 0 dB, Mix 100 %, Threshold 1, no transposition and no shift in every row.
constexpr FactoryRow factoryRows[16] = {
    { "  3", "    0", "  0", " 8192" },
    { " 15", "    0", "  0", " 8192" },
    { "  3", "   50", "  0", " 8192" },
    { " 15", "   50", "  0", " 8192" },
    { "  3", "   26", "100", " 1024" },
    { "  3", "    0", "100", "  128" },
    { " 60", "    0", "100", "  128" },
    { "  3", "    0", "  0", " 8192" },
    { "  3", "    0", "  0", " 8192" },
    { "  3", "    0", "  0", " 8192" },
    { "  3", "    0", "  0", " 8192" },
    { "  3", "    0", "  0", " 8192" },
    { "  3", "    0", "  0", " 8192" },
    { "  3", "    0", "  0", " 8192" },
    { "  3", "    0", "  0", " 8192" },
    { "  3", "    0", "  0", " 8192" },
};

OmbrettPresetValues factoryValues (int k)
{
    const auto& row = factoryRows[juce::jlimit (0, 15, k)];
    OmbrettPresetValues v;
    v.speed = P::textToSpeed (row.speed);
    v.purity = textToPercent (row.purity);
    v.grain = textToPercent (row.grain);
    v.gain = textToLevel ("  0");
    v.mix = textToPercent ("100");
    v.threshold = P::textToThreshold ("    1");
    v.freqScale = P::textToFreqScale ("  0");
    v.freqShift = textToOffset ("  0");
    v.bands = P::textToBands (row.bands);
    return v;
}

constexpr int presetValue (size_t field) { return (int) (offsetof (OmbrettPresetRecord, values) + field); }
constexpr int presetAgitation (size_t field) { return (int) (offsetof (OmbrettPresetRecord, agitation) + field); }
constexpr int bankAgitation (size_t field) { return (int) (offsetof (OmbrettBank, agitation) + field); }

// The rows in the order a glide or the super-slider applies a preset:
// Bands first, so that a new frame size comes before the values it shapes.
struct Word
{
    int parameter, offset;
};

constexpr Word presetWords[] = {
    { E::bandsIndex, presetValue (offsetof (OmbrettPresetValues, bands)) },
    { E::gainIndex, presetValue (offsetof (OmbrettPresetValues, gain)) },
    { E::mixIndex, presetValue (offsetof (OmbrettPresetValues, mix)) },
    { E::speedIndex, presetValue (offsetof (OmbrettPresetValues, speed)) },
    { E::freqScaleIndex, presetValue (offsetof (OmbrettPresetValues, freqScale)) },
    { E::freqShiftIndex, presetValue (offsetof (OmbrettPresetValues, freqShift)) },
    { E::lockScaleIndex, presetValue (offsetof (OmbrettPresetValues, lockScale)) },
    { E::lockShiftIndex, presetValue (offsetof (OmbrettPresetValues, lockShift)) },
    { E::musicScaleIndex, presetValue (offsetof (OmbrettPresetValues, musicScale)) },
    { E::purityIndex, presetValue (offsetof (OmbrettPresetValues, purity)) },
    { E::grainIndex, presetValue (offsetof (OmbrettPresetValues, grain)) },
    { E::thresholdIndex, presetValue (offsetof (OmbrettPresetValues, threshold)) },
    { E::modeIndex, presetValue (offsetof (OmbrettPresetValues, mode)) },
    { E::agitation1AmplIndex, presetAgitation (offsetof (OmbrettAgitationFields, amplitude1)) },
    { E::agitation2AmplIndex, presetAgitation (offsetof (OmbrettAgitationFields, amplitudes)) },
    { E::agitation3AmplIndex, presetAgitation (offsetof (OmbrettAgitationFields, amplitudes) + 4) },
    { E::agitation4AmplIndex, presetAgitation (offsetof (OmbrettAgitationFields, amplitudes) + 8) },
    { E::agitation1SpeedIndex, presetAgitation (offsetof (OmbrettAgitationFields, speed1)) },
    { E::agitation2SpeedIndex, presetAgitation (offsetof (OmbrettAgitationFields, speeds)) },
    { E::agitation3SpeedIndex, presetAgitation (offsetof (OmbrettAgitationFields, speeds) + 4) },
    { E::agitation4SpeedIndex, presetAgitation (offsetof (OmbrettAgitationFields, speeds) + 8) },
    { E::agitationIndex, presetAgitation (offsetof (OmbrettAgitationFields, switchValue)) },
};

// The rows in the order a program applies its bank: Bands first, Music
// Scale before the transposition it rounds, the locks after the values they
// keep, the LoadSpeed byte after the switches, the drift switch before the
// depths.
constexpr Word programWords[] = {
    { E::bandsIndex, (int) offsetof (OmbrettBank, bands) },
    { E::speedIndex, (int) offsetof (OmbrettBank, speed) },
    { E::purityIndex, (int) offsetof (OmbrettBank, purity) },
    { E::grainIndex, (int) offsetof (OmbrettBank, grain) },
    { E::gainIndex, (int) offsetof (OmbrettBank, gain) },
    { E::mixIndex, (int) offsetof (OmbrettBank, mix) },
    { E::thresholdIndex, (int) offsetof (OmbrettBank, threshold) },
    { E::musicScaleIndex, (int) offsetof (OmbrettBank, musicScale) },
    { E::freqScaleIndex, (int) offsetof (OmbrettBank, freqScale) },
    { E::freqShiftIndex, (int) offsetof (OmbrettBank, freqShift) },
    { E::modeIndex, (int) offsetof (OmbrettBank, mode) },
    { E::interSpeedIndex, (int) offsetof (OmbrettBank, interSpeed) },
    { E::lockScaleIndex, (int) offsetof (OmbrettBank, lockScale) },
    { E::lockShiftIndex, (int) offsetof (OmbrettBank, lockShift) },
    { E::loadSpeedIndex, (int) offsetof (OmbrettBank, loadSpeed) },
    { E::agitation1AmplIndex, bankAgitation (offsetof (OmbrettAgitationFields, amplitude1)) },
    { E::agitation2AmplIndex, bankAgitation (offsetof (OmbrettAgitationFields, amplitudes)) },
    { E::agitation3AmplIndex, bankAgitation (offsetof (OmbrettAgitationFields, amplitudes) + 4) },
    { E::agitation4AmplIndex, bankAgitation (offsetof (OmbrettAgitationFields, amplitudes) + 8) },
    { E::agitation1SpeedIndex, bankAgitation (offsetof (OmbrettAgitationFields, speed1)) },
    { E::agitation2SpeedIndex, bankAgitation (offsetof (OmbrettAgitationFields, speeds)) },
    { E::agitation3SpeedIndex, bankAgitation (offsetof (OmbrettAgitationFields, speeds) + 4) },
    { E::agitation4SpeedIndex, bankAgitation (offsetof (OmbrettAgitationFields, speeds) + 8) },
    { E::agitationIndex, bankAgitation (offsetof (OmbrettAgitationFields, switchValue)) },
    { E::ombrettIndex, (int) offsetof (OmbrettBank, ombrett) },
};

// The rows whose sync records the super-slider takes from the nearer preset.
constexpr int superSliderSyncRows[] = { E::speedIndex, E::agitation1SpeedIndex, E::agitation2SpeedIndex, E::agitation3SpeedIndex, E::agitation4SpeedIndex };

float unitOrZero (float v) noexcept
{
    return std::isfinite (v) ? juce::jlimit (0.0f, 1.0f, v) : 0.0f;
}
} // namespace

//==============================================================================
PresetLayout OmbrettStereo::makePresetLayout()
{
    PresetLayout layout;

    for (const auto& w : presetWords)
        layout.presetFields.push_back ({ w.offset, w.parameter, false, { -1, -1 } });

    // The depths come whole from the nearer preset.
    for (int s = 0; s < numSelectors; ++s)
        layout.presetFields.push_back ({ presetAgitation (offsetof (OmbrettAgitationFields, selectors) + 4 * (size_t) s), scaleAgitIndex + s, true, { -1, -1 } });

    layout.presetSyncOffset = (int) offsetof (OmbrettPresetRecord, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (OmbrettPresetRecord, interSpeed);

    // Factory presets carry the default glide time, which LoadSpeed recalls.
    layout.factoryPresetsHoldInterSpeed = true;

    // Every float of the bank head, for the framework's range checks and byte
    // order; applyBankValues applies them.
    layout.bankFields.push_back ({ (int) offsetof (OmbrettBank, superSlider), -1 });

    for (const auto& w : programWords)
        if (w.parameter != loadSpeedIndex)
            layout.bankFields.push_back ({ w.offset, -1 });

    for (int s = 0; s < numSelectors; ++s)
        layout.bankFields.push_back ({ bankAgitation (offsetof (OmbrettAgitationFields, selectors) + 4 * (size_t) s), -1 });

    layout.bankSlotsOffset = (int) offsetof (OmbrettBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (OmbrettBank, superSlider);
    layout.bankSyncOffset = (int) offsetof (OmbrettBank, syncRecords);
    layout.bankLoadSpeedOffset = (int) offsetof (OmbrettBank, loadSpeed);
    layout.syncableParameters = { interSpeedIndex, speedIndex, agitation1SpeedIndex, agitation2SpeedIndex, agitation3SpeedIndex, agitation4SpeedIndex };
    layout.superSliderSyncParameters.assign (std::begin (superSliderSyncRows), std::end (superSliderSyncRows));
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.randomPresets = true;
    return layout;
}

void OmbrettStereo::initialiseBank()
{
    auto& b = presetBank;
    b = OmbrettBank();
    b.layoutVersion = 1;

    const auto v = factoryValues (0);
    b.bands = v.bands;
    b.speed = v.speed;
    b.purity = v.purity;
    b.grain = v.grain;
    b.gain = v.gain;
    b.mix = v.mix;
    b.threshold = v.threshold;
    b.freqScale = v.freqScale;
    b.freqShift = v.freqShift;
    b.interSpeed = getParameterDefault (interSpeedIndex);
    std::strncpy (b.name, "Init Ombrett", sizeof (b.name) - 1);

    resetSyncRecordsForLayout (b.syncRecords);
}

void OmbrettStereo::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<OmbrettPresetRecord> (record);
    p.values = factoryValues (preset);
    p.interSpeed = getParameterDefault (interSpeedIndex);

    // Every table the framework loads has the layout's syncable rows, so a
    // preset's table has them too.
    resetSyncRecordsForLayout (p.syncRecords);

    writeRecord (record, p);
}

//==============================================================================
void OmbrettStereo::randomiseGlideTarget (int preset, uint8_t* record)
{
    if (preset != 14 && preset != 15)
        return;

    // Preset 14 walks a little from the values held, 15 draws anywhere; one
    // draw each, in this order.
    auto& random = getRandom();
    auto p = readRecord<OmbrettPresetRecord> (record);
    auto& v = p.values;

    for (auto* value : { &v.purity, &v.speed, &v.freqScale, &v.freqShift, &v.grain, &v.threshold })
        *value = preset == 14 ? juce::jlimit (0.0f, 1.0f, unitOrZero (*value) + 0.1f * randomCentred (random))
                              : randomUnit (random);

    writeRecord (record, p);
}

bool OmbrettStereo::readBankChunk (const void* data, int size)
{
    OmbrettBank read;

    if (! peekProgramChunkBank (data, size, reinterpret_cast<uint8_t*> (&read)))
        return false;

    // The sound of the program: every value but the glide, the drift switch
    // and the agitation.
    const auto& b = presetBank;
    const float OmbrettBank::*sound[] = { &OmbrettBank::bands, &OmbrettBank::gain, &OmbrettBank::mix, &OmbrettBank::speed, &OmbrettBank::purity, &OmbrettBank::freqScale, &OmbrettBank::freqShift, &OmbrettBank::lockScale, &OmbrettBank::lockShift, &OmbrettBank::musicScale, &OmbrettBank::grain, &OmbrettBank::threshold, &OmbrettBank::mode };

    for (const auto field : sound)
        if (std::memcmp (&(read.*field), &(b.*field), sizeof (float)) != 0)
            return false;

    return true;
}

uint8_t* OmbrettStereo::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* OmbrettStereo::getPresetBankData (int bankIndex)
{
    return bankIndex == 0 ? reinterpret_cast<uint8_t*> (&presetBank) : nullptr;
}

//==============================================================================
void OmbrettStereo::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply a copy.
    uint8_t head[offsetof (OmbrettBank, superPresetSlots)];
    std::memcpy (head, bytes, sizeof (head));

    // What plays is what the bank holds: the locks keep a value from new
    // ones, not from the bank's own (a state read puts in another bank),
    // so they are off until the bank's come.
    setParameterValue (lockScaleIndex, 0.0f);
    setParameterValue (lockShiftIndex, 0.0f);

    for (const auto& w : programWords)
        setParameterValue (w.parameter, w.parameter == loadSpeedIndex ? (head[w.offset] != 0 ? 1.0f : 0.0f) : unitOrZero (readAt<float> (head, w.offset)));

    for (int s = 0; s < numSelectors; ++s)
        setParameterValue (scaleAgitIndex + s, unitOrZero (readAt<float> (head, bankAgitation (offsetof (OmbrettAgitationFields, selectors) + 4 * (size_t) s))));

    // A program starts unfrozen.
    setParameterValue (freezeIndex, 0.0f);
}
