#include "MyEffect.h"

#include <cmath>
#include <cstring>

#include "../dsp/InputBound.h"
#include "../gui/MyEditor.h"
#include "../gui/SharedFont.h"
#include "../parameters/ParameterRows.h"
#include "../parameters/TrevantParameter.h"
#include "../values/ValueHelpers.h"
#include "HeldEdits.h"
#include "PluginManager.h"
#include "Vst3ChannelAdapter.h"

namespace
{
// The process-wide registry and the number of live instances that use it.
juce::SpinLock registryLock;
int instanceCount = 0;
PluginManager* sharedPluginManager = nullptr;
} // namespace

//==============================================================================
MyEffect::MyEffect (const juce::AudioProcessor::BusesProperties& buses)
    : juce::AudioProcessor (buses),
      hostType (HostType::current())
{
    {
        const juce::SpinLock::ScopedLockType sl (registryLock);

        if (++instanceCount == 1)
        {
            delete sharedPluginManager;
            sharedPluginManager = new PluginManager();
        }

        pluginManager = sharedPluginManager;
    }

    // The instance's own random sequence; tests fix it with getRandom().setSeed().
    random.setSeed ((uint32_t) juce::Random::getSystemRandom().nextInt());

    SharedFont::acquire();
    startTimer (50);

    agitatorThread.setOwner (this);
    checkVersionThread.setOwner (this);
    setOwner (this);

    if (wrapperType == wrapperType_VST3)
        vst3Channels = std::make_unique<Vst3ChannelAdapter>();

    workBuffer.assign ((size_t) workBufferSize, 0.0f);
    workBuffer2.assign ((size_t) workBufferSize, 0.0f);
    scratchSink.assign ((size_t) workBufferSize, 0.0f);

    pluginManager->registerInstance (this);
}

MyEffect::~MyEffect()
{
    // Effects call it first in their own destructors; a second call does nothing.
    stopFrameworkThreads();

    if (! hostType.isFruityLoops() && checkVersionThread.isThreadRunning())
        stopThreadAndWait (checkVersionThread);

    SharedFont::release();
    heldEdits.reset();

    pluginManager->unregisterInstance (this);

    const juce::SpinLock::ScopedLockType sl (registryLock);

    if (--instanceCount == 0)
    {
        delete sharedPluginManager;
        sharedPluginManager = nullptr;
    }
}

//==============================================================================
double MyEffect::plausibleSampleRate (double rate, double floor)
{
    if (! std::isfinite (rate) || rate <= juce::jmax (0.0, floor))
        return 44100.0;

    return rate;
}

void MyEffect::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    const auto rate = plausibleSampleRate (newSampleRate);

    // Texts that show a time counted in samples change with the rate.
    if (rate != sampleRate)
    {
        setAllParametersChanged (true);
        requestChangeNotification();
    }

    sampleRate = rate;
    setGlobalSampleRate ((int) sampleRate);
    prepareWidePieces (juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels()));
}

void MyEffect::prepareWidePieces (int channels)
{
    // A view of 32 channels or more makes JUCE allocate its pointer table, so
    // long blocks of such layouts go through a buffer of the framework's own.
    // A larger one is made beside the one in use and kept until the end: a
    // block that still runs on the old one never meets freed memory.
    const auto* current = widePieces.load();

    if (channels < 32 || (current != nullptr && current->capacity >= channels))
        return;

    const juce::SpinLock::ScopedLockType sl (widePieceLock);
    auto buffer = std::make_unique<WidePiece> (channels, (int) workBufferSize);
    widePieces.store (buffer.get());
    widePieceBuffers.push_back (std::move (buffer));
}

void MyEffect::startWithEightOutputsWhereRouted()
{
    if (hostType.routesEightOutputs())
        if (auto* output = getBus (false, 0))
            output->setCurrentLayout (juce::AudioChannelSet::create7point1());
}

