/*
 * Converts between normalised control values, physical quantities and label text, and spreads the
 * bank's filter coefficients between two frequencies. Normalised inputs pass through limitUnit and
 * computed ones return through clampUnit, so the curves in between only meet arguments in range. A
 * text reader parses a number and inverts the curve its display uses; a stepper rewrites the
 * label's text in place, to be read again afterwards. No state is kept between calls, but the two
 * coefficient functions read globalSampleRate, so their results hold only for the rate at the time
 * of the call.
 */
#include "KelvaneParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "values/ValueHelpers.h"

namespace
{
constexpr double topFrequency = 15000.0;
constexpr double octaves = 8.0;
constexpr double pi = 3.14159265;

// The three divisors are each curve's value at its far end, so the quotient runs from exactly 0 to
// 1. The factor in the exponent where a divisor is used must stay the same as here.
const double randomCurve = std::expm1 (5.0);
const double dampingCurve = std::expm1 (6.0);
const double inputGainCurve = std::expm1 (1.0);

// Values from outside the table (OSC, chunks, glides) may be anything; NaN
// is taken as 0.
double limitUnit (float x) noexcept
{
    // The negated test is what catches NaN: any comparison with it is false, so it lands in the 0
    // branch together with negative input.
    return ! (x > 0.0f) ? 0.0 : std::min ((double) x, 1.0);
}

float clampUnit (double v) noexcept
{
    return ! (v > 0.0) ? 0.0f : (float) std::min (v, 1.0);
}

const char* skipBlanks (const char* text) noexcept
{
    while (*text == ' ' || *text == '\t')
        ++text;

    return text;
}

int readInteger (const char* text) noexcept
{
    if (text == nullptr)
        return 0;

    // strtol saturates on huge numbers and gives 0 without digits. The further limit of a million
    // leaves room for a caller to add its step without overflowing an int.
    return (int) std::clamp (std::strtol (text, nullptr, 10), -1000000L, 1000000L);
}

void stepInteger (char* text, size_t textSize, int step, int lowerLimit, int upperLimit) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    // Terminates the buffer before it is read, in case the caller's text fills it to the last
    // byte.
    text[textSize - 1] = 0;
    // The old number is read while the arguments are evaluated, before snprintf overwrites the
    // same buffer. "22" with step 6 becomes "28"; "62" with step 6 stops at the upper limit, 64.
    std::snprintf (text, textSize, "%d", std::clamp (readInteger (text) + step, lowerLimit, upperLimit));
}

// The three types in stepping order, with the value each stands for.
constexpr const char* typeNames[] = { "low-pass", "band-pass", "high-pass" };

int typePosition (const char* text) noexcept
{
    if (text == nullptr)
        return 1;

    const auto* word = skipBlanks (text);

    // Only the two outer types are looked for. Any other text, band-pass or not, falls through to
    // position 1, and characters after a matching name are ignored.
    for (int i : { 0, 2 })
        if (std::strncmp (word, typeNames[i], std::strlen (typeNames[i])) == 0)
            return i;

    return 1;
}

void stepType (char* text, size_t textSize, int direction) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    text[textSize - 1] = 0;
    // Stepping stops at the ends instead of wrapping: high-pass stepped up stays high-pass.
    // Unknown text counts as band-pass, so one step down from it gives low-pass.
    const auto position = std::clamp (typePosition (text) + direction, 0, 2);
    std::snprintf (text, textSize, "%s", typeNames[position]);
}
} // namespace

//==============================================================================
float KelvaneParams::valueToFrequency (float x) noexcept
{
    // Equal steps of x are equal musical intervals: 0 gives about 58.6 Hz, 0.5 gives 15000 ÷ 2^4 =
    // 937.5 Hz, 1 gives 15 kHz.
    return (float) (topFrequency * std::exp2 (octaves * (limitUnit (x) - 1.0)));
}

float KelvaneParams::frequencyToValue (float hertz) noexcept
{
    // The quotient in single precision, as the stored values were made.
    const auto quotient = hertz / (float) topFrequency;
    // The test keeps zero, negative and NaN quotients away from the logarithm. 937.5 Hz gives log2
    // (0.0625) = −4, and −4 ÷ 8 + 1 = 0.5; frequencies under 58.6 Hz end at 0.
    return quotient > 0.0f ? clampUnit (std::log2 ((double) quotient) / octaves + 1.0) : 0.0f;
}

