/*
 * Computes reference output for a spectral remapper, to be held against the engine's. The curve is
 * first sampled into one entry per bin, then turned into a relative shift per bin, with the axis
 * functions converting between the curve's scale and linear frequency. After that, overlapping
 * frames are analysed into magnitude and frequency, optionally smoothed, moved to their new bins
 * and added back together. Phases and smoothed values carry over from frame to frame, so frames
 * must be processed in order.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "../spectral/FFTReference.h"
#include "TindralCurve.h"

/*  The remapper's signal path written the plain way, in double precision,
    for one channel: the spline solved as a dense system and evaluated in
    its textbook form, the tables from their formulas, every frame through
    a direct transform with libm's arctangent, sine and cosine. The engine
    computes the same in single precision with approximations, frames in a
    pipeline and tables built once per curve; the two must agree.
*/
namespace ReferenceTindral
{
using Cd = std::complex<double>;

// The mapping keeps 0 and 1 in place and gives low frequencies more room on the axis: at scale 1,
// u = 0.5 becomes (5 - 1) / 24 = 1/6. Scales other than 1 and 2 return u unchanged.
inline double axisToFrequency (double u, int scale)
{
    const auto q = scale == 1 ? 25.0 : scale == 2 ? 121.0
                                                  : 0.0;
    return q > 0.0 ? (std::pow (q, u) - 1.0) / (q - 1.0) : u;
}

// Inverse of axisToFrequency: at scale 1, 1/6 gives log (5) / log (25) = 0.5.
inline double frequencyToAxis (double f, int scale)
{
    const auto q = scale == 1 ? 25.0 : scale == 2 ? 121.0
                                                  : 0.0;
    return q > 0.0 ? std::log (1.0 + f * (q - 1.0)) / std::log (q) : f;
}

/** The natural cubic spline through (x, y) at u, x strictly rising. */
inline double splineAt (const std::vector<double>& x, const std::vector<double>& y, double u)
{
    const auto n = x.size();
    std::vector<std::vector<double>> a (n, std::vector<double> (n + 1, 0.0));
    // The unknowns are the second derivatives at the points, with the right-hand sides in column
    // n. The first and last rows fix theirs at 0, which makes the spline natural. At least two
    // points are needed.
    a[0][0] = a[n - 1][n - 1] = 1.0;

    for (size_t i = 1; i + 1 < n; ++i)
    {
        const auto h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
        a[i][i - 1] = h0;
        a[i][i] = 2.0 * (h0 + h1);
        a[i][i + 1] = h1;
        a[i][n] = 6.0 * ((y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0);
    }

    // Gaussian elimination with partial pivoting.
    for (size_t c = 0; c < n; ++c)
    {
        size_t pivot = c;

        for (size_t r = c + 1; r < n; ++r)
            if (std::abs (a[r][c]) > std::abs (a[pivot][c]))
                pivot = r;

        std::swap (a[c], a[pivot]);

        // Rows above the pivot are cleared as well as those below, so the matrix ends up diagonal
        // and a single division per row gives the solution.
        for (size_t r = 0; r < n; ++r)
            if (r != c)
            {
                const auto f = a[r][c] / a[c][c];

                for (size_t k = c; k <= n; ++k)
                    a[r][k] -= f * a[c][k];
            }
    }

    std::vector<double> m (n);

    for (size_t i = 0; i < n; ++i)
        m[i] = a[i][n] / a[i][i];

    size_t s = 0;

    while (s + 2 < n && u > x[s + 1])
        ++s;

    const auto h = x[s + 1] - x[s], left = x[s + 1] - u, right = u - x[s];
    return m[s] * left * left * left / (6.0 * h) + m[s + 1] * right * right * right / (6.0 * h)
           + (y[s] / h - m[s] * h / 6.0) * left + (y[s + 1] / h - m[s + 1] * h / 6.0) * right;
}

/** The curve table of a well-formed curve (inputs rising at least 0.001). */
inline std::vector<double> curveTable (const TindralCurve& curve, int bins)
{
    std::vector<double> x, y;

    for (int i = 0; i < curve.count; ++i)
    {
        x.push_back (curve.points[(size_t) i].input);
        y.push_back (curve.points[(size_t) i].output);
    }

    const auto n = x.size();
    std::vector<double> table ((size_t) bins, -1.0);

    for (int i = 0; i < bins; ++i)
    {
        const auto u = (double) i / bins;

        // The spline covers its last point, while the straight lines stop just before theirs. Only
        // the spline is clamped, because it can swing beyond the points it passes through. Bins
        // outside the curve keep -1.
        if (curve.spline && n > 2)
        {
            if (u >= x.front() && u <= x.back())
                table[(size_t) i] = std::clamp (splineAt (x, y, u), 0.0, 1.0);
        }
        else if (u >= x.front() && u < x.back())
        {
            size_t s = 0;

            while (s + 2 < n && u >= x[s + 1])
                ++s;

            table[(size_t) i] = y[s] + (u - x[s]) * (y[s + 1] - y[s]) / (x[s + 1] - x[s]);
        }
    }

    return table;
}

inline std::vector<double> remapTable (const std::vector<double>& curve, int bins, int scale)
{
    std::vector<double> remap ((size_t) bins, -1.0);

    for (int k = 1; k < bins; ++k)
    {
        auto v = curve[(size_t) k];
        auto g = v;

        if (scale != 0)
        {
            // Looks the curve up where bin k lies on the scaled axis: with 1024 bins at scale 1,
            // bin 512 gives 0.7968 * 1024 = 815.97, hence entry 815.
            const auto j = std::clamp ((int) (frequencyToAxis ((double) k / bins, scale) * bins), 0, bins - 1);
            v = curve[(size_t) j];
            g = axisToFrequency (v, scale);
        }

        // The test is on v, since g may have been through the axis function and lost the marker.
        // The entry is a relative shift: bin 100 of 1024 with g = 0.25 gives 256 / 100 - 1 = 1.56.
        // A target of 0 gives exactly -1, so process skips it like an uncovered bin.
        if (v != -1.0)
            remap[(size_t) k] = bins * g / k - 1.0;
    }

    return remap;
}

struct Setup
{
    int frameSize = 2048, overlap = 2;
    double sampleRate = 48000.0;
    double mix = 1.0, gain = 1.0, smooth = 0.0;
    TindralCurve curve;
};

/** The output of one channel, aligned with its input: the engine's comes
    its latency later. */
inline std::vector<double> process (const std::vector<float>& input, const Setup& s)
{
    const auto size = s.frameSize, bins = size / 2, hop = size / s.overlap;
    const auto binWidth = s.sampleRate / size, step = 2.0 * M_PI / s.overlap;
    const auto wet = s.mix * std::sqrt (2.0) * (s.overlap == 2 ? 0.5 : 0.25);
    // The sine window is applied twice, and its overlapped squares add up to overlap / 2. This
    // factor takes that out again: 1 for an overlap of 2, and 0.5 for 4.
    const auto dry = (1.0 - s.mix) * 2.0 / s.overlap;
    const auto curve = curveTable (s.curve, bins);
    const auto remap = remapTable (curve, bins, s.curve.scale);
    const auto length = (int) input.size();

    std::vector<double> window ((size_t) size), output (input.size(), 0.0);

    for (int n = 0; n < size; ++n)
        window[(size_t) n] = std::sin (M_PI * (n + 1.0) / size);

    const auto zeros = [bins]
    { return std::vector<double> ((size_t) bins + 1, 0.0); };
    auto lastPhase = zeros(), accumulated = zeros(), smoothMagnitude = zeros(), smoothFrequency = zeros();
    auto targetMagnitude = zeros(), targetFrequency = zeros(), targetPhase = zeros();
    auto magnitude = zeros(), frequency = zeros();

    // Starting before the input puts its first samples under the full number of frames too; 2048
    // samples with an overlap of 2 begin at -1024.
    for (int m = 0, start = hop - size; start < length; ++m, start += hop)
    {
        std::vector<Cd> frame ((size_t) size);

        for (int n = 0; n < size; ++n)
            if (start + n >= 0 && start + n < length)
                frame[(size_t) n] = input[(size_t) (start + n)] * window[(size_t) n];

        const auto spectrum = FFTReference::dft (frame, -1);

        for (int k = 1; k < bins; ++k)
        {
            const auto x = spectrum[(size_t) k];
            const auto phase = std::atan2 (x.imag(), x.real());
            // The phase advance beyond the bin's own k * step, in units of pi. Subtracting the
            // nearest even number e removes whole turns: 3.4 truncates to the odd 3, moves on to 4
            // and leaves -0.6.
            const auto d = (phase - lastPhase[(size_t) k] - k * step) / M_PI;
            lastPhase[(size_t) k] = phase;
            const auto t = std::trunc (d);
            const auto e = std::fmod (t, 2.0) == 0.0 ? t : t + (t > 0.0 ? 1.0 : -1.0);
            magnitude[(size_t) k] = std::abs (x);
            // The factor overlap / 2 turns the remainder into bins: 0.25 at an overlap of 2 puts
            // bin 10 at 10.25 * 23.4375 = 240.2 Hz with the default setup.
            frequency[(size_t) k] = ((d - e) * s.overlap * 0.5 + k) * binWidth;
        }

        for (int k = 0; k < bins; ++k)
        {
            if (s.smooth > 0.1)
            {
                const auto a = (1.0 - s.smooth) * (1.0 - s.smooth);
                smoothMagnitude[(size_t) k] += (magnitude[(size_t) k] - smoothMagnitude[(size_t) k]) * a;
                smoothFrequency[(size_t) k] += (frequency[(size_t) k] - smoothFrequency[(size_t) k]) * a;
            }
            else
            {
                smoothMagnitude[(size_t) k] = magnitude[(size_t) k];
                smoothFrequency[(size_t) k] = frequency[(size_t) k];
            }

            targetMagnitude[(size_t) k] = targetFrequency[(size_t) k] = 0.0;
        }

        for (int k = 1; k < bins; ++k)
        {
            if (remap[(size_t) k] == -1.0)
                continue;

            const auto offset = smoothFrequency[(size_t) k] * remap[(size_t) k];
            // A curve that begins at 0 moves the bin by its measured offset, any other by its bin
            // number alone. The added 0.5 makes the later truncation round to the nearest bin.
            const auto move = curve[0] == 0.0 ? offset / binWidth : remap[(size_t) k] * k;
            const auto position = k + move + 0.5;

            // Written as a negation so that a NaN position is dropped as well.
            if (! (position >= 1.0 && position < bins))
                continue;

            const auto j = (size_t) position;

            // Bins that land on the same place are not summed; a later one replaces the stored one
            // only if it exceeds it.
            if (smoothMagnitude[(size_t) k] * 1.44 > targetMagnitude[j])
            {
                targetMagnitude[j] = smoothMagnitude[(size_t) k] * 1.44 * s.gain;
                targetFrequency[j] = offset + smoothFrequency[(size_t) k];
                targetPhase[j] = lastPhase[(size_t) k];
            }
        }

        std::vector<Cd> out ((size_t) size);
        out[0] = dry * spectrum[0];
        out[(size_t) bins] = dry * spectrum[(size_t) bins];

        for (int k = 1; k < bins; ++k)
        {
            // The first frame has no history and takes the analysed phase. Later ones advance by
            // the frequency in bins times step, and the wrap keeps the accumulated phase within pi
            // of zero.
            const auto phase = m == 0 ? targetPhase[(size_t) k] : accumulated[(size_t) k] + targetFrequency[(size_t) k] / binWidth * step;
            accumulated[(size_t) k] = std::remainder (phase, 2.0 * M_PI);
            out[(size_t) k] = std::polar (wet * targetMagnitude[(size_t) k], phase) + dry * spectrum[(size_t) k];
            // The mirrored conjugate makes the inverse transform real, so taking only the real
            // part below loses nothing but rounding.
            out[(size_t) (size - k)] = std::conj (out[(size_t) k]);
        }

        const auto resynthesised = FFTReference::dft (out, 1);

        for (int n = 0; n < size; ++n)
            if (start + n >= 0 && start + n < length)
                output[(size_t) (start + n)] += resynthesised[(size_t) n].real() / size * window[(size_t) n];
    }

    return output;
}
} // namespace ReferenceTindral
