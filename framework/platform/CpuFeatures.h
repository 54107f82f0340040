#pragma once

/*  What the processor runs beyond the x86-64 baseline: the kernels built for
    wider instruction sets are chosen at run time, the baseline build staying
    portable. Any thread; the processor is asked once.
*/
struct ProcessorFeatures
{
    bool avx2AndFma = false;
    bool avx512 = false; // AVX-512 Foundation, with AVX2 and FMA
};

inline const ProcessorFeatures& processorFeatures() noexcept
{
    static const auto features = []
    {
        ProcessorFeatures f;
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
        __builtin_cpu_init();
        f.avx2AndFma = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
        f.avx512 = f.avx2AndFma && __builtin_cpu_supports ("avx512f");
#endif
        return f;
    }();
    return features;
}

/** Whether the processor runs AVX2 and FMA instructions. */
inline bool processorHasAvx2AndFma() noexcept
{
    return processorFeatures().avx2AndFma;
}

/** Whether it runs AVX-512 Foundation instructions as well. */
inline bool processorHasAvx512() noexcept
{
    return processorFeatures().avx512;
}
