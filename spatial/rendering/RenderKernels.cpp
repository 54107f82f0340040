#include "RenderKernels.h"

#include <algorithm>
#include <cstring>

#include "platform/CpuFeatures.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    #define RENDER_KERNELS_WIDE 1
    #include <immintrin.h>
#else
    #define RENDER_KERNELS_WIDE 0
#endif

// Vectors stay inside these functions; none crosses an entry point, where
// the builds would pass them apart.
#pragma GCC diagnostic ignored "-Wpsabi"

using RenderKernels::DelayedRead;
using RenderKernels::SpeakerMix;
using RenderKernels::tileFrames;

namespace
{
constexpr int mixWidth = 4; // speakers of a register tile

typedef float Frames __attribute__ ((vector_size (32)));
static_assert (sizeof (Frames) == tileFrames * sizeof (float));

inline Frames loadFrames (const float* p) noexcept
{
    Frames v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

/** One frame the plain way, as the sample loop of the signal path does it. */
inline float readOne (float* line, int mask, int& position, float input, double delay) noexcept
{
    position = (position + 1) & mask;
    line[position] = input;
    auto r = (double) position - delay;

    if (r < 0.0)
        r += (double) (mask + 1);

    const auto j = (int) r;
    const auto a = line[j];
    return a + (line[(j + 1) & mask] - a) * (float) (r - (double) j);
}

/** The frames of a tile from n0 on the plain way, 0 past the block. */
inline void readTilePlainly (const DelayedRead& r, int mask, int& position, int n0, float* out) noexcept
{
    for (int i = 0; i < tileFrames; ++i)
    {
        const auto n = n0 + i;
        out[i] = n < r.numFrames ? readOne (r.line, mask, position, r.input[n], r.delays[n]) * (r.gainTarget + r.gainDifference * r.gainDecay[n]) : 0.0f;
    }
}

/** The mix's passes: speakers outermost, so that a register tile's
    coefficients (four speakers' targets and differences, packed side by
    side per source, 0 beyond the speakers) stay in the first-level cache
    while the samples stream past them. tileBody (x, packed, frame, sums)
    leaves the four speakers' sums of the frames from frame on. */
template <typename TileBody>
__attribute__ ((always_inline)) inline void forEachMixTile (const SpeakerMix& m, float (*packed)[2 * mixWidth], TileBody&& tileBody) noexcept
{
    const auto numTiles = (m.numFrames + tileFrames - 1) / tileFrames;
    const auto tileStride = (size_t) m.numSources * tileFrames;

    for (int c0 = 0; c0 < m.numSpeakers; c0 += mixWidth)
    {
        const auto width = std::min (mixWidth, m.numSpeakers - c0);

        for (int k = 0; k < m.numSources; ++k)
        {
            const auto* t = m.targets + (size_t) k * (size_t) m.coefficientStride + (size_t) c0;
            const auto* d = m.differences + (size_t) k * (size_t) m.coefficientStride + (size_t) c0;

            for (int i = 0; i < mixWidth; ++i)
            {
                packed[k][i] = i < width ? t[i] : 0.0f;
                packed[k][mixWidth + i] = i < width ? d[i] : 0.0f;
            }
        }

        for (int tile = 0; tile < numTiles; ++tile)
        {
            float* rows[mixWidth] = {};

            for (int i = 0; i < width; ++i)
                rows[i] = m.sums + (size_t) (c0 + i) * (size_t) m.sumStride;

            tileBody (m.tiles + (size_t) tile * tileStride, packed, tile * tileFrames, rows, width);
        }
    }
}

inline Frames largerOf (Frames a, Frames b) noexcept { return a > b ? a : b; }
inline Frames magnitude (Frames a) noexcept { return a < 0.0f ? -a : a; }

/** The output of one speaker, in vectors of either build: inlined into
    each, it takes that build's instructions. */
template <bool withDry, bool peakOfOutput>
__attribute__ ((always_inline)) inline float mixOutputBody (const float* sum, const float* gains, const float* mixes, float* out, int numFrames) noexcept
{
    Frames peaks {};
    int n = 0;

    for (; n + tileFrames <= numFrames; n += tileFrames)
    {
        const auto w = loadFrames (sum + n) * loadFrames (gains + n);
        const auto m = loadFrames (mixes + n);
        Frames o = w * m;

        if constexpr (withDry)
            o += (1.0f - m) * loadFrames (out + n);

        std::memcpy (out + n, &o, sizeof (o));
        peaks = largerOf (peaks, magnitude (peakOfOutput ? o : w));
    }

    auto peak = 0.0f;

    for (int i = 0; i < tileFrames; ++i)
        peak = std::max (peak, peaks[i]);

    for (; n < numFrames; ++n)
    {
        const auto w = sum[n] * gains[n];
        const auto m = mixes[n];
        out[n] = withDry ? w * m + (1.0f - m) * out[n] : w * m;
        peak = std::max (peak, std::abs (peakOfOutput ? out[n] : w));
    }

    return peak;
}

__attribute__ ((always_inline)) inline float mixOutputAny (const float* sum, const float* gains, const float* mixes, float* out, int numFrames, bool withDry, bool peakOfOutput) noexcept
{
    if (withDry)
        return peakOfOutput ? mixOutputBody<true, true> (sum, gains, mixes, out, numFrames) : mixOutputBody<true, false> (sum, gains, mixes, out, numFrames);

    return peakOfOutput ? mixOutputBody<false, true> (sum, gains, mixes, out, numFrames) : mixOutputBody<false, false> (sum, gains, mixes, out, numFrames);
}
} // namespace

//==============================================================================
// The x86-64 baseline.
namespace RenderBaselineKernels
{
void distanceDelays (double* delays, double start, double target, const double* decay, const double* scaledVariation, double longest, int numFrames) noexcept
{
    const auto difference = start - target;

    for (int n = 0; n < numFrames; ++n)
        delays[n] = std::min (longest, std::max (4.0, (target + difference * decay[n]) * scaledVariation[n] + 1.0));
}

int readDelayed (const DelayedRead& r) noexcept
{
    auto position = r.position;

    for (int n0 = 0; n0 < r.numFrames; n0 += tileFrames)
        readTilePlainly (r, r.length - 1, position, n0, r.tiles + (size_t) (n0 / tileFrames) * (size_t) r.tileStride);

    return position;
}

void mixSpeakers (const SpeakerMix& m) noexcept
{
    // Half a tile at a time: eight accumulators of four frames fill half the
    // baseline's sixteen registers, where whole tiles would spill.
    typedef float Quad __attribute__ ((vector_size (16)));
    constexpr int half = tileFrames / 2;
    float packed[RenderKernels::maxMixSources][2 * mixWidth];

    forEachMixTile (m, packed, [&] (const float* x, const float (*p)[2 * mixWidth], int frame, float* const* rows, int width)
                    {
                        for (int h = 0; h < tileFrames; h += half)
                        {
                            Quad t[mixWidth] = {}, d[mixWidth] = {};

                            for (int k = 0; k < m.numSources; ++k)
                            {
                                Quad v;
                                std::memcpy (&v, x + (size_t) k * tileFrames + (size_t) h, sizeof (v));

                                for (int i = 0; i < mixWidth; ++i)
                                {
                                    t[i] += v * p[k][i];
                                    d[i] += v * p[k][mixWidth + i];
                                }
                            }

                            Quad a;
                            std::memcpy (&a, m.decay + frame + h, sizeof (a));

                            for (int i = 0; i < width; ++i)
                            {
                                const Quad sum = t[i] + a * d[i];
                                std::memcpy (rows[i] + frame + h, &sum, sizeof (sum));
                            }
                        } });
}

float mixOutput (const float* sum, const float* gains, const float* mixes, float* out, int numFrames, bool withDry, bool peakOfOutput) noexcept
{
    return mixOutputAny (sum, gains, mixes, out, numFrames, withDry, peakOfOutput);
}
} // namespace RenderBaselineKernels

#if RENDER_KERNELS_WIDE
//==============================================================================
// AVX2 with FMA. The build's language mode contracts no product into an FMA,
// so the fused steps are written out.
namespace RenderAvx2Kernels
{
    #define RENDER_WIDE __attribute__ ((target ("avx2,fma")))

RENDER_WIDE void distanceDelays (double* delays, double start, double target, const double* decay, const double* scaledVariation, double longest, int numFrames) noexcept
{
    const auto difference = _mm256_set1_pd (start - target), base = _mm256_set1_pd (target);
    const auto one = _mm256_set1_pd (1.0), shortest = _mm256_set1_pd (4.0), cap = _mm256_set1_pd (longest);
    int n = 0;

    for (; n + 4 <= numFrames; n += 4)
    {
        // Each product rounded as the baseline rounds it: both builds play
        // the same delays.
        const auto distance = _mm256_add_pd (base, _mm256_mul_pd (difference, _mm256_loadu_pd (decay + n)));
        const auto delay = _mm256_add_pd (_mm256_mul_pd (distance, _mm256_loadu_pd (scaledVariation + n)), one);
        _mm256_storeu_pd (delays + n, _mm256_min_pd (cap, _mm256_max_pd (shortest, delay)));
    }

    RenderBaselineKernels::distanceDelays (delays + n, start, target, decay + n, scaledVariation + n, longest, numFrames - n);
}

RENDER_WIDE int readDelayed (const DelayedRead& read) noexcept
{
    // Locals, which the stores into the line cannot alias.
    const auto r = read;
    const auto mask = r.length - 1;
    auto position = r.position;

    // A whole tile's inputs go into the line before its reads. A read
    // further back than this could meet a sample the tile has just
    // overwritten, and takes the plain order.
    const auto longestForTiles = (double) (r.length - tileFrames - 1);

    const auto iota = _mm256_setr_epi32 (1, 2, 3, 4, 5, 6, 7, 8);
    const auto lineMask = _mm256_set1_epi32 (mask), oneInt = _mm256_set1_epi32 (1);
    const auto lengthD = _mm256_set1_pd ((double) r.length), zeroD = _mm256_setzero_pd();
    const auto gainTarget = _mm256_set1_ps (r.gainTarget), gainDifference = _mm256_set1_ps (r.gainDifference);

    for (int n0 = 0; n0 < r.numFrames; n0 += tileFrames)
    {
        auto* out = r.tiles + (size_t) (n0 / tileFrames) * (size_t) r.tileStride;

        if (n0 + tileFrames > r.numFrames)
        {
            readTilePlainly (r, mask, position, n0, out);
            continue;
        }

        const auto dLo = _mm256_loadu_pd (r.delays + n0), dHi = _mm256_loadu_pd (r.delays + n0 + 4);
        const auto longest = _mm256_max_pd (dLo, dHi);
        const auto halves = _mm_max_pd (_mm256_castpd256_pd128 (longest), _mm256_extractf128_pd (longest, 1));

        if (_mm_cvtsd_f64 (_mm_max_sd (halves, _mm_unpackhi_pd (halves, halves))) > longestForTiles)
        {
            readTilePlainly (r, mask, position, n0, out);
            continue;
        }

        // The tile's inputs at the next eight positions.
        const auto first = (position + 1) & mask;

        if (first + tileFrames <= r.length)
            _mm256_storeu_ps (r.line + first, _mm256_loadu_ps (r.input + n0));
        else
            for (int i = 0; i < tileFrames; ++i)
                r.line[(position + 1 + i) & mask] = r.input[n0 + i];

        // Read positions: the write position less the delay, within the line.
        const auto positions = _mm256_and_si256 (_mm256_add_epi32 (_mm256_set1_epi32 (position), iota), lineMask);
        auto rLo = _mm256_sub_pd (_mm256_cvtepi32_pd (_mm256_castsi256_si128 (positions)), dLo);
        auto rHi = _mm256_sub_pd (_mm256_cvtepi32_pd (_mm256_extracti128_si256 (positions, 1)), dHi);
        rLo = _mm256_add_pd (rLo, _mm256_and_pd (_mm256_cmp_pd (rLo, zeroD, _CMP_LT_OQ), lengthD));
        rHi = _mm256_add_pd (rHi, _mm256_and_pd (_mm256_cmp_pd (rHi, zeroD, _CMP_LT_OQ), lengthD));
        const auto jLo = _mm256_cvttpd_epi32 (rLo), jHi = _mm256_cvttpd_epi32 (rHi);
        const auto fLo = _mm256_cvtpd_ps (_mm256_sub_pd (rLo, _mm256_cvtepi32_pd (jLo)));
        const auto fHi = _mm256_cvtpd_ps (_mm256_sub_pd (rHi, _mm256_cvtepi32_pd (jHi)));
        const auto j = _mm256_setr_m128i (jLo, jHi);
        const auto f = _mm256_setr_m128 (fLo, fHi);

        // A delay that changes by less than a sample over the tile reads
        // eight neighbours: two plain loads in place of two gathers.
        const auto j0 = _mm_cvtsi128_si32 (jLo);
        const auto along = _mm256_sub_epi32 (j, _mm256_sub_epi32 (iota, oneInt));
        const auto contiguous = _mm256_movemask_epi8 (_mm256_cmpeq_epi32 (along, _mm256_set1_epi32 (j0))) == -1 && j0 + tileFrames < r.length;
        __m256 a, b;

        if (contiguous)
        {
            a = _mm256_loadu_ps (r.line + j0);
            b = _mm256_loadu_ps (r.line + j0 + 1);
        }
        else
        {
            a = _mm256_i32gather_ps (r.line, j, 4);
            b = _mm256_i32gather_ps (r.line, _mm256_and_si256 (_mm256_add_epi32 (j, oneInt), lineMask), 4);
        }

        const auto s = _mm256_fmadd_ps (_mm256_sub_ps (b, a), f, a);
        const auto gain = _mm256_fmadd_ps (gainDifference, _mm256_loadu_ps (r.gainDecay + n0), gainTarget);
        _mm256_storeu_ps (out, _mm256_mul_ps (s, gain));
        position = (position + tileFrames) & mask;
    }

    return position;
}

/** One tile of eight frames for the speakers of a tile (all four, or up to
    two for the last ones): twice as many accumulators, one load of
    samples and as many loads of coefficients as fused products. Written
    out, so that every accumulator keeps its register. */
template <int width>
RENDER_WIDE __attribute__ ((always_inline)) inline void mixTile (const float* x, const float (*p)[2 * mixWidth], int numSources, __m256 a, float* const* rows, int frame, int used) noexcept
{
    auto t0 = _mm256_setzero_ps(), t1 = t0, t2 = t0, t3 = t0, d0 = t0, d1 = t0, d2 = t0, d3 = t0;

    for (int k = 0; k < numSources; ++k)
    {
        const auto v = _mm256_loadu_ps (x + (size_t) k * tileFrames);
        const auto* c = p[k];
        t0 = _mm256_fmadd_ps (v, _mm256_broadcast_ss (c + 0), t0);
        t1 = _mm256_fmadd_ps (v, _mm256_broadcast_ss (c + 1), t1);
        d0 = _mm256_fmadd_ps (v, _mm256_broadcast_ss (c + 4), d0);
        d1 = _mm256_fmadd_ps (v, _mm256_broadcast_ss (c + 5), d1);

        if constexpr (width > 2)
        {
            t2 = _mm256_fmadd_ps (v, _mm256_broadcast_ss (c + 2), t2);
            t3 = _mm256_fmadd_ps (v, _mm256_broadcast_ss (c + 3), t3);
            d2 = _mm256_fmadd_ps (v, _mm256_broadcast_ss (c + 6), d2);
            d3 = _mm256_fmadd_ps (v, _mm256_broadcast_ss (c + 7), d3);
        }
    }

    const __m256 sums[mixWidth] = { _mm256_fmadd_ps (a, d0, t0), _mm256_fmadd_ps (a, d1, t1), _mm256_fmadd_ps (a, d2, t2), _mm256_fmadd_ps (a, d3, t3) };

    for (int i = 0; i < used; ++i)
        _mm256_storeu_ps (rows[i] + frame, sums[i]);
}

RENDER_WIDE void mixSpeakers (const SpeakerMix& m) noexcept
{
    alignas (32) float packed[RenderKernels::maxMixSources][2 * mixWidth];

    forEachMixTile (m, packed, [&] (const float* x, const float (*p)[2 * mixWidth], int frame, float* const* rows, int width) RENDER_WIDE
                    {
                        const auto a = _mm256_loadu_ps (m.decay + frame);

                        if (width <= 2)
                            mixTile<2> (x, p, m.numSources, a, rows, frame, width);
                        else
                            mixTile<mixWidth> (x, p, m.numSources, a, rows, frame, width); });
}

RENDER_WIDE float mixOutput (const float* sum, const float* gains, const float* mixes, float* out, int numFrames, bool withDry, bool peakOfOutput) noexcept
{
    return mixOutputAny (sum, gains, mixes, out, numFrames, withDry, peakOfOutput);
}

    #undef RENDER_WIDE
} // namespace RenderAvx2Kernels
#endif

namespace RenderKernels
{
namespace
{
    const Set baselineSet { RenderBaselineKernels::distanceDelays, RenderBaselineKernels::readDelayed, RenderBaselineKernels::mixSpeakers, RenderBaselineKernels::mixOutput, "baseline" };

#if RENDER_KERNELS_WIDE
    const Set avx2Set { RenderAvx2Kernels::distanceDelays, RenderAvx2Kernels::readDelayed, RenderAvx2Kernels::mixSpeakers, RenderAvx2Kernels::mixOutput, "AVX2" };
#endif
} // namespace

Level widestAvailable() noexcept
{
    return processorHasAvx2AndFma() ? Level::avx2 : Level::baseline;
}

const Set& get (Level level) noexcept
{
#if RENDER_KERNELS_WIDE
    if (level == Level::avx2 && processorHasAvx2AndFma())
        return avx2Set;
#endif
    (void) level;
    return baselineSet;
}
} // namespace RenderKernels
