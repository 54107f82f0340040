#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

/*  Double-precision statements of the transforms that the single-precision
    library is measured against, and helpers for the measures.
*/
namespace FFTReference
{
using Cd = std::complex<double>;

/** The transform Σ x[n]·e^(sign·2πi·nk/N), unscaled, by recursive halving
    in double precision with every twiddle computed directly. */
inline std::vector<Cd> dft (const std::vector<Cd>& x, int sign)
{
    const auto n = x.size();

    if (n == 1)
        return x;

    std::vector<Cd> even (n / 2), odd (n / 2);

    for (size_t i = 0; i < n / 2; ++i)
    {
        even[i] = x[2 * i];
        odd[i] = x[2 * i + 1];
    }

    const auto e = dft (even, sign), o = dft (odd, sign);
    std::vector<Cd> out (n);

    for (size_t k = 0; k < n / 2; ++k)
    {
        const auto angle = sign * 2.0 * M_PI * (double) k / (double) n;
        const auto t = Cd (std::cos (angle), std::sin (angle)) * o[k];
        out[k] = e[k] + t;
        out[k + n / 2] = e[k] - t;
    }

    return out;
}

/** The sum of the definition itself, for checking dft on small sizes. */
inline std::vector<Cd> directDft (const std::vector<Cd>& x, int sign)
{
    const auto n = x.size();
    std::vector<Cd> out (n);

    for (size_t k = 0; k < n; ++k)
        for (size_t i = 0; i < n; ++i)
            out[k] += x[i] * std::polar (1.0, sign * 2.0 * M_PI * (double) ((i * k) % n) / (double) n);

    return out;
}

/** Interleaved floats as complex points, and back. */
inline std::vector<Cd> toComplex (const std::vector<float>& interleaved)
{
    std::vector<Cd> z (interleaved.size() / 2);

    for (size_t k = 0; k < z.size(); ++k)
        z[k] = Cd (interleaved[2 * k], interleaved[2 * k + 1]);

    return z;
}

inline std::vector<double> toInterleaved (const std::vector<Cd>& z, double scale = 1.0)
{
    std::vector<double> out (2 * z.size());

    for (size_t k = 0; k < z.size(); ++k)
    {
        out[2 * k] = z[k].real() * scale;
        out[2 * k + 1] = z[k].imag() * scale;
    }

    return out;
}

/** The packed spectrum of real samples: X[0], X[N/2], then Re and Im of X[1 … N/2 − 1]. */
inline std::vector<double> packedSpectrum (const std::vector<float>& samples)
{
    const auto n = samples.size();
    std::vector<Cd> x (samples.begin(), samples.end());
    const auto X = dft (x, -1);
    std::vector<double> packed (n);
    packed[0] = X[0].real();

    if (n > 1)
        packed[1] = X[n / 2].real();

    for (size_t k = 1; k < n / 2; ++k)
    {
        packed[2 * k] = X[k].real();
        packed[2 * k + 1] = X[k].imag();
    }

    return packed;
}

/** The real samples of a packed spectrum (the inverse, scaled by 1/N). */
inline std::vector<double> samplesOfPacked (const std::vector<float>& packed)
{
    const auto n = packed.size();
    std::vector<Cd> X (n);
    X[0] = packed[0];

    if (n > 1)
        X[n / 2] = packed[1];

    for (size_t k = 1; k < n / 2; ++k)
    {
        X[k] = Cd (packed[2 * k], packed[2 * k + 1]);
        X[n - k] = std::conj (X[k]);
    }

    const auto x = dft (X, +1);
    std::vector<double> out (n);

    for (size_t i = 0; i < n; ++i)
        out[i] = x[i].real() / (double) n;

    return out;
}

/** √(Σ (a − b)² / Σ b²); the absolute RMS difference when b is all zeros. */
template <typename A>
double relativeRmsError (const std::vector<A>& a, const std::vector<double>& b)
{
    double error = 0.0, energy = 0.0;

    for (size_t i = 0; i < b.size(); ++i)
    {
        error += ((double) a[i] - b[i]) * ((double) a[i] - b[i]);
        energy += b[i] * b[i];
    }

    return energy > 0.0 ? std::sqrt (error / energy) : std::sqrt (error / (double) b.size());
}

/** n values, uniform in −1 … 1, the same for every run. */
inline std::vector<float> noise (size_t n, uint32_t seed)
{
    std::vector<float> v (n);

    for (auto& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = (float) ((double) (seed >> 8) / 8388608.0 - 1.0);
    }

    return v;
}
} // namespace FFTReference
