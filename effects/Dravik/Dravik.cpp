#include "Dravik.h"

#include <algorithm>
#include <cmath>

#include "DravikEditor.h"
#include "DravikParams.h"
#include "effect/AaxPluginIds.h"
#include "values/ValueHelpers.h"

//==============================================================================
Dravik::Dravik()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    constructing = true;

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    startWithFirstBank();

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);

    engine.clearLines();
    constructing = false;
}

Dravik::~Dravik()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
const juce::String Dravik::getName() const
{
    return wrapperType == wrapperType_Standalone ? "Trevant Dravik Stereo" : "Trevant Dravik";
}

bool Dravik::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
           && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

juce::int32 Dravik::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                    const juce::AudioChannelSet& output,
                                                    bool idForAudioSuite) const
{
    return aaxPluginIdForMainBuses (input, output, idForAudioSuite, 'd', fourCharCode ("DrXX"));
}

juce::AudioProcessorEditor* Dravik::createEditor()
{
    auto* editor = new DravikEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void Dravik::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    const auto usable = std::isfinite (newSampleRate) && newSampleRate > 22000.0;
    setGlobalSampleRate (usable ? (int) newSampleRate : 44100);
    targetRate = usable ? newSampleRate : 44100.0;

    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    // A rate of 22000 or less keeps the lines as they are.
    if (usable && (newSampleRate != delayLineRate || delayLinesMissing))
        if (! replaceDelayLines (newSampleRate))
            return;

    engine.chooseSpeakers (numOutputs);

    // The coefficient and the phase step are per sample: at a new rate they
    // are derived again from the values as they stand.
    updateRateTargets();
}

bool Dravik::replaceDelayLines (double rate)
{
    const auto length = DravikEngine::lineLengthFor (rate);
    auto line1 = DravikEngine::makeLine (length);
    auto line2 = DravikEngine::makeLine (length);

    if (line1.empty() || line2.empty())
    {
        // Every block is silent until a prepare step finds the memory.
        delayLinesMissing = true;
        return false;
    }

    {
        // The host processes under this lock: no block sees the swap half done.
        const juce::ScopedLock sl (getCallbackLock());
        engine.swapLines (line1, line2);
        delayLinesMissing = false;
    }

    delayLineRate = rate;
    return true;
}

void Dravik::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    jassert (numSamples <= workBufferSize);

    if (constructing || delayLinesMissing)
    {
        buffer.clear();
        return;
    }

    // Missing inputs read silence and missing outputs go to a scratch
    // buffer; the layout rule allows neither, but a host may still send them.
    std::fill_n (workBuffer.data(), numSamples, 0.0f);
    const float* input0 = numChannels > 0 ? buffer.getReadPointer (0) : workBuffer.data();
    const float* input1 = numChannels > 1 ? buffer.getReadPointer (1) : workBuffer.data();

    float* outputs[DravikEngine::maxOutputs];
    const auto numOutputChannels = juce::jlimit (2, DravikEngine::maxOutputs, numChannels);

    for (int c = 0; c < numOutputChannels; ++c)
        outputs[c] = c < numChannels ? buffer.getWritePointer (c) : workBuffer2.data();

    engine.process (input0, input1, outputs, numOutputChannels, numSamples, bypassed);

    // Channels without a loudspeaker of the layout carry nothing.
    for (int c = engine.getSpeakerCount(); c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);
}

void Dravik::getSourcePositions (float& x1, float& y1, float& x2, float& y2)
{
    engine.getPositions (x1, y1, x2, y2);
    x1 = x1 / 2.0f + 0.5f;
    y1 = 0.5f - y1 / 2.0f;
    x2 = x2 / 2.0f + 0.5f;
    y2 = 0.5f - y2 / 2.0f;
}

