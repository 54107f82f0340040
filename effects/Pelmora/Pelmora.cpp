#include "Pelmora.h"

#include <algorithm>
#include <cmath>

#include "PelmoraEditor.h"
#include "PelmoraParams.h"
#include "values/ValueHelpers.h"

namespace
{
// The row that each agitation selector (rows 27 to 43) agitates: 3 to 19.
constexpr int selectorTarget (int selector) noexcept
{
    return Pelmora::transpose1Index + selector;
}

// Sound values from outside the table (OSC, a chunk, agitation) may be anything.
float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

//==============================================================================
Pelmora::Pelmora()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (getRandom())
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

Pelmora::~Pelmora()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Pelmora::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    if (input.isDisabled() || output.isDisabled())
        return false;

    return (input == mono && (output == mono || output == stereo)) || (input == stereo && output == stereo);
}

juce::int32 Pelmora::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                     const juce::AudioChannelSet& output,
                                                     bool idForAudioSuite) const
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    if (input == mono && output == mono)
        return idForAudioSuite ? fourCharCode ("Aq11") : fourCharCode ("Pq11");

    if (input == mono && output == stereo)
        return fourCharCode ("Pq12");

    if (input == stereo)
        return idForAudioSuite ? fourCharCode ("Aq22") : fourCharCode ("Pq22");

    return fourCharCode ("unkw");
}

juce::AudioProcessorEditor* Pelmora::createEditor()
{
    auto* editor = new PelmoraEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void Pelmora::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    // Rates at or below 22 kHz are taken as 44.1 kHz, as the texts are.
    sampleRate = plausibleSampleRate (newSampleRate, 22000.0);
    setGlobalSampleRate ((int) sampleRate);

    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    allocateDelayLines (sampleRate);
    engine.clearLines();

    // The targets in samples follow the new rate and line length.
    updateDelayTarget (0);
    updateDelayTarget (1);
    updateWindow();
}

void Pelmora::allocateDelayLines (double rate)
{
    engine.allocate (PelmoraEngine::lineLengthFor (rate));
}

float Pelmora::getDelayRangeMs() const noexcept
{
    return PelmoraParams::delayRangeMs (engine.getLineLength(), getEffectSampleRate());
}

void Pelmora::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();

    if (numSamples <= 0)
        return;

    const auto inputs = juce::jmin ((int) numInputs, numChannels);
    const auto outputs = juce::jmin ((int) numOutputs, numChannels);

    // Without its lines (their memory could not be had) the effect is silent.
    if (constructing || inputs < 1 || outputs < 1 || engine.getLineLength() == 0)
    {
        buffer.clear();
        return;
    }

    const auto* input1 = inputs >= 2 && outputs >= 2 ? buffer.getReadPointer (1) : nullptr;
    auto* output1 = outputs >= 2 ? buffer.getWritePointer (1) : nullptr;

    engine.process (buffer.getReadPointer (0), input1, buffer.getWritePointer (0), output1, numSamples, getEffectSampleRate(), bypassed);

    // Channels beyond the layout's outputs would keep what the host left there.
    for (int c = outputs; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);
}

