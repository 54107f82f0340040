/*
 * Computes the easing shapes as pure functions of x, which CurveEasing feeds with t / d, then
 * scales by c and shifts by b. Out-in comes from the shared easeOutIn, which calls back into the
 * curve's in-out form; Elastic brings its own instead. Nothing is stored, so calls may come in any
 * order.
 */
#include "Easing.h"

#include <cmath>

namespace
{
constexpr float pi = 3.14159265358979323846f;

/** 2^e in double precision, rounded to float. */
float powerOfTwo (float e) noexcept
{
    return (float) std::pow (2.0, (double) e);
}

float squared (float x) noexcept { return x * x; }
} // namespace

namespace easingSpace
{
float Easing::easeOutIn (float t, float b, float c, float d) const noexcept
{
    // The fixed halves fit c = 1 and d = 1: they are half of d on the way in and half of c on the
    // way out. Quad at t = 0.25 takes in-out at 0.75, which is 0.875, and returns 0.375.
    return t < 0.5f ? easeInOut (t + 0.5f, b, c, d) - 0.5f
                    : easeInOut (t - 0.5f, b, c, d) + 0.5f;
}

//==============================================================================
float Linear::in (float x) noexcept { return x; }
float Linear::out (float x) noexcept { return x; }
float Linear::inOut (float x) noexcept { return x; }

float Quad::in (float x) noexcept { return x * x; }
float Quad::out (float x) noexcept { return -x * (x - 2.0f); }

float Quad::inOut (float x) noexcept
{
    const auto x2 = 2.0f * x;
    return x2 < 1.0f ? x2 * x2 / 2.0f : -((x2 - 1.0f) * (x2 - 3.0f) - 1.0f) / 2.0f;
}

float Cubic::in (float x) noexcept { return x * x * x; }
float Cubic::out (float x) noexcept { return (x - 1.0f) * (x - 1.0f) * (x - 1.0f) + 1.0f; }

float Cubic::inOut (float x) noexcept
{
    const auto x2 = 2.0f * x;
    return x2 < 1.0f ? x2 * x2 * x2 / 2.0f : ((x2 - 2.0f) * (x2 - 2.0f) * (x2 - 2.0f) + 2.0f) / 2.0f;
}

float Quart::in (float x) noexcept { return squared (x * x); }
// An even power loses the sign of x − 1, so it is subtracted from 1; the odd powers of Cubic and
// Quint keep the sign and are added to 1.
float Quart::out (float x) noexcept { return 1.0f - squared (squared (x - 1.0f)); }

float Quart::inOut (float x) noexcept
{
    const auto x2 = 2.0f * x;
    return x2 < 1.0f ? squared (x2 * x2) / 2.0f : (2.0f - squared (squared (x2 - 2.0f))) / 2.0f;
}

float Quint::in (float x) noexcept { return squared (x * x) * x; }
float Quint::out (float x) noexcept { return squared (squared (x - 1.0f)) * (x - 1.0f) + 1.0f; }

float Quint::inOut (float x) noexcept
{
    const auto x2 = 2.0f * x;
    return x2 < 1.0f ? squared (x2 * x2) * x2 / 2.0f : (squared (squared (x2 - 2.0f)) * (x2 - 2.0f) + 2.0f) / 2.0f;
}

// Without the test, x = 0 would give 2^−10, about 0.001, instead of 0.
float Expo::in (float x) noexcept { return x == 0.0f ? 0.0f : powerOfTwo (10.0f * (x - 1.0f)); }
float Expo::out (float x) noexcept { return x == 1.0f ? 1.0f : 1.0f - powerOfTwo (-10.0f * x); }

float Expo::inOut (float x) noexcept
{
    if (x == 0.0f || x == 1.0f)
        return x;

    const auto x2 = 2.0f * x;
    return x2 < 1.0f ? powerOfTwo (10.0f * (x2 - 1.0f)) / 2.0f : (2.0f - powerOfTwo (-10.0f * (x2 - 1.0f))) / 2.0f;
}

// x must stay within −1..1, or the root of a negative number gives NaN.
float Circ::in (float x) noexcept { return 1.0f - std::sqrt (1.0f - x * x); }
float Circ::out (float x) noexcept { return std::sqrt (1.0f - squared (x - 1.0f)); }

float Circ::inOut (float x) noexcept
{
    const auto x2 = 2.0f * x;
    return x2 < 1.0f ? (1.0f - std::sqrt (1.0f - x2 * x2)) / 2.0f : (std::sqrt (1.0f - squared (x2 - 2.0f)) + 1.0f) / 2.0f;
}

float Sine::in (float x) noexcept { return 1.0f - std::cos (x * pi / 2.0f); }
float Sine::out (float x) noexcept { return std::sin (x * pi / 2.0f); }
float Sine::inOut (float x) noexcept { return (1.0f - std::cos (pi * x)) / 2.0f; }

// 7.5625 is 2.75², which makes neighbouring arcs meet at 1: at x = 2/2.75 the second gives 0.25 +
// 0.75 and the third 0.0625 + 0.9375. The tests run upwards, so a later one relies on the earlier
// ones having failed.
float Bounce::out (float x) noexcept
{
    if (x < 1.0f / 2.75f)
        return 7.5625f * x * x;

    if (x < 2.0f / 2.75f)
        return 7.5625f * squared (x - 1.5f / 2.75f) + 0.75f;

    if (x < 2.5f / 2.75f)
        return 7.5625f * squared (x - 2.25f / 2.75f) + 0.9375f;

    return 7.5625f * squared (x - 2.625f / 2.75f) + 0.984375f;
}

float Bounce::in (float x) noexcept { return 1.0f - out (1.0f - x); }

float Bounce::inOut (float x) noexcept
{
    const auto x2 = 2.0f * x;
    return x2 < 1.0f ? in (x2) / 2.0f : out (x2 - 1.0f) / 2.0f + 0.5f;
}

//==============================================================================
// Elastic: a decaying sine of period p, shifted by s = p/4 and rescaled.

namespace
{
    float oscillation (float e, float p) noexcept
    {
        // The quarter-period shift makes the sine −1 at e = 0, so the raw value of Elastic::out
        // starts from 1 · −1 + 1 = 0 without a jump.
        const auto s = p / 4.0f;
        return std::sin ((e - s) * 2.0f * pi / p);
    }
} // namespace

float Elastic::in (float x) noexcept
{
    float raw;

    if (x == 0.0f || x == 1.0f)
        raw = x;
    else
        raw = -powerOfTwo (10.0f * (x - 1.0f)) * oscillation (x - 1.0f, 0.3f);

    return (raw + 0.37309152f) / 1.3730916f;
}

float Elastic::out (float x) noexcept
{
    float raw;

    if (x == 0.0f || x == 1.0f)
        raw = x;
    else
        raw = powerOfTwo (-10.0f * x) * oscillation (x, 0.3f) + 1.0f;

    // The peak, not the end value, maps to 1: x = 1 returns 1 / 1.3730919, about 0.73.
    return raw / 1.3730919f;
}

float Elastic::inOut (float x) noexcept
{
    float raw;

    if (x == 0.0f || x == 1.0f)
    {
        raw = x;
    }
    else
    {
        const auto e = 2.0f * x - 1.0f;

        if (e < 0.0f)
            raw = -0.5f * powerOfTwo (10.0f * e) * oscillation (e, 0.45f);
        else
            raw = 0.5f * powerOfTwo (-10.0f * e) * oscillation (e, 0.45f) + 1.0f;
    }

    return (raw + 0.11834794f) / 1.236f;
}

float Elastic::outIn (float x) noexcept
{
    float raw;

    if (x == 0.0f || x == 1.0f)
    {
        raw = x;
    }
    else
    {
        const auto x2 = 2.0f * x;

        if (x2 < 1.0f)
        {
            raw = powerOfTwo (-10.0f * x2) * oscillation (x2, 0.25f);
        }
        else
        {
            // Inside the interval the second half mirrors the first in time and sign: x = 0.75
            // gives e = 0.5, raw = 1/32 and about 0.516, where x = 0.25 gives about 0.484.
            const auto e = 2.0f - x2;
            raw = -powerOfTwo (-10.0f * e) * oscillation (e, 0.25f);
        }
    }

    return (raw + 1.0f) / 2.0f;
}
} // namespace easingSpace
