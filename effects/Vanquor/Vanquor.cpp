#include "Vanquor.h"

#include <cmath>

#include "VanquorEditor.h"
#include "VanquorParams.h"
#include "effect/MainBusLayouts.h"
#include "values/ValueHelpers.h"

namespace
{
// The AAX plug-in identifiers of each main-bus channel count.
struct AAXIdentity
{
    int channels;
    int32_t realTime, offline;
};

constexpr AAXIdentity aaxIdentities[] = {
    { 1, fourCharCode ("vq M"), fourCharCode ("vqAm") },
    { 2, fourCharCode ("vq S"), fourCharCode ("vqAs") },
};

// The row that each agitation selector (rows 13 to 15) agitates.
constexpr int selectorTarget (int selector) noexcept
{
    constexpr int targets[] = { Vanquor::freqScaleIndex, Vanquor::freqShiftIndex, Vanquor::mixIndex };
    return targets[selector - Vanquor::scaleAgitIndex];
}

// Values from outside the table (OSC, a chunk, agitation) may be anything.
float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}

// Freq Scale and Freq Shift at their centres: no transposition, no offset.
bool isCentred (float v) noexcept
{
    return std::abs ((double) v - 0.5) < 0.0001;
}
} // namespace

//==============================================================================
Vanquor::Vanquor()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    constructing = true;

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (numParameters);
    setPresetLayout (makePresetLayout());

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    initialiseAllPresets();
    interpolationRate = 1.0f;

    for (int k = 0; k < 8; ++k)
        superPresetPositions[k] = (float) k / 7.0f;

    superSliderActive = true;

    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = getParameterDefault (i);

    resetMidiBindings();

    // The live sync table starts as bank 0's, so that the switch to bank 0
    // stores nothing foreign into it.
    setSyncRecords (presetBanks[0].syncRecords);
    setCurrentProgram (0);

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);

    constructing = false;
}

Vanquor::~Vanquor()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Vanquor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isMatchedMonoOrStereoLayout (layouts, true);
}

juce::int32 Vanquor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                     const juce::AudioChannelSet&,
                                                     bool idForAudioSuite) const
{
    for (const auto& identity : aaxIdentities)
        if (identity.channels == input.size())
            return idForAudioSuite ? identity.offline : identity.realTime;

    return fourCharCode ("unkw");
}

//==============================================================================
void Vanquor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    // The engine's latency follows the block size.
    engine.prepare (getEffectSampleRate(), juce::jlimit (1, 2, (int) numOutputs), prepareLatencyBlockSize (maximumBlockSize));
    reportPendingLatency();
}

bool Vanquor::takeLatencyChange (int& samples)
{
    if (! engine.takeLatencyChange())
        return false;

    samples = engine.getLatency();
    return true;
}

void Vanquor::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples <= 0)
        return;

    const auto channels = isStereoToStereo() ? 2 : (isMonoToMono() ? 1 : 0);

    if (constructing || channels == 0 || numChannels < channels)
    {
        buffer.clear();
        return;
    }

    engine.process (buffer.getArrayOfReadPointers(), buffer.getArrayOfWritePointers(), channels, numSamples, bypassed);

    // Channels beyond the layout's outputs would keep what the host left there.
    for (int c = channels; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);
}

