#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "AAXHostController.h"

/*  The suite's AAX host adaptation: the processor side of an AAX instance,
    which creates its effect lazily, when the host initialises the instance
    and the stem formats are known.

    How a deliverable plugs in. An AAX deliverable (declared with
    trevant_add_aax in cmake/TrevantTargets.cmake) supplies two functions and
    nothing else of this layer:

      - createPluginFilterForChannels (inputs, outputs): the effect of an
        instance, chosen or constructed from the channel counts of the host's
        input and output stems; called once per instance, by EffectInit. An
        effect of one class constructs it with the counts (or ignores them);
        a deliverable with a mono and a stereo class chooses between them.
      - createPluginFilter (): the temporary instance from which the layer
        describes the channel configurations the deliverable offers
        (describeChannelConfigurations); it is never processed.

    Both return a new effect that the caller owns, or null when it cannot be
    made. The layer sets JUCE's wrapper type to AAX around each call, so the
    effect reports "AAX" as its format.
*/

/** The effect of an AAX instance for the host's stem channel counts. */
juce::AudioProcessor* createPluginFilterForChannels (int numInputChannels, int numOutputChannels);

/** The deliverable's describing instance (also JUCE's factory name). */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

/** The channel set of a stem: the set its layout number names when that has
    the stem's channel count, otherwise mono, stereo or discrete channels by
    the count (disabled for none). */
juce::AudioChannelSet aaxStemChannelSet (AAXStemFormat format);

/** One main-bus configuration that a deliverable offers the host. */
struct AAXChannelConfiguration
{
    int numInputChannels = 0;
    int numOutputChannels = 0;
    AAXStemFormat inputStem = aaxStemFormatNone, outputStem = aaxStemFormatNone;
    int32_t pluginID = 0; // for real-time processing
    int32_t audioSuiteID = 0; // for offline processing
};

/** The configurations that the describing instance accepts, among mono,
    stereo and the surround layouts of AAXStemLayout on each side. */
std::vector<AAXChannelConfiguration> describeChannelConfigurations();

/** The processor of one AAX instance. It holds no effect until the host's
    first EffectInit, then owns exactly one for the rest of its life; it is
    the effect's listener and play head. Message thread, as the host calls
    initialisation. */
class AAXWrapperProcessor : private juce::AudioProcessorListener,
                            private juce::AsyncUpdater,
                            public juce::AudioPlayHead
{
public:
    /** The block size the effect is prepared for. */
    static constexpr int maximumBlockSize = 1024;

    explicit AAXWrapperProcessor (AAXHostController& hostController);
    ~AAXWrapperProcessor() override;

    /** The host's initialisation of the instance. The first call creates the
        effect (createPluginFilterForChannels with the stems' channel counts,
        an unanswered stem query counting as none); every call then prepares
        it at the host's rate for the stems' layout. Answers success, or
        errorUnimplemented when there is no effect or the effect refuses the
        layout (a prepared effect is released first). */
    int32_t EffectInit();

    /** The host's comparison of a chunk with the instance's current one
        (CompareActiveChunk). A chunk of type "All " holds a program: the
        effect's readBankChunk answers whether it matches the current
        program, changing nothing. Any other type, or an instance without
        an effect of the suite, is no match. Answers success. */
    int32_t compareActiveChunk (int32_t chunkType, const void* data, int size, bool& isEqual) const;

    /** The chunk type of a whole program, "All ". */
    static constexpr int32_t programChunkType = 0x416c6c20;

    juce::AudioProcessor* getEffect() const noexcept { return effect.get(); }
    bool isEffectPrepared() const noexcept { return prepared; }
    double getHostSampleRate() const noexcept { return sampleRate; }

    /** The parameters registered with the host, by index. */
    const std::vector<int>& getRegisteredParameters() const noexcept { return registeredParameters; }

    /** From the host's channel order to the effect's main bus channels. The
        host hands a stem's channels in JUCE's order of the set's channel
        types, so both are the identity. */
    const std::vector<int>& getInputChannelMap() const noexcept { return inputChannelMap; }
    const std::vector<int>& getOutputChannelMap() const noexcept { return outputChannelMap; }

    /** The latency last reported to the host, in samples. */
    int getReportedLatency() const noexcept { return reportedLatency; }

    /** Set by the host adaptation when the host changes the side-chain
        input; initialisation clears it. */
    bool sideChainChanged = false;

    // juce::AudioPlayHead: the stand-in knows no host transport.
    juce::Optional<PositionInfo> getPosition() const override { return {}; }

private:
    void createEffect();
    void rebuildChannelMaps();
    int32_t prepareEffect();

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { triggerAsyncUpdate(); }
    void handleAsyncUpdate() override {}

    AAXHostController& controller;
    std::unique_ptr<juce::AudioProcessor> effect;
    AAXStemFormat inputStem = aaxStemFormatNone, outputStem = aaxStemFormatNone;
    double sampleRate = 44100.0;
    bool prepared = false;
    int reportedLatency = 0;
    std::vector<int> registeredParameters, inputChannelMap, outputChannelMap;

    JUCE_DECLARE_NON_COPYABLE (AAXWrapperProcessor)
};
