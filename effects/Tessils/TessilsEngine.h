#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "TessilsKernels.h"
#include "dsp/Smoother.h"

class Random15;

/*  The signal path of the multi-tap delay: two circular delay lines, up to
    128 taps with their own delay, amplitude, crossfade gain and eight pan
    weights, a feedback path with a DC blocker and a slow limiter, random
    re-tapping of one tap at a time, and the distribution of the taps over
    one to eight output roles.

    Two sides meet here without a lock. The layout side (tap count, delays,
    amplitudes, pan targets, gain, feedback, random depth, period) is written
    by the parameter setter on any thread. The audio side takes one snapshot
    of it at the start of every block, with the count limited to 2..128, so a
    setter running at the same time can neither change the count within a
    block nor make a block index past the tap arrays; a layout written while
    a block starts may reach some taps one block later.

    Within a block every tap is summed block-wise, as runs of its lines
    (TessilsKernels.h): a tap at rest over the whole block, and the stretches
    of a tap that is being re-tapped, whose crossfade gains are applied as a
    ramp over the stretch. With the feedback off the lines do not depend on
    the taps, so the block's input is written first and every tap is read
    over the whole block. With the feedback on, a new line sample depends on
    the previous sample's sums, so the block goes in chunks no longer than
    the shortest tap delay, and the taps with delays of a few samples are
    added sample by sample in the feedback loop. The input comes bounded by
    the framework's block (boundedInputSample).
*/
class TessilsEngine
{
public:
    static constexpr int maxTaps = 128;
    static constexpr int lineLength = 262144;
    static constexpr int lineMask = lineLength - 1;
    static constexpr int maxBlockSize = 2048;
    static constexpr int numWeights = 8;

    /** The level that a runaway feedback loop is held at until the limiter
        has pulled its gain down. */
    static constexpr float feedbackLimit = TessilsKernels::FeedbackLoop::limit;

    /** An engine on the loops that the processor runs best, or on the given ones. */
    explicit TessilsEngine (Random15& randomToUse, const TessilsKernels::Kernels& kernelsToUse = TessilsKernels::chosenKernels());

    /** The state of a new instance: taps at delay 0 with gain 1, silent lines,
        a fresh limiter, no switch running, the wet part faded out. */
    void reset();

    /** Silences both lines; taps, pans, fades and the limiter go on. */
    void clearLines();

    //==============================================================================
    // Layout side: any thread.

    /** Sets the tap count, limited to an even count 2..128. */
    void setTapCount (int taps) noexcept;
    int getTapCount() const noexcept;

    void layoutTapAmplitudes (float ratio) noexcept;
    void layoutTapPositions (float ratio, float first, float last) noexcept;
    void layoutTapDelays (float first, float last) noexcept;

    /** Draws new pan targets for all 128 taps with the stored spread. */
    void redrawTapPans (bool stereoInput, int numOutputs) noexcept;

    void setStereoSpread (float spread) noexcept;
    void setGainTarget (float gain) noexcept;
    void setFeedback (float amount) noexcept;
    void setRandomDepth (float samples) noexcept;

    /** Sets the re-tapping period; the countdown restarts from it at the next block. */
    void setVariationPeriod (int samples) noexcept;

    //==============================================================================
    // Audio side.

    /** Processes numSamples frames. input1 is null for a mono input; roles
        are the eight output role slots (none null). Longer runs than
        maxBlockSize are processed as several blocks. */
    void process (const float* input0, const float* input1, float* const* roles, int numOutputs, int numSamples, float mixTarget) noexcept;

    /** The roles that process writes for an output count, one bit per role. */
    static int usedRoles (int numOutputs, bool stereoInput) noexcept;

    //==============================================================================
    // Read side: the tap display and tests.

    /** Writes position (delay ÷ line length) and height (0.8 × amplitude) of
        each tap in use into arrays of at least maxTaps; returns the count. */
    int getTapDisplay (float* positions, float* heights) const noexcept;

    float getTapAmplitude (int tap) const noexcept;
    float getTapPosition (int tap) const noexcept;
    int getTapTargetDelay (int tap) const noexcept;
    int getTapDelay (int tap) const noexcept;
    float getPanTarget (int line, int tap, int weight) const noexcept;
    float getFeedbackGain() const noexcept { return feedback.gain; }
    float getFeedbackHeadroom() const noexcept { return feedback.headroom; }
    bool isSwitchRunning() const noexcept { return fadingIn || fadingOut; }

private:
    enum class Layout
    {
        eight,
        sixOrSeven,
        five,
        four,
        two,
        one
    };

    using TapWeights = TessilsKernels::TapWeights;

    /** Taps with delays below this are added sample by sample when the feedback is on. */
    static constexpr int shortestRun = 32;

    /** The mirror of each line's start behind its end: a run of a block, and
        the kernels' overhang, is always read from contiguous memory. */
    static constexpr int mirrorLength = maxBlockSize + 2 * TessilsKernels::overhang;

