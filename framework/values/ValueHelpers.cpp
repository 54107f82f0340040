/*
 * Converts normalised parameter values to physical values and texts, and back. A value passes
 * through its curve to printFloat or formatFloat; a text passes through parseFloat and the inverse
 * curve, then is clamped. Steppers bypass the normalised value: they read the number in the
 * caller's buffer, move it and write it back, so each step starts from the rounded number shown.
 * The curve, its inverse, the text format and the step limits of one parameter belong together and
 * must change together. The state kept between calls is the process-wide sample rate and the
 * cached C locale handle.
 */
#include "ValueHelpers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace
{
// Relaxed access is enough because the rate is a single number and no other data is published
// through it.
std::atomic<float> processSampleRate { 44100.0f };

// Hosts may switch the process to a locale with a decimal comma; texts
// must still read back with parseFloat, which only knows '.'.
locale_t cLocale() noexcept
{
    // Created once, on the first call, and kept for the life of the process. It can be null if
    // creation fails; printFloat then leaves the thread's locale alone.
    static const locale_t locale = newlocale (LC_ALL_MASK, "C", (locale_t) nullptr);
    return locale;
}

// Every use of textSize − 1 needs this test first: with a size of 0 the subtraction would wrap
// round to a huge index.
bool canWrite (const char* text, size_t textSize) noexcept { return text != nullptr && textSize > 0; }

void writeLiteral (char* text, size_t textSize, const char* literal) noexcept
{
    if (canWrite (text, textSize))
        std::snprintf (text, textSize, "%s", literal);
}

float clampUnit (double v) noexcept { return (float) juce::jlimit (0.0, 1.0, v); }

// Limiting comes before the cast because converting a double beyond the float range is undefined.
float saturateToFloat (double v) noexcept { return (float) juce::jlimit ((double) -FLT_MAX, (double) FLT_MAX, v); }

// The inverse of an exponential curve: ln(argument) ÷ k. An argument of 0
// or below has no real logarithm and lies below the start of the range.
float unitFromLogarithm (double argument, double k) noexcept
{
    // For a glide text of 30 s the argument is 1 + 30 ÷ 9.391 = 4.195 and k is 2, which gives
    // 1.434 ÷ 2 = 0.717.
    return argument > 0.0 ? clampUnit (std::log (argument) / k) : 0.0f;
}

// The level texts' own floor: a leading "-∞" (in UTF-8) stands for −96 dB.
float readLevel (const char* text) noexcept
{
    if (text != nullptr && text[0] == '-' && (unsigned char) text[1] == 0xe2)
        return -96.0f;

    return parseFloat (text);
}

void writeLevel (char* text, size_t textSize, float decibels) noexcept
{
    // The exact comparison works because x = 0 and the stepper's lower limit both give precisely
    // −96. A level of −95.8 takes the other branch and prints "-96" with the leading blank of
    // "%4.0f".
    if (decibels == -96.0f)
        writeLiteral (text, textSize, "-96 dB");
    else
        printFloat (text, textSize, "%4.0f dB", decibels);
}

void stepLevel (char* text, size_t textSize, bool coarse, bool up, float top) noexcept
{
    if (! canWrite (text, textSize))
        return;

    // The buffer comes from the caller, so its last byte is made a terminator before anything
    // reads it as a string.
    text[textSize - 1] = 0;
    const auto v = readLevel (text);
    const auto step = coarse ? 6.0f : 1.0f;
    // A coarse step up from 22 with a top of 24 gives 28, held at 24; a coarse step down from −93
    // gives −99, held at −96.
    writeLevel (text, textSize, up ? std::min (v + step, top) : std::max (v - step, -96.0f));
}

// Without this, an infinite number of seconds would clamp to 1 instead of reading as 0.
double finiteOrZero (float v) noexcept
{
    return std::isfinite (v) ? (double) v : 0.0;
}

// Durations in clock ticks (1/60 s) and their reciprocal. A zero duration
// has no finite reciprocal; the glide or segment then ends at once.
float durationAndRate (double seconds, float& rate) noexcept
{
    // Half a second is 30 ticks and a rate of 0.0333. A tiny positive duration can have a
    // reciprocal beyond the float range, hence the saturation.
    const auto ticks = seconds * 60.0;
    rate = ticks > 0.0 ? saturateToFloat (1.0 / ticks) : 1.0f;
    return (float) ticks;
}
} // namespace

