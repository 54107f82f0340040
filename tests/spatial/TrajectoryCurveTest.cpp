/*
 * Checks how a trajectory record of a few points becomes a curve of 1024 evenly spaced outputs,
 * and what a new store holds. Most tests make a record, pass it through the build helper and
 * measure the result, either point by point or as the largest distance from the straight lines
 * between the record's points. That distance tells a polyline, which stays on those lines, from a
 * smoothed curve, which leaves them. The last test feeds in records with impossible counts and
 * values, first to the builder directly and then through a store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TrajectoryTestSupport.h"

namespace
{
using Curve = std::vector<TrajectoryPoint>;

Curve build (const TrajectoryRecord& r, float* order = nullptr)
{
    // The builder writes through a bare pointer, so the buffer must have its full size beforehand.
    // Its return value is the order it read from the record, which callers can ask for.
    Curve out (TrajectoryStore::curveSize);
    const auto o = TrajectoryStore::buildCurve (r, out.data());

    if (order != nullptr)
        *order = o;

    return out;
}

/** The distance of p from the segment a–b, in x, y and z. */
double distanceFromSegment (const TrajectoryPoint& p, const TrajectoryPoint& a, const TrajectoryPoint& b)
{
    const double vx = b.x - a.x, vy = b.y - a.y, vz = b.z - a.z;
    const double wx = p.x - a.x, wy = p.y - a.y, wz = p.z - a.z;
    const auto lengthSquared = vx * vx + vy * vy + vz * vz;
    // The position of p's projection along the segment, held to 0..1 so that points past an end
    // are measured to that end. With a = 0, b = 1 and p = 2 on one axis, 2 is cut to 1 and the
    // distance is 1. A segment without length would divide by zero, so it counts as the point a.
    const auto t = lengthSquared > 0.0 ? std::clamp ((wx * vx + wy * vy + wz * vz) / lengthSquared, 0.0, 1.0) : 0.0;
    return std::sqrt (std::pow (wx - t * vx, 2.0) + std::pow (wy - t * vy, 2.0) + std::pow (wz - t * vz, 2.0));
}

/** How far the curve strays from the record's polyline (closing segment included when closed). */
double strayFromPolyline (const Curve& curve, const TrajectoryRecord& r)
{
    // The result is the worst of the nearest distances. It shows that the curve stays on the
    // lines, not that it visits them all.
    double worst = 0.0;

    for (const auto& p : curve)
    {
        auto nearest = std::numeric_limits<double>::max();

        // Five points give four segments when open and five when closed; the remainder then leads
        // from the last point back to the first.
        for (int i = 0; i + 1 < r.count + (r.closed ? 1 : 0); ++i)
            nearest = std::min (nearest, distanceFromSegment (p, r.points[i], r.points[(i + 1) % r.count]));

        worst = std::max (worst, nearest);
    }

    return worst;
}

/** A zigzag of n points across the room. */
TrajectoryRecord zigzag (int n, bool closed, float order)
{
    auto r = makeRecord ({}, closed);

    // The sharp turns between y = 0.2 and y = 0.8 make any smoothing show up as a clear distance
    // from the lines.
    for (int i = 0; i < n; ++i)
        r.points[i] = xy (0.1f + 0.8f * (float) i / (float) n, i % 2 == 0 ? 0.2f : 0.8f);

    r.count = n;
    // The order is kept in the slot two past the last point, so the count has to be set before it.
    r.setOrder (order);
    return r;
}

// A tolerance of zero asks for exact equality.
void expectPoint (const TrajectoryPoint& p, float x, float y, float z, float tolerance, const char* what)
{
    EXPECT_NEAR (p.x, x, tolerance) << what;
    EXPECT_NEAR (p.y, y, tolerance) << what;
    EXPECT_NEAR (p.z, z, tolerance) << what;
}
} // namespace

TEST (TrajectoryCurves, ANewStoreHoldsTheBuiltInShapes)
{
    const auto store = makeStore();
    const char* const first[] = { "User", "Circle", "Square", "Star", "Spiral", "Central Point" };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (store->getTrajectoryName (i), first[i]);

    for (int i = 6; i < 32; ++i)
        EXPECT_EQ (store->getTrajectoryName (i), "Empty") << "slot " << i;

    EXPECT_EQ (store->getTrajectoryA(), 1);
    EXPECT_EQ (store->getTrajectoryB(), 2);

    const auto* a = store->getCurveA();
    expectPoint (a[0], 0.5f, 0.95f, 0.5f, 1.0e-6f, "curve A starts on the circle's top");
    expectPoint (a[1023], 0.5f, 0.95f, 0.5f, 1.0e-6f, "and ends there");

    const auto* current = store->getCurrentCurve();

    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (current[i].x + current[i].y + current[i].z + current[i].end, 0.0f) << "zero until the first mix, point " << i;

    // Setting the interpolation is what fills the current curve; at 0 it is curve A, hence the
    // circle's top.
    store->setInterpolation (0.0f);
    expectPoint (store->getCurrentCurve()[0], 0.5f, 0.95f, 0.5f, 1.0e-6f, "mixed");

    const auto& spiral = store->getTrajectoryRecord (4);
    EXPECT_EQ (spiral.count, 1000);
    EXPECT_FALSE (spiral.isClosed());
    // The radius shrinks by 0.995 per point and a turn takes 150 points. At point 999 the radius
    // is about 0.003 after 6.66 turns, which puts y about 0.0016 below the centre.
    EXPECT_NEAR (spiral.points[999].y - 0.5f, 0.45 * std::pow (0.995, 999) * std::cos (999 * 2.0 * juce::MathConstants<double>::pi / 150.0), 1.0e-5);
}

