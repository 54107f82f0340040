/*
 * Builds the voice render function in one or two forms and picks one at run time. GCC and Clang
 * compile the shared body four floats wide and, on x86, again eight floats wide; other compilers
 * get a scalar loop under the same namespace name, so baseline() needs no case of its own.
 */
#include "GlaskorVoiceKernels.h"

#include <algorithm>
#include <cstdint>

#include "platform/CpuFeatures.h"

#if defined(__GNUC__) || defined(__clang__)

    #define GLASKOR_KERNEL_NAMESPACE baselineKernels
    #define GLASKOR_KERNEL_WIDTH 4
    #define GLASKOR_KERNEL_TARGET
    #include "GlaskorVoiceKernelBody.h"
    #undef GLASKOR_KERNEL_NAMESPACE
    #undef GLASKOR_KERNEL_WIDTH
    #undef GLASKOR_KERNEL_TARGET

    #if defined(__x86_64__) || defined(__i386__)
        #define GLASKOR_HAS_WIDE_KERNELS 1
        #define GLASKOR_KERNEL_NAMESPACE wideKernels
        #define GLASKOR_KERNEL_WIDTH 8
        // Applies to the marked functions alone, so the rest of the program needs neither
        // extension.
        #define GLASKOR_KERNEL_TARGET __attribute__ ((target ("avx2,fma")))
        #include "GlaskorVoiceKernelBody.h"
        #undef GLASKOR_KERNEL_NAMESPACE
        #undef GLASKOR_KERNEL_WIDTH
        #undef GLASKOR_KERNEL_TARGET
    #endif

#else

// Compilers without vector extensions: the same loop, one sample at a time.
namespace baselineKernels
{
void render (const float* frames, int mask, double p0, float speed, const float* levels, int count, const GlaskorVoiceKernels::Row* rows, int numRows, bool stereo, int at) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        // Computed afresh from p0 for each sample, so rounding errors do not build up.
        const auto p = p0 + (double) i * (double) speed;
        const auto whole = (int64_t) p;
        const auto f = (float) (p - (double) whole);
        // With mask 7, p = 9.25 reads frames 1 and 2 with f = 0.25. At frame 7, x[2] and x[3] come
        // from the guard frame.
        const auto* x = frames + 2 * (int) (whole & mask);
        const auto level = levels != nullptr ? levels[i] : 1.0f;
        const auto left = (x[0] + f * (x[2] - x[0])) * level;
        const auto right = stereo ? (x[1] + f * (x[3] - x[1])) * level : 0.0f;

        for (int q = 0; q < numRows; ++q)
            rows[q].wet[at + i] += left * rows[q].left + right * rows[q].right;
    }
}
} // namespace baselineKernels

#endif

//==============================================================================
const GlaskorVoiceKernels& GlaskorVoiceKernels::baseline() noexcept
{
    static const GlaskorVoiceKernels kernels { baselineKernels::render };
    return kernels;
}

const GlaskorVoiceKernels& GlaskorVoiceKernels::get() noexcept
{
#if defined(GLASKOR_HAS_WIDE_KERNELS)
    static const GlaskorVoiceKernels wide { wideKernels::render };

    // Must precede any call of the wide form, whose instructions would fault on a processor
    // without them.
    if (processorHasAvx2AndFma())
        return wide;
#endif

    return baseline();
}
