#include "Marvosh.h"

#include <algorithm>
#include <cmath>

#include "MarvoshEditor.h"
#include "MarvoshParams.h"
#include "values/ValueHelpers.h"

namespace
{
// Sound values from outside the table (OSC, a chunk, agitation) may be anything.
float finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? v : 0.0f;
}
} // namespace

//==============================================================================
Marvosh::Marvosh()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                    .withInput ("SideChain", juce::AudioChannelSet::stereo(), true)),
      // The buffers first: an allocation that fails ends the construction
      // before anything else exists.
      engine (std::make_unique<MarvoshEngine> (getRandom()))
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

    engine->startPlayers();
    constructing = false;
}

Marvosh::~Marvosh()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Marvosh::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // The side chain may be in any layout, or disabled.
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();
    const auto stereo = juce::AudioChannelSet::stereo();

    return ! input.isDisabled() && ! output.isDisabled() && input == stereo && output == stereo;
}

juce::AudioProcessorEditor* Marvosh::createEditor()
{
    auto* editor = new MarvoshEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void Marvosh::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    // Rates at or below 22 kHz are taken as 44.1 kHz.
    sampleRate = plausibleSampleRate (newSampleRate, 22000.0);
    setGlobalSampleRate ((int) sampleRate);

    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    engine->setChannels (numInputs, numOutputs);
    engine->clearBuffers();

    // The targets in samples follow the new rate.
    updateFragmentTargets();
    updatePitchTargets();
    engine->takeTargets();
    engine->drawStartPans();
}

void Marvosh::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    // A buffer short of the layout's channels (hosts owe them) is not read
    // beyond its end: only the buses it holds whole are taken.
    const auto holds = [this, &buffer] (bool input, int bus)
    {
        return getBusCount (input) > bus && getChannelIndexInProcessBlockBuffer (input, bus, 0) + getChannelCountOfBus (input, bus) <= buffer.getNumChannels();
    };

    if (constructing || ! holds (true, 0) || ! holds (false, 0))
    {
        buffer.clear();
        return;
    }

    auto main = getBusBuffer (buffer, true, 0);
    auto output = getBusBuffer (buffer, false, 0);

    if (main.getNumChannels() < 1 || output.getNumChannels() < 2)
    {
        buffer.clear();
        return;
    }

    // The side chain: its first channel, and its second when it has
    // exactly two; a mono one feeds both side buffers.
    const float* sideLeft = nullptr;
    const float* sideRight = nullptr;

    if (holds (true, 1))
    {
        auto side = getBusBuffer (buffer, true, 1);

        if (side.getNumChannels() >= 1)
            sideLeft = side.getReadPointer (0);

        if (side.getNumChannels() == 2)
            sideRight = side.getReadPointer (1);
    }

    const auto* mainRight = main.getNumChannels() >= 2 ? main.getReadPointer (1) : nullptr;
    engine->process (main.getReadPointer (0), mainRight, sideLeft, sideRight, output.getWritePointer (0), output.getWritePointer (1), numSamples, bypassed);
}

