// The banks and presets of the fragment scrambler: their layout as the
// framework sees it, the bank set-up, the factory presets, the random
// presets 14 and 15 and the values a bank switch applies.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "Marvosh.h"
#include "MarvoshParams.h"
#include "dsp/SignalHelpers.h"
#include "presets/PresetMixing.h"
#include "values/ValueHelpers.h"

namespace
{
using M = Marvosh;

// Rows whose values can follow the host tempo, in every bank and preset.
constexpr int syncableRows[] = { M::agitation1SpeedIndex, M::agitation2SpeedIndex, M::agitation3SpeedIndex, M::agitation4SpeedIndex, M::interSpeedIndex };

// The rows whose sync records the super-slider takes from the nearer preset.
constexpr int superSliderSyncRows[] = { M::agitation1SpeedIndex, M::agitation2SpeedIndex, M::agitation3SpeedIndex, M::agitation4SpeedIndex };

// The sound fields in record order, with their rows.
struct SoundField
{
    float MarvoshSoundFields::*member;
    int row;
};

constexpr SoundField soundFields[] = {
    { &MarvoshSoundFields::fragment, M::fragmentIndex },
    { &MarvoshSoundFields::envelope, M::envelopeIndex },
    { &MarvoshSoundFields::delay, M::delayIndex },
    { &MarvoshSoundFields::initialPitch, M::initialPitchIndex },
    { &MarvoshSoundFields::finalPitch, M::finalPitchIndex },
    { &MarvoshSoundFields::randomPitch, M::randomPitchIndex },
    { &MarvoshSoundFields::feedback, M::feedbackIndex },
    { &MarvoshSoundFields::density, M::densityIndex },
    { &MarvoshSoundFields::stereo, M::stereoIndex },
    { &MarvoshSoundFields::gain, M::gainIndex },
};

constexpr int laterAmplitudeRows[] = { M::agitation2AmplIndex, M::agitation3AmplIndex, M::agitation4AmplIndex };
constexpr int laterSpeedRows[] = { M::agitation2SpeedIndex, M::agitation3SpeedIndex, M::agitation4SpeedIndex };

// One factory row, as texts of the rows' own units.
struct FactoryRow
{
    const char* fragment;
    const char* envelope;
    const char* delay;
    const char* initialPitch;
    const char* finalPitch;
    const char* randomPitch;
    const char* feedback;
    const char* density;
    const char* stereo;
    const char* gain;
};

constexpr FactoryRow factoryRows[16] = {
    { "100", "50", "0", "0", "0", "0", "0", "100", "100", "0" },
    { "700", "100", "1", "0", "0", "0", "0", "100", "100", "0" },
    { "700", "37", "20", "0", "0", "0", "0", "100", "100", "0" },
    { "680", "100", "0", "0", "0", "1", "0", "100", "100", "0" },
    { "680", "100", "0", "0", "0", "0.1", "0", "100", "100", "0" },
    { "680", "100", "12", "0", "0", "2", "0", "100", "40", "0" },
    { "238", "100", "0", "-5", "-5", "0", "0", "100", "40", "0" },
    { "238", "100", "0", "-12", "-12", "0", "0", "100", "40", "0" },
    { "147", "20", "500", "0", "0", "0", "0", "100", "40", "0" },
    { "20", "20", "660", "0", "0", "0", "0", "33", "40", "0" },
    { "5.5", "100", "0.4", "0", "0", "0", "0", "100", "40", "0" },
    { "45", "9", "630", "0", "0", "25", "0", "100", "100", "0" },
    { "0.5", "100", "680", "0", "0", "0", "0", "100", "100", "0" },
    { "500", "7", "680", "-12", "12", "0", "0", "100", "40", "0" },
    { "680", "46", "0", "8", "-5", "100", "0", "35", "100", "0" },
    { "114", "60", "680", "12", "-12", "100", "0", "73", "100", "0" },
};

// Every factory preset glides in 2 s.
constexpr float factoryInterSpeed = 2.0f / 30.0f;

MarvoshSoundFields readFactoryRow (int k)
{
    using MP = MarvoshParams;
    const auto& row = factoryRows[juce::jlimit (0, 15, k)];
    MarvoshSoundFields s;
    s.fragment = MP::fragmentTimeFromText (row.fragment);
    s.envelope = textToPercent (row.envelope);
    s.delay = MP::delayTimeFromText (row.delay);
    s.initialPitch = MP::pitchFromText (row.initialPitch);
    s.finalPitch = MP::pitchFromText (row.finalPitch);
    s.randomPitch = textToPercent (row.randomPitch);
    s.feedback = textToPercent (row.feedback);
    s.density = textToPercent (row.density);
    s.stereo = textToPercent (row.stereo);
    s.gain = MP::level96FromText (row.gain);
    return s;
}

float clamp01 (float v)
{
    return clampValue (0.0f, 1.0f, v);
}

int soundWord (const SoundField& f)
{
    // The offset of a member within the sound fields, from a record of them.
    static const MarvoshSoundFields probe {};
    return (int) (reinterpret_cast<const char*> (&(probe.*f.member)) - reinterpret_cast<const char*> (&probe));
}
} // namespace

