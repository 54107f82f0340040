/*
 * Follows source positions from a stored speaker layout to the points that are played. Loading a
 * layout centres its speakers into base points, the aperture bends these into distorted points,
 * and update() applies zoom, rotation and offset to give the output points; orientAlong() then
 * turns the output about the offset. Each stage is checked against positions worked out by hand.
 * The setters are followed by update() before output points are read, and the layout in slot 9 is
 * stored before it is loaded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SpatialTestSupport.h"
#include "sources/SourceSet.h"
#include "values/ValueHelpers.h"

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** A set of n sources on a store whose slot 9 holds the given layout. */
struct Sources
{
    // Declared before the set, which holds a pointer to this store: members are destroyed in
    // reverse order, so the store outlives its user.
    BuiltInStore fixture;
    SourceSet set;

    Sources (int n, const SpeakerLayout& layout, bool threeD = false) : set (n)
    {
        putLayout (fixture.store, 9, layout);
        set.layoutStore = &fixture.store;
        set.is3D = threeD;
        // Setting the count picks a layout by itself, so slot 9 has to be loaded after it or the
        // case would run on a built-in layout.
        set.setNumSources (n);
        set.loadLayout (9);
    }

    const SourcePoint& out (int k) const { return set.getOutputPoints()[k]; }
    const SourcePoint& distorted (int k) const { return set.getDistortedPoints()[k]; }
};

/** A speaker at a bearing (degrees clockwise from the front, seen from
    above) and distance from the room's centre. */
PlacedSpeaker atBearing (double degrees, double distance, float z = 0.5f)
{
    const auto r = degrees * juce::MathConstants<double>::pi / 180.0;
    return { (float) (0.5 + distance * std::sin (r)), (float) (0.5 + distance * std::cos (r)), z };
}

// The inverse of atBearing for centred points, hence atan2 with x first. It gives -180 to 180, and
// negative results are moved up: (-0.3, 0) is -90, returned as 270.
double bearingOf (const SourcePoint& p)
{
    auto degrees = std::atan2 ((double) p.x, (double) p.y) * 180.0 / juce::MathConstants<double>::pi;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

double planarDistance (const SourcePoint& p) { return std::hypot ((double) p.x, (double) p.y); }

} // namespace

TEST (SourceSet, SourcesTakeTheLayoutAndTheRestSitMutedInTheCorner)
{
    // Speaker 1 is given as off on purpose: storing the record makes it sound, so its base point
    // must come out with off at 0. Centring subtracts 0.5 from each coordinate, so 0.2, 0.8
    // becomes -0.3, 0.3.
    Sources sources (4, makeLayout ({ { 0.2f, 0.8f, 0.5f, 1.0f }, { 0.8f, 0.8f, 0.3f } }));
    auto& set = sources.set;

    EXPECT_EQ (set.getSourcesFromLayout(), 2);
    expectPoint (set.getBasePoints()[0], -0.3f, 0.3f, 0.0f, "speaker 1, centred");
    EXPECT_EQ (set.getBasePoints()[0].off, 0.0f) << "the store's slots sound";
    expectPoint (set.getBasePoints()[1], 0.3f, 0.3f, -0.2f, "speaker 2, centred");

    for (int k = 2; k < 4; ++k)
    {
        expectPoint (set.getBasePoints()[k], -0.5f, -0.5f, -0.5f, "beyond the layout");
        EXPECT_NE (set.getBasePoints()[k].off, 0.0f);
    }

    // More speakers than sources: the extra speakers are ignored.
    Sources few (2, fourSpeakers());
    EXPECT_EQ (few.set.getSourcesFromLayout(), 2);
    EXPECT_TRUE (few.set.isLayoutTooLarge (9));

    // A slot without speakers puts every source in the corner and is not usable.
    Sources none (3, makeLayout ({}));
    EXPECT_EQ (none.set.getSourcesFromLayout(), 0);
    for (int k = 0; k < 3; ++k)
        EXPECT_NE (none.set.getBasePoints()[k].off, 0.0f);
    // A layout is usable when it has at least one speaker and no more speakers than there are
    // sources, here 3.
    EXPECT_FALSE (none.set.getUsableLayouts()[9]);
    EXPECT_TRUE (none.set.getUsableLayouts()[0]) << "Mono: 1 speaker for 3 sources";
    EXPECT_FALSE (none.set.getUsableLayouts()[2]) << "Quadraphonic: 4 speakers for 3 sources";
}

