#pragma once

#include <cmath>
#include <cstdint>

#include <juce_core/juce_core.h>

/*  What the plane views do alike with a drag. Message thread. */
namespace PlaneDragging
{
/** Shift keeps a drag to one axis: the first that leads the other by more
    than 2 pixels from the last point (lock 1 horizontal, 2 vertical), and
    the other coordinate stays the last one. Without Shift there is no lock. */
inline void lockToLeadingAxis (int& axisLock, bool shiftDown, float lastX, float lastY, float& x, float& y) noexcept
{
    if (! shiftDown)
    {
        axisLock = 0;
        return;
    }

    if (axisLock == 0)
    {
        if (std::abs (lastX - x) > std::abs (lastY - y) + 2.0f)
            axisLock = 1;
        else if (std::abs (lastY - y) > std::abs (lastX - x) + 2.0f)
            axisLock = 2;
    }

    if (axisLock == 1)
        y = lastY;
    else if (axisLock == 2)
        x = lastX;
}

/** The share of the remaining distance (pixels) that a slow (Ctrl) drag
    covers in elapsedMs: 1 - (1 - f)^elapsed with f = 16 / max (150 d, 16),
    at most 1. */
inline float slowDragFactor (float distance, uint32_t elapsedMs) noexcept
{
    const auto f = 16.0f / juce::jmax (150.0f * distance, 16.0f);
    return juce::jmin (1.0f, 1.0f - std::pow (1.0f - f, (float) elapsedMs));
}

/** A coordinate dragged towards the pointer, held to 0..size: the pointer's
    at once, or in a slow drag the factor of the way there, held to
    0..size - 1. */
inline float dragTowards (float current, float pointer, float size, bool slow, float factor) noexcept
{
    const auto target = juce::jlimit (0.0f, size, pointer);
    return slow ? juce::jlimit (0.0f, size - 1.0f, current + (target - current) * factor) : target;
}
} // namespace PlaneDragging
