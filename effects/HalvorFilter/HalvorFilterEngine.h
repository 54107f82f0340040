#pragma once

#include <array>
#include <atomic>
#include <vector>

#include "FFTProcessor.h"
#include "FilterSources.h"
#include "FramePipeline.h"
#include "dsp/PublishedSlots.h"
#include "layouts/SpeakerLayout.h"
#include "panning/AlgoDBAP.h"

/*  The signal path of the spatial filter bank, as a plain class.

    Each input channel (one or two) is cut into frames of N = 4096 samples
    at a hop of 1024 by the spectral toolkit's frame pipeline, windowed by
    the symmetric Hann window before and after the transforms. Every frame
    is split into four bands by masks of the band edges; each band is
    scaled by its gain and resynthesised at half its value, so that an
    unedited band overlap-adds to about 0.75 of its input. Band channel
    i = side × 4 + band passes a delay line of 10 s at the prepared rate
    with feedback, whose delay changes crossfade over 5000 samples. Each
    band is then a source turning about the centre (with a stereo input, a
    pair of satellites turning about it) and 2-D DBAP spreads it over the
    speakers. The dry input, delayed as the bands are, joins the first two
    speakers.

    Threads. The setter side (any thread) posts every band's settings as
    atomic words; the audio thread takes them at a block start and owns the
    source models, the delay state and the lines. prepare runs on the
    message thread while no block runs. The turned positions, levels and
    peaks are left per block, the input spectra per frame (a triple
    buffer), for one reader each.
*/
class HalvorFilterEngine : private FramePipeline::Step
{
public:
    static constexpr int numBands = 4;
    static constexpr int maxBandChannels = 8;
    static constexpr int order = 12, frameSize = 1 << order, bins = frameSize / 2, overlap = 4;
    static constexpr int maxSpeakers = 32;
    static constexpr float maxDelaySeconds = 10.0f;
    static constexpr int crossfadeLength = 5000;
    static constexpr int spectrumSize = bins + 1; // entry bins: the Nyquist power

    /** With the effect's layout store, the band sources and the satellites
        take the off flags of its best layouts for their points (four band
        sources, a satellite per input): at construction, and at the block
        start after a prepare or a published layout (whose slots may be new),
        while the block holds the store. */
    explicit HalvorFilterEngine (const LayoutStore* layoutStore = nullptr);

    //==============================================================================
    // Setter side: any thread.
    void setBandEdges (int band, float low, float high) noexcept;
    void setBandGain (int band, float linear) noexcept;
    void setMute (int band, float value) noexcept;
    void setFeedback (int band, float value) noexcept;
    /** The Delay value (tempo-quantised where its sync is on): seconds at the
        prepared rate. */
    void setDelay (int band, float value) noexcept;
    /** Angle, Radius and Rotation of the band source; Stereo size and
        Stereo rotation of its satellites. A posted angle resets the turning. */
    void setAngle (int band, float value) noexcept;
    void setRadius (int band, float value) noexcept;
    void setRotation (int band, float value) noexcept;
    void setStereoSize (int band, float value) noexcept;
    void setStereoRotation (int band, float value) noexcept;

    /** The turned angles of band b's two satellites (normalised, as
        getSatelliteAngle reads them), as a restored state brings them:
        they turn on from there, and read back as given for as long as
        they stand. */
    void setSatelliteAngles (int band, float first, float second) noexcept;
    void setSpread (float value) noexcept { spread.store (value); }
    void setOutputGain (float linear) noexcept { outputGain.store (linear); }
    void setMix (float value) noexcept { mix.store (value); }

    /** A copy of the speakers the path plays (count held to 0..32). One
        writer at a time. The sources take the store's off flags again at
        the next block start. */
    void publishLayout (const SpeakerLayout& layout) noexcept;

    /** The streams, lines and smoothed values back to silence at the next
        block start. */
    void requestReset() noexcept { resetRequested.store (true); }

    //==============================================================================
    // Message thread, while no block runs.
    /** Rate, input channels (1 or 2), the host's block size; makes the lines
        of 10 s at the rate (taken at the next block start). */
    void prepare (double sampleRate, int inputs, int hostBlockSize);

    int getLatency() const noexcept { return pipeline.getLatency(); }
    bool takeLatencyChange() noexcept { return pipeline.takeLatencyChange(); }

    /** The host's blocks came to another length: the latency follows it
        from a block start (FramePipeline::requestHostBlockSize). Any thread. */
    void followHostBlockSize (int blockSize) noexcept { pipeline.requestHostBlockSize (blockSize); }
    int getLineLength() const noexcept { return preparedLength; }

    //==============================================================================
    // Audio thread.
    struct Block
    {
        double clockMs = 0.0;
        bool bypassed = false;
    };

    /** One block: inputs[0 … inputs − 1] the left and right input, outputs
        [0 … outputs − 1] the speakers (they may share the inputs' memory). */
    void process (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs, int numFrames, const Block& block) noexcept;

