/*
 * Checks the slot store behind the layout editors: which slot a channel count picks, what the
 * built-in slots hold, and how moving, resizing, transforming and copying change them. Each test
 * builds its own BuiltInStore, so the edits of one test cannot reach another. Tests usually put a
 * small known layout into a slot with putLayout, call one store operation and read the slot back
 * through getLayout. Two states run side by side in these tests, the 32 slots and currentLayout,
 * and a channel count decides which slots selectLayout accepts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "SpatialTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
std::vector<int> usableSlots (const juce::Array<bool>& flags)
{
    std::vector<int> slots;

    for (int i = 0; i < flags.size(); ++i)
        if (flags[i])
            slots.push_back (i);

    return slots;
}

// The listed slots come first and then from..to with both ends included, so slotRange ({ 0, 1, 6
// }, 7, 31) has 3 + 25 = 28 entries. The comparison with usableSlots depends on the order, so the
// arguments must be ascending.
std::vector<int> slotRange (std::initializer_list<int> first, int from, int to)
{
    std::vector<int> slots (first);

    for (int i = from; i <= to; ++i)
        slots.push_back (i);

    return slots;
}

/** The x of each slot's first speaker: a fingerprint of the slots' order. */
std::vector<float> firstXs (const LayoutStore& store)
{
    std::vector<float> xs;

    for (int i = 0; i < LayoutStore::numSlots; ++i)
        xs.push_back (store.getLayout (i).speakers[0].x);

    return xs;
}

/** Gives slot i a first speaker at x = i / 100 and the name "s<i>". */
void markSlots (LayoutStore& store)
{
    // Position and name both carry the slot number, so a test can tell whether the two travel
    // together when slots are moved, swapped or copied.
    for (int i = 0; i < LayoutStore::numSlots; ++i)
    {
        putLayout (store, i, makeLayout ({ { (float) i / 100.0f, 0.5f, 0.5f } }));
        store.setLayoutName (i, "s" + juce::String (i));
    }
}
} // namespace

TEST (LayoutStore, AFreshStoreWithoutFilesPlaysFrontStereo)
{
    BuiltInStore fixture;
    const auto& store = fixture.store;

    EXPECT_EQ (store.getNumChannels(), 2);
    EXPECT_EQ (store.getCurrentIndex(), 1);
    EXPECT_EQ (store.getLayoutName (1), "Front Stereo");
    // A byte comparison covers names, weights and the unused speakers as well, so the current
    // layout has to be a full copy of slot 1.
    EXPECT_EQ (std::memcmp (&store.currentLayout, &store.getLayout (1), sizeof (SpeakerLayout)), 0);
    // Two channels admit the slots with one or two speakers: slot 0, slots 1 and 6, and the
    // "empty" slots 7 to 31. Slots 2 to 5 need 4, 5, 8 and 8 channels and are left out.
    EXPECT_EQ (usableSlots (store.getUsableLayouts()), slotRange ({ 0, 1, 6 }, 7, 31));
}

TEST (LayoutStore, TheBestLayoutIsAnExactFitElseTheLargestBelow)
{
    BuiltInStore fixture;

    // Built-in counts by slot: 1, 2, 4, 5, 8, 8, 2, then 2 for every "empty" slot.
    const std::pair<int, int> cases[] = { { 3, 1 }, { 6, 3 }, { 0, 0 }, { 2, 1 }, { 8, 4 }, { 64, 4 }, { 1, 0 }, { 4, 2 } };

    // Three channels match no slot, so the largest count below, 2, wins, and slot 1 comes before
    // slots 6 and 7 with the same count. Likewise 64 channels give slot 4 and not slot 5, both of
    // 8 speakers. No slot fits 0 channels, and the answer falls back to slot 0.
    for (const auto& [channels, slot] : cases)
        EXPECT_EQ (fixture.store.findBestLayout (channels), slot) << channels << " channels";
}