//==============================================================================
MarvoshPresetBank& Marvosh::getCurrentBankRecord() noexcept
{
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

float* Marvosh::bankFieldOf (MarvoshPresetBank& bank, int index) noexcept
{
    static constexpr float MarvoshSoundFields::*soundFields[] = {
        &MarvoshSoundFields::fragment, &MarvoshSoundFields::envelope, &MarvoshSoundFields::delay, &MarvoshSoundFields::initialPitch, &MarvoshSoundFields::finalPitch, &MarvoshSoundFields::randomPitch, &MarvoshSoundFields::feedback, &MarvoshSoundFields::density, &MarvoshSoundFields::stereo
    };

    if (index >= fragmentIndex && index <= stereoIndex)
        return &(bank.sound.*soundFields[index - fragmentIndex]);

    if (index >= gainAgitIndex && index <= stereoAgitIndex)
        return &bank.selectors[index - gainAgitIndex];

    switch (index)
    {
        case superSliderIndex:
            return &bank.superSlider;
        case interSpeedIndex:
            return &bank.interSpeed;
        case mixIndex:
            return &bank.mix;
        case gainIndex:
            return &bank.sound.gain;
        case pauseIndex:
            return &bank.pause;
        case agitation1AmplIndex:
            return &bank.agitationAmplitude1;
        case agitation1SpeedIndex:
            return &bank.agitationSpeed1;
        case agitationIndex:
            return &bank.agitationSwitch;
        case agitation2AmplIndex:
        case agitation3AmplIndex:
        case agitation4AmplIndex:
            return &bank.agitationAmplitudes[agitationRows.amplitudeGenerator (index) - 1];
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
            return &bank.agitationSpeeds[agitationRows.speedGenerator (index) - 1];
        default:
            return nullptr;
    }
}

void Marvosh::setParameterValue (int index, float x)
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
    // elsewhere must not drive the targets past their bounds.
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

        case mixIndex:
            storeAndRestart (x);
            engine->setMixTarget (x);
            break;

        case gainIndex:
            storeAndRestart (x);
            engine->setGainTarget (MarvoshParams::level96ToGain (x));
            break;

        case fragmentIndex:
            storeAndRestart (x);
            updateFragmentTargets();
            updatePitchTargets();
            break;

        case envelopeIndex:
            storeAndRestart (x);
            updateFragmentTargets();
            break;

        case delayIndex:
            storeAndRestart (x);
            engine->setDelayRange (MarvoshParams::unitToDelayRange (x));
            break;

        case initialPitchIndex:
        case finalPitchIndex:
            storeAndRestart (x);
            updatePitchTargets();
            break;

        case randomPitchIndex:
            storeAndRestart (x);
            engine->setRandomPitchAmount (x);
            updatePitchTargets();
            break;

        case feedbackIndex:
            storeAndRestart (x);
            engine->setFeedbackTarget (x);
            break;

        case densityIndex:
            storeAndRestart (x);
            engine->setMainProbability (x);
            break;

        case stereoIndex:
            storeAndRestart (x);
            engine->setStereo (x);
            break;

        case loadSpeedIndex:
            loadSpeed = x >= 0.5f;
            bank.loadSpeed = loadSpeed ? 1 : 0;
            break;

        case agitation1AmplIndex:
        case agitation2AmplIndex:
        case agitation3AmplIndex:
        case agitation4AmplIndex:
            setAgitationAmount (agitationRows.amplitudeGenerator (index), x);
            *bankFieldOf (bank, index) = agitationAmounts[agitationRows.amplitudeGenerator (index)];
            break;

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

        case pauseIndex:
            store (x);
            engine->setPaused (x >= 0.5f);
            break;

        default: // the agitation selectors
            store (setAgitationSelector (selectorTarget (index), index, x));
            break;
    }

    requestChangeNotification();
}

void Marvosh::updateFragmentTargets()
{
    const auto fragment = values[fragmentIndex].load();
    const auto envelope = values[envelopeIndex].load();
    const auto rate = getEffectSampleRate();
    engine->setCountdownLength (MarvoshParams::countdownLengthOf (fragment, envelope, rate));
    engine->setFadeIncrement (MarvoshParams::fadeIncrementOf (fragment, envelope, rate));
}

void Marvosh::updatePitchTargets()
{
    const auto fragment = values[fragmentIndex].load();
    const auto initial = values[initialPitchIndex].load();
    const auto final = values[finalPitchIndex].load();
    const auto rate = getEffectSampleRate();
    engine->setGlideIncrement (MarvoshParams::glideIncrementOf (initial, final, fragment, rate));
    engine->setInitialRatio (MarvoshParams::pitchRatio (initial));
    engine->setMinimumDelay (MarvoshParams::minimumDelayOf (initial, final, values[randomPitchIndex], fragment, rate));
}

//==============================================================================
bool Marvosh::getPlayerWindow (int pair, float& start, float& end, float& shape)
{
    int32_t delay = 0;
    bool fromMain = true;
    engine->getSoundingFragment (pair, delay, fromMain);

    const auto fragment = values[fragmentIndex].load();
    const auto length = (float) MarvoshEngine::bufferLength * (1.0f + fragment);
    start = std::min (1.0f, (float) (delay & MarvoshEngine::bufferMask) / length);
    end = std::min (1.0f, start + fragment * 0.5f);
    shape = values[envelopeIndex];
    return fromMain;
}

//==============================================================================
void Marvosh::storeRestartDelays()
{
    auto& bank = getCurrentBankRecord();

    for (int pair = 0; pair < 2; ++pair)
        bank.restartDelays[pair] = engine->getRestartDelay (pair);
}

void Marvosh::getStateInformation (juce::MemoryBlock& destination)
{
    storeRestartDelays();
    MyEffect::getStateInformation (destination);
}

void Marvosh::getCurrentProgramStateInformation (juce::MemoryBlock& destination)
{
    storeRestartDelays();
    MyEffect::getCurrentProgramStateInformation (destination);
}

//==============================================================================
// The synchronisable rows are the glide time and the agitation speeds.
bool Marvosh::valueToSyncNumber (int index, float value, float& number)
{
    return agitationRows.valueToSyncNumber (index, value, number);
}

bool Marvosh::syncNumberToValue (int index, float number, float& value)
{
    return agitationRows.syncNumberToValue (index, number, value);
}
