#pragma once

#include <cstddef>

/*  The value functions of the resonant filter bank: normalised value to
    physical quantity, to display text and back, the steppers of the value
    labels, and the spread of the filter frequencies between Low and High.
    Texts follow the framework's rules (ValueHelpers.h): the caller's buffer
    and its size, always terminated, numbers in the C locale. Readers clamp
    to [0, 1] unless said otherwise; a text without a number reads as 0.
    Values from outside (NaN, beyond 0 … 1) are taken as the nearest end.
    Nothing here allocates; every function may run on any thread.
*/
struct KelvaneParams
{
    static constexpr int maxFilters = 64;
    static constexpr int maxEntries = 2 * maxFilters;

    /** The largest frequency coefficient a filter ever runs with. */
    static constexpr float maxCoefficient = 1.8f;

    // Frequencies: Low, High and Center on eight octaves below 15 kHz.
    static float valueToFrequency (float x) noexcept;
    static float frequencyToValue (float hertz) noexcept;
    static void frequencyToText (float x, char* text, size_t textSize) noexcept;
    static float textToFrequency (const char* text) noexcept;

    /** The normalised frequency of a filter coefficient at globalSampleRate. */
    static float coefficientToFrequencyValue (float coefficient) noexcept;

    /** The target coefficient of every filter entry (entry 2f + c is channel c
        of filter f) for a filter count of 2 … 64, at globalSampleRate: the
        count's points (2 × count without a stereo input) spread from Low to
        High along the curve, each 2 sin (π f ÷ rate) limited to 0 … 1.8.
        With a stereo input both entries of a filter share a point. Writes
        the first 2 × count entries of out. */
    static void distributeFilterCoefficients (float low, float high, float curve, int count, bool stereoInput, float* out) noexcept;

    // Random and S&H Rate: 0 … 1 on an exponential curve.
    static float valueToRandomAmount (float x) noexcept;
    static void randomAmountToText (float x, char* text, size_t textSize) noexcept;
    static float textToRandomAmount (const char* text) noexcept;

    // Nr of Filters: an even count 2 … 64, rounded to the nearest count.
    static int valueToFilterCount (float x) noexcept;
    static void filterCountToText (float x, char* text, size_t textSize) noexcept;

    /** (n − 2) ÷ 62 of the leading integer, clamped. */
    static float textToFilterCount (const char* text) noexcept;

    /** Whether the text begins with an integer (blanks and a sign allowed). */
    static bool beginsWithInteger (const char* text) noexcept;

    // Resonance: the filters' damping, and the input gain that keeps the
    // bank's level as the count and the resonance rise.
    static float valueToDamping (float x) noexcept;
    static float filterInputGain (float resonance, int count) noexcept;

    // Type: 0 low-pass, 0.5 band-pass, 1 high-pass.
    static float quantiseType (float x) noexcept;
    static const char* typeName (float x) noexcept;
    static float textToType (const char* text) noexcept;

    // Distribution Curve: −100 … +100 %.
    static void curveToText (float x, char* text, size_t textSize) noexcept;
    static float textToCurve (const char* text) noexcept;

    // Gain: "%4.0f" decibels without a unit; "-96" and below read as 0.
    static void gainToText (float x, char* text, size_t textSize) noexcept;

    static float textToSuperSlider (const char* text) noexcept;

    // Steppers of the value labels, coarse while Ctrl is held.
    static void stepHundredDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepHundredUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepFrequencyDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepFrequencyUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepCurveDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepCurveUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepRandomDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepRandomUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepFilterCountDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepFilterCountUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepResonanceDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepResonanceUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepTypeDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepTypeUp (char* text, size_t textSize, bool coarse) noexcept;
};
