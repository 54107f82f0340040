#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

class Random15;

/*  The signal path of the pitch shifter: the input and a limited feedback
    signal are written into two circular delay lines; one read voice per line
    moves its read distance at a speed set by its transposition and, when the
    distance leaves its window, jumps by one period of the input (found by a
    zero-crossing detector) with a crossfade from the old to the new read
    head. A periodic modulator (five waveforms) and a smoothed random
    modulator vary the speed of both voices; the difference of the two voice
    outputs is fed back through an automatic level limiter.

    Two sides meet here without a lock. The target side (transpositions,
    delays, gains, modulation, feedback, window, detector switch) is written
    by the parameter setter on any thread, each target a single atomic word.
    The audio side reads every target once at the start of a block, so a
    setter that changes two targets (the window with the crossfade) may take
    effect over two blocks. Splice requests and the restart of the random
    countdowns are flags that the audio side takes at the block start.

    The modulators advance once per block; smoothing, the detector, the
    limiter and the voices run per sample. The lines are powers of two long,
    so that positions wrap by masking. They are made off the audio thread
    (makeLines) and swapped in by the processor under the host's callback
    lock, so a block never reads a line being freed. The input comes bounded
    by the framework's block (boundedInputSample).
*/
class PelmoraEngine
{
public:
    static constexpr int numVoices = 2;
    static constexpr int numLfoTables = 5;
    static constexpr int lfoTableSize = 1024;

    explicit PelmoraEngine (Random15& randomToUse);

    /** The line length for a rate: 131072 samples up to 48 kHz, 262144 up to
        96 kHz, 524288 above. */
    static int lineLengthFor (double sampleRate) noexcept;

    /** Both delay lines and the period history, of one length. */
    struct Lines
    {
        std::array<std::vector<float>, numVoices> delay;
        std::vector<int32_t> periodHistory;
    };

    /** Silent lines and a cleared period history of the given power-of-two
        length, to be swapped in with swapLines; all empty (length 0, the
        engine then processes nothing) when the memory cannot be had.
        Prepare side: it allocates. */
    static Lines makeLines (int lineLength);

    /** Exchanges the lines and the period history for the given ones; the
        old ones are left in the argument, to be freed off the audio thread.
        A new length puts the voices back to their starting geometry and asks
        both to splice; voices, modulators, detector and limiter otherwise
        keep their state. Never while a block runs. */
    void swapLines (Lines& lines) noexcept;
    int getLineLength() const noexcept { return lineLength; }

    //==============================================================================
    // Target side: any thread.
    void setSlopeOffset (int voice, float slope) noexcept;
    void setDelayTarget (int voice, float samples) noexcept;
    void setVoiceGain (int voice, float gain) noexcept;

    /** The voice splices at its next active sample, whatever its distance. */
    void requestSplice (int voice) noexcept;

    void setLfoFrequency (float hertz) noexcept { lfoFrequency = hertz; }
    void setLfoDepth (float depth) noexcept { lfoDepth = depth; }

    /** Voice 2's phase offset against voice 1, in cycles 0..1. */
    void setLfoPhaseOffset (float cycles) noexcept { lfoPhaseOffset = cycles; }
    void setLfoTable (int table) noexcept;

    /** The rate of both random generators; below 0.1 Hz it is 0.1 Hz. */
    void setRandomFrequency (float hertz) noexcept { randomFrequency = hertz; }
    void setRandomAmplitude (float amplitude) noexcept { randomAmplitude = amplitude; }
    void setRandomSmoothing (float smoothing) noexcept { randomSmoothing = smoothing; }

    /** Both random generators draw a new target at the next block. */
    void restartRandomCountdowns() noexcept { randomRestart = true; }

    void setFeedbackAmount (float amount) noexcept { feedbackAmount = amount; }
    void setCrossMix (float amount) noexcept { crossMix = amount; }
    void setDirectGain (float gain) noexcept { directGain = gain; }
    void setXfadeFactor (float factor) noexcept { xfadeFactor = factor; }

    /** The shortest period the detector takes; also the period used while it is off. */
    void setMinimumPeriod (float samples) noexcept { minimumPeriod = samples; }
    void setPitchDetectorOn (bool on) noexcept { pitchDetectorOn = on; }

    //==============================================================================
    // Audio side.

    /** Processes numSamples frames in place or not. input1 is null when input
        0 feeds both lines; output1 is null for one output, which then takes
        the mean of both output sums. Each frame's inputs are read before its
        outputs are written. */
    void process (const float* input0, const float* input1, float* output0, float* output1, int numSamples, double sampleRate, bool bypassed) noexcept;

    //==============================================================================
    // Read side: tests.

    /** The targets as the setter last left them. */
    struct TargetValues
    {
        float slopeOffset[numVoices], delayTarget[numVoices], voiceGain[numVoices];
        bool spliceRequested[numVoices];
        float lfoFrequency, lfoDepth, lfoPhaseOffset;
        int lfoTable;
        float randomFrequency, randomAmplitude, randomSmoothing;
        bool randomRestart;
        float feedbackAmount, crossMix, directGain, xfadeFactor, minimumPeriod;
        bool pitchDetectorOn;
    };

