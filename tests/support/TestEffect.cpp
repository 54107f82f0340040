/*
 * Implements a small effect whose signal path applies a smoothed gain, while its parameters bring
 * presets, banks, agitation and tempo sync of the base class into play. The constructor fills the
 * banks and live presets and describes their fields as byte offsets, because the records are
 * handed out as raw bytes. A new value enters through setParameterValue, which lets base functions
 * act on it or adjust it, then keeps the result both in the atomic array that the audio path reads
 * and in the current bank.
 */
#include "TestEffect.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "values/ValueHelpers.h"

namespace
{
const char* const parameterNames[] = {
    "Preset",
    "SuperSlider",
    "InterSpeed",
    "Mix",
    "Gain",
    "Time",
    "Switch",
    "LoadSpeed",
    "Agitation 1 Ampl",
    "Agitation 2 Ampl",
    "Agitation 3 Ampl",
    "Agitation 4 Ampl",
    "Agitation 1 Speed",
    "Agitation 2 Speed",
    "Agitation 3 Speed",
    "Agitation 4 Speed",
    "Agitation",
    "Mix Agit",
    "Gain Agit",
    "Delay",
    "Rate"
};

// Checks the count only: names in another order than the enum's would still compile and label the
// wrong parameters.
static_assert (std::size (parameterNames) == TestEffect::numParameters);

constexpr float delayRangeSeconds = 10.0f;
constexpr float rateRangeHz = 20.0f;

bool isSwitchLike (int index)
{
    switch (index)
    {
        case TestEffect::presetIndex:
        case TestEffect::superSliderIndex:
        case TestEffect::interSpeedIndex:
        case TestEffect::switchIndex:
        case TestEffect::loadSpeedIndex:
        case TestEffect::agitationIndex:
        case TestEffect::mixAgitIndex:
        case TestEffect::gainAgitIndex:
            return true;
        default:
            return false;
    }
}

// The array must hold numParameters records, since it is indexed by parameter rather than packed:
// records 19 (Delay) and 20 (Rate) get the flag.
void markSyncable (SyncRecord* records)
{
    for (int i = 0; i < TestEffect::numParameters; ++i)
        records[i] = SyncRecord::reset();

    for (auto p : TestEffect::syncableParameters)
        records[p].syncable = 1;
}
} // namespace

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
    markSyncable (p.sync);
    return p;
}

PresetLayout TestEffect::makePresetLayout()
{
    PresetLayout layout;

    for (int i = 0; i < numParameters; ++i)
    {
        PresetField field;
        // Offsets count bytes from the start of the record: the state word takes 4, so Mix, index
        // 3, lies at 4 + 3 * 4 = 16.
        field.offset = (int) (offsetof (Preset, values) + sizeof (float) * (size_t) i);

        // InterSpeed travels with a preset only through LoadSpeed; LoadSpeed
        // itself belongs to the bank.
        field.parameter = (i == interSpeedIndex || i == loadSpeedIndex) ? -1 : i;
        field.switchLike = isSwitchLike (i);
        layout.presetFields.push_back (field);

        // The bank lists every parameter under its own index, the two that carry -1 among the
        // preset fields included.
        layout.bankFields.push_back ({ (int) (offsetof (Bank, current) + sizeof (float) * (size_t) i), i });
    }

    layout.presetSyncOffset = (int) offsetof (Preset, sync);
    layout.presetInterSpeedOffset = (int) (offsetof (Preset, values) + sizeof (float) * interSpeedIndex);
    layout.bankSlotsOffset = (int) offsetof (Bank, slots);
    layout.bankSuperSliderOffset = (int) (offsetof (Bank, current) + sizeof (float) * superSliderIndex);
    layout.bankSyncOffset = (int) offsetof (Bank, sync);
    layout.syncableParameters.assign (std::begin (syncableParameters), std::end (syncableParameters));
    layout.superSliderSyncParameters = layout.syncableParameters;
    layout.loadSpeedParameter = loadSpeedIndex;
    return layout;
}