    /** A tap over a stretch of the block, begin to end: its delay, its weights
        (amplitude × pan, and the crossfade gain where it holds still), and
        whether the crossfade moves along the stretch (the gains are then the
        moving tap's, in fadeGains). */
    struct TapStretch
    {
        int delay, begin, end;
        bool ramp;
        TapWeights weights;
    };

    /** A stretch of samples over which one tap's crossfade moved with one delay. */
    struct Ramp
    {
        int tap, begin, end, delay;
    };

    static Layout layoutFor (int numOutputs, bool stereoInput) noexcept;
    void processBlock (const float* input0, const float* input1, float* const* roles, int numOutputs, int numSamples, float mixTarget) noexcept;
    void takeLayoutSnapshot() noexcept;
    void smoothPans (bool stereoInput) noexcept;
    void smoothGainAndMix (int numSamples, float mixTarget) noexcept;
    void planSwitches (int numSamples, bool stereoInput, int numOutputs) noexcept;
    bool anyTapUnapplied() const noexcept;
    bool anyTapOffTarget() const noexcept;
    void switchTap (int tap, bool stereoInput, int numOutputs) noexcept;
    void drawTapPans (int tap, bool stereoInput, int numOutputs) noexcept;
    void planTaps (int numSamples, int numWeightsUsed, const int* weightIndices, bool allBlockWise) noexcept;
    void addStretch (int tap, int delay, int begin, int end, float fade, bool ramp, int numSamples, int numWeightsUsed, const int* weightIndices, bool allBlockWise) noexcept;
    void writeLines (bool stereo, int numSamples) noexcept;
    void addTapsOver (int begin, int end, int numWeightsUsed, bool stereo) noexcept;
    void mirror (int index) noexcept;
    void writeOutputs (Layout layout, bool stereo, float* const* roles, int numSamples) noexcept;

    template <bool stereo>
    void runFeedbackLoop (int numSamples, int numWeightsUsed, int weight2, float amount) noexcept;

    Random15& random;
    const TessilsKernels::Kernels& kernels;

    // Layout side.
    std::atomic<int> tapPairCount { 1 };
    std::array<std::atomic<float>, maxTaps> tapPositions;
    std::array<std::atomic<float>, maxTaps> tapRawAmplitudes;
    std::array<std::atomic<float>, maxTaps> tapAmplitudes;
    std::array<std::atomic<int>, maxTaps> tapTargetDelays;
    std::array<std::array<std::array<std::atomic<float>, numWeights>, maxTaps>, 2> panTargets;
    std::atomic<float> stereoSpread { 1.0f };
    std::atomic<float> gainTarget { 1.0f };
    std::atomic<float> feedbackAmount { 0.0f };
    std::atomic<float> randomDepthSamples { 0.0f };
    std::atomic<int> variationPeriodSamples { 265 };
    std::atomic<bool> variationRestart { false };

    // Audio side. tapDelays is also read by the tap display.
    std::vector<float> delayLine0, delayLine1;
    int writeIndex = 0, blockWriteIndex = 0;
    std::array<std::atomic<int>, maxTaps> tapDelays;
    std::array<int, maxTaps> tapAppliedTargets {};
    std::array<float, maxTaps> tapFades {};
    std::array<std::array<std::array<float, numWeights>, maxTaps>, 2> pans {};
    bool fadingOut = false, fadingIn = false;
    int fadeTap = 0;
    float fadeStep = 0.005f;
    int variationCountdown = 0;
    float lastSumA0 = 0.0f, lastSumA2 = 0.0f;
    TessilsKernels::FeedbackLoop feedback;
    Smoother gainSmoother { 0.001 }, mixSmoother { 0.0005 };

    // The block's plan: the snapshot, the switches and the taps' stretches.
    int blockTaps = 2, normTaps = 0;
    float tapNorm = 1.0f;
    std::array<float, maxTaps> snapAmplitudes {};
    std::array<int, maxTaps> snapTargets {};
    std::array<int, maxTaps> startDelays {};
    std::array<float, maxTaps> startFades {};
    std::array<float, maxBlockSize> fadeGains {}; // the moving tap's crossfade gain, sample by sample
    int numRamps = 0;
    std::array<Ramp, maxBlockSize> ramps {};
    std::array<bool, maxTaps> tapMoves {};
    std::array<int, maxTaps> restBegins {}, restDelays {};
    std::array<float, maxTaps> restFades {};

    // Taps at rest over the whole block, read in groups; the other stretches
    // one by one, and those with short delays (in the feedback loop) sample
    // by sample. Every ramp ends in at most two stretches, and each tap adds
    // one more.
    static constexpr int maxStretches = 2 * maxBlockSize + maxTaps;
    int numRuns = 0, numStretches = 0, numLong = 0, numShort = 0;
    std::array<int, maxTaps> runDelays {}, runStarts {};
    std::array<TapWeights, maxTaps> runWeights {};
    std::array<TapStretch, maxStretches> stretches {};
    std::array<int16_t, maxStretches> longStretches {}, shortStretches {};

    alignas (64) std::array<float, maxBlockSize + TessilsKernels::overhang> inputs0 {}, inputs1 {}, gains {}, mixes {};
    alignas (64) std::array<float, numWeights * TessilsKernels::rowStride> sums {};
};
