#include "Glaskor.h"

#include <algorithm>
#include <cmath>

#include "GlaskorEditor.h"
#include "values/ValueHelpers.h"

namespace
{
float clamp01 (float v)
{
    return clampValue (0.0f, 1.0f, v);
}

bool markerFileExists()
{
    const auto program = juce::File::getSpecialLocation (juce::File::currentApplicationFile);
    return program.getSiblingFile (Glaskor::markerFileName).existsAsFile();
}
} // namespace

//==============================================================================
Glaskor* Glaskor::createPluginFilter()
{
    return new Glaskor();
}

Glaskor::Glaskor()
    : MyEffect (BusesProperties()
                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      engine (getRandom())
{
    // Hosts that route eight outputs get the 7.1 set before anything else.
    if (reserved150())
        if (auto* output = getBus (false, 0))
            output->setCurrentLayout (juce::AudioChannelSet::canonicalChannelSet (8));

    constructing = true;

    // The marker file is looked for once: adding or removing it counts from
    // the next instance on.
    captureBase = markerFileExists() ? bigCaptureLength : baseCaptureLength;

    // Without the memory the effect is silent, but keeps its table and banks.
    engine.setCaptureLength (captureBase);
    scaleLength = (float) captureBase;
    scaleRate = 44100.0f;

    numPresetBanks = numBanks;
    presetBanks.resize ((size_t) numBanks);
    createParameterTable (makeParameterRows());
    setPresetLayout (makePresetLayout (*getParameterRows()));

    for (auto& bank : presetBanks)
        initialiseBank (bank);

    initialiseVoices();
    startWithFirstBank();

    // The preset of the slot at position 0 applies.
    setParameterValue (superSliderIndex, 0.0f);
    setParameterValue (superSliderIndex, 0.0f);

    constructing = false;
}

Glaskor::~Glaskor()
{
    // A tick reaches the engine, the banks and the presets, which are gone
    // before the base class would stop the threads.
    stopFrameworkThreads();
}

void Glaskor::initialiseVoices()
{
    // Every voice loops over the capture but its last 1024 samples, at speed
    // 1, until the bank's values lay them out.
    const auto length = (float) engine.getCaptureLength();

    for (int v = 0; v < maxVoices; ++v)
    {
        engine.setVoiceLoopStart (v, 0.0f);
        engine.setVoiceLoopEnd (v, std::max (0.0f, length - 1024.0f));
        engine.setVoiceSpeed (v, 1.0f);
    }

    setVoiceCountFromValue (loops);
}

//==============================================================================
bool Glaskor::takesEightOutputs() const noexcept
{
    return getHostType().isReaper() || getHostType().isMax();
}

bool Glaskor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // One or two inputs and one to eight outputs: the standalone program
    // sets the effect up for its sound file and its device.
    const auto inputs = layouts.getMainInputChannels();
    const auto outputs = layouts.getMainOutputChannels();
    return inputs >= 1 && inputs <= 2 && outputs >= 1 && outputs <= 8;
}

void Glaskor::processorLayoutsChanged()
{
    // The channel counts follow the buses also between preparations.
    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;
}

juce::int32 Glaskor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& input,
                                                     const juce::AudioChannelSet& output,
                                                     bool idForAudioSuite) const
{
    const char inputCode = input == juce::AudioChannelSet::mono() ? '1' : (input == juce::AudioChannelSet::stereo() ? '2' : 0);
    const auto outputs = output.size();

    if (inputCode == 0 || outputs < 1 || outputs > 8)
        return fourCharCode ("GkXX");

    const char code[5] = { idForAudioSuite ? 'A' : 'G', 'k', inputCode, (char) ('0' + outputs), 0 };
    return fourCharCode (code);
}

juce::AudioProcessorEditor* Glaskor::createEditor()
{
    auto* editor = new GlaskorEditor (*this);
    editorCreated (editor);
    return editor;
}

void Glaskor::timerCallback()
{
    engine.collectRetiredCaptures();
    MyEffect::timerCallback();
}

//==============================================================================
int Glaskor::captureLengthFor (int base, double rate) noexcept
{
    return base * (rate <= 48000.0 ? 1 : (rate <= 96000.0 ? 2 : 4));
}

void Glaskor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    MyEffect::prepareToPlay (newSampleRate, maximumBlockSize);

    processorLayoutsChanged();

    // The framework has stored the new rate already: the effect compares
    // with the rate it last prepared for.
    const auto rate = plausibleSampleRate (newSampleRate, 22000.0);
    setGlobalSampleRate ((int) rate);

    if (rate != preparedRate)
    {
        preparedRate = rate;
        scaleRate = (float) (int) rate;
        engine.setEnvelopeStep ((float) (1000.0 / rate));
    }

    applyCaptureLength (captureLengthFor (captureBase, rate));
    prepared = true;

    // Pans drawn for another layout would leave outputs of this one silent.
    if (pansStereo != usesStereoInput() || pansOutputs != numOutputs)
        drawPans (0, maxVoices);
}

