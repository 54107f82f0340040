// Built with -fno-math-errno (see CMakeLists.txt), so that square roots
// become the processor's instructions; never with fast-math.

#include "PhaseVocoderMath.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__GNUC__)
    #define PHASE_VOCODER_VECTOR_LANES 1
#else
    #define PHASE_VOCODER_VECTOR_LANES 0
#endif

namespace PhaseVocoderMath
{
namespace
{
    // Polynomial coefficients, fitted at Chebyshev nodes of z = t² (errors
    // before rounding: arctangent 3e-8 rad, sine 1e-8, cosine 2e-10).
    constexpr float atanC0 = -3.333328656e-01f, atanC1 = 1.999123774e-01f, atanC2 = -1.402414284e-01f, atanC3 = 8.520492037e-02f;
    constexpr float sinC0 = -1.666666466e-01f, sinC1 = 8.332748271e-03f, sinC2 = -1.958789088e-04f;
    constexpr float cosC0 = -4.999999997e-01f, cosC1 = 4.166665064e-02f, cosC2 = -1.388758915e-03f, cosC3 = 2.446378822e-05f;

    constexpr float tanEighthPi = 0.414213562f;
    constexpr float quarterPi = 0.785398163f;

    // π/2 and 2π in two parts, the first with few enough bits that its
    // products with the quadrant or turn counts met here are exact.
    constexpr float halfPiHigh = 1.5703125f, halfPiLow = 4.83826794897e-4f;
    constexpr float twoPiHigh = 6.28125f, twoPiLow = 1.93530717959e-3f;

    // Adding and subtracting 1.5 × 2^23 rounds to the nearest integer (ties to
    // even) for |x| < 2^22, which covers every count computed here.
    constexpr float roundingMagic = 12582912.0f;

    // The frequency step takes 2π/overlap rounded to single precision as the
    // expected advance per bin and hop; overlaps being powers of two, that
    // constant lies above 2π/overlap by 2/overlap times this excess of π as
    // a float over π.
    constexpr float piExcess = 8.74227765734758e-8f;

    //==============================================================================
    // One lane: plain floats, with the same bit operations as the vectors.
    inline uint32_t bitsOf (float x) noexcept
    {
        uint32_t u;
        std::memcpy (&u, &x, sizeof (u));
        return u;
    }

    inline float floatOf (uint32_t u) noexcept
    {
        float x;
        std::memcpy (&x, &u, sizeof (x));
        return x;
    }

    inline uint32_t lessThan (float a, float b) noexcept { return a < b ? ~0u : 0u; }
    inline float toFloat (uint32_t u) noexcept { return (float) (int32_t) u; }
    inline float squareRoot (float x) noexcept { return std::sqrt (x); }
    inline uint32_t toCount (float x) noexcept { return (uint32_t) (int32_t) x; }

    struct ScalarLanes
    {
        using V = float;
        using U = uint32_t;
        static constexpr int width = 1;

        static V load (const float* p) noexcept { return *p; }
        static void store (float* p, V v) noexcept { *p = v; }
        static void loadPairs (const float* p, V& re, V& im) noexcept { re = p[0], im = p[1]; }
        static void storePairs (float* p, V re, V im) noexcept { p[0] = re, p[1] = im; }
        static V lanes() noexcept { return 0.0f; }
        static U laneIndices() noexcept { return 0u; }
    };

#if PHASE_VOCODER_VECTOR_LANES
    using VecF = float __attribute__ ((vector_size (16)));
    using VecU = uint32_t __attribute__ ((vector_size (16)));

    inline VecU bitsOf (VecF x) noexcept { return (VecU) x; }
    inline VecF floatOf (VecU u) noexcept { return (VecF) u; }
    inline VecU lessThan (VecF a, VecF b) noexcept { return (VecU) (a < b); }
    inline VecU toCount (VecF x) noexcept { return (VecU) __builtin_convertvector(x, __attribute__ ((vector_size (16))) int32_t); }

    inline VecF toFloat (VecU u) noexcept
    {
        using VecI = int32_t __attribute__ ((vector_size (16)));
        return __builtin_convertvector((VecI) u, VecF);
    }

    inline VecF squareRoot (VecF x) noexcept
    {
        VecF r;

        for (int i = 0; i < 4; ++i)
            r[i] = std::sqrt (x[i]);

        return r;
    }

    struct VectorLanes
    {
        using V = VecF;
        using U = VecU;
        static constexpr int width = 4;

