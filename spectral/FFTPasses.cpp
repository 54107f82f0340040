// The library's own butterfly passes and fixed kernels. Every formula is
// evaluated as written (single precision, left to right), and the second
// output of a butterfly with a twiddle factor is (a + a) − direct, so that the
// results do not depend on the unrolling chosen here.

#include "FFTPasses.h"

#include <cstddef>
#include <cstring>

namespace FFTRoutines
{
namespace
{
    // One complex point. A row keeps its points interleaved, so point k occupies floats 2k and 2k
    // + 1; a row of 2^M points is 2·2^M floats long.
    struct Cplx
    {
        float re, im;
    };

    // Returns a copy, so a butterfly can overwrite the point in the row and still use the value it
    // read. The index counts points, not floats.
    inline Cplx load (const float* data, size_t point) noexcept
    {
        return { data[2 * point], data[2 * point + 1] };
    }

    inline void store (float* data, size_t point, Cplx v) noexcept
    {
        data[2 * point] = v.re;
        data[2 * point + 1] = v.im;
    }

    // Plain complex arithmetic without a twiddle factor, used where the factor is 1 or is applied
    // elsewhere.
    inline Cplx add (Cplx a, Cplx b) noexcept { return { a.re + b.re, a.im + b.im }; }
    inline Cplx sub (Cplx a, Cplx b) noexcept { return { a.re - b.re, a.im - b.im }; }
    inline Cplx scaled (Cplx a, float s) noexcept { return { a.re * s, a.im * s }; }

    // The output that does not carry the product: (a + a) − direct.
    inline Cplx other (Cplx a, Cplx direct) noexcept
    {
        // With direct = a + w·b this gives a − w·b, and the reverse, so the product is computed
        // once for both outputs. Writing it as a plain a − w·b could round differently and change
        // the last bits of the results.
        return { (a.re + a.re) - direct.re, (a.im + a.im) - direct.im };
    }

    // a + w·b, w = c ∓ i·s (forward: minus).
    template <bool inverse>
    inline Cplx formA (Cplx a, Cplx b, float c, float s) noexcept
    {
        // The template argument is a constant, so the branch costs nothing at run time. The
        // inverse differs from the forward form only in the sign of s, which conjugates w.
        if (inverse)
            return { (b.re * c + a.re) - b.im * s, (b.re * s + a.im) + b.im * c };

        return { (b.re * c + a.re) + b.im * s, (a.im - b.re * s) + b.im * c };
    }

    // a − w·b.
    template <bool inverse>
    inline Cplx formB (Cplx a, Cplx b, float c, float s) noexcept
    {
        if (inverse)
            return { (a.re - b.re * c) + b.im * s, (a.im - b.re * s) - b.im * c };

        // The grouping of the terms decides the rounding, so keep the parentheses when editing;
        // the same holds for the three sibling forms.
        return { (a.re - b.re * c) - b.im * s, (b.re * s + a.im) - b.im * c };
    }

    // a − (∓i·w)·b.
    template <bool inverse>
    inline Cplx formC (Cplx a, Cplx b, float c, float s) noexcept
    {
        if (inverse)
            return { (b.re * s + a.re) + b.im * c, (a.im - b.re * c) + b.im * s };

        // Multiplying w by −i gives −s − i·c, so a quarter turn needs no further table access: c
        // and s only change places and signs.
        return { (b.re * s + a.re) - b.im * c, (b.re * c + a.im) + b.im * s };
    }

    // a + (∓i·w)·b.
    template <bool inverse>
    inline Cplx formD (Cplx a, Cplx b, float c, float s) noexcept
    {
        if (inverse)
            return { (a.re - b.re * s) - b.im * c, (b.re * c + a.im) - b.im * s };

        return { (a.re - b.re * s) + b.im * c, (a.im - b.re * c) - b.im * s };
    }

    // ∓i·b: forward −i·b, inverse +i·b.
    template <bool inverse>
    inline Cplx timesMinusI (Cplx b) noexcept
    {
        // Exchanges the two parts and flips one sign, with no multiplication. Forward, 3 + 4i
        // becomes 4 − 3i.
        return inverse ? Cplx { -b.im, b.re } : Cplx { b.im, -b.re };
    }

    constexpr float sqrtHalf = 0.70710677f;
    constexpr float cosPi8 = 0.9238795f;
    constexpr float sinPi8 = 0.38268343f;

