/*
 * Maps normalised parameter values to physical units, to label text and to targets for the audio
 * side, and maps text back. Writers scale a value and print it; readers parse the number and undo
 * the same scaling, so the constants of a pair must change together. The signal-path functions
 * first limit their input or take a quantity already limited. The steppers work on the label text
 * itself, in the shown unit, and the new text becomes a value only through the matching reader.
 */
#include "DravikParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "values/ValueHelpers.h"

// At either end of the range the exponent is 4, and e^4 − 1 is about 53.598, so a scale of about
// 1.8657 gives 100 Hz there. Both directions of the frequency curve use it.
const float DravikParams::circleScale = (float) (100.0 / (std::exp (4.0) - 1.0));

namespace
{
constexpr float gainFloor = -96.0f, gainTop = 12.0f;

// Targets of the signal path: anything outside [0, 1], NaN included, is the nearest end.
double limitUnit (float x) noexcept
{
    // The negated test catches NaN, for which every ordered comparison is false; written as x <= 0
    // it would let NaN through.
    return ! (x > 0.0f) ? 0.0 : std::min ((double) x, 1.0);
}

// The gain texts' floor: "-∞" (a minus and the first byte of the UTF-8
// infinity sign) as the labels show it, and "-INF", the hosts' text of 0.
bool startsAtGainFloor (const char* text) noexcept
{
    if (text == nullptr)
        return false;

    while (*text == ' ')
        ++text;

    // The cast matters where char is signed, since byte 0xe2 would then be negative and never
    // match. The second byte is read only after a minus, so an empty text is not overrun.
    return (text[0] == '-' && (unsigned char) text[1] == 0xe2) || strncasecmp (text, "-inf", 4) == 0;
}

void writeGain (char* text, size_t textSize, float decibels) noexcept
{
    if (decibels <= gainFloor)
        std::snprintf (text, textSize, "-96 dB");
    else
        printFloat (text, textSize, "%4.0f dB", decibels);
}

// Worked in whole decibels on the text: from "-∞" with Ctrl, up gives −96 + 6 = −90, and from 10
// it stops at 12 instead of 16.
void stepGain (char* text, size_t textSize, bool ctrl, bool up) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    // Ends the text inside its buffer before the parser reads it.
    text[textSize - 1] = 0;
    const auto v = startsAtGainFloor (text) ? gainFloor : parseFloat (text);
    const auto step = ctrl ? 6.0f : 1.0f;
    writeGain (text, textSize, up ? std::min (v + step, gainTop) : std::max (v - step, gainFloor));
}
} // namespace

//==============================================================================
void DravikParams::amountToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%5.0f %%", 100.0f * x);
}

float DravikParams::textToAmount (const char* text) noexcept { return parseFloat (text) / 100.0f; }

//==============================================================================
float DravikParams::outputGainDecibels (float x) noexcept { return 108.0f * x - 96.0f; }

void DravikParams::outputGainToText (float x, char* text, size_t textSize) noexcept
{
    // Only exact 0 takes the fixed text; 0.001 is −95.892 dB and goes through the format, which
    // rounds it to −96.
    if (x == 0.0f)
        std::snprintf (text, textSize, "-96 dB");
    else
        printFloat (text, textSize, "%4.0f dB", outputGainDecibels (x));
}

float DravikParams::textToOutputGain (const char* text) noexcept
{
    // The floor texts hold no number to parse, so they are answered first. Others invert the line:
    // 0 dB gives 96 / 108, about 0.889.
    if (startsAtGainFloor (text))
        return 0.0f;

    return clampValue (0.0f, 1.0f, (parseFloat (text) + 96.0f) / 108.0f);
}

float DravikParams::outputGainFactor (float x) noexcept
{
    return unitToStraightGain (x);
}

//==============================================================================
void DravikParams::followingTimeToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%4.1f s", 10.0f * x);
}

float DravikParams::textToFollowingTime (const char* text) noexcept
{
    return clampValue (0.0f, 1.0f, parseFloat (text) / 10.0f);
}

float DravikParams::followingCoefficient (float x, double sampleRate) noexcept
{
    // This time constant is not the one on the label: 0.5 shows 5.0 s but gives 1.5005 s. At 48
    // kHz, 0 means 48 samples and a coefficient of about 0.0208.
    const auto samples = (0.001 + 2.999 * limitUnit (x)) * sampleRate;
    return (float) std::min (1.0, 1.0 / samples);
}

//==============================================================================
float DravikParams::circleFrequencyHz (float x) noexcept
{
    // The middle, 0.5, gives y = 0 and so exactly 0 Hz. For 0.75, y is 2 and the result about
    // 11.92 Hz; 0.25 gives the same with a minus.
    const auto y = 8.0 * limitUnit (x) - 4.0;
    const auto f = (double) circleScale * std::expm1 (std::abs (y));
    return (float) (y < 0.0 ? -f : f);
}

