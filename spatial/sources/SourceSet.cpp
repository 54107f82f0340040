/*
 * Derives source positions in three stages: base points from a speaker layout, distorted points
 * after the aperture, and output points after zoom, rotation and offset. Each stage is recomputed
 * from the one before, so repeated changes do not add up. The setters for rotation and offset just
 * store values, and a new aperture stops at the distorted points, so update must follow to bring
 * them to the output. orientAlong works on the output in place and therefore belongs after update.
 */
#include "SourceSet.h"

#include <cmath>

#include "layouts/LayoutStore.h"
#include "values/ValueHelpers.h"

namespace
{
constexpr double pi = 3.14159265358979323846;
}

// The angle is in radians. Its sine and cosine are kept so that update does not compute them for
// each point.
void SourceSet::Rotation::set (float a) noexcept
{
    angle = a;
    cos = std::cos (a);
    sin = std::sin (a);
}

SourceSet::SourceSet (int n)
    : numSources (juce::jlimit (0, maxSources, n)),
      sourcesFromLayout (numSources)
{
    for (int k = 0; k < numSources; ++k)
        basePoints[(size_t) k] = cornerPoint;

    distortedPoints = basePoints;
    outputPoints = distortedPoints;
}

// loadLayout leaves the output without zoom, rotation and offset, hence the update after it.
// Without a store, slot 1 is recorded and the sources go to cornerPoint.
float SourceSet::setNumSources (int n)
{
    numSources = juce::jlimit (0, maxSources, n);
    loadLayout (layoutStore != nullptr ? layoutStore->findBestLayout (numSources) : 1);
    update();
    return stepIndexToValue (layoutIndex, LayoutStore::numSlots);
}

// A slot out of range changes nothing. Without a store the result is false too, but the points and
// the slot index have been set by then.
bool SourceSet::loadLayout (int slot)
{
    if (slot < 0 || slot >= LayoutStore::numSlots)
        return false;

    int m = 0;

    if (layoutStore != nullptr)
    {
        const auto& layout = layoutStore->getLayout (slot);
        m = std::min (numSources, layoutStore->getSpeakerCount (slot));

        for (int k = 0; k < m; ++k)
        {
            const auto& speaker = layout.speakers[k];
            auto& point = basePoints[(size_t) k];
            // Clears the reserved fields, which the layout does not fill.
            point = {};
            // Moves the centre from 0.5 to 0: a speaker at (0.5, 1, 0.5) becomes the point (0,
            // 0.5, 0).
            point.x = speaker.x - 0.5f;
            point.y = speaker.y - 0.5f;
            point.z = speaker.z - 0.5f;
            point.off = speaker.off;
        }
    }

    // With 8 sources and a layout of 5 speakers, sources 5 to 7 land here.
    for (int k = m; k < numSources; ++k)
        basePoints[(size_t) k] = cornerPoint;

    sourcesFromLayout = m;
    layoutIndex = slot;
    distortedPoints = basePoints;
    outputPoints = distortedPoints;
    return layoutStore != nullptr;
}

void SourceSet::setAperture (float a)
{
    // An aperture of 0.5 keeps directions, up to whole degrees, so it stands in for a value that
    // is not finite.
    aperture = std::isfinite (a) ? juce::jlimit (0.0f, 1.0f, a) : 0.5f;
    applyAperture();
}

void SourceSet::applyAperture() noexcept
{
    distortedPoints = basePoints;
    const auto A = aperture;

    for (int k = 0; k < numSources; ++k)
    {
        auto& p = distortedPoints[(size_t) k];

        // The bearing in whole degrees, 0 at the front (+y), clockwise seen from above.
        const auto theta = std::atan2 (p.y, p.x);
        // Converting NaN to int is undefined, so such a bearing counts as 0 degrees.
        const auto degrees = std::isfinite (theta) ? (int) ((double) theta * 180.0 / pi) : 0;
        const auto o = (450 - degrees) % 360;

        // The new direction in whole degrees, counter-clockwise from +x.
        int r;

        // Scales the bearing by 2A on its own side of the front. A source at the right has o = 90:
        // A = 0 gives 450, thus 90 (front), A = 0.25 gives 405, thus 45, and A = 1 gives 270
        // (back). The other branch mirrors this for the left.
        if (o <= 179)
            r = (int) (450.0f - (float) (2 * o) * A);
        else
            r = (int) ((float) (2 * (360 - o)) * A) + 90;

        r %= 360;
        const auto phi = (double) r * pi / 180.0;

        if (! is3D)
        {
            const auto d = std::sqrt (p.x * p.x + p.y * p.y);
            p.x = (float) (std::cos (phi) * (double) d);
            p.y = (float) (std::sin (phi) * (double) d);
        }
        else
        {
            const auto d = std::sqrt (p.x * p.x + p.y * p.y + p.z * p.z);

            // Keeps points near the centre as they are and avoids dividing by zero below.
            if ((double) d <= 0.0001)
                continue;

            const auto g = std::acos (juce::jlimit (-1.0f, 1.0f, p.z / d));
            const auto twoA = 2.0f * A;
            // The angle from the vertical is scaled about the horizontal plane: A = 0 gives π/2,
            // which is flat, and A = 0.5 gives g again. The distance d is kept.
            const auto l = (float) ((1.0 - (double) twoA) * pi / 2.0 + (double) (2.0f * g * A));
            const auto sinL = std::sin (l);
            p.x = (float) (std::cos (phi) * (double) d * (double) sinL);
            p.y = (float) (std::sin (phi) * (double) d * (double) sinL);
            p.z = std::cos (l) * d;
        }
    }
}

