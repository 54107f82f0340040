#include "SignalHelpers.h"

#include "../platform/Random15.h"

#include <cmath>

float decibelsToGain (float dB) noexcept
{
    if (dB < -120.0f)
        return 0.0f;

    return (float) std::pow (10.0, (double) dB / 20.0);
}

float gainToDecibels (float gain) noexcept
{
    if (gain <= 0.0f)
        return -120.0f;

    return 20.0f * std::log10 (gain);
}

float unitToExpCurve (float x, float k) noexcept
{
    if (x < 0.001f)
        return 0.0f;

    // 2^(k·x) ÷ 2^k as one power, so that a large k cannot overflow into inf ÷ inf.
    return (float) std::exp2 ((double) k * ((double) x - 1.0));
}

float expCurveToUnit (float y, float k) noexcept
{
    if (y <= 0.0f)
        return 0.0f;

    if (k == 0.0f)
        return 1.0f;

    // ln (2^k·y) ÷ (k·ln 2) = 1 + log2 (y) ÷ k
    return (float) (1.0 + std::log2 ((double) y) / (double) k);
}

float randomUnit (Random15& random) noexcept
{
    return Random15::unitOf (random.next());
}

float randomCentred (Random15& random) noexcept
{
    return randomUnit (random) - 0.5f;
}
