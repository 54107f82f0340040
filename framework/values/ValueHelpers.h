#pragma once

#include <cmath>
#include <cstddef>

/*  The shared building blocks of the effects' value-function sets: every
    parameter is a normalised float in [0, 1], and these map it to physical
    values and texts and back.

    Texts are 8-bit and zero-terminated. Writers take the caller's buffer and
    its size in bytes, never write beyond it (a text that does not fit is cut
    short) and always terminate it. Numbers are written in the C locale, so the
    decimal point is '.' whatever locale the host has set, and read back with
    parseFloat. Readers clamp their result to [0, 1]. Nothing here allocates,
    and every function may be called from any thread.
*/

//==============================================================================
// Text primitives

/** Writes v with a printf format that takes one floating-point value, then
    replaces the first ',' of the result by '.'.
*/
void formatFloat (char* text, size_t textSize, const char* format, float v) noexcept;

/** Writes v with a printf format that takes one floating-point value, with no
    comma replacement: the writer of the framework's own value texts.
*/
void printFloat (char* text, size_t textSize, const char* format, float v) noexcept;

/** The number at the start of the text as juce::String::getFloatValue reads it:
    leading blanks skipped, optional sign, '.' as decimal point, optional
    exponent. 0 for a null text or a text without a number ("inf" and "nan"
    included); numbers beyond the float range give ±FLT_MAX.
*/
float parseFloat (const char* text) noexcept;

/** One step down through a value text: reads its number, subtracts the coarse
    or the fine step, keeps the result at or above lowerLimit and writes it back
    with the format (as printFloat does). The building block of every stepper.
*/
void stepTextDown (char* text, size_t textSize, bool coarse, float coarseStep, float fineStep, float lowerLimit, const char* format) noexcept;

/** One step up through a value text; the mirror of stepTextDown, kept at or below upperLimit. */
void stepTextUp (char* text, size_t textSize, bool coarse, float coarseStep, float fineStep, float upperLimit, const char* format) noexcept;

//==============================================================================
// Mapping primitives

/** low + x·(high − low), computed in double precision. */
float mapFromUnit (float x, float low, float high) noexcept;

/** (v − low) ÷ (high − low), computed in double precision and not clamped; 0 when low equals high. */
float mapToUnit (float v, float low, float high) noexcept;

/** low when v < low, else the smaller of v and high. */
float clampValue (float low, float high, float v) noexcept;

/** 1 − x. */
float invertUnit (float x) noexcept;

/** x itself: the value function of parameters whose physical value is the normalised value. */
float unitToValue (float x) noexcept;

/** The number of the text clamped to [0, 1]: the reader of parameters whose text is the normalised value. */
float textToUnit (const char* text) noexcept;

/** True above 0.5. */
bool isSwitchOn (float x) noexcept;

/** The nearest of n steps, int((n − 1)·x + 0.5); not limited to 0 … n − 1. */
int valueToStepIndex (float x, int n) noexcept;

/** i ÷ (n − 1), the normalised value of step i of n; 0 when n is below 2. */
float stepIndexToValue (int i, int n) noexcept;

//==============================================================================
// Curve constants, computed once when the program loads

/** Agitation amplitude: 100 ÷ (e^4 − 1). */
inline const float Ka = (float) (100.0 / (std::exp (4.0) - 1.0));

/** Agitation speed: 60 ÷ (e^6 − 1). */
inline const float Ks = (float) (60.0 / (std::exp (6.0) - 1.0));

/** Glide time: 60 ÷ (e^2 − 1). */
inline const float Ki = (float) (60.0 / (std::exp (2.0) - 1.0));

/** Gain: 108 ÷ (e^−2.2 − 1). */
inline const float Kg = (float) (108.0 / (std::exp (-2.2) - 1.0));

//==============================================================================
// Process-wide sample rate

/** The sample rate that the value functions converting between samples and
    milliseconds use: 44100 until an effect's prepare step stores its rate.
    One value for the whole process; the effect prepared last sets it.
*/
float globalSampleRate() noexcept;