    TargetValues getTargetValues() const noexcept;
    float getSmoothedPeriod() const noexcept { return detector.smoothedPeriod; }
    float getDetectedPeriod() const noexcept { return detector.detectedPeriod; }
    float getFeedbackGain() const noexcept { return limiter.gain; }
    float getLastFeedback() const noexcept { return limiter.lastFeedback; }
    float getDcEstimate() const noexcept { return limiter.dcEstimate; }
    double getReadDistance (int voice) const noexcept;
    bool isCrossfading (int voice) const noexcept;
    float getLfoPhase() const noexcept { return lfoPhase; }
    float getRandomValue (int generator) const noexcept;
    float getLfoTableValue (int table, int point) const noexcept;
    int getPeriodAt (int distance) const noexcept;

private:
    struct Targets
    {
        std::atomic<float> slopeOffset { 0.0001f };
        std::atomic<float> delayTarget { 0.0f };
        std::atomic<float> voiceGain { 0.0f };
        std::atomic<bool> spliceRequested { false };
    };

    struct Voice
    {
        double readDistance = 0.0;
        double upperDistance = 0.0, lowerDistance = 0.0;
        double spliceJump = 0.0;
        float distanceSlope = 0.0f;
        float previousSlope = 0.0f;
        bool forward = true; // the direction of the last slope that was not 0
        float fadeLength = 1.0f;
        float fadeStep = 0.0f;
        float newHeadGain = 1.0f, oldHeadGain = 0.0f;
        bool crossfading = false;
        bool splicePending = false;
        double smoothedVoiceGain = 0.0;
        float voiceOutput = 0.0f;

        // The block's snapshot of the targets.
        float delay = 0.0f;
        float gain = 0.0f;
        double smoothingTarget = 0.0;
    };

    struct RandomGenerator
    {
        int countdown = 0;
        float target = 0.0f;
        float value = 0.0f;
    };

    /** The loop-carried state of the period detector. */
    struct Detector
    {
        std::array<float, 6> stages {};
        int crossingCounter = 0;
        int lastInterval = 0;
        float detectedPeriod = 0.0f;
        float smoothedPeriod = 0.0f;
    };

    /** The loop-carried state of the feedback limiter. */
    struct Limiter
    {
        float gain = 1.0f;
        float lastFeedback = 0.0f;
        float dcEstimate = 0.0f;
    };

    /** What a voice reads within one sample: its line, the period history,
        the write position and the block's crossfade. */
    struct Heads
    {
        const float* line;
        const int32_t* history;
        int mask;
        double length;
        int writePosition;
        double origin; // the write position two line lengths on: positions measured from it stay positive
        float xfade;
        float shortestFadeStep;
    };

    void resetGeometry() noexcept;
    void startBlock (int numSamples, double sampleRate) noexcept;
    void advanceRandom (RandomGenerator& generator, double blocksPerSecond, float frequency, float amplitude, float smoothing) noexcept;
    void changeSlope (Voice& voice, float slope, double sampleRate) noexcept;

    // The per-sample steps, on copies of the state that the block keeps in
    // registers (writes to the lines could otherwise alias any float member).
    static float runVoice (Voice& voice, const Heads& heads) noexcept;
    static void splice (Voice& voice, bool forwardSplice, const Heads& heads) noexcept;
    static float readHead (const Heads& heads, double distance) noexcept;
    static float detectPeriod (Detector& detector, float x, float shortestPeriod, bool on) noexcept;
    static float limitFeedback (Limiter& limiter, float difference) noexcept;

    Random15& random;

    // Target side.
    std::array<Targets, numVoices> targets;
    std::atomic<float> lfoFrequency { 0.0f }, lfoDepth { 0.0f }, lfoPhaseOffset { 0.5f };
    std::atomic<int> lfoTable { 4 };
    std::atomic<float> randomFrequency { 0.1f }, randomAmplitude { 0.0f }, randomSmoothing { 0.5f };
    std::atomic<bool> randomRestart { false };
    std::atomic<float> feedbackAmount { 0.0f }, crossMix { 0.0f }, directGain { 1.0f };
    std::atomic<float> xfadeFactor { 1.0f }, minimumPeriod { 265.0f };
    std::atomic<bool> pitchDetectorOn { false };

    // Audio side.
    std::array<std::array<float, lfoTableSize>, numLfoTables> lfoTables {};
    Lines lines;
    int lineLength = 0;
    int lineMask = 0;
    int writePosition = 0;
    std::array<Voice, numVoices> voices;
    std::array<RandomGenerator, numVoices> randomGenerators;
    float lfoPhase = 0.0f;
    double directSmoothed = 0.0, crossMixSmoothed = 0.0;
    Limiter limiter;
    Detector detector;

    // The block's snapshot of the shared targets.
    float blockFeedbackAmount = 0.0f, blockCrossMix = 0.0f, blockXfade = 1.0f, blockMinimumPeriod = 265.0f;
    bool blockDetectorOn = false;
};
