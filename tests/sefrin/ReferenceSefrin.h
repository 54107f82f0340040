#pragma once

#include <array>
#include <cmath>
#include <vector>

#include "../spectral/FFTReference.h"

/*  The equaliser's signal path restated plainly, in double precision, on a
    whole signal: frames of N = 4096 at a hop of N/2, the first one starting
    N/2 before the input; the periodic Hann window's square root on both
    sides; every bin k of 0 … N/2 − 1 times the gain of the band that holds
    it (band j holds the bins from edge j − 1 up to edge j) and the level,
    bin 0's gain also on the Nyquist value; the inverse transform,
    overlap-added. The engine is tested against it.
*/
struct ReferenceSefrin
{
    static constexpr int size = 4096, hop = 2048, bands = 31;

    std::array<int, bands> edges {};
    std::array<double, bands> bandGains {};
    double level = 1.0;
    bool bypassed = false;

    /** The gain law of a band value: b·e^(−2.2x) − 96 − b dB, with
        b = 108 ÷ (e^−2.2 − 1). */
    static double bandGainOf (float x)
    {
        const auto b = 108.0 / (std::exp (-2.2) - 1.0);
        return std::pow (10.0, (b * std::exp (-2.2 * x) - 96.0 - b) / 20.0);
    }

    /** The level law: 108x − 96 dB. */
    static double levelGainOf (float x) { return std::pow (10.0, (108.0 * x - 96.0) / 20.0); }

    static double window (int n) { return std::sqrt ((1.0 - std::cos (2.0 * M_PI * (n + 1) / size)) / 2.0); }

    /** The gain of bin k (0 … N/2 − 1). */
    double binGain (int k) const
    {
        for (int j = 0; j < bands; ++j)
            if (k < edges[(size_t) j])
                return (bypassed ? 1.0 : bandGains[(size_t) j]) * level;

        return 0.0; // below N/2 every bin has a band; the test of the edges says so
    }

    /** The spectrum of the frame that starts at sample start (silence
        outside the input), equalised. */
    std::vector<FFTReference::Cd> equalisedFrame (const std::vector<float>& input, long start) const
    {
        std::vector<FFTReference::Cd> x (size);

        for (int n = 0; n < size; ++n)
        {
            const auto at = start + n;
            x[(size_t) n] = at >= 0 && at < (long) input.size() ? window (n) * input[(size_t) at] : 0.0;
        }

        auto X = FFTReference::dft (x, -1);

        for (int k = 1; k < size / 2; ++k)
        {
            X[(size_t) k] *= binGain (k);
            X[(size_t) (size - k)] = std::conj (X[(size_t) k]);
        }

        X[0] *= binGain (0);
        X[size / 2] *= binGain (0);
        return X;
    }

    /** The output: the input through the frames, latency samples late. */
    std::vector<double> process (const std::vector<float>& input, int latency) const
    {
        std::vector<double> rebuilt (input.size() + size);

        for (long start = -hop; start < (long) input.size(); start += hop)
        {
            const auto y = FFTReference::dft (equalisedFrame (input, start), +1);

            for (int n = 0; n < size; ++n)
                if (start + n >= 0)
                    rebuilt[(size_t) (start + n)] += window (n) * y[(size_t) n].real() / size;
        }

        std::vector<double> out (input.size());

        for (size_t t = (size_t) latency; t < out.size(); ++t)
            out[t] = rebuilt[t - (size_t) latency];

        return out;
    }

    /** The largest equalised bin power of every band in the frame that
        starts at sample start (0 for a band that holds no bin); bin 0's
        power holds the Nyquist value's too. */
    std::array<double, bands> bandMaxima (const std::vector<float>& input, long start) const
    {
        const auto X = equalisedFrame (input, start);
        std::array<double, bands> maxima {};

        for (int k = 0; k < size / 2; ++k)
        {
            auto power = std::norm (X[(size_t) k]);

            if (k == 0)
                power += std::norm (X[size / 2]);

            for (int j = 0; j < bands; ++j)
            {
                if (k < edges[(size_t) j])
                {
                    maxima[(size_t) j] = std::max (maxima[(size_t) j], power);
                    break;
                }
            }
        }

        return maxima;
    }
};
