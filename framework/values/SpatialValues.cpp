/*
 * Converts parameter values between 0 and 1 into the numbers and texts shown for them, and back.
 * Writers scale the value and format it; readers parse the text, undo the scaling or curve and
 * clamp the result to 0 to 1. The step functions work on the text itself, reading its number and
 * writing the moved one into the same buffer. Rotation speed and signed frequency use power curves
 * mirrored about 0.5, and their number variants must keep to the same formulas and rounding as the
 * texts. No state is kept between calls.
 */
#include "SpatialValues.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
constexpr auto twoPi = juce::MathConstants<float>::twoPi;

// The computation stays in double up to here; an input beyond a parameter's range ends at 0 or 1.
float clampUnit (double v) noexcept { return clampValue (0.0f, 1.0f, (float) v); }

// The middle, exactly 0.5, counts as negative. The curves are 0 there, so the product is a
// negative zero.
float sign (float x) noexcept { return x > 0.5f ? 1.0f : -1.0f; }

// The period text of a frequency near 0.
bool isStopped (const char* text) noexcept { return text != nullptr && std::strncmp (text, "--", 2) == 0; }

// Exactly one full turn is left alone, so that a value of 1 does not turn into 0.
float wrapAngle (float a) noexcept
{
    if (a > twoPi)
        a -= twoPi;
    else if (a < 0.0f)
        a += twoPi;

    // More than one turn out: fold the rest as well, so that the unit stays in [0, 1].
    if (a > twoPi || a < 0.0f)
    {
        // Two and a half turns reach this point as one and a half and end at π. The remainder
        // keeps the sign of its input, hence the turn added for a negative one.
        a = std::fmod (a, twoPi);

        if (a < 0.0f)
            a += twoPi;
    }

    return a;
}

// Steps along the order 0.2 ... 999, "--", -999 ... -0.2: past the longest period the motion
// stands still and then starts again the other way.
void stepPeriod (char* text, size_t textSize, bool coarse, bool up) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    // Ends the text within its buffer before it is compared and parsed.
    text[textSize - 1] = 0;

    if (isStopped (text))
    {
        // 1 / 999 is about 0.001001 cycles per second, just above the 0.001 at which the period
        // text changes to "--", so the step really leaves the standstill.
        std::snprintf (text, textSize, "%s", up ? "-999" : "999");
        return;
    }

    // Periods never come closer to 0 than the 0.2 s of 5 cycles per second.
    const auto p = parseFloat (text);
    const auto step = coarse ? 10.0f : 0.1f;
    float result;

    // Each test asks whether the step would pass 0.2. Up from -0.25 by 0.1 stops at -0.2, while up
    // from -5 by 0.1 gives -4.9. Growing periods have no limit here, and a period of 0 is handled
    // as positive.
    if (up)
        result = p < 0.0f ? (step > -p - 0.2f ? -0.2f : -(-p - step)) : p + step;
    else
        result = p < 0.0f ? p - step : (step > p - 0.2f ? 0.2f : p - step);

    formatFloat (text, textSize, "%4.2f", result);
}
} // namespace

//==============================================================================
void percent200ToText (float x, char* text, size_t textSize) noexcept { printFloat (text, textSize, "%3.0f %%", 200.0f * x); }

// "50 %" gives 50 / 200 = 0.25.
float percent200FromText (const char* text) noexcept { return clampUnit (mapToUnit (parseFloat (text), 0.0f, 200.0f)); }

// The numbers passed are the coarse step, the fine step, the limit and the format. The format
// matches the one in percent200ToText, so a stepped text looks like a written one.
void stepPercent200Down (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 5.0f, 1.0f, 0.0f, "%3.0f %%"); }

void stepPercent200Up (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 5.0f, 1.0f, 200.0f, "%3.0f %%"); }

//==============================================================================
void signedPercentToText (float x, char* text, size_t textSize) noexcept { formatFloat (text, textSize, "%4.0f %%", (2.0f * x - 1.0f) * 100.0f); }

// 0 % lies in the middle of the range, so "50 %" gives 0.75.
float signedPercentFromText (const char* text) noexcept { return clampUnit (mapToUnit (parseFloat (text), -100.0f, 100.0f)); }

void stepSignedPercentDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 5.0f, 1.0f, -100.0f, "%4.0f %%"); }

void stepSignedPercentUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 5.0f, 1.0f, 100.0f, "%4.0f %%"); }

//==============================================================================
void stepSmallPercentDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 1.0f, 0.1f, 0.0f, "%4.1f %%"); }

void stepSmallPercentUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 10.0f, "%4.1f %%"); }

//==============================================================================
float unitToTenSecondsMs (float x) noexcept { return 10000.0f * x; }

// Shows seconds, where unitToTenSecondsMs gives milliseconds for the same value: 0.25 is "2.5 s"
// and 2500 ms.
void tenSecondsToText (float x, char* text, size_t textSize) noexcept { formatFloat (text, textSize, "%4.1f s", 10.0f * x); }