void DravikParams::circleFrequencyToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%6.2f Hz", circleFrequencyHz (x));
}

float DravikParams::circleFrequencyToValue (float hz) noexcept
{
    // Infinities go to the end of their sign, and NaN, failing the comparison, to 0.
    if (! std::isfinite (hz))
        return hz > 0.0f ? 1.0f : 0.0f;

    // log1p undoes expm1 on the magnitude and the sign is put back afterwards: 1 Hz gives y of
    // about 0.429 and a value of about 0.554.
    const auto y = std::log1p (std::abs ((double) hz) / (double) circleScale);
    return (float) (((hz < 0.0f ? -y : y) + 4.0) / 8.0);
}

float DravikParams::textToCircleFrequency (const char* text) noexcept
{
    return circleFrequencyToValue (parseFloat (text));
}

float DravikParams::circleFrequencyIncrement (float x, double sampleRate) noexcept
{
    // A full turn counts as 2: 100 Hz at 48 kHz steps by about 0.00417, which makes one turn in
    // 480 samples.
    return (float) (2.0 * (double) circleFrequencyHz (x) / sampleRate);
}

//==============================================================================
void DravikParams::positionToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%5.2f", 2.0f * x - 1.0f);
}

float DravikParams::textToPosition (const char* text) noexcept { return (parseFloat (text) + 1.0f) / 2.0f; }

void DravikParams::phaseToText (float x, char* text, size_t textSize) noexcept
{
    printFloat (text, textSize, "%3.0f d", 360.0f * x - 180.0f);
}

float DravikParams::textToPhase (const char* text) noexcept { return (parseFloat (text) + 180.0f) / 360.0f; }

//==============================================================================
// stepTextDown and stepTextUp take the Ctrl step first, then the plain one.
void DravikParams::stepAmountDown (char* text, size_t textSize, bool ctrl) noexcept { stepTextDown (text, textSize, ctrl, 10.0f, 1.0f, 0.0f, "%5.0f %%"); }
void DravikParams::stepAmountUp (char* text, size_t textSize, bool ctrl) noexcept { stepTextUp (text, textSize, ctrl, 10.0f, 1.0f, 100.0f, "%5.0f %%"); }
// Gain has its own stepper because its label may hold a floor text instead of a number.
void DravikParams::stepOutputGainDown (char* text, size_t textSize, bool ctrl) noexcept { stepGain (text, textSize, ctrl, false); }
void DravikParams::stepOutputGainUp (char* text, size_t textSize, bool ctrl) noexcept { stepGain (text, textSize, ctrl, true); }
void DravikParams::stepFollowingTimeDown (char* text, size_t textSize, bool ctrl) noexcept { stepTextDown (text, textSize, ctrl, 1.0f, 0.1f, 0.0f, "%4.1f s"); }
void DravikParams::stepFollowingTimeUp (char* text, size_t textSize, bool ctrl) noexcept { stepTextUp (text, textSize, ctrl, 1.0f, 0.1f, 10.0f, "%4.1f s"); }

// Circle Frequency and Phase take the smaller step while Ctrl is held.
void DravikParams::stepCircleFrequencyDown (char* text, size_t textSize, bool ctrl) noexcept { stepTextDown (text, textSize, ctrl, 0.01f, 0.1f, -100.0f, "%6.2f Hz"); }
// Steps are even in hertz, not in the normalised value, so the same step moves the parameter
// further near 0 Hz than near 100 Hz.
void DravikParams::stepCircleFrequencyUp (char* text, size_t textSize, bool ctrl) noexcept { stepTextUp (text, textSize, ctrl, 0.01f, 0.1f, 100.0f, "%6.2f Hz"); }
void DravikParams::stepPositionDown (char* text, size_t textSize, bool ctrl) noexcept { stepTextDown (text, textSize, ctrl, 0.05f, 0.02f, -1.0f, "%5.2f"); }
void DravikParams::stepPositionUp (char* text, size_t textSize, bool ctrl) noexcept { stepTextUp (text, textSize, ctrl, 0.05f, 0.02f, 1.0f, "%5.2f"); }
void DravikParams::stepPhaseDown (char* text, size_t textSize, bool ctrl) noexcept { stepTextDown (text, textSize, ctrl, 1.0f, 10.0f, -180.0f, "%3.0f"); }
void DravikParams::stepPhaseUp (char* text, size_t textSize, bool ctrl) noexcept { stepTextUp (text, textSize, ctrl, 1.0f, 10.0f, 180.0f, "%3.0f"); }
