#pragma once

#include "ValueHelpers.h"

/*  Value functions of the spatialisers' source and trajectory parameters.
    The conventions of ValueHelpers.h hold: bounded writers, clamping readers.
    Where a value has a sign, s is +1 above 0.5 and −1 otherwise.
*/

//==============================================================================
// Percent, 0 to 200 %

/** "%3.0f %%" of 200x. */
void percent200ToText (float x, char* text, size_t textSize) noexcept;

/** mapToUnit (v, 0, 200), clamped. */
float percent200FromText (const char* text) noexcept;

/** Steps of 5 (coarse) or 1, not below 0; "%3.0f %%". */
void stepPercent200Down (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 5 (coarse) or 1, not above 200; "%3.0f %%". */
void stepPercent200Up (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Signed percent, −100 to 100 %

/** "%4.0f %%" of (2x − 1)·100. */
void signedPercentToText (float x, char* text, size_t textSize) noexcept;

/** mapToUnit (v, −100, 100), clamped. */
float signedPercentFromText (const char* text) noexcept;

/** Steps of 5 (coarse) or 1, not below −100; "%4.0f %%". */
void stepSignedPercentDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 5 (coarse) or 1, not above 100; "%4.0f %%". */
void stepSignedPercentUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Small percent, 0 to 10 % (texts and readers are the effects' own)

/** Steps of 1 (coarse) or 0.1, not below 0; "%4.1f %%". */
void stepSmallPercentDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 1 (coarse) or 0.1, not above 10; "%4.1f %%". */
void stepSmallPercentUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Time, 0 to 10 s

/** 10000x milliseconds. */
float unitToTenSecondsMs (float x) noexcept;

/** "%4.1f s" of 10x. */
void tenSecondsToText (float x, char* text, size_t textSize) noexcept;

/** mapToUnit (v, 0, 10), clamped. */
float tenSecondsFromText (const char* text) noexcept;

//==============================================================================
// Angle, one turn

/** 2πx radians, brought back into [0, 2π] when outside. */
float unitToAngle (float x) noexcept;

/** The angle brought into [0, 2π] as unitToAngle does, divided by 2π. */
float angleToUnit (float angle) noexcept;

/** "%3.0f" of 360x degrees. */
void degreesToText (float x, char* text, size_t textSize) noexcept;

/** v ÷ 360, clamped. */
float degreesFromText (const char* text) noexcept;

/** Steps of 10 (coarse) or 1, not below 0; "%3.0f". */
void stepDegreesDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 10 (coarse) or 1, not above 360; "%3.0f". */
void stepDegreesUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Trajectory play modes, 4 steps: "loop", "bounce", "one trajectory", "one segment"

void trajectoryModeToText (float x, char* text, size_t textSize) noexcept;

/** The step value of a mode's name; 0 for any other text. */
float trajectoryModeFromText (const char* text) noexcept;

/** "start", whatever the value: the text of a restart button. */
void startButtonText (float x, char* text, size_t textSize) noexcept;

//==============================================================================
// Bipolar, −1 to 1

/** "%5.2f" of 2x − 1. */
void bipolarToText (float x, char* text, size_t textSize) noexcept;

/** mapToUnit (v, −1, 1), clamped. */
float bipolarFromText (const char* text) noexcept;

/** Steps of 0.1 (coarse) or 0.01, not below −1; "%5.2f". */
void stepBipolarDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 0.1 (coarse) or 0.01, not above 1; "%5.2f". */
void stepBipolarUp (char* text, size_t textSize, bool coarse) noexcept;

/** bipolarToText of 1 − x: an axis shown from front to back. */
void mirroredBipolarToText (float x, char* text, size_t textSize) noexcept;

/** 1 − bipolarFromText. */
float mirroredBipolarFromText (const char* text) noexcept;

//==============================================================================
// Rotation speed, up to 10 turns per second either way

/** s·10·(2x − 1)^4·2π ÷ 1000 radians per millisecond. */
float unitToRotationSpeed (float x) noexcept;

/** "%5.3f" of the speed in turns per second (nudged by 0.00001 so that a stop never reads "-0.000"). */
void rotationSpeedToText (float x, char* text, size_t textSize) noexcept;

/** ((|v| ÷ 10)^0.25 + 1) ÷ 2 for turns per second v, mirrored to 1 − that for negative v; clamped. */
float rotationSpeedFromText (const char* text) noexcept;

/** The turns per second that rotationSpeedToText shows, as a number. */
float rotationSpeedShown (float x) noexcept;

/** rotationSpeedFromText of a number of turns per second (0 when not finite). */
float rotationSpeedFromNumber (double turnsPerSecond) noexcept;

/** The angle turned on by the speed x over ms milliseconds, kept within ±π. */
float advanceRotationAngle (float angle, float x, double ms) noexcept;

/** Steps of 1 (coarse) or 0.1, not below −10; "%4.2f". */
void stepRotationSpeedDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 1 (coarse) or 0.1, not above 10; "%4.2f". */
void stepRotationSpeedUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Signed frequency, up to 5 cycles per second either way, shown as a period

/** s·5·(2x − 1)^2 ÷ 1000 cycles per millisecond. */
float unitToSignedFrequency (float x) noexcept;

/** "%4.2f" of the period in seconds, or "--" when the frequency is at most 0.001 cycles per second. */
void signedFrequencyToPeriodText (float x, char* text, size_t textSize) noexcept;

/** 0.5 for a text starting with "--"; else (√((1 ÷ |v|) ÷ 5) + 1) ÷ 2 for the
    period v, mirrored for negative v; clamped, so that periods shorter than
    0.2 s give the ends.
*/
float periodTextToUnit (const char* text) noexcept;

/** The period that signedFrequencyToPeriodText shows, as a number; not a
    number where it shows "--". */
float signedFrequencyPeriodShown (float x) noexcept;

/** periodTextToUnit of a period in seconds; a number that is not finite
    (the "--" of a standstill) gives 0.5. */
float periodToUnit (double seconds) noexcept;

/** "--" becomes "999"; a negative period grows in magnitude by 10 (coarse) or
    0.1, a positive one shrinks to no less than 0.2; "%4.2f".
*/
void stepPeriodDown (char* text, size_t textSize, bool coarse) noexcept;

/** "--" becomes "-999"; a negative period shrinks in magnitude to no less than
    0.2, a positive one grows by 10 (coarse) or 0.1; "%4.2f".
*/
void stepPeriodUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Easing selector: curve 0 to 9 and variant 0 to 3 (ease in, out, in-out, out-in)

/** (variant + 4·curve) ÷ 39. */
float easingSelectorValue (int curve, int variant) noexcept;

/** int((39x + 0.5)·0.25). */
int easingSelectorCurve (float x) noexcept;

/** int(39x + 0.5) mod 4. */
int easingSelectorVariant (float x) noexcept;

/** The name of the selector's curve: "Linear", "2", "3", "4", "5", "Exp",
    "Circle", "Sine", "Elastic" or "Bounce"; the text is left unchanged for
    any other curve number.
*/
void easingCurveToText (char* text, size_t textSize, float x) noexcept;

/** "A", "B", "C" or "D" for the selector's variant; the text is left unchanged for any other. */
void easingVariantToText (char* text, size_t textSize, float x) noexcept;

/** easingCurveToText followed by easingVariantToText ("ElasticD"). */
void easingSelectorToText (float x, char* text, size_t textSize) noexcept;
