// The banks of the multi-tap delay: their set-up, the switch between banks
// and the preset hooks of the framework.

#include <cmath>
#include <cstring>
#include <utility>

#include "Tessils.h"

namespace
{
// Rows whose values can follow the host tempo, in every bank and preset.
constexpr int syncableRows[] = { Tessils::interSpeedIndex, Tessils::firstIndex, Tessils::rangeIndex, Tessils::agitation1SpeedIndex, Tessils::agitation2SpeedIndex, Tessils::agitation3SpeedIndex, Tessils::agitation4SpeedIndex };

// Values that are not finite are never stored on purpose; they apply as 0.
float finite (float v)
{
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

void Tessils::initialiseBank (TessilsPresetBank& bank)
{
    bank = TessilsPresetBank();
    bank.layoutVersion = 1;

    auto& sound = bank.sound;
    sound.first = getParameterDefault (firstIndex);
    sound.last = sound.first + getParameterDefault (rangeIndex);
    sound.tapCount = getParameterDefault (tapCountIndex);
    sound.ampDistribution = getParameterDefault (ampDistributionIndex);
    sound.delDistribution = getParameterDefault (delDistributionIndex);
    sound.randomDelays = getParameterDefault (randomDelaysIndex);
    sound.variationRate = getParameterDefault (variationRateIndex);
    sound.feedback = getParameterDefault (feedbackIndex);
    sound.stereo = getParameterDefault (stereoIndex);
    sound.gain = getParameterDefault (gainIndex);
    bank.mix = getParameterDefault (mixIndex);
    bank.interSpeed = getParameterDefault (interSpeedIndex);
    std::strncpy (bank.name, "Init Tessil", sizeof (bank.name) - 1);

    resetSyncRecords (bank.syncRecords);

    for (auto row : syncableRows)
        setSyncable (row, bank.syncRecords, true);
}

void Tessils::applyCurrentValues (const TessilsSoundFields& sound, float mixValue, const TessilsAgitationFields& a)
{
    const auto selected = selectedAgitation.load();
    suppressEditRecording = true;

    setParameterSyncOn (firstIndex, syncRecords[firstIndex].syncOn != 0);
    setParameterSyncOn (rangeIndex, syncRecords[rangeIndex].syncOn != 0);

    setParameterValue (firstIndex, finite (sound.first));
    setParameterValue (rangeIndex, finite (sound.last) - finite (sound.first));

    const std::pair<int, float> rows[] = {
        { tapCountIndex, sound.tapCount },
        { ampDistributionIndex, sound.ampDistribution },
        { delDistributionIndex, sound.delDistribution },
        { randomDelaysIndex, sound.randomDelays },
        { variationRateIndex, sound.variationRate },
        { feedbackIndex, sound.feedback },
        { stereoIndex, sound.stereo },
        { gainIndex, sound.gain },
        { mixIndex, mixValue },
        { agitation1AmplIndex, a.amplitude1 },
        { agitation2AmplIndex, a.amplitudes[0] },
        { agitation3AmplIndex, a.amplitudes[1] },
        { agitation4AmplIndex, a.amplitudes[2] },
        { agitation1SpeedIndex, a.speed1 },
        { agitation2SpeedIndex, a.speeds[0] },
        { agitation3SpeedIndex, a.speeds[1] },
        { agitation4SpeedIndex, a.speeds[2] },
        { agitationIndex, a.switchValue },
    };

    for (const auto& [index, value] : rows)
        setParameterValue (index, finite (value));

    for (int s = 0; s < numSelectors; ++s)
        setParameterValue (firstAgitIndex + s, finite (a.selectors[s]));

    selectedAgitation = selected;
    setSelectedAgitationChanged (true);
    requestChangeNotification();
    suppressEditRecording = false;
    setAllParametersChanged (true);
    requestChangeNotification();
}

void Tessils::setCurrentProgram (int bank)
{
    if (bank < 0 || bank >= numPresetBanks)
        return;

    currentBank = bank;

    // The setter writes into the bank it reads from: apply a copy.
    const auto& record = presetBanks[(size_t) bank];
    const auto sound = record.sound;
    const auto agitation = record.agitation;
    const auto mixValue = record.mix;
    const auto speed = finite (record.interSpeed);
    const auto load = record.loadSpeed != 0 ? 1.0f : 0.0f;

    applyCurrentValues (sound, mixValue, agitation);
    setParameterValue (interSpeedIndex, speed);
    setParameterFromEditor (loadSpeedIndex, load);
    setParameterValue (agitationIndex, finite (agitation.switchValue));
    restartAgitation();
}

//==============================================================================
void Tessils::getPresetStates (int states[16])
{
    for (int k = 0; k < 16; ++k)
        states[k] = livePresets[(size_t) k].state;
}

void Tessils::initialiseAllPresets()
{
    interpolationProgress = 1.0f;
    interpolationRate = 1.0f;
}

// Recall, store and reset of presets are not there yet.
void Tessils::savePreset (int, int) {}

uint8_t* Tessils::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* Tessils::getStoredPresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&getCurrentBankRecord().presets[preset]) : nullptr;
}

uint8_t* Tessils::getPresetBankData (int bank)
{
    return bank >= 0 && bank < (int) presetBanks.size() ? reinterpret_cast<uint8_t*> (&presetBanks[(size_t) bank]) : nullptr;
}