TEST (SourceSet, TheSourceCountLoadsTheBestLayout)
{
    BuiltInStore fixture;
    SourceSet set (2);
    set.layoutStore = &fixture.store;

    // The return value is the chosen layout's index as a step of 32: five sources pick index 3.
    EXPECT_FLOAT_EQ (set.setNumSources (5), stepIndexToValue (3, 32));
    EXPECT_EQ (set.getLayoutIndex(), 3);
    EXPECT_EQ (set.getLayoutName(), "5 Channels");
    EXPECT_EQ (set.getSourcesFromLayout(), 5);

    // 32 is one past the last slot. The refused load leaves the current layout in place.
    EXPECT_FALSE (set.loadLayout (32));
    EXPECT_EQ (set.getLayoutIndex(), 3);

    set.setNumSources (1000);
    EXPECT_EQ (set.getNumSources(), 64);

    // Without a store the count still yields a layout value, but no positions can be loaded, so
    // the sources stay in the corner.
    SourceSet alone (2);
    EXPECT_FLOAT_EQ (alone.setNumSources (2), stepIndexToValue (1, 32));
    expectPoint (alone.getOutputPoints()[0], -0.5f + 0.5f, -0.5f + 0.5f, -0.5f, "the corner plus the offset");
    EXPECT_FALSE (alone.loadLayout (3)) << "no store";
    EXPECT_EQ (alone.getLayoutName(), "");
    EXPECT_TRUE (alone.getUsableLayouts().isEmpty());
}

TEST (SourceSet, TheApertureTurnsBearingsInWholeDegrees)
{
    struct Case
    {
        const char* name;
        bool threeD;
        float aperture;
        double bearing, expectedBearing;
    };

    // The bearing is rounded before it is widened: 29.5 becomes 30 and doubles to 60, where
    // doubling first would give 59. On the left, 329.5 becomes 330, which is 30 from the front,
    // and doubles to 60 on that side, bearing 300.
    const Case cases[] = {
        { "0.5 keeps a bearing, rounded to whole degrees", false, 0.5f, 10.7, 11.0 },
        { "0.5 on the left", false, 0.5f, 250.3, 250.0 },
        { "1 doubles the distance from the front", false, 1.0f, 29.5, 60.0 },
        { "1 on the left", false, 1.0f, 329.5, 300.0 },
        { "0 gathers at the front", false, 0.0f, 100.0, 0.0 },
        { "0 gathers at the front, left", false, 0.0f, 200.0, 0.0 },
        { "0.5 keeps a bearing in 3-D", true, 0.5f, 10.7, 11.0 },
    };

    for (const auto& c : cases)
    {
        Sources sources (1, makeLayout ({ atBearing (c.bearing, 0.3, 0.8f) }), c.threeD);
        sources.set.setAperture (c.aperture);
        const auto& p = sources.distorted (0);

        EXPECT_NEAR (std::fmod (bearingOf (p) + 360.0, 360.0), c.expectedBearing, 1.0e-3) << c.name;

        if (! c.threeD)
        {
            EXPECT_NEAR (planarDistance (p), 0.3, 1.0e-6) << c.name;
            EXPECT_FLOAT_EQ (p.z, 0.3f) << c.name << ": the height stays";
        }
        else
        {
            // In 3-D the distance from the centre is kept, not the planar one: 0.3 across and 0.3
            // up give hypot (0.3, 0.3).
            EXPECT_NEAR (std::hypot (planarDistance (p), (double) p.z), std::hypot (0.3, 0.3), 1.0e-6) << c.name;
            EXPECT_NEAR (p.z, 0.3f, 1.0e-6) << c.name << ": the elevation stays";
        }
    }
}

TEST (SourceSet, SphericalApertureZeroFlattensAndLeavesTheCentre)
{
    Sources sources (3, makeLayout ({ atBearing (45.0, 0.3, 0.9f), atBearing (270.0, 0.2, 0.1f), { 0.5f, 0.5f, 0.5f } }), true);
    sources.set.setAperture (0.0f);

    for (int k = 0; k < 2; ++k)
    {
        const auto& p = sources.distorted (k);
        EXPECT_NEAR (p.z, 0.0f, 1.0e-6) << "source " << k << " on the plane through the centre";
        EXPECT_NEAR (p.x, 0.0f, 1.0e-6) << "source " << k << " at the front";
        EXPECT_GT (p.y, 0.0f);
    }

    // Speaker 1 is 0.3 out and 0.4 up from the centre, so flattened to the front it lands at y =
    // 0.5. Its full distance is kept, not just the planar part.
    EXPECT_NEAR (sources.distorted (0).y, std::hypot (0.3, 0.4), 1.0e-6) << "at its distance from the centre";
    expectPoint (sources.distorted (2), 0.0f, 0.0f, 0.0f, "the centre stays");

    // Loading the layout again gives the undistorted positions.
    sources.set.loadLayout (9);
    expectPoint (sources.distorted (0), (float) (0.3 * std::sqrt (0.5)), (float) (0.3 * std::sqrt (0.5)), 0.4f, "reloaded");
}

