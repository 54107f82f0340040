#pragma once

#include <array>

#include "sources/SourcePoint.h"

class LayoutStore;

/** Up to eight points in the plane about a common centre, each held as an
    angle and a radius and turning at its own speed as time passes: the
    band sources of the filter bank, and the satellites of each band.

    Angles are radians from +x towards +y, kept within [−π, π]. A loaded
    layout gives the points only their off flags and heights; their
    positions come from the angles and radii.

    Threads: the owner's audio thread alone (the effect posts its settings
    to it); not safe to share. */
class FilterSources
{
public:
    static constexpr int maxPoints = 8;

    explicit FilterSources (int count);

    /** Points in use (held to 1 … 8); chooses and loads the store's best
        layout for them (slot 1 without a store) and moves the points to
        time 0. Returns the slot as a 32-step normalised value. */
    float setNumSources (int n);

    /** Takes the off flags of a store slot's speakers (at most eight);
        nothing without a store. */
    void loadLayout (int slot);

    /** Takes the off flags of the store's best layout for the points in
        use, as setNumSources does, the turning going on as it was; nothing
        without a store. */
    void loadBestLayout();

    void setOffset (float x, float y, float z) noexcept;

    /** Angle, radius and turning speed of point i (ignored outside 0 … 7)
        from their normalised values. setAngle resets the turning. */
    void setAngle (int i, float value) noexcept;
    void setRadius (int i, float value) noexcept;
    void setRotationSpeed (int i, float value) noexcept;

    /** The base point of i (below 8) at (x, y, z) relative to the centre. */
    void setPoint (int i, float x, float y, float z) noexcept;

    /** Point i turned to where getAngleValue read value (a restored
        state's angle): the angle is valueFromAngle's own inverse, without
        the factor of angleFromValue, and the value reads back as given for
        as long as the point stands. */
    void setTurnedAngle (int i, float value) noexcept;

    /** The current, turned angle of point i as a normalised value in (0, 1]. */
    float getAngleValue (int i) const noexcept;

    /** Turns every point by its speed over the time since the last update
        and places it about the centre. */
    void update (double nowMs) noexcept;

    /** Flag per slot: it has speakers, and no more than the points in use. */
    std::array<bool, 32> getUsableLayouts() const;

    static float angleFromValue (float v) noexcept;
    static float valueFromAngle (float a) noexcept;

    /** valueFromAngle inverted, within [−π, π]. */
    static float angleOfValue (float v) noexcept;

    /** Radians per millisecond: 0 at 0.5, ±0.02π (10 turns a second) at the ends. */
    static float rotationRate (float speed) noexcept;

    int count = 1;
    int layoutIndex = 0;
    int layoutPointCount = 1;
    std::array<SourcePoint, maxPoints> basePoints {}, points {};
    std::array<float, maxPoints> rotationSpeed {}, angle {}, radius {};
    float offsetX = 0.0f, offsetY = 0.0f, offsetZ = 0.0f;
    double lastTimeMs = 0.0, elapsedMs = 0.0;
    const LayoutStore* layoutStore = nullptr; // the owner's: read only while no hand-over replaces its slots

private:
    void placeBasePoint (int i) noexcept;

    // The value a point was turned to, and the angle it gave, while the point stands there.
    std::array<float, maxPoints> turnedToValue {}, turnedToAngle {};
    std::array<bool, maxPoints> standsAtTurnedValue {};
};
