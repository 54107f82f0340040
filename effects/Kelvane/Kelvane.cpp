#include "Kelvane.h"

#include <algorithm>
#include <cmath>

#include "KelvaneEditor.h"
#include "KelvaneParams.h"
#include "values/ValueHelpers.h"

namespace
{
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
    startWithEightOutputsWhereRouted();

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    startWithFirstBank();

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);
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

    takeMainBusChannelCounts();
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
    return currentBankOf (presetBanks);
}

void Kelvane::setOwnParameterValue (int index, float x)
{
    auto& bank = getCurrentBankRecord();

    // Most rows keep the value, copy it into the current bank and restart its agitation.
    auto keep = [this, index] (std::atomic<float>& member, float& field, float v)
    { keepOwnValue (index, member, field, v); };

    switch (index)
    {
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

        default:
            break;
    }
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
