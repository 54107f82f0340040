// The filter kernel of the resonant filter bank, included once per
// instruction set by KelvaneKernels.cpp with KELVANE_KERNEL_NAMESPACE,
// KELVANE_TARGET and KELVANE_LANES (8 or 16 entries to a vector) defined.
// It uses nothing but the compilers' vector types, so that no function of
// another header is built for a wider set.

namespace KELVANE_KERNEL_NAMESPACE
{
constexpr int lanes = KELVANE_LANES;
using Vector = float __attribute__ ((vector_size (4 * KELVANE_LANES)));
using Mask = int __attribute__ ((vector_size (4 * KELVANE_LANES)));

#define KELVANE_INLINE KELVANE_TARGET __attribute__ ((always_inline)) inline

KELVANE_INLINE Vector load (const float* p)
{
    Vector v;
    __builtin_memcpy (&v, p, sizeof (v));
    return v;
}

KELVANE_INLINE void store (float* p, Vector v)
{
    __builtin_memcpy (p, &v, sizeof (v));
}

KELVANE_INLINE Vector splat (float x)
{
    return Vector {} + x;
}

KELVANE_INLINE Vector minimum (Vector a, Vector b)
{
    return a < b ? a : b;
}

KELVANE_INLINE Vector maximum (Vector a, Vector b)
{
    return a > b ? a : b;
}

KELVANE_INLINE Vector magnitude (Vector a)
{
    return (Vector) ((Mask) a & 0x7fffffff);
}

// The sums of neighbouring lanes, a's first, then b's.
KELVANE_INLINE Vector pairSums (Vector a, Vector b)
{
#if KELVANE_LANES == 16
    return __builtin_shufflevector (a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30)
           + __builtin_shufflevector (a, b, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
#else
    return __builtin_shufflevector (a, b, 0, 2, 4, 6, 8, 10, 12, 14) + __builtin_shufflevector (a, b, 1, 3, 5, 7, 9, 11, 13, 15);
#endif
}

// Stores the lane sum of each of eight vectors, in order.
KELVANE_INLINE void storeLaneSums (float* out, const Vector* a)
{
    auto sums = pairSums (pairSums (pairSums (a[0], a[1]), pairSums (a[2], a[3])),
                          pairSums (pairSums (a[4], a[5]), pairSums (a[6], a[7])));
#if KELVANE_LANES == 16
    sums = pairSums (sums, sums);
#endif
    __builtin_memcpy (out, &sums, 8 * sizeof (float));
}

constexpr float smoothingRate = 0.0005f;

/** Whether one smoothing step would still move an input gain or a damping. */
KELVANE_TARGET bool needsSmoothing (const KelvaneKernelState& s)
{
    const auto gt = splat (s.inputGainTarget);
    const auto qt = splat (s.dampingTarget);
    const auto rate = splat (smoothingRate);
    Mask moved {};

    for (int v = 0; v < s.numEntries / lanes; ++v)
    {
        const auto g = load (s.inputGains + lanes * v);
        const auto q = load (s.dampings + lanes * v);
        moved |= (g + (gt - g) * rate != g) | (q + (qt - q) * rate != q);
    }

    for (int i = 0; i < lanes; ++i)
        if (moved[i] != 0)
            return true;

    return false;
}

/** numSamples samples of `group` filter vectors from firstVector on, their
    outputs into the workspace.

    The four steps of the filter, high = g x − s, band += k high, low += k
    band, s = q band + low, are run in an equal form whose chain from one
    sample to the next is two steps long instead of four: band = (band +
    k g x) − k s and s = (q + k) band + low, with low and high off the
    chain. The vectors of a group run side by side so that their chains
    overlap. */
template <int type, bool smoothing, int group>
KELVANE_INLINE void runGroup (const KelvaneKernelState& s, const float* inputs, int firstVector, int numSamples)
{
    const auto numVectors = s.numEntries / lanes;
    const auto gt = splat (s.inputGainTarget);
    const auto qt = splat (s.dampingTarget);
    const auto rate = splat (smoothingRate);
    Vector band[group], low[group], feedback[group], gain[group], damping[group], k[group], limit[group], sum[group];

    for (int i = 0; i < group; ++i)
    {
        const auto offset = lanes * (firstVector + i);
        band[i] = load (s.bandState + offset);
        low[i] = load (s.lowState + offset);
        feedback[i] = load (s.feedbackSum + offset);
        gain[i] = load (s.inputGains + offset);
        damping[i] = load (s.dampings + offset);
        k[i] = load (s.coefficients + offset);
        limit[i] = load (s.dampingLimits + offset);
        sum[i] = minimum (damping[i], limit[i]) + k[i];
    }

    for (int t = 0; t < numSamples; ++t)
    {
        const auto x = load (inputs + KelvaneKernelState::inputLanes * t);
        auto* out = s.workspace + lanes * (t * numVectors + firstVector);

        for (int i = 0; i < group; ++i)
        {
            if constexpr (smoothing)
            {
                gain[i] += (gt - gain[i]) * rate;
                damping[i] += (qt - damping[i]) * rate;
                sum[i] = minimum (damping[i], limit[i]) + k[i];
            }

            const auto drive = gain[i] * x;
            const auto high = drive - feedback[i];
            band[i] = (band[i] + k[i] * drive) - k[i] * feedback[i];
            feedback[i] = sum[i] * band[i] + low[i];
            low[i] = k[i] * band[i] + low[i];
            store (out + lanes * i, type == 0 ? low[i] : (type == 1 ? band[i] : high));
        }
    }

    for (int i = 0; i < group; ++i)
    {
        const auto offset = lanes * (firstVector + i);
        store (s.bandState + offset, band[i]);
        store (s.lowState + offset, low[i]);
        store (s.feedbackSum + offset, feedback[i]);
        store (s.inputGains + offset, gain[i]);
        store (s.dampings + offset, damping[i]);
    }
}

/** numSamples (at most KelvaneKernelState::chunkSize) samples of every filter
    vector, then the first `slots` slot sums of each sample. */
template <int type, int slots, bool smoothing>
KELVANE_TARGET void runFilters (const KelvaneKernelState& s, const float* inputs, float* sums, int numSamples)
{
    constexpr int group = 4;
    const auto numVectors = s.numEntries / lanes;
    const float* outputs = s.workspace;
    int v = 0;

    for (; v + group <= numVectors; v += group)
        runGroup<type, smoothing, group> (s, inputs, v, numSamples);

    switch (numVectors - v)
    {
        case 3:
            runGroup<type, smoothing, 3> (s, inputs, v, numSamples);
            break;
        case 2:
            runGroup<type, smoothing, 2> (s, inputs, v, numSamples);
            break;
        case 1:
            runGroup<type, smoothing, 1> (s, inputs, v, numSamples);
            break;
        default:
            break;
    }

    // The peaks of the outputs, four vectors side by side so that their
    // chains of comparisons overlap.
    for (v = 0; v < numVectors; v += 4)
    {
        const auto count = numVectors - v < 4 ? numVectors - v : 4;
        Vector peaks[4] = {};

        for (int i = 0; i < count; ++i)
            peaks[i] = load (s.peaks + lanes * (v + i));

        for (int t = 0; t < numSamples; ++t)
            for (int i = 0; i < 4; ++i)
                peaks[i] = maximum (peaks[i], magnitude (load (outputs + lanes * (t * numVectors + (v + i < numVectors ? v + i : v)))));

        for (int i = 0; i < count; ++i)
            store (s.peaks + lanes * (v + i), peaks[i]);
    }

    // The slot sums: the entries are the lanes, summed across at the end.
    for (int t = 0; t < numSamples; ++t)
    {
        Vector accumulators[8] = {};
        const auto* y = outputs + lanes * t * numVectors;

        for (int v = 0; v < numVectors; ++v)
        {
            const auto entries = load (y + lanes * v);

            for (int slot = 0; slot < slots; ++slot)
                accumulators[slot] += entries * load (s.pans + slot * s.panStride + lanes * v);
        }

        storeLaneSums (sums + 8 * t, accumulators);
    }
}

template <int type, int slots>
KelvaneKernelFunction withSmoothing (bool smoothing)
{
    return smoothing ? &runFilters<type, slots, true> : &runFilters<type, slots, false>;
}

template <int type>
KelvaneKernelFunction withSlots (int slots, bool smoothing)
{
    switch (slots)
    {
        case 2:
            return withSmoothing<type, 2> (smoothing);
        case 4:
            return withSmoothing<type, 4> (smoothing);
        case 5:
            return withSmoothing<type, 5> (smoothing);
        default:
            return withSmoothing<type, 8> (smoothing);
    }
}

/** The kernel of a filter type (0 low-pass, 1 band-pass, 2 high-pass), a
    count of slot sums (2, 4, 5 or 8) and with or without smoothing. */
inline KelvaneKernelFunction select (int type, int slots, bool smoothing)
{
    return type == 0 ? withSlots<0> (slots, smoothing) : (type == 1 ? withSlots<1> (slots, smoothing) : withSlots<2> (slots, smoothing));
}

#undef KELVANE_INLINE
} // namespace KELVANE_KERNEL_NAMESPACE
