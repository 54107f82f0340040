#pragma once

#include <cstddef>

/*  The value laws of the frequency remapper that its signal path rests on:
    the frequency axes of the curve, "Quality" as the frames' overlap,
    "Scale" and "Interpolation" as the curve's axis and form, and the
    frequency texts of curve positions. "Bands" is the
    spectral toolkit's FrameSizeSteps, "Gain" the framework's straight gain.

    An axis position u in [0, 1] stands for the frequency f, a fraction of
    the Nyquist frequency: f = u on the linear axis; on the logarithmic ones
    f(u) = (Q^u − 1) / (Q − 1), with Q = 25 ("log A") or 121 ("log B"),
    which puts u = 0.5 at 1/6 and at 1/12 of the Nyquist frequency.

    Texts follow the framework's rules (ValueHelpers.h): the caller's buffer
    and its size, always terminated, numbers in the C locale; a text without
    a number, or one whose formula has no real value, reads as 0. Any
    thread; nothing here allocates.
*/
struct TindralParams
{
    // "Scale": the curve's axis.
    enum Scale
    {
        linearScale = 0,
        logAScale = 1,
        logBScale = 2
    };

    /** int (2 v + 0.5) when that is 0, 1 or 2, else −1 (the axis stays). */
    static int valueToScale (float v) noexcept;

    /** "linear", "log A", "log B"; " " for other values. */
    static void scaleToText (float v, char* text, size_t textSize) noexcept;

    /** f(u) and its inverse u(f) on the axis of a scale (other scales are
        linear). u(f) of f ≤ −1/(Q − 1), which has no real value, is 0. */
    static double axisToFrequency (double u, int scale) noexcept;
    static double frequencyToAxis (double f, int scale) noexcept;

    /** A position in bins, clamped to [0, bins], to the linear bin number of
        that axis position: bins · f(position / bins). */
    static float mapAxisPosition (float position, int bins, int scale) noexcept;

    /** The axis position of the frequency in hertz that the text begins
        with: f = Hz / (sampleRate / 2) (the rate 44100 when it is 0 or
        below), then u(f) on the logarithmic axes. Not clamped. */
    static float axisPositionFromFrequencyText (const char* text, double sampleRate, int scale) noexcept;

    /** "%5.0f" of the frequency in hertz of axis position v, as frames of
        frameSize samples at sampleRate resolve it. */
    static void axisPositionToText (float v, int frameSize, double sampleRate, int scale, char* text, size_t textSize) noexcept;

    // "Quality": the frames overlap twice ("low res") or eight times ("hi res").
    /** int (v + 0.5): 0 gives 2, 1 gives 8; −1 for other values. */
    static int valueToOverlap (float v) noexcept;
    static void qualityToText (float v, char* text, size_t textSize) noexcept;

    // "Interpolation": straight segments ("linear") or the spline ("curve").
    static bool valueToSpline (float v) noexcept { return v >= 0.5f; }
    static void interpolationToText (float v, char* text, size_t textSize) noexcept;

    /** The display copy of a power spectrum of bins bins on the axis of the
        scale: out[i] = power[max (1, int (bins · f(i / bins)))], or the
        powers themselves on the linear axis. */
    static void mapSpectrumToAxis (const float* power, int bins, int scale, float* out) noexcept;
};
