#include "StoreWork.h"

#include <utility>

namespace
{
// The store work whose writers' turn this thread holds: what it reads and
// asks to run meanwhile goes on at once.
thread_local const StoreWork* turnHere = nullptr;
} // namespace

StoreWork::StoreWork (StoreHandover& h, std::vector<int> r, std::function<void (int)> w)
    : handover (h), rows (std::move (r)), work (std::move (w))
{
    jassert (rows.size() <= 64);
}

uint64_t StoreWork::bitOf (int row) const noexcept
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == row)
            return uint64_t { 1 } << i;

    return 0;
}

void StoreWork::request (int row) noexcept
{
    if (const auto bit = bitOf (row); bit != 0)
    {
        // Marked first: a writer at work finds it before it lets go.
        pending.fetch_or (bit);

        if (turnHere != this)
            runPending();
    }
}

void StoreWork::retry() noexcept
{
    if (isPending() && turnHere != this)
        runPending();
}

void StoreWork::runPending() noexcept
{
    const StoreHandover::ReadScope reading (handover);

    if (! reading.isHeld())
        return;

    const AudioCallbackLock::ScopedTryLock turn (writers, true);

    if (! turn.isLocked())
        return;

    const auto* outer = std::exchange (turnHere, this);
    runAsked();
    turnHere = outer;
}

void StoreWork::runNow (const std::function<void()>& extra)
{
    const Turn turn (*this);

    if (extra)
        extra();

    runAsked();
}

void StoreWork::runAsked()
{
    // Until none is left: the work may ask for more, and other threads may
    // ask while it runs.
    for (auto bits = pending.exchange (0); bits != 0; bits = pending.exchange (0))
        for (size_t i = 0; i < rows.size(); ++i)
            if ((bits & (uint64_t { 1 } << i)) != 0)
                work (rows[i]);
}

//==============================================================================
StoreWork::Turn::Turn (StoreWork& owner)
    : work (owner), reading (owner.handover, StoreHandover::Wait::untilHeld)
{
    if (turnHere == &work)
        return;

    work.writers.enter();
    locked = true;
    outer = std::exchange (turnHere, &work);
}

StoreWork::Turn::~Turn()
{
    if (! locked)
        return;

    turnHere = outer;
    work.writers.exit();
}