//==============================================================================
PresetLayout Marvosh::makePresetLayout()
{
    PresetLayout layout;

    // The fields in the order in which a preset is applied: the sound
    // values, Mix, the agitation amplitudes, speeds and switch, then the
    // selectors, which switch at the middle of a glide.
    for (const auto& f : soundFields)
        layout.presetFields.push_back ({ (int) offsetof (MarvoshPreset, sound) + soundWord (f), f.row, false, { -1, -1 } });

    layout.presetFields.push_back ({ (int) offsetof (MarvoshPreset, mix), mixIndex, false, { -1, -1 } });
    layout.presetFields.push_back ({ (int) offsetof (MarvoshPreset, agitationAmplitude1), agitation1AmplIndex, false, { -1, -1 } });

    for (int g = 0; g < 3; ++g)
        layout.presetFields.push_back ({ (int) offsetof (MarvoshPreset, agitationAmplitudes) + 4 * g, laterAmplitudeRows[g], false, { -1, -1 } });

    layout.presetFields.push_back ({ (int) offsetof (MarvoshPreset, agitationSpeed1), agitation1SpeedIndex, false, { -1, -1 } });

    for (int g = 0; g < 3; ++g)
        layout.presetFields.push_back ({ (int) offsetof (MarvoshPreset, agitationSpeeds) + 4 * g, laterSpeedRows[g], false, { -1, -1 } });

    layout.presetFields.push_back ({ (int) offsetof (MarvoshPreset, agitationSwitch), agitationIndex, false, { -1, -1 } });

    for (int s = 0; s < numSelectors; ++s)
        layout.presetFields.push_back ({ (int) offsetof (MarvoshPreset, selectors) + 4 * s, gainAgitIndex + s, true, { -1, -1 } });

    layout.presetSyncOffset = (int) offsetof (MarvoshPreset, syncRecords);
    layout.presetInterSpeedOffset = (int) offsetof (MarvoshPreset, interSpeed);
    layout.factoryPresetsHoldInterSpeed = true; // 2/30 in every factory row

    // Every float of the bank head but the restart delays, which are
    // samples (checkBankRecord and bankFromChunkOrder take them), for the
    // framework's range checks and byte order; applyBankValues applies them.
    auto bankWord = [] (size_t offset)
    { return BankField { (int) offset, -1 }; };

    for (const auto& f : soundFields)
        layout.bankFields.push_back (bankWord (offsetof (MarvoshPresetBank, sound) + (size_t) soundWord (f)));

    for (auto offset : { offsetof (MarvoshPresetBank, superSlider), offsetof (MarvoshPresetBank, interSpeed), offsetof (MarvoshPresetBank, mix), offsetof (MarvoshPresetBank, agitationAmplitude1), offsetof (MarvoshPresetBank, agitationSpeed1), offsetof (MarvoshPresetBank, agitationSwitch), offsetof (MarvoshPresetBank, pause) })
        layout.bankFields.push_back (bankWord (offset));

    for (int g = 0; g < 3; ++g)
    {
        layout.bankFields.push_back (bankWord (offsetof (MarvoshPresetBank, agitationAmplitudes) + 4 * (size_t) g));
        layout.bankFields.push_back (bankWord (offsetof (MarvoshPresetBank, agitationSpeeds) + 4 * (size_t) g));
    }

    for (int s = 0; s < numSelectors; ++s)
        layout.bankFields.push_back (bankWord (offsetof (MarvoshPresetBank, selectors) + 4 * (size_t) s));

    layout.bankSlotsOffset = (int) offsetof (MarvoshPresetBank, superPresetSlots);
    layout.bankSuperSliderOffset = (int) offsetof (MarvoshPresetBank, superSlider);
    layout.bankSyncOffset = (int) offsetof (MarvoshPresetBank, syncRecords);
    layout.syncableParameters.assign (std::begin (syncableRows), std::end (syncableRows));
    layout.superSliderSyncParameters.assign (std::begin (superSliderSyncRows), std::end (superSliderSyncRows));
    layout.loadSpeedParameter = loadSpeedIndex;
    layout.bankLoadSpeedOffset = (int) offsetof (MarvoshPresetBank, loadSpeed);
    layout.randomPresets = true;
    return layout;
}

