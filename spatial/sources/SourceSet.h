#pragma once

#include <array>

#include <juce_core/juce_core.h>

#include "SourcePoint.h"

class LayoutStore;

/*  The virtual sources of a spatial effect, one per input channel, as points
    about a centre. Their arrangement is a speaker layout of a LayoutStore
    taken as a pattern (base points, centred: −0.5..0.5), distorted by the
    aperture (distorted points), then zoomed, rotated about Z, X and Y and
    moved to the offset (output points, room coordinates).

    Threads. No lock and no allocation after construction: the points live
    in fixed arrays of 64 and every count is within 0..64. update and
    orientAlong rewrite the output points in place on the audio thread while
    an amplitude thread reads them; setAperture and loadLayout rewrite the
    distorted points from whichever thread changes the parameter, and the
    setters of zoom, angles and offset only store numbers for the next
    update. A reader may therefore see one update half made, never a point
    outside the arrays.
*/
class SourceSet
{
public:
    static constexpr int maxSources = 64;

    /** The position of a source without a layout position, muted. */
    static constexpr SourcePoint cornerPoint { -0.5f, -0.5f, -0.5f, 0.0f, 1.0f, 0.0f };

    /** n sources (held to 0..64) at the corner, layout index 1. */
    explicit SourceSet (int n);

    /** Sets the source count (held to 0..64), loads the store's best layout for
        it (layout 1 without a store), updates, and returns the layout index as
        a normalised value of 32 steps. */
    float setNumSources (int n);

    int getNumSources() const noexcept { return numSources; }

    /** The first sources take the slot's speaker positions less 0.5 and their
        off flags, the others the corner; the aperture is not applied. False,
        every source at the corner, without a store; false and nothing changed
        for a slot outside 0..31. */
    bool loadLayout (int slot);

    int getLayoutIndex() const noexcept { return layoutIndex; }

    /** How many sources took a speaker position. */
    int getSourcesFromLayout() const noexcept { return sourcesFromLayout; }

    /** Held to 0..1 (0.5 when not a number); 0.5 keeps the arrangement, 0 gathers every source at the front, 1
        doubles each bearing's distance from the front. Recomputes the
        distorted points. */
    void setAperture (float a);
    float getAperture() const noexcept { return aperture; }

    void setZoom (float z) noexcept { zoom = z; }
    void setRotationZ (float angle) noexcept;
    void setRotationX (float angle) noexcept;
    void setRotationY (float angle) noexcept;
    void setOffset (float x, float y, float z) noexcept;

    /** Recomputes the output points from the distorted points. Audio thread. */
    void update() noexcept;

    /** Turns the output points about the offset: by the elevation in the x–z
        plane, then by azimuth + π in the x–y plane. Audio thread. */
    void orientAlong (float azimuth, float elevation) noexcept;

    /** Empty without a store; else flag i: slot i has 1..source count speakers. */
    juce::Array<bool> getUsableLayouts() const;

    juce::String getLayoutName() const;

    /** True when the slot has more speakers than there are sources. */
    bool isLayoutTooLarge (int slot) const;

    const SourcePoint* getBasePoints() const noexcept { return basePoints.data(); }
    const SourcePoint* getDistortedPoints() const noexcept { return distortedPoints.data(); }
    const SourcePoint* getOutputPoints() const noexcept { return outputPoints.data(); }

    /** Not owned; set directly by the owner. */
    LayoutStore* layoutStore = nullptr;

    /** Spherical aperture distortion instead of the planar one; set directly by the owner. */
    bool is3D = false;

private:
    using Points = std::array<SourcePoint, maxSources>;

    struct Rotation
    {
        float angle = 0.0f, cos = 1.0f, sin = 0.0f;
        void set (float a) noexcept;
    };

    void applyAperture() noexcept;

    int numSources = 0;
    Points basePoints {}, distortedPoints {}, outputPoints {};
    int layoutIndex = 1;
    int sourcesFromLayout = 0;
    float aperture = 0.5f;
    float zoom = 1.0f;
    Rotation rotationZ, rotationX, rotationY;
    float offsetX = 0.5f, offsetY = 0.5f, offsetZ = 0.0f;
};