void KelvaneParams::frequencyToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%5.0f Hz", valueToFrequency (x));
}

float KelvaneParams::textToFrequency (const char* text) noexcept
{
    return frequencyToValue (parseFloat (text));
}

float KelvaneParams::coefficientToFrequencyValue (float coefficient) noexcept
{
    // Undoes c = 2 sin (π f ÷ rate). The limit of 2 keeps the argument of asin within 1.
    const auto c = ! (coefficient > 0.0f) ? 0.0 : std::min ((double) coefficient, 2.0);
    const auto hertz = std::asin (c / 2.0) * (double) globalSampleRate() / pi;
    return hertz > 0.0 ? clampUnit (std::log2 (hertz / topFrequency) / octaves + 1.0) : 0.0f;
}

void KelvaneParams::distributeFilterCoefficients (float low, float high, float curve, int count, bool stereoInput, float* out) noexcept
{
    const auto a = limitUnit (low);
    const auto b = limitUnit (high);
    // Curve 0.5 is an even spread, above it the points crowd towards High, below it towards Low.
    // At 1, k is −4 and the halfway point has y = (2^−2 − 1) ÷ (2^−4 − 1) = 0.8; at 0, k is 4 and
    // it has y = 0.2.
    auto k = 8.0 * (0.5 - limitUnit (curve));

    // An exact zero would make the denominator zero. The small k that replaces it is nearly a
    // straight line.
    if (k == 0.0)
        k = 0.01;

    // Odd counts drop to the even one below, 7 to 6. With at least two points the division by
    // points − 1 is always defined, and out never needs more than maxEntries floats.
    const auto n = std::clamp (count, 2, maxFilters) / 2 * 2;
    const auto points = stereoInput ? n : 2 * n;
    const auto denominator = std::exp2 (k) - 1.0;
    const auto rate = (double) globalSampleRate();

    for (int i = 0; i < points; ++i)
    {
        const auto y = (std::exp2 ((double) i * k / (double) (points - 1)) - 1.0) / denominator;
        // Interpolates the normalised values, not hertz, so the spread is even in octaves. Low may
        // lie above High; the points then run downwards.
        const auto u = a + y * (b - a);
        const auto hertz = topFrequency * std::exp2 (octaves * (u - 1.0));
        // The lower limit matters at low sample rates, where a frequency above the rate would turn
        // the sine negative.
        const auto c = (float) std::clamp (2.0 * std::sin (pi * hertz / rate), 0.0, (double) maxCoefficient);

        if (stereoInput)
            out[2 * i] = out[2 * i + 1] = c;
        else
            out[i] = c;
    }
}

//==============================================================================
float KelvaneParams::valueToRandomAmount (float x) noexcept
{
    // The slow start gives fine control over small amounts: x = 0.5 yields only about 0.076.
    return (float) (std::expm1 (5.0 * limitUnit (x)) / randomCurve);
}

void KelvaneParams::randomAmountToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%5.3f", valueToRandomAmount (x));
}

float KelvaneParams::textToRandomAmount (const char* text) noexcept
{
    // Inverse of valueToRandomAmount. A negative number can push the argument to zero or below,
    // where the logarithm has no value, hence the test that follows.
    const auto argument = 1.0 + (double) parseFloat (text) * randomCurve;
    return argument > 0.0 ? clampUnit (std::log (argument) / 5.0) : 0.0f;
}

//==============================================================================
int KelvaneParams::valueToFilterCount (float x) noexcept
{
    // The nearest count, as its text shows it.
    const auto n = (int) (2.0 + 62.0 * limitUnit (x) + 0.5);
    // The integer division drops an odd count to the even one below, so the text "23" ends up as
    // 22 filters.
    return std::clamp (n / 2 * 2, 2, maxFilters);
}

void KelvaneParams::filterCountToText (float x, char* text, size_t textSize) noexcept
{
    if (text != nullptr && textSize > 0)
        std::snprintf (text, textSize, "%3d", valueToFilterCount (x));
}

float KelvaneParams::textToFilterCount (const char* text) noexcept
{
    return clampUnit ((readInteger (text) - 2) / 62.0);
}