TEST (TrajectoryCurves, TheSquareIsAPolylineAtAnEvenStep)
{
    const auto store = makeStore();
    const auto& square = store->getTrajectoryRecord (2);
    ASSERT_EQ (square.count, 5);
    EXPECT_TRUE (square.isClosed());
    EXPECT_TRUE (square.carriesOrder());

    auto closedPoints = std::vector<TrajectoryPoint> (square.points, square.points + 5);
    // The length is measured only over the points passed in, so the closing side needs the first
    // point again at the end. Four sides of 0.8 make 3.2.
    closedPoints.push_back (square.points[0]);
    EXPECT_NEAR (TrajectoryStore::pathLength (closedPoints.data(), 6), 3.2, 1.0e-6);

    float order = -1.0f;
    const auto curve = build (square, &order);
    EXPECT_EQ (order, 0.0f);
    EXPECT_LT (strayFromPolyline (curve, square), 1.0e-6);

    // One step is 3.2 / 1024 = 0.003125, so 128 steps cover 0.4: from the start at x = 0.5 to the
    // corner at x = 0.9.
    expectPoint (curve[128], 0.9f, 0.9f, 0.5f, 1.0e-5f, "output 128 at a corner");
    EXPECT_EQ (curve[1023].x, 0.5f);
    EXPECT_EQ (curve[1023].y, 0.9f);
    EXPECT_EQ (curve[1023].z, 0.5f);

    // The last output is left out because it is set onto the start, while 1022 even steps end
    // 0.00625 short of it. The lower bound comes from a step cut half and half by a corner, whose
    // direct distance is 0.003125 / 1.414, about 0.00221.
    for (int i = 1; i < 1023; ++i)
    {
        const auto step = std::hypot (curve[i].x - curve[i - 1].x, curve[i].y - curve[i - 1].y);
        ASSERT_TRUE (step <= 0.003125 + 1.0e-5 && step > 0.0022) << "output " << i << ": " << step; // shorter only across a corner
    }
}

TEST (TrajectoryCurves, AnEndMarkEndsAStrokeAndTheNextStartsWithAJump)
{
    auto r = makeRecord ({ xy (0.1f, 0.1f), xy (0.3f, 0.1f), xy (0.5f, 0.1f, 1.0f), xy (0.5f, 0.9f), xy (0.9f, 0.9f) }, false);
    const auto curve = build (r);

    int mark = -1;

    for (int i = 0; i < 1024; ++i)
    {
        if (curve[i].end != 0.0f)
        {
            mark = i;
            break;
        }
    }

    // Without a mark the index would be -1 and the reads below would fall outside the curve. If
    // the jump of 0.8 counted as length, the mark would come near output 256 instead of 512.
    ASSERT_GT (mark, 0);
    expectPoint (curve[mark], 0.5f, 0.1f, 0.5f, 0.0f, "the stroke's end carries its mark");
    EXPECT_EQ (curve[mark].end, 1.0f);
    expectPoint (curve[mark + 1], 0.5f, 0.9f, 0.5f, 0.0f, "the next output is the next stroke's start");
    EXPECT_EQ (curve[mark + 1].end, 0.0f);

    // The jump takes no length: both strokes (0.4 each) share the 1024 steps.
    EXPECT_NEAR (mark, 512, 2);
    expectPoint (curve[1023], 0.9f, 0.9f, 0.5f, 0.003f, "the open curve ends at the last point");
}