//==============================================================================
void printFloat (char* text, size_t textSize, const char* format, float v) noexcept
{
    if (! canWrite (text, textSize))
        return;

    // The buffer holds a valid empty string from here on, even if the format is null.
    text[0] = 0;

    if (format == nullptr)
        return;

    const auto locale = cLocale();
    // uselocale changes the calling thread alone, so other threads of the host keep their locale
    // while this one prints.
    const auto previous = locale != (locale_t) nullptr ? uselocale (locale) : (locale_t) nullptr;

    // A negative result means that formatting failed. A result of textSize or more only means the
    // text was cut short, and that text is kept.
    if (std::snprintf (text, textSize, format, (double) v) < 0)
        text[0] = 0;

    // The host's code runs on this thread too, so its locale must be put back; add no return
    // between the switch and this point.
    if (previous != (locale_t) nullptr)
        uselocale (previous);
}

void formatFloat (char* text, size_t textSize, const char* format, float v) noexcept
{
    printFloat (text, textSize, format, v);

    if (! canWrite (text, textSize))
        return;

    // The search covers the whole output, so a comma in the format's own wording counts as the
    // first one too.
    for (size_t i = 0; i < textSize && text[i] != 0; ++i)
    {
        if (text[i] == ',')
        {
            text[i] = '.';
            break;
        }
    }
}

float parseFloat (const char* text) noexcept
{
    if (text == nullptr)
        return 0.0f;

    // The sign check advances a copy; start stays on the sign so that the conversion still sees
    // it. Reading ends where the number does, so "-12 dB" gives −12.
    const auto start = juce::CharPointer_UTF8 (text).findEndOfWhitespace();
    auto firstDigit = start;

    if (*firstDigit == '-' || *firstDigit == '+')
        ++firstDigit;

    // JUCE also reads "inf" and "nan"; a value text holds digits or nothing.
    if (! (firstDigit.isDigit() || *firstDigit == '.'))
        return 0.0f;

    const auto v = juce::CharacterFunctions::getDoubleValue (start);
    return std::isnan (v) ? 0.0f : saturateToFloat (v);
}

void stepTextDown (char* text, size_t textSize, bool coarse, float coarseStep, float fineStep, float lowerLimit, const char* format) noexcept
{
    if (! canWrite (text, textSize))
        return;

    text[textSize - 1] = 0;
    // A text without a number counts as 0. With a coarse step of 5 and a limit of 0, "12 %"
    // becomes 7 and "3 %" becomes 0.
    const auto v = parseFloat (text);
    printFloat (text, textSize, format, std::max (v - (coarse ? coarseStep : fineStep), lowerLimit));
}

void stepTextUp (char* text, size_t textSize, bool coarse, float coarseStep, float fineStep, float upperLimit, const char* format) noexcept
{
    if (! canWrite (text, textSize))
        return;

    text[textSize - 1] = 0;
    const auto v = parseFloat (text);
    printFloat (text, textSize, format, std::min (v + (coarse ? coarseStep : fineStep), upperLimit));
}

//==============================================================================
float mapFromUnit (float x, float low, float high) noexcept
{
    return (float) ((double) low + (double) x * ((double) high - (double) low));
}

float mapToUnit (float v, float low, float high) noexcept
{
    const auto range = (double) high - (double) low;
    return range != 0.0 ? (float) (((double) v - (double) low) / range) : 0.0f;
}

