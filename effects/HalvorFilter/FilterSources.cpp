/*
 * Keeps a set of points circling a centre, each with its own angle, radius and speed, and converts
 * between angles and normalised values. The setters change stored state; update() advances the
 * angles by the elapsed milliseconds and writes the points with the common offset added, so a
 * setter's effect shows there after the next update(). Layouts from an optional store supply base
 * positions and off values; without a store, loading one does nothing.
 */
#include "FilterSources.h"

#include <cmath>

#include <juce_core/juce_core.h>

#include "layouts/LayoutStore.h"
#include "values/ValueHelpers.h"

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 2.0 * pi;

// Brings 7 to about 0.72 and -4 to about 2.28. An angle already within -π to π passes unchanged,
// so a resting point does not drift.
float wrapToHalfTurn (double a) noexcept
{
    // Whole turns at once, so that a long step cannot leave the range.
    if (a > pi || a < -pi)
        a -= twoPi * std::floor ((a + pi) / twoPi);

    return (float) a;
}
} // namespace

FilterSources::FilterSources (int n)
    : count (juce::jlimit (1, maxPoints, n)),
      layoutPointCount (n),
      lastTimeMs ((double) juce::Time::getMillisecondCounter())
{
    // Speed value 0.5 gives a rotation rate of 0, so the points start at rest.
    rotationSpeed.fill (0.5f);
    angle.fill (0.0f);
    radius.fill (0.8f);
}

float FilterSources::setNumSources (int n)
{
    count = juce::jlimit (1, maxPoints, n);
    loadLayout (layoutStore != nullptr ? layoutStore->findBestLayout (count) : 1);

    // loadLayout() returns early without a store, so the slot is set here.
    if (layoutStore == nullptr)
        layoutIndex = 1;

    // With both times at 0 the elapsed time is 0, and update() refreshes the points without
    // turning them.
    lastTimeMs = 0.0;
    update (0.0);
    return (float) layoutIndex / 31.0f;
}

void FilterSources::loadLayout (int slot)
{
    if (layoutStore == nullptr)
        return;

    slot = juce::jlimit (0, 31, slot);
    const auto& layout = layoutStore->getLayout (slot);

    // A layout of more speakers than points gives only its first eight.
    layoutPointCount = juce::jlimit (0, maxPoints, layout.getCount());

    for (int j = 0; j < layoutPointCount; ++j)
    {
        const auto& s = layout.speakers[(size_t) j];
        // A layout's centre, 0.5, becomes 0 here. Only x, y and off are taken; z, angle and radius
        // stay as they were.
        basePoints[(size_t) j].x = s.x - 0.5f;
        basePoints[(size_t) j].y = s.y - 0.5f;
        basePoints[(size_t) j].off = s.off;
    }

    // Sources beyond the layout's speakers go to one corner with off at 1: with 4 sources and 2
    // speakers, points 2 and 3.
    for (int j = layoutPointCount; j < count; ++j)
    {
        basePoints[(size_t) j].x = -0.5f;
        basePoints[(size_t) j].y = -0.5f;
        basePoints[(size_t) j].off = 1.0f;
    }

    layoutIndex = slot;
}

void FilterSources::loadBestLayout()
{
    if (layoutStore != nullptr)
        loadLayout (layoutStore->findBestLayout (count));
}

void FilterSources::setOffset (float x, float y, float z) noexcept
{
    offsetX = x;
    offsetY = y;
    offsetZ = z;
}

void FilterSources::placeBasePoint (int i) noexcept
{
    const auto a = angle[(size_t) i];
    basePoints[(size_t) i].x = radius[(size_t) i] * std::cos (a);
    basePoints[(size_t) i].y = radius[(size_t) i] * std::sin (a);
}

void FilterSources::setAngle (int i, float value) noexcept
{
    if (! juce::isPositiveAndBelow (i, maxPoints))
        return;

    angle[(size_t) i] = angleFromValue (value);
    standsAtTurnedValue[(size_t) i] = false;
    placeBasePoint (i);
}

void FilterSources::setTurnedAngle (int i, float value) noexcept
{
    if (! juce::isPositiveAndBelow (i, maxPoints))
        return;

    // The way back from an angle to a value rounds: a saved value read back
    // through it could come out one step off, and a host comparing states
    // would see a change where nothing moved.
    angle[(size_t) i] = angleOfValue (value);
    turnedToValue[(size_t) i] = value;
    turnedToAngle[(size_t) i] = angle[(size_t) i];
    standsAtTurnedValue[(size_t) i] = true;
    placeBasePoint (i);
}