void SourceSet::setRotationZ (float angle) noexcept { rotationZ.set (angle); }
void SourceSet::setRotationX (float angle) noexcept { rotationX.set (angle); }
void SourceSet::setRotationY (float angle) noexcept { rotationY.set (angle); }

void SourceSet::setOffset (float x, float y, float z) noexcept
{
    offsetX = x;
    offsetY = y;
    offsetZ = z;
}

void SourceSet::update() noexcept
{
    const auto n = juce::jlimit (0, maxSources, numSources);
    outputPoints = distortedPoints;

    // A single source is moved by the offset alone.
    if (n > 1)
    {
        for (int k = 0; k < n; ++k)
        {
            auto& p = outputPoints[(size_t) k];

            if (zoom != 1.0f)
            {
                p.x *= zoom;
                p.y *= zoom;
                p.z *= zoom;
            }

            if (rotationZ.angle != 0.0f)
            {
                // The old p.x is still needed for p.y, hence the temporary. Rotations do not
                // commute, so the order Z, X, Y is part of the result.
                const auto x = p.x * rotationZ.cos - p.y * rotationZ.sin;
                p.y = p.x * rotationZ.sin + p.y * rotationZ.cos;
                p.x = x;
            }

            if (rotationX.angle != 0.0f)
            {
                const auto y = p.y * rotationX.cos - p.z * rotationX.sin;
                p.z = p.y * rotationX.sin + p.z * rotationX.cos;
                p.y = y;
            }

            if (rotationY.angle != 0.0f)
            {
                const auto z = p.z * rotationY.cos - p.x * rotationY.sin;
                p.x = p.z * rotationY.sin + p.x * rotationY.cos;
                p.z = z;
            }
        }
    }

    for (int k = 0; k < n; ++k)
    {
        auto& p = outputPoints[(size_t) k];
        p.x += offsetX;
        p.y += offsetY;
        p.z += offsetZ;
    }
}

// Turns the points about the offset, which must be the one update added. At azimuth 0 a point at
// (−1, 0, 0) from it is tilted to (−cosE, 0, sinE), and the half turn in t brings it to (cosE, 0,
// sinE). A second call without update turns the points again.
void SourceSet::orientAlong (float azimuth, float elevation) noexcept
{
    const auto n = juce::jlimit (0, maxSources, numSources);
    const auto t = (float) ((double) azimuth + pi);
    const auto cosE = std::cos (elevation), sinE = std::sin (elevation);
    const auto cosT = std::cos (t), sinT = std::sin (t);

    for (int k = 0; k < n; ++k)
    {
        auto& p = outputPoints[(size_t) k];
        auto x = p.x - offsetX, y = p.y - offsetY, z = p.z - offsetZ;

        if (elevation != 0.0f)
        {
            const auto z2 = z * cosE - x * sinE;
            x = x * cosE + z * sinE;
            z = z2;
        }

        if (t != 0.0f)
        {
            const auto x2 = x * cosT - y * sinT;
            y = x * sinT + y * cosT;
            x = x2;
        }

        p.x = x + offsetX;
        p.y = y + offsetY;
        p.z = z + offsetZ;
    }
}

// The index in the array is the slot; without a store the array is empty.
juce::Array<bool> SourceSet::getUsableLayouts() const
{
    juce::Array<bool> usable;

    if (layoutStore != nullptr)
    {
        for (int i = 0; i < LayoutStore::numSlots; ++i)
        {
            const auto count = layoutStore->getSpeakerCount (i);
            usable.add (count >= 1 && count <= numSources);
        }
    }

    return usable;
}

juce::String SourceSet::getLayoutName() const
{
    return layoutStore != nullptr ? layoutStore->getLayoutName (layoutIndex) : juce::String();
}

// An empty slot is not too large, yet getUsableLayouts marks it unusable.
bool SourceSet::isLayoutTooLarge (int slot) const
{
    return layoutStore != nullptr && layoutStore->getSpeakerCount (slot) > numSources;
}
