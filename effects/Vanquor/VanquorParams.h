#pragma once

#include <cstddef>

/*  The value functions of the spectral transposer: normalised value to
    physical quantity, to display text and back, and the steppers of its
    value labels. Texts follow the framework's rules (ValueHelpers.h): the
    caller's buffer and its size, always terminated, numbers in the C locale;
    a text that does not begin with a number reads as 0. Nothing here
    allocates.
*/
struct VanquorParams
{
    // "Freq Shift" is the spectral effects' offset law (values/SpectralValues.h).

    // "Freq Scale": −12 to +12 semitones, the ratio 0.5 to 2.
    static float scaleToRatio (float v) noexcept;
    static void scaleToText (float v, char* text, size_t textSize) noexcept;
    static float textToScale (const char* text) noexcept;

    /** The "Freq Scale" value of a transposition ratio written in a text (the
        factory presets are written as ratios). */
    static float ratioTextToScale (const char* text) noexcept;

    // Steppers of the value labels: coarse while Ctrl is held. Each steps the
    // shown number, writes it with "%f" and leaves the text to be read back.
    static void stepScaleDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepScaleUp (char* text, size_t textSize, bool coarse) noexcept;
};