float clampValue (float low, float high, float v) noexcept
{
    // NaN fails both comparisons and comes out unchanged; textToStraightGain tests isfinite before
    // it calls this.
    return v < low ? low : std::min (v, high);
}

float invertUnit (float x) noexcept { return 1.0f - x; }

float unitToValue (float x) noexcept { return x; }

float textToUnit (const char* text) noexcept { return clampUnit (parseFloat (text)); }

bool isSwitchOn (float x) noexcept { return x > 0.5f; }

int valueToStepIndex (float x, int n) noexcept
{
    // With n = 8, x = 0.43 gives 3.51, which the cast below cuts to step 3.
    const auto index = (double) (n - 1) * (double) x + 0.5;

    // NaN would pass through jlimit, and casting it to int is undefined, as is casting a number
    // outside the int range.
    if (std::isnan (index))
        return 0;

    return (int) juce::jlimit ((double) INT_MIN, (double) INT_MAX, index);
}

float stepIndexToValue (int i, int n) noexcept
{
    return n >= 2 ? (float) i / (float) (n - 1) : 0.0f;
}

//==============================================================================
float globalSampleRate() noexcept { return processSampleRate.load (std::memory_order_relaxed); }

void setGlobalSampleRate (int rate) noexcept
{
    // Readers of the rate may count on a positive number.
    if (rate > 0)
        processSampleRate.store ((float) rate, std::memory_order_relaxed);
}

//==============================================================================
void percentToText (float x, char* text, size_t textSize) noexcept { printFloat (text, textSize, "%3.0f %%", 100.0f * x); }

float textToPercent (const char* text) noexcept { return clampUnit (parseFloat (text) / 100.0); }

void stepPercentDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 5.0f, 1.0f, 0.0f, "%3.0f %%"); }

void stepPercentUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 5.0f, 1.0f, 100.0f, "%3.0f %%"); }

//==============================================================================
float unitToDecades (float x) noexcept { return (float) std::pow (10.0, 6.0 * x - 4.8); }

void levelToText (float x, char* text, size_t textSize) noexcept
{
    writeLevel (text, textSize, 120.0f * x - 96.0f);
}

// The inverse of levelToText: "-36 dB" gives 60 ÷ 120 = 0.5.
float textToLevel (const char* text) noexcept { return clampUnit ((readLevel (text) + 96.0) / 120.0); }

void stepLevelDown (char* text, size_t textSize, bool coarse) noexcept { stepLevel (text, textSize, coarse, false, 24.0f); }

void stepLevelUp (char* text, size_t textSize, bool coarse) noexcept { stepLevel (text, textSize, coarse, true, 24.0f); }

void decibelsToLevelText (float decibels, char* text, size_t textSize) noexcept { writeLevel (text, textSize, decibels); }

void stepLevelWithin (char* text, size_t textSize, bool coarse, bool up, float top) noexcept { stepLevel (text, textSize, coarse, up, top); }

//==============================================================================
namespace
{
bool beginsWithStraightGainFloor (const char* text) noexcept
{
    // The prefix test catches "-96 dB" directly; the second test catches the same number after
    // leading blanks and the "-∞" form.
    return text != nullptr && (std::strncmp (text, "-96", 3) == 0 || readLevel (text) == -96.0f);
}

void writeStraightGain (char* text, size_t textSize, float decibels) noexcept
{
    // Catches everything at or below the floor, which lets stepStraightGain go down without a
    // limit of its own: −93 less 6 is −99 and prints "-96 dB". In the other branch −0.3 becomes 0,
    // since printf would show "-0".
    if (decibels <= -96.0f)
        writeLiteral (text, textSize, "-96 dB");
    else
        formatFloat (text, textSize, "%4.0f dB", std::abs (decibels) < 0.5f ? 0.0f : decibels);
}

void stepStraightGain (char* text, size_t textSize, bool coarse, bool up) noexcept
{
    if (! canWrite (text, textSize))
        return;

    text[textSize - 1] = 0;
    const auto v = beginsWithStraightGainFloor (text) ? -96.0f : parseFloat (text);
    const auto step = coarse ? 6.0f : 1.0f;
    writeStraightGain (text, textSize, up ? std::min (v + step, 12.0f) : v - step);
}
} // namespace

