#pragma once

#include <cstddef>

/*  The value functions of the band-pass filter, shared by its two-channel
    and one-channel forms: a logarithmic frequency scale of edge indices, a
    bandwidth scale from 1 to 31 and a gain scale from -96 to +12 dB, their
    texts, and the steppers of the value labels.

    Texts follow the framework's rules (ValueHelpers.h): the caller's buffer
    and its size, always terminated, numbers in the C locale. Readers clamp
    to [0, 1] and never give a non-number; a text without a number reads as
    0. Nothing here allocates, and every function may run on any thread.

    The frequency scale follows the process-wide sample rate S, taken as
    44100 below that: R = S / 44.1, index i stands for 22.05 · R^(i / 511) Hz,
    and the normalised value x for the index 3 + x · (T − 3), where
    T = 511 · ln 1000 / ln R is the index of 22050 Hz.
*/
struct LorimetParams
{
    /** The top usable index T at the process-wide rate, unrounded. */
    static float topIndex() noexcept;

    // Band edges and centres, "%4.0f Hz".
    static void frequencyToText (float x, char* text, size_t textSize) noexcept;
    static float frequencyFromText (const char* text) noexcept;

    /** The normalised value of a frequency in hertz: frequencyFromText
        without the text. */
    static float frequencyToValue (double hertz) noexcept;

    /** 5 (coarse) or 2 index steps up, at most T; "%4.0f Hz " with a trailing blank. */
    static void stepFrequencyUp (char* text, size_t textSize, bool coarse) noexcept;
    /** 5 or 2 index steps down, at least index 3; "%4.0f Hz". */
    static void stepFrequencyDown (char* text, size_t textSize, bool coarse) noexcept;

    // Bandwidth, a · e^(3.5 x) + 1 − a with a = 30 / (e^3.5 − 1): 1 to 31, "%4.2f".
    static void bandwidthToText (float x, char* text, size_t textSize) noexcept;
    static float bandwidthFromText (const char* text) noexcept;
    static void stepBandwidthUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepBandwidthDown (char* text, size_t textSize, bool coarse) noexcept;

    // Gain is the framework's straight gain (ValueHelpers.h), −96 + 108 x dB.

    /** x, except that an exact 0 becomes 1e-15. */
    static float liftZero (float x) noexcept;

    /** The normalised frequency of a MIDI note number, 440 · 2^((n − 69) / 12) Hz. */
    static float noteToFrequencyValue (int note) noexcept;
};
