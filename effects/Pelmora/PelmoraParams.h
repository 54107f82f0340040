#pragma once

#include <cstddef>

/*  The value functions of the pitch shifter: normalised value to physical
    quantity, to display text and back, and the steppers of the value labels.
    Texts follow the framework's rules (ValueHelpers.h): the caller's buffer
    and its size, always terminated, numbers in the C locale; a text that
    does not begin with a number reads as 0. Nothing here allocates.

    The delay functions take the delay range of the instance in milliseconds
    (its delay-line length at its own sample rate), so that instances at
    different rates never change each other's texts.
*/
struct PelmoraParams
{
    // Transposition, -24 to +24 semitones, 0 at 0.5.
    static double transposeToSemitones (float v) noexcept;

    /** The value of a transposition in semitones; not limited to 0..1. */
    static float semitonesToTranspose (double semitones) noexcept;

    /** The read slope 1 - 2^(s/12); exactly 0 becomes 0.0001, so that a voice
        at its own pitch keeps splicing slowly. */
    static float slopeOffset (float v) noexcept;
    static void transposeToText (float v, char* text, size_t textSize) noexcept;
    static float textToTranspose (const char* text) noexcept;

    /** The spread of the two shown transpositions in semitones, never negative. */
    static void transposeDifferenceToText (float first, float second, char* text, size_t textSize) noexcept;

    // Delay, 0 to one delay line.
    static float delayRangeMs (int lineLength, double sampleRate) noexcept;
    static void delayToText (float v, float rangeMs, char* text, size_t textSize) noexcept;
    static float textToDelay (const char* text, float rangeMs) noexcept;
    static float delayFromMs (float milliseconds, float rangeMs) noexcept;

    /** The delay in milliseconds as its text shows it (whole milliseconds). */
    static float delayShownMs (float v, float rangeMs) noexcept;

    // Voice and direct levels, -40 to 0 dB; the floor is written "-96 dB".
    static float levelGain (float v) noexcept;
    static void levelGainToText (float v, char* text, size_t textSize) noexcept;
    static float textToLevelGain (const char* text) noexcept;

    // Modulation rates, 0 to 20 Hz.
    static float modulationFrequency (float v) noexcept;
    static void modulationFrequencyToText (float v, char* text, size_t textSize) noexcept;
    static float textToModulationFrequency (const char* text) noexcept;

    /** The value of a rate in hertz, limited to 0..1; 0 for a number that is not finite. */
    static float frequencyToModulationValue (float hertz) noexcept;

    // Phase offset between the voices, 0 to 360 degrees.
    static void phaseToText (float v, char* text, size_t textSize) noexcept;
    static float textToPhase (const char* text) noexcept;

    // Splice window, 1 to 1000.9 ms.
    static double windowToMilliseconds (float v) noexcept;
    static float windowLength (float v, double sampleRate) noexcept;
    static void windowToText (float v, char* text, size_t textSize) noexcept;
    static float textToWindow (const char* text) noexcept;

    /** The table of the modulation waveform 0..4 ("sinus" to "saw up"). */
    static int waveformTable (float v) noexcept;
    static const char* waveformName (int table) noexcept;

    // Steppers of the value labels: coarse while Ctrl is held.
    static void stepTransposeDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepTransposeUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepDelayDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepDelayUp (char* text, size_t textSize, bool coarse, float rangeMs) noexcept;
    static void stepLevelGainDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepLevelGainUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepModulationFrequencyDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepModulationFrequencyUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepPhaseDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepPhaseUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepWindowDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepWindowUp (char* text, size_t textSize, bool coarse) noexcept;
};