    //==============================================================================
    template <bool inverse>
    void radix2PassImpl (float* data, int M) noexcept
    {
        // Joins the 2-point transforms left by bitReverseScaled into 4-point ones. The factors are
        // only 1 and ∓i, so no table is read. The row needs at least 4 points, since the loop
        // takes them in fours.
        const size_t n = (size_t) 1 << M;

        for (size_t b = 0; b < n; b += 4)
        {
            // Points b and b + 1 are the first 2-point transform, b + 2 and b + 3 the second. They
            // are read before any store because the outputs land on the same four places.
            const auto x0 = load (data, b), x2 = load (data, b + 2);
            const auto a = load (data, b + 1), t = load (data, b + 3);
            store (data, b, add (x0, x2));
            store (data, b + 2, sub (x0, x2));

            if (inverse)
            {
                // The second pair has the factor +i here and −i in the forward branch: a + i·t and
                // a − i·t, written out in parts.
                store (data, b + 1, { a.re - t.im, a.im + t.re });
                store (data, b + 3, { a.re + t.im, a.im - t.re });
            }
            else
            {
                store (data, b + 1, { a.re + t.im, a.im - t.re });
                store (data, b + 3, { a.re - t.im, a.im + t.re });
            }
        }
    }

    template <bool inverse>
    void radix4PassImpl (float* data, int M) noexcept
    {
        // Does two layers at once, from 2-point to 8-point transforms. The factors are 1, ∓i and
        // the eighth turns, whose parts are ±sqrtHalf, so again no table is needed. The row must
        // hold at least 8 points.
        const size_t n = (size_t) 1 << M;
        constexpr float q = sqrtHalf;

        for (size_t b = 0; b < n; b += 8)
        {
            Cplx x[8];

            for (size_t m = 0; m < 8; ++m)
                x[m] = load (data, b + m);

            // First layer for the even outputs: s02 and d02 are outputs 0 and 2 of the first
            // 4-point transform, s46 and d46 those of the second.
            const auto s02 = add (x[0], x[2]), d02 = sub (x[0], x[2]);
            const auto s46 = add (x[4], x[6]), d46 = sub (x[4], x[6]);
            const auto y0 = add (s02, s46), y4 = sub (s02, s46);
            Cplx y2, y6, s13, d13, y5, y3;

            if (inverse)
            {
                // In this branch s13 and d13 are outputs 1 and 3 of the first 4-point transform;
                // g, h and g2, h2 are the same outputs of the second one, already multiplied by
                // sqrtHalf. The eighth turns then reduce to sums and differences.
                y2 = { d02.re - d46.im, d02.im + d46.re };
                y6 = { d02.re + d46.im, d02.im - d46.re };
                s13 = { x[1].re - x[3].im, x[1].im + x[3].re };
                d13 = { x[1].re + x[3].im, x[1].im - x[3].re };
                const auto g = (x[5].re - x[7].im) * q, h = (x[5].im + x[7].re) * q;
                const auto g2 = (x[5].re + x[7].im) * q, h2 = (x[5].im - x[7].re) * q;
                y5 = { (s13.re - g) + h, (s13.im - g) - h };
                y3 = { (d13.re - g2) - h2, (d13.im + g2) - h2 };
            }
            else
            {
                y2 = { d02.re + d46.im, d02.im - d46.re };
                y6 = { d02.re - d46.im, d02.im + d46.re };
                s13 = { x[1].re + x[3].im, x[1].im - x[3].re };
                d13 = { x[1].re - x[3].im, x[1].im + x[3].re };
                const auto g = (x[5].re + x[7].im) * q, h = (x[5].im - x[7].re) * q;
                const auto g2 = (x[5].re - x[7].im) * q, h2 = (x[5].im + x[7].re) * q;
                // Forward, the factor of output 1 is q·(1 − i), so the product is (g + h) + i·(h −
                // g), and y5 subtracts it from s13. Output 3 has the factor q·(−1 − i), and y3
                // adds that product to d13.
                y5 = { (s13.re - g) - h, (s13.im + g) - h };
                y3 = { (d13.re - g2) + h2, (d13.im - g2) - h2 };
            }

            // Outputs 1 and 7 are the partners of y5 and y3 and come from other(), so their
            // products are not formed a second time.
            const Cplx y[8] = { y0, other (s13, y5), y2, y3, y4, y5, y6, other (d13, y3) };

            for (size_t m = 0; m < 8; ++m)
                store (data, b + m, y[m]);
        }
    }

