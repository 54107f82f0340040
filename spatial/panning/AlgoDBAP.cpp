#include "AlgoDBAP.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "../layouts/SpeakerLayout.h"
#include "../sources/SourcePoint.h"

namespace
{
using Scratch = std::array<double, SpatAlgo::maxSpeakers>;

/** v held to 0..1; NaN gives 0. */
float unitRange (float v) noexcept
{
    return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;
}

/** What every gain of one computation shares: the distance of each speaker
    from the source and the power (d_j + b)^(c·w_j) of each. */
struct Powers
{
    Scratch distance;
    Scratch power;
    int count;
    int zeroPowers = 0;
    double inverseSum = 0.0;

    Powers (const Speaker* speakers, int n, const SourcePoint& source, bool threeD, float a, float s, float zw) noexcept
        : count (n)
    {
        const auto b = 0.02f * s;
        const auto c = 2.0f * a;

        for (int j = 0; j < count; ++j)
        {
            const auto& speaker = speakers[j];
            const auto dx = speaker.x - source.x;
            const auto dy = speaker.y - source.y;
            auto squared = dx * dx + dy * dy;

            if (threeD)
            {
                const auto dz = speaker.z - source.z;
                squared += zw * dz * dz;
            }

            const auto d = std::sqrt (squared);
            distance[(size_t) j] = d;
            const auto p = std::pow ((double) (d + b), (double) (c * speaker.weight));
            power[(size_t) j] = p;

            // The normalisation does not depend on the speaker: Σ_j 1 ÷ power_j, once.
            if (p == 0.0)
                ++zeroPowers;
            else
                inverseSum += 1.0 / p;
        }
    }

    /** 1 ÷ sqrt of Σ_j f ÷ power_j (f = power_i, the term of i itself exactly
        1), as f × Σ_j 1 ÷ power_j; 0 when the sum is not a finite number.
        With a power of 0 (a source on a speaker without offset) that
        speaker alone gets 1, and every speaker 0 when two have such a power. */
    float gain (int i) const noexcept
    {
        const auto f = power[(size_t) i];

        if (zeroPowers > 0)
            return f == 0.0 && zeroPowers == 1 ? 1.0f : 0.0f;

        const auto sum = f * inverseSum;

        if (! std::isfinite (f) || ! std::isfinite (sum))
            return 0.0f;

        return (float) (1.0 / std::sqrt (sum));
    }

    /** The speaker at the smallest distance; the lower index on a tie, 0 when
        none lies nearer than 1,000,000. */
    int nearest() const noexcept
    {
        auto best = 1000000.0;
        auto index = 0;

        for (int j = 0; j < count; ++j)
        {
            if (distance[(size_t) j] < best)
            {
                best = distance[(size_t) j];
                index = j;
            }
        }

        return index;
    }
};
} // namespace

void AlgoDBAP::setNumSpeakers (int n) noexcept
{
    if (n != getNumSpeakers())
        SpatAlgo::setNumSpeakers (n);
}

void AlgoDBAP::set3D (bool on) noexcept
{
    SpatAlgo::set3D (on);
    rolloff.store (on ? 15.0f : 8.0f, std::memory_order_relaxed);
}

void AlgoDBAP::computeGains (float* gains, const Speaker* speakers, int numSpeakers, const SourcePoint& source, float spread, float horizontalPriority) const noexcept
{
    const auto count = std::clamp (numSpeakers, 0, (int) maxSpeakers);

    if (count <= 0)
        return;

    const auto threeDimensional = is3D();
    const auto blend = nearestSpeakerBlend.load (std::memory_order_relaxed);
    const auto h = unitRange (horizontalPriority);
    const auto s = (float) std::pow ((double) unitRange (spread), threeDimensional ? 1.0 : 0.25);
    const auto a = getRolloff() * (1.0f - s) * (4.0f * h + 1.0f) + 0.1f;
    const auto h2 = h * h;
    const auto h4 = h2 * h2;
    const auto zw = 1.0f + 50.0f * (h4 * h4);

    const Powers powers (speakers, count, source, threeDimensional, a, s, zw);
    std::array<float, maxSpeakers> result;

    if (! threeDimensional && blend && s == 0.0f)
    {
        const auto k = powers.nearest();

        for (int i = 0; i < count; ++i)
            result[(size_t) i] = i == k ? 1.0f : 0.0f;
    }
    else
    {
        for (int i = 0; i < count; ++i)
            result[(size_t) i] = (speakers[i].isMuted() || source.isMuted()) ? 0.0f : powers.gain (i);

        if (threeDimensional && blend && s < 0.2f)
        {
            const auto k = powers.nearest();

            for (int i = 0; i < count; ++i)
                result[(size_t) i] = 5.0f * s * result[(size_t) i] + (i == k ? 1.0f - 5.0f * s : 0.0f);
        }
    }

    for (int i = 0; i < count; ++i)
        gains[i] = result[(size_t) i];
}

float AlgoDBAP::computeGain (int speakerIndex, const Speaker* speakers, const SourcePoint& point, float spread) const noexcept
{
    const auto count = getNumSpeakers();

    if (speakerIndex < 0 || speakerIndex >= count)
        return 0.0f;

    const auto t = (float) std::pow ((double) unitRange (spread), 0.25);
    const auto a = getRolloff() * (1.0f - t) + 0.1f;

    return Powers (speakers, count, point, is3D(), a, t, 1.0f).gain (speakerIndex);
}
