/*
 * Connects parameters, banks and audio blocks to the tap engine. A parameter change reaches
 * setOwnParameterValue, which stores the normalised value in an atomic member and the current bank
 * and then gives the engine the converted one. First, range, center and width describe one span,
 * so a change to one recomputes the others before the taps are laid out again. processEffectBlock
 * works on copies of the input and runs the engine once per block. The banks and the parameter
 * table have to exist before the first value is set.
 */
#include "Tessils.h"

#include <algorithm>
#include <cmath>

#include "TessilsEditor.h"
#include "TessilsParams.h"
#include "effect/AaxPluginIds.h"
#include "values/ValueHelpers.h"

//==============================================================================
Tessils::Tessils()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (getRandom())
{
    startWithEightOutputsWhereRouted();

    constructing = true;
    TessilsParams::setMaxDelaySamples ((float) TessilsEngine::lineLength);

    numPresetBanks = numBanks;
    // Has to come before any parameter is set: setOwnParameterValue takes a reference into the
    // current bank whichever row it is called for.
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    // The preset layout is derived from the rows, so the table has to be created first.
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    startWithFirstBank();

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);
    setParameterValue (superSliderIndex, 0.0f);

    // Until this is cleared, processEffectBlock answers with silence and leaves the engine alone.
    constructing = false;
}

Tessils::~Tessils()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

//==============================================================================
bool Tessils::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();

    // The input has to be exactly stereo; mono is refused here, although processEffectBlock can
    // also run on one input.
    if (input.isDisabled() || output.isDisabled() || input != juce::AudioChannelSet::stereo())
        return false;

    // The hosts that the constructor asks for eight outputs may keep them.
    return output == juce::AudioChannelSet::stereo() || (getHostType().routesEightOutputs() && output.size() == 8);
}

juce::int32 Tessils::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                     const juce::AudioChannelSet& output,
                                                     bool idForAudioSuite) const
{
    return aaxPluginIdForMainBuses (input, output, idForAudioSuite, 's', fourCharCode ("TsXX"));
}

juce::AudioProcessorEditor* Tessils::createEditor()
{
    auto* editor = new TessilsEditor (*this);
    editorCreated (editor);
    return editor;
}

//==============================================================================
void Tessils::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);
    setGlobalSampleRate ((int) plausibleSampleRate (newSampleRate, 22000.0));

    // Refreshes numInputs and numOutputs, which the comparison with the last drawn pans below
    // depends on.
    takeMainBusChannelCounts();
    engine.clearLines();

    // Pans drawn for another layout would leave outputs of this one silent.
    if (pansStereo != usesStereoInput() || pansOutputs != numOutputs)
        redrawTapPans();
}

void Tessils::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    // The work buffers take one whole block, so a block may not be longer than they are.
    jassert (numSamples <= workBufferSize);

    if (constructing)
    {
        buffer.clear();
        return;
    }

    // Bypass only sets the mix target to 0; the engine still runs, so its state moves on during
    // bypass.
    const auto mixTarget = bypassed ? 0.0f : mix.load();
    // The buffer may hold fewer channels than the layout announced; the smaller count keeps the
    // reads below within it.
    const auto inputs = juce::jmin (numInputs, numChannels);
    const auto stereoInput = inputs >= 2;

    // The outputs may share memory with the inputs.
    if (inputs >= 1)
        std::copy_n (buffer.getReadPointer (0), numSamples, workBuffer.data());
    else
        std::fill_n (workBuffer.data(), numSamples, 0.0f);

    // With one input workBuffer2 keeps older samples, which is why the engine then gets a null
    // pointer instead of it.
    if (stereoInput)
        std::copy_n (buffer.getReadPointer (1), numSamples, workBuffer2.data());

    assignOutputChannels (buffer);

    // Agitation stands still while interpolationProgress is below 1.
    if (agitationOn && interpolationProgress >= 1.0f)
        advanceAgitation();

    engine.process (workBuffer.data(), stereoInput ? workBuffer2.data() : nullptr, outputChannels, numOutputs, numSamples, mixTarget);

    // A channel that the engine does not write could still hold input signal, as inputs and
    // outputs may share memory.
    clearChannelsWithoutRole (buffer, TessilsEngine::usedRoles (numOutputs, stereoInput));
}

//==============================================================================
TessilsPresetBank& Tessils::getCurrentBankRecord() noexcept
{
    // The reference points into presetBanks and is good only until that vector is resized.
    return currentBankOf (presetBanks);
}

