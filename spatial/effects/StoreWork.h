#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "StoreHandover.h"
#include "effect/AudioCallbackLock.h"

/** The part of a spatialiser's setter that works on its stores, and the
    turn that every other reader of the stores takes.

    Some rows read the stores' slots (a layout or a trajectory selected, a
    curve rebuilt), and some change what the effect plays from (the current
    layout, the source set, the routing's counts) and publish it for the
    audio thread. That work runs while the stores can be had, that is
    under a reader's hold of the hand-over, and one writer at a time; the
    setter has stored the row's value before it asks for the work, and the
    work applies the value stored when it runs, so that the last value set
    is the one that plays.

    Threads. A row's work is asked for on any thread: the host's (its audio
    thread among them), the message thread, a glide step. It runs at once
    when no hand-over is under way and no other writer is at work; else it
    is left, never waited for, and the next request or tick (retry) runs
    it on whatever thread that is. So neither the audio thread nor a glide
    step ever waits for the message thread. The work must not wait; it may
    ask for other rows' work, which follows once it returns.
    - runNow is for the threads that must see the work done before they go
      on (a preparation, a state read, a dialog's OK): it waits for the
      stores and the writers' turn.
    - read is for what must be answered now from the stores (a name or a
      default, an editor's list, a dialog's copy, a state written): it
      waits likewise, so that it meets neither a hand-over nor a writer
      half way.
    Both may be called from inside the work, where they run at once; the
    audio thread and the effects' own threads read only what is published.
*/
class StoreWork
{
public:
    /** work (row) does the work of one of the rows, as its value stands. */
    StoreWork (StoreHandover& handover, std::vector<int> rows, std::function<void (int row)> work);

    /** Asks for a row's work: done now when the stores can be had, else left
        for the next request or tick. Rows not given at construction are
        ignored. Any thread; never waits, never allocates. */
    void request (int row) noexcept;

    /** Runs the work left over, when the stores can be had. Any thread;
        never waits. */
    void retry() noexcept;

    /** Waits for the stores and the writers' turn, runs extra (a writer's
        own work, such as taking new channel counts), then every row's
        work asked for meanwhile. Any thread but an audio callback. */
    void runNow (const std::function<void()>& extra = {});

    /** read () with the stores and the writers' turn held, waiting for
        them. Any thread but an audio callback. */
    template <typename Read>
    auto read (Read&& reader)
    {
        const Turn turn (*this);
        return reader();
    }

    /** Whether some row's work waits for a tick. */
    bool isPending() const noexcept { return pending.load() != 0; }

    StoreHandover& getHandover() noexcept { return handover; }

private:
    /** The stores and the writers' turn, waited for (or had already). */
    class Turn
    {
    public:
        explicit Turn (StoreWork& owner);
        ~Turn();

    private:
        StoreWork& work;
        StoreHandover::ReadScope reading;
        bool locked = false;
        const StoreWork* outer = nullptr;
        JUCE_DECLARE_NON_COPYABLE (Turn)
    };

    void runPending() noexcept;
    void runAsked(); // with the writers' turn held
    uint64_t bitOf (int row) const noexcept;

    StoreHandover& handover;
    std::vector<int> rows;
    std::function<void (int)> work;
    AudioCallbackLock writers; // one writer at a time; only tried by requests
    std::atomic<uint64_t> pending { 0 };

    JUCE_DECLARE_NON_COPYABLE (StoreWork)
};
