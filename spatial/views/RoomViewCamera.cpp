/*
 * Turns mouse and wheel input into changes of the camera's values. drag and wheel pick one
 * movement by the keys held and return whether they took the input, so that the caller can give
 * the rest to its item.
 */
#include "RoomViewCamera.h"

#include <cmath>

#include <juce_core/juce_core.h>

namespace
{
constexpr double eyeNearest = -0.5, eyeFarthest = -10.0;
constexpr double fieldOfViewBelow = 15.0, fieldOfViewAbove = 120.0;
constexpr double turnLimit = 90.0;

// Depths are negative, so the farthest one is the lower bound: −12 becomes −10 and −0.2 becomes
// −0.5.
float clampEye (double y)
{
    return (float) juce::jlimit (eyeFarthest, eyeNearest, y);
}
} // namespace

RoomViewCamera RoomViewCamera::preset (Preset which) noexcept
{
    switch (which)
    {
        case Preset::top:
            return { 0.0f, -1.6f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 90.0f, 49.0f };
        case Preset::front:
            return { 0.0f, -1.33f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 63.0f };
        case Preset::threeD:
        default:
            return { 0.05f, -2.58f, -0.06f, -0.05f, 0.0f, -0.06f, -27.0f, 13.0f, 30.0f };
    }
}

void RoomViewCamera::dolly (double dy) noexcept
{
    eyeY = clampEye ((double) eyeY - dy / 400.0);
}

void RoomViewCamera::pan (double dx, double dy) noexcept
{
    eyeX = (float) ((double) eyeX - dx / 400.0);
    centreX = (float) ((double) centreX - dx / 400.0);
    eyeZ = (float) ((double) eyeZ + dy / 400.0);
    centreZ = (float) ((double) centreZ + dy / 400.0);
}

void RoomViewCamera::zoomTo (double f) noexcept
{
    // Written as a negated test so that a NaN angle is refused too.
    if (! (f > fieldOfViewBelow && f < fieldOfViewAbove))
        return;

    const auto halfTurn = juce::MathConstants<double>::pi / 360.0;
    // Holds depth · tan(f / 2) constant: going from 30 to 60 degrees moves the eye from −2.58 to
    // about −1.20. Where the clamp bites, the angle is still taken and the apparent size changes.
    eyeY = clampEye ((double) eyeY * std::tan ((double) fieldOfView * halfTurn) / std::tan (f * halfTurn));
    fieldOfView = (float) f;
}

void RoomViewCamera::rotate (double dx, double dy) noexcept
{
    rotationZ = (float) juce::jlimit (-turnLimit, turnLimit, (double) rotationZ + dx / 10.0);
    rotationX = (float) juce::jlimit (-turnLimit, turnLimit, (double) rotationX + dy / 10.0);
}

bool RoomViewCamera::drag (double dx, double dy, bool alt, bool ctrl, bool shift) noexcept
{
    // Alt is tested before Ctrl and wins when both are held. A zoom that zoomTo refuses still
    // returns true, so the item does not start moving at the limit.
    if (alt && shift)
        dolly (dy);
    else if (alt)
        pan (dx, dy);
    else if (ctrl && shift)
        zoomTo ((double) fieldOfView + dy / 10.0);
    else if (ctrl)
        rotate (dx, dy);
    else
        return false;

    return true;
}

bool RoomViewCamera::wheel (double deltaY, bool alt, bool ctrl) noexcept
{
    if (alt)
        eyeY = clampEye ((double) eyeY - deltaY);
    else if (ctrl)
        zoomTo ((double) fieldOfView + 20.0 * deltaY);
    else
        return false;

    return true;
}