void Tessils::setOwnParameterValue (int index, float x)
{
    auto& bank = getCurrentBankRecord();

    // Most rows keep the value, copy it into the current bank and restart its agitation.
    auto keep = [this, index] (std::atomic<float>& member, float& field, float v)
    { keepOwnValue (index, member, field, v); };

    switch (index)
    {
        case mixIndex:
            // The engine is not told here: processEffectBlock reads mix itself for each block.
            keep (mix, bank.mix, x);
            break;

        case gainIndex:
            keep (gain, bank.sound.gain, x);
            engine.setGainTarget (unitToDecades (x));
            break;

        case firstIndex:
            setFirst (x);
            break;

        case rangeIndex:
            setRange (x);
            break;

        case centerIndex:
        case widthIndex:
            setCentreOrWidth (index, x);
            break;

        case tapCountIndex:
            keep (tapCountValue, bank.sound.tapCount, x);
            // The new count has to be in the engine before the two calls below, which send the
            // stored distributions through setParameterValue again.
            engine.setTapCount (TessilsParams::valueToTapCount (x));

            // Both series are laid out again for the new count.
            setParameterValue (delDistributionIndex, delDistribution);
            setParameterValue (ampDistributionIndex, ampDistribution);
            break;

        case ampDistributionIndex:
            keep (ampDistribution, bank.sound.ampDistribution, x);
            engine.layoutTapAmplitudes (TessilsParams::valueToDistributionRatio (x));
            break;

        case delDistributionIndex:
            keep (delDistribution, bank.sound.delDistribution, x);
            // The positions are spread between first and last, so the span goes along with the
            // ratio.
            engine.layoutTapPositions (TessilsParams::valueToDistributionRatio (x), first, last);
            break;

        case randomDelaysIndex:
        {
            // Values below 0.001 count as none: 0.0009 is stored and sent as 0, while 0.001 stays.
            const auto v = x < 0.001f ? 0.0f : x;
            keep (randomDelays, bank.sound.randomDelays, v);
            engine.setRandomDepth (TessilsParams::valueToRandomDepth (v));
            break;
        }

        case variationRateIndex:
            keep (variationRate, bank.sound.variationRate, x);
            engine.setVariationPeriod (TessilsParams::valueToVariationPeriod (x));
            break;

        case feedbackIndex:
            keep (feedback, bank.sound.feedback, x);
            engine.setFeedback (x);
            break;

        case stereoIndex:
            keep (stereo, bank.sound.stereo, x);
            // The spread is set before the pans are drawn, so that the draw can use it.
            engine.setStereoSpread (x);
            redrawTapPans();
            break;

        default:
            break;
    }
}

void Tessils::setFirst (float x)
{
    // Taken before first is overwritten, or the old range could not be recovered.
    const auto range = last - first;
    first = x;
    restartAgitationOf (firstIndex);
    first = quantiseToSync (firstIndex, first);
    last = juce::jmin (first + range, 1.0f);
    center = (first + last) / 2.0f;
    width = last - first;
    storeSpan();
    layoutTapDelays();
}

// Moves the end and leaves the start. Without sync, x = 0.5 with first at 0.7 is cut to an end of
// 1, so range and width become 0.3 and center 0.85.
void Tessils::setRange (float x)
{
    last = juce::jmin (first + x, 1.0f);
    restartAgitationOf (rangeIndex);
    last = first + quantiseToSync (rangeIndex, last - first);
    center = (first + last) / 2.0f;
    width = last - first;
    storeSpan();
    layoutTapDelays();
}

void Tessils::setCentreOrWidth (int index, float x)
{
    auto& bank = getCurrentBankRecord();

    if (index == centerIndex)
        bank.center = center = x;
    else
        bank.width = width = x;

    // Center 0.9 with width 0.4 gives 0.7 to 1.1, cut to 1. As center and width stay 0.9 and 0.4,
    // moving the center to 0.5 later brings back the full width, 0.3 to 0.7.
    first = juce::jlimit (0.0f, 1.0f, center - width / 2.0f);
    last = juce::jlimit (0.0f, 1.0f, center + width / 2.0f);
    restartAgitationOf (firstIndex);
    restartAgitationOf (rangeIndex);

    // Center and width keep the values set, even where first and last were clamped.
    const auto span = last - first;
    // The span was measured before this step, so quantising the start shifts the end along with it
    // instead of changing the range.
    first = quantiseToSync (firstIndex, first);
    last = first + quantiseToSync (rangeIndex, span);
    storeSpan();
    layoutTapDelays();
}

// Writes the two ends only; the bank's center and width are written in setCentreOrWidth.
void Tessils::storeSpan()
{
    auto& bank = getCurrentBankRecord();
    bank.sound.first = first;
    bank.sound.last = last;
}

void Tessils::layoutTapDelays()
{
    engine.layoutTapDelays (first, last);
}

void Tessils::redrawTapPans()
{
    // Records the layout along with the draw, so that prepareToPlay draws again only when the
    // channels have changed.
    pansStereo = usesStereoInput();
    pansOutputs = (int) numOutputs;
    engine.redrawTapPans (pansStereo, pansOutputs);
}

//==============================================================================
float Tessils::secondsToSyncMs (int index, float value)
{
    // First and range pass unchanged, as their sync numbers are already milliseconds; for the
    // other rows 0.25 becomes 250.
    return index == firstIndex || index == rangeIndex ? value : value * 1000.0f;
}

float Tessils::syncMsToSeconds (int index, float value)
{
    // The inverse of secondsToSyncMs: 250 becomes 0.25, except for first and range.
    return index == firstIndex || index == rangeIndex ? value : value / 1000.0f;
}

// The synchronisable rows' texts in numbers, so that tempo sync never
// formats text; each gives what its text round trip gives.
bool Tessils::valueToSyncNumber (int index, float value, float& number)
{
    if (index == firstIndex || index == rangeIndex)
    {
        // Rounds to the whole milliseconds shown: with a longest delay of 2000 ms, 0.25015 gives
        // 500.3 and so 500.
        number = shownWithDecimals (value * TessilsParams::maxDelayMs(), 0);
        return true;
    }

    return MyEffect::valueToSyncNumber (index, value, number);
}

bool Tessils::syncNumberToValue (int index, float number, float& value)
{
    if (index == firstIndex || index == rangeIndex)
    {
        // No row shows "--", whose number reads as 0.
        const auto n = std::isfinite (number) ? (double) number : 0.0;
        // With a longest delay of 2000 ms, 500 gives 0.25 and 2500 is limited to 1.
        value = (float) juce::jlimit (0.0, 1.0, n / (double) TessilsParams::maxDelayMs());
        return true;
    }

    return MyEffect::syncNumberToValue (index, number, value);
}

//==============================================================================
int Tessils::getTapCount()
{
    return engine.getTapCount();
}

int Tessils::getTapDisplay (float* positions, float* heights)
{
    // The count tells how many entries were filled; on 0 the editor keeps the taps it last showed.
    return engine.getTapDisplay (positions, heights);
}
