#pragma once

#include <cmath>

/*  The one rule by which an effect's input is taken: a sample that is not a
    number, or whose magnitude is above inputSampleLimit, is taken as
    silence. The framework's block applies it to every input channel before
    the effect's signal path; a sound an effect holds is bounded alike. Any
    thread; nothing here allocates or locks.
*/

/** The largest magnitude of a sample taken as it is: far above any level a
    host sends, far below what overflows a filter's or a loop's state. */
constexpr float inputSampleLimit = 1.0e6f;

/** The sample, or 0 when it is not a number or above the limit. */
inline float boundedInputSample (float x) noexcept
{
    return std::abs (x) <= inputSampleLimit ? x : 0.0f; // NaN fails the test too
}

/** Applies boundedInputSample to the samples in place. */
void boundInputSamples (float* samples, int numSamples) noexcept;
