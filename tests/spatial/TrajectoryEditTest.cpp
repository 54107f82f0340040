/*
 * Checks the editing of trajectory slots and their way to and from XML. The edit tests put a
 * record into slot 10, make it trajectory A, run one edit and look at the record that comes back,
 * often comparing it byte for byte so that changes beyond the live points show up too. The file
 * tests write a slot as text or to disk, read it into another store and compare, then read
 * documents with missing, extreme or wrong content. Throughout, the smoothing order travels in a
 * slot behind the points, so edits that change the count have to move it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "HostileXml.h"
#include "SpatialTestSupport.h"
#include "TrajectoryTestSupport.h"

namespace
{
// Angles are passed to the rotation in radians.
constexpr float pi = juce::MathConstants<float>::pi;

/** Trajectory A's record after the given edit of slot 10, which held r. */
template <typename Edit>
TrajectoryRecord edited (const TrajectoryRecord& r, Edit&& edit)
{
    const auto store = makeStore();
    store->setTrajectoryRecord (10, r);
    // Adding, removing and moving points take no slot number and work on trajectory A, so slot 10
    // has to be selected before the edit runs.
    store->selectTrajectoryA (10, false);
    edit (*store);
    // Returned by value, since the store is gone when the helper ends.
    return store->getTrajectoryRecord (10);
}

TrajectoryRecord fivePoints (float order)
{
    // Only point 1 carries an end mark. With five points, slot 5 is for the closing copy and slot
    // 6 holds the order.
    auto r = makeRecord ({ xy (0.1f, 0.1f), xy (0.3f, 0.2f, 1.0f), xy (0.5f, 0.3f), xy (0.7f, 0.4f), xy (0.9f, 0.5f) }, false);
    r.setOrder (order);
    return r;
}

/** A record of n points along a line, with end marks on every third. */
TrajectoryRecord line (int n, bool closed)
{
    auto r = makeRecord ({}, closed);

    // x, y and z change at different rates, so swapped components would be noticed. Long records
    // leave the room on purpose or not, the values must simply survive: at i = 1023 y is 1.273 and
    // z is -1.296. Marks fall on points 2, 5, 8 and so on.
    for (int i = 0; i < n; ++i)
        r.points[i] = { 0.1f + 0.8f * (float) i / (float) n, 0.25f + 0.001f * (float) i, 0.75f - 0.002f * (float) i, i % 3 == 2 ? 1.0f : 0.0f };

    r.count = n;
    return r;
}

juce::String trajectoryText (const juce::String& points, const juce::String& attributes = "name=\"t\" closed=\"false\" order=\"0\"")
{
    // Points and attributes go in unescaped, so a caller can put any text into the document.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Trajectory " + attributes + ">" + points + "</Trajectory>";
}

} // namespace

TEST (TrajectoryEdits, AddingAPointKeepsTheOrder)
{
    // The new point is placed at the room's centre. It takes slot 5, and with six points the order
    // belongs in slot 7 instead of 6; if it stayed behind, the added record would lose its order.
    const auto added = edited (fivePoints (0.3f), [] (TrajectoryStore& s)
                               { s.addPoint(); });
    ASSERT_EQ (added.count, 6);
    EXPECT_EQ (added.points[5].x, 0.5f);
    EXPECT_EQ (added.points[5].y, 0.5f);
    EXPECT_EQ (added.points[5].z, 0.5f);
    EXPECT_FLOAT_EQ (added.getOrder(), 0.3f);

    const auto store = makeStore();
    // Put into a fresh store and selected as trajectory A, so the order is read back through the
    // store and not only from the record.
    store->setTrajectoryRecord (10, added);
    store->selectTrajectoryA (10, true);
    EXPECT_FLOAT_EQ (store->getOrder(), 0.3f) << "the next build reads it";

    // Adding by hand stops at 32 points, far below the 1024 a record can hold.
    auto full = line (32, false);
    EXPECT_EQ (edited (full, [] (TrajectoryStore& s)
                       { s.addPoint(); })
                   .count,
               32);
}

