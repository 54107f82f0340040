#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <initializer_list>
#include <utility>
#include <vector>

#include "TindralEngine.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace TindralTest
{
using Signal = std::vector<float>;

inline Signal noise (size_t length, uint32_t seed, float offset = 0.0f)
{
    Random15 random (seed);
    Signal s (length);

    for (auto& v : s)
        v = randomCentred (random) + offset;

    return s;
}

/** A sum of sines, each (hertz, amplitude). */
inline Signal sines (size_t length, double rate, std::initializer_list<std::pair<double, float>> partials)
{
    Signal s (length, 0.0f);

    for (auto [hertz, amplitude] : partials)
        for (size_t i = 0; i < length; ++i)
            s[i] += amplitude * (float) std::sin (2.0 * M_PI * hertz * (double) i / rate + 0.3);

    return s;
}

/** The amplitude of one frequency over the last samples of a signal,
    through a Hann window: a sine of amplitude a gives a. */
inline double amplitudeAt (const Signal& s, double hertz, double rate, size_t last)
{
    std::complex<double> sum;

    for (size_t i = s.size() - last, n = 0; i < s.size(); ++i, ++n)
    {
        const auto w = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) n / (double) last);
        sum += w * (double) s[i] * std::polar (1.0, -2.0 * M_PI * hertz * (double) i / rate);
    }

    return std::abs (sum) / ((double) last / 4.0);
}

/** A curve through (input, output) points on an axis, straight or splined. */
inline TindralCurve curveOf (std::initializer_list<std::pair<float, float>> points, bool spline = false, int scale = TindralParams::linearScale)
{
    TindralCurve curve;
    curve.count = 0;

    for (auto [input, output] : points)
        curve.points[(size_t) curve.count++] = { output, input, 0 };

    curve.spline = spline;
    curve.scale = scale;
    return curve;
}

/** An engine at a frame order and overlap with a curve, prepared the way the
    effect does it: the tables rebuilt for the frame size, then prepare. */
struct Rig
{
    Rig (int order, int overlap, double rate, int block, const TindralCurve& curve = {}, int channels = 2)
        : blockSize (block), sampleRate (rate)
    {
        engine.requestFrameOrder (order);
        engine.requestOverlap (overlap);
        engine.rebuildTables (curve);
        engine.prepare (rate, channels, block);
    }

    /** The signal on every channel (× secondGain on the second), in blocks
        of the prepared size; the output of channel 0, and of channel 1 into
        second when asked. */
    Signal render (const Signal& input, Signal* second = nullptr, bool bypassed = false, float secondGain = -0.5f)
    {
        Signal out (input.size()), in1 (input.size()), out1 (input.size());

        for (size_t i = 0; i < input.size(); ++i)
            in1[i] = secondGain * input[i];

        for (size_t at = 0; at < input.size(); at += (size_t) blockSize)
        {
            const auto n = std::min ((size_t) blockSize, input.size() - at);
            const float* ins[] = { input.data() + at, in1.data() + at };
            float* outs[] = { out.data() + at, out1.data() + at };
            engine.process (ins, outs, engine.getNumChannels(), (int) n, bypassed);
        }

        if (second != nullptr)
            *second = out1;

        return out;
    }

    TindralEngine engine;
    int blockSize;
    double sampleRate;
};
} // namespace TindralTest
