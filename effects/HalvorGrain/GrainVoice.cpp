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

float GrainVoice::read (const float* const* channels, int numChannels, int64_t length, int64_t writePosition) const noexcept
{
    if (channel < 0 || channel >= numChannels || length <= 0)
        return 0.0f;

    // Double precision: a single-precision index is a quarter sample coarse
    // near the end of a long history.
    const auto e = (double) (length + writePosition) + readOffset - delaySamples;
    const auto whole = std::floor (e);
    const auto f = (float) (e - whole);
    auto i0 = (int64_t) whole % length;

    if (i0 < 0)
        i0 += length;

    const auto i1 = i0 + 1 == length ? 0 : i0 + 1;
    const auto* samples = channels[channel];
    return samples[i0] * (1.0f - f) + f * samples[i1];
}