void FilterSources::setRadius (int i, float value) noexcept
{
    if (! juce::isPositiveAndBelow (i, maxPoints))
        return;

    // Value 0.6 gives radius 0.3. The direction comes from the base point, and the stored angle is
    // left alone.
    const auto r = value * 0.5f;
    const auto& p = basePoints[(size_t) i];
    const auto direction = std::atan2 (p.y, p.x);
    radius[(size_t) i] = r;
    basePoints[(size_t) i].x = r * std::cos (direction);
    basePoints[(size_t) i].y = r * std::sin (direction);
}

void FilterSources::setRotationSpeed (int i, float value) noexcept
{
    if (juce::isPositiveAndBelow (i, maxPoints))
        rotationSpeed[(size_t) i] = value;
}

void FilterSources::setPoint (int i, float x, float y, float z) noexcept
{
    if (! juce::isPositiveAndBelow (i, maxPoints))
        return;

    basePoints[(size_t) i].x = x;
    basePoints[(size_t) i].y = y;
    basePoints[(size_t) i].z = z;
    // update() rebuilds x and y from these two: (0.3, 0.4) becomes an angle of about 0.927 and a
    // radius of 0.5.
    angle[(size_t) i] = std::atan2 (y, x);
    radius[(size_t) i] = std::sqrt (x * x + y * y);
    standsAtTurnedValue[(size_t) i] = false;
}

float FilterSources::getAngleValue (int i) const noexcept
{
    if (! juce::isPositiveAndBelow (i, maxPoints))
        return 0.0f;

    const auto k = (size_t) i;
    // The kept value counts only while the angle is exactly the one it gave; once update() has
    // turned the point, the value is worked out from the angle.
    return standsAtTurnedValue[k] && angle[k] == turnedToAngle[k] ? turnedToValue[k] : valueFromAngle (angle[k]);
}

void FilterSources::update (double nowMs) noexcept
{
    // This copy carries off across; x, y and z are replaced in the loop.
    points = basePoints;
    elapsedMs = nowMs - lastTimeMs;
    lastTimeMs = nowMs;

    for (size_t i = 0; i < (size_t) maxPoints; ++i)
    {
        // The minus sign makes speed values above 0.5 lower the angle.
        const auto step = (float) (-(double) rotationRate (rotationSpeed[i]) * elapsedMs);
        angle[i] = wrapToHalfTurn ((double) angle[i] + (double) step);
        points[i].x = std::cos (angle[i]) * radius[i] + offsetX;
        points[i].y = std::sin (angle[i]) * radius[i] + offsetY;
        points[i].z = basePoints[i].z + offsetZ;
    }
}

std::array<bool, 32> FilterSources::getUsableLayouts() const
{
    std::array<bool, 32> usable {};

    if (layoutStore != nullptr)
        for (int i = 0; i < 32; ++i)
        {
            const auto n = layoutStore->getSpeakerCount (i);
            // With 4 sources, layouts of 1 to 4 speakers are usable; an empty one is not.
            usable[(size_t) i] = n > 0 && n <= count;
        }

    return usable;
}

float FilterSources::angleFromValue (float v) noexcept
{
    // The result is not wrapped: value 0 gives about 4.71, which the next update() brings to about
    // -1.57.
    return (float) ((0.50000001 - 0.999999 * (double) v) * twoPi + pi / 2.0);
}

float FilterSources::valueFromAngle (float a) noexcept
{
    auto t = (float) ((double) a - pi / 2.0);

    // Angle -2 gives t of about -3.57, a turn too low; adding one makes it 2.71 and the value
    // about 0.07.
    if ((double) t <= -pi)
        t = (float) ((double) t + twoPi);

    return (float) (0.5 - (double) t / twoPi);
}

float FilterSources::angleOfValue (float v) noexcept
{
    auto a = (0.5 - (double) v) * twoPi + pi / 2.0;

    if (a > pi)
        a -= twoPi;

    // Within the range update keeps, so that a point at rest stays put.
    auto angleAsFloat = (float) juce::jlimit (-pi, pi, a);

    // The float nearest π is slightly above the double π. Value 0.25 lands there, and without this
    // step update() would flip it to about -π and the kept value would no longer match.
    if ((double) angleAsFloat > pi || (double) angleAsFloat < -pi)
        angleAsFloat = std::nextafter (angleAsFloat, 0.0f);

    return angleAsFloat;
}

float FilterSources::rotationRate (float s) noexcept
{
    // The fourth power loses the sign of d, so it is taken separately. It keeps the middle slow:
    // 0.75 gives about 0.004 radians per millisecond, and 1 gives 0.063, or ten turns a second.
    const auto d = 2.0f * s - 1.0f;
    const auto sign = s > 0.5f ? 1.0f : -1.0f;
    return sign * 20.0f * (float) pi * d * d * d * d / 1000.0f;
}