//==============================================================================
DravikPresetBank& Dravik::getCurrentBankRecord() noexcept
{
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

void Dravik::setOwnParameterValue (int index, float x)
{
    auto& bank = getCurrentBankRecord();
    auto& motion = bank.motion;

    // Each row keeps the value, copies it into the current bank and restarts
    // its agitation.
    auto keep = [this, index] (std::atomic<float>& member, float& field, float v)
    {
        member = v;
        field = v;
        restartAgitationOf (index);
    };

    switch (index)
    {
        case mixIndex:
            keep (mix, bank.mix, x);
            engine.setMix (x);
            break;

        case gainIndex:
            keep (gain, motion.gain, x);

            // Twice the level shown: 0 dB doubles the wet signal.
            engine.setOutputGain (2.0f * DravikParams::outputGainFactor (x));
            break;

        case amplitudeVariationIndex:
            keep (amplitudeVariation, motion.amplitudeVariation, x);
            engine.setAmplitudeVariation (x);
            break;

        case dravikVariationIndex:
            keep (dravikVariation, motion.dravikVariation, x);
            engine.setDelayVariation (x);
            break;

        case followingTimeIndex:
            keep (followingTime, motion.followingTime, quantiseToSync (index, x));
            engine.setFollowingCoefficient (DravikParams::followingCoefficient (followingTime, targetRate));
            break;

        case circleAmplitudeIndex:
            keep (circleAmplitude, motion.circleAmplitude, x);
            engine.setCircleRadius (x);
            break;

        case circleFrequencyIndex:
            keep (circleFrequency, motion.circleFrequency, quantiseToSync (index, x));
            engine.setPhaseIncrement (2048.0f * DravikParams::circleFrequencyIncrement (circleFrequency, targetRate));
            break;

        case xPosIndex:
            keep (xPos, motion.xPos, x);
            updateCentresX();
            break;

        case yPosIndex:
            keep (yPos, motion.yPos, x);
            engine.setCentreY ((float) (2.0 * ((double) x - 0.5)));
            break;

        case separationIndex:
            keep (separation, motion.separation, x);
            updateCentresX();
            break;

        case phaseIndex:
            keep (phase, motion.phase, x);
            engine.setPhaseOffset ((x - 0.5f) * (float) DravikEngine::tableSize);
            break;

        default:
            break;
    }
}

void Dravik::updateCentresX()
{
    // The halved separation in single precision, the rest in double.
    const auto x = (double) xPos;
    const auto halfSeparation = separation / 2.0f;
    engine.setCentresX ((float) (2.0 * (x - halfSeparation - 0.5)), (float) (2.0 * (x + halfSeparation - 0.5)));
}

void Dravik::updateRateTargets()
{
    engine.setFollowingCoefficient (DravikParams::followingCoefficient (followingTime, targetRate));
    engine.setPhaseIncrement (2048.0f * DravikParams::circleFrequencyIncrement (circleFrequency, targetRate));
}

//==============================================================================
float Dravik::getSyncRangeTop (int index)
{
    // The longest period of Circle Frequency is that of the slowest turn.
    return index == circleFrequencyIndex ? 0.5f : 1.0f;
}

// Following Time and Circle Frequency in numbers, so that tempo sync never
// formats text; each gives what its text round trip gives.
bool Dravik::valueToSyncNumber (int index, float value, float& number)
{
    switch (index)
    {
        case followingTimeIndex:
            number = shownWithDecimals (10.0f * value, 1);
            return true;
        case circleFrequencyIndex:
            number = shownWithDecimals (DravikParams::circleFrequencyHz (value), 2);
            return true;
        default:
            return MyEffect::valueToSyncNumber (index, value, number);
    }
}

bool Dravik::syncNumberToValue (int index, float number, float& value)
{
    switch (index)
    {
        case followingTimeIndex:
            value = std::isfinite (number) ? clampValue (0.0f, 1.0f, number / 10.0f) : 0.0f;
            return true;
        case circleFrequencyIndex:
            // No turn is the rate that a period of "--" stands for.
            value = std::isfinite (number) ? clampValue (0.0f, 1.0f, DravikParams::circleFrequencyToValue (number)) : 0.5f;
            return true;
        default:
            return MyEffect::syncNumberToValue (index, number, value);
    }
}
