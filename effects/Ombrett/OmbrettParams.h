#pragma once

#include <cstddef>

/*  The value laws of the spectral drift effect that its engine and setter
    share: normalised values to drift times, hop counts, transposition
    ratios, onset factors and frame sizes. The offset law of "Freq Shift" is
    the spectral effects' one (values/SpectralValues.h). Values from outside
    the table (OSC, chunks) may be anything: NaN and values beyond 0 … 1 give
    results within each law's range. Nothing here allocates; any thread.
*/
struct OmbrettParams
{
    // "Speed" (and "Threshold" in random mode): c (e^(4v) − 1) seconds with
    // c = 60 ÷ (e^4 − 1), 0 to 60 s.
    static float speedToSeconds (float v) noexcept;

    /** Hops of a quarter frame in the drift time: 2 × seconds × rate ÷ bins,
        at least 1, where bins is half the frame size. */
    static float speedToHopCount (float v, int bins, double sampleRate) noexcept;

    /** "Freq Scale": 48 (v − 0.5) semitones, rounded to whole ones (halves
        away from zero) with Music Scale; the ratio 2^(semitones ÷ 12). */
    static float valueToSemitones (float v, bool musicScale) noexcept;
    static float valueToFreqScale (float v, bool musicScale) noexcept;

    /** "Threshold": the onset factor 1.5 v + 0.5, 0.5 to 2. */
    static float thresholdToFactor (float v) noexcept;

    // "Bands": ten frame sizes, N = 256 × 2^step, shown as N/2 bands.
    static constexpr int numBandsSteps = 10;
    static constexpr int smallestOrder = 8;
    static constexpr int largestOrder = smallestOrder + numBandsSteps - 1;

    /** The step 0 … 9 of a value, int (9 v + 0.5) kept within the steps. */
    static int bandsStep (float v) noexcept;

    /** The frame order of a step; hosts that take at most 32768 samples a
        frame get that for the steps above it. */
    static int bandsFrameOrder (int step, bool largestFramesRefused) noexcept;

    /** The "Bands" value of a number of bands in a text: 128 … 65536 give
        their own step, any other number above 65536 the default 8192. */
    static float textToBands (const char* text) noexcept;

    //==============================================================================
    // Texts, in the conventions of values/ValueHelpers.h: bounded writers,
    // "%f" steppers, readers clamped unless said otherwise.

    /** "%4.2f" of the drift time in seconds, and back. */
    static void speedToText (float x, char* text, size_t textSize) noexcept;
    static float textToSpeed (const char* text) noexcept;
    static float secondsToSpeed (double seconds) noexcept;

    /** The drift time shown, as a number (its text's rounding). */
    static float speedShown (float x) noexcept;

    /** Steps of 0.1 s (coarse) or 1 s within 0 … 60. */
    static void stepSpeedDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepSpeedUp (char* text, size_t textSize, bool coarse) noexcept;

    /** "%3.0f" of the whole semitones with Music Scale, else "%4.2f" of the
        semitones; back, t ÷ 48 + 0.5. */
    static void freqScaleToText (float x, bool musicScale, char* text, size_t textSize) noexcept;
    static float textToFreqScale (const char* text) noexcept;

    /** Steps of 1 (coarse, or with Music Scale) or 0.01 semitones within
        −24 … 24. */
    static void stepFreqScaleDown (char* text, size_t textSize, bool coarse, bool musicScale) noexcept;
    static void stepFreqScaleUp (char* text, size_t textSize, bool coarse, bool musicScale) noexcept;

    /** "%3.1f" of the onset factor; back, (t − 0.5) ÷ 1.5, not clamped. */
    static void thresholdToText (float x, char* text, size_t textSize) noexcept;
    static float textToThreshold (const char* text) noexcept;

    /** Steps of 0.1 within 0.5 … 2. */
    static void stepThresholdDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepThresholdUp (char* text, size_t textSize, bool coarse) noexcept;

    /** "%d" of the step's band count, 128 … 65536. */
    static void bandsToText (float x, char* text, size_t textSize) noexcept;

    /** "periodic", "one shot", "random" or "auto" by the step of "Mode". */
    static constexpr int numModes = 4;
    static int modeStep (float x) noexcept;
    static void modeToText (float x, char* text, size_t textSize) noexcept;
};
