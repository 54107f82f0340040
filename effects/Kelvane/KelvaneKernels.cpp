// The filter kernel, built three times: for the baseline instruction set,
// with AVX2 and FMA, and with AVX-512, for processors that have them.
// Nothing requires any of them at load time; the engine asks which runs.

#include "KelvaneKernels.h"

#include "platform/CpuFeatures.h"

// Vectors are passed in registers of the wider sets; the baseline build
// splits them. No vector crosses this file's entry points.
#pragma GCC diagnostic ignored "-Wpsabi"

#define KELVANE_KERNEL_NAMESPACE KelvaneBaselineKernel
#define KELVANE_TARGET
#define KELVANE_LANES 8
#include "KelvaneKernel.inl"
#undef KELVANE_LANES
#undef KELVANE_TARGET
#undef KELVANE_KERNEL_NAMESPACE

#if defined(__x86_64__) || defined(__i386__)
    #define KELVANE_HAS_WIDE_KERNELS 1

    #define KELVANE_KERNEL_NAMESPACE KelvaneAvx2Kernel
    #define KELVANE_TARGET __attribute__ ((target ("avx2,fma")))
    #define KELVANE_LANES 8
    #include "KelvaneKernel.inl"
    #undef KELVANE_LANES
    #undef KELVANE_TARGET
    #undef KELVANE_KERNEL_NAMESPACE

    #define KELVANE_KERNEL_NAMESPACE KelvaneAvx512Kernel
    #define KELVANE_TARGET __attribute__ ((target ("avx512f,avx2,fma")))
    #define KELVANE_LANES 16
    #include "KelvaneKernel.inl"
    #undef KELVANE_LANES
    #undef KELVANE_TARGET
    #undef KELVANE_KERNEL_NAMESPACE
#else
    #define KELVANE_HAS_WIDE_KERNELS 0
#endif

namespace
{
KelvaneKernels::Level levelToRun (KelvaneKernels::Level wanted) noexcept
{
    return wanted < KelvaneKernels::widestAvailable() ? wanted : KelvaneKernels::widestAvailable();
}
} // namespace

KelvaneKernels::Level KelvaneKernels::widestAvailable() noexcept
{
#if KELVANE_HAS_WIDE_KERNELS
    return processorHasAvx512() ? avx512 : (processorHasAvx2AndFma() ? avx2 : baseline);
#else
    return baseline;
#endif
}

KelvaneKernelFunction KelvaneKernels::select (Level level, int type, int slots, bool smoothing) noexcept
{
    switch (levelToRun (level))
    {
#if KELVANE_HAS_WIDE_KERNELS
        case avx512:
            return KelvaneAvx512Kernel::select (type, slots, smoothing);
        case avx2:
            return KelvaneAvx2Kernel::select (type, slots, smoothing);
#endif
        default:
            return KelvaneBaselineKernel::select (type, slots, smoothing);
    }
}

bool KelvaneKernels::needsSmoothing (Level level, const KelvaneKernelState& state) noexcept
{
    switch (levelToRun (level))
    {
#if KELVANE_HAS_WIDE_KERNELS
        case avx512:
            return KelvaneAvx512Kernel::needsSmoothing (state);
        case avx2:
            return KelvaneAvx2Kernel::needsSmoothing (state);
#endif
        default:
            return KelvaneBaselineKernel::needsSmoothing (state);
    }
}
