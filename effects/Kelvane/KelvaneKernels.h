#pragma once

/*  The entry points of the filter kernel (KelvaneKernel.inl), built for the
    baseline instruction set, for AVX2 with FMA and for AVX-512. The engine
    hands the kernel its filter state and the block's snapshot as plain
    arrays; every per-entry array is read and written a vector of 8 or 16
    entries at a time, numEntries of them.
*/
struct KelvaneKernelState
{
    static constexpr int chunkSize = 32;

    /** The entries are padded to a multiple of the widest vector. */
    static constexpr int entryMultiple = 16;

    /** Lanes of input per sample: channels 0 and 1 in turn. */
    static constexpr int inputLanes = 16;

    float* bandState;
    float* lowState;
    float* feedbackSum;
    float* inputGains;
    float* dampings;
    float* peaks;
    const float* coefficients;
    const float* dampingLimits;

    /** Slot s of entry e at s × panStride + e. */
    const float* pans;
    int panStride;

    float inputGainTarget;
    float dampingTarget;
    int numEntries;

    /** Room for the entries' outputs of one chunk: chunkSize × numEntries floats. */
    float* workspace;
};

/** Runs numSamples (at most chunkSize) samples: inputs holds inputLanes
    lanes per sample (the input of each entry of a vector), sums receives
    eight slot sums per sample. */
using KelvaneKernelFunction = void (*) (const KelvaneKernelState& state, const float* inputs, float* sums, int numSamples);

namespace KelvaneKernels
{
enum Level
{
    baseline,
    avx2,
    avx512
};

/** The widest kernel this processor runs. */
Level widestAvailable() noexcept;

/** The kernel of a level (or the widest available below it) for a filter
    type (0 low-pass, 1 band-pass, 2 high-pass), a count of slot sums (2, 4,
    5 or 8, the layout's) and with or without the smoothing of input gains
    and dampings. */
KelvaneKernelFunction select (Level level, int type, int slots, bool smoothing) noexcept;

/** Whether one smoothing step would still move an input gain or a damping. */
bool needsSmoothing (Level level, const KelvaneKernelState& state) noexcept;
} // namespace KelvaneKernels