TEST (TrajectoryEdits, RemovingAPointKeepsTheEndValuesInPlace)
{
    // The three end values differ, so it shows which of them survive. Removing point 0 shifts the
    // positions down but not the marks: point 0 becomes (0.2, 0.2, 0.2) with end 3, and the mark 5
    // drops off the end.
    auto three = makeRecord ({ { 0.1f, 0.1f, 0.1f, 3.0f }, { 0.2f, 0.2f, 0.2f, 4.0f }, { 0.3f, 0.3f, 0.3f, 5.0f } }, false);
    const auto removed = edited (three, [] (TrajectoryStore& s)
                                 { s.removePoint (0); });
    ASSERT_EQ (removed.count, 2);
    EXPECT_EQ (removed.points[0].x, 0.2f);
    EXPECT_EQ (removed.points[1].x, 0.3f);
    EXPECT_EQ (removed.points[0].end, 3.0f);
    EXPECT_EQ (removed.points[1].end, 4.0f);

    // Here the count goes from 5 to 4, so the order has to move from slot 6 to slot 5.
    const auto withOrder = edited (fivePoints (0.3f), [] (TrajectoryStore& s)
                                   { s.removePoint (2); });
    EXPECT_EQ (withOrder.count, 4);
    EXPECT_EQ (withOrder.points[2].x, 0.7f);
    EXPECT_FLOAT_EQ (withOrder.getOrder(), 0.3f) << "the sentinel moves down";

    struct Refused
    {
        const char* name;
        TrajectoryRecord record;
        int index;
    };

    // An index must lie among the live points. Index 33 does, in a record of 40, and is still
    // refused. A record of two points is the smallest, so it loses none.
    const Refused refused[] = {
        { "no selection", fivePoints (0.0f), -1 },
        { "an index at the count", fivePoints (0.0f), 5 },
        { "an index beyond the count", fivePoints (0.0f), 20 },
        { "an index above 32", line (40, false), 33 },
        { "two points", makeRecord ({ xy (0.1f, 0.1f), xy (0.2f, 0.2f) }, false), 0 },
    };

    for (const auto& r : refused)
    {
        const auto after = edited (r.record, [&] (TrajectoryStore& s)
                                   { s.removePoint (r.index); });
        // The whole record is compared, so a refused removal may not touch the slots behind the
        // points either.
        EXPECT_EQ (std::memcmp (&after, &r.record, sizeof (after)), 0) << r.name;
    }

    // A full record: the shift stops at the last slot.
    const auto full = edited (line (1024, false), [] (TrajectoryStore& s)
                              { s.removePoint (0); });
    EXPECT_EQ (full.count, 1023);
    // The old last point is now at index 1022: the shift reaches the end of the array and must not
    // read past it.
    EXPECT_EQ (full.points[1022].x, line (1024, false).points[1023].x);
}