//==============================================================================
PelmoraPresetBank& Pelmora::getCurrentBankRecord() noexcept
{
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

int Pelmora::agitationGeneratorOf (int index) noexcept
{
    switch (index)
    {
        case agitation2AmplIndex:
        case agitation2SpeedIndex:
            return 1;
        case agitation3AmplIndex:
        case agitation3SpeedIndex:
            return 2;
        case agitation4AmplIndex:
        case agitation4SpeedIndex:
            return 3;
        default:
            return 0;
    }
}

float* Pelmora::bankFieldOf (PelmoraPresetBank& bank, int index) noexcept
{
    static constexpr float PelmoraSoundFields::*soundFields[] = {
        &PelmoraSoundFields::transpose1, &PelmoraSoundFields::delay1, &PelmoraSoundFields::gain1, &PelmoraSoundFields::transpose2, &PelmoraSoundFields::delay2, &PelmoraSoundFields::gain2, &PelmoraSoundFields::periodicFrequency, &PelmoraSoundFields::periodicAmplitude, &PelmoraSoundFields::periodicPhase, &PelmoraSoundFields::randomFrequency, &PelmoraSoundFields::randomAmplitude, &PelmoraSoundFields::randomSmooth, &PelmoraSoundFields::feedback, &PelmoraSoundFields::stereo, &PelmoraSoundFields::direct, &PelmoraSoundFields::xfade, &PelmoraSoundFields::window, &PelmoraSoundFields::pitchDetector
    };

    if (index >= transpose1Index && index <= pitchDetectorIndex)
        return &(bank.sound.*soundFields[index - transpose1Index]);

    if (index >= transpose1AgitIndex && index <= windowAgitIndex)
        return &bank.selectors[index - transpose1AgitIndex];

    switch (index)
    {
        case superSliderIndex:
            return &bank.superSlider;
        case interSpeedIndex:
            return &bank.interSpeed;
        case waveformIndex:
            return &bank.sound.waveform;
        case agitation1AmplIndex:
            return &bank.agitationAmplitude1;
        case agitation1SpeedIndex:
            return &bank.agitationSpeed1;
        case agitationIndex:
            return &bank.agitationSwitch;
        case agitation2AmplIndex:
        case agitation3AmplIndex:
        case agitation4AmplIndex:
            return &bank.agitationAmplitudes[agitationGeneratorOf (index) - 1];
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
            return &bank.agitationSpeeds[agitationGeneratorOf (index) - 1];
        default:
            return nullptr;
    }
}

void Pelmora::setParameterValue (int index, float x)
{
    markParameterEdited (index, true);

    if (index < 0 || index >= numParameters)
    {
        requestChangeNotification();
        return;
    }

    auto& bank = getCurrentBankRecord();

    // Most rows keep the value, copy it into the current bank and restart
    // their agitation from it.
    auto store = [this, &bank, index] (float v)
    {
        values[(size_t) index] = v;

        if (auto* field = bankFieldOf (bank, index))
            *field = v;
    };

    auto storeAndRestart = [&] (float v)
    {
        store (v);
        restartAgitationOf (index);
    };

    // Hosts, widgets, chunks and OSC keep values in 0 … 1; a call from
    // elsewhere must not drive the voices past their bounds.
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

        case transpose1Index:
        case transpose2Index:
            storeAndRestart (x);
            setTranspositions (values[transpose1Index], values[transpose2Index], true);
            break;

        case delay1Index:
        case delay2Index:
            storeAndRestart (quantiseToSync (index, x));
            updateDelayTarget (index == delay1Index ? 0 : 1);
            break;

        case gain1Index:
        case gain2Index:
            storeAndRestart (x);
            engine.setVoiceGain (index == gain1Index ? 0 : 1, PelmoraParams::levelGain (x));
            break;

        case periodicFrequencyIndex:
        {
            const auto v = quantiseToSync (index, x);
            storeAndRestart (v);
            engine.setLfoFrequency (PelmoraParams::modulationFrequency (v));
            break;
        }

        case periodicAmplitudeIndex:
            storeAndRestart (x);
            engine.setLfoDepth (0.6f * x);
            break;

        case periodicPhaseIndex:
            storeAndRestart (x);
            engine.setLfoPhaseOffset (x);
            break;

        case randomFrequencyIndex:
        {
            const auto v = quantiseToSync (index, x);
            storeAndRestart (v);
            engine.setRandomFrequency (juce::jmax (0.1f, PelmoraParams::modulationFrequency (v)));
            engine.restartRandomCountdowns();
            break;
        }

        case randomAmplitudeIndex:
            storeAndRestart (x);
            engine.setRandomAmplitude (x);
            break;

        case randomSmoothIndex:
            storeAndRestart (x);
            engine.setRandomSmoothing (1.0f - x);
            break;

        case feedbackIndex:
            storeAndRestart (x);
            engine.setFeedbackAmount (x);
            break;

        case stereoIndex:
            storeAndRestart (x);
            engine.setCrossMix (1.0f - x);
            break;

        case directIndex:
            storeAndRestart (x);
            engine.setDirectGain (PelmoraParams::levelGain (x));
            break;

        case xfadeIndex:
        case windowIndex:
            storeAndRestart (x);
            updateWindow();
            break;

        case pitchDetectorIndex:
            store (x);
            engine.setPitchDetectorOn (x != 0.0f);
            break;

        case transposeIndex:
        case transposeDifferenceIndex:
        {
            values[(size_t) index] = x;
            const auto t = (double) values[transposeIndex];
            const auto d = (double) values[transposeDifferenceIndex];
            setTranspositions ((float) juce::jmin (1.0, t + d * 0.5), (float) juce::jmax (0.0, t - d * 0.5), false);
            restartAgitationOf (transpose1Index);
            restartAgitationOf (transpose2Index);
            break;
        }

        case loadSpeedIndex:
            loadSpeed = x >= 0.5f;
            bank.loadSpeed = loadSpeed ? 1 : 0;
            break;

        case agitation1AmplIndex:
        case agitation2AmplIndex:
        case agitation3AmplIndex:
        case agitation4AmplIndex:
            setAgitationAmount (agitationGeneratorOf (index), x);
            *bankFieldOf (bank, index) = agitationAmounts[agitationGeneratorOf (index)];
            break;

        case agitation1SpeedIndex:
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
            *bankFieldOf (bank, index) = setAgitationSpeed (agitationGeneratorOf (index), index, x);
            break;

        case agitationIndex:
            // Kept in the bank too, so that a reloaded project agitates as it was saved.
            setAgitationSwitch (x);
            bank.agitationSwitch = x;
            break;

        case waveformIndex:
            store (x);
            engine.setLfoTable (PelmoraParams::waveformTable (x));
            break;

        default: // the agitation selectors
        {
            const auto selector = index - transpose1AgitIndex;
            store (setAgitationSelector (selectorTarget (selector), index, x));
            break;
        }
    }

    requestChangeNotification();
}

