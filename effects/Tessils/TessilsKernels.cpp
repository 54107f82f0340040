#include "TessilsKernels.h"

#include <cstring>

// The loops are written once, as inline templates, and compiled twice: in
// functions for the baseline processor, and in functions marked for AVX2 and
// FMA. The second set is only ever called after the processor was asked.
#if defined(__GNUC__)
    #define TESSILS_VECTORS 1
    #define TESSILS_INLINE inline __attribute__ ((always_inline))
#else
    #define TESSILS_VECTORS 0
    #define TESSILS_INLINE inline
#endif

#if TESSILS_VECTORS && defined(__x86_64__)
    #define TESSILS_WIDE 1
    #define TESSILS_WIDE_TARGET __attribute__ ((target ("avx2,fma")))
#else
    #define TESSILS_WIDE 0
#endif

namespace TessilsKernels
{
namespace
{
    constexpr int lanes = 8;

#if TESSILS_VECTORS
    // Eight floats in the compiler's vector type: one AVX register, or two SSE
    // registers in the baseline build.
    using Lanes = float __attribute__ ((vector_size (lanes * sizeof (float))));

    TESSILS_INLINE void load (Lanes& v, const float* p) noexcept { std::memcpy (&v, p, sizeof (Lanes)); }
    TESSILS_INLINE void store (float* p, const Lanes& v) noexcept { std::memcpy (p, &v, sizeof (Lanes)); }

    /*  V vectors of every row of the sums, from sample c on, get the reads of a
    group of taps. The sums stay in registers over the group, and V vectors
    of each row keep enough sums apart for the multiply-adds not to wait on
    one another. */
    template <int K, bool stereo, int V>
    TESSILS_INLINE void addGroup (const float* line0, const float* line1, const int* starts, const TapWeights* weights, int members, float* sums, int c) noexcept
    {
        Lanes acc[K][V];

        for (int j = 0; j < K; ++j)
            for (int v = 0; v < V; ++v)
                load (acc[j][v], sums + j * rowStride + c + v * lanes);

        for (int m = 0; m < members; ++m)
        {
            const auto* r0 = line0 + starts[m] + c;
            const auto* r1 = stereo ? line1 + starts[m] + c : nullptr;
            const auto& w = weights[m];

            for (int v = 0; v < V; ++v)
            {
                Lanes a;
                load (a, r0 + v * lanes);

                for (int j = 0; j < K; ++j)
                    acc[j][v] += a * w.line0[j];

                if constexpr (stereo)
                {
                    Lanes b;
                    load (b, r1 + v * lanes);

                    for (int j = 0; j < K; ++j)
                        acc[j][v] += b * w.line1[j];
                }
            }
        }

        for (int j = 0; j < K; ++j)
            for (int v = 0; v < V; ++v)
                store (sums + j * rowStride + c + v * lanes, acc[j][v]);
    }

    template <int K, bool stereo>
    TESSILS_INLINE void addTapsBody (const float* line0, const float* line1, const int* starts, const TapWeights* weights, int count, float* sums, int length) noexcept
    {
        // Four taps a pass: the sums go to memory and back once for four taps,
        // and eight reads stream in at a time.
        constexpr int group = 4;
        constexpr int V = K <= 2 ? 4 : (K <= 4 ? 2 : 1);
        const int padded = (length + lanes - 1) / lanes * lanes;

        for (int first = 0; first < count; first += group)
        {
            const auto members = std::min (group, count - first);
            int c = 0;

            for (; c + V * lanes <= padded; c += V * lanes)
                addGroup<K, stereo, V> (line0, line1, starts + first, weights + first, members, sums, c);

            for (; c < padded; c += lanes)
                addGroup<K, stereo, 1> (line0, line1, starts + first, weights + first, members, sums, c);
        }
    }

