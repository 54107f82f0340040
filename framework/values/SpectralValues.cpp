/*
 * Maps a normalised value to a signed frequency offset and back, and steps an offset's text in
 * place; reading and writing the texts rests on the shared helpers.
 */
#include "SpectralValues.h"

#include <algorithm>
#include <cmath>

namespace
{
// The offset curve's constant: 4000 Hz at each end.
const double offsetCurve = 4000.0 / std::expm1 (4.0);
} // namespace

float valueToOffsetHz (float x) noexcept
{
    const auto up = x > 0.5f;
    const auto b = up ? (x - 0.5f) * 2.0f : 1.0f - 2.0f * x;
    // At x = 0.75, b is 0.5 and the curve gives 74.63 · (e^2 − 1), about 477 Hz; offsetHzToValue
    // takes ln(7.389) ÷ 4 = 0.5 and returns 0.75. Change both together.
    const auto magnitude = std::exp ((double) (4.0f * b)) * offsetCurve - offsetCurve;
    return (float) (up ? magnitude : -magnitude);
}

float offsetHzToValue (double hertz) noexcept
{
    if (! std::isfinite (hertz))
        return 0.5f;

    const auto c = (float) std::log ((std::abs (hertz) + offsetCurve) / offsetCurve) * 0.25f;
    const auto v = hertz < 0.0 ? (1.0f - c) * 0.5f : c * 0.5f + 0.5f;
    return ! (v > 0.0f) ? 0.0f : std::min (v, 1.0f);
}

void offsetToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%6.1f", valueToOffsetHz (x));
}

float textToOffset (const char* text) noexcept
{
    return offsetHzToValue ((double) parseFloat (text));
}

void stepOffsetDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 10.0f, 1.0f, -4000.0f, "%f");
}

void stepOffsetUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 10.0f, 1.0f, 4000.0f, "%f");
}
