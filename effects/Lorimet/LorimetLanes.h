#pragma once

#if defined(__SSE2__)
    #include <emmintrin.h>
#endif

/*  The arithmetic of the band-pass filter's signal path on one channel
    (Single) or on two channels at once (Pair, two double lanes of one SSE2
    register where there is one). Both offer the same operations, so that
    the path is written once for either; every lane computes exactly what
    the scalar arithmetic would.

    Values that the path keeps in single precision (filter states) are held
    as doubles rounded to float with roundToFloat; smoothed values keep the
    framework smoother's double precision.
*/

/** One channel. */
struct Single
{
    using Mask = bool;

    double v = 0.0;

    static Single of (double a, double) noexcept { return { a }; }
    static Mask mask (bool a, bool) noexcept { return a; }

    friend Single operator+ (Single a, Single b) noexcept { return { a.v + b.v }; }
    friend Single operator- (Single a, Single b) noexcept { return { a.v - b.v }; }
    friend Single operator* (Single a, Single b) noexcept { return { a.v * b.v }; }

    /** a where the mask is set, else b. */
    static Single choose (Mask m, Single a, Single b) noexcept { return m ? a : b; }

    static Mask equal (Single a, Single b) noexcept { return a.v == b.v; }
    static Single roundToFloat (Single a) noexcept { return { (double) (float) a.v }; }

    double lane (int) const noexcept { return v; }
};

#if defined(__SSE2__)
/** Two channels in the lanes of one register. */
struct Pair
{
    using Mask = __m128d;

    __m128d v = _mm_setzero_pd();

    static Pair of (double a, double b) noexcept { return { _mm_set_pd (b, a) }; }

    static Mask mask (bool a, bool b) noexcept { return _mm_castsi128_pd (_mm_set_epi64x (b ? -1 : 0, a ? -1 : 0)); }

    friend Pair operator+ (Pair a, Pair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend Pair operator- (Pair a, Pair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend Pair operator* (Pair a, Pair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }

    static Pair choose (Mask m, Pair a, Pair b) noexcept { return { _mm_or_pd (_mm_and_pd (m, a.v), _mm_andnot_pd (m, b.v)) }; }
    static Mask equal (Pair a, Pair b) noexcept { return _mm_cmpeq_pd (a.v, b.v); }
    static Pair roundToFloat (Pair a) noexcept { return { _mm_cvtps_pd (_mm_cvtpd_ps (a.v)) }; }

    double lane (int i) const noexcept
    {
        return i == 0 ? _mm_cvtsd_f64 (v) : _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v));
    }
};
#else
/** Two channels, lane by lane. */
struct Pair
{
    struct Mask
    {
        bool a, b;
    };

    Single l, r;

    static Pair of (double a, double b) noexcept { return { { a }, { b } }; }
    static Mask mask (bool a, bool b) noexcept { return { a, b }; }

    friend Pair operator+ (Pair a, Pair b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend Pair operator- (Pair a, Pair b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend Pair operator* (Pair a, Pair b) noexcept { return { a.l * b.l, a.r * b.r }; }

    static Pair choose (Mask m, Pair a, Pair b) noexcept { return { Single::choose (m.a, a.l, b.l), Single::choose (m.b, a.r, b.r) }; }
    static Mask equal (Pair a, Pair b) noexcept { return { a.l.v == b.l.v, a.r.v == b.r.v }; }
    static Pair roundToFloat (Pair a) noexcept { return { Single::roundToFloat (a.l), Single::roundToFloat (a.r) }; }

    double lane (int i) const noexcept { return i == 0 ? l.v : r.v; }
};
#endif
