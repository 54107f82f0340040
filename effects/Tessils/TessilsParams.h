#pragma once

#include <cstddef>

/*  The value functions of the multi-tap delay: normalised value to physical
    quantity, to display text and back, and the steppers of the value labels.
    Texts follow the framework's rules (ValueHelpers.h): the caller's buffer
    and its size, always terminated, numbers in the C locale. Readers clamp
    to [0, 1] unless said otherwise; a text without a number, or one whose
    formula has no real value, reads as 0. Nothing here allocates.
*/
struct TessilsParams
{
    /** The delay-line length that the normalised delay 1.0 stands for. */
    static void setMaxDelaySamples (float samples) noexcept;
    static float getMaxDelaySamples() noexcept;

    /** maxDelaySamples in milliseconds at globalSampleRate. */
    static float maxDelayMs() noexcept;

    // Delay times: First, Range, Center and Width.
    static float textToDelayTime (const char* text) noexcept;
    static void delayTimeToText (float x, char* text, size_t textSize) noexcept;

    /** The delay of each of the n taps in samples, truncated toward zero.
        Values that are not finite or lie below 0 give 0; the result never
        exceeds eight line lengths, so that a hostile bound cannot overflow. */
    static void computeTapDelays (float first, float last, const float* positions, int* delays, int n) noexcept;

    // Nr of Delays.
    /** The even tap count 2..128, whatever the value (also above 1, below 0 or NaN). */
    static int valueToTapCount (float x) noexcept;
    static void tapCountToText (float x, char* text, size_t textSize) noexcept;
    static float textToTapCount (const char* text) noexcept;

    // Amp and Del Distribution.
    static float valueToDistributionRatio (float x) noexcept;
    static void distributionToText (float x, char* text, size_t textSize) noexcept;
    static float textToDistribution (const char* text) noexcept;

    // Random Delays: the depth in samples at globalSampleRate.
    static float valueToRandomDepth (float x) noexcept;
    static void randomDepthToText (float x, char* text, size_t textSize) noexcept;
    static float textToRandomDepth (const char* text) noexcept;

    // Variation Rate: the re-tapping period in samples at globalSampleRate.
    static int valueToVariationPeriod (float x) noexcept;
    static void variationPeriodToText (float x, char* text, size_t textSize) noexcept;
    static float textToVariationPeriod (const char* text) noexcept;

    static float textToSuperSlider (const char* text) noexcept;

    // Steppers of the value labels: coarse while Ctrl is held.
    static void stepPercentByTenDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepPercentByTenUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepGainLevelDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepGainLevelUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepDelayTimeDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepDelayTimeUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepTapCountDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepTapCountUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepDistributionDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepDistributionUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepRandomDepthDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepRandomDepthUp (char* text, size_t textSize, bool coarse) noexcept;
    static void stepVariationPeriodDown (char* text, size_t textSize, bool coarse) noexcept;
    static void stepVariationPeriodUp (char* text, size_t textSize, bool coarse) noexcept;
};
