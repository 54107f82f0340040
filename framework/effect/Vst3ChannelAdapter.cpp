/*
 * Forwards the host's audio processor calls to the wrapper, and steps in only when a block's buses
 * do not match the agreed channel counts. readAgreedCounts stores those counts after attach,
 * setBusArrangements and setupProcessing; process then compares the incoming block with them. On a
 * mismatch the wrapper gets a second block description whose channel pointers lead to the host's
 * own buffers or to scratch, so no audio is copied. attach must have succeeded before the
 * processing calls, because they use inner unchecked.
 */
#include "Vst3ChannelAdapter.h"

#include "AudioCallbackLock.h"

#include <algorithm>
#include <cstring>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra", "-Wpedantic")
#include <pluginterfaces/vst/vstspeaker.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

using namespace Steinberg;

namespace
{
// Until the host sets up processing: the wrapper's own default block size.
constexpr int initialScratchFrames = 1024;
constexpr int largestScratchFrames = 1 << 20;

uint64 channelBit (int channel) noexcept
{
    // Silence flags are 64 bits wide and a shift by 64 or more is undefined, so such channels get
    // no bit. Channel 3 gives 8, channel 64 gives 0.
    return channel < 64 ? (uint64) 1 << channel : 0;
}
} // namespace

Vst3ChannelAdapter::Vst3ChannelAdapter()
    : silence ((size_t) initialScratchFrames, 0.0f),
      discard ((size_t) initialScratchFrames, 0.0f)
{
    // -1 marks a bus with no known count, which is passed on as it came. The default of 0 would
    // instead mean a bus agreed to have no channels.
    inputs.agreed.fill (-1);
    outputs.agreed.fill (-1);
}

bool Vst3ChannelAdapter::attach (juce::AudioPlayHead* wrapperComponent)
{
    // JUCE's VST3 wrapper component is the processor's play head and the
    // host's audio processor interface at once.
    inner = dynamic_cast<Vst::IAudioProcessor*> (wrapperComponent);
    component = dynamic_cast<Vst::IComponent*> (wrapperComponent);

    if (inner == nullptr || component == nullptr)
    {
        // One cast can succeed without the other. Both pointers are cleared so that isAttached,
        // which looks at inner, agrees with the reference counting, which looks at component.
        inner = nullptr;
        component = nullptr;
        return false;
    }

    readAgreedCounts();
    return true;
}

//==============================================================================
tresult PLUGIN_API Vst3ChannelAdapter::queryInterface (const TUID iid, void** object)
{
    if (component == nullptr)
    {
        *object = nullptr;
        return kNoInterface;
    }

    return component->queryInterface (iid, object);
}

uint32 PLUGIN_API Vst3ChannelAdapter::addRef()
{
    return component != nullptr ? component->addRef() : 1;
}

uint32 PLUGIN_API Vst3ChannelAdapter::release()
{
    // The component may delete itself, and this adapter with it.
    return component != nullptr ? component->release() : 1;
}

//==============================================================================
tresult PLUGIN_API Vst3ChannelAdapter::setBusArrangements (Vst::SpeakerArrangement* in, int32 numIns, Vst::SpeakerArrangement* out, int32 numOuts)
{
    const auto result = inner->setBusArrangements (in, numIns, out, numOuts);

    // Also after a refusal: the wrapper may have taken the nearest layout.
    readAgreedCounts();
    return result;
}

tresult PLUGIN_API Vst3ChannelAdapter::getBusArrangement (Vst::BusDirection dir, int32 index, Vst::SpeakerArrangement& arrangement)
{
    return inner->getBusArrangement (dir, index, arrangement);
}

tresult PLUGIN_API Vst3ChannelAdapter::canProcessSampleSize (int32 symbolicSampleSize)
{
    return inner->canProcessSampleSize (symbolicSampleSize);
}

uint32 PLUGIN_API Vst3ChannelAdapter::getLatencySamples()
{
    return inner->getLatencySamples();
}

tresult PLUGIN_API Vst3ChannelAdapter::setupProcessing (Vst::ProcessSetup& setup)
{
    const auto result = inner->setupProcessing (setup);

    if (result == kResultTrue)
    {
        sampleSize = setup.symbolicSampleSize;
        // A host block of 256 frames still gives 1024, 4096 stays 4096, and anything above 1048576
        // is cut to that.
        const auto frames = (size_t) juce::jlimit (initialScratchFrames, largestScratchFrames, (int) setup.maxSamplesPerBlock);

        // The buffers only grow, and both grow together: adaptBuses checks the size of silence
        // alone and relies on discard being as long.
        if (silence.size() < frames)
        {
            silence.assign (frames, 0.0f);
            discard.assign (frames, 0.0f);
        }
    }

    readAgreedCounts();
    return result;
}

tresult PLUGIN_API Vst3ChannelAdapter::setProcessing (TBool state)
{
    return inner->setProcessing (state);
}

uint32 PLUGIN_API Vst3ChannelAdapter::getTailSamples()
{
    return inner->getTailSamples();
}

//==============================================================================
void Vst3ChannelAdapter::readAgreedCounts()
{
    for (auto* direction : { &inputs, &outputs })
    {
        for (int i = 0; i < maxBuses; ++i)
        {
            Vst::SpeakerArrangement arrangement = 0;
            const auto dir = direction == &inputs ? Vst::kInput : Vst::kOutput;
            // Asking for all maxBuses indices needs no bus count: an index that the wrapper
            // refuses is stored as -1.
            direction->agreed[(size_t) i] = inner->getBusArrangement (dir, i, arrangement) == kResultTrue
                                                ? Vst::SpeakerArr::getChannelCount (arrangement)
                                                : -1;
        }
    }
}

