#pragma once

#include <cstdint>

/*  The inner loop of a grain voice: a run of samples read from the input
    history at evenly spaced positions, times an envelope that moves by
    equal steps. Built for the x86-64 baseline and again for AVX2 with FMA;
    get() picks the widest the processor runs. Both compute the same
    positions and envelopes, exactly.
*/
struct GrainVoiceKernels
{
    /** Positions in samples with 32 fractional bits: over a whole run of a
        block they drift by less than 1e-6 of a sample from the exact ones. */
    static constexpr double positionScale = 4294967296.0;

    /** A part of a voice's run: sample i at position start + i · advance in
        the history x of length samples (the caller keeps every position
        inside: 0 <= position < length · positionScale; x[length] is x[0]),
        times the envelope (envelopeStart + (i + 1) · envelopeStep) ·
        envelopeUnit (whole numbers below 2^24 times a power of two: the
        float sums of the envelope within one binade) and the gain. */
    struct Run
    {
        const float* x = nullptr;
        int64_t length = 0;
        int64_t start = 0, advance = 0;
        int32_t envelopeStart = 0, envelopeStep = 0;
        float envelopeUnit = 0.0f;
        float gain = 1.0f;
    };

    /** out[i] = (x[k] · (1 − f) + f · x[k + 1]) · envelope · gain for i < n,
        k the whole part of sample i's position and f its fraction. */
    using ReadRun = void (*) (const Run& run, int n, float* out);

    ReadRun readRun = nullptr;
    const char* name = "";

    /** The widest form this processor runs. */
    static const GrainVoiceKernels& get() noexcept;

    /** The baseline form, for tests that compare the two. */
    static const GrainVoiceKernels& baseline() noexcept;
};