TEST (TrajectoryEdits, MovingAndScalingStopAtTheirLimits)
{
    // The centre is already beyond the right wall. A move by 0.1 would take it to 1.15 and is
    // dropped; a move by -0.1 takes it to 0.95 and goes through, bringing the second point from
    // 1.1 to 1.0.
    auto offside = makeRecord ({ xy (1.0f, 0.5f), xy (1.1f, 0.5f) }, false); // centre x 1.05

    EXPECT_EQ (edited (offside, [] (TrajectoryStore& s)
                       { s.translateTrajectory (10, 0.1f, 0.0f, 0.0f); })
                   .points[0]
                   .x,
               1.0f);
    EXPECT_FLOAT_EQ (edited (offside, [] (TrajectoryStore& s)
                             { s.translateTrajectory (10, -0.1f, 0.0f, 0.0f); })
                         .points[1]
                         .x,
                     1.0f);

    const auto centred = edited (offside, [] (TrajectoryStore& s)
                                 { s.centreTrajectory (10); });
    // Centring takes the centre from 1.05 to 0.5, a move of -0.55 for both points, so their
    // spacing of 0.1 is kept.
    EXPECT_NEAR (centred.points[0].x, 0.45f, 1.0e-6);
    EXPECT_NEAR (centred.points[1].x, 0.55f, 1.0e-6);

    // The centre is at x = 1.2 with the points 0.9 to either side. Doubling would put the first at
    // 3.0 and is refused, so it stays at 2.1; halving leaves them 0.45 from the centre.
    auto far = makeRecord ({ xy (2.1f, 0.5f), xy (0.3f, 0.5f) }, false);
    auto scaleBy = [] (float factor, int axes)
    {
        return [=] (TrajectoryStore& s)
        {
            // The scaling call is given no centre, so the store is made to work it out for this
            // slot first.
            s.computeCentre (10);
            s.scaleTrajectory (10, factor, axes);
        };
    };

    EXPECT_EQ (edited (far, scaleBy (2.0f, 0)).points[0].x, 2.1f) << "x = 2.1 by 2";
    const auto halved = edited (far, scaleBy (0.5f, 0));
    EXPECT_NEAR (halved.points[0].x, 1.2f + 0.45f, 1.0e-6);
    EXPECT_NEAR (halved.points[1].x, 1.2f - 0.45f, 1.0e-6);

    auto square = makeRecord ({ { 0.4f, 0.4f, 0.4f, 0.0f }, { 0.6f, 0.6f, 0.6f, 0.0f } }, false);
    // Axes 0 scales x, y and z together, 1 only x, 2 only z and 3 only y; note that z comes before
    // y. The first point is 0.1 from the centre at 0.5, so doubling moves a scaled component from
    // 0.4 to 0.3.
    const struct
    {
        int axes;
        float x, y, z;
    } axesCases[] = { { 0, 0.3f, 0.3f, 0.3f }, { 1, 0.3f, 0.4f, 0.4f }, { 2, 0.4f, 0.4f, 0.3f }, { 3, 0.4f, 0.3f, 0.4f } };

    for (const auto& c : axesCases)
    {
        const auto r = edited (square, scaleBy (2.0f, c.axes));
        EXPECT_NEAR (r.points[0].x, c.x, 1.0e-6) << "axes " << c.axes;
        EXPECT_NEAR (r.points[0].y, c.y, 1.0e-6) << "axes " << c.axes;
        EXPECT_NEAR (r.points[0].z, c.z, 1.0e-6) << "axes " << c.axes;
    }

    // The first angle turns x towards y about the centre: the offset (0.4, 0) becomes (0, 0.4), so
    // (0.9, 0.5) goes to (0.5, 0.9).
    const auto turned = edited (makeRecord ({ xy (0.9f, 0.5f), xy (0.1f, 0.5f) }, false), [] (TrajectoryStore& s)
                                { s.rotateTrajectory (10, pi / 2.0f, 0.0f); });
    EXPECT_NEAR (turned.points[0].x, 0.5f, 1.0e-6);
    EXPECT_NEAR (turned.points[0].y, 0.9f, 1.0e-6);

    // The second angle tilts y towards z in the same way: the offset of 0.4 in y ends up in z.
    const auto tilted = edited (makeRecord ({ xy (0.5f, 0.9f), xy (0.5f, 0.1f) }, false), [] (TrajectoryStore& s)
                                { s.rotateTrajectory (10, 0.0f, pi / 2.0f); });
    EXPECT_NEAR (tilted.points[0].y, 0.5f, 1.0e-6);
    EXPECT_NEAR (tilted.points[0].z, 0.9f, 1.0e-6);

    const auto store = makeStore();
    store->setTrajectoryRecord (10, makeRecord ({}, false));
    const auto c = store->computeCentre (10);
    EXPECT_EQ (c.x, 0.5f) << "a record without points has the room's centre";
    EXPECT_EQ (c.z, 0.5f);
}

TEST (TrajectoryEdits, APointMovesOnlyAmongTheLivePointsOfTrajectoryA)
{
    const auto moved = edited (fivePoints (0.3f), [] (TrajectoryStore& s)
                               {
        // Point 1 is used because it has an end mark, which must outlive the new position.
        s.setPointPosition (1, 0.7f, 0.8f, 0.9f);
        s.setPointPosition (5, 0.1f, 0.1f, 0.1f); // the closing slot
        s.setPointPosition (6, 0.1f, 0.1f, 0.1f); // the order sentinel
        s.setPointPosition (-1, 0.1f, 0.1f, 0.1f);
        s.setClosed (true); });

    // The expected record is built by hand rather than by the store. As the comparison is of
    // bytes, the closed flag has to be exactly 1, not just non-zero.
    const auto expected = []()
    {
        auto r = fivePoints (0.3f);
        r.points[1] = { 0.7f, 0.8f, 0.9f, 1.0f };
        r.closed = 1;
        return r;
    }();

    EXPECT_EQ (std::memcmp (&moved, &expected, sizeof (TrajectoryRecord)), 0) << "the end mark stays, nothing beyond the points changes";
    EXPECT_FLOAT_EQ (moved.getOrder(), 0.3f);
}