bool Vst3ChannelAdapter::needsAdapting (const Vst::ProcessData& data) const noexcept
{
    // The scratch buffers hold floats, so 64-bit blocks go through untouched. More than 8 buses
    // would run past the fixed arrays.
    if (sampleSize != Vst::kSample32 || data.numInputs > maxBuses || data.numOutputs > maxBuses)
        return false;

    // True at the first bus whose channel count differs from the agreed one or that lacks a buffer
    // for an agreed channel.
    auto differs = [] (const Direction& direction, const Vst::AudioBusBuffers* buses, int numBuses)
    {
        if (buses == nullptr)
            return false;

        for (int i = 0; i < numBuses; ++i)
        {
            const auto agreed = direction.agreed[(size_t) i];
            const auto& bus = buses[i];

            if (agreed < 0 || agreed > maxChannels)
                continue;

            // A bus agreed to have 0 channels may come without a pointer array. For the others
            // this test must precede the loop below, which indexes that array.
            if (bus.numChannels != agreed || (agreed > 0 && bus.channelBuffers32 == nullptr))
                return true;

            for (int c = 0; c < agreed; ++c)
                if (bus.channelBuffers32[c] == nullptr)
                    return true;
        }

        return false;
    };

    return differs (inputs, data.inputs, data.numInputs) || differs (outputs, data.outputs, data.numOutputs);
}

// Fills direction.buses with the host's buses, rewritten to the agreed counts. With 1 agreed and 2
// sent, only the first host pointer is taken; with 2 agreed and 1 sent, channel 1 points to
// scratch and its flag bit, 2, is set. Missing channels share one scratch buffer: inputs all read
// the same zeros, and outputs may overwrite each other because discard is not read here.
void Vst3ChannelAdapter::adaptBuses (Direction& direction, const Vst::AudioBusBuffers* host, int numBuses, bool areInputs, int numSamples) noexcept
{
    auto* scratch = areInputs ? silence.data() : discard.data();
    const auto scratchFits = numSamples <= (int) silence.size();

    for (int i = 0; i < numBuses; ++i)
    {
        auto& bus = direction.buses[(size_t) i];
        // Copied first, so that each continue below leaves the host's bus description in place.
        bus = host[i];
        const auto agreed = direction.agreed[(size_t) i];

        if (agreed < 0 || agreed > maxChannels)
            continue;

        auto& channels = direction.channels[(size_t) i];
        // A null pointer array or a negative count becomes 0 available channels, which keeps the
        // loop from indexing the host's array.
        const auto available = bus.channelBuffers32 != nullptr ? juce::jmax (0, (int) bus.numChannels) : 0;
        auto flags = bus.silenceFlags;
        bool padded = false;

        for (int c = 0; c < agreed; ++c)
        {
            auto* given = c < available ? host[i].channelBuffers32[c] : nullptr;
            padded = padded || given == nullptr;
            channels[(size_t) c] = given != nullptr ? given : scratch;

            if (given == nullptr)
                flags |= channelBit (c);
        }

        // Without room for the missing channels the host's bus goes as it came.
        if (padded && ! scratchFits)
            continue;

        // Inputs the host did not send are silent; their flags say so.
        bus.numChannels = agreed;
        bus.channelBuffers32 = channels.data();
        // Output flags start at 0, since it is the effect that reports which outputs are silent.
        bus.silenceFlags = areInputs ? flags : 0;
    }
}

// Finishes the host's output buses after the effect has run. The wrapper left its silence flags in
// outputs.buses, not in the host's structure, so they are carried over here as well.
void Vst3ChannelAdapter::clearSurplusOutputs (Vst::AudioBusBuffers* host, int numBuses, int numSamples) noexcept
{
    for (int i = 0; i < numBuses; ++i)
    {
        auto& bus = host[i];
        const auto agreed = outputs.agreed[(size_t) i];

        if (agreed < 0 || agreed > maxChannels || bus.channelBuffers32 == nullptr)
            continue;

        // What the effect wrote, channel by channel, then silence where the
        // host has channels the effect does not know of.
        const auto& given = outputs.buses[(size_t) i];
        // Keeps only the flags of agreed channels: with 2 agreed the mask is 4 - 1 = 3. If the
        // host has 4 channels, the loop then adds 4 and 8 for the cleared ones. With 0 agreed the
        // mask is 0.
        auto flags = given.silenceFlags & (channelBit (juce::jmin (agreed, 63)) - 1);

        for (int c = agreed; c < bus.numChannels; ++c)
        {
            if (auto* channel = bus.channelBuffers32[c])
                std::fill_n (channel, numSamples, 0.0f);

            flags |= channelBit (c);
        }

        bus.silenceFlags = flags;
    }
}

tresult PLUGIN_API Vst3ChannelAdapter::process (Vst::ProcessData& data)
{
    // The host's parameter changes come in this call, before the block.
    const ScopedAudioCallback inAudioCallback;

    if (! needsAdapting (data))
        return inner->process (data);

    // A shallow copy: events and parameter changes remain the host's objects, and only the bus
    // pointers are replaced, so the host's own block description keeps its buffers.
    auto adapted = data;

    if (data.inputs != nullptr)
    {
        adaptBuses (inputs, data.inputs, data.numInputs, true, data.numSamples);
        adapted.inputs = inputs.buses.data();
    }

    if (data.outputs != nullptr)
    {
        adaptBuses (outputs, data.outputs, data.numOutputs, false, data.numSamples);
        adapted.outputs = outputs.buses.data();
    }

    const auto result = inner->process (adapted);

    // Done after the effect has run, because a host may use the same memory for inputs and
    // outputs, and clearing earlier could wipe input not yet read.
    if (data.outputs != nullptr)
        clearSurplusOutputs (data.outputs, data.numOutputs, data.numSamples);

    return result;
}