TEST (LayoutStore, TheBuiltInBankHoldsItsLayouts)
{
    BuiltInStore fixture;
    const auto& store = fixture.store;

    const char* const slotNames[] = { "Mono", "Front Stereo", "Quadraphonic", "5 Channels", "Octophonic", "Centred Octo", "Stereo" };
    const int counts[] = { 1, 2, 4, 5, 8, 8, 2 };

    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ (store.getLayoutName (i), slotNames[i]);
        EXPECT_EQ (store.getSpeakerCount (i), counts[i]) << slotNames[i];
    }

    // An "empty" slot is not without speakers: it holds the bytes of Front Stereo under another
    // name, which is why it counts as a layout of two speakers elsewhere.
    for (int i = 7; i < 32; ++i)
    {
        EXPECT_EQ (store.getLayoutName (i), "empty");
        EXPECT_EQ (std::memcmp (&store.getLayout (i), &store.getLayout (1), sizeof (SpeakerLayout)), 0) << "slot " << i;
    }

    struct Row
    {
        int slot, speaker;
        const char* name;
        float x, y;
    };

    // A speaker an eighth of a turn from the front on the circle of radius 0.4 has both
    // coordinates at 0.5 + 0.4 * 0.7071 = 0.7828.
    const float diagonal = 0.5f + 0.4f * std::sqrt (0.5f);
    const Row rows[] = {
        { 0, 0, "Center", 0.5f, 0.5f },
        { 1, 0, "Left", 0.145f, 0.85f },
        { 1, 1, "Right", 0.85f, 0.85f },
        { 2, 2, "Left Surround", 0.1875f, 0.1875f },
        { 2, 3, "Right Surround", 0.8125f, 0.1875f },
        { 3, 0, "Left", 0.28125f, 0.8875f },
        { 3, 3, "Right Surround", 0.9125f, 0.2875f },
        { 3, 4, "Center", 0.5f, 0.941875f },
        { 4, 0, "1", 0.33125f, 0.90625f },
        { 4, 5, "6", 0.90625f, 0.33125f },
        { 4, 7, "8", 0.66875f, 0.09375f },
        // On the circle from the front centre, clockwise seen from above.
        { 5, 0, "1", 0.5f, 0.9f },
        { 5, 1, "2", diagonal, diagonal },
        { 5, 2, "3", 0.9f, 0.5f },
        { 5, 4, "5", 0.5f, 0.1f },
        { 5, 6, "7", 0.1f, 0.5f },
        { 6, 0, "Left", 0.1f, 0.5f },
        { 6, 1, "Right", 0.9f, 0.5f },
    };

    for (const auto& r : rows)
    {
        const auto& s = store.getLayout (r.slot).speakers[r.speaker];
        EXPECT_EQ (s.getName(), r.name) << "slot " << r.slot << " speaker " << r.speaker;
        // Positions may come from sines and cosines and get a tolerance; height, weight and the
        // off flag are plain constants and must match exactly.
        EXPECT_NEAR (s.x, r.x, 1.0e-6) << "slot " << r.slot << " speaker " << r.speaker;
        EXPECT_NEAR (s.y, r.y, 1.0e-6) << "slot " << r.slot << " speaker " << r.speaker;
        EXPECT_EQ (s.z, 0.5f);
        EXPECT_EQ (s.weight, 1.0f);
        EXPECT_EQ (s.off, 0.0f);
    }
}

TEST (LayoutStore, OtherCountsGoOnACircleNamedByTheirCount)
{
    BuiltInStore fixture;
    auto& store = fixture.store;
    store.makeDefaultLayout (9, 3);

    EXPECT_EQ (store.getLayoutName (9), "3 Channels");
    ASSERT_EQ (store.getSpeakerCount (9), 3);

    const auto& layout = store.getLayout (9);
    // The three speakers stand 120 degrees apart, starting at the front and going clockwise. For
    // the second, x = 0.5 + 0.4 * sin 120° = 0.846 and y = 0.5 + 0.4 * cos 120° = 0.3.
    const float expected[3][2] = { { 0.5f, 0.9f }, { 0.5f + 0.4f * std::sqrt (0.75f), 0.3f }, { 0.5f - 0.4f * std::sqrt (0.75f), 0.3f } };

    for (int k = 0; k < 3; ++k)
    {
        EXPECT_EQ (layout.speakers[k].getName(), juce::String (k + 1));
        EXPECT_NEAR (layout.speakers[k].x, expected[k][0], 1.0e-6);
        EXPECT_NEAR (layout.speakers[k].y, expected[k][1], 1.0e-6);
    }

    // The count is limited to 64 before the name is made, so the name says 64 and not 100.
    store.makeDefaultLayout (9, 100);
    EXPECT_EQ (store.getSpeakerCount (9), 64);
    EXPECT_EQ (store.getLayoutName (9), "64 Channels");
}

