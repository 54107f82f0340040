#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsp/Smoother.h"

class Random15;

/** One fragment player: reads a stretch of the recent input back out of the
    circular buffers at a gliding speed, with a fade-in and a fade-out. */
struct FragmentPlayer
{
    bool active = false;
    bool fromMain = true; // false: the side-chain buffers
    float countdown = 0.0f; // samples before the hand-over to the partner
    float fadeStep = 0.0f; // positive while fading in, negative while fading out
    float fade = 0.0f;
    float rate = 1.0f; // input samples per output sample, 0.5 to 2
    float glideStep = 0.0f;
    float position = 0.0f; // fractional read index, 0 <= position < bufferLength
    int32_t delay = 0; // write index minus the start position, at the fragment start
    float gains[8] = {}; // pan gains of the first input channel
    float gainsRight[8] = {}; // pan gains of the second input channel
};

/** The feedback's level limiter: the signal fed back is the difference of
    the two sides scaled by a gain that is pulled down hard while the result
    exceeds 0.45 in magnitude and recovers slowly below it, with a slow
    running mean taken out. */
struct FeedbackLimiter
{
    static constexpr float threshold = 0.45f;
    static constexpr float recovery = 0.0001f; // per sample, times the headroom
    static constexpr float attack = 0.125f; // per sample, times the excess
    static constexpr float offsetCoefficient = 0.000001f;

    float signal = 0.0f; // the last sample's feedback signal
    float gain = 1.0f;
    float offset = 0.0f;

    /** One sample of the feedback source; returns the signal to feed back. */
    float process (float source) noexcept
    {
        // Without branches: a signal near the threshold crosses it at random.
        signal = source * gain - offset;
        offset += signal * offsetCoefficient;
        const auto h = threshold - std::abs (signal);
        gain += recovery * std::max (h, 0.0f) + attack * std::min (h, 0.0f);
        gain = std::min (std::max (gain, 0.0f), 1.0f);
        return signal;
    }
};

/*  The signal path of the fragment scrambler: the main and the side-chain
    input, each with the fed-back wet signal added, go into four circular
    buffers; four fragment players in two pairs replay fragments of them,
    each pair taking turns (while one player of a pair plays, its countdown
    runs; at zero it hands over to its partner, which starts a new fragment
    at a random delay, pitch variation and source and fades in while the
    first fades out). Pair A/B makes the left sum, pair C/D the right; the
    sums are widened, scaled by the smoothed gain and mixed with the dry
    input, and their difference is fed back through a level limiter.

    Two sides meet here without a lock. The target side is written by the
    parameter setter on any thread, each target a single atomic word; the
    audio side takes all of them at the start of a block, so one block's
    fragment starts use one consistent set. A restart of the pairs at stored
    delays (a program change) is handed to the audio side, which performs it
    at its next block. What the views and the state writer read of the
    players is published by the audio side at the end of every block. The
    inputs come bounded by the framework's block (boundedInputSample).
*/
class MarvoshEngine
{
public:
    static constexpr int bufferLength = 131072;
    static constexpr int bufferMask = bufferLength - 1;
    static constexpr int numPlayers = 4;
    enum Player
    {
        playerA,
        playerB,
        playerC,
        playerD
    };

    /** Allocates the four buffers and leaves every player idle. When their
        memory cannot be had the engine has none (hasBuffers) and its output
        is silence. */
    explicit MarvoshEngine (Random15& randomToUse);

    bool hasBuffers() const noexcept { return mainLeft != nullptr; }

    //==============================================================================
    // Target side: any thread.
    void setCountdownLength (int samples) noexcept { countdownLength = samples; }
    void setFadeIncrement (float increment) noexcept { fadeIncrement = increment; }
    void setInitialRatio (float ratio) noexcept { initialRatio = ratio; }
    void setGlideIncrement (float increment) noexcept { glideIncrement = increment; }
    void setMinimumDelay (float samples) noexcept { minimumDelay = samples; }
    void setDelayRange (float samples) noexcept { delayRange = samples; }
    void setRandomPitchAmount (float amount) noexcept { randomPitchAmount = amount; }
    void setMainProbability (float probability) noexcept { mainProbability = probability; }
    void setGainTarget (float gain) noexcept { gainTarget = gain; }
    void setFeedbackTarget (float amount) noexcept { feedbackTarget = amount; }
    void setMixTarget (float mix) noexcept { mixTarget = mix; }
    void setStereo (float width) noexcept { stereo = width; }
    void setPaused (bool paused) noexcept { pause = paused; }

    /** Restarts both pairs at stored delays in samples at the next block:
        pair A/B at delayAB, pair C/D at delayCD, or at random when delayCD is
        -1. A delayAB of -1 restarts nothing and drops a restart that has
        not been performed yet. */
    void requestRestart (float delayAB, float delayCD) noexcept;

    //==============================================================================
    // Preparation: processing stopped.