/** Stores the rate (as float); rates of 0 or below are ignored. */
void setGlobalSampleRate (int rate) noexcept;

//==============================================================================
// Percent, 0 to 100 %

/** "%3.0f %%" of 100x. */
void percentToText (float x, char* text, size_t textSize) noexcept;

/** v ÷ 100, clamped. */
float textToPercent (const char* text) noexcept;

/** Steps of 5 (coarse) or 1, not below 0; "%3.0f %%". */
void stepPercentDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 5 (coarse) or 1, not above 100; "%3.0f %%". */
void stepPercentUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Level, −96 to +24 dB on a straight decibel scale

/** 10^(6x − 4.8), the linear factor of 120x − 96 dB. */
float unitToDecades (float x) noexcept;

/** "%4.0f dB" of 120x − 96; "-96 dB" at the floor. */
void levelToText (float x, char* text, size_t textSize) noexcept;

/** (v + 96) ÷ 120, clamped; a text starting with "-∞" reads as −96 dB. */
float textToLevel (const char* text) noexcept;

/** Steps of 6 (coarse) or 1 dB, not below −96; "-96 dB" at the floor, else "%4.0f dB". */
void stepLevelDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 6 (coarse) or 1 dB, not above 24; "%4.0f dB". */
void stepLevelUp (char* text, size_t textSize, bool coarse) noexcept;

/** The level texts' writer for levels of other ranges: "-96 dB" at −96,
    else "%4.0f dB" of the decibels. */
void decibelsToLevelText (float decibels, char* text, size_t textSize) noexcept;

/** Steps of 6 (coarse) or 1 dB within −96 … top, written as
    decibelsToLevelText writes them. */
void stepLevelWithin (char* text, size_t textSize, bool coarse, bool up, float top) noexcept;

//==============================================================================
// Gain, −96 to +12 dB on a straight decibel scale: 108 x − 96 dB

/** "-96 dB" at 0 and at the floor, else "%4.0f dB" (a value that prints
    as 0 never shows a minus sign). */
void straightGainToText (float x, char* text, size_t textSize) noexcept;

/** (v + 96) ÷ 108, clamped (0 for a text without a number); a text
    starting with "-96" or "-∞" reads as 0. */
float textToStraightGain (const char* text) noexcept;

/** Steps of 6 (coarse) or 1 dB, not above 12; written as straightGainToText
    writes them. */
void stepStraightGainUp (char* text, size_t textSize, bool coarse) noexcept;
void stepStraightGainDown (char* text, size_t textSize, bool coarse) noexcept;

/** 10^(5.4x − 4.8), the linear factor of 108x − 96 dB; x is limited to
    [0, 1] (NaN is 0). */
float unitToStraightGain (float x) noexcept;

//==============================================================================
// Gain, −96 to +12 dB on an exponential curve

/** The curve's decibels, −96 + Kg·(e^(−2.2x) − 1): −96 at 0, +12 at 1. */
float valueToGainDecibels (float x) noexcept;

/** The linear factor 10^(dB ÷ 20) of dB = −96 + Kg·(e^(−2.2x) − 1). */
float valueToGain (float x) noexcept;

/** "%5.0f dB" of the curve's decibels. */
void gainToText (float x, char* text, size_t textSize) noexcept;

/** ln(1 + (v + 96) ÷ Kg) ÷ (−2.2), clamped; 1 for every text above the range. */
float textToGain (const char* text) noexcept;

/** Steps of 6 (coarse) or 1 dB, not below −96; "%f". */
void stepGainDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 6 (coarse) or 1 dB, not above 12; "%f". */
void stepGainUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Glide time "InterSpeed", 0 to 60 s

/** Returns the glide duration Ki·(e^(2x) − 1)·60 in clock ticks (1/60 s) and
    stores its reciprocal, the progress per tick, in rate; a duration of 0
    gives the rate 1 (the glide ends at the next tick).
*/
float valueToInterpolationRate (float x, float& rate) noexcept;