TestEffect::TestEffect (const BusesProperties& buses)
    : MyEffect (buses)
{
    createParameterTable (numParameters);
    // getPresetBankData checks its argument against this count, so it has to match the length of
    // the array.
    numPresetBanks = (int) banks.size();

    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = getParameterDefault (i);

    for (auto& bank : banks)
    {
        for (int k = 0; k < 16; ++k)
            bank.presets[k] = factoryPreset (k);

        for (int i = 0; i < numParameters; ++i)
            bank.current[i] = getParameterDefault (i);

        markSyncable (bank.sync);
        // The name starts zeroed and at most 23 of its 24 bytes are written, so it stays
        // terminated even with a longer text.
        std::strncpy (bank.name, "Init Tester", sizeof (bank.name) - 1);
    }

    for (int k = 0; k < 16; ++k)
        livePresets[(size_t) k] = factoryPreset (k);

    for (int k = 0; k < 8; ++k)
        superPresetPositions[k] = (float) k / 7.0f;

    superSliderActive = true;
    markSyncable (syncRecords.data());
    setPresetLayout (makePresetLayout());
    resetMidiBindings();
}

TestEffect::~TestEffect()
{
    // Belongs in this destructor: once it returns, the banks and values are destroyed and virtual
    // calls no longer reach this class, so no framework thread may still be using them.
    stopFrameworkThreads();
}

//==============================================================================
void TestEffect::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    assignOutputChannels (buffer);

    // Bypass aims at unity through the same smoothing, so switching it glides instead of jumping.
    const auto target = bypassed ? 1.0f : unitToDecades (values[gainIndex].load());
    const auto n = buffer.getNumSamples();
    auto gain = smoothedGain.load();

    for (int i = 0; i < n; ++i)
    {
        // Closes one hundredth of the gap per sample: from 1 towards 0 the gain is 0.99 after one
        // sample and about 0.37 after 100. It moves once per sample, outside the channel loop, so
        // the channels share one gain.
        gain += 0.01f * (target - gain);

        for (int c = 0; c < juce::jmin (numOutputs, buffer.getNumChannels()); ++c)
            buffer.getWritePointer (c)[i] *= gain;
    }

    // The loop works on a local copy; storing it here lets the next block go on from the gain this
    // one reached.
    smoothedGain = gain;
}

//==============================================================================
juce::String TestEffect::getTextForParameterValue (int index, float value, int)
{
    char text[24];

    if (index == delayIndex)
    {
        // The top of Delay stands for an endless time, not for 10 s; just below it the text is a
        // number, and 0.25 gives "2.5000 s".
        if (value >= 1.0f)
            return "--";

        formatFloat (text, sizeof (text), "%.4f s", delayRangeSeconds * value);
    }
    else if (index == rateIndex)
    {
        formatFloat (text, sizeof (text), "%.4f Hz", rateRangeHz * value);
    }
    else
    {
        formatFloat (text, sizeof (text), "%5.3f", value);
    }

    return text;
}

float TestEffect::getParameterValueFromText (int index, const juce::String& text)
{
    // Reverses the display text: "--" returns to the top, "2.5 s" gives 0.25, and numbers beyond
    // the range are clamped.
    if (index == delayIndex)
        return text.startsWith ("--") ? 1.0f : clampValue (0.0f, 1.0f, parseFloat (text.toRawUTF8()) / delayRangeSeconds);

    if (index == rateIndex)
        return clampValue (0.0f, 1.0f, parseFloat (text.toRawUTF8()) / rateRangeHz);

    return textToUnit (text.toRawUTF8());
}

// Gives the value in seconds for Delay and in Hz for Rate, with infinity for the endless delay.
// For other parameters it returns false and leaves number untouched.
bool TestEffect::valueToSyncNumber (int index, float value, float& number)
{
    if (index == delayIndex)
    {
        number = value >= 1.0f ? std::numeric_limits<float>::infinity() : delayRangeSeconds * value;
        return true;
    }

    if (index == rateIndex)
    {
        number = rateRangeHz * value;
        return true;
    }

    return false;
}

// The way back from valueToSyncNumber: 5 gives 0.5 for Delay but 0.25 for Rate. A finite delay of
// 10 s or more is clamped to 1, the same value as the endless one.
bool TestEffect::syncNumberToValue (int index, float number, float& value)
{
    if (index != delayIndex && index != rateIndex)
        return false;

    // "--" is the top of Delay (an endless time) and the bottom of Rate (no movement).
    if (! std::isfinite (number))
        value = index == delayIndex ? 1.0f : 0.0f;
    else
        value = clampValue (0.0f, 1.0f, number / (index == delayIndex ? delayRangeSeconds : rateRangeHz));

    return true;
}

juce::String TestEffect::getParameterValueText (int index)
{
    return getTextForParameterValue (index, getParameterValue (index), 64);
}