TEST (TrajectoryCurves, TheOrderSmoothsOnlyRecordsOfAtMost64Points)
{
    struct Case
    {
        const char* name;
        int points;
        bool closed;
        bool smooth;
    };

    // The limit counts the closing copy of the first point, so a closed record of 64 points is
    // already one too many.
    const Case cases[] = {
        { "open, 64 points", 64, false, true },
        { "closed, 64 points and the closing copy", 64, true, false },
        { "closed, 63 points", 63, true, true },
        { "open, 65 points", 65, false, false },
    };

    for (const auto& c : cases)
    {
        auto r = zigzag (c.points, c.closed, 0.2f);

        if (c.points > 64)
        {
            // A marker beyond 64 points is not read.
            r.points[c.points + 1].x = TrajectoryRecord::orderMarker;
            // Slot 65 is left for the closing copy, so the marker and its order go into slot 66.
            r.points[c.points + 1].y = 0.2f;
        }

        float order = -1.0f;
        const auto stray = strayFromPolyline (build (r, &order), r);
        // The order is reported from the record even where it is not applied: the closed record of
        // 64 points gives 0.2 yet stays a polyline.
        EXPECT_EQ (order, c.points <= 64 ? 0.2f : 0.0f) << c.name;

        if (c.smooth)
            EXPECT_GT (stray, 1.0e-3) << c.name;
        else
            EXPECT_LT (stray, 1.0e-6) << c.name;
    }

    // Two points: the handles lie on the segment, so does the whole curve.
    auto line = makeRecord ({ { 0.2f, 0.3f, 0.1f, 0.0f }, { 0.8f, 0.6f, 0.9f, 0.0f } }, false);
    line.setOrder (0.1f);
    const auto curve = build (line);
    EXPECT_LT (strayFromPolyline (curve, line), 1.0e-6);
    expectPoint (curve[0], 0.2f, 0.3f, 0.1f, 0.0f, "from the first point");
    // The line is about 1.044 long, so one step is about 0.001; the tolerance lets the open curve
    // end a step short of its last point.
    expectPoint (curve[1023], 0.8f, 0.6f, 0.9f, 0.002f, "to the second");
}

TEST (TrajectoryCurves, ClosingAFullRecordReplacesItsLastPoint)
{
    auto r = makeRecord ({}, true);

    for (int i = 0; i < 1024; ++i)
        r.points[i] = xy (0.1f + 0.8f * (float) i / 1023.0f, 0.5f);

    // The record is full, so there is no free slot for the closing copy.
    r.count = 1024;
    const auto curve = build (r);
    expectPoint (curve[1023], 0.1f, 0.5f, 0.5f, 0.0f, "the curve returns to the first point");

    // Points lie 0.8 / 1023, about 0.00078, apart, so the last but one is at 0.8992. The limit of
    // 0.8995 falls between it and the last at 0.9.
    for (const auto& p : curve)
        ASSERT_LT (p.x, 0.9f - 0.0005f) << "the last point is never reached";
}

TEST (TrajectoryCurves, RecordsFromOutsideGiveCurvesInsideTheRoom)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        TrajectoryRecord record;
        int count;
        bool finite;
    };

    std::vector<Case> cases;
    cases.push_back ({ "no points", makeRecord ({}, true), 0, true });
    cases.push_back ({ "a negative count", makeRecord ({}, false), -7, true });
    cases.push_back ({ "a count beyond the record", makeRecord ({}, true), 5000, true });
    cases.push_back ({ "points not numbers", makeRecord ({ xy (nan, 0.5f), xy (0.5f, nan), xy (0.3f, 0.3f) }, true), 3, false });
    cases.push_back ({ "end marks everywhere", makeRecord ({ xy (0.1f, 0.1f, 1.0f), xy (0.2f, 0.2f, 1.0f), xy (0.3f, 0.3f, 2.0f) }, false), 3, true });
    cases.push_back ({ "one point", makeRecord ({ xy (0.7f, 0.2f) }, false), 1, true });

    auto sentinelOnly = makeRecord ({ xy (0.2f, 0.2f), xy (0.6f, 0.7f) }, true);
    // Slot 3 is where a record of two points keeps its order: the marker is valid, the value is
    // not.
    sentinelOnly.points[3] = { TrajectoryRecord::orderMarker, nan, 0.0f, 0.0f };
    cases.push_back ({ "an order not a number", sentinelOnly, 2, true });

    for (auto& c : cases)
    {
        // The count is set apart from the points, so it can contradict them.
        c.record.count = c.count;
        const auto curve = build (c.record);

        if (c.finite)
        {
            for (const auto& p : curve)
                ASSERT_TRUE (std::isfinite (p.x) && std::isfinite (p.y) && std::isfinite (p.z)) << c.name;
        }

        if (c.count == 0 || c.count == -7)
        {
            for (const auto& p : curve)
                expectPoint (p, 0.5f, 0.5f, 0.5f, 0.0f, "a record without points is the room's centre");
        }

        // The store holds the count to the record.
        const auto store = makeStore();
        store->setTrajectoryRecord (9, c.record);
        EXPECT_GE (store->getTrajectoryRecord (9).count, 0) << c.name;
        EXPECT_LE (store->getTrajectoryRecord (9).count, 1024) << c.name;
        // Nothing is compared here; selecting the slot and mixing just have to get through with
        // such a record.
        store->selectTrajectoryA (9, true);
        store->setInterpolation (0.0f);
    }
}