    // One radix-8 pass of span S over a row of 2^M points; the table has
    // N_T = 2^M·stride points.
    template <bool inverse>
    void radix8PassImpl (float* data, int M, const float* table, int stride, size_t S) noexcept
    {
        const size_t n = (size_t) 1 << M;
        // nT is the number of points the cosine table was made for. A stride above 1 lets a
        // shorter row share the table of a longer one; the table holds only the quarter period,
        // nT/4 + 1 entries.
        const size_t nT = n * (size_t) stride;
        const size_t quarter = nT / 4, half = nT / 2;
        // Table steps of the three layers, which build transforms of 2S, 4S and 8S points. For n =
        // 16, stride 1 and S = 2 they are 4, 2 and 1. 8S must not exceed n, or the last group of
        // inputs would lie outside the row.
        const size_t step1 = nT / (2 * S), step2 = nT / (4 * S), step3 = nT / (8 * S);
        const size_t block = 8 * S;

        // Twiddle positions form the outer loop, so the ten factors are looked up once per j and
        // then serve the n / 8S blocks of the row.
        for (size_t j = 0; j < S; ++j)
        {
            // k3 stays below nT/8, so k3b, an eighth turn further on, stays below nT/4. Likewise
            // k2 is below nT/4. Only k1 can reach up to half a turn.
            const size_t k1 = j * step1, k2 = j * step2, k3 = j * step3, k3b = k3 + nT / 8;

            // Beyond a quarter turn (only w1 goes there) the cosine changes sign.
            const float c1 = k1 <= quarter ? table[k1] : -table[half - k1];
            // Sines come from the cosine table read backwards, as sin(2πk/N) = cos(2π(N/4 − k)/N).
            // With nT = 32, S = 4 and j = 3, k1 is 12, beyond the quarter at 8: c1 = −table[16 −
            // 12] and s1 = table[12 − 8], which are −0.707 and 0.707 for the angle 3π/4.
            const float s1 = k1 <= quarter ? table[quarter - k1] : table[k1 - quarter];
            const float c2 = table[k2], s2 = table[quarter - k2];
            const float c3 = table[k3], s3 = table[quarter - k3];
            const float c3b = table[k3b], s3b = table[quarter - k3b];

            for (size_t b = j; b < n; b += block)
            {
                // The eight inputs lie S points apart, one from each of the eight S-point
                // transforms in the block. They are copied first because the outputs go back to
                // the same places.
                Cplx x[8];

                for (size_t m = 0; m < 8; ++m)
                    x[m] = load (data, b + m * S);

                // Layer 1, factor w1.
                const auto s01 = formA<inverse> (x[0], x[1], c1, s1), d01 = other (x[0], s01);
                // formA yields the sum and formB the difference of a butterfly; whichever is
                // formed first is the one that carries the product, and other() gives its partner.
                // Exchanging the two would alter the rounding.
                const auto d23 = formB<inverse> (x[2], x[3], c1, s1), s23 = other (x[2], d23);
                const auto s45 = formA<inverse> (x[4], x[5], c1, s1), d45 = other (x[4], s45);
                const auto d67 = formB<inverse> (x[6], x[7], c1, s1), s67 = other (x[6], d67);

                // Layer 2, factors w2 and ∓i·w2.
                const auto c0 = formA<inverse> (s01, s23, c2, s2), cc2 = other (s01, c0);
                // Position j + S of a 4S-point transform lies a quarter turn beyond position j,
                // hence the extra ∓i in formC instead of another pair of factors.
                const auto cc3 = formC<inverse> (d01, d23, c2, s2), cc1 = other (d01, cc3);
                const auto c4 = formA<inverse> (s45, s67, c2, s2), c6 = other (s45, c4);
                const auto c7 = formC<inverse> (d45, d67, c2, s2), c5 = other (d45, c7);

                // Layer 3, factors w3, w3' and ∓i times each.
                const auto y4 = formB<inverse> (c0, c4, c3, s3), y0 = other (c0, y4);
                // Positions j + S and j + 3S of the 8S-point transform use the factor of k3b,
                // since S points are an eighth turn there; j + 2S and j + 3S add a quarter turn,
                // which formD supplies.
                const auto y5 = formB<inverse> (cc1, c5, c3b, s3b), y1 = other (cc1, y5);
                const auto y2 = formD<inverse> (cc2, c6, c3, s3), y6 = other (cc2, y2);
                const auto y3 = formD<inverse> (cc3, c7, c3b, s3b), y7 = other (cc3, y3);

                const Cplx y[8] = { y0, y1, y2, y3, y4, y5, y6, y7 };

                for (size_t m = 0; m < 8; ++m)
                    store (data, b + m * S, y[m]);
            }
        }
    }

    template <bool inverse>
    void radix8PassesImpl (float* data, int M, const float* table, int stride, size_t span, int passes) noexcept
    {
        // The transforms made by one pass are the inputs of the next, so the order is fixed and
        // the span grows eightfold: 2, 16, 128 and so on. To complete the row, span·8^passes must
        // equal 2^M.
        for (int p = 0; p < passes; ++p, span *= 8)
            radix8PassImpl<inverse> (data, M, table, stride, span);
    }

