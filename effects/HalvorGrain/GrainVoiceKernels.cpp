#include "GrainVoiceKernels.h"

#include <algorithm>

#include "platform/CpuFeatures.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    #define GRAIN_KERNELS_WIDE 1
    #include <immintrin.h>
#else
    #define GRAIN_KERNELS_WIDE 0
#endif

namespace
{
using Run = GrainVoiceKernels::Run;
constexpr float fractionUnit = 1.0f / 16777216.0f; // 2^-24: a fraction's 24 upper bits

/** One sample the plain way; the index is held inside the history. */
inline float readOne (const Run& r, int i) noexcept
{
    const auto p = r.start + (int64_t) i * r.advance;
    const auto i0 = std::clamp (p >> 32, (int64_t) 0, r.length - 1);
    const auto f = (float) (int32_t) ((uint32_t) p >> 8) * fractionUnit;
    const auto i1 = i0 + 1 == r.length ? 0 : i0 + 1;
    const auto envelope = (float) (r.envelopeStart + (i + 1) * r.envelopeStep) * r.envelopeUnit;
    return (r.x[i0] * (1.0f - f) + f * r.x[i1]) * envelope * r.gain;
}

void readRunBaseline (const Run& r, int n, float* out)
{
    for (int i = 0; i < n; ++i)
        out[i] = readOne (r, i);
}

/** Samples first..first + count − 1 of a run, the plain way: out of line,
    so that the loops that call it keep their registers. */
__attribute__ ((noinline)) void readPartPlainly (const Run& r, int first, int count, float* out)
{
    for (int i = first; i < first + count; ++i)
        out[i] = readOne (r, i);
}

#if GRAIN_KERNELS_WIDE
    #define GRAIN_WIDE __attribute__ ((target ("avx2,fma")))

struct Lanes
{
    __m256i lows, highs, thresholds; // each lane's offset from the lowest: halves, and where F + its low half carries
    __m256 envelopeUnit, unit, half;
};

/** The eight samples of the group whose lowest position is lowest, its
    whole part inside the history by 17 samples, before the envelope. */
template <bool wide>
GRAIN_WIDE __attribute__ ((always_inline)) inline __m256 readGroup (const Lanes& l, const float* history, int64_t lowest) noexcept
{
    const auto biased = _mm256_set1_epi32 ((int32_t) ((uint32_t) lowest ^ 0x80000000u));
    const auto index = _mm256_sub_epi32 (l.highs, _mm256_cmpgt_epi32 (biased, l.thresholds));
    const auto fraction = _mm256_add_epi32 (biased, l.lows); // F + low, biased
    const auto f = _mm256_fmadd_ps (_mm256_cvtepi32_ps (_mm256_srai_epi32 (fraction, 8)), l.unit, l.half);
    const auto* x = history + (lowest >> 32);
    __m256 x0, x1;

    if constexpr (wide)
    {
        // The index's fourth bit picks the register.
        const auto upperHalf = _mm256_castsi256_ps (_mm256_slli_epi32 (index, 28));
        x0 = _mm256_blendv_ps (_mm256_permutevar8x32_ps (_mm256_loadu_ps (x), index), _mm256_permutevar8x32_ps (_mm256_loadu_ps (x + 8), index), upperHalf);
        x1 = _mm256_blendv_ps (_mm256_permutevar8x32_ps (_mm256_loadu_ps (x + 1), index), _mm256_permutevar8x32_ps (_mm256_loadu_ps (x + 9), index), upperHalf);
    }
    else
    {
        x0 = _mm256_permutevar8x32_ps (_mm256_loadu_ps (x), index);
        x1 = _mm256_permutevar8x32_ps (_mm256_loadu_ps (x + 1), index);
    }

    return _mm256_fmadd_ps (f, x1, _mm256_mul_ps (x0, _mm256_sub_ps (_mm256_set1_ps (1.0f), f)));
}

/** Eight samples a step. Positions are fixed-point numbers P + k·A of one
    group; the lane of the lowest, P + o·A (o = 0 reading forwards, 7
    backwards), is split once into its whole part B and fraction F, and each
    lane's offset D_k = (k − o)·A >= 0 into constant halves: the lane's
    whole part is B + hi(D_k) + [F + lo(D_k) carries], its fraction
    F + lo(D_k) mod 2³². With F held as F ⊕ 2³¹ the carry is one signed
    comparison with a constant, and the fraction's upper 24 bits are its
    arithmetic shift plus 2²³. A head that moves by at most 15/7 samples a
    sample reads eight samples within sixteen of B: plain loads and a
    permutation each, in place of gathers, which wait on the history's
    cache misses one by one. Where the first and the last group lie inside
    the history, so does every group between them: no group is checked. */
template <bool wide>
GRAIN_WIDE void readGroupsAvx2 (const Run& read, int n, float* out)
{
    // A copy, which the stores cannot alias.
    const auto r = read;
    const auto origin = r.advance < 0 ? 7 : 0;
    alignas (32) int32_t lowHalves[8], highHalves[8], carryBelow[8];

    for (int k = 0; k < 8; ++k)
    {
        const auto d = (int64_t) (k - origin) * r.advance;
        const auto low = (uint32_t) d;
        lowHalves[k] = (int32_t) low;
        highHalves[k] = (int32_t) (d >> 32);

        // F + low carries where F >= 2³² − low: as biased values, where
        // F ⊕ 2³¹ > (2³² − low − 1) ⊕ 2³¹ (never for low = 0).
        carryBelow[k] = (int32_t) ((0xffffffffu - low) ^ 0x80000000u);
    }

    Lanes l;
    l.lows = _mm256_load_si256 ((const __m256i*) lowHalves);
    l.highs = _mm256_load_si256 ((const __m256i*) highHalves);
    l.thresholds = _mm256_load_si256 ((const __m256i*) carryBelow);
    l.envelopeUnit = _mm256_set1_ps (r.envelopeUnit);
    l.unit = _mm256_set1_ps (fractionUnit);
    l.half = _mm256_set1_ps (0.5f);
    const auto gains = _mm256_set1_ps (r.gain);
    auto envelopeUnits = _mm256_add_epi32 (_mm256_set1_epi32 (r.envelopeStart), _mm256_mullo_epi32 (_mm256_setr_epi32 (1, 2, 3, 4, 5, 6, 7, 8), _mm256_set1_epi32 (r.envelopeStep)));
    const auto envelopeStride = _mm256_set1_epi32 (8 * r.envelopeStep);

    const auto inside = [&r] (int64_t lowest)
    {
        const auto whole = lowest >> 32;
        return whole >= 0 && whole + 17 <= r.length;
    };

    const auto withEnvelope = [&] (__m256 sample) GRAIN_WIDE
    { return _mm256_mul_ps (_mm256_mul_ps (sample, _mm256_mul_ps (_mm256_cvtepi32_ps (envelopeUnits), l.envelopeUnit)), gains); };

    const auto groups = (n + 7) / 8, whole = n / 8;
    const auto first = r.start + origin * r.advance;
    auto lowest = first;
    int i = 0;

    if (inside (first) && inside (first + (int64_t) (groups - 1) * 8 * r.advance))
    {
        for (; i < 8 * whole; i += 8)
        {
            _mm256_storeu_ps (out + i, withEnvelope (readGroup<wide> (l, r.x, lowest)));
            lowest += 8 * r.advance;
            envelopeUnits = _mm256_add_epi32 (envelopeUnits, envelopeStride);
        }
    }
    else
    {
        for (; i < 8 * whole; i += 8)
        {
            if (inside (lowest))
                _mm256_storeu_ps (out + i, withEnvelope (readGroup<wide> (l, r.x, lowest)));
            else
                readPartPlainly (r, i, 8, out);

            lowest += 8 * r.advance;
            envelopeUnits = _mm256_add_epi32 (envelopeUnits, envelopeStride);
        }
    }

    // The last few samples: a whole group's reads, the samples' lanes stored.
    if (i < n)
    {
        if (inside (lowest))
            _mm256_maskstore_ps (out + i, _mm256_cmpgt_epi32 (_mm256_set1_epi32 (n - i), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7)), withEnvelope (readGroup<wide> (l, r.x, lowest)));
        else
            readPartPlainly (r, i, n - i, out);
    }
}

GRAIN_WIDE void readRunAvx2 (const Run& r, int n, float* out)
{
    constexpr auto sample = (int64_t) 1 << 32;
    const auto speed = r.advance < 0 ? -r.advance : r.advance;

    // A few samples cost less the plain way than the groups' set-up; a head
    // faster than 15/7 samples a sample reads beyond sixteen.
    if (n < 4 || speed > 15 * sample / 7)
        readRunBaseline (r, n, out);
    else if (speed < sample)
        readGroupsAvx2<false> (r, n, out);
    else
        readGroupsAvx2<true> (r, n, out);
}

    #undef GRAIN_WIDE
#endif

const GrainVoiceKernels baselineKernels { readRunBaseline, "baseline" };

#if GRAIN_KERNELS_WIDE
const GrainVoiceKernels avx2Kernels { readRunAvx2, "AVX2" };
#endif
} // namespace

const GrainVoiceKernels& GrainVoiceKernels::get() noexcept
{
#if GRAIN_KERNELS_WIDE
    if (processorHasAvx2AndFma())
        return avx2Kernels;
#endif
    return baselineKernels;
}

const GrainVoiceKernels& GrainVoiceKernels::baseline() noexcept
{
    return baselineKernels;
}
