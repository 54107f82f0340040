#pragma once

#include <cstddef>

class Random15;

/** The sample rate and capture length that the time texts of one instance
    convert with. Each instance keeps its own, so that an instance at another
    rate never changes the texts of this one. */
struct GlaskorScale
{
    float sampleRate = 44100.0f;
    float captureLength = 524288.0f;
};

/*  The value functions of the sound-holding effect: normalised value to
    physical quantity, to display text and back, the steppers of the value
    labels, and the per-voice draws of loop segments and read speeds.
    Texts follow the framework's rules (ValueHelpers.h): the caller's buffer
    and its size, always terminated, numbers in the C locale; a step writes
    its result back into the text it was given. Readers clamp to [0, 1]; a
    text without a number reads as 0. Nothing here allocates.
*/
struct GlaskorParams
{
    static constexpr int maxVoices = 128;

    // Gain: −96 to +6 dB.
    static void levelToText (float x, char* text, size_t textSize) noexcept;
    static float textToLevel (const char* text) noexcept;
    static void stepLevelDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepLevelUp (char* text, size_t textSize, bool coarse) noexcept;
    static float levelToGain (float x) noexcept;

    // Begin, End, Center and Duration: fractions of the capture length, shown in seconds.
    static void positionToText (float x, const GlaskorScale& scale, char* text, size_t textSize) noexcept;
    static float textToPosition (const char* text, const GlaskorScale& scale) noexcept;
    static float secondsToPosition (double seconds, const GlaskorScale& scale) noexcept;
    static void stepPositionDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepPositionUp (char* text, size_t textSize, bool coarse) noexcept;

    // Pitch: −48 to +24 semitones.
    static float valueToSemitones (float x) noexcept;
    static void pitchToText (float x, char* text, size_t textSize) noexcept;
    static float textToPitch (const char* text) noexcept;
    static float semitonesToPitch (double semitones) noexcept;
    static void stepPitchDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepPitchUp (char* text, size_t textSize, bool coarse) noexcept;

    // Mix, Pitch Offset, Random Pitch and Stereo.
    static void percentToText (float x, char* text, size_t textSize) noexcept;
    static float textToPercent (const char* text) noexcept;
    static void stepPercentDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepPercentUp (char* text, size_t textSize, bool coarse) noexcept;

    // Random Dur: 0 to 400 ms on an exponential curve.
    static float valueToJitterMs (float x) noexcept;
    static void jitterToText (float x, char* text, size_t textSize) noexcept;
    static float textToJitter (const char* text) noexcept;
    static float jitterMsToValue (double ms) noexcept;
    static void stepJitterUp (char* text, size_t textSize, bool coarse) noexcept;

    /** Random Dur as a fraction of the capture length. */
    static float jitterToFraction (float x, const GlaskorScale& scale) noexcept;

    // Nr of loops: even counts 2 to 128.
    /** The even voice count 2..128, whatever the value (also NaN or out of range). */
    static int voiceCountFromValue (float x) noexcept;
    static void voiceCountToText (float x, char* text, size_t textSize) noexcept;
    static float textToVoiceCount (const char* text) noexcept;
    static float voiceCountToValue (int count) noexcept;
    static void stepVoiceCountDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepVoiceCountUp (char* text, size_t textSize, bool coarse) noexcept;

    /** 2^0.65 ÷ n^0.65: the voice sum's level, 1 for two voices. */
    static float voiceCountToNormalisation (int count) noexcept;

    //==============================================================================
    // Per-voice draws, in samples of the capture buffer.

    /** A loop start up to a random part of the fraction before Begin. */
    static float drawLoopStart (float begin, float fraction, float captureLength, Random15& random) noexcept;

    /** A loop end up to a random part of the fraction after End. */
    static float drawLoopEnd (float end, float fraction, float captureLength, Random15& random) noexcept;

    /** 2^(semitones ÷ 12) of Pitch, in single precision. */
    static float pitchRatio (float pitch) noexcept;

    /** The read speed of voice j: the ratio, plus j × Pitch Offset ÷ 20, plus a
        random deviation of up to ± Random Pitch ÷ 2; never below 0. */
    static float drawVoiceSpeed (int voice, float ratio, float pitchOffset, float randomPitch, Random15& random) noexcept;

    /** The pan gains of one voice: a pair of positions, each source's gains
        divided by 1.414, for a stereo input; one position (left gains only)
        for a mono input. The gains that the output count's law does not
        cover keep their values. */
    static void drawVoicePans (Random15& random, float spread, int numOutputs, bool stereoInput, float left[8], float right[8]) noexcept;
};