    template <bool inverse>
    void radix8RecursiveImpl (float* data, int M, const float* table, int stride, size_t span, int passes) noexcept
    {
        // Ends the recursion when no pass is left; the row stays as it is.
        if (passes <= 0)
            return;

        // A row of 2048 points takes 16 KB, and from that size down the passes run over the row
        // one after another.
        if (M <= 11)
        {
            radix8PassesImpl<inverse> (data, M, table, stride, span, passes);
            return;
        }

        // Finishes each eighth of the row before the pass that joins them, which keeps the work on
        // neighbouring memory. For M = 14, span 4 and 4 passes, eight rows of 2048 points take
        // spans 4, 32 and 256, then one pass with span 2048 completes 16384 points.
        const size_t sub = (size_t) 1 << (M - 3);

        // The stride grows by 8 as the row shrinks by 8, so 2^M·stride, and with it the table the
        // factors are read from, stays the same.
        for (size_t m = 0; m < 8; ++m)
            radix8RecursiveImpl<inverse> (data + 2 * m * sub, M - 3, table, stride * 8, span, passes - 1);

        // The last pass needs the eight shorter transforms complete, so it must follow the loop;
        // its span is the length of one eighth.
        radix8PassImpl<inverse> (data, M, table, stride, sub);
    }

    //==============================================================================
    // 4 points of a row, forward or inverse, unscaled.
    template <bool inverse>
    void dft4 (Cplx x0, Cplx x1, Cplx x2, Cplx x3, Cplx* out) noexcept
    {
        // Takes its points in natural order and gives the spectrum in natural order. The inputs
        // are passed by value, so out may be any four points.
        const auto s02 = add (x0, x2), d02 = sub (x0, x2);
        const auto s13 = add (x1, x3), d13 = timesMinusI<inverse> (sub (x1, x3));
        out[0] = add (s02, s13);
        out[1] = add (d02, d13);
        out[2] = sub (s02, s13);
        out[3] = sub (d02, d13);
    }

    template <bool inverse>
    void complexKernelImpl (float* row, int M, float scale) noexcept
    {
        // Results are collected here and written at the end, so the row can be transformed in
        // place. An M other than 1, 2 or 3 leaves n at 0 and the row untouched.
        Cplx y[8];
        int n = 0;

        if (M == 1)
        {
            const auto x0 = load (row, 0), x1 = load (row, 1);
            y[0] = add (x0, x1);
            y[1] = sub (x0, x1);
            n = 2;
        }
        else if (M == 2)
        {
            dft4<inverse> (load (row, 0), load (row, 1), load (row, 2), load (row, 3), y);
            n = 4;
        }
        else if (M == 3)
        {
            // Eight points as two 4-point transforms: e of the even points, o of the odd ones.
            // Output k is e[k] + t[k] and output k + 4 is e[k] − t[k].
            Cplx e[4], o[4];
            dft4<inverse> (load (row, 0), load (row, 2), load (row, 4), load (row, 6), e);
            dft4<inverse> (load (row, 1), load (row, 3), load (row, 5), load (row, 7), o);

            // The odd half times e^(∓iπk/4).
            constexpr float q = sqrtHalf;
            // Factors for k = 1 and 3 have parts of equal size, so one addition and one
            // multiplication by q per part suffice; k = 2 is a mere exchange of parts.
            const Cplx w1 = inverse ? Cplx { (o[1].re - o[1].im) * q, (o[1].im + o[1].re) * q }
                                    : Cplx { (o[1].re + o[1].im) * q, (o[1].im - o[1].re) * q };
            const Cplx w2 = timesMinusI<inverse> (o[2]);
            const Cplx w3 = inverse ? Cplx { (-o[3].re - o[3].im) * q, (o[3].re - o[3].im) * q }
                                    : Cplx { (o[3].im - o[3].re) * q, (-o[3].re - o[3].im) * q };
            const Cplx t[4] = { o[0], w1, w2, w3 };

            for (int k = 0; k < 4; ++k)
            {
                y[k] = add (e[k], t[k]);
                y[k + 4] = sub (e[k], t[k]);
            }

            n = 8;
        }

        // Only the inverse applies the scale; the forward direction ignores the argument.
        for (int k = 0; k < n; ++k)
            store (row, (size_t) k, inverse ? scaled (y[k], scale) : y[k]);
    }