TEST (LayoutStore, ChannelCountsChooseAndLimitTheCurrentLayout)
{
    BuiltInStore fixture;
    auto& store = fixture.store;

    // Setting the count also selects the best layout and returns that slot as a parameter value.
    // Six channels find no exact fit, so slot 3 with its 5 speakers is chosen.
    EXPECT_FLOAT_EQ (store.setNumChannels (6), stepIndexToValue (3, 32));
    EXPECT_EQ (store.getCurrentIndex(), 3);
    EXPECT_EQ (store.currentLayout.count, 5);

    // A refusal leaves the index where it was, so a caller can ignore the result without losing
    // the current layout.
    EXPECT_FALSE (store.selectLayout (4)) << "8 speakers for 6 channels";
    EXPECT_EQ (store.getCurrentIndex(), 3);
    EXPECT_TRUE (store.exceedsChannels (4));

    EXPECT_TRUE (store.selectLayout (2));
    EXPECT_EQ (store.currentLayout.count, 4);

    // setCurrentLayout skips the channel check that selectLayout makes, so the same slot 4 that
    // was refused above becomes current here.
    store.setCurrentLayout (4);
    EXPECT_EQ (store.currentLayout.count, 8) << "without a check";

    EXPECT_FALSE (store.selectLayout (32));
    EXPECT_FALSE (store.selectLayout (-1));
    EXPECT_EQ (store.getSpeakerCount (32), 0);

    store.setNumChannels (1000);
    EXPECT_EQ (store.getNumChannels(), 64);
}

TEST (LayoutStore, MovingASlotShiftsTheOnesBetween)
{
    BuiltInStore fixture;
    auto& store = fixture.store;
    markSlots (store);

    // The layout of slot 2 lands in slot 5, and those of slots 3, 4 and 5 each move down by one.
    // Slots outside 2..5 are not touched, as slot 6 shows.
    store.moveLayout (2, 5);
    const int orderAfterMove[] = { 0, 1, 3, 4, 5, 2, 6 };

    for (int i = 0; i < 7; ++i)
    {
        EXPECT_FLOAT_EQ (store.getLayout (i).speakers[0].x, (float) orderAfterMove[i] / 100.0f) << "slot " << i;
        EXPECT_EQ (store.getLayoutName (i), "s" + juce::String (orderAfterMove[i]));
    }

    // Moving in the other direction is the exact inverse, which all 32 slots confirm.
    store.moveLayout (5, 2);
    for (int i = 0; i < 32; ++i)
    {
        EXPECT_FLOAT_EQ (store.getLayout (i).speakers[0].x, (float) i / 100.0f) << "moved back, slot " << i;
        EXPECT_EQ (store.getLayoutName (i), "s" + juce::String (i));
    }

    store.swapLayouts (0, 31);
    EXPECT_FLOAT_EQ (store.getLayout (0).speakers[0].x, 0.31f);
    EXPECT_EQ (store.getLayoutName (31), "s0");

    // The first argument is the source: slot 3 overwrites slot 4, name included, and keeps its own
    // layout.
    store.copyLayout (3, 4);
    EXPECT_FLOAT_EQ (store.getLayout (4).speakers[0].x, 0.03f);
    EXPECT_EQ (store.getLayoutName (4), "s3");

    // The fingerprint is taken after the swap and the copy, since the slots are no longer in their
    // first order. Each call below pairs one valid slot with one outside the range, so a check of
    // a single argument would not be enough.
    const auto expected = firstXs (store);
    store.moveLayout (0, 32);
    store.copyLayout (-1, 2);
    store.swapLayouts (1, 40);
    EXPECT_EQ (firstXs (store), expected) << "slots outside 0..31 change nothing";
}

TEST (LayoutStore, ChangingTheSpeakerCountAddsDropsOrRebuilds)
{
    BuiltInStore fixture;
    auto& store = fixture.store;

    // Going from 2 to 4 is more than one step, so the slot is rebuilt as the built-in layout for 4
    // speakers and takes its name.
    store.setSpeakerCount (6, 4);
    EXPECT_EQ (store.getLayoutName (6), "Quadraphonic");
    EXPECT_EQ (store.getSpeakerCount (6), 4);
    EXPECT_FLOAT_EQ (store.getLayout (6).speakers[0].x, 0.1875f);

    // The record holds three speakers but its count says two, so the third lies unused behind the
    // end with height 0.9 and weight 3. Growing by one brings that record into use: x, y and
    // weight are reset to 0.5, 0.5 and 1, while height and name are kept.
    auto record = makeLayout ({ { 0.1f, 0.2f, 0.3f }, { 0.4f, 0.5f, 0.6f }, { 0.7f, 0.8f, 0.9f, 0.0f, 3.0f } });
    record.count = 2;
    putLayout (store, 7, record);
    store.setSpeakerCount (7, 3);

    const auto& grown = store.getLayout (7);
    EXPECT_EQ (grown.count, 3);
    EXPECT_EQ (store.getLayoutName (7), "empty") << "kept";
    EXPECT_FLOAT_EQ (grown.speakers[0].x, 0.1f);
    EXPECT_FLOAT_EQ (grown.speakers[1].y, 0.5f);
    EXPECT_EQ (grown.speakers[2].x, 0.5f);
    EXPECT_EQ (grown.speakers[2].y, 0.5f);
    EXPECT_EQ (grown.speakers[2].weight, 1.0f);
    EXPECT_FLOAT_EQ (grown.speakers[2].z, 0.9f) << "the record's height stays";
    EXPECT_EQ (grown.speakers[2].getName(), "3") << "the record's name stays";

    // One step down drops the last speaker and leaves the others in place, where a rebuild would
    // have moved them.
    store.setSpeakerCount (7, 2);
    EXPECT_EQ (store.getSpeakerCount (7), 2);
    EXPECT_FLOAT_EQ (store.getLayout (7).speakers[1].y, 0.5f);

    store.setSpeakerCount (7, 0);
    EXPECT_EQ (store.getSpeakerCount (7), 1) << "held to 1";
}

