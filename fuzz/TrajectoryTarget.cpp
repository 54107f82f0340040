// The trajectory documents, read from text into a store of the built-in
// shapes. The first byte of an input chooses the slot (byte % 32), the rest
// is the text (loadTrajectoryFromText).
//
// After every input:
// - a refused text changes nothing;
// - a taken one changes its slot alone, to 1..1024 points with finite
//   coordinates and end marks, closed or open, of an order within −1..1;
// - the trajectory plays: its curve, and the points and directions of a
//   player running along it, are finite;
// - what the store writes reads back into a second store as the same
//   trajectory and name.

#include <cstring>

#include "FuzzTarget.h"
#include "trajectories/TrajectoryStore.h"
#include "xml/SpatialXml.h"

namespace
{
constexpr int headerBytes = 1;

bool sameSlot (const TrajectoryStore& a, const TrajectoryStore& b, int slot)
{
    return std::memcmp (&a.getTrajectoryRecord (slot), &b.getTrajectoryRecord (slot), sizeof (TrajectoryRecord)) == 0
           && a.getTrajectoryName (slot) == b.getTrajectoryName (slot);
}

bool finitePoint (const TrajectoryPoint& p)
{
    return std::isfinite (p.x) && std::isfinite (p.y) && std::isfinite (p.z) && std::isfinite (p.end);
}

/** The same points in use, closed flag and order, but for the rounding of text. */
bool sameTrajectory (const TrajectoryStore& a, const TrajectoryStore& b, int slot)
{
    const auto& x = a.getTrajectoryRecord (slot);
    const auto& y = b.getTrajectoryRecord (slot);

    if (x.count != y.count || x.closed != y.closed || x.getOrder() != y.getOrder() || a.getTrajectoryName (slot) != b.getTrajectoryName (slot))
        return false;

    for (int i = 0; i < x.getCount(); ++i)
    {
        const auto &p = x.points[i], &q = y.points[i];

        if (! (fuzzNear (p.x, q.x) && fuzzNear (p.y, q.y) && fuzzNear (p.z, q.z) && p.end == q.end))
            return false;
    }

    return true;
}

class TrajectoryTarget : public FuzzTarget
{
public:
    TrajectoryTarget()
    {
        // The built-in shapes (the empty ones hold no points to write).
        for (int slot = 0; slot < TrajectoryStore::numSlots; ++slot)
            if (store.getTrajectoryRecord (slot).count > 0)
                requireSound (slot);
    }

    void writeSeeds (FuzzSeeds& seeds) override;
    void run (const uint8_t* data, size_t size) override;

private:
    void requireSound (int slot);
    void requirePlaysFinite (const TrajectoryRecord& record);

