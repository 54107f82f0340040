#pragma once

#include <cstddef>

/*  The value functions of the moving-source effect: normalised value to
    physical quantity, to display text and back, the signal-path quantities
    the setter derives, and the steppers of the value labels. Texts follow the
    framework's rules (ValueHelpers.h): the caller's buffer and its size,
    always terminated, numbers in the C locale. Readers that the table marks
    "not clamped" give values outside [0, 1] for numbers outside the range;
    the framework clamps what reaches a parameter. Quantities derived for the
    signal path take values outside [0, 1] (and NaN) as the nearest end, so
    that the audio side only ever sees finite targets. Nothing here allocates.
*/
struct DravikParams
{
    /** 100 ÷ (e^4 − 1): the scale of the Circle Frequency curve. */
    static const float circleScale;

    // Mix, Amplitude Variation, Dravik Variation, Circle Amplitude.
    static void amountToText (float x, char* text, size_t textSize) noexcept;
    static float textToAmount (const char* text) noexcept;

    // Gain, −96 to +12 dB.
    static float outputGainDecibels (float x) noexcept;
    static void outputGainToText (float x, char* text, size_t textSize) noexcept;
    static float textToOutputGain (const char* text) noexcept;

    /** 10^(dB ÷ 20) of the Gain curve. */
    static float outputGainFactor (float x) noexcept;

    // Following Time, 0 to 10 s as shown.
    static void followingTimeToText (float x, char* text, size_t textSize) noexcept;
    static float textToFollowingTime (const char* text) noexcept;

    /** The one-pole coefficient per sample of a time constant of
        0.001 + 2.999x seconds at the given sample rate, at most 1. */
    static float followingCoefficient (float x, double sampleRate) noexcept;

    // Circle Frequency, −100 to +100 Hz, exponential on either side of 0.5.
    static float circleFrequencyHz (float x) noexcept;
    static void circleFrequencyToText (float x, char* text, size_t textSize) noexcept;
    static float textToCircleFrequency (const char* text) noexcept;

    /** The inverse of circleFrequencyHz for a number of hertz; not clamped. */
    static float circleFrequencyToValue (float hz) noexcept;

    /** 2f ÷ the sample rate, signed: the phase step per sample in half turns. */
    static float circleFrequencyIncrement (float x, double sampleRate) noexcept;

    // X pos, Y pos, Separation, −1 to +1.
    static void positionToText (float x, char* text, size_t textSize) noexcept;
    static float textToPosition (const char* text) noexcept;

    // Phase, −180 to +180 degrees.
    static void phaseToText (float x, char* text, size_t textSize) noexcept;
    static float textToPhase (const char* text) noexcept;

    // Steppers of the value labels; ctrl is whether Ctrl is held.
    static void stepAmountDown (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepAmountUp (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepOutputGainDown (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepOutputGainUp (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepFollowingTimeDown (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepFollowingTimeUp (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepCircleFrequencyDown (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepCircleFrequencyUp (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepPositionDown (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepPositionUp (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepPhaseDown (char* text, size_t textSize, bool ctrl) noexcept;
    static void stepPhaseUp (char* text, size_t textSize, bool ctrl) noexcept;
};