void MyEffect::takeMainBusChannelCounts() noexcept
{
    numInputs = getBusCount (true) > 0 ? getChannelCountOfBus (true, 0) : 0;
    numOutputs = getBusCount (false) > 0 ? getChannelCountOfBus (false, 0) : 0;
}

void MyEffect::keepOwnValue (int index, std::atomic<float>& member, float& bankField, float value)
{
    member = value;
    bankField = value;
    restartAgitationOf (index);
}

void MyEffect::updateTrackProperties (const juce::AudioProcessor::TrackProperties& properties)
{
    trackName = properties.name;
}

//==============================================================================
void MyEffect::timerCallback()
{
    stopTimer();

    if (frameworkStopped.load())
        return;

    if (! agitatorThread.isThreadRunning())
        agitatorThread.startThread (MyThreadAgitator::priority);

    // Blocks mix a deferred super-slider move themselves while they arrive.
    if (isBlockFinished())
        applyDeferredSuperSliderMove();

    reportPendingLatency();

    if (changePending.exchange (false))
        sendChangeMessage();

    if (auto* editor = dynamic_cast<MyEditor*> (getActiveEditor()))
        editor->timerUpdate();

    startTimer (50);
}

int32_t MyEffect::queryIAudioProcessor (const Steinberg::TUID iid, void** object)
{
    *object = nullptr;

    if (vst3Channels == nullptr || std::memcmp (iid, Steinberg::Vst::IAudioProcessor::iid.toTUID(), sizeof (Steinberg::TUID)) != 0)
        return Steinberg::kNoInterface;

    if (! vst3Channels->isAttached() && ! vst3Channels->attach (getPlayHead()))
        return Steinberg::kNoInterface;

    vst3Channels->addRef();
    *object = static_cast<Steinberg::Vst::IAudioProcessor*> (vst3Channels.get());
    return Steinberg::kResultOk;
}

void MyEffect::stopFrameworkThreads()
{
    // The flag first: a tick of the timer must not start the thread again.
    frameworkStopped = true;
    stopThreadAndWait (agitatorThread);
    stopTimer();

    // The OSC endpoint's reader goes too, and requests still on their way to
    // the message thread find no owner.
    setOwner (nullptr);
    closeLocalPort();
}

void MyEffect::requestChangeNotification()
{
    changePending.store (true);
}

//==============================================================================
void MyEffect::frameworkBlockStart (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto n = buffer.getNumSamples();

    // MIDI bound to parameters is applied before the block, like host
    // automation. The queue takes channel messages only; what it has no
    // room for is dropped and counted.
    for (const auto metadata : midi)
        midiInput.push (metadata.data, metadata.numBytes);

    // What an earlier callback handed over first, then this block's MIDI.
    applyAudioThreadRequests (false);
    processMidiInput();
    applyDeferredSuperSliderMove();

    blockFinished.store (false, std::memory_order_release);

    hostPlaying = updateHostTimeInfo();

    // A host that gives no rate, or 0, never divides the clock. The ticks
    // alone tell the clock's readers on other threads that a block came: a
    // second flag could be seen apart from them. Only an empty block, which
    // leaves them where they were, is flagged.
    const auto rate = plausibleSampleRate (getSampleRate());

    if (n > 0)
        clockTicks.store (clockTicks.load() + n * 60.0 / rate);
    else
        emptyBlock = true;

    // A VST2 host's blocks may change length without a new preparation: an
    // effect whose latency follows the block size learns each block's.
    if (n > 0 && wrapperType == wrapperType_VST)
        setMinimumLatency (n);

    samplesProcessed += n;

    agitationFollowsAudio = hostRendersOffline();

    if (agitationFollowsAudio)
        agitationTick();
}

