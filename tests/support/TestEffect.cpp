#include "TestEffect.h"

#include <cstring>

#include "values/ValueHelpers.h"

namespace
{
    const char* const parameterNames[] = {
        "Preset", "SuperSlider", "InterSpeed", "Mix", "Gain", "Time", "Switch", "LoadSpeed",
        "Agitation 1 Ampl", "Agitation 2 Ampl", "Agitation 3 Ampl", "Agitation 4 Ampl",
        "Agitation 1 Speed", "Agitation 2 Speed", "Agitation 3 Speed", "Agitation 4 Speed",
        "Agitation", "Mix Agit", "Gain Agit"
    };

    static_assert (std::size (parameterNames) == TestEffect::numParameters);
}

TestEffect::BusesProperties TestEffect::stereoBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

TestEffect::Preset TestEffect::factoryPreset (int preset)
{
    Preset p;
    p.state = 2;

    for (int i = 0; i < numParameters; ++i)
        p.values[i] = 0.0f;

    p.values[mixIndex] = (float) preset / 15.0f;
    p.values[gainIndex] = 1.0f - (float) preset / 15.0f;
    p.values[timeIndex] = 0.5f;
    p.values[switchIndex] = (preset % 2) == 1 ? 1.0f : 0.0f;
    return p;
}

TestEffect::TestEffect (const BusesProperties& buses)
    : MyEffect (buses)
{
    createParameterTable (numParameters);
    numPresetBanks = (int) banks.size();

    for (auto& bank : banks)
    {
        for (int k = 0; k < 16; ++k)
            bank.presets[k] = factoryPreset (k);

        std::strncpy (bank.name, "Init Tester", sizeof (bank.name) - 1);
    }

    for (int k = 0; k < 16; ++k)
        livePresets[(size_t) k] = factoryPreset (k);

    for (int k = 0; k < 8; ++k)
        superPresetPositions[k] = (float) k / 7.0f;

    superSliderActive = true;

    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = getParameterDefault (i);

    resetMidiBindings();
}

TestEffect::~TestEffect() = default;

//==============================================================================
void TestEffect::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    assignOutputChannels (buffer);

    const auto target = bypassed ? 1.0f : unitToDecades (values[gainIndex].load());
    const auto n = buffer.getNumSamples();
    auto gain = smoothedGain.load();

    for (int i = 0; i < n; ++i)
    {
        gain += 0.01f * (target - gain);

        for (int c = 0; c < juce::jmin (numOutputs, buffer.getNumChannels()); ++c)
            buffer.getWritePointer (c)[i] *= gain;
    }

    smoothedGain = gain;
}

//==============================================================================
juce::String TestEffect::getTextForParameterValue (int index, float value, int)
{
    char text[18];
    formatFloat (text, sizeof (text), "%5.3f", value);
    return text;
}

float TestEffect::getParameterValueFromText (int, const juce::String& text)
{
    return textToUnit (text.toRawUTF8());
}

juce::String TestEffect::getParameterValueText (int index)
{
    return getTextForParameterValue (index, getParameterValue (index), 64);
}

void TestEffect::setParameterValue (int index, float value)
{
    if (index < 0 || index >= numParameters)
    {
        requestChangeNotification();
        return;
    }

    ++setterCalls[(size_t) index];
    markParameterEdited (index, true);
    values[(size_t) index] = value;
    banks[(size_t) currentBank].current[index] = value;
    requestChangeNotification();
}

float TestEffect::getParameterValue (int index)
{
    return index >= 0 && index < numParameters ? values[(size_t) index].load() : 0.0f;
}

juce::String TestEffect::getParameterDisplayName (int index)
{
    return index >= 0 && index < numParameters ? parameterNames[index] : "";
}

float TestEffect::getParameterDefault (int index)
{
    switch (index)
    {
        case gainIndex: return 96.0f / 120.0f; // 0 dB
        case mixIndex:  return 1.0f;
        case timeIndex: return 0.5f;
        default:        return 0.0f;
    }
}

bool TestEffect::isDiscreteParameter (int index)
{
    return index == presetIndex || index == switchIndex || index == loadSpeedIndex || index == agitationIndex
        || index == mixAgitIndex || index == gainAgitIndex;
}

int TestEffect::getNumStepsOfParameter (int index)
{
    switch (index)
    {
        case presetIndex: return 16;
        case switchIndex:
        case loadSpeedIndex:
        case agitationIndex: return 2;
        case mixAgitIndex:
        case gainAgitIndex: return 8;
        default: return 1024;
    }
}

//==============================================================================
void TestEffect::setCurrentProgram (int bank)
{
    if (bank < 0 || bank >= numPresetBanks)
        return;

    currentBank = bank;

    for (int i = 0; i < numParameters; ++i)
        setParameterValue (i, banks[(size_t) bank].current[i]);
}

void TestEffect::getPresetStates (int states[16])
{
    for (int k = 0; k < 16; ++k)
        states[k] = livePresets[(size_t) k].state;
}

void TestEffect::initialiseAllPresets()
{
    for (auto& bank : banks)
        for (int k = 0; k < 16; ++k)
            bank.presets[k] = factoryPreset (k);

    for (int k = 0; k < 16; ++k)
        livePresets[(size_t) k] = factoryPreset (k);

    interpolationProgress = 1.0f;
}

void TestEffect::savePreset (int preset, int mode)
{
    if (preset < 0 || preset > 15)
        return;

    auto& live = livePresets[(size_t) preset];

    switch (mode)
    {
        case 0:
        case 3:
            targetPreset = preset;

            for (int i = 3; i < numParameters; ++i)
                setParameterValue (i, live.values[i]);

            if (mode == 3)
                live.state = 3;
            break;

        case 1:
            for (int i = 0; i < numParameters; ++i)
                live.values[i] = getParameterValue (i);

            live.state = 1;
            banks[(size_t) currentBank].presets[preset] = live;
            break;

        case 2:
            live = factoryPreset (preset);
            banks[(size_t) currentBank].presets[preset] = live;
            break;

        default:
            break;
    }
}

uint8_t* TestEffect::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

uint8_t* TestEffect::getStoredPresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&banks[(size_t) currentBank].presets[preset]) : nullptr;
}

uint8_t* TestEffect::getPresetBankData (int bank)
{
    return bank >= 0 && bank < numPresetBanks ? reinterpret_cast<uint8_t*> (&banks[(size_t) bank]) : nullptr;
}
