/*
 * Maps the fragment scrambler's unit values to times, pitch ratios, gains and texts, and reads
 * texts back as values from 0 to 1. Fade, countdown, glide and minimum delay all derive from
 * fragmentTime, so a change to its curve moves them together. The steppers edit a text in place,
 * with limits in the text's own unit.
 */
#include "MarvoshParams.h"

#include <algorithm>
#include <cmath>

#include "values/ValueHelpers.h"

namespace
{
// The buffers' length in milliseconds at 44.1 kHz, in single precision as
// the time maps have always taken it, and the fragment curve's constant.
const float bufferMilliseconds = (float) MarvoshParams::bufferLength * 1000.0f / 44100.0f;
// Scaled so that the curve spans exactly the buffer time between 0 and 1. It needs
// bufferMilliseconds defined first, and may be set only during static initialisation, so other
// files' static initialisers must not call the fragment maps.
const double fragmentCurve = (double) bufferMilliseconds / std::expm1 (5.0);

// NaN reads as 0, like every text without a real value.
float clampUnit (double v) noexcept
{
    // The negated test catches NaN, which fails every comparison; v <= 0.0 would let it through to
    // the result.
    return ! (v > 0.0) ? 0.0f : (float) std::min (v, 1.0);
}

} // namespace

//==============================================================================
float MarvoshParams::bufferMs() noexcept
{
    return bufferMilliseconds;
}

// Exponential, for finer control of short fragments: 0 gives 1 ms, 0.5 about 7.6 % of the buffer
// time plus 1 ms, and 1 the whole buffer time plus 1 ms.
float MarvoshParams::fragmentTime (float v) noexcept
{
    return (float) (fragmentCurve * std::exp (5.0 * (double) v) + 1.0 - fragmentCurve);
}

int MarvoshParams::fragmentLength (float v, double sampleRate) noexcept
{
    return (int) ((double) fragmentTime (v) * sampleRate / 1000.0);
}

void MarvoshParams::fragmentTimeToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.0f ms", fragmentTime (v));
}

float MarvoshParams::fragmentTimeFromText (const char* text) noexcept
{
    const auto ms = (double) parseFloat (text);

    // 1 ms is the curve's lowest point; far enough below it the logarithm's argument would turn
    // negative.
    if (! (ms > 1.0))
        return 0.0f;

    return clampUnit (std::log ((ms - (1.0 - fragmentCurve)) / fragmentCurve) / 5.0);
}

//==============================================================================
void MarvoshParams::envelopeToText (float v, char* text, size_t textSize) noexcept
{
    // The share in hundredths, written with the unit it has always shown.
    formatFloat (text, textSize, "%3.0f ms", 100.0f * v);
}

float MarvoshParams::delayMs (double sampleRate) noexcept
{
    // In single precision, as the time maps have always formed it.
    return (float) bufferLength * 1000.0f / (float) sampleRate;
}

void MarvoshParams::delayTimeToText (float v, double sampleRate, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.0f ms", delayMs (sampleRate) * v);
}

// The same text is a different value at another rate: at 88.2 kHz the buffers hold half the
// milliseconds, so a time reads as twice its 44.1 kHz value, up to 1.
float MarvoshParams::delayTimeFromText (const char* text, double sampleRate) noexcept
{
    return clampUnit ((double) parseFloat (text) / (double) delayMs (sampleRate));
}

void MarvoshParams::delayTimeToText (float v, char* text, size_t textSize) noexcept
{
    delayTimeToText (v, 44100.0, text, textSize);
}

float MarvoshParams::delayTimeFromText (const char* text) noexcept
{
    return delayTimeFromText (text, 44100.0);
}

// Runs from -1 at 0 to one sample short of the buffer length at 1.
float MarvoshParams::unitToDelayRange (float v) noexcept
{
    return (float) bufferLength * v - 1.0f;
}

//==============================================================================
float MarvoshParams::pitchRatio (float v) noexcept
{
    // One octave either way: 0 gives 0.5, 0.5 gives 1 and 1 gives 2, the limits the players clamp
    // their rate to.
    return (float) std::exp2 (2.0 * (double) v - 1.0);
}

void MarvoshParams::pitchToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.1f", mapFromUnit (v, -12.0f, 12.0f));
}

float MarvoshParams::pitchFromText (const char* text) noexcept
{
    return clampUnit (mapToUnit (parseFloat (text), -12.0f, 12.0f));
}

// Distances beyond an octave stop at the end of the range: 15 semitones gives 1, as 12 does.
float MarvoshParams::semitonesToPitch (int semitones) noexcept
{
    return clampUnit (mapToUnit ((float) semitones, -12.0f, 12.0f));
}

