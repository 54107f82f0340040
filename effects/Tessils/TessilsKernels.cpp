/*
 * Adds delayed stretches of one or two lines, each scaled by a tap's weights, to rows of sums, and
 * turns finished rows into output samples. The functions are reached through a Kernels table,
 * picked by asking the processor or taken as the plain set. Within a set the tap functions
 * accumulate into the rows, so a caller clears them before the first tap, and the mix functions
 * then read the finished rows and overwrite the output. Nothing is kept between calls: lines,
 * weights, gains and sums all come in as arguments, and null pointers select the mono or gainless
 * variants.
 */
#include "TessilsKernels.h"

#include <cstring>
#include <type_traits>

#include "platform/CpuFeatures.h"

// The loops are written once, as inline templates, and compiled twice: in
// functions for the baseline processor, and in functions marked for AVX2 and
// FMA. The second set is only ever called after the processor was asked.
#if defined(__GNUC__)
    #define TESSILS_VECTORS 1
    // Forced inlining gives the shared bodies the instruction set of the function they land in. A
    // body left as a function of its own would be compiled for the baseline processor, even when
    // called from the wide set.
    #define TESSILS_INLINE inline __attribute__ ((always_inline))
    // Keeps a function separate from its caller, for the places where registers should be assigned
    // to one loop at a time.
    #define TESSILS_NOINLINE __attribute__ ((noinline))
#else
    // Other compilers lack these vector extensions and take the plain loops further down. The wide
    // set is then left out as well, because it is built on the same types.
    #define TESSILS_VECTORS 0
    #define TESSILS_INLINE inline
#endif

#if TESSILS_VECTORS && defined(__x86_64__)
    // Needs both the vector types and an x86-64 target. On other processors GCC and Clang still
    // build the four-lane loops, which the compiler maps to whatever registers it has.
    #define TESSILS_WIDE 1
    // The attribute raises the instruction set for single functions only. The dispatch code around
    // them stays at the baseline, so it can run before the processor has been asked.
    #define TESSILS_WIDE_TARGET __attribute__ ((target ("avx2,fma")))
#else
    // With no wide set, wideKernels returns null and chosenKernels falls back to plain.
    #define TESSILS_WIDE 0
#endif

namespace TessilsKernels
{
namespace
{
#if TESSILS_VECTORS
    // The compiler's vector types: four floats, an SSE register, for the
    // baseline build, and eight, an AVX register, for the wide one.
    using Four = float __attribute__ ((vector_size (4 * sizeof (float))));
    using Eight = float __attribute__ ((vector_size (8 * sizeof (float))));

    // Floats per vector: 16 / 4 = 4 for Four and 32 / 4 = 8 for Eight. The loops take their step
    // and their rounding from this, so they hold no fixed width.
    template <typename Vec>
    constexpr int lanesOf = (int) (sizeof (Vec) / sizeof (float));

    // A vector at any float's address, for the loads and stores of runs that
    // start anywhere. They are macros: a function that passes a vector of the
    // wide build by value draws ABI warnings, and one that takes the sums by
    // reference keeps them out of registers.
    template <typename Vec>
    struct __attribute__ ((packed, may_alias)) Unaligned
    {
        // The packed attribute lowers the required alignment to one byte, so the compiler emits
        // unaligned loads and stores. may_alias permits reaching plain float memory through this
        // type; without it the optimiser could reorder these accesses against ordinary float ones.
        Vec v;
    };

    #define TESSILS_AT(Vec, p) (reinterpret_cast<Unaligned<Vec>*> (p)->v)
    #define TESSILS_READ(Vec, p) (reinterpret_cast<const Unaligned<Vec>*> (p)->v)

    /*  G taps into V vectors of K rows of the sums, from sample c on. The
    sums stay in registers while the G taps are added, so they go to
    memory and back once for G taps, and the K × V sums apart keep the
    multiply-adds from waiting on one another. */
    template <typename Vec, int K, bool stereo, int G, int V>
    TESSILS_INLINE void addPass (const float* const* r0, const float* const* r1, const TapWeights* weights, float* sums, int c) noexcept
    {
        // K, G and V are compile-time constants, so these small loops can be unrolled completely
        // and each element of acc can live in a register.
        constexpr int lanes = lanesOf<Vec>;
        Vec acc[K][V];

        // Starts from what the rows already hold, so that groups and single stretches can add to
        // the same samples one after another. Row j begins at sums + j * rowStride.
        for (int j = 0; j < K; ++j)
            for (int v = 0; v < V; ++v)
                acc[j][v] = TESSILS_READ (Vec, sums + j * rowStride + c + v * lanes);

        for (int m = 0; m < G; ++m)
        {
            for (int v = 0; v < V; ++v)
            {
                // One load of the line serves all K rows. The weight is a single float that the
                // vector type spreads over the lanes.
                const auto a = TESSILS_READ (Vec, r0[m] + c + v * lanes);

                for (int j = 0; j < K; ++j)
                    acc[j][v] += a * weights[m].line0[j];

                // In a mono instantiation r1 holds null pointers, so this branch has to vanish at
                // compile time rather than be skipped by a weight of zero.
                if constexpr (stereo)
                {
                    const auto b = TESSILS_READ (Vec, r1[m] + c + v * lanes);

                    for (int j = 0; j < K; ++j)
                        acc[j][v] += b * weights[m].line1[j];
                }
            }
        }

        // Stores whole vectors, including lanes beyond the caller's length when the last vector is
        // only partly wanted.
        for (int j = 0; j < K; ++j)
            for (int v = 0; v < V; ++v)
                TESSILS_AT (Vec, sums + j * rowStride + c + v * lanes) = acc[j][v];
    }

