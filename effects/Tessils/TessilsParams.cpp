/*
 * Converts the normalised values of the delay to samples, ratios, counts and label texts, and
 * reads the texts back with the inverse formulas. Delay times are linear in a line length shared
 * by all callers, while distribution, random depth and variation period follow exponential curves.
 * Every text reader ends in clampUnit, which catches what the logarithms and divisions make of odd
 * input. The steppers rewrite a label's text in place. Since times depend on the line length and
 * the global sample rate, a change of either changes what a stored value means.
 */
#include "TessilsParams.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "values/ValueHelpers.h"

namespace
{
// Atomic, so that one thread may set the length while others convert with it.
std::atomic<float> maxDelaySamples { 262144.0f };

// Scale the curve of ratioOf so that expm1 (5) × distributionC is 1, which puts the ends of the
// slider at exactly 2 and 1/2.
const double distributionE = std::exp (5.0);
const double distributionC = 1.0 / (distributionE - 1.0);
// Divisors that bring the depth and period curves to one second at x = 1.
const double depthCurve = std::expm1 (7.0);
const double periodCurve = std::expm1 (4.0);

// NaN reads as 0, like every text without a real value.
float clampUnit (double v) noexcept
{
    // The negated comparison is what catches NaN, since any comparison with NaN is false; v <= 0.0
    // would let it through.
    return ! (v > 0.0) ? 0.0f : (float) std::min (v, 1.0);
}

// Values from outside the table (OSC, chunks) may be anything.
double limitUnit (float x) noexcept
{
    return ! (x > 0.0f) ? 0.0 : std::min ((double) x, 1.0);
}

// The lower half is the reciprocal of the upper one, so x and 1 − x give ratios whose product is
// 1: 0.75 gives about 1.076 and 0.25 about 0.929.
double ratioOf (double x) noexcept
{
    if (x >= 0.5)
        return distributionC * std::expm1 (5.0 * (2.0 * x - 1.0)) + 1.0;

    return 1.0 / (distributionC * std::expm1 (5.0 * (1.0 - 2.0 * x)) + 1.0);
}

// The curve gives the short times most of the travel: x = 0.5 is only about 29 ms of depth, and
// about 119 ms on the flatter period curve below.
double depthSeconds (double x) noexcept { return std::expm1 (7.0 * x) / depthCurve; }
double periodSeconds (double x) noexcept { return std::expm1 (4.0 * x) / periodCurve; }

int readInteger (const char* text) noexcept
{
    if (text == nullptr)
        return 0;

    const auto v = std::strtol (text, nullptr, 10);
    // Clamped while still a long, so that the cast keeps the value and the steppers can add to it
    // without overflow.
    return (int) std::clamp (v, -1000000L, 1000000L);
}

void stepInteger (char* text, size_t textSize, int step, int lowerLimit, int upperLimit) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    // The text is terminated before strtol reads it, at the cost of the last character of a full
    // buffer.
    text[textSize - 1] = 0;
    // The old number is read before snprintf overwrites the buffer. From "127", a step of 6 gives
    // 133, clamped to 128.
    std::snprintf (text, textSize, "%d", std::clamp (readInteger (text) + step, lowerLimit, upperLimit));
}

// The gain label's texts begin with "-96" only at the floor.
void readGainFloor (char* text, size_t textSize) noexcept
{
    if (text != nullptr && textSize > 0 && std::strncmp (text, "-96", 3) == 0)
        std::snprintf (text, textSize, "-96 dB");
}
} // namespace

//==============================================================================
void TessilsParams::setMaxDelaySamples (float samples) noexcept { maxDelaySamples.store (samples); }
float TessilsParams::getMaxDelaySamples() noexcept { return maxDelaySamples.load(); }

float TessilsParams::maxDelayMs() noexcept
{
    return getMaxDelaySamples() * 1000.0f / globalSampleRate();
}

float TessilsParams::textToDelayTime (const char* text) noexcept
{
    // A time beyond the line length reads as 1.
    return clampUnit ((double) parseFloat (text) / (double) maxDelayMs());
}

void TessilsParams::delayTimeToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%4.0f ms", x * maxDelayMs());
}

void TessilsParams::computeTapDelays (float first, float last, const float* positions, int* delays, int n) noexcept
{
    // Loaded once, so that all taps of a call use the same length even if it is set meanwhile.
    const auto length = getMaxDelaySamples();
    const auto ceiling = 8.0f * length;

    for (int k = 0; k < n; ++k)
    {
        const auto v = (first + (last - first) * positions[k]) * length;
        // The limit must come before the cast, because converting a float too large for int is
        // undefined. For first 0.1, last 0.3, position 0.5 and 262144 samples, v is 52428.8 and
        // the delay 52428.
        delays[k] = ! (v > 0.0f) ? 0 : (int) std::min (v, ceiling);
    }
}

//==============================================================================
int TessilsParams::valueToTapCount (float x) noexcept
{
    const auto v = 2.0 + 126.0 * (double) x;

    if (! (v > 2.0))
        return 2;

    // Halving as an integer and doubling again rounds down to an even count: x = 0.5 gives 65,
    // hence 64 taps.
    return ((int) std::min (v, 128.0) / 2) * 2;
}

void TessilsParams::tapCountToText (float x, char* text, size_t textSize) noexcept
{
    if (text != nullptr && textSize > 0)
        std::snprintf (text, textSize, "%3d", valueToTapCount (x));
}

