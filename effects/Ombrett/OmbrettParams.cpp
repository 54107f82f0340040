/*
 * Converts normalised parameter values into seconds, hop counts, ratios, factors and frame orders,
 * and translates between those values and their texts. On the way out a value is limited or turned
 * into a step, put through its law and then formatted; on the way back the text is parsed and the
 * law inverted. The steppers work on the text in the caller's buffer instead. Apart from one
 * constant there is no state, so no call depends on an earlier one.
 */
#include "OmbrettParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "values/ValueHelpers.h"

namespace
{
// Scales the curve so that v = 1 gives 60 s; v = 0.5 gives only about 7.15 s, which leaves much of
// the range to short times.
const double speedCurve = 60.0 / std::expm1 (4.0);

double limitUnit (float v) noexcept
{
    // The negated test also catches NaN, which fails the comparison, and sends it to 0.
    return ! (v > 0.0f) ? 0.0 : std::min ((double) v, 1.0);
}
} // namespace

float OmbrettParams::speedToSeconds (float v) noexcept
{
    return (float) (speedCurve * std::expm1 (4.0 * limitUnit (v)));
}

float OmbrettParams::speedToHopCount (float v, int bins, double sampleRate) noexcept
{
    // A hop is half of bins, hence the factor 2: 3 s at 44100 Hz with 8192 bins make about 32.3
    // hops.
    const auto hops = 2.0 * (double) speedToSeconds (v) * sampleRate / (double) std::max (1, bins);
    return (float) std::max (1.0, hops);
}

float OmbrettParams::valueToSemitones (float v, bool musicScale) noexcept
{
    const auto s = 48.0f * ((float) limitUnit (v) - 0.5f);
    return musicScale ? std::round (s) : s;
}

float OmbrettParams::valueToFreqScale (float v, bool musicScale) noexcept
{
    return (float) std::exp2 ((double) valueToSemitones (v, musicScale) / 12.0);
}

float OmbrettParams::thresholdToFactor (float v) noexcept
{
    return 1.5f * (float) limitUnit (v) + 0.5f;
}

int OmbrettParams::bandsStep (float v) noexcept
{
    return std::clamp (valueToStepIndex (v, numBandsSteps), 0, numBandsSteps - 1);
}

int OmbrettParams::bandsFrameOrder (int step, bool largestFramesRefused) noexcept
{
    // Step 7 is order 15, 32768 samples, so steps 8 and 9 end there too when the larger frames are
    // refused.
    return smallestOrder + std::clamp (step, 0, largestFramesRefused ? 7 : numBandsSteps - 1);
}

float OmbrettParams::textToBands (const char* text) noexcept
{
    const auto n = parseFloat (text);
    int step = 6; // above 65536: the default

    // Takes the first band count that is not below the number, so values in between round up: 5000
    // gives 8192, and numbers under 128 give step 0.
    for (int s = 0, bands = 128; s < numBandsSteps; ++s, bands *= 2)
    {
        if (n <= (float) bands)
        {
            step = s;
            break;
        }
    }

    return stepIndexToValue (step, numBandsSteps);
}

//==============================================================================
void OmbrettParams::speedToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.2f", speedToSeconds (x));
}

float OmbrettParams::secondsToSpeed (double seconds) noexcept
{
    if (! std::isfinite (seconds))
        return seconds > 0.0 ? 1.0f : 0.0f;

    // Inverts speedToSeconds: 3 s gives ln (4.119 / 1.119) / 4, about 0.326. Times at or below
    // -speedCurve make the logarithm infinite or NaN, and limitUnit turns both into 0.
    return (float) limitUnit ((float) (std::log ((seconds + speedCurve) / speedCurve) / 4.0));
}

float OmbrettParams::textToSpeed (const char* text) noexcept
{
    return secondsToSpeed ((double) parseFloat (text));
}

float OmbrettParams::speedShown (float x) noexcept
{
    return shownWithDecimals (speedToSeconds (x), 2);
}

void OmbrettParams::stepSpeedDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 0.1f, 1.0f, 0.0f, "%f");
}

void OmbrettParams::stepSpeedUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 0.1f, 1.0f, 60.0f, "%f");
}

//==============================================================================
void OmbrettParams::freqScaleToText (float x, bool musicScale, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, musicScale ? "%3.0f" : "%4.2f", valueToSemitones (x, musicScale));
}

float OmbrettParams::textToFreqScale (const char* text) noexcept
{
    return (float) limitUnit (parseFloat (text) / 48.0f + 0.5f);
}

void OmbrettParams::stepFreqScaleDown (char* text, size_t textSize, bool coarse, bool musicScale) noexcept
{
    // Music Scale forces the whole-semitone step, since a step of 0.01 would be lost in the
    // rounding of valueToSemitones.
    stepTextDown (text, textSize, coarse || musicScale, 1.0f, 0.01f, -24.0f, "%f");
}

void OmbrettParams::stepFreqScaleUp (char* text, size_t textSize, bool coarse, bool musicScale) noexcept
{
    stepTextUp (text, textSize, coarse || musicScale, 1.0f, 0.01f, 24.0f, "%f");
}

//==============================================================================
void OmbrettParams::thresholdToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%3.1f", thresholdToFactor (x));
}

float OmbrettParams::textToThreshold (const char* text) noexcept
{
    // A text of 5 gives 3.0 here; thresholdToFactor limits it on use, so the factor becomes 2.
    return (parseFloat (text) - 0.5f) / 1.5f;
}

void OmbrettParams::stepThresholdDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 0.1f, 0.1f, 0.5f, "%f");
}

void OmbrettParams::stepThresholdUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 0.1f, 0.1f, 2.0f, "%f");
}

//==============================================================================
void OmbrettParams::bandsToText (float x, char* text, size_t textSize) noexcept
{
    if (text != nullptr && textSize > 0)
        std::snprintf (text, textSize, "%d", 128 << bandsStep (x));
}

int OmbrettParams::modeStep (float x) noexcept
{
    // The clamp also keeps the index inside the words of modeToText.
    return std::clamp (valueToStepIndex ((float) limitUnit (x), numModes), 0, numModes - 1);
}

void OmbrettParams::modeToText (float x, char* text, size_t textSize) noexcept
{
    static constexpr const char* words[numModes] = { "periodic", "one shot", "random", "auto" };

    if (text != nullptr && textSize > 0)
        std::snprintf (text, textSize, "%s", words[modeStep (x)]);
}
