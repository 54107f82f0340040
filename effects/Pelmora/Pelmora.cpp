/*
 * Connects the host, the parameter rows and the preset banks to the engine that makes the sound. A
 * parameter change arrives in setOwnParameterValue(), which keeps the normalised value, copies it
 * into the current bank and hands the engine a converted quantity. Audio blocks go straight to the
 * engine, which works from those settings. Delay targets depend on the line length and the window
 * on the sample rate, so prepareToPlay() sets the rate and the lines first and derives both again.
 * The last functions translate synchronisable values to and from the numbers used by tempo sync.
 */
#include "Pelmora.h"

#include <algorithm>
#include <cmath>

#include "PelmoraEditor.h"
#include "PelmoraParams.h"
#include "values/ValueHelpers.h"

//==============================================================================
Pelmora::Pelmora()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (getRandom())
{
    // Until this is cleared at the end, processEffectBlock() answers with silence, so no block
    // runs on half-made settings.
    constructing = true;

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    // The layout is built from the rows, so the table has to be created first.
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    // These writes go straight into the array and do not reach the engine; that happens only
    // through setOwnParameterValue().
    for (int i = 0; i < numParameters; ++i)
        values[(size_t) i] = getParameterDefault (i);

    startWithFirstBank();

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

    // Of the four mono and stereo pairings only stereo in with mono out is refused.
    return (input == mono && (output == mono || output == stereo)) || (input == stereo && output == stereo);
}

// Each supported layout has its own id, and the two digits give the input and output channel
// counts. AAX hosts use these ids to recognise the plug-in in saved sessions, so they must stay as
// they are. Mono to stereo has one id for both uses.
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

    // The output needs no test here, because isBusesLayoutSupported() accepts stereo input with
    // stereo output only.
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

    takeMainBusChannelCounts();

    // Silent lines, of the length for the rate.
    allocateDelayLines (sampleRate);

    // The targets in samples follow the new rate and line length.
    updateDelayTarget (0);
    updateDelayTarget (1);
    updateWindow();
}

void Pelmora::allocateDelayLines (double rate)
{
    // The memory is taken before the lock, so a running block waits for the swap alone and not for
    // the allocation. Afterwards this local holds the old lines and frees them on return.
    auto lines = PelmoraEngine::makeLines (PelmoraEngine::lineLengthFor (rate));

    {
        // The host processes under this lock: no block sees the swap half
        // done or reads a line being freed. The old lines go after it.
        const juce::ScopedLock sl (getCallbackLock());
        engine.swapLines (lines);
    }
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

    // The buffer may carry fewer channels than the layout names, so both counts are limited to
    // what is there.
    const auto inputs = juce::jmin ((int) numInputs, numChannels);
    const auto outputs = juce::jmin ((int) numOutputs, numChannels);

    // Without its lines (their memory could not be had) the effect is silent.
    if (constructing || inputs < 1 || outputs < 1 || engine.getLineLength() == 0)
    {
        buffer.clear();
        return;
    }

    // A null second input tells the engine that there is one input channel, and a null second
    // output that there is one output. Mono to stereo passes the first as null and the second as a
    // real pointer.
    const auto* input1 = inputs >= 2 && outputs >= 2 ? buffer.getReadPointer (1) : nullptr;
    auto* output1 = outputs >= 2 ? buffer.getWritePointer (1) : nullptr;

    // Inputs and outputs share the buffer's memory, so writing an output sample overwrites the
    // input sample at that place. Bypass is handed to the engine instead of skipping the call.
    engine.process (buffer.getReadPointer (0), input1, buffer.getWritePointer (0), output1, numSamples, getEffectSampleRate(), bypassed);

    // Channels beyond the layout's outputs would keep what the host left there.
    for (int c = outputs; c < numChannels; ++c)
        buffer.clear (c, 0, numSamples);
}