void MyEffect::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const ScopedAudioCallback inAudioCallback;

    frameworkBlockStart (buffer, midi);

    const auto total = buffer.getNumSamples();

    // Every input is taken by one rule, so that no effect's state ever
    // takes in a sample that is not a number or one far out of range.
    for (int c = 0, inputs = juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels()); c < inputs; ++c)
        boundInputSamples (buffer.getWritePointer (c), total);

    if (total <= workBufferSize)
    {
        processEffectBlock (buffer);
    }
    else
    {
        // The effects' scratch buffers hold workBufferSize frames: a longer
        // host block is processed in pieces.
        const auto channels = buffer.getNumChannels();
        auto* wide = widePieces.load();

        for (int start = 0; start < total; start += workBufferSize)
        {
            const auto length = juce::jmin (workBufferSize, total - start);

            if (channels < 32 || wide == nullptr || wide->capacity < channels)
            {
                juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), channels, start, length);
                processEffectBlock (piece);
                continue;
            }

            // Within its allocation the buffer takes any shape without allocating.
            auto& piece = wide->buffer;
            piece.setSize (channels, length, false, false, true);

            for (int c = 0; c < channels; ++c)
                piece.copyFrom (c, 0, buffer, c, start, length);

            processEffectBlock (piece);

            for (int c = 0; c < channels; ++c)
                buffer.copyFrom (c, start, piece, c, 0, length);
        }
    }

    finishBlock();
}

void MyEffect::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    bypassed = true;
    processBlock (buffer, midi);
    bypassed = false;
}

void MyEffect::finishBlock()
{
    blockFinished.store (true, std::memory_order_release);
}

//==============================================================================
void MyEffect::assignOutputChannels (juce::AudioBuffer<float>& buffer)
{
    const auto available = buffer.getNumChannels();
    auto* sink = scratchSink.data();

    auto channel = [&] (int index)
    { return index < available ? buffer.getWritePointer (index) : sink; };
    auto assign = [&] (std::initializer_list<int> channels)
    {
        int role = 0;

        for (auto c : channels)
        {
            if (c >= 0)
                outputChannels[role] = channel (c);
            ++role;
        }
    };

    // Roles that a layout leaves out write into the sink, never into a stale
    // channel of an earlier block.
    for (auto& role : outputChannels)
        role = sink;

    if (hasEightOutputs())
        assign ({ 0, 1, 4, 6, 7, 2, 3, 5 });
    else if (hasSixOutputs())
        assign ({ 0, 1, 2, 4, 5, -1, -1, 3 });
    else if (hasFiveOutputs())
        assign ({ 0, 1, 2, 3, 4 });
    else if (hasQuadOutput())
        assign ({ 0, 1, -1, 2, 3 });
    else if (hasStereoOutput())
        assign ({ 0, 1 });
    else
        assign ({ 0 });
}

void MyEffect::clearChannelsWithoutRole (juce::AudioBuffer<float>& buffer, int usedRoles) noexcept
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        const auto* channel = buffer.getReadPointer (c);
        auto written = false;

        for (int role = 0; role < 8; ++role)
            written = written || (((usedRoles >> role) & 1) != 0 && outputChannels[role] == channel);

        if (! written)
            buffer.clear (c, 0, buffer.getNumSamples());
    }
}

void MyEffect::reportLatency (int frameSize, float mix, int extra)
{
    const auto m = minimumLatency.load();
    int latency;

    if (frameSize < m)
        latency = m;
    else if ((1.0f - mix) * (float) frameSize >= (float) m)
        latency = frameSize - m;
    else
        latency = frameSize;

    // Reporting 0 first makes every host see a change.
    setLatencySamples (0);
    setLatencySamples (latency + extra);
}

void MyEffect::reportPendingLatency()
{
    if (int latency = 0; takeLatencyChange (latency))
    {
        setLatencySamples (0);
        setLatencySamples (latency);
    }
}

