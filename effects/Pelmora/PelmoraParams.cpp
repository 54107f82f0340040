/*
 * Converts parameter values between 0 and 1 into semitones, times, gains, rates, degrees and
 * waveform numbers, and converts these to text and back. Each curved quantity has a forward
 * formula and an inverse built on the same constants, so a change to one side needs the same
 * change to the other. The step functions work on the text itself: they read the number in the
 * buffer, move it by a coarse or fine step up to a limit and write it back. Nothing is kept
 * between calls; the delay conversions therefore take the instance's range as an argument.
 */
#include "PelmoraParams.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "values/ValueHelpers.h"

namespace
{
// The curves' constants: 24 semitones, 20 Hz and 999.9 ms at the top.
const double transposeCurve = 24.0 / std::expm1 (2.0);
// About 1.048. The exponent 3 is the one used in modulationFrequency and its inverse; if only one
// of them changes, the top is no longer 20 Hz.
const double frequencyCurve = 20.0 / std::expm1 (3.0);
// About 6.783, tied in the same way to the exponent 5 of the window formulas.
const double windowCurve = 999.9 / std::expm1 (5.0);

// NaN reads as 0, like every text without a real value.
float clampUnit (double v) noexcept
{
    // Written as a negated comparison because v <= 0.0 is false for NaN and would let it through.
    // Positive infinity ends at 1.
    return ! (v > 0.0) ? 0.0f : (float) std::min (v, 1.0);
}

// Inverts the exponential curves, with k as their exponent. The test keeps zero, negative and NaN
// arguments away from the logarithm; arguments between 0 and 1 have a negative logarithm and are
// clamped to 0.
float logarithmOrZero (double argument, double k) noexcept
{
    return argument > 0.0 ? clampUnit (std::log (argument) / k) : 0.0f;
}

// Guards the places that write or index the buffer directly; with a size of 0, textSize - 1 would
// wrap round to a huge index.
bool canWrite (const char* text, size_t textSize) noexcept
{
    return text != nullptr && textSize > 0;
}

// The level texts begin with "-96" only at the floor, which stands for -40 dB.
bool isLevelFloor (const char* text) noexcept
{
    if (text == nullptr)
        return false;

    while (*text == ' ')
        ++text;

    return std::strncmp (text, "-96", 3) == 0;
}

// The bottom of the scale gets a text of its own: -39 is written as a number, -40 as "-96 dB",
// which isLevelFloor recognises again.
void writeLevel (char* text, size_t textSize, float decibels) noexcept
{
    if (decibels <= -40.0f)
        std::snprintf (text, textSize, "-96 dB");
    else
        formatFloat (text, textSize, "%4.0f dB", decibels);
}

// The floor text counts as -40, not -96, so one fine step up from "-96 dB" gives -39 and a coarse
// one -34. Going down, a coarse step from -36 stops at -40 and writes "-96 dB" again.
void stepLevel (char* text, size_t textSize, bool coarse, bool up) noexcept
{
    if (! canWrite (text, textSize))
        return;

    // Ends the text before it is read, so that parsing stops inside the buffer even if the caller
    // left no terminator.
    text[textSize - 1] = 0;
    const auto v = isLevelFloor (text) ? -40.0f : parseFloat (text);
    const auto step = coarse ? 6.0f : 1.0f;
    writeLevel (text, textSize, up ? std::min (v + step, 0.0f) : std::max (v - step, -40.0f));
}
} // namespace

//==============================================================================
double PelmoraParams::transposeToSemitones (float v) noexcept
{
    // The two halves mirror each other: 0.75 gives about +6.45 semitones, 0.25 about -6.45. The
    // middle belongs to this branch, because the other one would return -0, which is printed with
    // a minus sign.
    if (v >= 0.5f)
        return transposeCurve * std::expm1 (2.0 * (2.0 * (double) v - 1.0));

    return -transposeCurve * std::expm1 (2.0 * (1.0 - 2.0 * (double) v));
}