//==============================================================================
PelmoraPresetBank& Pelmora::getCurrentBankRecord() noexcept
{
    return currentBankOf (presetBanks);
}

float* Pelmora::bankFieldOf (PelmoraPresetBank& bank, int index) noexcept
{
    // The order must match the enum from transpose1Index to pitchDetectorIndex, one entry for each
    // index. For example feedbackIndex is 15, and 15 - 3 picks entry 12, the feedback field. A
    // parameter added inside that span needs its entry at the same place, or later rows write into
    // the wrong field.
    static constexpr float PelmoraSoundFields::*soundFields[] = {
        &PelmoraSoundFields::transpose1, &PelmoraSoundFields::delay1, &PelmoraSoundFields::gain1, &PelmoraSoundFields::transpose2, &PelmoraSoundFields::delay2, &PelmoraSoundFields::gain2, &PelmoraSoundFields::periodicFrequency, &PelmoraSoundFields::periodicAmplitude, &PelmoraSoundFields::periodicPhase, &PelmoraSoundFields::randomFrequency, &PelmoraSoundFields::randomAmplitude, &PelmoraSoundFields::randomSmooth, &PelmoraSoundFields::feedback, &PelmoraSoundFields::stereo, &PelmoraSoundFields::direct, &PelmoraSoundFields::xfade, &PelmoraSoundFields::window, &PelmoraSoundFields::pitchDetector
    };

    if (index >= transpose1Index && index <= pitchDetectorIndex)
        return &(bank.sound.*soundFields[index - transpose1Index]);

    // The waveform lies outside the span of the table. Rows without a field give null, among them
    // the transposition centre and spread, which the bank's sound fields therefore do not receive
    // from store().
    return index == waveformIndex ? &bank.sound.waveform : nullptr;
}

// Takes a normalised value for one of this effect's own rows. Each case stores first and then
// updates the engine, since helpers such as updateDelayTarget() and updateWindow() read the value
// back from the array.
void Pelmora::setOwnParameterValue (int index, float x)
{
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

    switch (index)
    {
        case transpose1Index:
        case transpose2Index:
            storeAndRestart (x);
            // The voice that was not changed is passed with its present value, and the centre and
            // spread are derived again from the pair.
            setTranspositions (values[transpose1Index], values[transpose2Index], true);
            break;

        case delay1Index:
        case delay2Index:
            // The snapped value is what gets stored, so the bank and the engine's target agree.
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
            // The full setting gives a depth of 0.6.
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
            // The floor of 0.1 Hz applies to the engine only; the stored value keeps the slower
            // setting.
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
            // The engine takes the complement: a setting of 1 gives 0. The cross mix below is
            // turned round in the same way.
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
            // This row has no agitation selector, as the selectors end with the window, so nothing
            // is restarted. The same holds for the waveform.
            store (x);
            engine.setPitchDetectorOn (x != 0.0f);
            break;

        case transposeIndex:
        case transposeDifferenceIndex:
        {
            values[(size_t) index] = x;
            const auto t = (double) values[transposeIndex];
            const auto d = (double) values[transposeDifferenceIndex];
            // A centre of 0.8 with a spread of 0.6 asks for 1.1 and 0.5, and the first is held at
            // 1. Passing false keeps the centre at 0.8; deriving it from the clipped pair would
            // move it to 0.75.
            setTranspositions ((float) juce::jmin (1.0, t + d * 0.5), (float) juce::jmax (0.0, t - d * 0.5), false);
            // The centre and spread have no agitation of their own, so the two transpositions they
            // moved are restarted instead.
            restartAgitationOf (transpose1Index);
            restartAgitationOf (transpose2Index);
            break;
        }

        case waveformIndex:
            store (x);
            engine.setLfoTable (PelmoraParams::waveformTable (x));
            break;

        default:
            break;
    }
}