TEST (SourceSet, UpdateZoomsRotatesAndMovesToTheOffset)
{
    Sources sources (2, makeLayout ({ { 0.6f, 0.5f, 0.5f }, { 0.5f, 0.7f, 0.6f } }));
    auto& set = sources.set;
    // With speaker 1 at (0.1, 0, 0) from the centre, the first output is that plus the offset:
    // (0.5, 0.6, 0.2).
    set.setOffset (0.4f, 0.6f, 0.2f);

    set.update();
    expectPoint (sources.out (0), 0.5f, 0.6f, 0.2f, "zoom 1 and angles 0: distorted plus offset");
    expectPoint (sources.out (1), 0.4f, 0.8f, 0.3f, "zoom 1 and angles 0: distorted plus offset");

    // Zoom first, then Z, X and Y in turn.
    set.setZoom (2.0f);
    set.setRotationZ (pi / 2.0f);
    set.update();
    expectPoint (sources.out (0), 0.4f, 0.8f, 0.2f, "(0.2, 0, 0) turned to +y");

    // Angles persist between updates, so the previous one is set back to 0 to test each axis
    // alone; the zoom of 2 stays on.
    set.setRotationZ (0.0f);
    set.setRotationX (pi / 2.0f);
    set.update();
    // A quarter turn about x takes y to z and z to -y: (0, 0.4, 0.2) becomes (0, -0.2, 0.4), then
    // the offset is added.
    expectPoint (sources.out (1), 0.4f, 0.4f, 0.6f, "(0, 0.4, 0.2) turned about x");

    set.setRotationX (0.0f);
    set.setRotationY (pi / 2.0f);
    set.update();
    expectPoint (sources.out (0), 0.4f, 0.6f, 0.0f, "(0.2, 0, 0) turned about y");

    // One source: no zoom and no rotation, only the offset.
    Sources one (1, makeLayout ({ { 0.6f, 0.5f, 0.5f } }));
    // Zoomed by 3, the source would be 0.3 from the offset; it stays at 0.1, so x is 0.3 + 0.1 =
    // 0.4.
    one.set.setOffset (0.3f, 0.3f, 0.3f);
    one.set.setZoom (3.0f);
    one.set.setRotationZ (1.0f);
    one.set.update();
    expectPoint (one.out (0), 0.4f, 0.3f, 0.3f, "one source");

    Sources centred (1, makeLayout ({ { 0.5f, 0.5f, 0.5f } }));
    centred.set.setOffset (0.7f, 0.2f, 0.9f);
    centred.set.update();
    expectPoint (centred.out (0), 0.7f, 0.2f, 0.9f, "a centred source sits at the offset");
}

TEST (SourceSet, OrientingTurnsAboutTheOffsetByTheAzimuthPlusAHalfTurn)
{
    Sources sources (2, makeLayout ({ { 0.6f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.7f } }));
    auto& set = sources.set;
    set.setOffset (0.5f, 0.5f, 0.5f);

    struct Case
    {
        float azimuth, elevation;
        float x0, y0, z0; // where (0.1, 0, 0) about the offset goes
    };

    // The turn is the azimuth plus pi. Azimuth 0 therefore takes (0.1, 0, 0) to (-0.1, 0, 0), at x
    // = 0.4, and -pi cancels the half turn. With that cancelled, an elevation of pi / 2 takes +x
    // to -z, so z drops to 0.4.
    const Case cases[] = {
        { 0.0f, 0.0f, 0.4f, 0.5f, 0.5f },
        { pi / 2.0f, 0.0f, 0.5f, 0.4f, 0.5f },
        { -pi, 0.0f, 0.6f, 0.5f, 0.5f },
        { -pi, pi / 2.0f, 0.5f, 0.5f, 0.4f },
    };

    for (const auto& c : cases)
    {
        // Rebuilds the output points first, since orienting turns the points that are there and
        // the turn of one case must not carry into the next.
        set.update();
        set.orientAlong (c.azimuth, c.elevation);
        expectPoint (sources.out (0), c.x0, c.y0, c.z0, "oriented");
    }
}