TEST (LayoutStore, ScalingRefusesAnEnlargementOutsideTheLimits)
{
    BuiltInStore fixture;
    auto& store = fixture.store;

    struct Case
    {
        const char* name;
        float outerX, factor;
        int axes;
        bool scales;
    };

    // The outer speaker at 1.2 ends at (1.2 - 0.5) * 2 + 0.5 = 1.9, which is accepted; -1.5 would
    // end at -3.5 and 2.1 at 3.7, and both are refused. The same -1.5 may shrink by 0.5, to -0.5,
    // so a layout that is already too wide can still be brought back.
    const Case cases[] = {
        { "x = 1.2 by 2", 1.2f, 2.0f, 0, true },
        { "x = -1.5 by 2", -1.5f, 2.0f, 0, false },
        { "x = 2.1 by 2", 2.1f, 2.0f, 0, false },
        { "x = -1.5 by 0.5", -1.5f, 0.5f, 0, true },
        { "x only", 0.9f, 2.0f, 1, true },
        { "z only", 0.9f, 2.0f, 2, true },
        { "y only", 0.9f, 2.0f, 3, true },
    };

    for (const auto& c : cases)
    {
        // Centroid (0.5, 0.5, 0.5) when the outer speaker mirrors the inner one.
        putLayout (store, 9, makeLayout ({ { c.outerX, 0.7f, 0.6f }, { 1.0f - c.outerX, 0.3f, 0.4f } }));
        store.scaleLayout (9, c.factor, c.axes);
        const auto& s = store.getLayout (9).speakers[0];

        // A refused scaling is expected as factor 1, which turns the formula below into the
        // unchanged coordinate.
        const auto f = c.scales ? c.factor : 1.0f;
        // The axis codes are 0 for all three, 1 for x, 2 for z and 3 for y, so they do not follow
        // the order x, y, z.
        const auto scaled = [&] (int axis, float v)
        { return c.axes == 0 || c.axes == axis ? (v - 0.5f) * f + 0.5f : v; };
        EXPECT_NEAR (s.x, scaled (1, c.outerX), 1.0e-6) << c.name;
        EXPECT_NEAR (s.y, scaled (3, 0.7f), 1.0e-6) << c.name;
        EXPECT_NEAR (s.z, scaled (2, 0.6f), 1.0e-6) << c.name;
    }
}

