#include "GrainVoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GrainVoiceKernels.h"

namespace
{
/** Steps of the envelope's float sums e ← e + change that stay inside e's
    binade, where each sum moves by one and the same multiple of the
    binade's spacing (the spacing's nearest multiple to change): at most
    limit of them, and that multiple. None where e is 0, or where change
    lies half-way between two multiples (the rounding then alternates with
    the parity of e), or where the next sum would reach the binade's edge:
    those steps are taken one by one. A change too small to move e makes
    every step the same. */
struct BinadeSteps
{
    int count;
    int32_t units, step; // e and the increment, in the binade's spacing
    float spacing;
    bool edgeNext = false; // the step after these leaves the binade (or lands on its edge)
};

/** A power of two from its exponent, for the normal range. */
inline double powerOfTwo (int exponent) noexcept
{
    const auto bits = (uint64_t) (exponent + 1023) << 52;
    double d;
    std::memcpy (&d, &bits, sizeof (d));
    return d;
}

BinadeSteps stepsInBinade (float e, float change, int limit) noexcept
{
    // Steps that leave e as it is: e itself, once.
    const BinadeSteps unchanged { limit, 1, 0, e };

    if (change == 0.0f)
        return unchanged;

    uint32_t bits;
    std::memcpy (&bits, &e, sizeof (bits));
    const auto biased = (int) ((bits >> 23) & 0xff);

    // Not a positive normal number: step by step.
    if (! (e > 0.0f) || biased == 0 || biased == 0xff)
        return { 0, 0, 0, 0.0f };

    // e in [2^(biased − 127), 2 of that), spaced by 2^(biased − 150): powers
    // of two, so every product below is exact (and floors are whole parts,
    // which the baseline computes without a library call).
    const auto perSpacing = powerOfTwo (150 - biased);
    const auto multiple = (double) change * perSpacing;
    auto whole = (int64_t) multiple;

    if ((double) whole > multiple)
        --whole;

    const auto part = multiple - (double) whole;

    if (part == 0.5)
        return { 0, 0, 0, 0.0f };

    const auto increment = part < 0.5 ? whole : whole + 1;

    if (increment == 0)
        return unchanged;

    // The sums that land strictly inside: on the lower edge the spacing
    // below halves, and past the upper one it doubles.
    const auto units = (int32_t) ((bits & 0x7fffff) | 0x800000); // 2^23 to 2^24 − 1
    const auto room = increment > 0 ? 0x1000000 - units : units - 0x800000;
    const auto size = (uint32_t) std::min<int64_t> (std::abs (increment), 0x1000000);
    const auto steps = (int) (((uint32_t) room + size - 1) / size) - 1;
    return { std::clamp (steps, 0, limit), units, (int32_t) increment, (float) (1.0 / perSpacing), steps <= limit };
}

/** n steps of the envelope from e, none of which changes its state, as the
    float sums of step() leave them, in runs: visit (first, count, units,
    step, unit) for the steps first..first + count − 1, whose values are
    (units + (j − first + 1) · step) · unit for step j, exactly. Returns
    the last value. */
template <typename Visit>
float walkEnvelope (float e, float change, int n, Visit&& visit) noexcept
{
    for (int k = 0; k < n;)
    {
        const auto run = stepsInBinade (e, change, n - k);

        if (run.count > 0)
        {
            visit (k, run.count, run.units, run.step, run.spacing);
            e = (float) (run.units + run.count * run.step) * run.spacing;
            k += run.count;

            // Where the binade's room ran out, the next step crosses its
            // edge: taken at once, without asking again.
            if (! run.edgeNext || k == n)
                continue;
        }

        e += change;
        visit (k, 1, 1, 0, e);
        ++k;
    }

    return e;
}
} // namespace

void GrainVoice::start (const GrainStart& g, uint64_t clock) noexcept
{
    delaySamples = g.delaySamples;
    durationSamples = (uint64_t) std::max (0.0, g.durationSamples);
    setAttackLength ((uint64_t) std::max (0.0, g.attackSamples));
    x = g.x;
    y = g.y;
    dx = g.dx;
    dy = g.dy;
    rate = g.rate;
    gain = g.gain;
    shape = g.shape;
    forward = g.forward;
    muted = g.muted;
    channel = g.channel;
    readOffset = 0.0;
    sustainEnd = clock + durationSamples - std::min (attackSamples, durationSamples);
    stopRequested = false;
    envelope = 0.0f;
    state = starting;
}

void GrainVoice::setAttackLength (uint64_t n) noexcept
{
    attackSamples = n;
    envelopeStep = n < 2 ? 1.0f : (float) (1.0 / (double) n);
}

void GrainVoice::keepStepAtLeast (float s) noexcept
{
    envelopeStep = std::max (envelopeStep, s);
}

