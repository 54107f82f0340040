#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "RenderKernels.h"
#include "dsp/PublishedSlots.h"
#include "layouts/SpeakerLayout.h"
#include "sources/SourcePoint.h"

class SpatAlgo;

/*  The signal path of the spatialisers, as a plain class: each source is
    written into a delay line of its own, read back with a delay that grows
    with its horizontal distance from the centre (a doppler-like pitch
    change), weighted by its distance gain and spread over the speakers with
    its panning gains, and every speaker's sum is mixed with the dry signal.

    Threads. The threads that meet here never wait for one another.
    - The audio thread runs process(). At the start of a block it takes the
      amplitude tables (the newest published ones, or tables it computed
      itself for this block), the newest layout and, when the owner made new
      ones, the new delay lines; it keeps all three for the block, and its
      smoothed values move on from where they were. At the end it publishes
      the source points it used (for the amplitude pass and the views) and
      the speaker levels and peaks of the block.
    - An amplitude thread, where the owner has one, fills a spare set of
      tables (panning targets, distance gains, distances) from the newest
      points and layout and publishes it by an atomic index
      (publishAmplitudes).
    - The owner's threads (the host's, whichever sets a parameter) publish
      the current layout and ask for new delay lines (prepareLines), which
      are made beside the old and taken at a block start; lines the audio
      thread let go are freed by the next prepareLines or the destructor,
      never under a running block.
*/
class SpatialRenderer
{
public:
    static constexpr int maxChannels = 64;
    static constexpr int maxFrames = 2048;

    /** What the amplitude thread computes every 30 ms. */
    struct AmplitudeTables
    {
        float targets[maxChannels][maxChannels]; // [source][speaker]
        float sourceGains[maxChannels];
        float distances[maxChannels];
    };

    /** The source points of the last block. */
    struct SourceFrame
    {
        std::array<SourcePoint, maxChannels> points;
        int count;
    };

    /** What a block needs besides the samples. */
    struct BlockSettings
    {
        int numSources = 0; // sources read (≤ inputs of the block)
        int numSpeakers = 0; // speakers played (≤ outputs of the block)
        int numDry = 0; // outputs that carry a dry signal
        float linearGain = 1.0f;
        float mix = 1.0f;
        float dopplerVariation = 0.0f;
        bool independentDoppler = false;
        float globalDistance = 0.0f; // the trajectory point's horizontal distance
        bool peaksAfterMix = false; // a speaker's peak: of its output, else of its wet feed
    };

    SpatialRenderer();
    ~SpatialRenderer();

    //==============================================================================
    // Owner's threads.

    /** Delay lines of 16384 samples up to 48 kHz, 32768 up to 96 kHz, 65536
        above; a rate of 22000 or less keeps them. Made beside the lines in
        use when their length changes; the audio thread takes them at its
        next block start. */
    void prepareLines (double sampleRate);

    /** The length of the lines the next block plays (after prepareLines). */
    int getPreparedLineLength() const noexcept;

    /** Every smoothed value, write position and peak back to 0 at the next
        block start. Any thread. */
    void requestReset() noexcept { resetRequested.store (true); }

    /** Publishes a copy of the layout (count held to 0..64). One writer at a
        time: the owner holds a lock among its writers. */
    void publishLayout (const SpeakerLayout& layout) noexcept;

    //==============================================================================
    // Amplitude thread.

    /** One amplitude pass over the newest points and layout, published. */
    void publishAmplitudes (const SpatAlgo& panner, float distance, float spread, float horizontalPriority, int numInputs) noexcept;

    /** The amplitude pass itself, for a set of points and a layout: distance
        gains by the Distance value and the panner's gains on every speaker.
        Sources from numSources on, and speakers beyond the layout or the
        panner's count, get 0. */
    static void computeAmplitudes (AmplitudeTables& tables, const SourcePoint* points, int numSources, const SpeakerLayout& layout, const SpatAlgo& panner, float distance, float spread, float horizontalPriority) noexcept;

    //==============================================================================
    // Audio thread.