void Pelmora::setTranspositions (float first, float second, bool deriveCentreAndSpread)
{
    auto& bank = getCurrentBankRecord();
    values[transpose1Index] = bank.sound.transpose1 = first;
    values[transpose2Index] = bank.sound.transpose2 = second;
    engine.setSlopeOffset (0, PelmoraParams::slopeOffset (first));
    engine.setSlopeOffset (1, PelmoraParams::slopeOffset (second));

    // The centre and the spread keep what was set, even where a
    // transposition was clipped; a set transposition moves them.
    if (deriveCentreAndSpread)
    {
        values[transposeIndex] = (float) (((double) first + (double) second) * 0.5);
        values[transposeDifferenceIndex] = juce::jmax (0.0f, first - second);
    }
}

void Pelmora::updateDelayTarget (int voice)
{
    const auto v = values[voice == 0 ? delay1Index : delay2Index].load();
    engine.setDelayTarget (voice, juce::jlimit (0.0f, 1.0f, v) * (float) engine.getLineLength());
    engine.requestSplice (voice);
}

void Pelmora::updateWindow()
{
    const auto xfade = 0.55f + 0.45f * values[xfadeIndex];
    const auto window = PelmoraParams::windowLength (values[windowIndex], getEffectSampleRate());
    engine.setXfadeFactor (xfade);
    engine.setMinimumPeriod (window - (window * xfade) * 0.5f);
    engine.requestSplice (0);
    engine.requestSplice (1);
}

//==============================================================================
float Pelmora::secondsToSyncMs (int index, float value)
{
    return index == delay1Index || index == delay2Index ? value : value * 1000.0f;
}

float Pelmora::syncMsToSeconds (int index, float value)
{
    return index == delay1Index || index == delay2Index ? value : value / 1000.0f;
}

bool Pelmora::isSyncedRate (int index)
{
    return index == periodicFrequencyIndex || index == randomFrequencyIndex;
}

float Pelmora::getSyncRangeTop (int index)
{
    // For a rate the longest note is the slowest rate that means something:
    // a hundredth of a hertz, or the random generators' floor of 0.1 Hz.
    if (index == periodicFrequencyIndex)
        return PelmoraParams::frequencyToModulationValue (0.01f);

    if (index == randomFrequencyIndex)
        return PelmoraParams::frequencyToModulationValue (0.1f);

    return 1.0f;
}

// The synchronisable rows' texts in numbers, so that tempo sync never
// formats text; each gives what its text round trip gives.
bool Pelmora::valueToSyncNumber (int index, float value, float& number)
{
    switch (index)
    {
        case interSpeedIndex:
            number = interpolationTimeShown (value);
            return true;
        case delay1Index:
        case delay2Index:
            number = PelmoraParams::delayShownMs (value, getDelayRangeMs());
            return true;
        case periodicFrequencyIndex:
        case randomFrequencyIndex:
            number = shownWithDecimals (PelmoraParams::modulationFrequency (value), 2);
            return true;
        case agitation1SpeedIndex:
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
            number = agitationSpeedShown (value);
            return true;
        default:
            return false;
    }
}

bool Pelmora::syncNumberToValue (int index, float number, float& value)
{
    // No row shows "--", whose number reads as 0.
    const auto n = std::isfinite (number) ? number : 0.0f;

    switch (index)
    {
        case interSpeedIndex:
            value = secondsToInterpolationTime (n);
            return true;
        case delay1Index:
        case delay2Index:
            value = PelmoraParams::delayFromMs (n, getDelayRangeMs());
            return true;
        case periodicFrequencyIndex:
        case randomFrequencyIndex:
            value = PelmoraParams::frequencyToModulationValue (n);
            return true;
        case agitation1SpeedIndex:
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
            value = secondsToAgitationSpeed (n);
            return true;
        default:
            return false;
    }
}
