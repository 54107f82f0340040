/*
 * Turns a normalised value into a frame-size step and derives both the frame order and the band
 * label from that one step, so all agree on which values are out of range.
 */
#include "FrameSizeSteps.h"

#include <cstdio>

#include "values/ValueHelpers.h"

namespace FrameSizeSteps
{
int step (float v) noexcept
{
    const auto k = valueToStepIndex (v, count);
    return k >= 0 && k < count ? k : -1;
}

int order (float v) noexcept
{
    const auto k = step (v);
    return k < 0 ? -1 : smallestOrder + k;
}

float valueOfStep (int k) noexcept
{
    return stepIndexToValue (k, count);
}

void toText (float v, char* text, size_t textSize) noexcept
{
    if (text == nullptr || textSize == 0)
        return;

    const auto k = step (v);

    // Step 2 gives 1 << 9, shown as 512.
    if (k < 0)
        std::snprintf (text, textSize, " ");
    else
        std::snprintf (text, textSize, "%d", 1 << (smallestOrder - 1 + k));
}
} // namespace FrameSizeSteps