    // cos and sin of 2πk/N for the real kernels of 8 and 16 samples, k = 0 … N/4.
    constexpr float kernelCos8[] = { 1.0f, sqrtHalf, 0.0f };
    // Entry k is the cosine and entry N/4 − k the sine, the same quarter-period arrangement as the
    // large tables.
    constexpr float kernelCos16[] = { 1.0f, cosPi8, sqrtHalf, sinPi8, 0.0f };

    // The packed spectrum of N = 8 or 16 samples from the unscaled transform Z
    // of their N/2 complex points (twice the value), halved at the end.
    void realKernelCombine (float* row, int N, const float* cosines) noexcept
    {
        // Point 0 holds two real results: the sum of its parts is DC and the difference is
        // Nyquist. Storing Nyquist in word 1 lets N samples and their spectrum share N floats.
        // These two are not halved.
        const auto z0 = load (row, 0);
        row[0] = z0.re + z0.im;
        row[1] = z0.re - z0.im;

        const int quarter = N / 4;

        // Point k and point N/2 − k depend on each other, so they are read and replaced together.
        // For N = 8, k = 1 pairs points 1 and 3, and k = 2 pairs point 2 with itself: c = 0 and s
        // = 1 make both results the conjugate, so the second store repeats the first.
        for (int k = 1; k <= quarter; ++k)
        {
            const float c = cosines[k], s = cosines[quarter - k];
            const auto p = load (row, (size_t) k), q = load (row, (size_t) (N / 2 - k));
            const float sr = p.re + q.re, di = p.im - q.im, u = p.im + q.im, v = q.re - p.re;
            const Cplx np = { (u * c + sr) + s * v, (di - s * u) + c * v };
            const Cplx nq = { (sr + sr) - np.re, np.im - (di + di) };
            store (row, (size_t) (N / 2 - k), scaled (nq, 0.5f));
            store (row, (size_t) k, scaled (np, 0.5f));
        }
    }