TEST (TrajectoryEdits, CurveAGoesIntoItsSlot)
{
    // A new store has slot 1, the circle, as trajectory A, so that is the slot the finished curve
    // overwrites. Its 199 points become 1024.
    const auto store = makeStore();
    store->storeCurveAInSlot();
    const auto& r = store->getTrajectoryRecord (1);
    EXPECT_EQ (r.count, 1024);
    EXPECT_TRUE (r.isClosed());
    EXPECT_EQ (std::memcmp (r.points, store->getCurveA(), sizeof (r.points)), 0);

    TrajectoryPoint drawn[3] = { xy (0.2f, 0.2f), xy (0.8f, 0.2f), xy (0.5f, 0.8f) };
    // A drawn trajectory goes into slot 0 and is made trajectory B, which was slot 2 until now;
    // curve B is rebuilt at once.
    store->storeDrawnTrajectory (drawn, 3, true);
    EXPECT_EQ (store->getTrajectoryB(), 0);
    EXPECT_EQ (store->getTrajectoryRecord (0).count, 3);
    EXPECT_TRUE (store->getTrajectoryRecord (0).isClosed());
    EXPECT_EQ (store->getCurveB()[0].x, 0.2f);
    EXPECT_EQ (store->getCurveB()[1023].x, 0.2f) << "closed";

    // The earlier drawing must still be there afterwards, so an empty stroke cannot wipe out the
    // slot.
    store->storeDrawnTrajectory (drawn, 0, false);
    EXPECT_EQ (store->getTrajectoryRecord (0).count, 3) << "no points, no change";
}

TEST (TrajectoryEdits, SlotsCopyAndMoveWithTheirNames)
{
    const auto store = makeStore();
    // Moving takes the slot out and puts it back in at the target: slots 2 to 4 each go down by
    // one and the circle lands in slot 4. The reverse move restores the order.
    EXPECT_TRUE (store->moveTrajectory (1, 4));
    const char* const moved[] = { "User", "Square", "Star", "Spiral", "Circle", "Central Point" };

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (store->getTrajectoryName (i), moved[i]);

    EXPECT_EQ (store->getTrajectoryRecord (4).count, 199);
    EXPECT_TRUE (store->moveTrajectory (4, 1));
    EXPECT_EQ (store->getTrajectoryName (1), "Circle");

    EXPECT_TRUE (store->copyTrajectory (4, 20));
    EXPECT_EQ (store->getTrajectoryName (20), "Spiral");
    EXPECT_EQ (store->getTrajectoryRecord (20).count, 1000);

    // Slots run from 0 to 31, so 32 and -1 are the nearest numbers outside.
    EXPECT_FALSE (store->copyTrajectory (4, 32));
    EXPECT_FALSE (store->moveTrajectory (-1, 3));

    const auto other = makeStore();
    // A speed is set before the copy, so it would show if the slots brought the other store's
    // player settings along.
    other->setSpeed (0.5f);
    other->copyFrom (*store);
    EXPECT_EQ (other->getTrajectoryName (20), "Spiral");
    EXPECT_EQ (other->getSpeed(), 0.5f) << "the player stays";
}

TEST (TrajectoryFiles, TheSquareIsWrittenAsItsDocument)
{
    const auto store = makeStore();
    const auto root = juce::parseXML (store->trajectoryToText (2));
    ASSERT_NE (root, nullptr);

    EXPECT_EQ (root->getTagName(), "Trajectory");
    EXPECT_EQ (root->getStringAttribute ("name"), "Square");
    EXPECT_EQ (root->getStringAttribute ("closed"), "true");
    EXPECT_EQ (root->getDoubleAttribute ("order", -1.0), 0.0);
    ASSERT_EQ (root->getNumChildElements(), 5);
    EXPECT_EQ (root->getChildElement (0)->getTagName(), "P");
    // Files hold coordinates from -1 to 1 about the room's centre, as twice the distance from 0.5:
    // x = 0.5 is written as 0 and y = 0.9 as 0.8. The default of -9 cannot be mistaken for a
    // written value, so a missing attribute fails.
    EXPECT_EQ (root->getChildElement (0)->getDoubleAttribute ("x", -9.0), 0.0);
    EXPECT_NEAR (root->getChildElement (0)->getDoubleAttribute ("y"), 0.8, 1.0e-6);
    EXPECT_EQ (root->getChildElement (0)->getDoubleAttribute ("end", -9.0), 0.0);

    EXPECT_TRUE (store->trajectoryToText (1).startsWith ("<?xml"));
    EXPECT_EQ (juce::parseXML (store->trajectoryToText (4))->getDoubleAttribute ("order", -1.0), 0.0) << "over 64 points";
    // A slot outside the store gives empty text.
    EXPECT_EQ (store->trajectoryToText (32), "");
}

