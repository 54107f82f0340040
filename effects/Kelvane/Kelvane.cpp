#include "Kelvane.h"

#include <algorithm>
#include <cmath>

#include "KelvaneEditor.h"
#include "KelvaneParams.h"
#include "values/ValueHelpers.h"

namespace
{
// The row that each agitation selector (rows 20 to 29) agitates.
constexpr int selectorTargets[Kelvane::numSelectors] = {
    Kelvane::lowIndex,
    Kelvane::highIndex,
    Kelvane::gainIndex,
    Kelvane::mixIndex,
    Kelvane::filtersIndex,
    Kelvane::distributionIndex,
    Kelvane::randomIndex,
    Kelvane::sampleHoldIndex,
    Kelvane::resonanceIndex,
    Kelvane::stereoIndex
};

float clamp01 (float v)
{
    return juce::jlimit (0.0f, 1.0f, v);
}

bool isOutputRow (int numInputs, int numOutputs)
{
    // The rows of the output table: a stereo input feeds 2, 4, 5, 6 or 8
    // outputs, a mono input also 1 or 3.
    switch (numOutputs)
    {
        case 2:
        case 4:
        case 5:
        case 6:
        case 8:
            return numInputs == 1 || numInputs == 2;
        case 1:
        case 3:
            return numInputs == 1;
        default:
            return false;
    }
}
} // namespace

//==============================================================================
Kelvane::Kelvane()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (getRandom())
{
    // Hosts that route eight outputs get the 7.1 set before anything else.
    if (takesEightOutputs())
        if (auto* output = getBus (false, 0))
            output->setCurrentLayout (juce::AudioChannelSet::create7point1());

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
    resetMidiBindings();

    // The live sync table starts as bank 0's, so that the switch to bank 0
    // stores nothing foreign into it.
    setSyncRecords (presetBanks[0].syncRecords);
    setCurrentProgram (0);

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);
    presetValue = 0.0f;
}

Kelvane::~Kelvane()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

const juce::String Kelvane::getName() const
{
    return wrapperType == wrapperType_Standalone ? "Trevant Kelvane Stereo" : "Trevant Kelvane";
}

//==============================================================================
bool Kelvane::takesEightOutputs() const noexcept
{
    return getHostType().isReaper() || getHostType().isMax();
}

bool Kelvane::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();

    if (input.isDisabled() || output.isDisabled())
        return false;

    return isOutputRow (input.size(), output.size());
}

juce::AudioProcessorEditor* Kelvane::createEditor()
{
    auto* editor = new KelvaneEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void Kelvane::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    setGlobalSampleRate ((int) plausibleSampleRate (newSampleRate, 22000.0));

    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;
    engine.clearFilters();

    // The coefficients at the new rate (and for the input's curve) at once.
    distributeFilters();

    // Pans drawn for another layout would leave outputs of this one silent.
    if (pansMono != hasMonoInput() || pansOutputs != numOutputs)
        redrawPans();
}

void Kelvane::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    jassert (numSamples <= workBufferSize);

    const auto mixTarget = bypassed ? 0.0f : mix.load();
    const auto stereoInput = usesStereoInput() && numChannels >= 2;

    // The outputs share memory with the inputs.
    if (numInputs >= 1 && numChannels >= 1)
        std::copy_n (buffer.getReadPointer (0), numSamples, workBuffer.data());
    else
        std::fill_n (workBuffer.data(), numSamples, 0.0f);

    if (stereoInput)
        std::copy_n (buffer.getReadPointer (1), numSamples, workBuffer2.data());

    const auto outputs = juce::jmin ((int) numOutputs, numChannels);
    engine.process (workBuffer.data(), stereoInput ? workBuffer2.data() : nullptr, buffer.getArrayOfWritePointers(), outputs, numSamples, mixTarget, type.load());

    for (int c = outputs; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);
}

