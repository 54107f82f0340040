#pragma once

/** Whether the processor runs AVX2 and FMA instructions: the kernels built
    for them are chosen at run time, the baseline build staying portable.
    Any thread; asked of the processor once. */
inline bool processorHasAvx2AndFma() noexcept
{
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    static const auto has = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    }();
    return has;
#else
    return false;
#endif
}