TEST (TrajectoryFiles, ATrajectoryGoesThroughFilesAndTextAndBack)
{
    struct Case
    {
        const char* name;
        TrajectoryRecord record;
        float order;
    };

    const Case cases[] = {
        { "open, two points", line (2, false), 0.0f },
        { "closed, smooth", line (7, true), 0.25f },
        { "64 points, negative order", line (64, false), -0.5f },
        { "1024 points", line (1024, true), 0.0f },
    };

    for (const auto& c : cases)
    {
        auto r = c.record;
        // Set on the finished copy, because where the order is kept depends on the count.
        r.setOrder (c.order);

        ScratchFolder scratch;
        const auto source = makeStore();
        source->setTrajectoryRecord (10, r);
        // The name includes a letter outside ASCII, given as UTF-8 bytes, to show that the
        // encoding holds in both directions.
        source->setTrajectoryName (10, juce::String::fromUTF8 ("Tr\xc3\xa8s ") + c.name);
        const auto file = scratch.file ("trajectory.xml");
        ASSERT_TRUE (source->saveTrajectory (file, 10)) << c.name;

        for (const bool fromFile : { true, false })
        {
            const auto target = makeStore();
            // Read into a different slot of a new store, so what is found there can only have come
            // from the document.
            ASSERT_TRUE (fromFile ? target->loadTrajectory (file, 3) : target->loadTrajectoryFromText (source->trajectoryToText (10), 3)) << c.name;
            const auto& read = target->getTrajectoryRecord (3);

            EXPECT_EQ (target->getTrajectoryName (3), source->getTrajectoryName (10)) << c.name;
            EXPECT_EQ (read.isClosed(), r.isClosed()) << c.name;
            EXPECT_FLOAT_EQ (read.getOrder(), c.order) << c.name;
            ASSERT_EQ (read.count, r.count) << c.name;

            for (int i = 0; i < r.count; ++i)
            {
                // Compared exactly: the change to file coordinates and the text form may not lose
                // a bit of any value.
                ASSERT_EQ (read.points[i].x, r.points[i].x) << c.name << " point " << i;
                ASSERT_EQ (read.points[i].y, r.points[i].y) << c.name << " point " << i;
                ASSERT_EQ (read.points[i].z, r.points[i].z) << c.name << " point " << i;
                ASSERT_EQ (read.points[i].end, r.points[i].end) << c.name << " point " << i;
            }
        }
    }

    // The first path lies in a folder that does not exist; the second is in the temporary folder
    // but names a slot that does not exist. Either must be reported as a failure.
    EXPECT_FALSE (makeStore()->saveTrajectory (juce::File ("/proc/no/such/place.xml"), 1));
    EXPECT_FALSE (makeStore()->saveTrajectory (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("x.xml"), 32));
}