void straightGainToText (float x, char* text, size_t textSize) noexcept
{
    // Only x = 0 takes the floor's own text among values in range; just above it, −95.99 keeps the
    // writer on the padded number format.
    writeStraightGain (text, textSize, x == 0.0f ? -96.0f : std::max (-95.99f, mapFromUnit (x, -96.0f, 12.0f)));
}

float textToStraightGain (const char* text) noexcept
{
    if (beginsWithStraightGainFloor (text))
        return 0.0f;

    const auto v = mapToUnit (parseFloat (text), -96.0f, 12.0f);
    return std::isfinite (v) ? clampValue (0.0f, 1.0f, v) : 0.0f;
}

void stepStraightGainUp (char* text, size_t textSize, bool coarse) noexcept { stepStraightGain (text, textSize, coarse, true); }

void stepStraightGainDown (char* text, size_t textSize, bool coarse) noexcept { stepStraightGain (text, textSize, coarse, false); }

float unitToStraightGain (float x) noexcept
{
    // The negated comparison sends NaN to 0 as well. The factor at 0 is 10^−4.8, about 0.000016,
    // so the bottom of the range is not silence.
    const auto unit = ! (x > 0.0f) ? 0.0 : std::min ((double) x, 1.0);
    return (float) std::pow (10.0, 5.4 * unit - 4.8);
}

//==============================================================================
float valueToGainDecibels (float x) noexcept
{
    // Kg is about −121.5, so x = 0.5 gives roughly −15 dB where the straight scale has −42: the
    // curve climbs fast at first and flattens towards +12.
    return (float) ((double) Kg * std::exp (-2.2 * x) + (-96.0 - Kg));
}

float valueToGain (float x) noexcept { return (float) std::pow (10.0, valueToGainDecibels (x) / 20.0); }

void gainToText (float x, char* text, size_t textSize) noexcept { printFloat (text, textSize, "%5.0f dB", valueToGainDecibels (x)); }

float textToGain (const char* text) noexcept
{
    const auto argument = 1.0 + ((double) parseFloat (text) + 96.0) / Kg;

    // Kg is negative, so the logarithm runs out of real values above the range.
    if (argument <= 0.0)
        return 1.0f;

    // "-15 dB" gives ln(0.333) ÷ −2.2, about 0.5. Texts below −96 make the argument exceed 1 and
    // the quotient negative, which clamps to 0.
    return clampUnit (std::log (argument) / -2.2);
}

void stepGainDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 6.0f, 1.0f, -96.0f, "%f"); }

void stepGainUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 6.0f, 1.0f, 12.0f, "%f"); }

float valueToInterpolationRate (float x, float& rate) noexcept
{
    // At x = 0.5 this is 9.391 · 1.718, about 16.1 s or 968 ticks.
    return durationAndRate ((double) Ki * std::expm1 (2.0 * x), rate);
}

void interpolationTimeToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%3.1f s", (float) ((double) Ki * std::expm1 (2.0 * x)));
}

float textToInterpolationTime (const char* text) noexcept
{
    return unitFromLogarithm (1.0 + parseFloat (text) / (double) Ki, 2.0);
}

float shownWithDecimals (float v, int decimals) noexcept
{
    // printf rounds the exact value to nearest, ties to even, and so does
    // nearbyint; v × 10^d is exact in double.
    const auto scale = std::pow (10.0, decimals);
    // With one decimal, 0.25 scales to 2.5 and rounds to the even 2, giving 0.2.
    return (float) (std::nearbyint ((double) v * scale) / scale);
}