int MyEffect::prepareLatencyBlockSize (int maximumBlockSize)
{
    // Reaper gives no block size before it plays: its largest block stands
    // for it.
    if (hostType.isReaper())
        minimumLatency = juce::jmin (maximumBlockSize, 1024);

    if (getBlockSize() > 1)
        setMinimumLatency (getBlockSize());

    // The caller counts its latency from this size now.
    minimumLatencyChanged = false;
    return getBlockSize() > 1 ? getBlockSize() : minimumLatency.load();
}

void MyEffect::setMinimumLatency (int samples)
{
    const auto clamped = juce::jmin (samples, 1024);

    if (clamped == minimumLatency || hostType.isReaper())
        return;

    minimumLatency = clamped;

    if (! hostType.isFruityLoops())
        minimumLatencyChanged = true;
}

bool MyEffect::takeMinimumLatencyChange (int& samples) noexcept
{
    if (! minimumLatencyChanged.exchange (false))
        return false;

    samples = minimumLatency.load();
    return true;
}

bool MyEffect::hostRendersOffline()
{
    return hostType.isOfflineAudioEditor() || isNonRealtime();
}

void MyEffect::setPlayerGain (float normalisedGain)
{
    playerGain = unitToDecades (normalisedGain);
}

void MyEffect::setIdentifyRequested (bool requested)
{
    identifyRequested = requested;
    requestChangeNotification();
}

//==============================================================================
juce::String MyEffect::getWrapperTypeName()
{
    switch (wrapperType)
    {
        case wrapperType_VST:
            return "VST";
        case wrapperType_VST3:
            return "VST3";
        case wrapperType_AudioUnit:
            return "AudioUnit";
        case wrapperType_AudioUnitv3:
            return "AudioUnit v3";
        case wrapperType_AAX:
            return "AAX";
        case wrapperType_Standalone:
            return "StandAlone";
        case wrapperType_Unity:
            return "Unity";
        default:
            return "Unknown";
    }
}

juce::String MyEffect::getHostName()
{
    if (wrapperType == wrapperType_Standalone)
        return {};

    return hostType.getDescription();
}

//==============================================================================
void MyEffect::setParameterIndicator (int index, int16_t a, int16_t b)
{
    if (! isValidIndex (index))
        return;

    parameterIndicators[(size_t) index] = { a, b };

    if (auto* editor = dynamic_cast<MyEditor*> (getActiveEditor()))
        editor->highlightParameter (index, a != 0, b);
}

void MyEffect::getParameterIndicator (int index, int16_t& a, int16_t& b)
{
    if (! isValidIndex (index) || parameterIndicators.empty())
    {
        a = b = 0;
        return;
    }

    a = parameterIndicators[(size_t) index][0];
    b = parameterIndicators[(size_t) index][1];
}

//==============================================================================
int MyEffect::getNumPrograms()
{
    return juce::jmax (1, numPresetBanks);
}

int MyEffect::getCurrentProgram()
{
    return currentBank;
}

const juce::String MyEffect::getProgramName (int bank)
{
    if (bank < 0 || bank >= numPresetBanks || getPresetBankSize() < 32)
        return {};

    // The name lies 32 bytes before the end of the bank: 24 bytes of UTF-8,
    // zero-terminated, then the editor size.
    const auto* name = reinterpret_cast<const char*> (getPresetBankData (bank) + getPresetBankSize() - 32);
    return juce::String::fromUTF8 (name, (int) strnlen (name, 24));
}

void MyEffect::changeProgramName (int bank, const juce::String& newName)
{
    if (bank < 0 || bank >= numPresetBanks || getPresetBankSize() < 32)
        return;

    auto* name = reinterpret_cast<char*> (getPresetBankData (bank) + getPresetBankSize() - 32);
    std::fill (name, name + 24, 0);

    // Cut to at most 23 bytes without splitting a character.
    auto text = newName;

    while (text.getNumBytesAsUTF8() > 23)
        text = text.dropLastCharacters (1);

    text.copyToUTF8 (name, 24);
}
