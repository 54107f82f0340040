/*
 * Converts between normalised values, physical quantities and display texts, and draws the random
 * loop points, speeds and pans of single voices. Readers parse a text, invert the formula of the
 * matching formatter and finish in clamp01, which also absorbs NaN. Steppers work on the text
 * alone: they parse it, add a step, limit the result and write it back, so a caller converts the
 * new text to get a value. The functions keep no state of their own; time conversions take the
 * caller's scale, and each draw advances the caller's random generator, so the order of draws
 * determines the results.
 */
#include "GlaskorParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dsp/PanLaws.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
// Random Dur's curve: a·e^(5x) − a milliseconds, 0 to 400.
const double jitterScale = 400.0 / (std::exp (5.0) - 1.0);

// Pitch: −48 to +24 semitones; the tiny excess keeps 0 semitones inside the range.
constexpr double pitchLow = -48.00000001;
// Low plus span is +24, so a value of 1 still ends on the upper limit.
constexpr double pitchSpan = 72.00000001;

float clamp01 (double v) noexcept
{
    // The negated comparison is also true for NaN, which becomes 0. The limit is applied in double
    // before the cast, so infinity becomes 1.
    return ! (v > 0.0) ? 0.0f : (float) std::min (v, 1.0);
}

bool canWrite (const char* text, size_t textSize) noexcept
{
    // Guards the writes to text[textSize - 1]: with a size of 0 the unsigned index would wrap
    // round.
    return text != nullptr && textSize > 0;
}

bool startsWithFloor (const char* text) noexcept
{
    if (text == nullptr)
        return false;

    while (*text == ' ' || *text == '\t')
        ++text;

    // Compares a prefix only, so "-96 dB" and "-96.5" both count as the floor.
    return text[0] == '-' && text[1] == '9' && text[2] == '6';
}

float readDecibels (const char* text) noexcept
{
    return startsWithFloor (text) ? -96.0f : parseFloat (text);
}

// The integer at the start of a text, leading blanks allowed; 0 without one.
int readInteger (const char* text) noexcept
{
    if (text == nullptr)
        return 0;

    // strtol returns the limits of long on overflow; the clamp brings them into a range where the
    // cast to int and the later small additions cannot overflow.
    const auto v = std::strtol (text, nullptr, 10);
    return (int) std::clamp (v, -1000000L, 1000000L);
}

void writeInteger (char* text, size_t textSize, const char* format, int v) noexcept
{
    // The format must take exactly one int. snprintf cuts a long result and still terminates it.
    if (canWrite (text, textSize))
        std::snprintf (text, textSize, format, v);
}

void stepInteger (char* text, size_t textSize, int step, int low, int high) noexcept
{
    if (! canWrite (text, textSize))
        return;

    // Terminates the caller's buffer before parsing, so that reading stops inside it.
    text[textSize - 1] = 0;
    // The old number is read in full before the buffer is overwritten. A coarse step down from "4"
    // gives -2, which is limited to 2.
    writeInteger (text, textSize, "%d", std::clamp (readInteger (text) + step, low, high));
}
} // namespace

//==============================================================================
void GlaskorParams::levelToText (float x, char* text, size_t textSize) noexcept
{
    // Exactly 0 gets the fixed floor text, which startsWithFloor turns back into 0. Elsewhere the
    // scale is linear in dB: 0.5 gives -96 + 51 = -45 dB.
    if (x == 0.0f)
        printFloat (text, textSize, "-96 dB", 0.0f);
    else
        formatFloat (text, textSize, "%4.0f dB", -96.0f + 102.0f * x);
}

float GlaskorParams::textToLevel (const char* text) noexcept
{
    return startsWithFloor (text) ? 0.0f : clamp01 (((double) parseFloat (text) + 96.0) / 102.0);
}

void GlaskorParams::stepLevelDown (char* text, size_t textSize, bool coarse) noexcept
{
    if (! canWrite (text, textSize))
        return;

    text[textSize - 1] = 0;
    // A coarse step from -92 dB would reach -98, so the floor text is written instead.
    const auto dB = readDecibels (text) - (coarse ? 6.0f : 1.0f);

    if (dB <= -96.0f)
        printFloat (text, textSize, "-96 dB", 0.0f);
    else
        formatFloat (text, textSize, "%4.0f dB", dB);
}

