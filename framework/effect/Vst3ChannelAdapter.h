#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra", "-Wpedantic")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

/** The audio processor interface that a VST3 host gets from an effect: the
    wrapper's own, with every block's buses brought to the channel counts
    that the host and the effect agreed on.

    Some hosts agree on an arrangement and then send a bus with another
    channel count (Ardour asks for a mono input on a mono track and then
    sends that input with two channels). JUCE's wrapper answers any such
    block by giving the effect silence, so the effect would be silent for
    good. Here a bus that brings more channels than agreed gives the first
    ones, one that brings fewer gives silence for the missing inputs and
    takes the missing outputs into a scratch buffer, and output channels
    beyond the agreed count are cleared.

    MyEffect creates one in the VST3 form and hands it out when the host asks
    its component for the audio processor interface (attach binds it to the
    wrapper's component first). Reference counts and every other interface
    are the component's. setBusArrangements and setupProcessing run on the
    host's message thread and size the scratch buffers; process runs on the
    audio thread, allocates nothing and takes no lock.
*/
class Vst3ChannelAdapter : public Steinberg::Vst::IAudioProcessor
{
public:
    Vst3ChannelAdapter();

    /** Binds the adapter to the wrapper's component (the processor's play
        head, as JUCE's VST3 wrapper sets it); false when the play head is
        not that component. Message thread. */
    bool attach (juce::AudioPlayHead* wrapperComponent);
    bool isAttached() const noexcept { return inner != nullptr; }

    // Steinberg::FUnknown: the component's.
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    // Steinberg::Vst::IAudioProcessor
    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns, Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index, Steinberg::Vst::SpeakerArrangement& arrangement) override;
    Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override;

    static constexpr int maxBuses = 8, maxChannels = 32;

private:
    struct Direction
    {
        std::array<int, maxBuses> agreed {}; // channels per bus, -1 when the wrapper names none
        std::array<Steinberg::Vst::AudioBusBuffers, maxBuses> buses {};
        std::array<std::array<float*, maxChannels>, maxBuses> channels {};
    };

    void readAgreedCounts();
    bool needsAdapting (const Steinberg::Vst::ProcessData& data) const noexcept;
    void adaptBuses (Direction& direction, const Steinberg::Vst::AudioBusBuffers* host, int numBuses, bool inputs, int numSamples) noexcept;
    void clearSurplusOutputs (Steinberg::Vst::AudioBusBuffers* host, int numBuses, int numSamples) noexcept;

    Steinberg::Vst::IAudioProcessor* inner = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Direction inputs, outputs;
    std::vector<float> silence, discard; // maxSamplesPerBlock each
    int32_t sampleSize = Steinberg::Vst::kSample32;

    JUCE_DECLARE_NON_COPYABLE (Vst3ChannelAdapter)
};