    template <int K, bool stereo, bool withGains>
    TESSILS_INLINE void addTapBody (const float* line0, const float* line1, int start, const TapWeights& w, const float* gains, float* sums, int length) noexcept
    {
        const auto* r0 = line0 + start;
        const auto* r1 = stereo ? line1 + start : nullptr;
        int c = 0;

        for (; c + lanes <= length; c += lanes)
        {
            Lanes a, b {}, g {};
            load (a, r0 + c);

            if constexpr (withGains)
            {
                load (g, gains + c);
                a *= g;
            }

            if constexpr (stereo)
            {
                load (b, r1 + c);

                if constexpr (withGains)
                    b *= g;
            }

            for (int j = 0; j < K; ++j)
            {
                Lanes s;
                load (s, sums + j * rowStride + c);
                s += a * w.line0[j];

                if constexpr (stereo)
                    s += b * w.line1[j];

                store (sums + j * rowStride + c, s);
            }
        }

        for (; c < length; ++c)
        {
            const auto g = withGains ? gains[c] : 1.0f;
            const auto a = withGains ? r0[c] * g : r0[c];
            const auto b = stereo ? (withGains ? r1[c] * g : r1[c]) : 0.0f;

            for (int j = 0; j < K; ++j)
            {
                auto& s = sums[j * rowStride + c];
                s += a * w.line0[j];

                if constexpr (stereo)
                    s += b * w.line1[j];
            }
        }
    }
#endif

    // The output loops are left to the compiler's vectoriser.
    TESSILS_INLINE void mixRoleBody (float* __restrict role, const float* __restrict sums, const float* __restrict input, const float* __restrict gains, const float* __restrict mixes, int length) noexcept
    {
        if (input != nullptr)
        {
            for (int i = 0; i < length; ++i)
                role[i] = (1.0f - mixes[i]) * input[i] + mixes[i] * (sums[i] * gains[i]);
        }
        else
        {
            for (int i = 0; i < length; ++i)
                role[i] = mixes[i] * (sums[i] * gains[i]);
        }
    }

    TESSILS_INLINE void mixMonoRoleBody (float* __restrict role, const float* __restrict sums0, const float* __restrict sums1, const float* __restrict input, const float* __restrict gains, const float* __restrict mixes, int length) noexcept
    {
        for (int i = 0; i < length; ++i)
            role[i] = (1.0f - mixes[i]) * input[i] + mixes[i] * (sums0[i] * gains[i] + sums1[i] * gains[i]) * 0.5f;
    }

    TESSILS_INLINE void sanitiseBody (float* __restrict out, const float* __restrict in, int length, float limit) noexcept
    {
        for (int i = 0; i < length; ++i)
            out[i] = std::abs (in[i]) <= limit ? in[i] : 0.0f;
    }

//==============================================================================
// The dispatch from run-time counts to the templates, the same for both builds.
#if TESSILS_VECTORS
    template <bool stereo>
    TESSILS_INLINE void addTapsFor (const float* line0, const float* line1, const int* starts, const TapWeights* weights, int count, float* sums, int length, int numWeights) noexcept
    {
        switch (numWeights)
        {
            case 8:
                return addTapsBody<8, stereo> (line0, line1, starts, weights, count, sums, length);
            case 5:
                return addTapsBody<5, stereo> (line0, line1, starts, weights, count, sums, length);
            case 4:
                return addTapsBody<4, stereo> (line0, line1, starts, weights, count, sums, length);
            default:
                return addTapsBody<2, stereo> (line0, line1, starts, weights, count, sums, length);
        }
    }

    template <bool stereo, bool withGains>
    TESSILS_INLINE void addTapFor (const float* line0, const float* line1, int start, const TapWeights& weights, const float* gains, float* sums, int length, int numWeights) noexcept
    {
        switch (numWeights)
        {
            case 8:
                return addTapBody<8, stereo, withGains> (line0, line1, start, weights, gains, sums, length);
            case 5:
                return addTapBody<5, stereo, withGains> (line0, line1, start, weights, gains, sums, length);
            case 4:
                return addTapBody<4, stereo, withGains> (line0, line1, start, weights, gains, sums, length);
            default:
                return addTapBody<2, stereo, withGains> (line0, line1, start, weights, gains, sums, length);
        }
    }

