#include "PowerKernels.h"

#include <cmath>

#include "platform/CpuFeatures.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    #define POWER_KERNELS_WIDE 1
    #include <immintrin.h>
#else
    #define POWER_KERNELS_WIDE 0
#endif

namespace
{
void raiseBaseline (const double* bases, const double* exponents, double* powers, int n) noexcept
{
    for (int j = 0; j < n; ++j)
        powers[j] = std::pow (bases[j], exponents[j]);
}

#if POWER_KERNELS_WIDE
    #define POWER_WIDE __attribute__ ((target ("avx2,fma")))

// ln 2 in two parts: the upper one's 32 bits times any exponent of a double
// are exact, so that e · ln 2 loses nothing but the lower part's rounding.
constexpr double ln2Upper = 6.93147180369123816490e-01, ln2Lower = 1.90821492927058770002e-10;

/** c0 + c1 · v. */
POWER_WIDE inline __m256d linear (__m256d v, double c0, double c1) noexcept
{
    return _mm256_fmadd_pd (_mm256_set1_pd (c1), v, _mm256_set1_pd (c0));
}

/** log x for positive normal x: x = 2^e · m with m in [√½, √2], and
    log m = 2·atanh (s) = 2s · (1 + s²/3 + s⁴/5 + …), s = (m − 1)/(m + 1),
    |s| <= 0.1716: eleven terms leave the sum within 1e-18 of its limit. */
POWER_WIDE inline __m256d logOf (__m256d x) noexcept
{
    const auto bits = _mm256_castpd_si256 (x);
    const auto mantissa = _mm256_or_si256 (_mm256_and_si256 (bits, _mm256_set1_epi64x (0x000fffffffffffffLL)), _mm256_set1_epi64x (0x3ff0000000000000LL));
    auto m = _mm256_castsi256_pd (mantissa); // [1, 2)

    // The exponent, from its field of at most 11 bits: as the low word of
    // each lane, then converted.
    const auto field = _mm256_srli_epi64 (bits, 52);
    const auto words = _mm256_permutevar8x32_epi32 (field, _mm256_setr_epi32 (0, 2, 4, 6, 0, 2, 4, 6));
    auto e = _mm256_sub_pd (_mm256_cvtepi32_pd (_mm256_castsi256_si128 (words)), _mm256_set1_pd (1023.0));

    const auto above = _mm256_cmp_pd (m, _mm256_set1_pd (1.4142135623730951), _CMP_GT_OQ);
    m = _mm256_blendv_pd (m, _mm256_mul_pd (m, _mm256_set1_pd (0.5)), above);
    e = _mm256_add_pd (e, _mm256_and_pd (above, _mm256_set1_pd (1.0)));

    const auto one = _mm256_set1_pd (1.0);
    const auto s = _mm256_div_pd (_mm256_sub_pd (m, one), _mm256_add_pd (m, one));
    const auto z = _mm256_mul_pd (s, s);

    // Σ z^i / (2i + 1) for i <= 10, in Estrin's order: short chains, which
    // the processor overlaps across groups.
    const auto z2 = _mm256_mul_pd (z, z), z4 = _mm256_mul_pd (z2, z2), z8 = _mm256_mul_pd (z4, z4);
    const auto low = _mm256_fmadd_pd (linear (z, 1.0 / 5.0, 1.0 / 7.0), z2, linear (z, 1.0, 1.0 / 3.0));
    const auto middle = _mm256_fmadd_pd (linear (z, 1.0 / 13.0, 1.0 / 15.0), z2, linear (z, 1.0 / 9.0, 1.0 / 11.0));
    const auto high = _mm256_fmadd_pd (_mm256_set1_pd (1.0 / 21.0), z2, linear (z, 1.0 / 17.0, 1.0 / 19.0));
    const auto p = _mm256_fmadd_pd (high, z8, _mm256_fmadd_pd (middle, z4, low));

    const auto logM = _mm256_mul_pd (_mm256_add_pd (s, s), p);
    return _mm256_add_pd (_mm256_mul_pd (e, _mm256_set1_pd (ln2Upper)), _mm256_fmadd_pd (e, _mm256_set1_pd (ln2Lower), logM));
}

/** exp t for |t| <= 700: t = k · ln 2 + r with |r| <= ½ ln 2, exp r by its
    series to r¹³/13! (within 5e-18), times 2^k built in the exponent. */
POWER_WIDE inline __m256d expOf (__m256d t) noexcept
{
    const auto k = _mm256_round_pd (_mm256_mul_pd (t, _mm256_set1_pd (1.4426950408889634)), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    auto r = _mm256_fnmadd_pd (k, _mm256_set1_pd (ln2Upper), t);
    r = _mm256_fnmadd_pd (k, _mm256_set1_pd (ln2Lower), r);

    // Σ r^i / i! for i <= 13, in Estrin's order.
    const auto r2 = _mm256_mul_pd (r, r), r4 = _mm256_mul_pd (r2, r2), r8 = _mm256_mul_pd (r4, r4);
    const auto q0 = _mm256_fmadd_pd (linear (r, 0.5, 1.0 / 6.0), r2, linear (r, 1.0, 1.0));
    const auto q1 = _mm256_fmadd_pd (linear (r, 1.0 / 720.0, 1.0 / 5040.0), r2, linear (r, 1.0 / 24.0, 1.0 / 120.0));
    const auto q2 = _mm256_fmadd_pd (linear (r, 1.0 / 3628800.0, 1.0 / 39916800.0), r2, linear (r, 1.0 / 40320.0, 1.0 / 362880.0));
    const auto q3 = linear (r, 1.0 / 479001600.0, 1.0 / 6227020800.0);
    const auto q = _mm256_fmadd_pd (_mm256_fmadd_pd (q3, r4, q2), r8, _mm256_fmadd_pd (q1, r4, q0));

    const auto exponent = _mm256_add_epi64 (_mm256_cvtepi32_epi64 (_mm256_cvtpd_epi32 (k)), _mm256_set1_epi64x (1023));
    return _mm256_mul_pd (q, _mm256_castsi256_pd (_mm256_slli_epi64 (exponent, 52)));
}

POWER_WIDE void raiseAvx2 (const double* bases, const double* exponents, double* powers, int n) noexcept
{
    const auto smallest = _mm256_set1_pd (2.2250738585072014e-308), infinity = _mm256_set1_pd (HUGE_VAL);
    const auto limit = _mm256_set1_pd (700.0);

    for (int j = 0; j < n; j += 4)
    {
        // Whole groups straight from the arrays; the last one's missing
        // lanes are 1⁰.
        const auto count = n - j < 4 ? n - j : 4;
        alignas (32) double x[4] = { 1.0, 1.0, 1.0, 1.0 }, y[4] = {};
        __m256d bx, by;

        if (count == 4)
        {
            bx = _mm256_loadu_pd (bases + j);
            by = _mm256_loadu_pd (exponents + j);
        }
        else
        {
            for (int i = 0; i < count; ++i)
            {
                x[i] = bases[j + i];
                y[i] = exponents[j + i];
            }

            bx = _mm256_load_pd (x);
            by = _mm256_load_pd (y);
        }

        const auto t = _mm256_mul_pd (by, logOf (bx));

        // Ordered comparisons: a NaN anywhere takes the library's way.
        const auto normal = _mm256_and_pd (_mm256_cmp_pd (bx, smallest, _CMP_GE_OQ), _mm256_cmp_pd (bx, infinity, _CMP_LT_OQ));
        const auto inRange = _mm256_cmp_pd (_mm256_andnot_pd (_mm256_set1_pd (-0.0), t), limit, _CMP_LE_OQ);

        if (_mm256_movemask_pd (_mm256_and_pd (normal, inRange)) != 0xf)
        {
            raiseBaseline (bases + j, exponents + j, powers + j, count);
        }
        else if (count == 4)
        {
            _mm256_storeu_pd (powers + j, expOf (t));
        }
        else
        {
            alignas (32) double out[4];
            _mm256_store_pd (out, expOf (t));

            for (int i = 0; i < count; ++i)
                powers[j + i] = out[i];
        }
    }
}

    #undef POWER_WIDE
#endif

const PowerKernels baselineKernels { raiseBaseline, "baseline" };

#if POWER_KERNELS_WIDE
const PowerKernels avx2Kernels { raiseAvx2, "AVX2" };
#endif
} // namespace

const PowerKernels& PowerKernels::get() noexcept
{
#if POWER_KERNELS_WIDE
    if (processorHasAvx2AndFma())
        return avx2Kernels;
#endif
    return baselineKernels;
}

const PowerKernels& PowerKernels::baseline() noexcept
{
    return baselineKernels;
}
