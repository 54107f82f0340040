#include "Zintar.h"

#include <algorithm>
#include <cmath>

#include "ZintarEditor.h"
#include "ZintarParams.h"
#include "effect/AaxPluginIds.h"
#include "values/ValueHelpers.h"

//==============================================================================
Zintar::Zintar()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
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

    resetMidiBindings();
    superSliderActive = true;

    // The live sync table starts as bank 0's, so that the switch to bank 0
    // stores nothing foreign into it.
    setSyncRecords (presetBanks[0].syncRecords);
    setCurrentProgram (0);

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);
    setParameterValue (superSliderIndex, 0.0f);

    // The wet signal fades in over the first blocks.
    engine.jumpMixRamp (0.0f);
}

Zintar::~Zintar()
{
    // A tick reaches the lines, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Zintar::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return isMatchingMonoOrStereoLayout (layouts.getMainInputChannelSet(), layouts.getMainOutputChannelSet());
}

juce::int32 Zintar::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                    const juce::AudioChannelSet&,
                                                    bool idForAudioSuite) const
{
    return aaxPluginIdForInputChannels (input, idForAudioSuite, { fourCharCode ("zinM"), fourCharCode ("zinS"), fourCharCode ("ziAm"), fourCharCode ("ziAs") });
}

juce::AudioProcessorEditor* Zintar::createEditor()
{
    auto* editor = new ZintarEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void Zintar::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    setGlobalSampleRate ((int) plausibleSampleRate (newSampleRate, 22000.0));

    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;

    {
        // A host that still processes while it prepares waits for the new lines.
        const juce::ScopedLock sl (getCallbackLock());
        engine.allocateLines (getEffectSampleRate());
        engine.clearLines();
    }

    for (int k = 0; k < numCombs; ++k)
        setCombFrequency (k, combFrequency[(size_t) k]);
}

void Zintar::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto n = buffer.getNumSamples();
    const auto mixTarget = bypassed ? 0.0f : mix.load();

    if (isStereoToStereo() && buffer.getNumChannels() >= 2)
    {
        auto* left = buffer.getWritePointer (0);
        auto* right = buffer.getWritePointer (1);
        engine.process (left, right, n, mixTarget);
        analyser.pushStereo (left, right, n);
    }
    else if (buffer.getNumChannels() >= 1)
    {
        auto* channel = buffer.getWritePointer (0);
        engine.process (channel, nullptr, n, mixTarget);
        analyser.pushMono (channel, n);
    }
}

