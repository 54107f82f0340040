#pragma once

#include <cstddef>

/*  The value functions of the fragment scrambler: normalised value to
    physical quantity, to display text and back, the steppers of the value
    labels, and the signal targets that the setter derives from the values.
    Texts follow the framework's rules (ValueHelpers.h): the caller's buffer
    and its size, always terminated, numbers in the C locale; a text that
    does not begin with a number reads as 0. Nothing here allocates.

    The time maps are anchored at 44.1 kHz over the circular buffers'
    131072 samples, whatever the rate; the targets in samples take the rate
    of the instance that asks.
*/
struct MarvoshParams
{
    /** The circular buffers' length in samples, a power of two. */
    static constexpr int bufferLength = 131072;
    static constexpr int bufferMask = bufferLength - 1;

    /** The buffers' length in milliseconds at 44.1 kHz (2972.1543). */
    static float bufferMs() noexcept;

    // Fragment time, 1 to 2973.15 ms on an exponential curve.
    static float fragmentTime (float v) noexcept;
    static int fragmentLength (float v, double sampleRate) noexcept;
    static void fragmentTimeToText (float v, char* text, size_t textSize) noexcept;
    static float fragmentTimeFromText (const char* text) noexcept;

    // Envelope: the fade's share of the fragment, shown in hundredths.
    static void envelopeToText (float v, char* text, size_t textSize) noexcept;

    // Delay range of the random start, 0 to the buffer's length in samples,
    // whatever the rate: its milliseconds are those the buffers hold at the
    // rate (2972 at 44.1 kHz, 1365 at 96 kHz). Without a rate, at 44.1 kHz,
    // as the factory presets and the table's defaults read them.
    static float delayMs (double sampleRate) noexcept;
    static void delayTimeToText (float v, double sampleRate, char* text, size_t textSize) noexcept;
    static float delayTimeFromText (const char* text, double sampleRate) noexcept;
    static void delayTimeToText (float v, char* text, size_t textSize) noexcept;
    static float delayTimeFromText (const char* text) noexcept;
    static float unitToDelayRange (float v) noexcept;

    // Pitch, -12 to +12 semitones, 0 at 0.5.
    static float pitchRatio (float v) noexcept;
    static void pitchToText (float v, char* text, size_t textSize) noexcept;
    static float pitchFromText (const char* text) noexcept;

    /** An interval in semitones as a pitch value, within -12 … 12. */
    static float semitonesToPitch (int semitones) noexcept;

    // Output level, -96 to 0 dB; the floor is written "-96 dB".
    static float level96ToGain (float v) noexcept;
    static void level96ToText (float v, char* text, size_t textSize) noexcept;
    static float level96FromText (const char* text) noexcept;

    // Signal targets in samples at a rate.
    /** The reciprocal of the fade length: E / 2.5 of the fragment time, at least one sample. */
    static float fadeIncrementOf (float fragment, float envelope, double sampleRate) noexcept;

    /** Samples from one fragment start of a pair to the next. */
    static int countdownLengthOf (float fragment, float envelope, double sampleRate) noexcept;

    /** The ratio step that glides from the initial to the final pitch in one fragment. */
    static float glideIncrementOf (float initial, float final, float fragment, double sampleRate) noexcept;

    /** The shortest start distance behind the input, so that a fragment
        read faster than the input never overtakes the write position. */
    static float minimumDelayOf (float initial, float final, float randomPitch, float fragment, double sampleRate) noexcept;

    // Steppers of the value labels: coarse while Ctrl is held.
    static void stepLevel96Down (char* text, size_t textSize, bool coarse) noexcept;
    static void stepLevel96Up (char* text, size_t textSize, bool coarse) noexcept;
    static void stepFragmentTimeDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepFragmentTimeUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepEnvelopeDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepEnvelopeUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepDelayTimeDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepDelayTimeUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepSemitonesDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepSemitonesUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepPercentTenDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepPercentTenUp (char* text, size_t textSize, bool coarse) noexcept;
};