// Solves the curve for the value: the exponent is 4 times the distance from the middle, hence the
// division by 4. For 12 semitones this is ln (1 + 12 / 3.756) / 4 = 0.358, so the result is 0.858;
// -12 gives 0.142. Infinite or NaN input gives the middle.
float PelmoraParams::semitonesToTranspose (double t) noexcept
{
    if (! std::isfinite (t))
        return 0.5f;

    const auto octaves = std::log1p (std::abs (t) / transposeCurve) / 4.0;
    return (float) (t >= 0.0 ? 0.5 + octaves : 0.5 - octaves);
}

// The change of read distance per sample, 1 minus the playback ratio: -1 at +12 semitones, 0.5 at
// -12. An exact 0 is replaced, so the result is never 0; 0.0001 is also the engine's starting
// slope.
float PelmoraParams::slopeOffset (float v) noexcept
{
    const auto slope = (float) (1.0 - std::exp2 (transposeToSemitones (v) / 12.0));
    return slope == 0.0f ? 0.0001f : slope;
}

void PelmoraParams::transposeToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%6.2f", (float) transposeToSemitones (v));
}

float PelmoraParams::textToTranspose (const char* text) noexcept
{
    return semitonesToTranspose (parseFloat (text));
}

// Subtracts the numbers as shown, rounded to two decimals, so the text agrees with the two
// transpositions on display. For 0.75 and 0.25 these are 6.45 and -6.45, giving 12.90, where the
// unrounded values would give 12.91. If the second is higher, the result is 0.
void PelmoraParams::transposeDifferenceToText (float first, float second, char* text, size_t textSize) noexcept
{
    char shown[32];
    transposeToText (first, shown, sizeof (shown));
    const auto s1 = parseFloat (shown);
    transposeToText (second, shown, sizeof (shown));
    const auto s2 = parseFloat (shown);
    formatFloat (text, textSize, "%5.2f", std::max (0.0f, s1 - s2));
}

//==============================================================================
float PelmoraParams::delayRangeMs (int lineLength, double sampleRate) noexcept
{
    // 131072 samples at 48 kHz make about 2730.7 ms. Without a valid rate the range is 0, which
    // delayFromMs answers with 0 instead of dividing by it.
    return sampleRate > 0.0 ? (float) ((double) lineLength * 1000.0 / sampleRate) : 0.0f;
}

void PelmoraParams::delayToText (float v, float rangeMs, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.0f ms", v * rangeMs);
}

float PelmoraParams::textToDelay (const char* text, float rangeMs) noexcept
{
    return delayFromMs (parseFloat (text), rangeMs);
}

float PelmoraParams::delayFromMs (float milliseconds, float rangeMs) noexcept
{
    return rangeMs > 0.0f ? clampUnit ((double) milliseconds / (double) rangeMs) : 0.0f;
}

// The 0 decimals go with the "%4.0f" of delayToText; change both together.
float PelmoraParams::delayShownMs (float v, float rangeMs) noexcept
{
    return shownWithDecimals (v * rangeMs, 0);
}

//==============================================================================
float PelmoraParams::levelGain (float v) noexcept
{
    // 1 gives a gain of 1, 0.5 gives 0.1 (-20 dB) and 0 gives 0.01 (-40 dB), not silence, although
    // its text says -96 dB.
    return (float) std::pow (10.0, 2.0 * (double) v - 2.0);
}

// Only an exact 0 takes the floor text: 0.001 is still written as -40 dB, and that text then reads
// back as 0.
void PelmoraParams::levelGainToText (float v, char* text, size_t textSize) noexcept
{
    if (v == 0.0f)
    {
        if (canWrite (text, textSize))
            std::snprintf (text, textSize, "-96 dB");
        return;
    }

    formatFloat (text, textSize, "%4.0f dB", 40.0f * v - 40.0f);
}

float PelmoraParams::textToLevelGain (const char* text) noexcept
{
    if (isLevelFloor (text))
        return 0.0f;

    return clampUnit (((double) parseFloat (text) + 40.0) / 40.0);
}

//==============================================================================
float PelmoraParams::modulationFrequency (float v) noexcept
{
    return (float) (frequencyCurve * std::expm1 (3.0 * (double) v));
}

void PelmoraParams::modulationFrequencyToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.2f Hz", modulationFrequency (v));
}