float interpolationTimeShown (float x) noexcept
{
    // The curve and the single decimal must stay equal to those of interpolationTimeToText, or the
    // number drifts from the text.
    return shownWithDecimals ((float) ((double) Ki * std::expm1 (2.0 * x)), 1);
}

float secondsToInterpolationTime (float seconds) noexcept
{
    return unitFromLogarithm (1.0 + finiteOrZero (seconds) / (double) Ki, 2.0);
}

void stepSecondsTenthDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 1.0f, 0.1f, 0.0f, "%3.1f s"); }

void stepSecondsTenthUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 60.0f, "%3.1f s"); }

//==============================================================================
float valueToAgitationAmount (float x) noexcept { return (float) (std::expm1 (4.0 * x) / std::expm1 (4.0)); }

void agitationAmountToText (float x, char* text, size_t textSize) noexcept
{
    // At x = 0.5 this is 1.866 · 6.389, shown as "11.9 %"; valueToAgitationAmount gives the same
    // depth as 0.119.
    printFloat (text, textSize, "%3.1f %%", (float) ((double) Ka * std::expm1 (4.0 * x)));
}

float textToAgitationAmount (const char* text) noexcept
{
    return unitFromLogarithm (1.0 + parseFloat (text) / (double) Ka, 4.0);
}

void stepPercentTenthDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 1.0f, 0.1f, 0.0f, "%3.1f %%"); }

void stepPercentTenthUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 100.0f, "%3.1f %%"); }

//==============================================================================
float valueToAgitationRate (float x, float& rate) noexcept
{
    return durationAndRate ((double) Ks * std::expm1 (6.0 * x), rate);
}

void agitationSpeedToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%4.2f s", (float) ((double) Ks * std::expm1 (6.0 * x)));
}

float textToAgitationSpeed (const char* text) noexcept
{
    return unitFromLogarithm (1.0 + parseFloat (text) / (double) Ks, 6.0);
}

float agitationSpeedShown (float x) noexcept
{
    // Two decimals here match the "%4.2f s" of agitationSpeedToText.
    return shownWithDecimals ((float) ((double) Ks * std::expm1 (6.0 * x)), 2);
}

float secondsToAgitationSpeed (float seconds) noexcept
{
    return unitFromLogarithm (1.0 + finiteOrZero (seconds) / (double) Ks, 6.0);
}

// The fine step is a tenth although the text shows hundredths: "2.85 s" becomes "2.75 s".
void stepSecondsHundredthDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 1.0f, 0.1f, 0.0f, "%4.2f s"); }

void stepSecondsHundredthUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 60.0f, "%4.2f s"); }

//==============================================================================
float agitationSelectorValue (bool on, int generator) noexcept
{
    const auto g = juce::jlimit (0, 3, generator);
    // The on half mirrors the off half, so 1 − x switches the same generator on or off: generator
    // 1 is 1/7 when off and 6/7 when on.
    return (float) (on ? 7 - g : g) / 7.0f;
}

int agitationSelectorGenerator (float x) noexcept
{
    // Out-of-range values still name one of the four generators.
    const auto a = valueToStepIndex (juce::jlimit (0.0f, 1.0f, x), 8);
    // Undoes the mirroring: 6/7 is step 6, and 7 − 6 names generator 1 again. isSwitchOn splits
    // the steps between 3/7 and 4/7.
    return a < 4 ? a : 7 - a;
}

void agitationSelectorToText (float x, char* text, int maxLength) noexcept
{
    // A negative maxLength would otherwise turn into a wrong or huge size in the cast below.
    if (text == nullptr || maxLength < 0)
        return;

    // Six bytes hold the longest text, such as "4 off", with its terminator. At a maxLength of 3
    // the blank is dropped: "2on" fits and "2off" is cut to "2of".
    const auto size = (size_t) std::min (maxLength + 1, 6);
    std::snprintf (text, size, maxLength < 4 ? "%1d%s" : "%d %s", agitationSelectorGenerator (x) + 1, isSwitchOn (x) ? "on" : "off");
}
