#pragma once

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "OmbrettEngine.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

/*  Signals and renderings for the drift engine's tests. */
namespace OmbrettTest
{
using Signal = std::vector<float>;

inline Signal noise (size_t length, uint32_t seed, float amplitude = 0.5f)
{
    Random15 random (seed);
    Signal s (length);

    for (auto& v : s)
        v = 2.0f * amplitude * randomCentred (random);

    return s;
}

/** A sum of sines at the given frequencies in bins of frames of size
    samples (off the bins' centres, so that no bin measures its frequency
    at the edge of its range). */
inline Signal tones (size_t length, int size, std::vector<double> bins, float amplitude = 0.25f)
{
    Signal s (length, 0.0f);

    for (size_t b = 0; b < bins.size(); ++b)
        for (size_t i = 0; i < length; ++i)
            s[i] += amplitude * (float) std::sin (2.0 * M_PI * bins[b] * (double) i / size + 0.7 * (double) b);

    return s;
}

/** How the engine runs its frames in a rendering. */
enum class Frames
{
    inlined,
    worker // the engine's worker, each block's frames awaited before the next block
};

/** Waits until the engine has run frames frames (10 s at most). */
inline bool waitForFrames (const OmbrettEngine& engine, uint32_t frames)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    while (engine.getFrameCount() < frames)
    {
        if (std::chrono::steady_clock::now() > until)
            return false;

        std::this_thread::sleep_for (std::chrono::microseconds (50));
    }

    return true;
}

/** The input of every channel through the engine in blocks of blockSize;
    beforeBlock runs before each block. Returns the output of every channel. */
inline std::vector<Signal> render (OmbrettEngine& engine, const std::vector<Signal>& input, int blockSize, Frames frames = Frames::inlined, const std::function<void (int block)>& beforeBlock = {}, bool bypassed = false)
{
    const auto channels = (int) input.size();
    std::vector<Signal> output (input.size(), Signal (input[0].size()));
    const auto hop = engine.getFrameSize() / OmbrettEngine::overlap;
    size_t written = 0;

    for (int b = 0; written < input[0].size(); ++b)
    {
        const auto n = std::min ((size_t) blockSize, input[0].size() - written);
        const float* in[2] = {};
        float* out[2] = {};

        for (int c = 0; c < channels; ++c)
        {
            in[c] = input[(size_t) c].data() + written;
            out[c] = output[(size_t) c].data() + written;
        }

        if (beforeBlock)
            beforeBlock (b);

        const auto framesBefore = engine.getFrameCount();
        engine.process (in, out, channels, (int) n, bypassed, frames == Frames::inlined);
        written += n;

        // The frames this block completed run before the next block asks
        // for them, however loaded the machine.
        if (frames == Frames::worker)
            waitForFrames (engine, framesBefore + (uint32_t) ((written / (size_t) hop) - (written - n) / (size_t) hop));
    }

    return output;
}

/** The largest difference between the engine's output and a reference in
    the input's time, after the latency (before it, the output must be
    silent), over the reference's largest magnitude. */
inline double differenceFromReference (const Signal& out, const std::vector<double>& reference, int latency)
{
    double worst = 0.0, peak = 1.0e-30;

    for (size_t i = 0; i < out.size(); ++i)
    {
        if ((int) i < latency)
        {
            worst = std::max (worst, (double) std::abs (out[i]) * 1.0e6);
            continue;
        }

        const auto expected = reference[i - (size_t) latency];
        peak = std::max (peak, std::abs (expected));
        worst = std::max (worst, std::abs ((double) out[i] - expected));
    }

    return worst / peak;
}

/** The largest difference between out and the input delayed by latency,
    the first latency samples silent. */
inline float delayedDifference (const Signal& in, const Signal& out, int latency)
{
    float worst = 0.0f;

    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto expected = (int) i < latency ? 0.0f : in[i - (size_t) latency];
        worst = std::max (worst, std::abs (out[i] - expected));
    }

    return worst;
}
} // namespace OmbrettTest