    /** G taps over the span up to padded, V vectors a pass. */
    template <typename Vec, int K, bool stereo, int G, int V>
    TESSILS_INLINE void addGroup (const float* line0, const float* line1, const int* starts, const TapWeights* weights, float* sums, int padded) noexcept
    {
        constexpr int lanes = lanesOf<Vec>;
        const float* r0[G];
        const float* r1[G];

        for (int m = 0; m < G; ++m)
        {
            // No index is wrapped here. From starts[m] on, padded samples must be readable in one
            // piece in each line that is used.
            r0[m] = line0 + starts[m];
            r1[m] = stereo ? line1 + starts[m] : nullptr;
        }

        int c = 0;

        // Wide passes first, then single vectors for the rest. With eight lanes, V = 2 and padded
        // = 40, passes start at 0 and 16, and one single vector covers 32 to 39. Because padded is
        // a multiple of lanes, the second loop ends exactly on it.
        for (; c + V * lanes <= padded; c += V * lanes)
            addPass<Vec, K, stereo, G, V> (r0, r1, weights, sums, c);

        for (; c < padded; c += lanes)
            addPass<Vec, K, stereo, G, 1> (r0, r1, weights, sums, c);
    }

    // Adds count taps at rest to K rows, without a scalar tail: the length is rounded up to whole
    // vectors instead. Up to lanes - 1 samples past length are therefore read from the lines and
    // changed in every row. Both need that much room, and whatever a row held there does not
    // survive the call.
    template <typename Vec, int K, bool stereo>
    TESSILS_INLINE void addTapsBody (const float* line0, const float* line1, const int* starts, const TapWeights* weights, int count, float* sums, int length) noexcept
    {
        // Four taps a pass; about 16 samples of each row a pass in the wide
        // build, fewer where more rows would not fit the registers.
        constexpr int lanes = lanesOf<Vec>;
        constexpr int group = 4;
        // Vectors per pass, chosen so that the K × V sums stay few. With eight lanes, 2 rows give
        // V = 4 (8 sums), 5 rows give V = 2 (10 sums) and 8 rows give V = 1 (8 sums). The sample
        // and the weights need registers too, so raising V can push sums out to memory.
        constexpr int V = (K <= 2 ? 32 : (K <= 5 ? 16 : 8)) / lanes;
        // Rounds up to a multiple of lanes: a length of 13 with eight lanes gives 20 / 8 * 8 = 16.
        // A length of 0 stays 0 and nothing is touched.
        const int padded = (length + lanes - 1) / lanes * lanes;
        int first = 0;

        // Ten taps make two groups of four and then two single taps. A count of 0 passes through
        // both loops without any work.
        for (; first + group <= count; first += group)
            addGroup<Vec, K, stereo, group, V> (line0, line1, starts + first, weights + first, sums, padded);

        for (; first < count; ++first)
            addGroup<Vec, K, stereo, 1, V> (line0, line1, starts + first, weights + first, sums, padded);
    }