    // Folds a packed spectrum of N = 8 or 16 samples into twice the transform of
    // its N/2 complex points.
    void inverseRealKernelFold (float* row, int N, const float* cosines) noexcept
    {
        // Reverses the packing of DC and Nyquist. The result is twice the point, as for the other
        // pairs, so the scale that follows must be 1/N rather than 2/N.
        const float x0 = row[0], xh = row[1];
        row[0] = xh + x0;
        row[1] = x0 - xh;

        const int quarter = N / 4;

        for (int k = 1; k <= quarter; ++k)
        {
            const float c = cosines[k], s = cosines[quarter - k];
            const auto p = load (row, (size_t) k), q = load (row, (size_t) (N / 2 - k));
            // The second output reuses the first by the same doubling rule as other(), with the
            // signs that follow from N/2 − k being the mirrored bin. At k = N/4 both results are
            // twice the conjugate of the point.
            const Cplx np = { ((q.re + p.re) - s * (p.re - q.re)) - (q.im + p.im) * c,
                              ((p.re - q.re) * c + (p.im - q.im)) - s * (q.im + p.im) };
            const Cplx nq = { ((q.re + p.re) + (q.re + p.re)) - np.re, np.im - ((p.im - q.im) + (p.im - q.im)) };
            store (row, (size_t) (N / 2 - k), nq);
            store (row, (size_t) k, np);
        }
    }
} // namespace

//==============================================================================
void bitReverseScaled (float* data, int M, const int16_t* table, float scale)
{
    // Does the bit-reversed reordering, the scaling and the first layer of butterflies in one
    // sweep over the row, so the passes that follow start at span 2. M must be at least 2, or the
    // shift for count would be negative.
    const size_t n = (size_t) 1 << M;
    const size_t half = n / 2;
    // The table reverses only the M/2 − 1 inner bits of each half of the index; the outermost bits
    // are handled by the groups of four. So count² groups of four points cover an even M: for M =
    // 4, 2·2·4 = 16 points.
    const size_t count = (size_t) 1 << (M / 2 - 1);
    const size_t a = (size_t) 1 << ((M + 1) / 2);
    // With an odd M the middle bit keeps its place under reversal, so the sweep runs once with it
    // clear and once with it set. For M = 5 the offsets are 0 and 4 and a is 8.
    const size_t offsets[2] = { 0, (size_t) 1 << (M / 2) };
    const int numOffsets = (M & 1) != 0 ? 2 : 1;

    // The first-stage butterflies of the group at p: p and p + N/2, p + 1
    // and p + 1 + N/2.
    auto readGroup = [data, half, scale] (size_t p, Cplx* out)
    {
        const auto x0 = load (data, p), x1 = load (data, p + half);
        const auto x2 = load (data, p + 1), x3 = load (data, p + 1 + half);
        out[0] = scaled (add (x0, x1), scale);
        out[1] = scaled (sub (x0, x1), scale);
        out[2] = scaled (add (x2, x3), scale);
        out[3] = scaled (sub (x2, x3), scale);
    };

    // Writes in reversed order: the butterfly of p and p + N/2 goes to p and p + 1. For M = 4 and
    // p = 0, points 0 and 8 end up at 0 and 1, and points 1 and 9 at 8 and 9.
    auto writeGroup = [data, half] (size_t p, const Cplx* in)
    {
        store (data, p, in[0]);
        store (data, p + 1, in[1]);
        store (data, p + half, in[2]);
        store (data, p + half + 1, in[3]);
    };

    for (int o = 0; o < numOffsets; ++o)
    {
        const size_t q = offsets[o];

        for (size_t i = count; i-- > 0;)
        {
            // Only j > i is visited, so each pair of groups is exchanged once; visiting both
            // orders would undo the exchange and repeat the butterflies.
            for (size_t j = count - 1; j > i; --j)
            {
                // For M = 4, i = 0 and j = 1 this gives the groups at 2 and 4, which are each
                // other's reversal (0010 and 0100). Both are read before either is written.
                const size_t p1 = q + i * a + 2 * (size_t) table[j];
                const size_t p2 = q + j * a + 2 * (size_t) table[i];
                Cplx g1[4], g2[4];
                readGroup (p1, g1);
                readGroup (p2, g2);
                writeGroup (p1, g2);
                writeGroup (p2, g1);
            }

            // A group with i = j maps onto itself, but still needs its butterflies, its scale and
            // the exchange within the group.
            const size_t p = q + i * a + 2 * (size_t) table[i];
            Cplx g[4];
            readGroup (p, g);
            writeGroup (p, g);
        }
    }
}

void radix2Pass (float* data, int M, bool inverse)
{
    // The direction is chosen once here, so the loops themselves do not test it.
    inverse ? radix2PassImpl<true> (data, M) : radix2PassImpl<false> (data, M);
}

void radix4Pass (float* data, int M, bool inverse)
{
    inverse ? radix4PassImpl<true> (data, M) : radix4PassImpl<false> (data, M);
}

void radix8Passes (float* data, int M, const float* table, int stride, int span, int passes, bool inverse)
{
    if (inverse)
        radix8PassesImpl<true> (data, M, table, stride, (size_t) span, passes);
    else
        radix8PassesImpl<false> (data, M, table, stride, (size_t) span, passes);
}

void radix8PassesRecursive (float* data, int M, const float* table, int stride, int span, int passes, bool inverse)
{
    if (inverse)
        radix8RecursiveImpl<true> (data, M, table, stride, (size_t) span, passes);
    else
        radix8RecursiveImpl<false> (data, M, table, stride, (size_t) span, passes);
}

void complexPasses (float* data, int M, const float* table, int stride, bool inverse)
{
    // The reordering has already done one of the M layers. Of the remaining M − 1, the ones that
    // do not fill a radix-8 pass are done first, where the factors are simplest. M = 4 needs none,
    // M = 5 one radix-2 pass, M = 6 one radix-4 pass.
    const int r = (M - 1) % 3;
    int span = 2;

    if (r == 1)
    {
        radix2Pass (data, M, inverse);
        span = 4;
    }
    else if (r == 2)
    {
        radix4Pass (data, M, inverse);
        span = 8;
    }

    // Three layers per pass: M = 5 has 4 layers left, one done by radix2Pass and three by a single
    // pass from span 4 to 32.
    const int passes = (M - 1) / 3;

    if (M > 11)
        radix8PassesRecursive (data, M, table, stride, span, passes, inverse);
    else
        radix8Passes (data, M, table, stride, span, passes, inverse);
}

//==============================================================================
void complexKernel (float* row, int M)
{
    complexKernelImpl<false> (row, M, 1.0f);
}

void inverseComplexKernel (float* row, int M, float scale)
{
    complexKernelImpl<true> (row, M, scale);
}

void realKernel (float* row, int M)
{
    // The spectrum replaces the samples: DC in word 0, Nyquist in word 1, then re and im of bins 1
    // upwards. Sizes outside M = 1 … 4 are left as they are.
    if (M == 1)
    {
        const float x0 = row[0], x1 = row[1];
        row[0] = x0 + x1;
        row[1] = x0 - x1;
    }
    else if (M == 2)
    {
        // Samples 1, 2, 3, 4 become 10, −2, −2, 2: DC 10, Nyquist −2 and bin 1 = −2 + 2i.
        const float x0 = row[0], x1 = row[1], x2 = row[2], x3 = row[3];
        row[0] = (x0 + x2) + (x1 + x3);
        row[1] = (x0 + x2) - (x1 + x3);
        row[2] = x0 - x2;
        row[3] = x3 - x1;
    }
    else if (M == 3 || M == 4)
    {
        // Consecutive samples count as the re and im of one point, so a complex transform of half
        // the size does the work and the combine step separates the two halves.
        complexKernel (row, M - 1);
        realKernelCombine (row, 1 << M, M == 3 ? kernelCos8 : kernelCos16);
    }
}

void inverseRealKernel (float* row, int M, float scale)
{
    if (M == 1)
    {
        const float x0 = row[0], x1 = row[1];
        row[0] = scale * (x0 + x1);
        row[1] = scale * (x0 - x1);
    }
    else if (M == 2)
    {
        // The reverse of the 4-sample case: 10, −2, −2, 2 with a scale of 1/4 gives back 1, 2, 3,
        // 4.
        const float dc = row[0], nyquist = row[1], re = row[2], im = row[3];
        row[0] = scale * (((dc + nyquist) + re) + re);
        row[1] = scale * (((dc - nyquist) - im) - im);
        row[2] = scale * (((dc + nyquist) - re) - re);
        row[3] = scale * (((dc - nyquist) + im) + im);
    }
    else if (M == 3 || M == 4)
    {
        // The fold must come first, as it turns the packed spectrum into the points the complex
        // kernel expects. It doubles them, which the caller's scale has to allow for.
        inverseRealKernelFold (row, 1 << M, M == 3 ? kernelCos8 : kernelCos16);
        inverseComplexKernel (row, M - 1, scale);
    }
}

//==============================================================================
namespace
{
    // Four lanes of the compiler's vector type (SSE2 on x86-64): the real
    // stages take four twiddle positions at a time. Each lane computes what
    // the scalar form computes, in the same order.
    typedef float Lanes __attribute__ ((vector_size (16)));

#if defined(__clang__)
    // Indices 0 to 3 pick lanes of a, 4 to 7 lanes of b. The two compilers offer this under
    // different built-ins.
    #define TREVANT_SHUFFLE(a, b, i0, i1, i2, i3) __builtin_shufflevector (a, b, i0, i1, i2, i3)
#else
    typedef int LaneIndices __attribute__ ((vector_size (16)));
    #define TREVANT_SHUFFLE(a, b, i0, i1, i2, i3) __builtin_shuffle (a, b, LaneIndices { i0, i1, i2, i3 })
#endif