//==============================================================================
float MarvoshParams::level96ToGain (float v) noexcept
{
    // The exponent is decibels over 20, so -96 dB is -4.8. A value of 0 therefore still gives a
    // gain of about 0.000016, not silence.
    return (float) std::pow (10.0, (double) mapFromUnit (v, -4.8f, 0.0f));
}

void MarvoshParams::level96ToText (float v, char* text, size_t textSize) noexcept
{
    // Exactly -96 dB, "-96 dB", at 0 alone.
    decibelsToLevelText (mapFromUnit (v, -96.0f, 0.0f), text, textSize);
}

float MarvoshParams::level96FromText (const char* text) noexcept
{
    // "-96 dB" reads as its number, the floor.
    return clampUnit (mapToUnit (parseFloat (text), -96.0f, 0.0f));
}

//==============================================================================
float MarvoshParams::fadeIncrementOf (float fragment, float envelope, double sampleRate) noexcept
{
    const auto rate = (float) sampleRate;
    // At least one sample long, which makes the increment 1 at envelope 0. A 100 ms fragment at
    // envelope 0.5 fades for 20 ms, 882 samples at 44.1 kHz.
    const auto fadeMs = std::max (1000.0f / rate, fragmentTime (fragment) * envelope / 2.5f);
    return 1000.0f / (fadeMs * rate);
}

int MarvoshParams::countdownLengthOf (float fragment, float envelope, double sampleRate) noexcept
{
    // Must stay a whole number, since the player counts down by 1 and tests for exactly 0. At 100
    // ms and envelope 0.5 the hand-over comes after 75 ms, and the 20 ms fade-out still ends
    // within the fragment.
    return (int) (fragmentTime (fragment) * (1.0f - envelope * 0.5f) * (float) sampleRate / 1000.0f);
}

float MarvoshParams::glideIncrementOf (float initial, float final, float fragment, double sampleRate) noexcept
{
    // A fragment lasts at least 22 samples at the lowest rate taken.
    const auto length = std::max (1, fragmentLength (fragment, sampleRate));
    // The glide is linear in speed, not in semitones.
    return (pitchRatio (final) - pitchRatio (initial)) / (float) length;
}

float MarvoshParams::minimumDelayOf (float initial, float final, float randomPitch, float fragment, double sampleRate) noexcept
{
    const auto m = std::min (2.0f, std::max (pitchRatio (initial), pitchRatio (final)) + randomPitch);
    // A player at rate m gains m - 1 samples per sample on the write position. At a steady 1.5, a
    // fragment of 4410 samples must start 2205 behind to avoid overtaking it.
    const auto delay = m > 1.0f ? (float) fragmentLength (fragment, sampleRate) * (m - 1.0f) : 1.0f;
    return std::min (delay, (float) bufferMask);
}

//==============================================================================
void MarvoshParams::stepLevel96Down (char* text, size_t textSize, bool coarse) noexcept
{
    stepLevelWithin (text, textSize, coarse, false, 0.0f);
}

void MarvoshParams::stepLevel96Up (char* text, size_t textSize, bool coarse) noexcept
{
    stepLevelWithin (text, textSize, coarse, true, 0.0f);
}

void MarvoshParams::stepFragmentTimeDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 50.0f, 1.0f, 1.0f, "%f");
}

void MarvoshParams::stepFragmentTimeUp (char* text, size_t textSize, bool coarse) noexcept
{
    // Stops at the 44.1 kHz buffer time, 1 ms below the curve's top.
    stepTextUp (text, textSize, coarse, 50.0f, 1.0f, bufferMilliseconds, "%f");
}

void MarvoshParams::stepEnvelopeDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 5.0f, 1.0f, 0.0f, "%f");
}

void MarvoshParams::stepEnvelopeUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 5.0f, 1.0f, 100.0f, "%f");
}

void MarvoshParams::stepDelayTimeDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 10.0f, 1.0f, 0.0f, "%f");
}

void MarvoshParams::stepDelayTimeUp (char* text, size_t textSize, bool coarse) noexcept
{
    // Up to what the buffers hold at the lowest rate taken; the text read
    // back stops at what they hold at the instance's rate.
    stepTextUp (text, textSize, coarse, 10.0f, 1.0f, delayMs (22000.0), "%f");
}

void MarvoshParams::stepSemitonesDown (char* text, size_t textSize, bool coarse) noexcept
{
    // The fine step of 0.1 matches the one decimal that pitchToText shows.
    stepTextDown (text, textSize, coarse, 1.0f, 0.1f, -12.0f, "%f");
}

void MarvoshParams::stepSemitonesUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 12.0f, "%f");
}

void MarvoshParams::stepPercentTenDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 10.0f, 1.0f, 0.0f, "%f");
}

void MarvoshParams::stepPercentTenUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 10.0f, 1.0f, 100.0f, "%f");
}