void GlaskorParams::stepLevelUp (char* text, size_t textSize, bool coarse) noexcept
{
    if (! canWrite (text, textSize))
        return;

    text[textSize - 1] = 0;
    // Starting at the floor, a fine step gives -95 dB; a coarse step from 3 dB stops at 6.
    formatFloat (text, textSize, "%4.0f dB", std::min (readDecibels (text) + (coarse ? 6.0f : 1.0f), 6.0f));
}

float GlaskorParams::levelToGain (float x) noexcept
{
    // The exponent is (-96 + 102x) / 20. A value of 0 gives about 0.000016, which is very quiet
    // but not zero.
    return (float) std::pow (10.0, -4.8 + 5.1 * (double) x);
}

//==============================================================================
void GlaskorParams::positionToText (float x, const GlaskorScale& scale, char* text, size_t textSize) noexcept
{
    // Values above 1 show the whole capture length, for example 524288 / 44100 = 11.89 s.
    const auto samples = x >= 1.0f ? (double) scale.captureLength : (double) scale.captureLength * (double) x;
    formatFloat (text, textSize, "%5.2f s", (float) (samples / (double) scale.sampleRate));
}

float GlaskorParams::textToPosition (const char* text, const GlaskorScale& scale) noexcept
{
    return secondsToPosition (parseFloat (text), scale);
}

float GlaskorParams::secondsToPosition (double seconds, const GlaskorScale& scale) noexcept
{
    // Seconds become samples and then a fraction: 10 s at 44100 Hz is 441000 / 524288, about
    // 0.841.
    return clamp01 (seconds * (double) scale.sampleRate / (double) scale.captureLength);
}

void GlaskorParams::stepPositionDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 1.0f, 0.01f, 0.0f, "%f");
}

void GlaskorParams::stepPositionUp (char* text, size_t textSize, bool coarse) noexcept
{
    // The 12 s limit does not depend on the scale. With a shorter capture the text may exceed its
    // length, and textToPosition then clamps to 1.
    stepTextUp (text, textSize, coarse, 1.0f, 0.01f, 12.0f, "%f");
}

//==============================================================================
float GlaskorParams::valueToSemitones (float x) noexcept
{
    return (float) (pitchLow + pitchSpan * (double) x);
}

void GlaskorParams::pitchToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%5.2f", valueToSemitones (x));
}

float GlaskorParams::textToPitch (const char* text) noexcept
{
    return semitonesToPitch (parseFloat (text));
}

float GlaskorParams::semitonesToPitch (double semitones) noexcept
{
    // -48 semitones gives a value just above 0 rather than 0 itself, because of the excess in
    // pitchLow.
    return clamp01 ((semitones - pitchLow) / pitchSpan);
}

void GlaskorParams::stepPitchDown (char* text, size_t textSize, bool coarse) noexcept
{
    if (! canWrite (text, textSize))
        return;

    text[textSize - 1] = 0;
    // Calculated in double because a float cannot tell pitchLow from -48. A coarse step from -47.5
    // reaches -48.5 and is written as -48.
    const auto v = (double) parseFloat (text) - (coarse ? 1.0 : 0.1);
    printFloat (text, textSize, "%f", v < pitchLow ? -48.0f : (float) v);
}

void GlaskorParams::stepPitchUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 24.0f, "%f");
}

//==============================================================================
void GlaskorParams::percentToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%3.0f %%", 100.0f * x);
}

float GlaskorParams::textToPercent (const char* text) noexcept
{
    return clamp01 ((double) parseFloat (text) / 100.0);
}

void GlaskorParams::stepPercentDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 10.0f, 1.0f, 0.0f, "%f");
}

void GlaskorParams::stepPercentUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 10.0f, 1.0f, 100.0f, "%f");
}

//==============================================================================
float GlaskorParams::valueToJitterMs (float x) noexcept
{
    // Subtracting the scale makes the curve start at 0 ms; 0.5 gives about 30 ms, so the lower
    // half of the range resolves short times finely.
    return (float) (jitterScale * std::exp (5.0 * (double) x) - jitterScale);
}

void GlaskorParams::jitterToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%5.1f ms", valueToJitterMs (x));
}

float GlaskorParams::textToJitter (const char* text) noexcept
{
    return jitterMsToValue (parseFloat (text));
}