//==============================================================================
KelvanePresetBank& Kelvane::getCurrentBankRecord() noexcept
{
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

void Kelvane::setParameterValue (int index, float x)
{
    if (index < 0 || index >= numParameters)
    {
        requestChangeNotification();
        return;
    }

    markParameterEdited (index, true);
    auto& bank = getCurrentBankRecord();

    // Most rows keep the value, copy it into the current bank and restart its agitation.
    auto keep = [this, index] (std::atomic<float>& member, float& field, float v)
    {
        member = v;
        field = v;
        restartAgitationOf (index);
    };

    switch (index)
    {
        case presetIndex:
            presetValue = x;
            selectPresetFromParameter (x);
            break;

        case superSliderIndex:
            superSlider = x;
            bank.superSlider = x;
            moveSuperSlider (x);
            break;

        case interSpeedIndex:
        {
            const auto v = setInterSpeed (x);
            interSpeed = v;
            bank.interSpeed = v;
            break;
        }

        case gainIndex:
            keep (gain, bank.shape.gain, x);
            engine.setGainTarget (unitToDecades (x));
            break;

        case mixIndex:
            keep (mix, bank.mix, x);
            break;

        case lowIndex:
        case highIndex:
            setLowOrHigh (index, x);
            break;

        case centerIndex:
        case widthIndex:
            setCenterOrWidth (index, x);
            break;

        case distributionIndex:
            keep (distribution, bank.shape.distribution, x);
            distributeFilters();
            break;

        case randomIndex:
            keep (randomValue, bank.shape.random, x);
            engine.setRandomAmount (KelvaneParams::valueToRandomAmount (x));
            break;

        case sampleHoldIndex:
            keep (sampleHoldRate, bank.shape.sampleHoldRate, x);
            engine.setSampleHoldProbability (KelvaneParams::valueToRandomAmount (x));
            break;

        case filtersIndex:
            keep (nrOfFilters, bank.shape.filters, x);
            engine.setFilterCount (KelvaneParams::valueToFilterCount (x));
            distributeFilters();
            engine.setInputGainTarget (KelvaneParams::filterInputGain (resonance, engine.getFilterCount()));
            break;

        case resonanceIndex:
            keep (resonance, bank.shape.resonance, x);
            engine.setDampingTarget (KelvaneParams::valueToDamping (x));
            engine.setInputGainTarget (KelvaneParams::filterInputGain (x, engine.getFilterCount()));
            break;

        case typeIndex:
            type = KelvaneParams::quantiseType (x);
            bank.shape.type = type;
            break;

        case stereoIndex:
            keep (stereo, bank.shape.stereo, x);
            redrawPans();
            break;

        case loadSpeedIndex:
            loadSpeed = x >= 0.5f;
            bank.loadSpeed = loadSpeed ? 1 : 0;
            break;

        case agitation1AmplIndex:
        case agitation2AmplIndex:
        case agitation3AmplIndex:
        case agitation4AmplIndex:
        {
            const auto g = agitationGeneratorOf (index);
            setAgitationAmount (g, x);
            (g == 0 ? bank.agitation.amplitude1 : bank.agitation.amplitudes[g - 1]) = agitationAmounts[g];
            break;
        }

        case agitation1SpeedIndex:
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
        {
            const auto g = agitationGeneratorOf (index);
            const auto v = setAgitationSpeed (g, index, x);
            (g == 0 ? bank.agitation.speed1 : bank.agitation.speeds[g - 1]) = v;
            break;
        }

        case agitationIndex:
            setAgitationSwitch (x);
            bank.agitation.switchValue = x;
            break;

        default: // the agitation selectors
        {
            const auto selector = index - lowAgitIndex;
            const auto v = setAgitationSelector (selectorTargets[selector], index, x);
            agitationSelectors[(size_t) selector] = v;
            bank.agitation.selectors[selector] = v;
            break;
        }
    }

    requestChangeNotification();
}

void Kelvane::setLowOrHigh (int index, float x)
{
    auto& bank = getCurrentBankRecord();

    // Low never passes High, nor High Low.
    if (index == lowIndex)
    {
        const auto v = x <= high ? x : high.load();
        bank.low = low = v;
    }
    else
    {
        const auto v = x >= low ? x : low.load();
        bank.high = high = v;
    }

    restartAgitationOf (index);
    center = (low + high) / 2.0f;
    width = high - low;
    distributeFilters();
}

void Kelvane::setCenterOrWidth (int index, float x)
{
    auto& bank = getCurrentBankRecord();

    if (index == centerIndex)
        bank.center = center = x;
    else
        bank.width = width = x;

    // Center and Width keep the values set, even where Low and High were clamped.
    bank.low = low = clamp01 (center - width * 0.5f);
    bank.high = high = clamp01 (width * 0.5f + center);
    restartAgitationOf (lowIndex);
    restartAgitationOf (highIndex);
    distributeFilters();
}

void Kelvane::distributeFilters()
{
    float coefficients[KelvaneEngine::maxEntries];
    const auto count = engine.getFilterCount();
    KelvaneParams::distributeFilterCoefficients (low, high, distribution, count, usesStereoInput(), coefficients);
    engine.setBaseCoefficients (coefficients, count);

    // The new frequencies sound at the next block, with the random factors
    // held; the sample-and-hold draws new factors only on its ticks. A
    // render then never depends on when the agitation ticks came.
    engine.applyRandomFactors (usesStereoInput());
}

void Kelvane::redrawPans()
{
    pansMono = hasMonoInput();
    pansOutputs = (int) numOutputs;
    engine.redrawPans (stereo, pansMono, pansOutputs);
}

void Kelvane::redrawRandomFactors()
{
    engine.redrawRandomFactors (usesStereoInput());
}

int Kelvane::getFilterDisplayData (float* positions, float* levels)
{
    return engine.getFilterDisplayData (positions, levels);
}

//==============================================================================
float Kelvane::midiValueToParameter (int index, int value, int baseNote)
{
    if (index == lowIndex || index == highIndex || index == centerIndex)
        return KelvaneParams::frequencyToValue ((float) (440.0 * std::exp2 ((value - 69) / 12.0)));

    return MyEffect::midiValueToParameter (index, value, baseNote);
}

// The synchronisable rows' texts in numbers, so that tempo sync never
// formats text; each gives what its text round trip gives.
bool Kelvane::valueToSyncNumber (int index, float value, float& number)
{
    switch (index)
    {
        case interSpeedIndex:
            number = interpolationTimeShown (value);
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

bool Kelvane::syncNumberToValue (int index, float number, float& value)
{
    // No row shows "--", whose number reads as 0.
    const auto seconds = std::isfinite (number) ? number : 0.0f;

    switch (index)
    {
        case interSpeedIndex:
            value = secondsToInterpolationTime (seconds);
            return true;
        case agitation1SpeedIndex:
        case agitation2SpeedIndex:
        case agitation3SpeedIndex:
        case agitation4SpeedIndex:
            value = secondsToAgitationSpeed (seconds);
            return true;
        default:
            return false;
    }
}
