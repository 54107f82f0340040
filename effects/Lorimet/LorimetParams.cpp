/*
 * Converts frequency and bandwidth between values from 0 to 1 and their texts. Frequencies pass
 * through a logarithmic index whose scale follows the process-wide sample rate; bandwidth uses a
 * fixed exponential curve. The step functions work on the text itself, rewriting it in the
 * caller's buffer.
 */
#include "LorimetParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "values/ValueHelpers.h"

namespace
{
// R = S / 44.1; the band-pass keeps its 44.1 kHz scale at lower rates,
// which another effect of the process may have set.
double rateRatio() noexcept
{
    // 1000 at 44.1 kHz and below, about 2177 at 96 kHz.
    return std::max ((double) globalSampleRate(), 44100.0) / 44.1;
}

// The index of a frequency, c = 511 · ln (f / 22.05) / ln R; 3 for a
// frequency that has none.
float indexOfFrequency (double hertz) noexcept
{
    const auto c = (float) (511.0 * std::log (hertz / 22.05) / std::log (rateRatio()));
    return std::isfinite (c) ? c : 3.0f;
}

double frequencyOfIndex (float index) noexcept
{
    return std::pow ((double) (float) rateRatio(), (double) (index / 511.0f)) * 22.05;
}

float unitOrZero (float v) noexcept
{
    return std::isfinite (v) ? clampValue (0.0f, 1.0f, v) : 0.0f;
}

void stepFrequency (char* text, size_t textSize, bool coarse, bool up) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    text[textSize - 1] = 0;
    const auto v = parseFloat (text);
    // Text without a positive number starts from the bottom index, 3. At 44.1 kHz a coarse step up
    // takes 1000 Hz from index 282.2 to 287.2, which reads 1070 Hz.
    auto c = v > 0.0f ? indexOfFrequency (v) : 3.0f;
    const auto step = coarse ? 5.0f : 2.0f;
    c = up ? std::min (c + step, LorimetParams::topIndex()) : std::max (c - step, 3.0f);
    formatFloat (text, textSize, up ? "%4.0f Hz " : "%4.0f Hz", (float) frequencyOfIndex (c));
}

const double bandwidthA = 30.0 / (std::exp (3.5) - 1.0);

} // namespace

//==============================================================================
float LorimetParams::topIndex() noexcept
{
    // The index of 22050 Hz at any rate: 511 at 44.1 kHz, about 459 at 96 kHz.
    return (float) (511.0 * std::log (1000.0) / std::log (rateRatio()));
}

void LorimetParams::frequencyToText (float x, char* text, size_t textSize) noexcept
{
    const auto i = mapFromUnit (x, 3.0f, topIndex());
    formatFloat (text, textSize, "%4.0f Hz", (float) frequencyOfIndex (i));
}

float LorimetParams::frequencyToValue (double hertz) noexcept
{
    // Written as a negation so that NaN gives 0 as well.
    if (! (hertz > 0.0))
        return 0.0f;

    // Index 3 is about 23 Hz, so lower frequencies clamp to 0 and those above 22050 Hz to 1.
    return unitOrZero (mapToUnit (indexOfFrequency (hertz), 3.0f, topIndex()));
}

float LorimetParams::frequencyFromText (const char* text) noexcept
{
    return frequencyToValue (parseFloat (text));
}

void LorimetParams::stepFrequencyUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepFrequency (text, textSize, coarse, true);
}

void LorimetParams::stepFrequencyDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepFrequency (text, textSize, coarse, false);
}

//==============================================================================
void LorimetParams::bandwidthToText (float x, char* text, size_t textSize) noexcept
{
    // The curve is 1 + A · (exp (3.5x) - 1), running from 1.00 to 31.00; x = 0.5 reads 5.44.
    const auto b = std::exp ((double) (float) (3.5 * (double) x));
    formatFloat (text, textSize, "%4.2f", (float) (bandwidthA * b + 1.0 - bandwidthA));
}

float LorimetParams::bandwidthFromText (const char* text) noexcept
{
    // Inverts bandwidthToText. The logarithm needs a positive argument; texts below 1 that still
    // give one yield a negative logarithm and clamp to 0.
    const auto argument = ((double) parseFloat (text) - (1.0 - bandwidthA)) / bandwidthA;

    if (! (argument > 0.0))
        return 0.0f;

    return unitOrZero (mapToUnit ((float) std::log (argument), 0.0f, 3.5f));
}

void LorimetParams::stepBandwidthUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 0.1f, 0.02f, 31.0f, "%4.2f");
}

void LorimetParams::stepBandwidthDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 0.1f, 0.02f, 1.0f, "%4.2f");
}

//==============================================================================
float LorimetParams::liftZero (float x) noexcept
{
    return x == 0.0f ? 1e-15f : x;
}

float LorimetParams::noteToFrequencyValue (int note) noexcept
{
    // Note 69 is 440 Hz and 12 notes double it; note 0, about 8.2 Hz, clamps to 0.
    return frequencyToValue (440.0 * std::pow (2.0, (note - 69) / 12.0));
}
