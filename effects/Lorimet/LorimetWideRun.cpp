#include "LorimetWideRun.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "dsp/Smoother.h"
#include "platform/CpuFeatures.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    #include <immintrin.h>

    #define LORIMET_WIDE __attribute__ ((target ("avx2,fma")))
    #define LORIMET_WIDE_INLINE LORIMET_WIDE __attribute__ ((always_inline)) inline

namespace
{
constexpr double gainRate = 0.005, indexRate = 0.001, mixRate = 0.0005;

// A smoothed index as a table entry, as the path takes it: within the
// tables in any case.
inline int entryOf (double index) noexcept
{
    return std::clamp ((int) index, 0, LorimetTables::numEntries - 1);
}

LORIMET_WIDE_INLINE __m256d roundToFloat (__m256d v) noexcept
{
    return _mm256_cvtps_pd (_mm256_cvtpd_ps (v));
}

/** Lanes 0 and 1 from a, 2 and 3 from b. */
LORIMET_WIDE_INLINE __m256d halves (__m128d a, __m128d b) noexcept
{
    return _mm256_insertf128_pd (_mm256_castpd128_pd256 (a), b, 1);
}

LORIMET_WIDE_INLINE __m128d lower (__m256d v) noexcept { return _mm256_castpd256_pd128 (v); }
LORIMET_WIDE_INLINE __m128d upper (__m256d v) noexcept { return _mm256_extractf128_pd (v, 1); }

/** One section in each lane, as the path's low-pass sections: k holds g,
    a2, a1, b1. */
LORIMET_WIDE_INLINE __m256d lowpassSection (__m256d v, const __m256d* k, __m256d& w1, __m256d& w2) noexcept
{
    const auto feedback = _mm256_fmadd_pd (k[2], w1, _mm256_mul_pd (k[1], w2));
    const auto feedforward = _mm256_fmadd_pd (k[3], w1, w2);
    const auto w = _mm256_fmsub_pd (k[0], v, feedback);
    w2 = w1;
    w1 = roundToFloat (w);
    return _mm256_add_pd (w, feedforward);
}

/** One section in each lane, as the path's high-pass sections: k holds
    b1, a1, a2 (the input already scaled by g). */
LORIMET_WIDE_INLINE __m256d highpassSection (__m256d v, const __m256d* k, __m256d& w1, __m256d& w2) noexcept
{
    const auto feedback = _mm256_fmadd_pd (k[1], w1, _mm256_mul_pd (k[2], w2));
    const auto feedforward = _mm256_fmadd_pd (k[0], w1, w2);
    const auto w = _mm256_sub_pd (v, feedback);
    w2 = w1;
    w1 = roundToFloat (w);
    return _mm256_add_pd (w, feedforward);
}

/** The coefficients of a pass: per lane pair, count values of one table
    entry from its offset. */
template <typename Entry>
LORIMET_WIDE_INLINE void loadPass (__m256d* k, int count, const Entry* table, const int (&front)[2], int frontOffset, const int (&back)[2], int backOffset) noexcept
{
    for (int i = 0; i < count; ++i)
        k[i] = _mm256_setr_pd (table[front[0]][(size_t) (frontOffset + i)], table[front[1]][(size_t) (frontOffset + i)], table[back[0]][(size_t) (backOffset + i)], table[back[1]][(size_t) (backOffset + i)]);
}

/** The lanes of every state that a round leaves alone where its stage has no sample. */
LORIMET_WIDE_INLINE void keepInactive (__m256d& state, __m256d before, __m256d active) noexcept
{
    state = _mm256_blendv_pd (before, state, active);
}
} // namespace

bool LorimetWideRun::isAvailable() noexcept
{
    return processorHasAvx2AndFma();
}

