/*
 * Converts normalised values of centre, angle, delay and band switch to text and back, and steps
 * such texts up or down. Each numeric reader inverts its writer's curve and clamps the result to 0
 * to 1. Centre texts depend on the current sample rate, so one text can give different values at
 * different rates.
 */
#include "HalvorFilterValues.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace HalvorFilterValues
{
namespace
{
    // Makes scale * (e^(4v) - 1) reach 10 s at v = 1. The scale is about 0.1866, so v = 0.5 gives
    // about 1.19 s.
    const double delayScale = 10.0 / (std::exp (4.0) - 1.0);

    float clamped (double v) noexcept
    {
        return (float) (v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v));
    }
} // namespace

void centreFrequencyToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%6.0f Hz", (float) ((double) unitToExpCurve (v, 9.0f) * (double) globalSampleRate() * 0.5));
}

float textToCentreFrequency (const char* text) noexcept
{
    const auto f = (double) parseFloat (text);
    return clamped ((double) expCurveToUnit ((float) (f / (0.5 * (double) globalSampleRate())), 9.0f));
}

void stepCentreFrequencyUp (char* text, size_t textSize, bool coarse) noexcept
{
    // Taking the limit from the curve at 1 keeps it equal to the frequency shown for the highest
    // value.
    const auto nyquist = (float) ((double) unitToExpCurve (1.0f, 9.0f) * (double) globalSampleRate() * 0.5);
    stepTextUp (text, textSize, coarse, 100.0f, 10.0f, nyquist, "%6.0f Hz");
}

void stepCentreFrequencyDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 100.0f, 10.0f, 0.0f, "%6.0f Hz");
}

void stepSignedDegreesUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 10.0f, 1.0f, 180.0f, "%4.2f"); }

void stepSignedDegreesDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 10.0f, 1.0f, -180.0f, "%4.2f"); }

void stepDelayUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 10.0f, "%6.3f"); }

void stepDelayDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 1.0f, 0.1f, 0.0f, "%6.3f"); }

void angleToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%5.0f", (float) (((double) v - 0.5) * 360.0));
}

float textToAngle (const char* text) noexcept
{
    // Angles clamp instead of wrapping: -90 gives 0.25, while 270 gives 1, the same as 180.
    return clamped ((double) parseFloat (text) / 360.0 + 0.5);
}

double delayValueToSeconds (float v) noexcept
{
    return delayScale * (std::exp (4.0 * (double) v) - 1.0);
}

void delayTimeToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%6.3f", (float) delayValueToSeconds (v));
}

float textToDelayTime (const char* text) noexcept
{
    const auto s = (double) parseFloat (text);
    const auto ratio = (s + delayScale) / delayScale;
    // An entry at or below minus delayScale has no logarithm and gives 0; a smaller negative one
    // gets a negative logarithm and clamps to 0.
    return ratio > 0.0 ? clamped (std::log (ratio) / 4.0) : 0.0f;
}

void bandStateToText (float v, int band, char* text, size_t textSize) noexcept
{
    if (text != nullptr && textSize > 0)
        std::snprintf (text, textSize, v > 0.5f ? "%d On" : "%d Muted", band);
}

float textToBandState (const char* text) noexcept
{
    if (text == nullptr)
        return 1.0f;

    int band = 0;
    char word[16] = {};

    // Fifteen characters leave room for the terminator. The band number is parsed but not used.
    if (std::sscanf (text, "%d %15s", &band, word) < 2)
        return 1.0f;

    // Case matters: "3 on" reads as 0.
    return std::strcmp (word, "On") == 0 ? 1.0f : 0.0f;
}
} // namespace HalvorFilterValues
