/*
 * Stateless conversions between normalised parameter values, axis positions, bins, hertz and
 * display texts. Steps and their names both go through roundedStep, so a value and its text switch
 * at the same point. The axis functions take the base Q from baseOf, where 0 marks a linear axis.
 * Positions run through mapAxisPosition to a bin and then to hertz, while typed frequencies take
 * the inverse path.
 */
#include "TindralParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "values/ValueHelpers.h"

namespace
{
// Q = (c − 1)² with c = 6 and 12.
double baseOf (int scale) noexcept
{
    return scale == TindralParams::logAScale ? 25.0 : scale == TindralParams::logBScale ? 121.0
                                                                                        : 0.0;
}

void writeChoice (char* text, size_t textSize, int choice, const char* const* names, int count) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    std::snprintf (text, textSize, "%s", choice >= 0 && choice < count ? names[choice] : " ");
}

// int (x + 0.5) of a value that may be anything: far or NaN values give −1.
int roundedStep (float x) noexcept
{
    // NaN fails the comparisons, and the upper bound keeps the cast within int. The cast truncates
    // towards zero, so x between −1.5 and −0.5 also gives step 0.
    return x > -1.5f && x < 1.0e6f ? (int) (x + 0.5f) : -1;
}
} // namespace

//==============================================================================
int TindralParams::valueToScale (float v) noexcept
{
    // Doubling puts the steps at 0, 0.5 and 1: v = 0.3 gives int (1.1) = 1, log A.
    const auto s = roundedStep (2.0f * v);
    return s >= 0 && s <= 2 ? s : -1;
}

void TindralParams::scaleToText (float v, char* text, size_t textSize) noexcept
{
    static const char* const names[] = { "linear", "log A", "log B" };
    writeChoice (text, textSize, valueToScale (v), names, 3);
}

double TindralParams::axisToFrequency (double u, int scale) noexcept
{
    const auto q = baseOf (scale);
    return q > 0.0 ? (std::pow (q, u) - 1.0) / (q - 1.0) : u;
}

double TindralParams::frequencyToAxis (double f, int scale) noexcept
{
    const auto q = baseOf (scale);

    if (q <= 0.0)
        return f;

    // Inverts f(u): with Q = 25, f = 1/6 gives a = 5 and log 5 / log 25 = 0.5.
    const auto a = 1.0 + f * (q - 1.0);
    return a > 0.0 ? std::log (a) / std::log (q) : 0.0;
}

float TindralParams::mapAxisPosition (float position, int bins, int scale) noexcept
{
    if (bins <= 0)
        return 0.0f;

    // The negated comparison also sends NaN to 0, which a plain clamp would let through.
    const auto p = ! (position > 0.0f) ? 0.0 : std::min ((double) position, (double) bins);
    return (float) (axisToFrequency (p / bins, scale) * bins);
}

float TindralParams::axisPositionFromFrequencyText (const char* text, double sampleRate, int scale) noexcept
{
    const auto nyquist = sampleRate > 0.0 ? sampleRate / 2.0 : 22050.0;
    const auto u = frequencyToAxis ((double) parseFloat (text) / nyquist, scale);
    return std::isfinite (u) ? (float) u : 0.0f;
}

void TindralParams::axisPositionToText (float v, int frameSize, double sampleRate, int scale, char* text, size_t textSize) noexcept
{
    const auto bins = frameSize / 2;
    const auto bin = mapAxisPosition (v * (float) bins, bins, scale);
    // A bin is sampleRate / frameSize wide: frames of 1024 at 44100 Hz put v = 0.5 on the linear
    // axis at bin 256, 11025 Hz.
    const auto hertz = frameSize > 0 && sampleRate > 0.0 ? (double) bin * sampleRate / frameSize : 0.0;
    formatFloat (text, textSize, "%5.0f", (float) hertz);
}

//==============================================================================
int TindralParams::valueToOverlap (float v) noexcept
{
    const auto s = roundedStep (v);
    return s == 0 ? 2 : s == 1 ? 8
                               : -1;
}

void TindralParams::qualityToText (float v, char* text, size_t textSize) noexcept
{
    static const char* const names[] = { "low res", "hi res" };
    writeChoice (text, textSize, roundedStep (v), names, 2);
}

void TindralParams::interpolationToText (float v, char* text, size_t textSize) noexcept
{
    static const char* const names[] = { "linear", "curve" };
    writeChoice (text, textSize, roundedStep (v), names, 2);
}

//==============================================================================
void TindralParams::mapSpectrumToAxis (const float* power, int bins, int scale, float* out) noexcept
{
    if (power == nullptr || out == nullptr || bins <= 0)
        return;

    if (baseOf (scale) <= 0.0)
    {
        std::copy_n (power, bins, out);
        return;
    }

    for (int i = 0; i < bins; ++i)
    {
        // On log A with 512 bins, i = 256 reads bin 85. Since k mostly lags behind i, out must not
        // be the power array, or overwritten entries would be read. The lower clamp keeps bin 0
        // out of the picture.
        const auto k = (int) (axisToFrequency ((double) i / bins, scale) * bins);
        out[i] = power[std::clamp (k, 1, bins - 1)];
    }
}