float tenSecondsFromText (const char* text) noexcept { return clampUnit (mapToUnit (parseFloat (text), 0.0f, 10.0f)); }

//==============================================================================
float unitToAngle (float x) noexcept { return wrapAngle (twoPi * x); }

// Folds angles outside one turn, where degreesFromText clamps them.
float angleToUnit (float angle) noexcept { return wrapAngle (angle) / twoPi; }

void degreesToText (float x, char* text, size_t textSize) noexcept { formatFloat (text, textSize, "%3.0f", 360.0f * x); }

// "400" gives 1 and "-90" gives 0; neither is wrapped round.
float degreesFromText (const char* text) noexcept { return clampUnit (parseFloat (text) / 360.0); }

void stepDegreesDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 10.0f, 1.0f, 0.0f, "%3.0f"); }

void stepDegreesUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 10.0f, 1.0f, 360.0f, "%3.0f"); }

//==============================================================================
void bipolarToText (float x, char* text, size_t textSize) noexcept { formatFloat (text, textSize, "%5.2f", 2.0f * x - 1.0f); }

float bipolarFromText (const char* text) noexcept { return clampUnit (mapToUnit (parseFloat (text), -1.0f, 1.0f)); }

void stepBipolarDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 0.1f, 0.01f, -1.0f, "%5.2f"); }

void stepBipolarUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 0.1f, 0.01f, 1.0f, "%5.2f"); }

//==============================================================================
float unitToRotationSpeed (float x) noexcept
{
    const auto d = 2.0 * x - 1.0;
    // The fourth power loses the sign, which is put back from x. It also makes slow speeds easier
    // to set: x = 0.75 gives 10 * 0.5^4 = 0.625 turns per second, not 5.
    return (float) (sign (x) * 10.0 * d * d * d * d * (double) twoPi / 1000.0);
}

void rotationSpeedToText (float x, char* text, size_t textSize) noexcept
{
    // Turns radians per millisecond back into turns per second. The nudge lifts the negative zero
    // at x = 0.5 above 0.
    formatFloat (text, textSize, "%5.3f", (float) (unitToRotationSpeed (x) * 1000.0 / (double) twoPi + 0.00001));
}

float rotationSpeedFromText (const char* text) noexcept
{
    return rotationSpeedFromNumber ((double) parseFloat (text));
}

float rotationSpeedShown (float x) noexcept
{
    // Has to use the same nudge and the three decimals of rotationSpeedToText, or number and text
    // would drift apart.
    return shownWithDecimals ((float) (unitToRotationSpeed (x) * 1000.0 / (double) twoPi + 0.00001), 3);
}

float rotationSpeedFromNumber (double v) noexcept
{
    // Turns whatever is not finite into a stop, which comes out as 0.5.
    if (! std::isfinite (v))
        v = 0.0;

    // The root is taken of the magnitude, because a fractional power of a negative number is not a
    // number. For 0.625 it is 0.5, which gives 0.75.
    const auto y = (std::pow (std::abs (v) / 10.0, 0.25) + 1.0) / 2.0;
    // A negative speed is mirrored about the middle: -0.625 gives 0.25. Speeds beyond 10 turns per
    // second are clamped to the ends.
    return clampUnit (v < 0.0 ? 1.0 - y : y);
}

// Writes two decimals where rotationSpeedToText shows three, so a step drops the third.
void stepRotationSpeedDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 1.0f, 0.1f, -10.0f, "%4.2f"); }

void stepRotationSpeedUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 10.0f, "%4.2f"); }

//==============================================================================
float unitToSignedFrequency (float x) noexcept
{
    const auto d = 2.0 * x - 1.0;
    // The square drops the sign, which is put back from x. x = 0.75 gives 5 * 0.25 = 1.25 cycles
    // per second, a period of 0.8 s.
    return (float) (sign (x) * 5.0 * d * d / 1000.0);
}

void signedFrequencyToPeriodText (float x, char* text, size_t textSize) noexcept
{
    const auto perSecond = 1000.0 * unitToSignedFrequency (x);

    // The threshold keeps the division away from 0 and limits the shown period to about 1000 s.
    if (std::abs (perSecond) > 0.001)
        formatFloat (text, textSize, "%4.2f", (float) (1.0 / perSecond));
    else if (text != nullptr && textSize > 0)
        std::snprintf (text, textSize, "%s", "--");
}

float periodTextToUnit (const char* text) noexcept
{
    // Has to come before parsing, since "--" holds no number; 0.5 is the value of a frequency of
    // 0.
    if (isStopped (text))
        return 0.5f;

    return periodToUnit ((double) parseFloat (text));
}

