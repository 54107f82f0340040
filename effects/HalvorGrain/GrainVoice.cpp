#include "GrainVoice.h"

#include <algorithm>
#include <cmath>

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
            // The same float sums as step, stopped before the one that changes state.
            const auto rising = state == attack;
            auto e = envelope;
            auto k = 0;

            while (k < limit && (rising ? e + envelopeStep < 1.0f : e - envelopeStep > 0.0f))
            {
                e = rising ? e + envelopeStep : e - envelopeStep;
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

    const auto increment = forward ? (double) rate : -((double) rate + 2.0);
    const auto change = state == attack ? envelopeStep : (state == release ? -envelopeStep : 0.0f);
    const auto sounding = ! muted && channel >= 0 && channel < numChannels && length > 0;

    if (! sounding)
    {
        for (int j = 0; j < n; ++j)
        {
            envelope += change;
            x += dx;
            y += dy;
        }

        readOffset += increment * n;
        std::fill_n (out, n, 0.0f);
        return;
    }

    // The read head moves by 1 + increment a sample: the write position's
    // step and the read offset's, as read would find them one by one.
    const auto* samples = channels[channel];
    const auto size = (double) length;
    auto position = (double) writePosition + readOffset + increment - delaySamples;

    while (position < 0.0)
        position += size;

    while (position >= size)
        position -= size;

    const auto advance = 1.0 + increment;
    auto e = envelope;
    const auto g = gain;

    for (int j = 0; j < n; ++j)
    {
        e += change;
        const auto i0 = (int64_t) position;
        const auto f = (float) (position - (double) i0);
        const auto i1 = i0 + 1 == length ? 0 : i0 + 1;
        out[j] = (samples[i0] * (1.0f - f) + f * samples[i1]) * e * g;
        position += advance;

        if (position >= size)
            position -= size;
        else if (position < 0.0)
            position += size;
    }

    envelope = e;
    readOffset += increment * n;
    x += dx * (float) n;
    y += dy * (float) n;
}