    #define TESSILS_KERNEL_SET(prefix, attributes)                                                                                                                                          \
        attributes void prefix##AddTaps (const float* line0, const float* line1, const int* starts, const TapWeights* weights, int count, float* sums, int length, int numWeights) noexcept \
        {                                                                                                                                                                                   \
            if (line1 != nullptr)                                                                                                                                                           \
                addTapsFor<true> (line0, line1, starts, weights, count, sums, length, numWeights);                                                                                          \
            else                                                                                                                                                                            \
                addTapsFor<false> (line0, line1, starts, weights, count, sums, length, numWeights);                                                                                         \
        }                                                                                                                                                                                   \
                                                                                                                                                                                            \
        attributes void prefix##AddTap (const float* line0, const float* line1, int start, const TapWeights& weights, const float* gains, float* sums, int length, int numWeights) noexcept \
        {                                                                                                                                                                                   \
            if (line1 != nullptr)                                                                                                                                                           \
                gains != nullptr ? addTapFor<true, true> (line0, line1, start, weights, gains, sums, length, numWeights)                                                                    \
                                 : addTapFor<true, false> (line0, line1, start, weights, gains, sums, length, numWeights);                                                                  \
            else                                                                                                                                                                            \
                gains != nullptr ? addTapFor<false, true> (line0, line1, start, weights, gains, sums, length, numWeights)                                                                   \
                                 : addTapFor<false, false> (line0, line1, start, weights, gains, sums, length, numWeights);                                                                 \
        }                                                                                                                                                                                   \
                                                                                                                                                                                            \
        attributes void prefix##MixRole (float* role, const float* sums, const float* input, const float* gains, const float* mixes, int length) noexcept                                   \
        {                                                                                                                                                                                   \
            mixRoleBody (role, sums, input, gains, mixes, length);                                                                                                                          \
        }                                                                                                                                                                                   \
                                                                                                                                                                                            \
        attributes void prefix##MixMonoRole (float* role, const float* sums0, const float* sums1, const float* input, const float* gains, const float* mixes, int length) noexcept          \
        {                                                                                                                                                                                   \
            mixMonoRoleBody (role, sums0, sums1, input, gains, mixes, length);                                                                                                              \
        }                                                                                                                                                                                   \
                                                                                                                                                                                            \
        attributes void prefix##Sanitise (float* out, const float* in, int length, float limit) noexcept                                                                                    \
        {                                                                                                                                                                                   \
            sanitiseBody (out, in, length, limit);                                                                                                                                          \
        }

    TESSILS_KERNEL_SET (plain, )

    #if TESSILS_WIDE
    TESSILS_KERNEL_SET (wide, TESSILS_WIDE_TARGET)
    #endif
#else
    // Without vector types: plain loops, the same arithmetic.
    void plainAddTap (const float* line0, const float* line1, int start, const TapWeights& w, const float* gains, float* sums, int length, int numWeights) noexcept
    {
        for (int c = 0; c < length; ++c)
        {
            const auto g = gains != nullptr ? gains[c] : 1.0f;
            const auto a = line0[start + c] * g;
            const auto b = line1 != nullptr ? line1[start + c] * g : 0.0f;

            for (int j = 0; j < numWeights; ++j)
            {
                sums[j * rowStride + c] += a * w.line0[j];

                if (line1 != nullptr)
                    sums[j * rowStride + c] += b * w.line1[j];
            }
        }
    }

    void plainAddTaps (const float* line0, const float* line1, const int* starts, const TapWeights* weights, int count, float* sums, int length, int numWeights) noexcept
    {
        for (int t = 0; t < count; ++t)
            plainAddTap (line0, line1, starts[t], weights[t], nullptr, sums, length, numWeights);
    }

    void plainMixRole (float* role, const float* sums, const float* input, const float* gains, const float* mixes, int length) noexcept
    {
        mixRoleBody (role, sums, input, gains, mixes, length);
    }

    void plainMixMonoRole (float* role, const float* sums0, const float* sums1, const float* input, const float* gains, const float* mixes, int length) noexcept
    {
        mixMonoRoleBody (role, sums0, sums1, input, gains, mixes, length);
    }

    void plainSanitise (float* out, const float* in, int length, float limit) noexcept
    {
        sanitiseBody (out, in, length, limit);
    }
#endif

    const Kernels plain { plainAddTaps, plainAddTap, plainMixRole, plainMixMonoRole, plainSanitise, "plain" };

#if TESSILS_WIDE
    const Kernels wide { wideAddTaps, wideAddTap, wideMixRole, wideMixMonoRole, wideSanitise, "AVX2" };

    bool processorHasWideKernels() noexcept
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    }
#endif
} // namespace

const Kernels& plainKernels() noexcept
{
    return plain;
}

const Kernels* wideKernels() noexcept
{
#if TESSILS_WIDE
    static const bool available = processorHasWideKernels();
    return available ? &wide : nullptr;
#else
    return nullptr;
#endif
}

const Kernels& chosenKernels() noexcept
{
    const auto* w = wideKernels();
    return w != nullptr ? *w : plain;
}
} // namespace TessilsKernels
