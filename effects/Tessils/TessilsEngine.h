#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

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

    Within a block, taps whose delay is at least one chunk long, and which are
    not being re-tapped in that block, are summed tap by tap over the chunk;
    the few others (short delays, the taps being crossfaded) and the feedback
    loop run sample by sample.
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
    static constexpr float feedbackLimit = 32.0f;

    /** Input samples beyond this, and non-finite ones, are taken as silence. */
    static constexpr float inputLimit = 1.0e6f;

    explicit TessilsEngine (Random15& randomToUse);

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
    float getFeedbackGain() const noexcept { return feedbackGain; }
    float getFeedbackHeadroom() const noexcept { return feedbackHeadroom; }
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

    static constexpr int chunkSize = 32;

    struct TapWeights
    {
        float line0[numWeights];
        float line1[numWeights];
    };

    static Layout layoutFor (int numOutputs, bool stereoInput) noexcept;
    void processBlock (const float* input0, const float* input1, float* const* roles, int numOutputs, int numSamples, float mixTarget) noexcept;
    void takeLayoutSnapshot() noexcept;
    void smoothPans (bool stereoInput) noexcept;
    void planSwitches (int numSamples, bool stereoInput, int numOutputs) noexcept;
    void switchTap (int tap, bool stereoInput, int numOutputs) noexcept;
    void drawTapPans (int tap, bool stereoInput, int numOutputs) noexcept;
    void sortTaps (int numWeightsUsed, const int* weightIndices) noexcept;

    template <Layout layout, bool stereo>
    void render (const float* input0, const float* input1, float* const* roles, int numSamples, float mixTarget) noexcept;

    template <int K, bool stereo>
    void accumulateFarTaps (int readStart) noexcept;

    Random15& random;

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
    int writeIndex = 0;
    std::array<std::atomic<int>, maxTaps> tapDelays;
    std::array<int, maxTaps> tapAppliedTargets {};
    std::array<float, maxTaps> tapFades {};
    std::array<std::array<std::array<float, numWeights>, maxTaps>, 2> pans {};
    bool fadingOut = false, fadingIn = false;
    int fadeTap = 0;
    float fadeStep = 0.005f;
    int variationCountdown = 0;
    float lastSumA0 = 0.0f, lastSumA2 = 0.0f;
    float feedbackDc = 0.0f, feedbackHeadroom = 1.0f, feedbackGain = 1.0f;
    double gainSmoothed = 0.0, mixSmoothed = 0.0; // in float the steps stall short of the targets

    // The block's plan: the snapshot, the switches and the taps sorted by how they are summed.
    int blockTaps = 2;
    float tapNorm = 1.0f;
    std::array<float, maxTaps> snapAmplitudes {};
    std::array<int, maxTaps> snapTargets {};
    std::array<int, maxTaps> startDelays {};
    std::array<float, maxTaps> startFades {};
    std::array<int16_t, maxBlockSize> eventTaps {};
    std::array<float, maxBlockSize> eventFades {};
    std::array<int, maxBlockSize> eventDelays {};
    std::array<int8_t, maxTaps> specialSlots {};
    int numFar = 0, numNear = 0, numSpecial = 0;
    std::array<int, maxTaps> farDelays {}, nearDelays {}, specialDelays {}, specialTaps {};
    std::array<float, maxTaps> specialFades {};
    std::array<TapWeights, maxTaps> farWeights {}, nearWeights {}, specialWeights {};
    alignas (64) std::array<float, numWeights * chunkSize> accumulators {};
};
