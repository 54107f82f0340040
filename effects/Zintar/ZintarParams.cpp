/*
 * Converts the comb bank's normalised values to display texts and back, steps those texts, and
 * derives the numbers for the signal path. The parameter table passes the writers, readers and
 * steppers on as function pointers, so functions of one kind must keep one signature. A writer and
 * its reader must stay inverse to each other, or a displayed text would set a different value when
 * read back; the texts round, so the match is only as fine as their digits. The steppers change
 * the text, which becomes a value only when a reader takes it. The three constants below are the
 * only data the functions share.
 */
#include "ZintarParams.h"

#include <algorithm>
#include <cmath>

#include "values/ValueHelpers.h"

namespace
{
// Scales the exponential so that value 1 lands on 45 + 19955 = 20000 Hz; A is about 49.59.
const double frequencyA = 19955.0 / (std::exp (6.0) - 1.0);
// B is about 171.8. resonanceLog is computed from it, so the two must stay in this order.
const double resonanceB = 100.0 * (std::exp (1.0) - 1.0);
const double resonanceLog = std::log (1.0 + resonanceB);

float clampUnit (double v) noexcept
{
    // The finite test comes first because std::clamp lets NaN through. Infinity gives 0 too, not
    // 1.
    return std::isfinite (v) ? (float) std::clamp (v, 0.0, 1.0) : 0.0f;
}

void writeGain (char* text, size_t textSize, float dB) noexcept
{
    // The floor is a fixed text, so a step that overshoots, such as −92 − 6 = −98, still shows −96
    // dB.
    if (dB <= -96.0f)
        formatFloat (text, textSize, "-96 dB", 0.0f);
    else
        formatFloat (text, textSize, "%4.0f dB", dB);
}

// The number of a gain text, −96 for every text at or below the floor.
float readGain (const char* text) noexcept
{
    // Raising low numbers to the floor makes a step up from "-120" give −95 dB at once.
    return std::max (parseFloat (text), -96.0f);
}
} // namespace

//==============================================================================
double ZintarParams::combFrequency (float x) noexcept
{
    // Value 0.5 gives 45 + 49.59 · (e^3 − 1), about 991 Hz, so half of the range lies below 1 kHz.
    return 45.0 + frequencyA * ((double) std::exp (6.0f * x) - 1.0);
}

double ZintarParams::resonanceCurve (float x) noexcept
{
    // Steep at the start: value 0.5 already gives about 0.867. Dividing by resonanceLog brings
    // value 1 to exactly 1.
    return std::log (1.0 + resonanceB * (double) x) / resonanceLog;
}

//==============================================================================
void ZintarParams::frequencyToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%5.0f Hz", (float) combFrequency (x));
}

void ZintarParams::lowPassToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%5.0f Hz", 20000.0f * x);
}

void ZintarParams::combGainToText (float x, char* text, size_t textSize) noexcept
{
    // Only an exact 0 takes the fixed text; other values use 96x − 96, so 0.75 shows −24 dB.
    if (x == 0.0f)
        formatFloat (text, textSize, "-96 dB", 0.0f);
    else
        formatFloat (text, textSize, "%4.0f dB", 96.0f * x - 96.0f);
}

void ZintarParams::masterFrequencyToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.2f", 2.0f * x);
}

void ZintarParams::masterResonanceToText (float x, char* text, size_t textSize) noexcept
{
    // The middle value 0.5 is the neutral factor 1.00.
    formatFloat (text, textSize, "%4.2f", 0.8f + 0.4f * x);
}

void ZintarParams::masterLowPassToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.2f", 1.2f * x);
}

void ZintarParams::mixToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%3.0f %%", 100.0f * x);
}

void ZintarParams::resonanceToText (float x, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%5.1f %%", (float) (100.0 * resonanceCurve (x)));
}

//==============================================================================
float ZintarParams::frequencyToValue (double hz) noexcept
{
    // Solves combFrequency for x: 1000 Hz gives an argument of about 20.26 and a value of about
    // 0.501. From 45 Hz down to about −4.6 Hz the logarithm is 0 or negative and is clamped to 0;
    // below that the argument is no longer positive.
    const auto argument = (hz - 45.0 + frequencyA) / frequencyA;
    return argument > 0.0 ? clampUnit (std::log (argument) / 6.0) : 0.0f;
}

float ZintarParams::textToFrequency (const char* text) noexcept
{
    return frequencyToValue ((double) parseFloat (text));
}

float ZintarParams::textToLowPass (const char* text) noexcept
{
    return clampUnit (mapToUnit (parseFloat (text), 0.0f, 20000.0f));
}

float ZintarParams::textToCombGain (const char* text) noexcept
{
    const auto dB = parseFloat (text);
    // "-20" gives 76 ÷ 96, about 0.792; positive dB are clamped to 1.
    return dB <= -96.0f ? 0.0f : clampUnit (((double) dB + 96.0) / 96.0);
}

float ZintarParams::textToMasterFrequency (const char* text) noexcept
{
    return mapToUnit (parseFloat (text), 0.0f, 2.0f);
}

float ZintarParams::textToMasterResonance (const char* text) noexcept
{
    return mapToUnit (parseFloat (text), 0.8f, 1.2f);
}

