// The voice kernels' body, included by GlaskorVoiceKernels.cpp once per
// instruction set (no include guard). Before each inclusion it defines
// GLASKOR_KERNEL_NAMESPACE, GLASKOR_KERNEL_WIDTH (4 or 8 floats) and
// GLASKOR_KERNEL_TARGET (a function attribute, possibly empty).

namespace GLASKOR_KERNEL_NAMESPACE
{
constexpr int W = GLASKOR_KERNEL_WIDTH;

// Chunks that a contiguous run reads before adding them into the rows, so
// that each row's gains serve several.
constexpr int unroll = 4;

// How far ahead of a contiguous run its frames are asked for, in floats:
// a run's first lines are mostly not yet in the nearer caches.
constexpr int prefetchAhead = 256;

typedef float vf __attribute__ ((vector_size (4 * W)));
typedef int vi __attribute__ ((vector_size (4 * W)));
typedef float vfu __attribute__ ((vector_size (4 * W), aligned (4), may_alias));
typedef float v4 __attribute__ ((vector_size (16)));
typedef float v4u __attribute__ ((vector_size (16), aligned (4), may_alias));

#define GLASKOR_LOAD(p) (*reinterpret_cast<const vfu*> (p))
#define GLASKOR_STORE(p, v) (*reinterpret_cast<vfu*> (p) = (v))
#define GLASKOR_LOAD4(p) (*reinterpret_cast<const v4u*> (p))

#if GLASKOR_KERNEL_WIDTH == 8
    // Within 128-bit halves: lanes hold samples 0, 1, 4, 5, 2, 3, 6, 7.
    #define GLASKOR_EVEN(a, b) __builtin_shufflevector (a, b, 0, 2, 8, 10, 4, 6, 12, 14)
    #define GLASKOR_ODD(a, b) __builtin_shufflevector (a, b, 1, 3, 9, 11, 5, 7, 13, 15)
    #define GLASKOR_IN_LANES(v) __builtin_shufflevector (v, v, 0, 1, 4, 5, 2, 3, 6, 7)
#else
    #define GLASKOR_IN_LANES(v) (v)
    #define GLASKOR_EVEN(a, b) __builtin_shufflevector (a, b, 0, 2, 4, 6)
    #define GLASKOR_ODD(a, b) __builtin_shufflevector (a, b, 1, 3, 5, 7)
#endif

// Adds chunks of a voice's left and right samples (arrays of vf, in order
// from at on) into the wet rows its pan gains reach, each row's gains once
// for all of them.
#define GLASKOR_ADD_CHUNKS_TO_ROWS(left, right, at)                          \
    for (int q = 0; q < numRows; ++q)                                        \
    {                                                                        \
        auto* w = rows[q].wet + (at);                                        \
        const auto gainLeft = rows[q].left;                                  \
        const auto gainRight = rows[q].right;                                \
                                                                             \
        for (int u = 0; u < (int) (sizeof (left) / sizeof ((left)[0])); ++u) \
        {                                                                    \
            vf sum = GLASKOR_LOAD (w + u * W) + (left)[u] * gainLeft;        \
                                                                             \
            if (stereo)                                                      \
                sum += (right)[u] * gainRight;                               \
                                                                             \
            GLASKOR_STORE (w + u * W, sum);                                  \
        }                                                                    \
    }

// One sample the plain way: the runs' tails.
GLASKOR_KERNEL_TARGET inline void renderOne (const float* frames, int mask, double p, float level, const GlaskorVoiceKernels::Row* rows, int numRows, bool stereo, int at) noexcept
{
    const auto whole = (int64_t) p;
    const auto f = (float) (p - (double) whole);
    const auto* x = frames + 2 * (int) (whole & mask);
    const auto left = (x[0] + f * (x[2] - x[0])) * level;
    const auto right = stereo ? (x[1] + f * (x[3] - x[1])) * level : 0.0f;

    for (int q = 0; q < numRows; ++q)
        rows[q].wet[at] += left * rows[q].left + right * rows[q].right;
}

// One chunk of a contiguous run: W samples from frame y on, deinterleaved
// and interpolated; levels (or null) scale them.
GLASKOR_KERNEL_TARGET __attribute__ ((always_inline)) inline void contiguousChunk (const float* y, vf fraction, const float* levels, bool stereo, vf& left, vf& right) noexcept
{
    const vf a0 = GLASKOR_LOAD (y), b0 = GLASKOR_LOAD (y + W);
    const vf a1 = GLASKOR_LOAD (y + 2), b1 = GLASKOR_LOAD (y + 2 + W);
    const vf l0 = GLASKOR_EVEN (a0, b0), l1 = GLASKOR_EVEN (a1, b1);
    left = GLASKOR_IN_LANES (l0 + fraction * (l1 - l0));
    right = vf {};

    if (stereo)
    {
        const vf r0 = GLASKOR_ODD (a0, b0), r1 = GLASKOR_ODD (a1, b1);
        right = GLASKOR_IN_LANES (r0 + fraction * (r1 - r0));
    }

    if (levels != nullptr)
    {
        const vf level = GLASKOR_LOAD (levels);
        left *= level;
        right *= level;
    }
}

// A run whose every sample steps on by exactly one frame: contiguous loads.
// The deinterleaving shuffles keep to 128-bit halves, so the lanes hold the
// samples in the order given by inLanes (its own inverse); the results are
// put back in order once per chunk. Chunks go into the rows unroll at a
// time.
GLASKOR_KERNEL_TARGET void renderContiguous (const float* x, float f0, float drift, const float* levels, int count, const GlaskorVoiceKernels::Row* rows, int numRows, bool stereo, int at) noexcept
{
    vf inLanes;

    for (int k = 0; k < W; ++k)
        inLanes[k] = (float) (W == 8 ? (k < 2 || k > 5 ? k : (k < 4 ? k + 2 : k - 2)) : k);

    vf fraction = f0 + inLanes * drift;
    const vf fractionStep = (vf) {} + (float) W * drift;
    int i = 0;

    for (; i + unroll * W <= count; i += unroll * W)
    {
        vf left[unroll], right[unroll];

        for (int line = 0; line < 2 * unroll * W; line += 16)
            __builtin_prefetch (x + 2 * i + prefetchAhead + line);

        for (int u = 0; u < unroll; ++u)
        {
            contiguousChunk (x + 2 * (i + u * W), fraction, levels != nullptr ? levels + i + u * W : nullptr, stereo, left[u], right[u]);
            fraction += fractionStep;
        }

        GLASKOR_ADD_CHUNKS_TO_ROWS (left, right, at + i)
    }

    for (; i < count; i += W)
    {
        vf left[1], right[1];
        contiguousChunk (x + 2 * i, fraction, levels != nullptr ? levels + i : nullptr, stereo, left[0], right[0]);
        GLASKOR_ADD_CHUNKS_TO_ROWS (left, right, at + i)
        fraction += fractionStep;
    }
}

// One chunk at any speed, samples i to i + W − 1 of a run: each lane loads
// its frame and the next one, then a transpose.
GLASKOR_KERNEL_TARGET __attribute__ ((always_inline)) inline void gatheredChunk (const float* frames, int mask, int first, float f0, float speed, const float* levels, int i, vf& left, vf& right) noexcept
{
    vf lanes;

    for (int k = 0; k < W; ++k)
        lanes[k] = (float) k;

    const vf o = f0 + (lanes + (float) i) * speed;
    const vi whole32 = __builtin_convertvector(o, vi);
    const vf fraction = o - __builtin_convertvector(whole32, vf);
    const vi index = ((whole32 + first) & mask) * 2;
    vf l0, l1, r0, r1;

#if GLASKOR_KERNEL_WIDTH == 8
    const v4 q0 = GLASKOR_LOAD4 (frames + index[0]), q1 = GLASKOR_LOAD4 (frames + index[1]);
    const v4 q2 = GLASKOR_LOAD4 (frames + index[2]), q3 = GLASKOR_LOAD4 (frames + index[3]);
    const v4 q4 = GLASKOR_LOAD4 (frames + index[4]), q5 = GLASKOR_LOAD4 (frames + index[5]);
    const v4 q6 = GLASKOR_LOAD4 (frames + index[6]), q7 = GLASKOR_LOAD4 (frames + index[7]);
    const vf s0 = __builtin_shufflevector (q0, q4, 0, 1, 2, 3, 4, 5, 6, 7);
    const vf s1 = __builtin_shufflevector (q1, q5, 0, 1, 2, 3, 4, 5, 6, 7);
    const vf s2 = __builtin_shufflevector (q2, q6, 0, 1, 2, 3, 4, 5, 6, 7);
    const vf s3 = __builtin_shufflevector (q3, q7, 0, 1, 2, 3, 4, 5, 6, 7);
    const vf t0 = __builtin_shufflevector (s0, s1, 0, 8, 1, 9, 4, 12, 5, 13);
    const vf t1 = __builtin_shufflevector (s2, s3, 0, 8, 1, 9, 4, 12, 5, 13);
    const vf t2 = __builtin_shufflevector (s0, s1, 2, 10, 3, 11, 6, 14, 7, 15);
    const vf t3 = __builtin_shufflevector (s2, s3, 2, 10, 3, 11, 6, 14, 7, 15);
    l0 = __builtin_shufflevector (t0, t1, 0, 1, 8, 9, 4, 5, 12, 13);
    r0 = __builtin_shufflevector (t0, t1, 2, 3, 10, 11, 6, 7, 14, 15);
    l1 = __builtin_shufflevector (t2, t3, 0, 1, 8, 9, 4, 5, 12, 13);
    r1 = __builtin_shufflevector (t2, t3, 2, 3, 10, 11, 6, 7, 14, 15);
#else
    const v4 q0 = GLASKOR_LOAD4 (frames + index[0]), q1 = GLASKOR_LOAD4 (frames + index[1]);
    const v4 q2 = GLASKOR_LOAD4 (frames + index[2]), q3 = GLASKOR_LOAD4 (frames + index[3]);
    const vf t0 = __builtin_shufflevector (q0, q1, 0, 4, 1, 5);
    const vf t1 = __builtin_shufflevector (q2, q3, 0, 4, 1, 5);
    const vf t2 = __builtin_shufflevector (q0, q1, 2, 6, 3, 7);
    const vf t3 = __builtin_shufflevector (q2, q3, 2, 6, 3, 7);
    l0 = __builtin_shufflevector (t0, t1, 0, 1, 4, 5);
    r0 = __builtin_shufflevector (t0, t1, 2, 3, 6, 7);
    l1 = __builtin_shufflevector (t2, t3, 0, 1, 4, 5);
    r1 = __builtin_shufflevector (t2, t3, 2, 3, 6, 7);
#endif

    left = l0 + fraction * (l1 - l0);
    right = r0 + fraction * (r1 - r0);

    if (levels != nullptr)
    {
        const vf level = GLASKOR_LOAD (levels + i);
        left *= level;
        right *= level;
    }
}

GLASKOR_KERNEL_TARGET void renderGathered (const float* frames, int mask, int first, float f0, float speed, const float* levels, int count, const GlaskorVoiceKernels::Row* rows, int numRows, bool stereo, int at) noexcept
{
    int i = 0;

    for (; i + unroll * W <= count; i += unroll * W)
    {
        vf left[unroll], right[unroll];

        for (int u = 0; u < unroll; ++u)
            gatheredChunk (frames, mask, first, f0, speed, levels, i + u * W, left[u], right[u]);

        GLASKOR_ADD_CHUNKS_TO_ROWS (left, right, at + i)
    }

    for (; i < count; i += W)
    {
        vf left[1], right[1];
        gatheredChunk (frames, mask, first, f0, speed, levels, i, left[0], right[0]);
        GLASKOR_ADD_CHUNKS_TO_ROWS (left, right, at + i)
    }
}

GLASKOR_KERNEL_TARGET void render (const float* frames, int mask, double p0, float speed, const float* levels, int count, const GlaskorVoiceKernels::Row* rows, int numRows, bool stereo, int at) noexcept
{
    // Whole chunks, then the rest one by one. A contiguous run goes in one;
    // a gathered one in pieces of at most 64 samples, each from its exact
    // position, so that float offsets stay small.
    constexpr int piece = 64;
    int i = 0;

    while (count - i >= W)
    {
        auto n = (count - i) / W * W;
        const auto p = p0 + (double) i * (double) speed;
        const auto whole = (int64_t) p;
        const auto f0 = (float) (p - (double) whole);
        const auto first = (int) (whole & mask);
        const auto drift = speed - 1.0f;
        const auto* levelsOfRun = levels != nullptr ? levels + i : nullptr;
        auto contiguous = [&]
        {
            const auto lastFraction = f0 + (float) (n - 1) * drift;
            return lastFraction >= 0.0f && lastFraction < 1.0f && first + n <= mask + 1;
        };

        if (! contiguous())
        {
            n = std::min (piece, n);

            if (! contiguous())
            {
                renderGathered (frames, mask, first, f0, speed, levelsOfRun, n, rows, numRows, stereo, at + i);
                i += n;
                continue;
            }
        }

        renderContiguous (frames + 2 * first, f0, drift, levelsOfRun, n, rows, numRows, stereo, at + i);
        i += n;
    }

    for (; i < count; ++i)
        renderOne (frames, mask, p0 + (double) i * (double) speed, levels != nullptr ? levels[i] : 1.0f, rows, numRows, stereo, at + i);
}

#undef GLASKOR_ADD_CHUNKS_TO_ROWS
#undef GLASKOR_LOAD
#undef GLASKOR_STORE
#undef GLASKOR_LOAD4
#undef GLASKOR_EVEN
#undef GLASKOR_ODD
#undef GLASKOR_IN_LANES
} // namespace GLASKOR_KERNEL_NAMESPACE