        static V load (const float* p) noexcept
        {
            V v;
            std::memcpy (&v, p, sizeof (v));
            return v;
        }

        static void store (float* p, V v) noexcept { std::memcpy (p, &v, sizeof (v)); }

        static void loadPairs (const float* p, V& re, V& im) noexcept
        {
            const auto a = load (p), b = load (p + 4);
            re = __builtin_shufflevector (a, b, 0, 2, 4, 6);
            im = __builtin_shufflevector (a, b, 1, 3, 5, 7);
        }

        static void storePairs (float* p, V re, V im) noexcept
        {
            store (p, __builtin_shufflevector (re, im, 0, 4, 1, 5));
            store (p + 4, __builtin_shufflevector (re, im, 2, 6, 3, 7));
        }

        static V lanes() noexcept { return V { 0.0f, 1.0f, 2.0f, 3.0f }; }
        static U laneIndices() noexcept { return U { 0, 1, 2, 3 }; }
    };
#endif

    //==============================================================================
    // The approximations, for one lane or four.
    template <typename V>
    inline V splat (float x) noexcept
    {
        return V {} + x;
    }

    template <typename V, typename U>
    inline V choose (U mask, V a, V b) noexcept
    {
        return floatOf ((mask & bitsOf (a)) | (~mask & bitsOf (b)));
    }

    // The unsigned lanes that go with the float lanes V.
    template <typename V>
    using Bits = std::decay_t<decltype (bitsOf (V {}))>;

    template <typename V>
    inline V roundToInteger (V x) noexcept
    {
        return (x + roundingMagic) - roundingMagic;
    }

    template <typename V>
    inline V atan2Lanes (V y, V x) noexcept
    {
        const auto signX = bitsOf (x) & 0x80000000u, signY = bitsOf (y) & 0x80000000u;
        const auto ax = floatOf (bitsOf (x) ^ signX), ay = floatOf (bitsOf (y) ^ signY);
        const auto yLarger = lessThan (ax, ay);
        const auto larger = choose (yLarger, ay, ax), smaller = choose (yLarger, ax, ay);

        // 0 / FLT_MIN is 0: the angle of the origin is 0 (or π by the signs).
        const auto a = smaller / choose (lessThan (larger, splat<V> (FLT_MIN)), splat<V> (FLT_MIN), larger);

        // Above tan (π/8), atan a = π/4 + atan ((a − 1)/(a + 1)).
        const auto reduced = lessThan (splat<V> (tanEighthPi), a);
        const auto t = choose (reduced, (a - 1.0f) / (a + 1.0f), a);
        const auto z = t * t;
        auto r = t + t * z * (atanC0 + z * (atanC1 + z * (atanC2 + z * atanC3)));

        r = choose (reduced, r + quarterPi, r);
        r = choose (yLarger, halfPi - r, r);
        r = choose (Bits<V> {} - (signX >> 31), pi - r, r);
        return floatOf (bitsOf (r) | signY);
    }

    template <typename V>
    inline V wrapLanes (V w) noexcept
    {
        const auto turns = roundToInteger (w * (1.0f / twoPi));
        return (w - turns * twoPiHigh) - turns * twoPiLow;
    }

    template <typename V>
    inline void sinCosLanes (V w, V& sine, V& cosine) noexcept
    {
        const auto quadrants = roundToInteger (w * (1.0f / halfPi));
        const auto r = (w - quadrants * halfPiHigh) - quadrants * halfPiLow;
        const auto z = r * r;
        const auto s = r + r * z * (sinC0 + z * (sinC1 + z * sinC2));
        const auto c = 1.0f + z * (cosC0 + z * (cosC1 + z * (cosC2 + z * cosC3)));

        // Quadrant q: odd ones swap sine and cosine; q & 2 turns the sine's
        // sign, (q + 1) & 2 the cosine's.
        const auto q = toCount (quadrants);
        const auto swap = Bits<V> {} - (q & 1u);
        sine = floatOf (bitsOf (choose (swap, c, s)) ^ ((q & 2u) << 30));
        cosine = floatOf (bitsOf (choose (swap, s, c)) ^ (((q + 1u) & 2u) << 30));
    }