float PelmoraParams::textToModulationFrequency (const char* text) noexcept
{
    return frequencyToModulationValue (parseFloat (text));
}

float PelmoraParams::frequencyToModulationValue (float hertz) noexcept
{
    // Infinite input gives 0 here; without the test, positive infinity would end at the top of the
    // range.
    return std::isfinite (hertz) ? logarithmOrZero (1.0 + (double) hertz / frequencyCurve, 3.0) : 0.0f;
}

//==============================================================================
void PelmoraParams::phaseToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%3.0f d", 360.0f * v);
}

float PelmoraParams::textToPhase (const char* text) noexcept
{
    return clampUnit ((double) parseFloat (text) / 360.0);
}

//==============================================================================
double PelmoraParams::windowToMilliseconds (float v) noexcept
{
    // The constant terms shift the curve so that 0 gives exactly 1 ms; the 999.9 ms of windowCurve
    // come on top of that, 1000.9 ms at a value of 1.
    return windowCurve * std::exp (5.0 * (double) v) + 1.0 - windowCurve;
}

float PelmoraParams::windowLength (float v, double sampleRate) noexcept
{
    // In samples, not rounded: 12 ms at 48 kHz are 576.
    return (float) (windowToMilliseconds (v) * sampleRate / 1000.0);
}

void PelmoraParams::windowToText (float v, char* text, size_t textSize) noexcept
{
    formatFloat (text, textSize, "%4.0f ms", (float) windowToMilliseconds (v));
}

float PelmoraParams::textToWindow (const char* text) noexcept
{
    return logarithmOrZero (((double) parseFloat (text) - 1.0 + windowCurve) / windowCurve, 5.0);
}

//==============================================================================
int PelmoraParams::waveformTable (float v) noexcept
{
    // The finite test comes first, as converting NaN or infinity to an integer is undefined.
    return std::isfinite (v) ? std::clamp (valueToStepIndex (v, 5), 0, 4) : 0;
}

const char* PelmoraParams::waveformName (int table) noexcept
{
    // A name's position is its table number, and the same words are matched when text is read, so
    // reordering them changes which table a word selects.
    static const char* const names[] = { "sinus", "square", "triangle", "saw down", "saw up" };
    return names[std::clamp (table, 0, 4)];
}

//==============================================================================
void PelmoraParams::stepTransposeDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 1.0f, 0.1f, -24.0f, "%f");
}

void PelmoraParams::stepTransposeUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 24.0f, "%f");
}

void PelmoraParams::stepDelayDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 100.0f, 1.0f, 0.0f, "%4.0f ms");
}

// The upper limit is the instance's own range, unlike the fixed limits of the other steps.
void PelmoraParams::stepDelayUp (char* text, size_t textSize, bool coarse, float rangeMs) noexcept
{
    stepTextUp (text, textSize, coarse, 100.0f, 1.0f, rangeMs, "%4.0f ms");
}

void PelmoraParams::stepLevelGainDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepLevel (text, textSize, coarse, false);
}

void PelmoraParams::stepLevelGainUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepLevel (text, textSize, coarse, true);
}

void PelmoraParams::stepModulationFrequencyDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 1.0f, 0.1f, 0.0f, "%f");
}

void PelmoraParams::stepModulationFrequencyUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 1.0f, 0.1f, 20.0f, "%f");
}

void PelmoraParams::stepPhaseDown (char* text, size_t textSize, bool coarse) noexcept
{
    // The escapes are the UTF-8 bytes of the degree sign. A hex digit placed directly after them
    // would be taken into the last escape.
    stepTextDown (text, textSize, coarse, 5.0f, 1.0f, 0.0f, "%3.0f \xc2\xb0");
}

void PelmoraParams::stepPhaseUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 5.0f, 1.0f, 360.0f, "%3.0f \xc2\xb0");
}

void PelmoraParams::stepWindowDown (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextDown (text, textSize, coarse, 50.0f, 1.0f, 1.0f, "%f");
}

void PelmoraParams::stepWindowUp (char* text, size_t textSize, bool coarse) noexcept
{
    stepTextUp (text, textSize, coarse, 50.0f, 1.0f, 999.9f, "%f");
}