bool KelvaneParams::beginsWithInteger (const char* text) noexcept
{
    if (text == nullptr)
        return false;

    const auto* start = skipBlanks (text);

    if (*start == '-' || *start == '+')
        ++start;

    return *start >= '0' && *start <= '9';
}

//==============================================================================
float KelvaneParams::valueToDamping (float x) noexcept
{
    // Damping falls as resonance rises: 0.1 at x = 0, about 0.0047 at 0.5 and 0.00001 at 1, so it
    // never reaches zero.
    return (float) (1.0e-5 + 0.09999 * std::expm1 (6.0 * (1.0 - limitUnit (x))) / dampingCurve);
}

float KelvaneParams::filterInputGain (float resonance, int count) noexcept
{
    const auto n = (double) std::clamp (count, 2, maxFilters);
    // The share is 1 for two filters and 32^−0.65, about 0.105, for 64. At zero resonance the gain
    // is 0.9 × share; at full resonance it is 0.0009 whatever the count.
    const auto share = std::pow (2.0 / n, 0.65);
    return (float) (0.9 * (0.001 + (share - 0.001) * std::expm1 (1.0 - limitUnit (resonance)) / inputGainCurve));
}

//==============================================================================
float KelvaneParams::quantiseType (float x) noexcept
{
    const auto v = limitUnit (x);
    return v < 0.33 ? 0.0f : (v < 0.66 ? 0.5f : 1.0f);
}

const char* KelvaneParams::typeName (float x) noexcept
{
    const auto v = quantiseType (x);
    // Exact float comparison works here because quantiseType returns only 0, 0.5 or 1.
    return typeNames[v == 0.0f ? 0 : (v == 0.5f ? 1 : 2)];
}

float KelvaneParams::textToType (const char* text) noexcept
{
    return 0.5f * (float) typePosition (text);
}

//==============================================================================
void KelvaneParams::curveToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%3.0f %%", (float) (200.0 * (limitUnit (x) - 0.5)));
}

float KelvaneParams::textToCurve (const char* text) noexcept
{
    // "100" gives 1 and "-100" gives 0; text without a number reads as 0 %, the even spread at
    // 0.5.
    return clampUnit ((double) parseFloat (text) / 200.0 + 0.5);
}

void KelvaneParams::gainToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%4.0f", mapFromUnit ((float) limitUnit (x), -96.0f, 24.0f));
}

float KelvaneParams::textToSuperSlider (const char* text) noexcept
{
    return clampUnit (parseFloat (text) / 30.0);
}

//==============================================================================
void KelvaneParams::stepHundredDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 10.0f, 1.0f, 0.0f, "%f");
}

void KelvaneParams::stepHundredUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 10.0f, 1.0f, 100.0f, "%f");
}

void KelvaneParams::stepFrequencyDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 50.0f, 10.0f, 0.0f, "%f");
}

void KelvaneParams::stepFrequencyUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 50.0f, 10.0f, (float) topFrequency, "%f");
}

void KelvaneParams::stepCurveDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 10.0f, 1.0f, -100.0f, "%f");
}

void KelvaneParams::stepCurveUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 10.0f, 1.0f, 100.0f, "%f");
}

void KelvaneParams::stepRandomDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 0.01f, 0.001f, 0.0f, "%f");
}

void KelvaneParams::stepRandomUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 0.01f, 0.001f, 1.0f, "%f");
}

void KelvaneParams::stepFilterCountDown (char* text, size_t textSize, bool coarse) noexcept
{
    // Steps are even, so an even count stays even. An odd one typed by hand stays odd in the text
    // until valueToFilterCount evens it.
    stepInteger (text, textSize, coarse ? -6 : -2, 2, maxFilters);
}

void KelvaneParams::stepFilterCountUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepInteger (text, textSize, coarse ? 6 : 2, 2, maxFilters);
}

void KelvaneParams::stepResonanceDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 0.1f, 0.01f, 0.00001f, "%f");
}

void KelvaneParams::stepResonanceUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 0.1f, 0.01f, 1.0f, "%f");
}

void KelvaneParams::stepTypeDown (char* text, size_t textSize, bool) noexcept
{
    stepType (text, textSize, -1);
}

void KelvaneParams::stepTypeUp (char* text, size_t textSize, bool) noexcept
{
    stepType (text, textSize, 1);
}