void Pelmora::setTranspositions (float first, float second, bool deriveCentreAndSpread)
{
    auto& bank = getCurrentBankRecord();
    // The bank is written here as well, because a change of centre or spread reaches the voices'
    // fields by this way only.
    values[transpose1Index] = bank.sound.transpose1 = first;
    values[transpose2Index] = bank.sound.transpose2 = second;
    engine.setSlopeOffset (0, PelmoraParams::slopeOffset (first));
    engine.setSlopeOffset (1, PelmoraParams::slopeOffset (second));

    // The centre and the spread keep what was set, even where a
    // transposition was clipped; a set transposition moves them.
    if (deriveCentreAndSpread)
    {
        values[transposeIndex] = (float) (((double) first + (double) second) * 0.5);
        // The spread cannot be negative. With 0.3 and 0.7 the centre becomes 0.5 and the spread 0,
        // so the two no longer describe the pair exactly.
        values[transposeDifferenceIndex] = juce::jmax (0.0f, first - second);
    }
}

void Pelmora::updateDelayTarget (int voice)
{
    const auto v = values[voice == 0 ? delay1Index : delay2Index].load();
    // The target is a share of the line in samples: 0.5 on a line of 48000 samples gives 24000. It
    // has to be worked out again whenever the line length changes.
    engine.setDelayTarget (voice, juce::jlimit (0.0f, 1.0f, v) * (float) engine.getLineLength());
    engine.requestSplice (voice);
}

void Pelmora::updateWindow()
{
    // The setting from 0 to 1 becomes a factor from 0.55 to 1.
    const auto xfade = 0.55f + 0.45f * values[xfadeIndex];
    const auto window = PelmoraParams::windowLength (values[windowIndex], getEffectSampleRate());
    engine.setXfadeFactor (xfade);
    // The shortest period is the window less half its crossfade. A window of 1000 samples gives
    // 725 at the lowest crossfade setting and 500 at the highest.
    engine.setMinimumPeriod (window - (window * xfade) * 0.5f);
    // Window and crossfade are common to both voices, so each is asked to splice.
    engine.requestSplice (0);
    engine.requestSplice (1);
}

//==============================================================================
float Pelmora::secondsToSyncMs (int index, float value)
{
    // The delays' numbers are already in milliseconds and pass unchanged; other rows are in
    // seconds. syncMsToSeconds() must stay the exact inverse, with the same rows excepted.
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

    // The delays may use their whole range.
    return 1.0f;
}

// The synchronisable rows' texts in numbers, so that tempo sync never
// formats text; each gives what its text round trip gives.
bool Pelmora::valueToSyncNumber (int index, float value, float& number)
{
    switch (index)
    {
        case delay1Index:
        case delay2Index:
            // The number depends on this instance's line length and rate, so the same normalised
            // delay can give different milliseconds after a change of rate.
            number = PelmoraParams::delayShownMs (value, getDelayRangeMs());
            return true;
        case periodicFrequencyIndex:
        case randomFrequencyIndex:
            number = shownWithDecimals (PelmoraParams::modulationFrequency (value), 2);
            return true;
        default:
            return MyEffect::valueToSyncNumber (index, value, number);
    }
}

// The way back from valueToSyncNumber(): both must use the same delay range and treat the same
// rows, or a value would drift on its way through tempo sync.
bool Pelmora::syncNumberToValue (int index, float number, float& value)
{
    // No row shows "--", whose number reads as 0.
    const auto n = std::isfinite (number) ? number : 0.0f;

    switch (index)
    {
        case delay1Index:
        case delay2Index:
            value = PelmoraParams::delayFromMs (n, getDelayRangeMs());
            return true;
        case periodicFrequencyIndex:
        case randomFrequencyIndex:
            value = PelmoraParams::frequencyToModulationValue (n);
            return true;
        default:
            // The base class receives the number as it came, without the replacement of non-finite
            // values made above.
            return MyEffect::syncNumberToValue (index, number, value);
    }
}