//==============================================================================
void Marvosh::initialiseBank (MarvoshPresetBank& bank)
{
    // The presets are left as they are: the constructor fills them.
    auto fresh = std::make_unique<MarvoshPresetBank>();
    std::memcpy (fresh->presets, bank.presets, sizeof (bank.presets));

    fresh->state = 1;
    fresh->sound = readFactoryRow (0);
    fresh->interSpeed = getParameterDefault (interSpeedIndex);
    fresh->mix = 1.0f;
    std::strncpy (fresh->name, "Init MarvoshStereo", sizeof (fresh->name) - 1);
    resetSyncRecordsForLayout (fresh->syncRecords);

    std::memcpy (&bank, fresh.get(), sizeof (bank));
}

void Marvosh::initialiseFactoryPreset (int preset, uint8_t* record)
{
    // The framework hands over a zeroed record and sets the state word.
    auto p = readRecord<MarvoshPreset> (record);
    p.sound = readFactoryRow (preset);
    p.mix = 1.0f;
    p.interSpeed = factoryInterSpeed;
    resetSyncRecordsForLayout (p.syncRecords);

    writeRecord (record, p);
}

uint8_t* Marvosh::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* Marvosh::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}

//==============================================================================
void Marvosh::applyBankValues (const uint8_t* bytes)
{
    // The setter writes into the bank it reads from: apply copies.
    const auto bank = std::make_unique<MarvoshPresetBank> (readRecord<MarvoshPresetBank> (bytes));
    MarvoshPreset values;
    values.sound = bank->sound;
    values.mix = bank->mix;
    values.agitationAmplitude1 = bank->agitationAmplitude1;
    values.agitationSpeed1 = bank->agitationSpeed1;
    values.agitationSwitch = bank->agitationSwitch;
    std::copy (std::begin (bank->agitationAmplitudes), std::end (bank->agitationAmplitudes), values.agitationAmplitudes);
    std::copy (std::begin (bank->agitationSpeeds), std::end (bank->agitationSpeeds), values.agitationSpeeds);
    std::copy (std::begin (bank->selectors), std::end (bank->selectors), values.selectors);

    applyPresetRecord (reinterpret_cast<const uint8_t*> (&values));
    setParameterValue (interSpeedIndex, clamp01 (bank->interSpeed));
    setParameterValue (loadSpeedIndex, bank->loadSpeed != 0 ? 1.0f : 0.0f);
    setParameterValue (agitationIndex, clamp01 (bank->agitationSwitch));

    // The players resume where they stood when the bank was stored, from
    // the audio thread's next block.
    engine->requestRestart (bank->restartDelays[0], bank->restartDelays[1]);
    setParameterValue (pauseIndex, clamp01 (bank->pause));
}

//==============================================================================
void Marvosh::randomiseGlideTarget (int preset, uint8_t* record)
{
    auto target = readRecord<MarvoshPreset> (record);
    drawRandomPreset (preset, target);
    writeRecord (record, target);
}

void Marvosh::drawRandomPreset (int preset, MarvoshPreset& target)
{
    auto& random = getRandom();
    auto& s = target.sound;

    // The nine sound values in row order; Gain, Mix and agitation stay.
    for (auto* v : { &s.fragment, &s.envelope, &s.delay, &s.initialPitch, &s.finalPitch, &s.randomPitch, &s.feedback, &s.density, &s.stereo })
    {
        if (preset == 14)
            *v = clamp01 (*v + 0.1f * randomCentred (random));
        else if (preset == 15)
            *v = randomUnit (random);
    }
}