    inline Lanes loadLanes (const float* p) noexcept
    {
        // Copying the bytes puts no alignment demand on p; dereferencing a pointer to Lanes would
        // require 16-byte alignment.
        Lanes v;
        std::memcpy (&v, p, sizeof (v));
        return v;
    }

    inline void storeLanes (float* p, Lanes v) noexcept
    {
        std::memcpy (p, &v, sizeof (v));
    }

    inline Lanes reversed (Lanes v) noexcept
    {
        return TREVANT_SHUFFLE (v, v, 3, 2, 1, 0);
    }

    // Four points from point k upwards, as real and imaginary lanes.
    inline void loadAscending (const float* row, size_t k, Lanes& re, Lanes& im) noexcept
    {
        // Splits re0 im0 re1 im1 and re2 im2 re3 im3 into one vector of real and one of imaginary
        // parts; storeAscending interleaves them again.
        const auto a = loadLanes (row + 2 * k), b = loadLanes (row + 2 * k + 4);
        re = TREVANT_SHUFFLE (a, b, 0, 2, 4, 6);
        im = TREVANT_SHUFFLE (a, b, 1, 3, 5, 7);
    }

    inline void storeAscending (float* row, size_t k, Lanes re, Lanes im) noexcept
    {
        storeLanes (row + 2 * k, TREVANT_SHUFFLE (re, im, 0, 4, 1, 5));
        storeLanes (row + 2 * k + 4, TREVANT_SHUFFLE (re, im, 2, 6, 3, 7));
    }

    // Four points from point top downwards (lane j holds point top − j).
    inline void loadDescending (const float* row, size_t top, Lanes& re, Lanes& im) noexcept
    {
        // Reads points top − 3 to top in memory order and turns them round, so lane j is the
        // mirror partner of lane j in loadAscending. top must be at least 3.
        loadAscending (row, top - 3, re, im);
        re = reversed (re);
        im = reversed (im);
    }

    inline void storeDescending (float* row, size_t top, Lanes re, Lanes im) noexcept
    {
        storeAscending (row, top - 3, reversed (re), reversed (im));
    }

