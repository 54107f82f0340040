/*
 * Keeps the 32 trajectory slots and makes the played curve from two of them. Selections and the
 * interpolation leave pending flags, from which requestCurves rebuilds curve A or B and mixes both
 * into a free buffer that liveCurve then publishes. Setting, copying, moving or swapping slots
 * changes only records and names, so the curves follow after a selection with force;
 * storeDrawnTrajectory requests its rebuild itself. Records and names share the slot number and
 * have to be moved together.
 */
#include "TrajectoryStore.h"

#include <algorithm>
#include <cstring>

// Three separate stores: a reader on another thread may see the new x with the old y and z.
void TrajectoryStore::SharedPoint::set (const TrajectoryPoint& p) noexcept
{
    x.store (p.x);
    y.store (p.y);
    z.store (p.z);
}

TrajectoryStore::TrajectoryStore()
    : records (std::make_unique<std::array<TrajectoryRecord, numSlots>>())
{
    std::memset (records->data(), 0, sizeof (*records));

    for (int i = 0; i < numSlots; ++i)
        names.add ({});

    resetToBuiltinShapes();
    easing.setType (8);
    easing.setMode (3);

    buildCurve (record (trajectoryA.load()), curveA.data());
    order.store (buildCurve (record (trajectoryB.load()), curveB.data()));
}

TrajectoryStore::~TrajectoryStore() = default;

//==============================================================================
void TrajectoryStore::selectTrajectoryA (int slot, bool force) noexcept
{
    if (! isSlot (slot) || (slot == trajectoryA.load() && ! force))
        return;

    // Stored before the request, since the builder, perhaps another thread, reads the slot number
    // from here.
    trajectoryA.store (slot);
    requestCurves (true, false);
}

void TrajectoryStore::selectTrajectoryB (int slot, bool force) noexcept
{
    if (! isSlot (slot) || (slot == trajectoryB.load() && ! force))
        return;

    trajectoryB.store (slot);
    requestCurves (false, true);
}

void TrajectoryStore::setInterpolation (float t) noexcept
{
    interpolation.store (t >= 0.0f ? std::min (t, 1.0f) : 0.0f);
    requestCurves (false, false);
}

void TrajectoryStore::requestCurves (bool rebuildA, bool rebuildB) noexcept
{
    if (rebuildA)
        rebuildAPending.store (true);

    if (rebuildB)
        rebuildBPending.store (true);

    // Set after the rebuild flags: a builder clears this one first and then looks at those, so the
    // other order could mix without the rebuild.
    remixPending.store (true);

    // One builder at a time. A request that arrives while another thread
    // builds is taken by that builder before it stops: it looks again after
    // letting go.
    for (;;)
    {
        if (building.exchange (true))
            return;

        // Cleared before the work, so a request made during a mix causes another round. Several
        // waiting requests merge into one mix with the newest interpolation.
        while (remixPending.exchange (false))
        {
            if (rebuildAPending.exchange (false))
                order.store (buildCurve (record (trajectoryA.load()), curveA.data()));

            if (rebuildBPending.exchange (false))
                order.store (buildCurve (record (trajectoryB.load()), curveB.data()));

            mixCurves (interpolation.load());
        }

        building.store (false);

        if (! remixPending.load())
            return;
    }
}

void TrajectoryStore::mixCurves (float t) noexcept
{
    // Neither the current buffer nor the one the player holds.
    const auto live = liveCurve.load();
    const auto held = playerCurve.load();
    // Two of the three indices at most are taken, so the search ends by 2: live 0 and held 1 give
    // 2, live 0 and held −1 give 1.
    int free = 0;

    while (free == live || free == held)
        ++free;

    auto& out = currentCurves[(size_t) free];

    for (size_t i = 0; i < (size_t) curveSize; ++i)
    {
        const auto& a = curveA[i];
        const auto& b = curveB[i];
        out[i].x = a.x * (1.0f - t) + b.x * t;
        out[i].y = a.y * (1.0f - t) + b.y * t;
        out[i].z = a.z * (1.0f - t) + b.z * t;
        // Marks cannot be blended. At 0.5 the marks of both curves count, at 0.01 only A's and at
        // 0.99 only B's.
        out[i].end = ((a.end == 1.0f && t < 0.98f) || (b.end == 1.0f && t > 0.02f)) ? 1.0f : 0.0f;
    }

    // Last, once every point is written: from here on the player may read this buffer.
    liveCurve.store (free);
}

//==============================================================================
void TrajectoryStore::setTrajectoryName (int slot, const juce::String& name)
{
    if (isSlot (slot))
        names.set (slot, name);
}

const TrajectoryRecord& TrajectoryStore::getTrajectoryRecord (int slot) const noexcept
{
    // A slot out of range reads the nearest one: −1 gives slot 0 and 40 gives slot 31.
    return record (juce::jlimit (0, numSlots - 1, slot));
}

void TrajectoryStore::setTrajectoryRecord (int slot, const TrajectoryRecord& newRecord) noexcept
{
    if (! isSlot (slot))
        return;

    auto& r = record (slot);
    r = newRecord;
    r.count = r.getCount();
}

void TrajectoryStore::resetToBuiltinShapes()
{
    for (int i = 0; i < numSlots; ++i)
        setBuiltinShape (i, i);
}

bool TrajectoryStore::copyTrajectory (int from, int to)
{
    if (! isSlot (from) || ! isSlot (to))
        return false;

    record (to) = record (from);
    names.set (to, names[from]);
    return true;
}

bool TrajectoryStore::moveTrajectory (int from, int to)
{
    if (! isSlot (from) || ! isSlot (to))
        return false;

    auto* first = records->data();

    // The slots between shift by one: moving 1 to 3 turns a, b, c into b, c, a. The selected slot
    // numbers stay, so they may now mean other records.
    if (from < to)
        std::rotate (first + from, first + from + 1, first + to + 1);
    else if (from > to)
        std::rotate (first + to, first + from, first + from + 1);

    names.move (from, to);
    return true;
}

void TrajectoryStore::copyFrom (const TrajectoryStore& other)
{
    if (&other == this)
        return;

    *records = *other.records;
    names = other.names;
}

void TrajectoryStore::swapSlotsWith (TrajectoryStore& other) noexcept
{
    // Only the pointers change hands, so a reference from getTrajectoryRecord now refers to a
    // record of the other store.
    records.swap (other.records);
    names.swapWith (other.names);
}

void TrajectoryStore::storeDrawnTrajectory (const TrajectoryPoint* points, int count, bool closed)
{
    if (points == nullptr || count <= 0)
        return;

    auto& r = record (0);
    r.count = std::min (count, (int) TrajectoryRecord::maxPoints);
    std::copy (points, points + r.count, r.points);
    r.closed = closed ? 1 : 0;

    // Set directly, because slot 0 may already be B and its new points need a rebuild all the
    // same.
    trajectoryB.store (0);
    requestCurves (false, true);
}
