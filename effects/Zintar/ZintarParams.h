#pragma once

#include <cstddef>

/*  The value functions of the comb bank: normalised value to physical
    quantity, to display text and back, the steppers of the value labels and
    the quantities the signal path reads. Texts follow the framework's rules
    (ValueHelpers.h): the caller's buffer and its size, always terminated,
    numbers with a decimal point in any locale; a text without a number reads
    as 0. Nothing here allocates or keeps state.
*/
struct ZintarParams
{
    /** Frequency 1..5: 45 + A·(e^(6x) − 1) Hz, A = 19955 ÷ (e^6 − 1), 45 Hz to 20 kHz. */
    static double combFrequency (float x) noexcept;

    /** Resonance 1..5: ln(1 + B·x) ÷ ln(1 + B), B = 100·(e − 1), 0 to 1. */
    static double resonanceCurve (float x) noexcept;

    //==============================================================================
    // Value to text.
    static void frequencyToText (float x, char* text, size_t textSize) noexcept;
    static void lowPassToText (float x, char* text, size_t textSize) noexcept;
    static void combGainToText (float x, char* text, size_t textSize) noexcept;
    static void masterFrequencyToText (float x, char* text, size_t textSize) noexcept;
    static void masterResonanceToText (float x, char* text, size_t textSize) noexcept;
    static void masterLowPassToText (float x, char* text, size_t textSize) noexcept;
    static void mixToText (float x, char* text, size_t textSize) noexcept;
    static void resonanceToText (float x, char* text, size_t textSize) noexcept;

    //==============================================================================
    // Text to value. The master factors and the mix are not clamped.

    /** The value of a frequency in Hz: ln((v − 45 + A) ÷ A) ÷ 6, clamped; 0
        where the logarithm has no real value. */
    static float frequencyToValue (double hz) noexcept;
    static float textToFrequency (const char* text) noexcept;
    static float textToLowPass (const char* text) noexcept;

    /** (dB + 96) ÷ 96, clamped: −96 dB and below are silence. */
    static float textToCombGain (const char* text) noexcept;
    static float textToMasterFrequency (const char* text) noexcept;
    static float textToMasterResonance (const char* text) noexcept;
    static float textToMasterLowPass (const char* text) noexcept;
    static float textToMix (const char* text) noexcept;
    static float textToResonance (const char* text) noexcept;

    //==============================================================================
    // Steppers of the value labels: coarse while Ctrl is held.
    static void stepFrequencyDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepFrequencyUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepLowPassDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepLowPassUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepCombGainDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepCombGainUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepMasterFrequencyDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepMasterFrequencyUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepMasterResonanceDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepMasterResonanceUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepMasterLowPassDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepMasterLowPassUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepMixDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepMixUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepResonanceDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepResonanceUp (char* text, size_t textSize, bool coarse) noexcept;

    //==============================================================================
    // The signal path's quantities, computed by the setter.

    /** The delay in samples of a comb at the rate: rate ÷ (2m·f(x)), at least
        1 (infinite for m = 0; the caller limits it to the line length). */
    static float delayFromFrequency (float x, float masterFrequency, float sampleRate) noexcept;

    /** The loop gain: the resonance curve of min(1, (0.8 + 0.4m)·x). */
    static float feedbackFromResonance (float x, float masterResonance) noexcept;

    /** The loop low-pass coefficient 1.2m·x, at most 0.999. */
    static float lowPassFromValue (float x, float masterLowPass) noexcept;

    /** The linear factor 10^(4.8x − 4.8) of 96x − 96 dB. */
    static float gainFromValue (float x) noexcept;

    /** The wet proportion; exactly 0 becomes 1e-15. */
    static float mixRampFromValue (float x) noexcept;
};