    //==============================================================================
    // Read-outs: one reader each.
    /** Angle and Radius of band b as the last block turned them. */
    float getTurnedAngle (int band) const noexcept { return turnedAngle[(size_t) band].load(); }
    float getTurnedRadius (int band) const noexcept { return turnedRadius[(size_t) band].load(); }
    float getSatelliteAngle (int band, int side) const noexcept { return satelliteAngle[(size_t) (band * 2 + side)].load(); }
    SourcePoint getSourcePoint (int source) const noexcept;
    /** √ of the largest smoothed gain² of a speaker over the unmuted sources. */
    float getSpeakerLevel (int speaker) const noexcept;
    /** The peak of a speaker since the last call, which clears it. */
    float takePeak (int speaker) noexcept;
    /** The newest input power spectra: left at 0 … bins, right after; 0 before the first. */
    int readSpectra (float* destination, int capacity) noexcept { return pipeline.readSpectrum (destination, capacity); }

    /** For tests: the sample count a Delay target stands for, as the next block takes it. */
    float getDelayTarget (int channel) const noexcept { return delays[(size_t) channel].target; }

    /** For tests: the delay a channel plays (the one it fades from), and whether it fades. */
    float getDelayInUse (int channel) const noexcept { return delays[(size_t) channel].current; }
    bool isFading (int channel) const noexcept { return delays[(size_t) channel].fading; }

private:
    struct DelayChannel
    {
        float target = 0.0f, next = 0.0f, current = 0.0f;
        float fade = 1.0f, step = -1.0f / (float) crossfadeLength;
        bool fading = false;
    };

    struct PostedBand
    {
        std::atomic<float> low { 0.0f }, high { 0.0f }, gain { 1.0f }, mute { 1.0f }, feedback { 0.0f }, delay { 0.0f };
        std::atomic<float> angle { 0.25f }, radius { 0.75f }, rotation { 0.5f }, stereoSize { 0.1f }, stereoRotation { 0.5f };
        std::array<std::atomic<float>, 2> satelliteAngles {};
        std::atomic<uint32_t> angleSerial { 0 }, radiusSerial { 0 }, sizeSerial { 0 }, satelliteSerial { 0 };
    };

    struct BandTaken
    {
        uint32_t angleSerial = 0, radiusSerial = 0, sizeSerial = 0, satelliteSerial = 0;
    };

    void processFrame (FramePipeline::Frame& frame) noexcept override;
    void takeSettings (double clockMs) noexcept;
    void takeSourceLayouts() noexcept;
    void resetStreams() noexcept;
    void runDelays (int numFrames, int channels) noexcept;
    void place (float* const* outputs, int numOutputs, int numFrames, int channels, bool stereo, bool bypassed) noexcept;

    FramePipeline pipeline;
    FFTProcessor spectra; // the bin view of each frame's analysis
    std::array<PostedBand, numBands> posted;
    std::atomic<float> spread { 0.3f }, outputGain { 1.0f }, mix { 1.0f };
    std::atomic<bool> resetRequested { false };
    PublishedSlots<SpeakerLayout> layouts;
    std::atomic<bool> satellitesFollowInputs { false }, sourceLayoutsChanged { false };

    // Prepared on the message thread; lines taken at a block start.
    double sampleRate = 44100.0;
    int numInputs = 2;
    std::vector<float> lineSets[2];
    std::atomic<int> preparedSet { 0 };
    int preparedLength = 441001;

    // The audio thread's.
    int playedSet = -1, lineLength = 0, writePosition = 0;
    std::array<float*, maxBandChannels> lines {};
    std::array<DelayChannel, maxBandChannels> delays {};
    std::array<BandTaken, numBands> taken {};
    FilterSources bandSources { 1 };
    std::array<FilterSources, numBands> satellites { FilterSources (2), FilterSources (2), FilterSources (2), FilterSources (2) };
    AlgoDBAP panner;
    std::array<std::vector<float>, maxBandChannels> bandBuffers;
    std::array<float*, maxBandChannels> bandPointers {};
    std::array<const float*, maxBandChannels> pipelineInputs {};
    std::array<std::array<float, maxSpeakers>, maxBandChannels> targetGains {}, smoothedGains {};
    float smoothedOutputGain = 1.0f, smoothedMix = 1.0f;
    std::array<std::vector<float>, 2> dryLines;
    int dryPosition = 0;
    std::array<float, maxSpeakers> accumulator {};
    std::array<bool, numBands> bandSounds {};

    // Frame side (the audio thread, frames inline).
    std::array<std::array<float, bins>, numBands> masks {};

    // Read-outs.
    std::array<std::atomic<float>, numBands> turnedAngle {}, turnedRadius {};
    std::array<std::atomic<float>, numBands * 2> satelliteAngle {};
    std::array<std::atomic<float>, maxSpeakers> levels {}, peaks {};
    std::array<std::array<std::atomic<float>, 2>, maxBandChannels> sourcePoints {};
};
