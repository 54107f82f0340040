#include "StoreHandover.h"

#include <algorithm>
#include <thread>

#include "effect/AudioCallbackLock.h"

namespace
{
// A hand-over holds the stores for a few pointer swaps: a reader that
// meets one tries again this often before it gives up on the stores.
constexpr int readerTries = 64;

// The hand-over whose exchange this thread is making, and the one whose
// stores it holds already (and how deeply): reads on such a thread hold at
// once, for a reader that waited inside another would wait for ever on an
// exchange that waits for the outer one.
thread_local const StoreHandover* exchangingHere = nullptr;
thread_local const StoreHandover* heldHere = nullptr;
thread_local int heldDepth = 0;
} // namespace

//==============================================================================
StoreHandover::ReadScope::ReadScope (StoreHandover& handover, Wait wait) noexcept
    : owner (handover)
{
    if (exchangingHere == &owner || heldHere == &owner)
    {
        held = true;

        if (heldHere == &owner)
            ++heldDepth;

        return;
    }

    const auto waits = wait == Wait::untilHeld && ! ScopedAudioCallback::isActive();

    for (int i = 0; waits || i < readerTries; ++i)
    {
        // Announced first, then checked: the exchanging side sets its flag
        // first and then waits for the count, so one of them always sees
        // the other.
        owner.readers.fetch_add (1);

        if (! owner.exchanging.load())
        {
            held = counted = true;

            if (heldHere == nullptr)
            {
                heldHere = &owner;
                heldDepth = 1;
            }

            return;
        }

        owner.readers.fetch_sub (1);
        std::this_thread::yield();
    }
}

StoreHandover::ReadScope::~ReadScope()
{
    if (held && heldHere == &owner && --heldDepth == 0)
        heldHere = nullptr;

    if (counted)
        owner.readers.fetch_sub (1);
}

//==============================================================================
void StoreHandover::beginExchange() noexcept
{
    exchanges.lock();
    exchanging.store (true);

    // A block or a tick is short; the exchanging thread waits it out.
    while (readers.load() > 0)
        std::this_thread::yield();

    exchangingHere = this;
}

void StoreHandover::endExchange() noexcept
{
    exchangingHere = nullptr;
    exchanging.store (false);
    exchanges.unlock();
}

void StoreHandover::handOver (const Stores& effect, const Stores& edited)
{
    whileNoReader ([&]
                   {
                       if (effect.trajectories != nullptr && edited.trajectories != nullptr && effect.trajectories != edited.trajectories)
                           effect.trajectories->swapSlotsWith (*edited.trajectories);

                       if (effect.layouts != nullptr && edited.layouts != nullptr && effect.layouts != edited.layouts)
                           effect.layouts->swapSlotsWith (*edited.layouts);

                       if (effect.routing != nullptr && edited.routing != nullptr && effect.routing != edited.routing)
                       {
                           effect.routing->inputMap = edited.routing->inputMap;
                           effect.routing->outputMap = edited.routing->outputMap;
                           effect.routing->publish();
                       } });
}

void StoreHandover::handOverRecord (TrajectoryStore& effect, int slot, const TrajectoryRecord& record)
{
    if (slot < 0 || slot >= TrajectoryStore::numSlots)
        return;

    whileNoReader ([&]
                   { effect.setTrajectoryRecord (slot, record); });
}

TrajectoryRecord StoreHandover::makeDrawnRecord (const TrajectoryRecord& slotRecord, const TrajectoryPoint* points, int count, bool closed) noexcept
{
    auto r = slotRecord;
    r.count = points != nullptr ? std::clamp (count, 0, (int) TrajectoryRecord::maxPoints) : 0;
    r.closed = closed ? 1 : 0;
    std::copy (points, points + r.count, r.points);
    return r;
}
