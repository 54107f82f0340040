#pragma once

#include <cstddef>

/*  The "Bands" law of the phase vocoders whose frames are 256 to 8192
    samples: a normalised value picks one of six frame sizes, int (5 v + 0.5),
    shown as the number of bands, half the frame size. Any thread; nothing
    here allocates.
*/
namespace FrameSizeSteps
{
constexpr int count = 6;
constexpr int smallestOrder = 8;
constexpr int largestOrder = smallestOrder + count - 1;

/** The step 0 … 5 of a value (NaN reads as 0); −1 outside them, where the
    frame size stays as it is. */
int step (float v) noexcept;

/** The frame order 8 … 13 of a value, or −1. */
int order (float v) noexcept;

/** The value of step k, k ÷ 5. */
float valueOfStep (int k) noexcept;

/** "%d" of the bands, 128 … 4096; " " outside the steps. */
void toText (float v, char* text, size_t textSize) noexcept;
} // namespace FrameSizeSteps