    /*  Both real stages pair point k with point N/2 − k, for k = 1 … N/4 − 1,
        with c = cos(2πk/N) and s = sin(2πk/N) from the table: the pairs
        (N/4 − j, N/4 + j), often written with c and s exchanged, and the
        pair of k = N/8 (c = s = cos(π/4)) take the same formula. */
    template <typename Pair>
    inline void forEachPair (float* row, size_t n, const float* table, Pair&& pair) noexcept
    {
        // Points 0 and N/4 are not visited, since they have no separate partner; the callers treat
        // them on their own. The table must be the one for N, without a stride.
        const size_t quarter = n / 4, half = n / 2;
        size_t k = 1;

        // For N = 32 the vector loop takes k = 1 … 4 with partners 15 … 12, and the scalar loop
        // the rest, 5 … 7 with 11 … 9. The two groups of a step never meet, because k + 3 stays
        // below N/4.
        for (; k + 3 < quarter; k += 4)
        {
            Lanes pre, pim, qre, qim;
            loadAscending (row, k, pre, pim);
            loadDescending (row, half - k, qre, qim);
            const auto c = loadLanes (table + k);
            // The sines for k … k + 3 are table[N/4 − k] downwards, so the load starts at the
            // lowest of them and is reversed.
            const auto s = reversed (loadLanes (table + quarter - k - 3));
            pair (pre, pim, qre, qim, c, s);
            storeAscending (row, k, pre, pim);
            storeDescending (row, half - k, qre, qim);
        }

        for (; k < quarter; ++k)
        {
            // The same generic pair function runs here on single floats; it changes its first four
            // arguments in place.
            auto p = load (row, k), q = load (row, half - k);
            pair (p.re, p.im, q.re, q.im, table[k], table[quarter - k]);
            store (row, k, p);
            store (row, half - k, q);
        }
    }
} // namespace

void realForwardFinalStage (float* row, int M, const float* table, float inputScale)
{
    // Turns the half-size complex transform into the packed real spectrum. After inputScale the
    // points must be half the unscaled transform, which is why nothing is halved here, unlike in
    // realKernelCombine.
    const size_t n = (size_t) 1 << M;
    const size_t quarter = n / 4;

    {
        const auto z = scaled (load (row, 0), inputScale);
        row[0] = (z.re + z.re) + (z.im + z.im);
        row[1] = (z.re + z.re) - (z.im + z.im);
    }

    {
        // Point N/4 is its own partner, and the pair formula reduces to twice the conjugate.
        const auto z = scaled (load (row, quarter), inputScale);
        store (row, quarter, { z.re + z.re, -(z.im + z.im) });
    }

    forEachPair (row, n, table, [inputScale] (auto& pre, auto& pim, auto& qre, auto& qim, auto c, auto s)
                 {
                     pre = pre * inputScale;
                     pim = pim * inputScale;
                     qre = qre * inputScale;
                     qim = qim * inputScale;
                     // sr and di belong to the even samples, u and v to the odd ones still to be
                     // turned by the twiddle factor. The second output is derived from the first,
                     // so nre and nim must be formed before it.
                     const auto sr = pre + qre, di = pim - qim, u = pim + qim, v = qre - pre;
                     const auto nre = (u * c + sr) + s * v;
                     const auto nim = (di - s * u) + c * v;
                     pre = nre;
                     pim = nim;
                     qre = (sr + sr) - nre;
                     qim = nim - (di + di); });
}

void realInverseFirstStage (float* row, int M, const float* table, float outputScale)
{
    // Folds the packed spectrum into points for a half-size inverse transform. They come out as
    // twice the true value, times outputScale.
    const size_t n = (size_t) 1 << M;
    const size_t quarter = n / 4;

    {
        const float x0 = row[0], xh = row[1];
        store (row, 0, scaled ({ xh + x0, x0 - xh }, outputScale));
    }

    {
        const auto z = load (row, quarter);
        store (row, quarter, scaled ({ z.re + z.re, -(z.im + z.im) }, outputScale));
    }

    forEachPair (row, n, table, [outputScale] (auto& pre, auto& pim, auto& qre, auto& qim, auto c, auto s)
                 {
                     // The scale is applied last: the partner outputs are derived from nre and nim
                     // before scaling, and scaling earlier would change the rounding.
                     const auto sr = qre + pre, dr = pre - qre, u = qim + pim, di = pim - qim;
                     const auto nre = (sr - s * dr) - u * c;
                     const auto nim = (dr * c + di) - s * u;
                     pre = nre * outputScale;
                     pim = nim * outputScale;
                     qre = ((sr + sr) - nre) * outputScale;
                     qim = (nim - (di + di)) * outputScale; });
}
} // namespace FFTRoutines