    TrajectoryStore pristine, store, mirror, player;
    int touchedSlot = -1;
};

void TrajectoryTarget::requireSound (int slot)
{
    const auto& r = store.getTrajectoryRecord (slot);
    fuzzRequire (r.count >= 1 && r.count <= TrajectoryRecord::maxPoints, "a trajectory holds 1..1024 points");
    fuzzRequire (r.closed == 0 || r.closed == 1, "a trajectory is closed or open");

    for (int i = 0; i < r.count; ++i)
        fuzzRequire (finitePoint (r.points[i]), "every point of a trajectory is finite");

    const auto order = r.getOrder();
    fuzzRequire (order >= -1.0f && order <= 1.0f, "a trajectory's order lies in -1..1");

    requirePlaysFinite (r);

    fuzzRequire (mirror.loadTrajectoryFromText (store.trajectoryToText (slot), slot), "a written trajectory reads back");
    fuzzRequire (sameTrajectory (store, mirror, slot), "a written trajectory reads back as it was");
}

void TrajectoryTarget::requirePlaysFinite (const TrajectoryRecord& record)
{
    TrajectoryPoint curve[TrajectoryStore::curveSize];
    const auto order = TrajectoryStore::buildCurve (record, curve);
    fuzzRequire (std::isfinite (order), "a curve's order is finite");

    for (const auto& p : curve)
        fuzzRequire (finitePoint (p), "every point of a curve is finite");

    // The player on the trajectory alone, from the start, as after a reset.
    player.setTrajectoryRecord (0, record);
    player.selectTrajectoryA (0, true);
    player.setInterpolation (0.0f);
    player.setPlayMode (TrajectoryStore::loop);
    player.setPosition (0.0f);
    player.setSpeed (0.05f);
    player.start();

    for (int step = 0; step < 8; ++step)
    {
        fuzzRequire (finitePoint (player.advance (1.0)), "the player's points are finite");

        const auto tangent = player.getTangent();
        fuzzRequire (std::isfinite (tangent.azimuth) && std::isfinite (tangent.elevation), "the player's directions are finite");
    }
}

void TrajectoryTarget::run (const uint8_t* data, size_t size)
{
    if (size < headerBytes)
        return;

    if (touchedSlot >= 0)
    {
        store.setTrajectoryRecord (touchedSlot, pristine.getTrajectoryRecord (touchedSlot));
        store.setTrajectoryName (touchedSlot, pristine.getTrajectoryName (touchedSlot));
        touchedSlot = -1;
    }

    const auto slot = data[0] % TrajectoryStore::numSlots;

    if (! store.loadTrajectoryFromText (fuzzTextOf (data + headerBytes, size - headerBytes), slot))
    {
        for (int i = 0; i < TrajectoryStore::numSlots; ++i)
            fuzzRequire (sameSlot (store, pristine, i), "a refused text changes nothing");

        return;
    }

    touchedSlot = slot;

    for (int i = 0; i < TrajectoryStore::numSlots; ++i)
        fuzzRequire (i == slot || sameSlot (store, pristine, i), "a text changes no slot but its own");

    requireSound (slot);
}

void TrajectoryTarget::writeSeeds (FuzzSeeds& seeds)
{
    auto add = [&seeds] (const juce::String& name, int slot, const juce::String& text)
    {
        const auto header = (uint8_t) slot;
        juce::MemoryBlock input (&header, 1);
        input.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        seeds.add (name, input);
    };

    const char* const shapes[] = { "user", "circle", "square", "star", "spiral", "central-point", "empty" };

    for (int shape = 0; shape < 7; ++shape)
        add (juce::String ("shape-") + shapes[shape], (shape + 9) % TrajectoryStore::numSlots, pristine.trajectoryToText (shape));

    // Moved about: turned, scaled out of the room, smoothed, opened, renamed,
    // and one of the 1024 points of a curve.
    TrajectoryStore moved;
    moved.rotateTrajectory (3, 0.5f, 0.3f);
    moved.computeCentre (4);
    moved.scaleTrajectory (4, 2.5f, 0);
    moved.selectTrajectoryA (2, true);
    moved.setOrder (-0.75f);
    moved.setClosed (false);
    moved.setTrajectoryName (2, juce::String::fromUTF8 ("Carr\xc3\xa9 \xe2\x86\x92"));
    moved.selectTrajectoryA (4, true);
    moved.storeCurveAInSlot();

    for (const auto slot : { 2, 3, 4 })
        add ("moved-" + juce::String (slot), slot, moved.trajectoryToText (slot));

    // Beyond what a writer gives: more than 1024 points, none, numbers that
    // are no floats, an order out of range.
    const auto full = moved.trajectoryToText (4);
    auto beyond = full.upToLastOccurrenceOf ("</Trajectory>", false, false);

    for (int i = 0; i < 8; ++i)
        beyond << "<P x=\"0.5\" y=\"-0.5\" z=\"0\" end=\"1\"/>";

    add ("beyond-1024", 1, beyond + "</Trajectory>");
    add ("no-points", 1, "<Trajectory name=\"none\" closed=\"true\" order=\"0\"/>");
    add ("numbers", 5, "<Trajectory name=\"n\" closed=\"maybe\" order=\"7\"><P x=\"nan\" y=\"inf\" z=\"1e400\" end=\"-1e39\"/><P x=\"-1e38\" y=\"1e38\"/><P/></Trajectory>");
    add ("cut", 1, full.substring (0, full.length() / 3));
    add ("at-cap", 2, fuzzPaddedTo (full, SpatialXml::maxDocumentBytes));
}
} // namespace

std::unique_ptr<FuzzTarget> makeFuzzTarget()
{
    return std::make_unique<TrajectoryTarget>();
}
