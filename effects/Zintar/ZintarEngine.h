#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <vector>

#include "dsp/Smoother.h"

/*  The signal path of the comb bank: five feedback combs per channel, each a
    delay line whose output comes back through a loop gain and a one-pole
    low-pass, with a slow DC correction in the loop. The five outputs are
    summed and mixed with the dry input in place.

    Two sides meet here without a lock. The target side (delays, loop gains,
    low-pass coefficients, input gain, a jump of the mix ramp) is written by
    the parameter setter on any thread, one float per store. The audio side
    takes one snapshot of the targets at the start of every block and moves
    the smoothed delays and the mix ramp towards them per sample; a target
    written while a block runs reaches the next block. The lines are
    (re)allocated only by allocateLines, while processing is stopped; a block
    that arrives meanwhile is silent.

    Per sample and comb (D the smoothed delay, truncated): y = line[n − D];
    w ← w + a·(f·y − w); line[n] = w + G·x − dc; dc ← dc + 1e-6·line[n].
    The combs share their write positions and smoothed delays across the two
    channels. The smoothing and DC updates are computed in double precision
    and stored in single precision every sample. The input comes bounded by
    the framework's block (boundedInputSample).
*/
class ZintarEngine
{
public:
    static constexpr int numCombs = 5;
    static constexpr int maxBlockSize = 2048;

    /** 32768 samples up to 48 kHz, 65536 up to 96 kHz, 131072 above. */
    static int lineLengthFor (double sampleRate) noexcept;

    ZintarEngine();

    /** Gives the lines the length of the rate. Lines of that length already
        are kept (returns false); new ones start silent, with the combs'
        positions, smoothed delays, low-pass states and delay targets at 0.
        Message thread, processing stopped. */
    bool allocateLines (double sampleRate);

    /** Silences the lines, the low-pass states and the DC estimates; the
        positions and smoothed delays go on. */
    void clearLines() noexcept;

    int getLineLength() const noexcept { return lineLength; }

    //==============================================================================
    // Target side: any thread.

    /** The delay of a comb in samples, limited to 1 … the line length. */
    void setDelayTarget (int comb, float samples) noexcept;
    void setFeedback (int comb, float gain) noexcept;
    void setLowPassCoefficient (int comb, float coefficient) noexcept;

    /** The factor of the input into every loop (the gain already divided by 5). */
    void setInputGain (float gain) noexcept;

    /** Puts the mix ramp at this proportion from the next block on. */
    void jumpMixRamp (float proportion) noexcept;

    float getDelayTarget (int comb) const noexcept { return delayTarget[(size_t) comb].load(); }
    float getFeedback (int comb) const noexcept { return feedback[(size_t) comb].load(); }
    float getLowPassCoefficient (int comb) const noexcept { return lowPassCoefficient[(size_t) comb].load(); }
    float getInputGain() const noexcept { return inputGain.load(); }

    //==============================================================================
    // Audio side.

    /** Processes n frames in place: right is null for one channel. The mix
        ramp moves towards mixTarget (0 while bypassed). */
    void process (float* left, float* right, int n, float mixTarget) noexcept;

    /** The largest absolute wet sum since the last call, or −1 when no
        sample was processed since; resets to −1. Any thread. */
    float takePeak() noexcept;

    /** The smoothed mix proportion and delays, for tests. */
    float getMixRamp() const noexcept { return (float) mixSmoother.getValue(); }
    float getSmoothedDelay (int comb) const noexcept { return (float) delayCurrent[(size_t) comb]; }

private:
    struct Snapshot
    {
        float delay[numCombs], feedback[numCombs], coefficient[numCombs];
        float gain;
    };

    Snapshot takeSnapshot() const noexcept;

    // One comb over a run of frames, adding its outputs into wet.
    void runComb (int comb, const Snapshot& targets, const float* const* inputs, float* const* wet, int channels, int n) noexcept;

    void raisePeak (float blockPeak) noexcept;

    int lineLength = 0;
    int lineMask = 0;
    std::atomic<bool> reallocating { true };
    std::array<std::vector<float>, numCombs> lines[2];

    std::array<std::atomic<float>, numCombs> delayTarget {}, feedback {}, lowPassCoefficient {};
    std::atomic<float> inputGain { 0.0f };
    std::atomic<float> mixJump { -1.0f };

    // Audio side only.
    double delayCurrent[numCombs] = {};
    int writeIndex[numCombs] = {};
    float lowPassState[2][numCombs] = {};
    float dcState[2][numCombs] = {};
    Smoother mixSmoother { 0.0005 };
    std::vector<float> wetBuffers[2], mixBuffer;

    std::atomic<float> peak { -1.0f };
};
