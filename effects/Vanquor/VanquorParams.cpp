/*
 * Converts the normalised scale value to a ratio or semitone text, and texts back to the value.
 * The middle, 0.5, means no transposition; 0.75 shows as 6 semitones and gives the ratio 2^0.5,
 * about 1.41. Values read from text are held within 0 to 1.
 */
#include "VanquorParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "values/ValueHelpers.h"

namespace
{
// NaN reads as 0, like every text without a real value.
float clampUnit (double v) noexcept
{
    return ! (v > 0.0) ? 0.0f : (float) std::min (v, 1.0);
}
} // namespace

//==============================================================================
float VanquorParams::scaleToRatio (float v) noexcept
{
    return (float) std::pow (2.0, ((double) v - 0.5) * 24.0 / 12.0);
}

void VanquorParams::scaleToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.2f", (v - 0.5f) * 24.0f);
}

float VanquorParams::textToScale (const char* text) noexcept
{
    return clampUnit ((double) parseFloat (text) / 24.0 + 0.5);
}

float VanquorParams::ratioTextToScale (const char* text) noexcept
{
    // The ratio law 0.5 + 1.5 (e^(c v) − 1) / (e^c − 1) with c = ln 4, inverted.
    const auto ratio = (double) parseFloat (text);
    // Ratio 1 gives ln 2 / ln 4 = 0.5 and ratio 2 gives 1. Zero or less has no logarithm and lands
    // on 0, the lowest scale.
    return ratio > 0.0 ? clampUnit (std::log (2.0 * ratio) / std::log (4.0)) : 0.0f;
}

//==============================================================================
void VanquorParams::stepScaleDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 1.0f, 0.01f, -12.0f, "%f");
}

void VanquorParams::stepScaleUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 1.0f, 0.01f, 12.0f, "%f");
}
