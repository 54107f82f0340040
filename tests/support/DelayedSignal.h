#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

/** The largest difference between out and the input × gain delayed by
    latency samples; the first latency samples of out must be silent. For
    the signal paths that give their input back a fixed delay later. */
inline float delayedDifference (const std::vector<float>& in, const std::vector<float>& out, int latency, float gain = 1.0f)
{
    float worst = 0.0f;

    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto expected = (int) i < latency ? 0.0f : gain * in[i - (size_t) latency];
        worst = std::max (worst, std::abs (out[i] - expected));
    }

    return worst;
}