float GlaskorParams::jitterMsToValue (double ms) noexcept
{
    // Inverts the curve: 8 ms gives 3.948, whose logarithm 1.373 over 5 is 0.275. An argument of 0
    // or below has no logarithm and reads as 0.
    const auto argument = ms / jitterScale + 1.0;
    return argument > 0.0 ? clamp01 (std::log (argument) / 5.0) : 0.0f;
}

void GlaskorParams::stepJitterUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 10.0f, 1.0f, 400.0f, "%f");
}

float GlaskorParams::jitterToFraction (float x, const GlaskorScale& scale) noexcept
{
    // The 1000 turns milliseconds into seconds: 400 ms at 44100 Hz is 17640 samples, about 0.034
    // of 524288.
    return (float) ((double) valueToJitterMs (x) * (double) scale.sampleRate / ((double) scale.captureLength * 1000.0));
}

//==============================================================================
int GlaskorParams::voiceCountFromValue (float x) noexcept
{
    if (! (x > 0.0f))
        return 2;

    // Clearing the lowest bit rounds odd counts down: 0.5 gives 65 and then 64.
    const auto n = (int) (2.0f + 126.0f * std::min (x, 1.0f));
    return std::clamp (n & ~1, 2, maxVoices);
}

void GlaskorParams::voiceCountToText (float x, char* text, size_t textSize) noexcept
{
    writeInteger (text, textSize, "%3d", voiceCountFromValue (x));
}

float GlaskorParams::textToVoiceCount (const char* text) noexcept
{
    return voiceCountToValue (readInteger (text));
}

float GlaskorParams::voiceCountToValue (int count) noexcept
{
    return clamp01 ((double) (count - 2) / 126.0);
}

void GlaskorParams::stepVoiceCountDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepInteger (text, textSize, coarse ? -6 : -2, 2, maxVoices);
}

void GlaskorParams::stepVoiceCountUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepInteger (text, textSize, coarse ? 6 : 2, 2, maxVoices);
}

float GlaskorParams::voiceCountToNormalisation (int count) noexcept
{
    // The clamp keeps the divisor at 2 or more. Eight voices give 0.25^0.65, about 0.41.
    return (float) std::pow (2.0 / (double) std::clamp (count, 2, maxVoices), 0.65);
}

//==============================================================================
float GlaskorParams::drawLoopStart (float begin, float fraction, float captureLength, Random15& random) noexcept
{
    const auto x = randomUnit (random);
    const auto start = captureLength * std::max (0.0f, begin - x * fraction);
    // Begin at 1 without deviation would land one past the last sample, so it is moved to the last
    // one.
    return start >= captureLength ? captureLength - 1.0f : start;
}

float GlaskorParams::drawLoopEnd (float end, float fraction, float captureLength, Random15& random) noexcept
{
    const auto x = randomUnit (random);
    // Moves the end outwards, as drawLoopStart does the start, and stops at the end of the
    // capture.
    const auto stop = captureLength * std::min (1.0f, end + x * fraction);
    return stop >= captureLength ? captureLength - 1.0f : stop;
}

float GlaskorParams::pitchRatio (float pitch) noexcept
{
    return std::pow (2.0f, valueToSemitones (pitch) / 12.0f);
}

float GlaskorParams::drawVoiceSpeed (int voice, float ratio, float pitchOffset, float randomPitch, Random15& random) noexcept
{
    // A number is drawn even when randomPitch is 0, so the setting does not shift the sequence of
    // later draws.
    const auto x = randomUnit (random);
    // Both deviations are added to the speed, not to semitones: voice 10 with a Pitch Offset of
    // 0.2 reads 0.1 faster at any ratio.
    const auto speed = (x - 0.5f) * randomPitch + (float) voice * pitchOffset / 20.0f + ratio;
    // NaN and infinity become 0, so a voice stands still rather than spoiling its read position.
    return std::isfinite (speed) ? std::max (0.0f, speed) : 0.0f;
}

void GlaskorParams::drawVoicePans (Random15& random, float spread, int numOutputs, bool stereoInput, float left[8], float right[8]) noexcept
{
    if (stereoInput)
    {
        randomPanPair (random, spread, numOutputs, left, right);
        // Dividing by the square root of 2 halves each source's power, so two sources together
        // keep the level of one.
        scaleByInverseSqrt2 (left, right);
    }
    else
    {
        randomPan (random, spread, numOutputs, left);
    }
}