//==============================================================================
ZintarPresetBank& Zintar::getCurrentBankRecord() noexcept
{
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

int Zintar::selectorTarget (int selector) noexcept
{
    // Selectors 27 … 44 agitate 5 … 22; the last two Mix and Gain.
    if (selector == mixAgitIndex - masterFreqAgitIndex)
        return mixIndex;

    if (selector == gainAgitIndex - masterFreqAgitIndex)
        return gainIndex;

    return masterFrequencyIndex + selector;
}

void Zintar::setCombFrequency (int comb, float x)
{
    combFrequency[(size_t) comb] = x;
    getCurrentBankRecord().sound.frequency[comb] = x;
    engine.setDelayTarget (comb, ZintarParams::delayFromFrequency (x, masterFrequency, (float) getEffectSampleRate()));
}

void Zintar::setCombResonance (int comb, float x)
{
    combResonance[(size_t) comb] = x;
    getCurrentBankRecord().sound.resonance[comb] = x;
    engine.setFeedback (comb, ZintarParams::feedbackFromResonance (x, masterResonance));
}

void Zintar::setCombLowPass (int comb, float x)
{
    combLowPass[(size_t) comb] = x;
    getCurrentBankRecord().sound.lowPass[comb] = x;
    engine.setLowPassCoefficient (comb, ZintarParams::lowPassFromValue (x, masterLowPass));
}

void Zintar::setParameterValue (int index, float x)
{
    if (index < 0 || index >= numParameters)
    {
        requestChangeNotification();
        return;
    }

    markParameterEdited (index, true);
    auto& bank = getCurrentBankRecord();

    if (index >= frequency1Index && index < frequency1Index + numCombs)
    {
        setCombFrequency (index - frequency1Index, x);
        restartAgitationOf (index);
    }
    else if (index >= resonance1Index && index < resonance1Index + numCombs)
    {
        setCombResonance (index - resonance1Index, x);
        restartAgitationOf (index);
    }
    else if (index >= lowPass1Index && index < lowPass1Index + numCombs)
    {
        setCombLowPass (index - lowPass1Index, x);
        restartAgitationOf (index);
    }
    else if (index >= masterFreqAgitIndex && index <= gainAgitIndex)
    {
        const auto selector = index - masterFreqAgitIndex;
        const auto v = setAgitationSelector (selectorTarget (selector), index, x);
        agitationSelectors[(size_t) selector] = v;
        bank.agitation.selectors[selector] = v;
    }
    else
    {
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

            case mixIndex:
                mix = x;
                bank.mix = x;
                restartAgitationOf (index);
                engine.jumpMixRamp (ZintarParams::mixRampFromValue (x));
                break;

            case gainIndex:
                gain = x;
                bank.sound.gain = x;
                restartAgitationOf (index);
                engine.setInputGain (ZintarParams::gainFromValue (x) / 5.0f);
                break;

            case masterFrequencyIndex:
                masterFrequency = x;
                bank.sound.masterFrequency = x;
                restartAgitationOf (index);

                for (int k = 0; k < numCombs; ++k)
                    setCombFrequency (k, combFrequency[(size_t) k]);
                break;

            case masterResonanceIndex:
                masterResonance = x;
                bank.sound.masterResonance = x;
                restartAgitationOf (index);

                for (int k = 0; k < numCombs; ++k)
                    setCombResonance (k, combResonance[(size_t) k]);
                break;

            case masterLowPassIndex:
                masterLowPass = x;
                bank.sound.masterLowPass = x;
                restartAgitationOf (index);

                for (int k = 0; k < numCombs; ++k)
                    setCombLowPass (k, combLowPass[(size_t) k]);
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
                const auto g = agitationRows.amplitudeGenerator (index);
                setAgitationAmount (g, x);
                (g == 0 ? bank.agitation.amplitude1 : bank.agitation.amplitudes[g - 1]) = agitationAmounts[g];
                break;
            }

            case agitation1SpeedIndex:
            case agitation2SpeedIndex:
            case agitation3SpeedIndex:
            case agitation4SpeedIndex:
            {
                const auto g = agitationRows.speedGenerator (index);
                const auto v = setAgitationSpeed (g, index, x);
                (g == 0 ? bank.agitation.speed1 : bank.agitation.speeds[g - 1]) = v;
                break;
            }

            case agitationIndex:
                // Kept in the bank too, so that a program change or a saved
                // state brings the switch back as it was.
                setAgitationSwitch (x);
                bank.agitation.switchValue = x;
                break;

            default:
                break;
        }
    }

    requestChangeNotification();
}

//==============================================================================
float Zintar::takeOutputLevel()
{
    const auto p = engine.takePeak();

    if (p == -1.0f)
        return -1.0f;

    const auto dB = p > 0.0f ? 20.0f * std::log10 (p) : -50.0f;
    return juce::jlimit (0.0f, 1.0f, dB / 50.0f + 1.0f);
}

const float* Zintar::getSpectrum (int& count)
{
    count = analyserSize / 2;
    return analyser.computeSpectrum();
}

float Zintar::midiValueToParameter (int index, int value, int baseNote)
{
    // A key sets Frequency 1 to its pitch, and the master factor to its
    // interval from the reference key.
    if (index == frequency1Index)
        return ZintarParams::frequencyToValue (440.0 * std::pow (2.0, (value - 69) / 12.0));

    if (index == masterFrequencyIndex)
        return juce::jlimit (0.0f, 1.0f, (float) (0.5 * std::pow (2.0, (value - baseNote) / 12.0)));

    return (float) value / 127.0f;
}