LORIMET_WIDE void LorimetWideRun::run() noexcept
{
    const auto& lowpassTable = tables->lowpass;
    const auto& highpassTable = tables->highpass;
    const auto N = numSamples;
    const auto second = numChannels > 1 ? 1 : 0; // the channel of lane 1
    float* x[2] = { samples[0], samples[second] };

    // The smoothed values per lane, and whether they have reached their targets.
    double gains[2] = { gain[0], gain[second] }, lowpassIndices[2] = { lowpassIndex[0], lowpassIndex[second] }, highpassIndices[2] = { highpassIndex[0], highpassIndex[second] };
    const double gainTargets[2] = { gainTarget[0], gainTarget[second] }, lowpassTargets[2] = { lowpassTarget[0], lowpassTarget[second] }, highpassTargets[2] = { highpassTarget[0], highpassTarget[second] };
    const auto gainSettled = gains[0] == gainTargets[0] && gains[1] == gainTargets[1];
    const auto lowpassSettled = lowpassIndices[0] == lowpassTargets[0] && lowpassIndices[1] == lowpassTargets[1];
    const auto highpassSettled = highpassIndices[0] == highpassTargets[0] && highpassIndices[1] == highpassTargets[1];
    auto smoothedMix = mix;

    // Entries: of the sample each half works on.
    int lowpassFront[2] = { entryOf (lowpassIndices[0]), entryOf (lowpassIndices[1]) }, lowpassBack[2] = { lowpassFront[0], lowpassFront[1] };
    int highpassFront[2] = { entryOf (highpassIndices[0]), entryOf (highpassIndices[1]) }, highpassBack[2] = { highpassFront[0], highpassFront[1] };
    __m256d lowpassA[4], lowpassB[4], highpassA[3], highpassB[3];
    auto highpassGain = _mm256_set1_pd (1.0);

    // The entries a filter's coefficients were last loaded for: whether
    // they are to be loaded again, noted as loaded.
    int loadedLowpass[4] = { -1, -1, -1, -1 }, loadedHighpass[4] = { -1, -1, -1, -1 };
    const auto changed = [] (int (&loaded)[4], const int (&front)[2], const int (&back)[2])
    {
        const int wanted[4] = { front[0], front[1], back[0], back[1] };

        if (std::equal (wanted, wanted + 4, loaded))
            return false;

        std::copy (wanted, wanted + 4, loaded);
        return true;
    };
    const auto loadLowpass = [&]() LORIMET_WIDE
    {
        if (! changed (loadedLowpass, lowpassFront, lowpassBack))
            return;

        loadPass (lowpassA, 4, lowpassTable.data(), lowpassFront, 0, lowpassBack, 8);
        loadPass (lowpassB, 4, lowpassTable.data(), lowpassFront, 4, lowpassBack, 12);
    };
    const auto loadHighpass = [&]() LORIMET_WIDE
    {
        if (! changed (loadedHighpass, highpassFront, highpassBack))
            return;

        highpassGain = _mm256_setr_pd (highpassTable[(size_t) highpassFront[0]][0], highpassTable[(size_t) highpassFront[1]][0], 1.0, 1.0);
        loadPass (highpassA, 3, highpassTable.data(), highpassFront, 1, highpassBack, 7);
        loadPass (highpassB, 3, highpassTable.data(), highpassFront, 4, highpassBack, 10);
    };
    loadLowpass();
    loadHighpass();

    // States: lanes 0 and 1 the first half's section, 2 and 3 the second's.
    const auto states = [&] (const float (*s)[4][2], int first, int which) LORIMET_WIDE
    { return _mm256_setr_pd (s[0][first][which], s[second][first][which], s[0][first + 2][which], s[second][first + 2][which]); };
    auto lowpassW1A = states (lowpass, 0, 0), lowpassW2A = states (lowpass, 0, 1), lowpassW1B = states (lowpass, 1, 0), lowpassW2B = states (lowpass, 1, 1);
    auto highpassW1A = states (highpass, 0, 0), highpassW2A = states (highpass, 0, 1), highpassW1B = states (highpass, 1, 0), highpassW2B = states (highpass, 1, 1);
    __m256d tails[4];

    for (int k = 0; k < 4; ++k)
        tails[k] = _mm256_setr_pd (tail[0][k], tail[second][k], tail[0][4 + k], tail[second][4 + k]);

    const auto rate = _mm256_setr_pd (tailRate[0], tailRate[second], tailRate[0], tailRate[second]);
    const auto keep = _mm256_sub_pd (_mm256_set1_pd (1.0), rate);
    const auto rejects = _mm_castsi128_pd (_mm_set_epi64x (reject[second] ? -1 : 0, reject[0] ? -1 : 0));
    const auto scale = _mm256_setr_pd (1.0, 1.0, 256.0, 256.0);

    // What each half leaves for the next, and the outputs the later ones
    // take from further back: u, the low-pass's and high-pass's outputs.
    auto lowpassMiddle = _mm_setzero_pd(), highpassMiddle = lowpassMiddle, tailMiddle = lowpassMiddle;
    auto u1 = lowpassMiddle, u2 = lowpassMiddle;
    auto lowpassOut2 = lowpassMiddle, lowpassOut3 = lowpassMiddle, lowpassOut4 = lowpassMiddle;
    auto highpassOut4 = lowpassMiddle, highpassOut5 = lowpassMiddle;

    // Round r: the low-pass halves take samples r and r − 1, the high-pass
    // halves r − 2 and r − 3, the tail's r − 4 and r − 5.
    // Rounds at the block's ends, where some stages have no sample, keep
    // those stages' states; the others run without a check.
    // Where no channel rejects, the reject mode's values are not carried
    // along, which leaves their registers to the states.
    const auto stereo = numChannels > 1;
    const auto round = [&](auto edgeRound, auto rejectRound, int r) LORIMET_WIDE __attribute__ ((always_inline))
    {
        constexpr bool edge = decltype (edgeRound)::value, anyReject = decltype (rejectRound)::value;
        auto u = _mm_setzero_pd();

        if (! edge || r < N)
        {
            if (! gainSettled)
                for (int c = 0; c < 2; ++c)
                    gains[c] = smoothingStep (gains[c], gainTargets[c], gainRate);

            if (! lowpassSettled)
            {
                for (int c = 0; c < 2; ++c)
                {
                    lowpassIndices[c] = smoothingStep (lowpassIndices[c], lowpassTargets[c], indexRate);
                    lowpassFront[c] = entryOf ((float) lowpassIndices[c]);
                }
            }

            // A single-precision product: exact in double, then rounded.
            const auto input = _mm_setr_pd (x[0][r], x[1][r]);
            u = _mm_cvtps_pd (_mm_cvtpd_ps (_mm_mul_pd (_mm_setr_pd (gains[0], gains[1]), input)));
        }

        if (! highpassSettled && (! edge || (r >= 2 && r - 2 < N)))
        {
            for (int c = 0; c < 2; ++c)
            {
                highpassIndices[c] = smoothingStep (highpassIndices[c], highpassTargets[c], indexRate);
                highpassFront[c] = entryOf ((float) highpassIndices[c]);
            }
        }

        if (! lowpassSettled)
            loadLowpass();

        if (! highpassSettled)
            loadHighpass();

        // The states before the round, for the stages without a sample.
        [[maybe_unused]] __m256d before[12];

        if constexpr (edge)
        {
            const __m256d states[12] = { lowpassW1A, lowpassW2A, lowpassW1B, lowpassW2B, highpassW1A, highpassW2A, highpassW1B, highpassW2B, tails[0], tails[1], tails[2], tails[3] };
            std::copy (std::begin (states), std::end (states), before);
        }

        // The low-pass: sections 1 and 2 on sample r, 3 and 4 on r − 1.
        auto v = lowpassSection (halves (u, lowpassMiddle), lowpassA, lowpassW1A, lowpassW2A);
        v = _mm256_mul_pd (scale, lowpassSection (v, lowpassB, lowpassW1B, lowpassW2B));

        // The high-pass: sections 1 and 2 on sample r − 2 (from u in reject
        // mode, else from the low-pass), 3 and 4 on r − 3.
        const auto highpassInput = anyReject ? _mm_blendv_pd (lowpassOut2, u2, rejects) : lowpassOut2;
        auto h = highpassSection (_mm256_mul_pd (highpassGain, halves (highpassInput, highpassMiddle)), highpassA, highpassW1A, highpassW2A);
        h = highpassSection (h, highpassB, highpassW1B, highpassW2B);

        // The tail: steps 1 to 4 on sample r − 4 (the low-pass's output in
        // reject mode, else the high-pass's), 5 to 8 on r − 5.
        auto t = halves (anyReject ? _mm_blendv_pd (highpassOut4, lowpassOut4, rejects) : highpassOut4, tailMiddle);

        for (auto& step : tails)
            t = step = _mm256_fmadd_pd (t, rate, _mm256_mul_pd (step, keep));

        if constexpr (edge)
        {
            const auto lanes = [N, r] (int stage) LORIMET_WIDE
            {
                const auto front = r >= stage && r - stage < N, back = r >= stage + 1 && r - stage - 1 < N;
                return _mm256_castsi256_pd (_mm256_setr_epi64x (front ? -1 : 0, front ? -1 : 0, back ? -1 : 0, back ? -1 : 0));
            };
            const auto lowpassActive = lanes (0), highpassActive = lanes (2), tailActive = lanes (4);
            keepInactive (lowpassW1A, before[0], lowpassActive);
            keepInactive (lowpassW2A, before[1], lowpassActive);
            keepInactive (lowpassW1B, before[2], lowpassActive);
            keepInactive (lowpassW2B, before[3], lowpassActive);
            keepInactive (highpassW1A, before[4], highpassActive);
            keepInactive (highpassW2A, before[5], highpassActive);
            keepInactive (highpassW1B, before[6], highpassActive);
            keepInactive (highpassW2B, before[7], highpassActive);

            for (int k = 0; k < 4; ++k)
                keepInactive (tails[k], before[8 + k], tailActive);
        }

        // Sample r − 5 out, with the mix.
        if (! edge || r >= 5)
        {
            const auto n = r - 5;
            const auto wet = anyReject ? _mm_add_pd (upper (t), _mm_and_pd (rejects, highpassOut5)) : upper (t);

            if (smoothedMix != mixTarget)
                smoothedMix = smoothingStep (smoothedMix, mixTarget, mixRate);

            const auto m = (float) smoothedMix;
            const auto wetLeft = (float) _mm_cvtsd_f64 (wet);
            const auto wetRight = (float) _mm_cvtsd_f64 (_mm_unpackhi_pd (wet, wet));
            x[0][n] = (1.0f - m) * x[0][n] + wetLeft * m;

            if (stereo)
                x[1][n] = (1.0f - m) * x[1][n] + wetRight * m;
        }

        // Along the pipeline.
        if constexpr (anyReject)
        {
            lowpassOut4 = lowpassOut3;
            lowpassOut3 = lowpassOut2;
            u2 = u1;
            u1 = u;
            highpassOut5 = highpassOut4;
        }

        lowpassMiddle = lower (v);
        lowpassOut2 = upper (v);
        highpassMiddle = lower (h);
        highpassOut4 = upper (h);
        tailMiddle = lower (t);

        for (int c = 0; c < 2; ++c)
        {
            lowpassBack[c] = lowpassFront[c];
            highpassBack[c] = highpassFront[c];
        }
    };

    const auto rounds = [&](auto rejectRound) LORIMET_WIDE __attribute__ ((always_inline))
    {
        int r = 0;

        for (; r < std::min (5, N); ++r)
            round (std::true_type {}, rejectRound, r);

        for (; r < N; ++r)
            round (std::false_type {}, rejectRound, r);

        for (; r < N + 5; ++r)
            round (std::true_type {}, rejectRound, r);
    };

    if (reject[0] || reject[second])
        rounds (std::true_type {});
    else
        rounds (std::false_type {});

    // What the block leaves, per channel.
    alignas (32) double lanes[4];

    const auto store = [&] (float (*s)[4][2], int first, int which, __m256d v) LORIMET_WIDE
    {
        _mm256_store_pd (lanes, v);

        for (int c = 0; c < numChannels; ++c)
        {
            s[c][first][which] = (float) lanes[c];
            s[c][first + 2][which] = (float) lanes[2 + c];
        }
    };
    store (lowpass, 0, 0, lowpassW1A);
    store (lowpass, 0, 1, lowpassW2A);
    store (lowpass, 1, 0, lowpassW1B);
    store (lowpass, 1, 1, lowpassW2B);
    store (highpass, 0, 0, highpassW1A);
    store (highpass, 0, 1, highpassW2A);
    store (highpass, 1, 0, highpassW1B);
    store (highpass, 1, 1, highpassW2B);

    for (int k = 0; k < 4; ++k)
    {
        _mm256_store_pd (lanes, tails[k]);

        for (int c = 0; c < numChannels; ++c)
        {
            tail[c][k] = lanes[c];
            tail[c][4 + k] = lanes[2 + c];
        }
    }

    for (int c = 0; c < numChannels; ++c)
    {
        gain[c] = gains[c];
        lowpassIndex[c] = lowpassIndices[c];
        highpassIndex[c] = highpassIndices[c];
    }

    mix = smoothedMix;
}

#else

bool LorimetWideRun::isAvailable() noexcept
{
    return false;
}

void LorimetWideRun::run() noexcept
{
}

#endif
