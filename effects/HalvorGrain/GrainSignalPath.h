#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "GrainManager.h"
#include "layouts/SpeakerLayout.h"
#include "panning/AlgoDBAP.h"
#include "rendering/RenderKernels.h"

/*  What the granulator does with a block: the input kept in a 40-second
    history (with a cross-faded hold), the grains rendered from it by the
    engine, each placed over the layout by 2-D DBAP with smoothed gains, and
    the grains mixed with the dry input.

    Threads. prepare (the host's thread) makes a new history beside the one
    a block may still read, unless the size is unchanged; the audio thread
    takes it at the next block start and the old one is freed by the next
    prepare or the destructor. process runs on the audio thread alone; the
    read-outs are published per block.
*/
class GrainSignalPath
{
public:
    static constexpr int maxChannels = 32;
    static constexpr int maxInputs = 6; // the 5.1 input that one host starts the effect with
    static constexpr int holdFadeSamples = 10000;

    struct Block
    {
        const SpeakerLayout* layout = nullptr;
        int numInputs = 0, numOutputs = 0, numSources = 0;
        float spread = 0.3f, linearGain = 1.0f, mix = 1.0f;
        bool hold = false;
    };

    explicit GrainSignalPath (GrainManager& manager);
    ~GrainSignalPath();

    /** A history of 40 s at the rate for each of inputs channels (at most
        maxInputs: every channel a grain can draw from). Host's thread. */
    void prepare (double sampleRate, int inputs);

    /** Smoothed gains and peaks back to 0 at the next block. Any thread. */
    void requestReset() noexcept { resetRequested = true; }

    /** One block (at most GrainManager::maxFrames): inputs[k] for the
        numInputs inputs, outputs[c] for the numOutputs outputs (they may
        share memory). Audio thread. */
    void process (const float* const* inputs, float* const* outputs, int numFrames, const Block& block, Random15& random) noexcept;

    /** √ of the largest target gain² over the grains of the last block, per speaker. Any thread. */
    float getDisplayGain (int speaker) const noexcept { return displayGains[(size_t) speaker].load(); }

    /** The largest absolute output since the last take, per speaker. Any thread. */
    float takePeak (int speaker) noexcept { return peaks[(size_t) speaker].exchange (0.0f); }

    float getHoldWeight() const noexcept { return holdWeight; }
    int64_t getHistoryLength() const noexcept { return historyLength; }

private:
    struct History
    {
        int64_t length = 0;
        int channels = 0;
        std::vector<std::vector<float>> samples;
        std::array<const float*, maxInputs> pointers {};
    };

    GrainManager& manager;
    History preparedShape; // the size of the newest one made (host's thread)
    std::atomic<History*> pending { nullptr }, retired { nullptr };
    std::atomic<bool> resetRequested { true };

    // Audio thread.
    History* history = nullptr;
    int64_t historyLength = 0;
    int64_t writePosition = 0;
    float holdWeight = 1.0f, smoothedGain = 0.0f, smoothedMix = 0.0f;
    AlgoDBAP panner;
    std::array<std::array<float, maxChannels>, GrainManager::numVoices> targets {}, smoothed {};
    std::array<int, GrainManager::numVoices> activeVoices {};
    std::array<SourcePoint, GrainManager::numVoices> activeRecords {};
    std::vector<float> dry;
    std::array<float, GrainManager::maxFrames> gainRun {}, mixRun {}, decay {};
    std::array<std::array<float, maxChannels>, GrainManager::numVoices> differences {};
    std::vector<float> tiles; // the grains' samples in the mix's tiles of frames
    std::vector<float> sums; // [speaker][frame]
    const RenderKernels::Set& kernels = RenderKernels::get();
    std::array<float*, maxChannels> dryPointers {};

    std::array<std::atomic<float>, maxChannels> displayGains {}, peaks {};
};
