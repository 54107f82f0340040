#include "AlgoDBAP.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "../layouts/SpeakerLayout.h"
#include "../sources/SourcePoint.h"
#include "PowerKernels.h"

namespace
{
/** v held to 0..1; NaN gives 0. */
float unitRange (float v) noexcept
{
    return v >= 0.0f ? (v <= 1.0f ? v : 1.0f) : 0.0f;
}

/** What every source of one computation shares. */
struct Law
{
    float a, s, zw;
    bool threeD;
};

/** Each speaker's distance from the source, and the base and exponent of
    its power (d_j + b)^(c·w_j). */
void prepareSource (const Speaker* speakers, int count, const SourcePoint& source, const Law& law, float* distance, double* bases, double* exponents) noexcept
{
    const auto b = 0.02f * law.s;
    const auto c = 2.0f * law.a;

    for (int j = 0; j < count; ++j)
    {
        const auto& speaker = speakers[j];
        const auto dx = speaker.x - source.x;
        const auto dy = speaker.y - source.y;
        auto squared = dx * dx + dy * dy;

        if (law.threeD)
        {
            const auto dz = speaker.z - source.z;
            squared += law.zw * dz * dz;
        }

        const auto d = std::sqrt (squared);
        distance[j] = d;
        bases[j] = (double) (d + b);
        exponents[j] = (double) (c * speaker.weight);
    }
}

/** What every gain of one source shares: the distances and powers of its
    speakers and the sum Σ_j 1 ÷ power_j, which does not depend on the
    speaker. */
struct Normalisation
{
    const float* distance;
    const double* power;
    int count;
    int zeroPowers = 0;
    double inverseSum = 0.0;

    Normalisation (const float* d, const double* p, int n) noexcept
        : distance (d), power (p), count (n)
    {
        for (int j = 0; j < count; ++j)
        {
            if (power[j] == 0.0)
                ++zeroPowers;
            else
                inverseSum += 1.0 / power[j];
        }
    }

    /** 1 ÷ sqrt of Σ_j f ÷ power_j (f = power_i, the term of i itself exactly
        1), as f × Σ_j 1 ÷ power_j; 0 when the sum is not a finite number.
        With a power of 0 (a source on a speaker without offset) that
        speaker alone gets 1, and every speaker 0 when two have such a power. */
    float gain (int i) const noexcept
    {
        const auto f = power[i];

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
        auto best = 1000000.0f;
        auto index = 0;

        for (int j = 0; j < count; ++j)
        {
            if (distance[j] < best)
            {
                best = distance[j];
                index = j;
            }
        }

        return index;
    }
};

/** The pairs of source and speaker whose powers are raised in one pass, on
    the caller's stack: enough for the kernels to overlap their work. */
constexpr int maxPairs = 2 * SpatAlgo::maxSpeakers;

struct Pairs
{
    std::array<float, maxPairs> distance;
    std::array<double, maxPairs> bases, exponents, powers;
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
    computeGainsOfSources (gains, 0, speakers, numSpeakers, &source, 1, spread, horizontalPriority);
}

void AlgoDBAP::computeGainsOfSources (float* gains, int gainStride, const Speaker* speakers, int numSpeakers, const SourcePoint* sources, int numSources, float spread, float horizontalPriority) const noexcept
{
    const auto count = std::clamp (numSpeakers, 0, (int) maxSpeakers);

    if (count <= 0)
        return;

    Law law;
    law.threeD = is3D();
    const auto blend = nearestSpeakerBlend.load (std::memory_order_relaxed);
    const auto h = unitRange (horizontalPriority);
    law.s = (float) std::pow ((double) unitRange (spread), law.threeD ? 1.0 : 0.25);
    law.a = getRolloff() * (1.0f - law.s) * (4.0f * h + 1.0f) + 0.1f;
    const auto h2 = h * h;
    const auto h4 = h2 * h2;
    law.zw = 1.0f + 50.0f * (h4 * h4);

    const auto s = law.s;
    const auto perPass = maxPairs / count;
    Pairs pairs;

    for (int first = 0; first < numSources; first += perPass)
    {
        const auto passSources = std::min (perPass, numSources - first);

        for (int k = 0; k < passSources; ++k)
        {
            const auto j = (size_t) (k * count);
            prepareSource (speakers, count, sources[first + k], law, pairs.distance.data() + j, pairs.bases.data() + j, pairs.exponents.data() + j);
        }

        PowerKernels::get().raise (pairs.bases.data(), pairs.exponents.data(), pairs.powers.data(), passSources * count);

        for (int k = 0; k < passSources; ++k)
        {
            const auto& source = sources[first + k];
            const auto j = (size_t) (k * count);
            const Normalisation powers (pairs.distance.data() + j, pairs.powers.data() + j, count);
            auto* result = gains + (size_t) (first + k) * (size_t) gainStride;

            if (! law.threeD && blend && s == 0.0f)
            {
                const auto nearest = powers.nearest();

                for (int i = 0; i < count; ++i)
                    result[i] = i == nearest ? 1.0f : 0.0f;

                continue;
            }

            for (int i = 0; i < count; ++i)
                result[i] = (speakers[i].isMuted() || source.isMuted()) ? 0.0f : powers.gain (i);

            if (law.threeD && blend && s < 0.2f)
            {
                const auto nearest = powers.nearest();

                for (int i = 0; i < count; ++i)
                    result[i] = 5.0f * s * result[i] + (i == nearest ? 1.0f - 5.0f * s : 0.0f);
            }
        }
    }
}

float AlgoDBAP::computeGain (int speakerIndex, const Speaker* speakers, const SourcePoint& point, float spread) const noexcept
{
    const auto count = getNumSpeakers();

    if (speakerIndex < 0 || speakerIndex >= count)
        return 0.0f;

    Law law;
    law.threeD = is3D();
    law.s = (float) std::pow ((double) unitRange (spread), 0.25);
    law.a = getRolloff() * (1.0f - law.s) + 0.1f;
    law.zw = 1.0f;

    Pairs pairs;
    prepareSource (speakers, count, point, law, pairs.distance.data(), pairs.bases.data(), pairs.exponents.data());
    PowerKernels::get().raise (pairs.bases.data(), pairs.exponents.data(), pairs.powers.data(), count);
    return Normalisation (pairs.distance.data(), pairs.powers.data(), count).gain (speakerIndex);
}