float TessilsParams::textToTapCount (const char* text) noexcept
{
    // An odd count is not rounded here: "15" is kept as 13 / 126 and becomes 14 taps only in
    // valueToTapCount.
    return clampUnit ((readInteger (text) - 2) / 126.0);
}

//==============================================================================
float TessilsParams::valueToDistributionRatio (float x) noexcept
{
    // Held at 0.999, the ratio in use peaks at about 1.990, while the label shows 2.000 at the
    // top.
    return (float) ratioOf (std::min (limitUnit (x), 0.999));
}

void TessilsParams::distributionToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%4.3f ", (float) ratioOf (std::isnan (x) ? 0.0 : (double) x));
}

float TessilsParams::textToDistribution (const char* text) noexcept
{
    const auto v = (double) parseFloat (text);
    // Ratios below 1 are inverted first, so one logarithm serves both halves. The text "0.5" gives
    // w = 2 and d = 1, hence x = 0. For 0, w and d are infinite and the result clamps to 0; a
    // negative ratio ends as NaN, also 0.
    const auto w = v >= 1.0 ? v : 1.0 / v;
    const auto d = std::log ((w - 1.0) * (distributionE - 1.0) + 1.0) / 5.0;
    return clampUnit (v >= 1.0 ? (d + 1.0) / 2.0 : (1.0 - d) / 2.0);
}

//==============================================================================
float TessilsParams::valueToRandomDepth (float x) noexcept
{
    // The lowest thousandth of the slider, like NaN, switches the random delays off entirely.
    if (! (x >= 0.001f))
        return 0.0f;

    return (float) (depthSeconds (limitUnit (x)) * globalSampleRate());
}

void TessilsParams::randomDepthToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%5.1f ms", (float) std::max (0.0, 1000.0 * depthSeconds (limitUnit (x))));
}

float TessilsParams::textToRandomDepth (const char* text) noexcept
{
    // Inverse of depthSeconds: 100 ms gives log (110.6) / 7, about 0.672.
    return clampUnit (std::log (parseFloat (text) / 1000.0 * depthCurve + 1.0) / 7.0);
}

//==============================================================================
int TessilsParams::valueToVariationPeriod (float x) noexcept
{
    return (int) (globalSampleRate() * periodSeconds (limitUnit (x)));
}

void TessilsParams::variationPeriodToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%5.1f ms", (float) (1000.0 * periodSeconds (limitUnit (x))));
}

float TessilsParams::textToVariationPeriod (const char* text) noexcept
{
    return clampUnit (std::log (parseFloat (text) / 1000.0 * periodCurve + 1.0) / 4.0);
}

float TessilsParams::textToSuperSlider (const char* text) noexcept
{
    return clampUnit (parseFloat (text) / 30.0);
}

//==============================================================================
void TessilsParams::stepPercentByTenDown (char* text, size_t textSize, bool coarse) noexcept
{
    // The numbers are the coarse step, the fine step and the limit; the other steppers pass theirs
    // in the same order.
    stepTextDown (text, textSize, coarse, 10.0f, 1.0f, 0.0f, "%f");
}

void TessilsParams::stepPercentByTenUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 10.0f, 1.0f, 100.0f, "%f");
}

void TessilsParams::stepGainLevelDown (char* text, size_t textSize, bool coarse) noexcept
{
    // Must run before the framework's stepper, which then meets the floor as a plain "-96 dB".
    readGainFloor (text, textSize);
    stepLevelDown (text, textSize, coarse);
}

void TessilsParams::stepGainLevelUp (char* text, size_t textSize, bool coarse) noexcept
{
    readGainFloor (text, textSize);
    stepLevelUp (text, textSize, coarse);
}

void TessilsParams::stepDelayTimeDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 100.0f, 1.0f, 0.0f, "%4.0f ms");
}

void TessilsParams::stepDelayTimeUp (char* text, size_t textSize, bool coarse) noexcept
{
    // The upper limit is worked out at each step, as it moves with the sample rate and the line
    // length.
    stepTextUp (text, textSize, coarse, 100.0f, 1.0f, maxDelayMs(), "%4.0f ms");
}

void TessilsParams::stepTapCountDown (char* text, size_t textSize, bool coarse) noexcept
{
    // Both steps are even, so an even count stays even; a coarse step down from 6 stops at 2.
    stepInteger (text, textSize, coarse ? -6 : -2, 2, 128);
}

void TessilsParams::stepTapCountUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepInteger (text, textSize, coarse ? 6 : 2, 2, 128);
}

void TessilsParams::stepDistributionDown (char* text, size_t textSize, bool coarse) noexcept
{
    // 0.5 here and 2 in the step up are the ends of the range of ratioOf.
    stepTextDown (text, textSize, coarse, 0.01f, 0.001f, 0.5f, "%f");
}

void TessilsParams::stepDistributionUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 0.01f, 0.001f, 2.0f, "%f");
}

void TessilsParams::stepRandomDepthDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 1.0f, 0.1f, 0.0f, "%f");
}

void TessilsParams::stepRandomDepthUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 1000.0f, "%f");
}

void TessilsParams::stepVariationPeriodDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 10.0f, 1.0f, 0.0f, "%f");
}

// The reader limits the period to 1000 ms, so the text may step beyond it.
void TessilsParams::stepVariationPeriodUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 10.0f, 1.0f, FLT_MAX, "%f");
}