void Glaskor::applyCaptureLength (int length)
{
    auto released = false;

    {
        const juce::ScopedLock sl (engine.captureLock);

        // A sound read before the first preparation is held when it fits the
        // capture of this rate. Any other, and a sound held at a capture of
        // another length, does not outlive the change.
        auto parked = std::move (parkedSound);

        if (parked != nullptr && parked->getLength() == length)
        {
            engine.installCapture (std::move (parked));
        }
        else if (parked != nullptr || length != engine.getCaptureLength() || ! engine.hasCapture())
        {
            engine.setCaptureLength (length);
            released = true;
        }
        else
        {
            return;
        }

        scaleLength = (float) length;
    }

    // Freeze off: the input is heard again over the new, empty capture.
    if (released && freeze > 0.5f)
        setParameterValue (freezeIndex, 0.0f);

    // Positions and Random Dur are fractions of the capture: the voices'
    // segments are laid out again in samples of the new length.
    randomDurFraction = GlaskorParams::jitterToFraction (randomDur, getScale());
    updateRestartDraws();
    drawLoopStarts (0, voiceCount);
    drawLoopEnds (0, voiceCount);
    requestChangeNotification();
}

void Glaskor::processEffectBlock (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    jassert (numSamples <= workBufferSize);

    if (constructing)
    {
        buffer.clear();
        return;
    }

    const auto inputs = juce::jmin ((int) numInputs, numChannels);
    const auto stereoInput = inputs >= 2;

    // The outputs may share memory with the inputs, which the framework's
    // block has bounded.
    auto copyInput = [&] (int channel, float* destination)
    { std::copy_n (buffer.getReadPointer (channel), numSamples, destination); };

    if (inputs >= 1)
        copyInput (0, workBuffer.data());
    else
        std::fill_n (workBuffer.data(), numSamples, 0.0f);

    if (stereoInput)
        copyInput (1, workBuffer2.data());

    assignOutputChannels (buffer);

    const auto mixTarget = bypassed ? 0.0f : mix.load();

    if (! engine.process (workBuffer.data(), stereoInput ? workBuffer2.data() : nullptr, outputChannels, numOutputs, numSamples, mixTarget))
    {
        buffer.clear();
        return;
    }

    clearChannelsWithoutRole (buffer, GlaskorEngine::usedSlots (numOutputs, stereoInput));
}

//==============================================================================
GlaskorScale Glaskor::getScale() const noexcept
{
    return { scaleRate.load(), scaleLength.load() };
}

int Glaskor::getCaptureLength()
{
    return engine.getCaptureLength();
}

bool Glaskor::isFrozen()
{
    return engine.isHeadingForHold();
}

int Glaskor::readOverview (float* destination, int)
{
    if (destination == nullptr)
        return 0;

    engine.readOverview (destination);
    return 1;
}

GlaskorPresetBank& Glaskor::getCurrentBankRecord() noexcept
{
    return presetBanks[(size_t) juce::jlimit (0, numBanks - 1, (int) currentBank)];
}

//==============================================================================
void Glaskor::setOwnParameterValue (int index, float x)
{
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
        case mixIndex:
            keep (mix, bank.mix, x);
            break;

        case gainIndex:
            keep (gain, bank.gain, x);
            engine.setGainTarget (GlaskorParams::levelToGain (x));
            break;

        case beginIndex:
            setBegin (x);
            break;

        case endIndex:
            setEnd (x);
            break;

        case centerIndex:
            center = x;
            bank.center = x;
            setCentreAndDuration (x, duration);
            break;

        case durationIndex:
            setCentreAndDuration (center, x);
            break;

        case pitchIndex:
            keep (pitch, bank.pitch, x);
            drawSpeeds (0, voiceCount);
            break;

        case pitchOffsetIndex:
            keep (pitchOffset, bank.pitchOffset, x);
            drawSpeeds (0, voiceCount);
            break;

        case randomPitchIndex:
            keep (randomPitch, bank.randomPitch, x);
            drawSpeeds (0, voiceCount);
            break;

        case randomDurIndex:
            keep (randomDur, bank.randomDur, x);
            randomDurFraction = GlaskorParams::jitterToFraction (x, getScale());
            updateRestartDraws();
            drawLoopStarts (0, voiceCount);
            drawLoopEnds (0, voiceCount);
            break;

        case loopsIndex:
            keep (loops, bank.loops, x);
            setVoiceCountFromValue (x);
            break;

        case stereoIndex:
            keep (stereo, bank.stereo, x);
            drawPans (0, maxVoices);
            break;

        case freezeIndex:
            freeze = x;
            engine.setFreeze (x > 0.5f);
            break;

        case resetPhasesIndex:
            if (x > 0.5f)
                engine.requestPhases (GlaskorEngine::PhaseRequest::reset);
            break;

        case randomPhasesIndex:
            if (x > 0.5f)
                engine.requestPhases (GlaskorEngine::PhaseRequest::randomise);
            break;

        default:
            break;
    }
}