float signedFrequencyPeriodShown (float x) noexcept
{
    const auto perSecond = 1000.0 * unitToSignedFrequency (x);
    // The NaN stands for "--", and periodToUnit turns it back into 0.5, so the numeric round trip
    // agrees with the one through the text.
    return std::abs (perSecond) > 0.001 ? shownWithDecimals ((float) (1.0 / perSecond), 2) : std::numeric_limits<float>::quiet_NaN();
}

float periodToUnit (double v) noexcept
{
    if (! std::isfinite (v))
        return 0.5f;

    const auto period = std::abs (v);

    // Periods up to 0.2 s lie beyond the top of the range; this also keeps 1 ÷ 0 out.
    const auto y = period > 0.2 ? (std::sqrt ((1.0 / period) / 5.0) + 1.0) / 2.0 : 1.0;
    // Mirrors a negative period about the middle: 0.8 gives 0.75 and -0.8 gives 0.25.
    return clampUnit (v < 0.0 ? 1.0 - y : y);
}

void stepPeriodDown (char* text, size_t textSize, bool coarse) noexcept { stepPeriod (text, textSize, coarse, false); }

void stepPeriodUp (char* text, size_t textSize, bool coarse) noexcept { stepPeriod (text, textSize, coarse, true); }

//==============================================================================
float easingSelectorValue (int curve, int variant) noexcept
{
    // Packs both choices into one step from 0 to 39, four variants to a curve: curve 8 with
    // variant 3 is step 35. Both inputs are limited first, so neither can spill into a
    // neighbouring curve.
    return (float) (juce::jlimit (0, 3, variant) + 4 * juce::jlimit (0, 9, curve)) / 39.0f;
}

// Undoes the packing: step 35 gives curve 35 / 4 = 8, and the remainder 3 is the variant.
int easingSelectorCurve (float x) noexcept { return valueToStepIndex (x, 40) / 4; }

int easingSelectorVariant (float x) noexcept { return valueToStepIndex (x, 40) % 4; }

void easingCurveToText (char* text, size_t textSize, float x) noexcept
{
    static const char* const names[] = { "Linear", "2", "3", "4", "5", "Exp", "Circle", "Sine", "Elastic", "Bounce" };
    const auto curve = easingSelectorCurve (x);

    if (text != nullptr && textSize > 0 && juce::isPositiveAndBelow (curve, (int) std::size (names)))
        std::snprintf (text, textSize, "%s", names[curve]);
}

void easingVariantToText (char* text, size_t textSize, float x) noexcept
{
    static const char* const names[] = { "A", "B", "C", "D" };
    const auto variant = easingSelectorVariant (x);

    if (text != nullptr && textSize > 0 && juce::isPositiveAndBelow (variant, (int) std::size (names)))
        std::snprintf (text, textSize, "%s", names[variant]);
}

// Adds the turn and corrects by a single full turn. That is enough while the angle starts within
// ±π and the step is at most one turn, which at the top speed of 10 turns per second means up to
// 100 ms.
float advanceRotationAngle (float angle, float x, double ms) noexcept
{
    auto a = angle + unitToRotationSpeed (x) * (float) ms;

    if (a > juce::MathConstants<float>::pi)
        a -= juce::MathConstants<float>::twoPi;
    else if (a < -juce::MathConstants<float>::pi)
        a += juce::MathConstants<float>::twoPi;

    return a;
}

namespace
{
// The position in this list is the mode's step, used for writing and reading alike, so a new order
// would change the meaning of existing values.
const char* const trajectoryModes[] = { "loop", "bounce", "one trajectory", "one segment" };
}

void trajectoryModeToText (float x, char* text, size_t textSize) noexcept
{
    std::snprintf (text, textSize, "%s", trajectoryModes[valueToStepIndex (x, 4)]);
}

float trajectoryModeFromText (const char* text) noexcept
{
    // The whole name must match, including its case.
    for (int i = 0; i < 4; ++i)
        if (std::strcmp (text, trajectoryModes[i]) == 0)
            return stepIndexToValue (i, 4);

    return 0.0f;
}

void startButtonText (float, char* text, size_t textSize) noexcept
{
    std::snprintf (text, textSize, "%s", "start");
}

void mirroredBipolarToText (float x, char* text, size_t textSize) noexcept
{
    // Mirrors the value before formatting: x = 0.25 shows "0.50" instead of "-0.50".
    bipolarToText (1.0f - x, text, textSize);
}

float mirroredBipolarFromText (const char* text) noexcept
{
    // The same mirroring after reading, so that text and value round-trip.
    return 1.0f - bipolarFromText (text);
}

void easingSelectorToText (float x, char* text, size_t textSize) noexcept
{
    // Both buffers start empty, because the two writers leave them unchanged for a number outside
    // their names; that part of the text is then simply missing.
    char curve[32] = {}, variant[8] = {};
    easingCurveToText (curve, sizeof (curve), x);
    easingVariantToText (variant, sizeof (variant), x);
    std::snprintf (text, textSize, "%s%s", curve, variant);
}