TEST (LayoutStore, TranslatingStopsAtTheRoomAndRotatingTurnsAboutTheCentroid)
{
    BuiltInStore fixture;
    auto& store = fixture.store;

    // Both speakers start beyond the room's edge at x = 1. A move further out is dropped, but the
    // move by -0.2 back inwards is applied and gives 0.9.
    putLayout (store, 9, makeLayout ({ { 1.1f, 0.5f, 0.5f }, { 1.1f, 0.7f, 0.5f } }));
    store.translateLayout (9, 0.1f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ (store.getLayout (9).speakers[0].x, 1.1f) << "beyond the room in the direction of the move";

    store.translateLayout (9, -0.2f, 0.1f, 0.0f);
    EXPECT_FLOAT_EQ (store.getLayout (9).speakers[0].x, 0.9f);
    EXPECT_FLOAT_EQ (store.getLayout (9).speakers[1].y, 0.8f);

    store.centreLayout (9);
    const auto c = store.computeCentroid (9);
    EXPECT_NEAR (c.x, 0.5f, 1.0e-6);
    EXPECT_NEAR (c.y, 0.5f, 1.0e-6);
    EXPECT_NEAR (c.z, 0.5f, 1.0e-6);

    // "Stereo", centred on the room: a quarter turn in the x–y plane takes
    // Right to the front, then one in the y–z plane takes the front to the top.
    store.rotateLayout (6, juce::MathConstants<float>::halfPi, 0.0f);
    // A reference into the slot, so it reads the new position after the second rotation too. The
    // order matters: the first turn gives Right an offset in y, without which a turn in the y–z
    // plane would leave it in place.
    const auto& right = store.getLayout (6).speakers[1];
    EXPECT_NEAR (right.x, 0.5f, 1.0e-6);
    EXPECT_NEAR (right.y, 0.9f, 1.0e-6);

    store.rotateLayout (6, 0.0f, juce::MathConstants<float>::halfPi);
    EXPECT_NEAR (right.y, 0.5f, 1.0e-6);
    EXPECT_NEAR (right.z, 0.9f, 1.0e-6);

    putLayout (store, 10, makeLayout ({}));
    const auto empty = store.computeCentroid (10);
    EXPECT_EQ (empty.x, 0.5f) << "a layout without speakers has the room's centre";
}

TEST (LayoutStore, StoredRecordsAreHeldToTheirLimits)
{
    BuiltInStore fixture;
    auto& store = fixture.store;

    auto record = makeLayout ({ { 0.1f, 0.1f, 0.1f, 1.0f }, { 0.2f, 0.2f, 0.2f, 1.0f } });
    // Fills the name to its last byte with no terminating zero; reading it back must stop at 31
    // characters and not run on into the fields behind.
    std::memset (record.speakers[1].name, 'x', sizeof (record.speakers[1].name));
    record.count = 1000;
    store.setLayoutData (9, &record, false);

    const auto& wide = store.getLayout (9);
    EXPECT_EQ (wide.count, 64);
    EXPECT_EQ (wide.speakers[0].off, 0.0f) << "every speaker in use sounds";
    EXPECT_EQ (wide.speakers[1].getName(), juce::String::repeatedString ("x", 31));

    record.count = -5;
    store.setLayoutData (9, &record, false);
    EXPECT_EQ (store.getSpeakerCount (9), 0);

    // A narrow record fills the count and 32 speakers; the rest stays.
    auto narrow = makeLayout ({ { 0.3f, 0.3f, 0.3f } });
    narrow.speakers[40].x = 0.77f;
    // All 64 speakers are set first so that speaker 40 has a position to keep. The narrow record
    // carries 0.77 there, beyond its 32 speakers, and that value must not arrive.
    store.makeDefaultLayout (10, 64);
    const auto before = store.getLayout (10).speakers[40].x;
    store.setLayoutData (10, &narrow, true);
    EXPECT_EQ (store.getSpeakerCount (10), 1);
    EXPECT_FLOAT_EQ (store.getLayout (10).speakers[0].x, 0.3f);
    EXPECT_EQ (store.getLayout (10).speakers[40].x, before);
}

TEST (LayoutStore, TheCurrentLayoutGoesIntoSlotsAndStoresCopySlots)
{
    BuiltInStore fixture;
    auto& store = fixture.store;
    // Uses the unchecked call because the store still has two channels, for which selectLayout
    // would refuse five speakers.
    store.setCurrentLayout (3);

    EXPECT_TRUE (store.storeCurrentAs ("Mine", 12));
    EXPECT_EQ (store.getLayoutName (12), "Mine");
    EXPECT_EQ (store.getSpeakerCount (12), 5);
    EXPECT_FALSE (store.storeCurrentAs ("Nowhere", 32));

    // The user layout has a fixed place: it overwrites slot 0, is named "User" and becomes the
    // selected slot.
    store.storeCurrentAsUser();
    EXPECT_EQ (store.getCurrentIndex(), 0);
    EXPECT_EQ (store.getLayoutName (0), "User");
    EXPECT_EQ (store.getSpeakerCount (0), 5);

    BuiltInStore other;
    // Eight channels select slot 4, so both the count and the index differ from those of the
    // source store and would show it if copyFrom carried them over.
    other.store.setNumChannels (8);
    other.store.copyFrom (store);
    EXPECT_EQ (other.store.getLayoutName (12), "Mine");
    EXPECT_EQ (other.store.getSpeakerCount (0), 5);
    EXPECT_EQ (other.store.getNumChannels(), 8) << "the channel count is the store's own";
    EXPECT_EQ (other.store.getCurrentIndex(), 4);
}