void Glaskor::setBegin (float x)
{
    begin = juce::jmin (x, end.load());
    getCurrentBankRecord().begin = begin;
    restartAgitationOf (beginIndex);
    updateCentreAndDuration();
    updateRestartDraws();
    drawLoopStarts (0, voiceCount);
}

void Glaskor::setEnd (float x)
{
    end = juce::jmax (x, begin.load());
    getCurrentBankRecord().end = end;
    restartAgitationOf (endIndex);
    updateCentreAndDuration();
    updateRestartDraws();
    drawLoopEnds (0, voiceCount);
}

void Glaskor::updateCentreAndDuration()
{
    auto& bank = getCurrentBankRecord();
    bank.center = center = clamp01 ((begin + end) / 2.0f);
    bank.duration = duration = clamp01 (end - begin);
}

void Glaskor::setCentreAndDuration (float centre, float width)
{
    auto& bank = getCurrentBankRecord();
    const auto d = quantiseToSync (durationIndex, width);
    bank.duration = duration = d;
    bank.begin = begin = clamp01 (centre - d / 2.0f);
    bank.end = end = clamp01 (centre + d / 2.0f);
    restartAgitationOf (beginIndex);
    restartAgitationOf (endIndex);
    updateRestartDraws();
    drawLoopStarts (0, voiceCount);
    drawLoopEnds (0, voiceCount);
}

void Glaskor::updateRestartDraws()
{
    engine.setRestartDraws (begin, end, randomDurFraction);
}

//==============================================================================
// The voices' layout, drawn on the setter's thread and taken by the audio
// thread at its next block start.

void Glaskor::drawLoopStarts (int first, int last)
{
    const auto length = (float) engine.getCaptureLength();

    for (int v = juce::jmax (0, first); v < juce::jmin (last, maxVoices); ++v)
        engine.setVoiceLoopStart (v, GlaskorParams::drawLoopStart (begin, randomDurFraction, length, getRandom()));
}

void Glaskor::drawLoopEnds (int first, int last)
{
    const auto length = (float) engine.getCaptureLength();

    for (int v = juce::jmax (0, first); v < juce::jmin (last, maxVoices); ++v)
        engine.setVoiceLoopEnd (v, GlaskorParams::drawLoopEnd (end, randomDurFraction, length, getRandom()));
}

void Glaskor::drawSpeeds (int first, int last)
{
    const auto ratio = GlaskorParams::pitchRatio (pitch);

    for (int v = juce::jmax (0, first); v < juce::jmin (last, maxVoices); ++v)
        engine.setVoiceSpeed (v, GlaskorParams::drawVoiceSpeed (v, ratio, pitchOffset, randomPitch, getRandom()));
}

void Glaskor::drawPans (int first, int last)
{
    pansStereo = usesStereoInput();
    pansOutputs = (int) numOutputs;
    engine.setPanDraws (stereo, pansOutputs, pansStereo);

    for (int v = juce::jmax (0, first); v < juce::jmin (last, maxVoices); ++v)
    {
        float left[8] {}, right[8] {};
        GlaskorParams::drawVoicePans (getRandom(), stereo, pansOutputs, pansStereo, left, right);
        engine.setVoicePans (v, left, right);
    }
}

void Glaskor::setVoiceCountFromValue (float x)
{
    const auto n = GlaskorParams::voiceCountFromValue (x);
    const auto m = voiceCount.exchange (n);
    engine.setNormalisationTarget (GlaskorParams::voiceCountToNormalisation (n));

    // Voices that join start silent from their loop starts with pans of
    // their own; the count goes to the engine after them. Voices that leave
    // fade out.
    if (n > m)
    {
        drawLoopEnds (m, n);
        drawLoopStarts (m, n);
        drawSpeeds (m, n);
        drawPans (m, n);

        for (int v = m; v < n; ++v)
            engine.restartVoice (v);
    }

    engine.setVoiceCount (n);
}

//==============================================================================
namespace
{
// The number as the row's text shows it: printf rounds the exact value to
// nearest, ties to even, and so does nearbyint; v × 100 is exact in double.
float shownWithTwoDecimals (double v)
{
    return (float) (std::nearbyint (v * 100.0) / 100.0);
}
} // namespace

// Duration's text in numbers (seconds), so that tempo sync never formats
// text; it gives what its text round trip gives. The framework's rows
// answer the others.
bool Glaskor::valueToSyncNumber (int index, float value, float& number)
{
    if (index != durationIndex)
        return MyEffect::valueToSyncNumber (index, value, number);

    const auto scale = getScale();
    const auto samples = value >= 1.0f ? (double) scale.captureLength : (double) scale.captureLength * value;
    number = shownWithTwoDecimals (samples / (double) scale.sampleRate);
    return true;
}

bool Glaskor::syncNumberToValue (int index, float number, float& value)
{
    if (index != durationIndex)
        return MyEffect::syncNumberToValue (index, number, value);

    value = GlaskorParams::secondsToPosition (std::isfinite (number) ? (double) number : 0.0, getScale());
    return true;
}