void TestEffect::setParameterValue (int index, float value)
{
    if (index < 0 || index >= numParameters)
    {
        // An index out of range stores nothing and is not counted, yet still asks for a
        // notification.
        requestChangeNotification();
        return;
    }

    // Leaves before the counter, the edit mark and the notification, so setterCalls holds only the
    // calls that got past this check.
    if (isKeptFromGlideStep (index))
        return;

    ++setterCalls[(size_t) index];
    markParameterEdited (index, true);

    // Writes the live value and the current bank's copy together; a case that wrote only one would
    // let the bank's bytes and getParameterValue disagree.
    auto store = [&] (float v)
    {
        values[(size_t) index] = v;
        banks[(size_t) currentBank].current[index] = v;
    };

    switch (index)
    {
        case presetIndex:
            store (value);
            selectPresetFromParameter (value);
            break;

        case superSliderIndex:
            store (value);
            moveSuperSlider (value);
            break;

        case interSpeedIndex:
            // Keeps what the base function returns, not the value passed in; the synchronised,
            // agitation speed and selector cases do the same.
            store (setInterSpeed (value));
            break;

        case delayIndex:
        case rateIndex:
            store (quantiseToSync (index, value));
            break;

        case agitation1AmplIndex:
        case agitation2AmplIndex:
        case agitation3AmplIndex:
        case agitation4AmplIndex:
            store (value);
            // The subtraction turns the index into a generator number from 0 to 3: Agitation 3
            // Ampl, index 10, gives 2. This relies on the four enum entries staying consecutive,
            // as do the speeds below.
            setAgitationAmount (index - agitation1AmplIndex, value);
            break;

        case agitation1SpeedIndex:
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
            store (setAgitationSpeed (index - agitation1SpeedIndex, index, value));
            break;

        case agitationIndex:
            store (value);
            setAgitationSwitch (value);
            break;

        case mixAgitIndex:
            // Passes both the agitated parameter and its selector's index; the entry check follows
            // once the selector is stored.
            store (setAgitationSelector (mixIndex, index, value));
            checkAgitationEntry (mixIndex, index);
            break;

        case gainAgitIndex:
            store (setAgitationSelector (gainIndex, index, value));
            checkAgitationEntry (gainIndex, index);
            break;

        case mixIndex:
        case gainIndex:
            store (value);
            // Only Mix and Gain have a selector, so only they restart their agitation, after the
            // new value is in place.
            restartAgitationOf (index);
            break;

        default:
            store (value);
            break;
    }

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
        case gainIndex:
            return 96.0f / 120.0f; // 0 dB
        case mixIndex:
            return 1.0f;
        case timeIndex:
            return 0.5f;
        default:
            return 0.0f;
    }
}

// Narrower than isSwitchLike: SuperSlider and InterSpeed are switch-like in the preset layout but
// count as continuous here.
bool TestEffect::isDiscreteParameter (int index)
{
    return index == presetIndex || index == switchIndex || index == loadSpeedIndex || index == agitationIndex
           || index == mixAgitIndex || index == gainAgitIndex;
}

// The count includes both ends, so playStateScenario divides by one less: the 16 steps of Preset
// lie at k / 15, the 8 of a selector at k / 7.
int TestEffect::getNumStepsOfParameter (int index)
{
    switch (index)
    {
        case presetIndex:
            return 16;
        case switchIndex:
        case loadSpeedIndex:
        case agitationIndex:
            return 2;
        case mixAgitIndex:
        case gainAgitIndex:
            return 8;
        default:
            return 1024;
    }
}

//==============================================================================
void TestEffect::initialiseFactoryPreset (int preset, uint8_t* record)
{
    const auto p = factoryPreset (preset);
    // The record must have room for getPresetDataSize() bytes; copying bytes asks no alignment of
    // it.
    std::memcpy (record, &p, sizeof (p));
}

uint8_t* TestEffect::getLivePresetData (int preset)
{
    return preset >= 0 && preset < 16 ? reinterpret_cast<uint8_t*> (&livePresets[(size_t) preset]) : nullptr;
}

// Points into the bank itself, so writes through it change the effect at once; an index out of
// range gives null.
uint8_t* TestEffect::getPresetBankData (int bank)
{
    return bank >= 0 && bank < numPresetBanks ? reinterpret_cast<uint8_t*> (&banks[(size_t) bank]) : nullptr;
}