    /** The channel counts of the main buses, which the pan draws follow. */
    void setChannels (int numInputs, int numOutputs) noexcept;

    /** Silences the four buffers and takes the offset out of the feedback;
        the players, smoothing and limiter keep their state. */
    void clearBuffers() noexcept;

    /** The players as a new effect starts them: A and C fade in a fragment
        at the write position with the current targets, B and D idle. */
    void startPlayers() noexcept;

    /** Draws the pan gains of the two players that sound after start: A's
        and C's, first and second channel each. */
    void drawStartPans() noexcept;

    //==============================================================================
    // Audio side.

    /** Processes one block in place: mainRight null for a mono input,
        sideLeft null without a side-chain signal, sideRight null for a mono
        one. outputRight is the second output, which a mono input feeds with
        its dry signal too. */
    void process (const float* mainInLeft, const float* mainInRight, const float* sideInLeft, const float* sideInRight, float* outputLeft, float* outputRight, int numSamples, bool bypassed) noexcept;

    /** One sample of one active player added into a sum. */
    void renderPlayer (FragmentPlayer& player, FragmentPlayer& partner, float& sum, const float* mainBuffer, const float* sideBuffer) noexcept;

    /** Hands a pair over from the player to its partner: -1 starts the
        partner at a random delay, any other value at that delay in samples
        and at full level. */
    void startFragment (FragmentPlayer& player, FragmentPlayer& partner, float startDelay) noexcept;

    /** Every target as the setter left it. */
    struct Targets
    {
        float countdownLength = 0.0f;
        float fadeIncrement = 1.0f;
        float initialRatio = 1.0f;
        float glideIncrement = 0.0f;
        float minimumDelay = 1.0f;
        float delayRange = -1.0f;
        float randomPitchAmount = 0.0f;
        float mainProbability = 1.0f;
        float stereo = 1.0f;
        float gain = 1.0f;
        float feedback = 0.0f;
        float mix = 1.0f;
        bool paused = false;
    };

    Targets getTargets() const noexcept;

    /** The targets that the next fragment starts take: the audio side's own copy. */
    void takeTargets() noexcept;

    //==============================================================================
    // Published after every block: any thread.

    /** The sounding player of pair 0 (A/B) or 1 (C/D): its start delay in
        samples and whether it reads the main input. */
    void getSoundingFragment (int pair, int32_t& delay, bool& fromMain) const noexcept;

    /** Where the pair would resume when stored: the pending restart, else
        the delay of its sounding player; -1 before its first fragment. */
    float getRestartDelay (int pair) const noexcept;

    //==============================================================================
    // For tests and the benchmark: audio side or processing stopped.
    FragmentPlayer& getPlayer (int index) noexcept { return players[(size_t) index]; }
    int getWriteIndex() const noexcept { return writeIndex; }
    void setWriteIndex (int index) noexcept { writeIndex = index & bufferMask; }
    const FeedbackLimiter& getLimiter() const noexcept { return limiter; }
    float* getBuffer (int which) noexcept { return buffers[(size_t) which].data(); }

    /** Publishes what the views and the state writer read (the end of a block). */
    void publish() noexcept;

private:
    void takeRestart() noexcept;
    void drawPan (FragmentPlayer& player) noexcept;

    Random15& random;

    // mainLeft, mainRight, sideLeft, sideRight.
    std::array<std::vector<float>, 4> buffers;
    float* mainLeft = nullptr;
    float* mainRight = nullptr;
    float* sideLeft = nullptr;
    float* sideRight = nullptr;

    std::array<FragmentPlayer, numPlayers> players;
    bool pairStarted[2] = {};
    int writeIndex = 0;
    int numInputs = 2, numOutputs = 2;
    Targets taken; // what this block's fragment starts use

    Smoother mixSmoother { 0.0005 }, gainSmoother { 0.0005 }, feedbackSmoother { 0.0005 };
    FeedbackLimiter limiter;

    std::atomic<int> countdownLength { 0 };
    std::atomic<float> fadeIncrement { 1.0f };
    std::atomic<float> initialRatio { 1.0f };
    std::atomic<float> glideIncrement { 0.0f };
    std::atomic<float> minimumDelay { 1.0f };
    std::atomic<float> delayRange { -1.0f };
    std::atomic<float> randomPitchAmount { 0.0f };
    std::atomic<float> mainProbability { 1.0f };
    std::atomic<float> gainTarget { 1.0f };
    std::atomic<float> feedbackTarget { 0.0f };
    std::atomic<float> mixTarget { 1.0f };
    std::atomic<float> stereo { 1.0f };
    std::atomic<bool> pause { false };

    std::atomic<float> pendingRestart[2] { { -1.0f }, { -1.0f } };
    std::atomic<bool> restartPending { false };

    std::atomic<int32_t> publishedDelay[2] { { 0 }, { 0 } };
    std::atomic<bool> publishedFromMain[2] { { true }, { true } };
    std::atomic<float> publishedRestart[2] { { -1.0f }, { -1.0f } };
};
