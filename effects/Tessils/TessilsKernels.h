#pragma once

#include <algorithm>
#include <cmath>

/*  The inner loops of the multi-tap delay.

    The taps are summed block-wise: over a span of the block, each tap reads a
    contiguous run of each line and adds it, times its weights, into the sums
    of the pan weights in use. The sums are rows of samples, one row for each
    weight of the output layout, `rowStride` floats apart. The caller keeps
    every run in bounds: the lines carry a mirror of their start behind their
    end, so that a run that passes the end of a line is read from the mirror.

    The feedback path stays a recurrence from one sample to the next
    (FeedbackLoop below), fed by those sums.

    The loops come in two builds: `plainKernels` for any processor, and
    `wideKernels` for processors with AVX2 and FMA, which `chosenKernels`
    takes when the processor has them. Nothing else in the library uses
    those instructions, so that the plug-in loads on any x86-64 processor.
*/
namespace TessilsKernels
{
constexpr int maxWeights = 8;
constexpr int maxSpan = 2048;

/** Row length of the sums, with room for a vector's overhang. */
constexpr int rowStride = maxSpan + 64;

/** How far past a span addTaps may read a line and write the sums. */
constexpr int overhang = 8;

/** A tap's weights into the rows of the sums, for each line. */
struct TapWeights
{
    float line0[maxWeights];
    float line1[maxWeights];
};

struct Kernels
{
    /** For each of count taps: adds line0[start + c] × weights.line0[j]
        (and the same of line1, unless line1 is null) to sums[j × rowStride + c]
        for c below length and j below numWeights. May also write up to
        `overhang` sums past length, which the caller is to ignore. */
    void (*addTaps) (const float* line0, const float* line1, const int* starts, const TapWeights* weights, int count, float* sums, int length, int numWeights) noexcept;

    /** As addTaps for one tap and exactly length samples, each read scaled by
        gains[c] first, unless gains is null. */
    void (*addTap) (const float* line0, const float* line1, int start, const TapWeights& weights, const float* gains, float* sums, int length, int numWeights) noexcept;

    /** An output: role[i] = dry + mixes[i] × (sums[i] × gains[i]), the dry
        part being (1 − mixes[i]) × input[i], or 0 when input is null. */
    void (*mixRole) (float* role, const float* sums, const float* input, const float* gains, const float* mixes, int length) noexcept;

    /** The single output of a mono input: as mixRole with the mean of two
        rows, dry + mixes[i] × (a + b) × 0.5 of a = sums0[i] × gains[i] and
        b = sums1[i] × gains[i]. */
    void (*mixMonoRole) (float* role, const float* sums0, const float* sums1, const float* input, const float* gains, const float* mixes, int length) noexcept;

    const char* name;
};

/** The loops for any processor. */
const Kernels& plainKernels() noexcept;

/** The AVX2 and FMA loops, or null where the build or the processor has none. */
const Kernels* wideKernels() noexcept;

/** The wide loops where the processor has them, else the plain ones. */
const Kernels& chosenKernels() noexcept;

//==============================================================================
/** The feedback path, one sample at a time: a DC blocker and a slow limiter
    on the tap sums of the previous sample. */
struct FeedbackLoop
{
    /** The level that a runaway loop is held at until the limiter has pulled
        its gain down. */
    static constexpr float limit = 32.0f;

    float dc = 0.0f, headroom = 1.0f, gain = 1.0f;

    /** The feedback sample y from the previous sample's sums A0 + A2; the
        limiter's new gain acts from the next sample on. */
    float step (float sums, float amount, float tapNorm) noexcept
    {
        const auto y = limited (sums * amount * gain * tapNorm - dc);
        dc += 0.0001f * y;
        headroom = std::clamp (headroom + 0.125f - std::abs (y), 0.0f, 0.25f);
        gain += (headroom - gain) * 0.0005f;
        return y;
    }

    /** Whether, with this amount, every step gives 0 and leaves the state as
        it is: the loop is open, the DC gone and the limiter settled. */
    bool isAtRest (float amount) const noexcept
    {
        return amount == 0.0f && dc == 0.0f && headroom == 0.25f && gain + (headroom - gain) * 0.0005f == gain;
    }

    static float limited (float y) noexcept
    {
        if (y >= -limit && y <= limit)
            return y;

        return y > 0.0f ? limit : (y < 0.0f ? -limit : 0.0f);
    }
};
} // namespace TessilsKernels
