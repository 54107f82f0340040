#pragma once

#include <atomic>
#include <mutex>

#include <juce_core/juce_core.h>

#include "layouts/LayoutStore.h"
#include "routing/RoutingMatrix.h"
#include "trajectories/TrajectoryStore.h"

/** The way edited stores reach a spatialiser.

    The editor's dialogs edit copies of the effect's stores (the 32
    trajectories, the 32 layouts, the routing's maps) and its view draws
    trajectories; what they bring must go in while none of the effect's own
    threads reads the stores, and only then does the effect apply its layout
    (or trajectory) parameters again, which rebuilds what its threads play
    from.

    Threads.
    - Readers hold a ReadScope for as long as they read the slots or the
      names of the stores, on any thread: the audio thread for the part of
      a block that reads them, an effect's own thread (amplitudes, grain
      manager) for a tick, the setter's work and every other reader
      through StoreWork (a text, an editor's list, a state being written).
      Readers never exclude one another. A ReadScope waits only when asked
      to (what cannot be left for later) and never in an audio callback:
      otherwise, while a hand-over is being made, it tries a few times, and
      a reader that still does not get the stores leaves them alone until
      its next block or tick (isHeld is false).
    - An exchange (handOver, handOverRecord, whileNoReader: the message
      thread's dialogs, a state read on a host's thread) runs one at a
      time. It waits until no reader holds the stores, then keeps them only
      for the length of the exchange: the edited slots trade places with
      the effect's (no record is copied, nothing is allocated or freed),
      the maps are copied. The edited stores come back holding what the
      effect held, so the editor frees them on the message thread. The
      effect applies its layout or trajectory parameters again after the
      call. A read on the exchanging thread itself holds the stores at once.
*/
class StoreHandover
{
public:
    /** The stores of one side of a hand-over; null ones take no part. */
    struct Stores
    {
        TrajectoryStore* trajectories = nullptr;
        LayoutStore* layouts = nullptr;
        RoutingMatrix* routing = nullptr;
    };

    /** Whether a reader waits for a hand-over under way to end. */
    enum class Wait
    {
        never, // tries a few times, then leaves the stores alone
        untilHeld // waits, except in an audio callback, where it only tries
    };

    /** A reader's hold on the stores, for its scope. Any thread; never
        allocates, waits only with Wait::untilHeld. */
    class ReadScope
    {
    public:
        explicit ReadScope (StoreHandover& handover, Wait wait = Wait::never) noexcept;
        ~ReadScope();

        /** False while a hand-over held the stores through every try: the
            reader leaves them alone. */
        bool isHeld() const noexcept { return held; }

    private:
        StoreHandover& owner;
        bool held = false, counted = false;
        JUCE_DECLARE_NON_COPYABLE (ReadScope)
    };

    /** Each store given in edited takes the place of the effect's: the 32
        trajectories with their names, the 32 layouts with their names (the
        current layouts stay: the effect selects its slot again), or both
        routing maps. Message thread. */
    void handOver (const Stores& effect, const Stores& edited);

    /** The effect's slot takes a single record (a drawn trajectory), its
        name unchanged. Message thread. */
    void handOverRecord (TrajectoryStore& effect, int slot, const TrajectoryRecord& record);

    /** Runs exchange while no reader holds the stores and new readers stay
        out: the common part of the hand-overs, kept short. One exchange at
        a time; any thread but an audio callback. */
    template <typename Exchange>
    void whileNoReader (Exchange&& exchange)
    {
        beginExchange();
        exchange();
        endExchange();
    }

    /** The record of a drawn trajectory: the slot's record as it stands,
        with the first count points (held to 0..1024) and the closed flag
        taken from the drawing. */
    static TrajectoryRecord makeDrawnRecord (const TrajectoryRecord& slotRecord, const TrajectoryPoint* points, int count, bool closed) noexcept;

private:
    void beginExchange() noexcept;
    void endExchange() noexcept;

    std::atomic<int> readers { 0 };
    std::atomic<bool> exchanging { false };
    std::mutex exchanges; // one exchange at a time
};
