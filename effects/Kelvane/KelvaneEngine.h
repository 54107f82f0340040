#pragma once

#include <array>
#include <atomic>

#include "KelvaneKernels.h"
#include "KelvaneParams.h"
#include "dsp/Smoother.h"

class Random15;

/*  The signal path of the resonant filter bank: up to 64 two-integrator
    state-variable filters, each run for both input channels (entry 2f + c is
    channel c of filter f), every entry panned over eight output slots, the
    slot sums mixed with the dry input into up to eight output channels.

    Two sides meet here without a lock. The layout side (filter count, base
    coefficients, damping, input gain and gain targets, random amount and
    sample-and-hold probability, pan targets) is written by the parameter
    setter on any thread, the coefficients by the sample-and-hold re-draw on
    the agitation tick. The audio side takes one snapshot of all of it at the
    start of every block, with the count limited to 2 … 64, so a writer
    running at the same time can neither change the count within a block nor
    make a block index past the arrays; a change written while a block
    starts is heard one block later.

    The filters run side by side in SIMD lanes (8 or 16 entries to a vector;
    each entry's recurrence is independent of the others) in blocks of 32
    samples, and the slot sums follow for the same 32 samples from the
    entries' outputs. The kernel is built for the baseline x86-64
    instruction set, for AVX2 with FMA and for AVX-512; the engine runs the
    widest one the processor has, found at run time.

    Each filter stays inside its stability bound: a Chamberlin filter with
    coefficient k and damping q is stable only while q < (4 − k²) ÷ (2k), so
    the damping it runs with is limited to 0.9 of that bound. The dampings
    of the bank stay below 0.1, inside the bound up to the 1.8 coefficient
    limit, except while they fade in from their starting 0.4. The input
    comes bounded by the framework's block (boundedInputSample); a filter
    state that grows beyond its own limit still starts again from silence.
*/
class KelvaneEngine
{
public:
    static constexpr int maxFilters = KelvaneParams::maxFilters;
    static constexpr int maxEntries = KelvaneParams::maxEntries;
    static constexpr int numSlots = 8;
    static constexpr int maxBlockSize = 2048;

    enum Type
    {
        lowPass,
        bandPass,
        highPass
    };

    explicit KelvaneEngine (Random15& randomToUse);

    /** Silences the filters; smoothed values, pans and peaks go on. */
    void clearFilters() noexcept;

    //==============================================================================
    // Layout side: any thread.

    /** Sets the number of running filters, limited to an even count 2 … 64. */
    void setFilterCount (int count) noexcept;
    int getFilterCount() const noexcept;

    /** The first 2 × count entries of the coefficients before the random factor. */
    void setBaseCoefficients (const float* coefficients, int count) noexcept;

    void setDampingTarget (float damping) noexcept { dampingTarget = damping; }
    void setInputGainTarget (float gain) noexcept { inputGainTarget = gain; }
    void setGainTarget (float gain) noexcept { gainTarget = gain; }
    void setRandomAmount (float amount) noexcept { randomAmount = amount; }
    void setSampleHoldProbability (float probability) noexcept { sampleHoldProbability = probability; }

    /** Draws new pan targets for every filter: with a mono input one
        position for each entry, otherwise a position for each entry of a
        filter pair, the pair's gains divided by 1.414. */
    void redrawPans (float spread, bool monoInput, int numOutputs) noexcept;

    /** The sample-and-hold step of an agitation tick: each random factor is
        drawn again with the sample-and-hold probability, and the coefficients
        become the base coefficients times their factors (the base ones
        unchanged while the random amount is 0). With a stereo input one
        factor serves both entries of a filter. */
    void redrawRandomFactors (bool stereoInput) noexcept;

    /** The coefficients from the base coefficients and the factors held,
        without drawing (after the sample rate changed). */
    void applyRandomFactors (bool stereoInput) noexcept;

    //==============================================================================
    // Audio side.