bool GrainVoice::step (uint64_t clock) noexcept
{
    if (state == ended)
    {
        if (stopRequested)
        {
            state = idle;
            stopRequested = false;
        }

        return false;
    }

    if (state == idle)
        return false;

    readOffset += forward ? (double) rate : -((double) rate + 2.0);
    auto partnerStarts = false;

    if (state == starting)
    {
        envelope = 0.0f;
        state = attack;
    }

    if (state == attack)
    {
        envelope += envelopeStep;

        if (envelope >= 1.0f)
        {
            envelope = 1.0f;
            state = sustain;
        }
    }

    if (state == sustain && clock > sustainEnd)
    {
        state = release;
        partnerStarts = ! stopRequested;
    }

    if (state == release)
    {
        envelope -= envelopeStep;

        if (envelope <= 0.0f)
        {
            envelope = 0.0f;
            state = stopRequested ? idle : ended;
            stopRequested = false;
        }
    }

    x += dx;
    y += dy;
    return partnerStarts;
}

int GrainVoice::quietRun (uint64_t now, int limit) const noexcept
{
    switch (state)
    {
        case attack:
        case release:
        {
            // The float sums of step, binade by binade, up to the one that
            // changes the state.
            const auto rising = state == attack;
            const auto change = rising ? envelopeStep : -envelopeStep;
            auto e = envelope;
            auto k = 0;

            while (k < limit)
            {
                const auto run = stepsInBinade (e, change, limit - k);

                if (run.count > 0)
                {
                    e = (float) (run.units + run.count * run.step) * run.spacing;
                    k += run.count;

                    if (! run.edgeNext || k == limit)
                        continue;
                }

                const auto next = e + change;

                if (rising ? ! (next < 1.0f) : ! (next > 0.0f))
                    break;

                e = next;
                ++k;
            }

            return k;
        }

        case sustain:
            return now > sustainEnd ? 0 : (int) std::min<uint64_t> ((uint64_t) limit, sustainEnd - now + 1);

        case ended:
            return stopRequested ? 0 : limit;

        case idle:
            return limit;

        case starting:
        default:
            return 0;
    }
}

void GrainVoice::renderRun (float* out, int n, const float* const* channels, int numChannels, int64_t length, int64_t writePosition) noexcept
{
    if (state >= ended)
    {
        std::fill_n (out, n, 0.0f);
        return;
    }

    if (n <= 0)
        return;

    const auto increment = forward ? (double) rate : -((double) rate + 2.0);
    const auto change = state == attack ? envelopeStep : (state == release ? -envelopeStep : 0.0f);
    const auto sounding = ! muted && channel >= 0 && channel < numChannels && length > 0;

    if (! sounding)
    {
        envelope = walkEnvelope (envelope, change, n, [] (int, int, int32_t, int32_t, float) {});
        std::fill_n (out, n, 0.0f);
    }
    else
    {
        // The read head moves by 1 + increment a sample: the write position's
        // step and the read offset's. Sample j reads at p0 + j · advance, less
        // the history's length once it passes the end (or plus it, below the
        // start); a run is far shorter than the history.
        const auto size = (double) length;
        auto p0 = (double) writePosition + readOffset + increment - delaySamples;

        while (p0 < 0.0)
            p0 += size;

        while (p0 >= size)
            p0 -= size;

        constexpr auto scale = GrainVoiceKernels::positionScale;
        const auto start = (int64_t) std::llround (p0 * scale), advance = (int64_t) std::llround ((1.0 + increment) * scale);
        const auto end = (int64_t) length << 32;
        const auto inside = [&] (int j)
        {
            const auto p = start + (int64_t) j * advance;
            return p >= 0 && p < end;
        };

        auto split = n;

        if (! inside (n - 1))
        {
            split = std::clamp ((int) ((advance > 0 ? (double) (end - start) : (double) -start) / (double) advance), 0, n);

            while (split > 0 && ! inside (split - 1))
                --split;

            while (split < n && inside (split))
                ++split;
        }

        const auto& kernels = GrainVoiceKernels::get();
        GrainVoiceKernels::Run run;
        run.x = channels[channel];
        run.length = length;
        run.advance = advance;
        run.gain = gain;

        envelope = walkEnvelope (envelope, change, n, [&] (int first, int count, int32_t units, int32_t step, float unit)
                                 {
                                     run.envelopeUnit = unit;

                                     // The part before the history's end, then the part after it.
                                     const auto before = std::clamp (split - first, 0, count);
                                     run.envelopeStep = step;

                                     if (before > 0)
                                     {
                                         run.start = start + (int64_t) first * advance;
                                         run.envelopeStart = units;
                                         kernels.readRun (run, before, out + first);
                                     }

                                     if (before < count)
                                     {
                                         run.start = start + (int64_t) (first + before) * advance + (advance > 0 ? -end : end);
                                         run.envelopeStart = units + before * step;
                                         kernels.readRun (run, count - before, out + first + before);
                                     } });
    }

    readOffset += increment * n;
    x += dx * (float) n;
    y += dy * (float) n;
}