    //==============================================================================
    // The array kernels, for one lane or four at a time.
    template <typename L>
    void polarKernel (const float* packed, int n, float* magnitudes, float* phases) noexcept
    {
        for (int k = 0; k < n; k += L::width)
        {
            typename L::V re, im;
            L::loadPairs (packed + 2 * k, re, im);
            L::store (magnitudes + k, squareRoot (re * re + im * im));
            L::store (phases + k, atan2Lanes (im, re));
        }

        // Words 0 and 1 are the DC and Nyquist values, not a bin.
        magnitudes[0] = 0.0f;
        phases[0] = 0.0f;
    }

    template <typename L>
    void frequencyKernel (const float* phases, float* lastPhases, int n, int hop, float binWidth, float* trueFrequencies) noexcept
    {
        // overlap frames of 2n samples, hop apart; a power of two.
        const auto overlap = hop > 0 && hop < 2 * n ? 2 * n / hop : 1;
        const auto cycle = (uint32_t) overlap - 1u;
        const auto step = twoPi / (float) overlap;
        const auto stepExcess = piExcess * 2.0f / (float) overlap;
        const auto spread = (float) overlap * 0.5f;

        // Bin k + lane lies (k + lane) mod overlap steps into its turn. k
        // being a multiple of the lane count, that is the lane's own part
        // plus one for every lane, and likewise for the whole turns.
        const auto laneMask = ~(uint32_t) (L::width - 1);
        const auto laneTurns = toFloat (L::laneIndices() & cycle);
        const auto laneWholeTurns = L::lanes() - laneTurns;

        for (int k = 0; k < n; k += L::width)
        {
            const auto phase = L::load (phases + k);
            const auto advance = phase - L::load (lastPhases + k);
            L::store (lastPhases + k, phase);

            // The expected advance k·step taken modulo 2π exactly: (k mod
            // overlap) steps, and the constant's excess over the whole turns.
            const auto withinTurn = laneTurns + (float) ((uint32_t) k & cycle & laneMask);
            const auto wholeTurns = laneWholeTurns + (float) ((uint32_t) k & ~cycle);
            const auto x = (advance - withinTurn * step) - wholeTurns * stepExcess;

            // The deviation from the bin's centre, in (−1, 1] half turns.
            const auto y = x / pi;
            const auto deviation = y - 2.0f * roundToInteger (y * 0.5f);
            L::store (trueFrequencies + k, (L::lanes() + (float) k + spread * deviation) * binWidth);
        }

        trueFrequencies[0] = 0.0f;
    }

    template <typename L>
    void synthesisKernel (const float* dry, const float* targetMagnitudes, const float* targetFrequencies, const float* targetPhases, float* accumulators, int n, float phasePerHz, float wet, float dryGain, bool reset, float* out, float* power) noexcept
    {
        for (int b = 0; b < n; b += L::width)
        {
            auto w = reset ? L::load (targetPhases + b) : L::load (accumulators + b) + L::load (targetFrequencies + b) * phasePerHz;
            w = wrapLanes (w);
            L::store (accumulators + b, w);

            typename L::V s, c, dryRe, dryIm;
            sinCosLanes (w, s, c);
            L::loadPairs (dry + 2 * b, dryRe, dryIm);

            const auto amplitude = L::load (targetMagnitudes + b) * wet;
            const auto re = c * amplitude + dryRe * dryGain;
            const auto im = s * amplitude + dryIm * dryGain;
            L::storePairs (out + 2 * b, re, im);
            L::store (power + b, re * re + im * im);
        }
    }

    template <typename L>
    constexpr Kernels kernelsOf() noexcept
    {
        return { polarKernel<L>, frequencyKernel<L>, synthesisKernel<L> };
    }

    constexpr Kernels scalar = kernelsOf<ScalarLanes>();

#if PHASE_VOCODER_VECTOR_LANES
    constexpr Kernels vector = kernelsOf<VectorLanes>();
#endif
} // namespace

//==============================================================================
float atan2 (float y, float x) noexcept
{
    return atan2Lanes (y, x);
}

void sinCos (float w, float& sine, float& cosine) noexcept
{
    sinCosLanes (w, sine, cosine);
}

float wrapPhase (float w) noexcept
{
    return wrapLanes (w);
}

const Kernels& scalarKernels() noexcept
{
    return scalar;
}

const Kernels& kernels() noexcept
{
#if PHASE_VOCODER_VECTOR_LANES
    return vector;
#else
    return scalar;
#endif
}

bool isVectorised() noexcept
{
    return PHASE_VOCODER_VECTOR_LANES != 0;
}
} // namespace PhaseVocoderMath