/** "%3.1f s" of Ki·(e^(2x) − 1). */
void interpolationTimeToText (float x, char* text, size_t textSize) noexcept;

/** ln(1 + v ÷ Ki) ÷ 2, clamped; 0 for every text below the range. */
float textToInterpolationTime (const char* text) noexcept;

/** v as a text of "%.Nf" with that many decimals (0 to 6) shows it, as a
    number: the effects' tempo sync reads their values this way. */
float shownWithDecimals (float v, int decimals) noexcept;

/** The seconds that interpolationTimeToText shows, as a number: the
    effects' tempo sync reads it instead of the text, which would allocate
    on the audio thread. */
float interpolationTimeShown (float x) noexcept;

/** textToInterpolationTime of a number of seconds; a number that is not
    finite reads as 0. */
float secondsToInterpolationTime (float seconds) noexcept;

/** Steps of 1 (coarse) or 0.1 s, not below 0; "%3.1f s". */
void stepSecondsTenthDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 1 (coarse) or 0.1 s, not above 60; "%3.1f s". */
void stepSecondsTenthUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Agitation amplitude, 0 to 100 %

/** (e^(4x) − 1) ÷ (e^4 − 1), the depth as a fraction 0 to 1. */
float valueToAgitationAmount (float x) noexcept;

/** "%3.1f %%" of Ka·(e^(4x) − 1). */
void agitationAmountToText (float x, char* text, size_t textSize) noexcept;

/** ln(1 + v ÷ Ka) ÷ 4, clamped; 0 for every text below the range. */
float textToAgitationAmount (const char* text) noexcept;

/** Steps of 1 (coarse) or 0.1, not below 0; "%3.1f %%". */
void stepPercentTenthDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 1 (coarse) or 0.1, not above 100; "%3.1f %%". */
void stepPercentTenthUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Agitation speed, 0 to 60 s

/** Returns the segment duration Ks·(e^(6x) − 1)·60 in clock ticks and stores
    its reciprocal in rate; a duration of 0 gives the rate 1.
*/
float valueToAgitationRate (float x, float& rate) noexcept;

/** "%4.2f s" of Ks·(e^(6x) − 1). */
void agitationSpeedToText (float x, char* text, size_t textSize) noexcept;

/** ln(1 + v ÷ Ks) ÷ 6, clamped; 0 for every text below the range. */
float textToAgitationSpeed (const char* text) noexcept;

/** The seconds that agitationSpeedToText shows, as a number (see interpolationTimeShown). */
float agitationSpeedShown (float x) noexcept;

/** textToAgitationSpeed of a number of seconds; a number that is not finite reads as 0. */
float secondsToAgitationSpeed (float seconds) noexcept;

/** Steps of 1 (coarse) or 0.1 s, not below 0; "%4.2f s". */
void stepSecondsHundredthDown (char* text, size_t textSize, bool coarse) noexcept;
/** Steps of 1 (coarse) or 0.1 s, not above 60; "%4.2f s". */
void stepSecondsHundredthUp (char* text, size_t textSize, bool coarse) noexcept;

//==============================================================================
// Agitation selector: generator 0 to 3 and on or off in eight steps

/** (on ? 7 − g : g) ÷ 7, with g limited to 0 … 3. */
float agitationSelectorValue (bool on, int generator) noexcept;

/** The generator 0 … 3 that the selector value names; whether it is on is isSwitchOn. */
int agitationSelectorGenerator (float x) noexcept;

/** "%d %s" of the generator 1 to 4 and "on" or "off", or "%1d%s" when
    maxLength is below 4. maxLength counts characters, as hosts do: at most
    maxLength characters (never more than 5) and the terminator are written,
    so the text must hold the smaller of maxLength + 1 and 6 bytes.
*/
void agitationSelectorToText (float x, char* text, int maxLength) noexcept;
