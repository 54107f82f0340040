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

#if GRAIN_KERNELS_WIDE
// Eight samples a step, in integers but for the interpolation: the
// positions' whole parts are the upper halves of the fixed-point numbers,
// the fractions their lower halves. A head moves by at most two samples a
// sample, so eight neighbouring reads lie within sixteen samples: two pairs
// of plain loads and a permutation each in place of gathers, which wait on
// the history's cache misses one by one.
__attribute__ ((target ("avx2,fma"))) void readRunAvx2 (const Run& read, int n, float* out)
{
    const auto r = read;
    auto pLo = _mm256_setr_epi64x (r.start, r.start + r.advance, r.start + 2 * r.advance, r.start + 3 * r.advance);
    auto pHi = _mm256_add_epi64 (pLo, _mm256_set1_epi64x (4 * r.advance));
    const auto stride = _mm256_set1_epi64x (8 * r.advance);
    auto envelopeUnits = _mm256_add_epi32 (_mm256_set1_epi32 (r.envelopeStart), _mm256_mullo_epi32 (_mm256_setr_epi32 (1, 2, 3, 4, 5, 6, 7, 8), _mm256_set1_epi32 (r.envelopeStep)));
    const auto envelopeStride = _mm256_set1_epi32 (8 * r.envelopeStep);
    const auto envelopeUnit = _mm256_set1_ps (r.envelopeUnit), gains = _mm256_set1_ps (r.gain);
    const auto ones = _mm256_set1_ps (1.0f), unit = _mm256_set1_ps (fractionUnit);
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        // Upper (odd) and lower (even) halves of the eight positions, in order.
        const auto upper = _mm256_permute4x64_epi64 (_mm256_castps_si256 (_mm256_shuffle_ps (_mm256_castsi256_ps (pLo), _mm256_castsi256_ps (pHi), _MM_SHUFFLE (3, 1, 3, 1))), _MM_SHUFFLE (3, 1, 2, 0));
        const auto first = _mm256_cvtsi256_si32 (upper), last = _mm256_extract_epi32 (upper, 7);
        const auto base = std::min (first, last);

        if (base < 0 || (int64_t) base + 17 > r.length || std::abs (last - first) > 15)
        {
            auto rest = r;
            rest.start += (int64_t) i * r.advance;
            rest.envelopeStart += i * r.envelopeStep;

            for (int k = 0; k < 8; ++k)
                out[i + k] = readOne (rest, k);
        }
        else
        {
            const auto lower = _mm256_permute4x64_epi64 (_mm256_castps_si256 (_mm256_shuffle_ps (_mm256_castsi256_ps (pLo), _mm256_castsi256_ps (pHi), _MM_SHUFFLE (2, 0, 2, 0))), _MM_SHUFFLE (3, 1, 2, 0));
            const auto f = _mm256_mul_ps (_mm256_cvtepi32_ps (_mm256_srli_epi32 (lower, 8)), unit);

            // x[base + k] for k = index: the permutation takes the low three
            // bits, the fourth picks the register.
            const auto index = _mm256_sub_epi32 (upper, _mm256_set1_epi32 (base));
            const auto upperHalf = _mm256_castsi256_ps (_mm256_slli_epi32 (index, 28));
            const auto* x = r.x + base;
            __m256 x0, x1;

            // At most the recorded speed: eight reads within eight samples.
            if (std::abs (last - first) < 8)
            {
                x0 = _mm256_permutevar8x32_ps (_mm256_loadu_ps (x), index);
                x1 = _mm256_permutevar8x32_ps (_mm256_loadu_ps (x + 1), index);
            }
            else
            {
                x0 = _mm256_blendv_ps (_mm256_permutevar8x32_ps (_mm256_loadu_ps (x), index), _mm256_permutevar8x32_ps (_mm256_loadu_ps (x + 8), index), upperHalf);
                x1 = _mm256_blendv_ps (_mm256_permutevar8x32_ps (_mm256_loadu_ps (x + 1), index), _mm256_permutevar8x32_ps (_mm256_loadu_ps (x + 9), index), upperHalf);
            }
            const auto sample = _mm256_fmadd_ps (f, x1, _mm256_mul_ps (x0, _mm256_sub_ps (ones, f)));
            const auto envelope = _mm256_mul_ps (_mm256_cvtepi32_ps (envelopeUnits), envelopeUnit);
            _mm256_storeu_ps (out + i, _mm256_mul_ps (_mm256_mul_ps (sample, envelope), gains));
        }

        pLo = _mm256_add_epi64 (pLo, stride);
        pHi = _mm256_add_epi64 (pHi, stride);
        envelopeUnits = _mm256_add_epi32 (envelopeUnits, envelopeStride);
    }

    auto rest = r;
    rest.start += (int64_t) i * r.advance;
    rest.envelopeStart += i * r.envelopeStep;
    readRunBaseline (rest, n - i, out + i);
}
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