//==============================================================================
VanquorPresetBank& Vanquor::getCurrentBankRecord() noexcept
{
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

float* Vanquor::bankFieldOf (VanquorPresetBank& bank, int index) noexcept
{
    switch (index)
    {
        case superSliderIndex:
            return &bank.superSlider;
        case interSpeedIndex:
            return &bank.interSpeed;
        case bandsIndex:
            return &bank.bands;
        case freqShiftIndex:
            return &bank.freqShift;
        case freqScaleIndex:
            return &bank.freqScale;
        case mixIndex:
            return &bank.mix;
        case lockScaleIndex:
            return &bank.lockScale;
        case lockShiftIndex:
            return &bank.lockShift;
        case agitationIndex:
            return &bank.agitationSwitch;
        case scaleAgitIndex:
        case shiftAgitIndex:
        case mixAgitIndex:
            return &bank.selectors[index - scaleAgitIndex];
        default:
            break;
    }

    // Generator 1's words stand apart from those of generators 2 to 4.
    if (const auto g = agitationRows.amplitudeGenerator (index); g >= 0)
        return g == 0 ? &bank.agitationAmplitude1 : &bank.agitationAmplitudes[g - 1];

    if (const auto g = agitationRows.speedGenerator (index); g >= 0)
        return g == 0 ? &bank.agitationSpeed1 : &bank.agitationSpeeds[g - 1];

    return nullptr;
}

void Vanquor::setParameterValue (int index, float x)
{
    markParameterEdited (index, true);

    if (index < 0 || index >= numParameters)
    {
        requestChangeNotification();
        return;
    }

    auto& bank = getCurrentBankRecord();

    // Most rows keep the value and copy it into the current bank.
    auto store = [this, &bank, index] (float v)
    {
        values[(size_t) index] = v;

        if (auto* field = bankFieldOf (bank, index))
            *field = v;
    };

    // Hosts, widgets, chunks and OSC keep values in 0 … 1; a call from
    // elsewhere is taken at the nearest end.
    x = juce::jlimit (0.0f, 1.0f, finiteOrZero (x));

    switch (index)
    {
        case presetIndex:
            values[(size_t) index] = x;
            selectPresetFromParameter (x);
            break;

        case superSliderIndex:
            store (x);
            moveSuperSlider (x);
            break;

        case interSpeedIndex:
            store (setInterSpeed (x));
            break;

        case loadSpeedIndex:
            loadSpeed = x >= 0.5f;
            bank.loadSpeed = loadSpeed ? 1 : 0;
            break;

        case bandsIndex:
            // The audio thread takes the new frame size at its next block.
            store (x);

            if (const auto k = VanquorParams::bandsStep (x); k >= 0)
                engine.requestFrameOrder (VanquorEngine::smallestOrder + k);
            break;

        case freqShiftIndex:
            // While locked the value stays, but every change still starts the
            // phases afresh.
            if (! shiftLocked)
            {
                store (x);
                updateTransposition();
                restartAgitationOf (index);
            }

            engine.requestPhaseReset();
            break;

        case freqScaleIndex:
            if (! scaleLocked)
            {
                store (x);
                updateTransposition();
                restartAgitationOf (index);
            }
            break;

        case mixIndex:
            store (x);
            engine.setWetShare (x);
            restartAgitationOf (index);
            break;

        case lockScaleIndex:
            store (x);
            scaleLocked = x > 0.5f;
            break;

        case lockShiftIndex:
            store (x);
            shiftLocked = x > 0.5f;
            break;

        case agitation1AmplIndex:
        case agitation2AmplIndex:
        case agitation3AmplIndex:
        case agitation4AmplIndex:
        {
            const auto g = agitationRows.amplitudeGenerator (index);
            setAgitationAmount (g, x);
            *bankFieldOf (bank, index) = agitationAmounts[g];
            break;
        }

        case agitation1SpeedIndex:
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
            *bankFieldOf (bank, index) = setAgitationSpeed (agitationRows.speedGenerator (index), index, x);
            break;

        case agitationIndex:
            // Kept in the bank too, so that a reloaded project agitates as it was saved.
            setAgitationSwitch (x);
            bank.agitationSwitch = x;
            break;

        default: // the agitation selectors
            store (setAgitationSelector (selectorTarget (index), index, x));
            break;
    }

    requestChangeNotification();
}

void Vanquor::updateTransposition()
{
    const auto scale = values[freqScaleIndex].load(), shift = values[freqShiftIndex].load();
    engine.setTransposition (VanquorParams::scaleToRatio (scale), VanquorParams::shiftToHz (shift));
    engine.setIdentity (isCentred (scale) && isCentred (shift));
}

float Vanquor::midiValueToParameter (int index, int value, int reference)
{
    // A note transposes by its distance from the reference note.
    if (index == freqScaleIndex)
        return juce::jlimit (0.0f, 1.0f, (float) (value - reference) / 24.0f + 0.5f);

    return (float) value / 127.0f;
}

//==============================================================================
// The synchronisable rows (the glide time and the agitation speeds) in
// numbers, so that tempo sync never formats text.
bool Vanquor::valueToSyncNumber (int index, float value, float& number)
{
    return agitationRows.valueToSyncNumber (index, value, number);
}

bool Vanquor::syncNumberToValue (int index, float number, float& value)
{
    return agitationRows.syncNumberToValue (index, number, value);
}

//==============================================================================
juce::AudioProcessorEditor* Vanquor::createEditor()
{
    auto* editor = new VanquorEditor (*this);
    editorCreated (editor);
    return editor;
}