TEST (TrajectoryFiles, DocumentsReadAsTheirFormSays)
{
    struct Case
    {
        const char* name;
        juce::String text;
        int count;
        bool closed;
        float order, firstX, firstZ;
    };

    // Expected positions are in room coordinates, half the file's value plus 0.5: -1 gives 0, 0.5
    // gives 0.75 and 0.2 gives 0.6. A missing or non-finite coordinate counts as 0, the centre.
    // Orders are held to -1..1 and one that is not a number becomes 0. A missing closed attribute
    // means closed, while "no" means open. Points after the first 1024 are dropped.
    const Case cases[] = {
        { "no closed attribute: closed", trajectoryText ("<P x=\"0\" y=\"0\" z=\"0\"/>", "name=\"a\""), 1, true, 0.0f, 0.5f, 0.5f },
        { "closed false", trajectoryText ("<P x=\"-1\" z=\"1\"/><P/>"), 2, false, 0.0f, 0.0f, 1.0f },
        { "a P without z", trajectoryText ("<P x=\"1\" y=\"1\"/>"), 1, false, 0.0f, 1.0f, 0.5f },
        { "any child is a point", trajectoryText ("<Q x=\"0.5\"/><P/>"), 2, false, 0.0f, 0.75f, 0.5f },
        { "an order beyond 1", trajectoryText ("<P/>", "closed=\"no\" order=\"5\""), 1, false, 1.0f, 0.5f, 0.5f },
        { "an order below -1", trajectoryText ("<P/>", "order=\"-3\""), 1, true, -1.0f, 0.5f, 0.5f },
        { "numbers that are not", trajectoryText ("<P x=\"nan\" z=\"1e999\" end=\"inf\"/>", "order=\"nan\""), 1, true, 0.0f, 0.5f, 0.5f },
        { "2000 points", trajectoryText (repeated ("<P x=\"0.2\"/>", 2000)), 1024, false, 0.0f, 0.6f, 0.5f },
    };

    for (const auto& c : cases)
    {
        const auto store = makeStore();
        ASSERT_TRUE (store->loadTrajectoryFromText (c.text, 7)) << c.name;
        const auto& r = store->getTrajectoryRecord (7);
        EXPECT_EQ (r.count, c.count) << c.name;
        EXPECT_EQ (r.isClosed(), c.closed) << c.name;
        EXPECT_FLOAT_EQ (store->getTrajectoryRecord (7).getOrder(), c.order) << c.name;
        EXPECT_FLOAT_EQ (r.points[0].x, c.firstX) << c.name;
        EXPECT_FLOAT_EQ (r.points[0].z, c.firstZ) << c.name;
        // An end value of "inf" must not reach the record either.
        EXPECT_TRUE (std::isfinite (r.points[0].end)) << c.name;
    }

    const auto store = makeStore();
    ASSERT_TRUE (store->loadTrajectoryFromText (trajectoryText ("<P/>", "closed=\"false\""), 7));
    EXPECT_EQ (store->getTrajectoryName (7), "") << "no name";
    EXPECT_EQ (store->getTrajectoryRecord (7).points[5].x, 0.0f) << "slots beyond the points keep their contents";
    EXPECT_EQ (TrajectoryStore::getTrajectoryNameFromText (trajectoryText ("<P/>")), "t");
    // The name is read only from a Trajectory root, so another kind of document gives none
    // although it has the attribute.
    EXPECT_EQ (TrajectoryStore::getTrajectoryNameFromText ("<SpeakerSet name=\"t\"/>"), "");
}

TEST (TrajectoryFiles, WhatIsNotATrajectoryChangesNothing)
{
    // Starts from a list of damaged documents derived from a good one and adds three that are well
    // formed but have the wrong root, the wrong case or no points.
    auto bad = hostileDocuments (trajectoryText ("<P x=\"0.5\"/><P/>"), "Trajectory", "P");
    bad.push_back ({ "another root", "<SpeakerSet name=\"x\"><P/></SpeakerSet>" });
    bad.push_back ({ "lower case", "<trajectory name=\"x\"><P/></trajectory>" });
    bad.push_back ({ "no points", trajectoryText ({}) });

    for (const auto& doc : bad)
    {
        const auto store = makeStore();
        // Taken before both attempts and compared after them, so a load that fails halfway may not
        // leave a partly changed slot, whether it came from text or from a file.
        const Slots before (*store);

        EXPECT_FALSE (store->loadTrajectoryFromText (doc.text, 7)) << doc.name;

        ScratchFolder scratch;
        const auto file = scratch.file ("bad.xml");
        file.replaceWithText (doc.text);
        EXPECT_FALSE (store->loadTrajectory (file, 7)) << doc.name;
        EXPECT_TRUE (Slots (*store) == before) << doc.name;
    }

    // The document is good this time, so only the slot number can be the reason for the refusal.
    const auto store = makeStore();
    EXPECT_FALSE (store->loadTrajectoryFromText (trajectoryText ("<P/>"), 32));
    EXPECT_FALSE (store->loadTrajectoryFromText (trajectoryText ("<P/>"), -1));
}