    // Adds one tap over exactly length samples, with an optional gain per sample. Unlike
    // addTapsBody it leaves the rows beyond length alone, so a stretch can end in the middle of a
    // block without disturbing the samples of the next one.
    template <typename Vec, int K, bool stereo, bool withGains>
    TESSILS_INLINE void addTapBody (const float* line0, const float* line1, int start, const TapWeights& w, const float* gains, float* sums, int length) noexcept
    {
        constexpr int lanes = lanesOf<Vec>;
        const auto* r0 = line0 + start;
        const auto* r1 = stereo ? line1 + start : nullptr;
        int c = 0;

        for (; c + lanes <= length; c += lanes)
        {
            auto a = TESSILS_READ (Vec, r0 + c);
            Vec b {};

            if constexpr (stereo)
                b = TESSILS_READ (Vec, r1 + c);

            // The gain goes onto the line samples before the weights, which costs one
            // multiplication per line instead of one per row. gains is indexed from the start of
            // this stretch, as the sums are.
            if constexpr (withGains)
            {
                const auto g = TESSILS_READ (Vec, gains + c);
                a *= g;
                b *= g;
            }

            for (int j = 0; j < K; ++j)
            {
                auto s = TESSILS_READ (Vec, sums + j * rowStride + c);
                s += a * w.line0[j];

                if constexpr (stereo)
                    s += b * w.line1[j];

                TESSILS_AT (Vec, sums + j * rowStride + c) = s;
            }
        }

        // Finishes the samples that do not fill a vector. With eight lanes and a length of 21, the
        // vector loop handles 0 to 15 and this one 16 to 20.
        for (; c < length; ++c)
        {
            // gains may be null when withGains is false, so it is read only under that flag; r1 is
            // guarded by stereo in the same way.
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
    TESSILS_INLINE void
        mixRoleBody (float* __restrict role, const float* __restrict sums, const float* __restrict input, const float* __restrict gains, const float* __restrict mixes, int length) noexcept
    {
        // A null input means that the role carries no dry signal and gets the wet part alone.
        // Otherwise the two are crossfaded sample by sample: mix 0.25, input 0.8, sum 0.5 and gain
        // 2 give 0.75 * 0.8 + 0.25 * 1.0 = 0.85. The role is overwritten, and being __restrict it
        // may not overlap any of the arrays read here.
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

    // Folds two rows into one role. The factor 0.5 applies to the wet part only, so the dry level
    // is the same as in mixRoleBody: mix 0.5, input 1, sums 0.6 and 0.2 and gain 1 give 0.5 + 0.5
    // * 0.8 * 0.5 = 0.7. The input is read without a null check, so it must be present.
    TESSILS_INLINE void
        mixMonoRoleBody (float* __restrict role, const float* __restrict sums0, const float* __restrict sums1, const float* __restrict input, const float* __restrict gains, const float* __restrict mixes, int length) noexcept
    {
        for (int i = 0; i < length; ++i)
            role[i] = (1.0f - mixes[i]) * input[i] + mixes[i] * (sums0[i] * gains[i] + sums1[i] * gains[i]) * 0.5f;
    }

//==============================================================================
// The dispatch from run-time counts to the templates, the same for both builds.
#if TESSILS_VECTORS
    /** The row count's index in the tables of the sums' loops. */
    TESSILS_INLINE int rowsIndex (int numWeights) noexcept
    {
        // The order has to match the columns of the loops table in the kernel set: 2, 4, 5, 8. Any
        // count other than 4, 5 or 8 lands on the two-row loop, so a new row count needs an entry
        // here, a column there and a case in addTapFor.
        return numWeights == 8 ? 3
                               : (numWeights == 5 ? 2 : (numWeights == 4 ? 1 : 0));
    }

    // Turns the run-time row count into a template argument for a single tap. stereo and withGains
    // are already settled by the caller from the null pointers, which keeps those tests out of the
    // sample loops.
    template <typename Vec, bool stereo, bool withGains>
    TESSILS_INLINE void addTapFor (const float* line0, const float* line1, int start, const TapWeights& weights, const float* gains, float* sums, int length, int numWeights) noexcept
    {
        switch (numWeights)
        {
            case 8:
                return addTapBody<Vec, 8, stereo, withGains> (line0, line1, start, weights, gains, sums, length);
            case 5:
                return addTapBody<Vec, 5, stereo, withGains> (line0, line1, start, weights, gains, sums, length);
            case 4:
                return addTapBody<Vec, 4, stereo, withGains> (line0, line1, start, weights, gains, sums, length);
            default:
                return addTapBody<Vec, 2, stereo, withGains> (line0, line1, start, weights, gains, sums, length);
        }
    }

    // Defines one complete set of kernel functions, named by prefix. It is a macro because the
    // target attribute must stand on each function and cannot be passed as a template argument;
    // the plain set passes it empty. Comments inside need the block form, since a line comment
    // would swallow the continued lines after it. As an example of the dispatch, five rows with a
    // second line pick loops[1][2], which is AddTapsOf<5, true>.
    #define TESSILS_KERNEL_SET(prefix, attributes, Vec)                                                                                                                                     \
        /* Each count of rows gets a function of its own: in one function, the       \
     compiler shares registers among them badly. */                                                                                                      \
        template <int K, bool stereo>                                                                                                                                                       \
        attributes TESSILS_NOINLINE void prefix##AddTapsOf (                                                                                                                                \
            const float* line0, const float* line1, const int* starts, const TapWeights* weights, int count, float* sums, int length) noexcept                                              \
        {                                                                                                                                                                                   \
            addTapsBody<Vec, K, stereo> (line0, line1, starts, weights, count, sums, length);                                                                                               \
        }                                                                                                                                                                                   \
                                                                                                                                                                                            \
        attributes void prefix##AddTaps (                                                                                                                                                   \
            const float* line0, const float* line1, const int* starts, const TapWeights* weights, int count, float* sums, int length, int numWeights) noexcept                              \
        {                                                                                                                                                                                   \
            using Loop = void (*) (const float*, const float*, const int*, const TapWeights*, int, float*, int) noexcept;                                                                   \
            static constexpr Loop loops[2][4] = {                                                                                                                                           \
                { prefix##AddTapsOf<2, false>, prefix##AddTapsOf<4, false>, prefix##AddTapsOf<5, false>, prefix##AddTapsOf<8, false> },                                                     \
                { prefix##AddTapsOf<2, true>, prefix##AddTapsOf<4, true>, prefix##AddTapsOf<5, true>, prefix##AddTapsOf<8, true> }                                                          \
            };                                                                                                                                                                              \
            loops[line1 != nullptr ? 1 : 0][rowsIndex (numWeights)](                                                                                                                        \
                line0, line1, starts, weights, count, sums, length);                                                                                                                        \
        }                                                                                                                                                                                   \
                                                                                                                                                                                            \
        attributes void prefix##AddTap (const float* line0, const float* line1, int start, const TapWeights& weights, const float* gains, float* sums, int length, int numWeights) noexcept \
        {                                                                                                                                                                                   \
            if (line1 != nullptr)                                                                                                                                                           \
                gains != nullptr                                                                                                                                                            \
                    ? addTapFor<Vec, true, true> (line0, line1, start, weights, gains, sums, length, numWeights)                                                                            \
                    : addTapFor<Vec, true, false> (line0, line1, start, weights, gains, sums, length, numWeights);                                                                          \
            else                                                                                                                                                                            \
                gains != nullptr                                                                                                                                                            \
                    ? addTapFor<Vec, false, true> (line0, line1, start, weights, gains, sums, length, numWeights)                                                                           \
                    : addTapFor<Vec, false, false> (line0, line1, start, weights, gains, sums, length, numWeights);                                                                         \
        }                                                                                                                                                                                   \
                                                                                                                                                                                            \
        attributes void prefix##MixRole (float* role, const float* sums, const float* input, const float* gains, const float* mixes, int length) noexcept                                   \
        {                                                                                                                                                                                   \
            mixRoleBody (role, sums, input, gains, mixes, length);                                                                                                                          \
        }                                                                                                                                                                                   \
                                                                                                                                                                                            \
        attributes void prefix##MixMonoRole (                                                                                                                                               \
            float* role, const float* sums0, const float* sums1, const float* input, const float* gains, const float* mixes, int length) noexcept                                           \
        {                                                                                                                                                                                   \
            mixMonoRoleBody (role, sums0, sums1, input, gains, mixes, length);                                                                                                              \
        }

    TESSILS_KERNEL_SET (plain, , Four)

    #if TESSILS_WIDE
    TESSILS_KERNEL_SET (wide, TESSILS_WIDE_TARGET, Eight)
    #endif
#else
    // Without vector types: plain loops, the same arithmetic.
    void plainAddTap (const float* line0, const float* line1, int start, const TapWeights& w, const float* gains, float* sums, int length, int numWeights) noexcept
    {
        // Works on exactly length samples, so this build never needs the padding that the vector
        // version of addTaps relies on. The row count stays a run-time value, and a missing gains
        // array counts as a gain of 1.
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
        // Taps at rest have their fade already contained in the weights, hence the null gains.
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
#endif

    // The entries are matched by position, so their order must follow the members of Kernels. The
    // table has static lifetime, which an engine depends on because it stores only a reference to
    // it.
    const Kernels plain { plainAddTaps, plainAddTap, plainMixRole, plainMixMonoRole, "plain" };

#if TESSILS_WIDE
    // Filling this table only takes the functions' addresses, so it may exist on a processor that
    // cannot execute them. Calling through it is what requires AVX2 and FMA.
    const Kernels wide { wideAddTaps, wideAddTap, wideMixRole, wideMixMonoRole, "AVX2" };
#endif
} // namespace

const Kernels& plainKernels() noexcept { return plain; }

// Null means that this build has no wide set or that the processor lacks AVX2 or FMA, so the
// result must be tested before use.
const Kernels* wideKernels() noexcept
{
#if TESSILS_WIDE
    return processorHasAvx2AndFma() ? &wide : nullptr;
#else
    return nullptr;
#endif
}

// Always yields a usable set, with plain as the fallback. The choice is not stored here; an engine
// built with the default argument makes it once, at construction, and keeps the same loops from
// then on.
const Kernels& chosenKernels() noexcept
{
    const auto* w = wideKernels();
    return w != nullptr ? *w : plain;
}
} // namespace TessilsKernels