    /** One block in place: inputs[k] the samples of source k, outputs[c] the
        channel of speaker c (they may be the same memory), numOutputs the
        channels to write, silence from numSpeakers on. */
    void process (float* const* inputs, float* const* outputs, int numOutputs, int numFrames, const BlockSettings& settings) noexcept;

    /** The same block with tables the caller computed for it (on the audio
        thread, from the layout it holds). */
    void process (float* const* inputs, float* const* outputs, int numOutputs, int numFrames, const BlockSettings& settings, const AmplitudeTables& tables) noexcept;

    /** Holds the newest published layout for as long as the reader lives:
        the audio thread holds it for a block. Any thread. */
    PublishedSlots<SpeakerLayout>::Reader holdLayout() noexcept { return PublishedSlots<SpeakerLayout>::Reader (layouts); }

    /** Publishes the points of this block. */
    void publishSources (const SourcePoint* points, int count) noexcept;

    /** Clears the outputs: a block with nothing to play. */
    static void silence (float* const* outputs, int numOutputs, int numFrames) noexcept;

    //==============================================================================
    // Any thread.

    /** The newest published layout, copied. */
    SpeakerLayout getLayout() noexcept { return layouts.copy(); }

    /** The newest source points, copied. */
    SourceFrame getSources() noexcept { return sources.copy(); }

    /** Per speaker: √ of the largest smoothed gain² × distance gain of the last block. */
    float getSpeakerLevel (int speaker) const noexcept;

    /** Per speaker: the largest absolute output of the last block. */
    float getSpeakerPeak (int speaker) const noexcept;

    /** The length of the lines the last block played. */
    int getLineLength() const noexcept { return playedLength.load(); }

    /** The smoothed distance of a source (0 also the global one), after the last block. */
    double getSmoothedDistance (int source) const noexcept { return smoothedDistances[(size_t) source]; }

    /** The delay of a source in the last sample of the last block, in samples. */
    double getLastDelay (int source) const noexcept { return lastDelays[(size_t) source]; }

    /** Plays with the kernels of a level (or the widest below it the
        processor runs): tests and benchmarks compare the builds. Not while
        a block runs. */
    void useKernels (RenderKernels::Level level) noexcept { kernels = &RenderKernels::get (level); }

private:
    struct Lines
    {
        explicit Lines (int length);
        int length, mask;
        std::vector<float> samples; // maxChannels × length
    };

    void takeNewLines() noexcept;
    void resetState() noexcept;
    void readDelayed (int source, const float* input, int numFrames, int numSources, double sourceTarget, double distanceTarget, const double* sharedDelays) noexcept;

    // The lines in use (audio thread), the ones made for it, and those it let go.
    Lines* lines = nullptr;
    std::atomic<Lines*> pendingLines { nullptr };
    std::array<std::atomic<Lines*>, 4> retiredLines {};
    std::atomic<int> preparedLength { 16384 };
    std::atomic<int> playedLength { 16384 };
    std::atomic<bool> resetRequested { false };

    PublishedSlots<AmplitudeTables> amplitudes;
    PublishedSlots<SourceFrame> sources;
    PublishedSlots<SpeakerLayout> layouts;

    // Audio thread: smoothed values and positions.
    std::array<std::array<float, maxChannels>, maxChannels> smoothedGains {}; // [source][speaker]
    std::array<double, maxChannels> smoothedSourceGains {}, smoothedDistances {}, lastDelays {};
    std::array<int, maxChannels> writePositions {};
    double smoothedGain = 0.0, smoothedMix = 0.0, smoothedVariation = 0.0;

    const RenderKernels::Set* kernels = &RenderKernels::get();

    // Audio thread: scratch of one block.
    std::vector<float> weightedStore; // in tiles of frames: delayed sample × distance gain
    float* weighted = nullptr; // its first whole cache line
    std::vector<float> sums; // [speaker][frame]
    std::vector<float> decay; // 0.99^(n + 1): the gains' glide
    std::vector<double> distanceDecay; // 0.9999^(n + 1): the distances' glide
    std::array<double, maxFrames> variations {}, scaledVariations {}, sharedDelays {}, delays {};
    std::array<float, maxFrames> wetGains {}, wetMixes {};

    std::array<std::atomic<float>, maxChannels> levels {}, peaks {};
};