float ZintarParams::textToMasterLowPass (const char* text) noexcept
{
    return mapToUnit (parseFloat (text), 0.0f, 1.2f);
}

float ZintarParams::textToMix (const char* text) noexcept
{
    return mapToUnit (parseFloat (text), 0.0f, 100.0f);
}

float ZintarParams::textToResonance (const char* text) noexcept
{
    // Inverts resonanceCurve after taking the percentage as a share of resonanceLog: "90" gives
    // about 0.595.
    return clampUnit ((std::exp ((double) parseFloat (text) * resonanceLog / 100.0) - 1.0) / resonanceB);
}

//==============================================================================
void ZintarParams::stepFrequencyDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 100.0f, 1.0f, 45.0f, "%f"); }
// Steps are in the unit of the text, here 100 or 1 Hz, and the limits of each pair are the ends of
// its text range. A changed range in a writer and reader needs the same change here.
void ZintarParams::stepFrequencyUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 100.0f, 1.0f, 20000.0f, "%f"); }
void ZintarParams::stepLowPassDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 500.0f, 100.0f, 0.0f, "%f"); }
void ZintarParams::stepLowPassUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 500.0f, 100.0f, 20000.0f, "%f"); }
void ZintarParams::stepMasterFrequencyDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 0.2f, 0.05f, 0.0f, "%f"); }
void ZintarParams::stepMasterFrequencyUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 0.2f, 0.05f, 2.0f, "%f"); }
void ZintarParams::stepMasterResonanceDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 0.1f, 0.02f, 0.8f, "%f"); }
void ZintarParams::stepMasterResonanceUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 0.1f, 0.02f, 1.2f, "%f"); }
void ZintarParams::stepMasterLowPassDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 0.1f, 0.02f, 0.0f, "%f"); }
void ZintarParams::stepMasterLowPassUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 0.1f, 0.02f, 1.2f, "%f"); }
void ZintarParams::stepMixDown (char* text, size_t textSize, bool coarse) noexcept { stepPercentDown (text, textSize, coarse); }
void ZintarParams::stepMixUp (char* text, size_t textSize, bool coarse) noexcept { stepPercentUp (text, textSize, coarse); }
void ZintarParams::stepResonanceDown (char* text, size_t textSize, bool coarse) noexcept { stepTextDown (text, textSize, coarse, 1.0f, 0.1f, 0.0f, "%f"); }
void ZintarParams::stepResonanceUp (char* text, size_t textSize, bool coarse) noexcept { stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 100.0f, "%f"); }

void ZintarParams::stepCombGainDown (char* text, size_t textSize, bool coarse) noexcept
{
    // The text is read before it is written, so a null or empty buffer has to be turned away
    // first.
    if (text != nullptr && textSize > 0)
        writeGain (text, textSize, readGain (text) - (coarse ? 6.0f : 1.0f));
}

void ZintarParams::stepCombGainUp (char* text, size_t textSize, bool coarse) noexcept
{
    // Stops at 0 dB, the text of value 1: a coarse step from −3 gives 0, not 3.
    if (text != nullptr && textSize > 0)
        writeGain (text, textSize, std::min (readGain (text) + (coarse ? 6.0f : 1.0f), 0.0f));
}

//==============================================================================
float ZintarParams::delayFromFrequency (float x, float masterFrequency, float sampleRate) noexcept
{
    const auto f = (float) combFrequency (x);
    // The 2 matches masterFrequencyToText, where value 0.5 is factor 1. At 48000 Hz, 1000 Hz with
    // master value 0.25 gives 48000 ÷ 500 = 96 samples.
    const auto divisor = (float) (2.0 * (double) masterFrequency * (double) f);
    const auto delay = sampleRate / divisor;

    // A factor of 0 gives an infinite delay; NaN from hostile values reads as
    // the longest, which the caller limits to the line.
    if (std::isnan (delay))
        return INFINITY;

    // NaN has to be handled before this line, because NaN < 1 is false and would be returned.
    return delay < 1.0f ? 1.0f : delay;
}

float ZintarParams::feedbackFromResonance (float x, float masterResonance) noexcept
{
    // Below 0 (hostile values only) the curve has no real value.
    const auto y = std::clamp ((float) ((0.8 + 0.4 * (double) masterResonance) * (double) x), 0.0f, 1.0f);
    // The master scales the value before the curve, not the percentage after it: x = 0.5 with
    // master value 0 gives y = 0.4 and a gain of about 0.824, down from 0.867.
    return (float) (std::log (1.0 + resonanceB * (double) y) * (1.0 / resonanceLog));
}

float ZintarParams::lowPassFromValue (float x, float masterLowPass) noexcept
{
    // A negative coefficient (hostile values only) would make the loop unstable.
    const auto c = (float) (1.2 * (double) masterLowPass * (double) x);
    // NaN fails both comparisons and ends as 0.
    return c >= 0.999f ? 0.999f : (c > 0.0f ? c : 0.0f);
}

float ZintarParams::gainFromValue (float x) noexcept
{
    // Value 0 gives 10^−4.8, about 1.6e-5, and not an exact 0; value 1 gives 1.
    return (float) std::pow (10.0, 4.8 * (double) x - 4.8);
}

float ZintarParams::mixRampFromValue (float x) noexcept
{
    return x == 0.0f ? 1e-15f : x;
}