    /** Processes numSamples frames. input1 is null unless the input is
        stereo; outputs are the block's output channels, of which numOutputs
        are written by the output table and any further ones cleared. The
        type is the quantised "Type" value. */
    void process (const float* input0, const float* input1, float* const* outputs, int numOutputs, int numSamples, float mixTarget, float type) noexcept;

    //==============================================================================
    // Read side: the filter view and tests.

    /** Writes each running filter's normalised frequency (its channel-0
        entry) and the mean of its two entries' peak levels since the last
        call, into arrays of at least maxFilters; the peaks start again from
        0. Returns the filter count. */
    int getFilterDisplayData (float* positions, float* levels) noexcept;

    float getCoefficient (int entry) const noexcept;
    float getBaseCoefficient (int entry) const noexcept;
    float getRandomFactor (int index) const noexcept;
    float getPanTarget (int channel, int filter, int slot) const noexcept;
    float getPan (int channel, int filter, int slot) const noexcept;
    float getDamping (int entry) const noexcept { return dampings[(size_t) (entry & (maxEntries - 1))]; }
    float getInputGain (int entry) const noexcept { return inputGains[(size_t) (entry & (maxEntries - 1))]; }
    double getSmoothedGain() const noexcept { return gainSmoother.getValue(); }
    double getSmoothedMix() const noexcept { return mixSmoother.getValue(); }

    /** The damping a filter runs with at coefficient k and damping q. */
    static float boundedDamping (float k, float q) noexcept;

    /** The widest kernel this machine runs. */
    static KelvaneKernels::Level widestKernel() noexcept;

    /** The widest kernel that blocks may run (the widest there is by
        default); tests compare the kernels with each other. Audio side. */
    void limitKernel (KelvaneKernels::Level level) noexcept { kernelLimit = level; }

private:
    void smoothPans() noexcept;
    void takeSnapshot (int entries) noexcept;
    void checkFilterStates (int entries) noexcept;

    Random15& random;

    // Layout side.
    std::atomic<int> filterCount { 2 };
    std::array<std::atomic<float>, maxEntries> baseCoefficients;
    std::array<std::atomic<float>, maxEntries> coefficients;
    std::array<std::atomic<float>, maxEntries> randomFactors;
    std::array<std::array<std::array<std::atomic<float>, numSlots>, maxFilters>, 2> panTargets;
    std::atomic<float> dampingTarget { 0.4f }, inputGainTarget { 1.0f }, gainTarget { 1.0f };
    std::atomic<float> randomAmount { 0.0f }, sampleHoldProbability { 0.0f };

    // Read side: the peaks since the view last read them.
    std::array<std::atomic<float>, maxEntries> levelPeaks;

    // Audio side.
    KelvaneKernels::Level kernelLimit = KelvaneKernels::avx512;
    Smoother gainSmoother { 0.001 }, mixSmoother { 0.0005 };
    std::array<std::array<std::array<float, numSlots>, maxFilters>, 2> pans {};

    // The filter state and the block's snapshot, in the layout the kernel
    // reads: one array per quantity, entry by entry.
    alignas (64) std::array<float, maxEntries> bandState {}, lowState {}, feedbackSum {};
    alignas (64) std::array<float, maxEntries> inputGains {}, dampings {};
    alignas (64) std::array<float, maxEntries> blockCoefficients {}, dampingLimits {}, blockPeaks {};

    // The pans of the block, slot-major: slot s of entry e at s × maxEntries + e,
    // the slots in the order 0, 2, 3, 4, 1, 5, 6, 7 so that the slots a
    // layout uses come first.
    alignas (64) std::array<float, numSlots * maxEntries> blockPans {};

    // The kernel's room: one chunk of entry outputs, lane inputs and slot sums.
    alignas (64) std::array<float, KelvaneKernelState::chunkSize * maxEntries> workspace {};
    alignas (64) std::array<float, KelvaneKernelState::chunkSize * KelvaneKernelState::inputLanes> chunkInputs {};
    alignas (64) std::array<float, KelvaneKernelState::chunkSize * numSlots> chunkSums {};
};
