#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "../framework/AllocationCounter.h"
#include "HeldStoreTurn.h"
#include "effects/StoreHandover.h"
#include "effects/StoreWork.h"

namespace
{
// An edited copy of each store, told apart from the effect's by slot 3.
struct EditedCopies
{
    TrajectoryStore trajectories;
    LayoutStore layouts;
    RoutingMatrix routing;

    EditedCopies()
    {
        trajectories.setTrajectoryName (3, "Edited");
        auto record = trajectories.getTrajectoryRecord (3);
        record.count = 2;
        record.points[0] = { 0.1f, 0.2f, 0.5f, 0.0f };
        record.points[1] = { 0.9f, 0.8f, 0.5f, 1.0f };
        trajectories.setTrajectoryRecord (3, record);

        layouts.setLayoutName (3, "Edited");
        auto layout = layouts.getLayout (3);
        layout.count = 3;
        layouts.setLayoutData (3, &layout, false);

        for (int i = 0; i < RoutingMatrix::maxChannels; ++i)
        {
            routing.inputMap[(size_t) i] = RoutingMatrix::maxChannels - 1 - i;
            routing.outputMap[(size_t) i] = (i + 1) % RoutingMatrix::maxChannels;
        }
    }
};
} // namespace

// Each store given takes the edited slots and names (or maps); the copies
// come back holding what the effect held; a store not given is untouched.
TEST (StoreHandover, EditedStoresTakeTheEffectsPlace)
{
    for (const auto withLayouts : { false, true })
    {
        TrajectoryStore trajectories;
        LayoutStore layouts;
        RoutingMatrix routing;
        const auto layoutName = layouts.getLayoutName (3);
        const auto trajectoryName = trajectories.getTrajectoryName (3);
        const auto mapsBefore = routing.inputMap;

        EditedCopies edited;
        StoreHandover handover;
        handover.handOver ({ &trajectories, &layouts, &routing },
                           { &edited.trajectories, withLayouts ? &edited.layouts : nullptr, &edited.routing });

        EXPECT_EQ (trajectories.getTrajectoryName (3), "Edited");
        EXPECT_EQ (trajectories.getTrajectoryRecord (3).count, 2);
        EXPECT_FLOAT_EQ (trajectories.getTrajectoryRecord (3).points[1].x, 0.9f);
        EXPECT_EQ (edited.trajectories.getTrajectoryName (3), trajectoryName);
        EXPECT_EQ (routing.inputMap, edited.routing.inputMap);
        EXPECT_EQ (routing.outputMap, edited.routing.outputMap);
        EXPECT_NE (routing.inputMap, mapsBefore);

        EXPECT_EQ (layouts.getLayoutName (3), withLayouts ? juce::String ("Edited") : layoutName);
        EXPECT_EQ (layouts.getLayout (3).count == 3, withLayouts);
    }
}

// A reader in a block holds the hand-over off until it leaves; a reader
// that meets a hand-over under way gives up without waiting; readers never
// exclude one another, and a reader allocates nothing.
TEST (StoreHandover, ReadersAndHandOversExcludeEachOther)
{
    StoreHandover handover;
    TrajectoryStore trajectories;
    EditedCopies edited;
    std::atomic<bool> handedOver { false };
    std::thread messageThread;

    {
        ScopedAllocationCounter allocations;
        const StoreHandover::ReadScope block (handover);
        const StoreHandover::ReadScope tick (handover);
        ASSERT_TRUE (block.isHeld());
        ASSERT_TRUE (tick.isHeld());
        EXPECT_EQ (allocations.getCount(), 0);

        messageThread = std::thread ([&]
                                     {
                                         handover.handOver ({ &trajectories }, { &edited.trajectories });
                                         handedOver = true; });

        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        EXPECT_FALSE (handedOver.load());
        EXPECT_NE (trajectories.getTrajectoryName (3), "Edited");
    }

    messageThread.join();
    EXPECT_TRUE (handedOver.load());
    EXPECT_EQ (trajectories.getTrajectoryName (3), "Edited");

    // During an exchange a reader elsewhere gives up; the exchanging
    // thread's own reads hold the stores it holds.
    auto readerGotIn = true, exchangerReads = false;
    handover.whileNoReader ([&]
                            {
                                std::thread block ([&]
                                                   {
                                                       const StoreHandover::ReadScope reading (handover);
                                                       readerGotIn = reading.isHeld(); });
                                block.join();
                                const StoreHandover::ReadScope own (handover, StoreHandover::Wait::untilHeld);
                                exchangerReads = own.isHeld(); });
    EXPECT_FALSE (readerGotIn);
    EXPECT_TRUE (exchangerReads);

    const StoreHandover::ReadScope after (handover);
    EXPECT_TRUE (after.isHeld());
}

// A drawn trajectory changes the points it brings and the closed flag; the
// slot keeps the rest of its record, and a slot outside the store is ignored.
TEST (StoreHandover, DrawnRecordGoesIntoOneSlot)
{
    TrajectoryStore trajectories;
    const auto before = trajectories.getTrajectoryRecord (0);
    const TrajectoryPoint drawn[] = { { 0.2f, 0.2f, 0.5f, 0.0f }, { 0.8f, 0.3f, 0.5f, 1.0f }, { 0.5f, 0.9f, 0.5f, 1.0f } };

    const auto record = StoreHandover::makeDrawnRecord (before, drawn, 3, true);
    EXPECT_EQ (record.count, 3);
    EXPECT_TRUE (record.isClosed());
    EXPECT_FLOAT_EQ (record.points[2].y, 0.9f);
    EXPECT_EQ (std::memcmp (&record.points[3], &before.points[3], sizeof (TrajectoryPoint) * 10), 0);
    const std::vector<TrajectoryPoint> tooMany (1100, TrajectoryPoint { 0.5f, 0.5f, 0.5f, 0.0f });
    EXPECT_EQ (StoreHandover::makeDrawnRecord (before, tooMany.data(), (int) tooMany.size(), false).count, TrajectoryRecord::maxPoints);

    StoreHandover handover;
    handover.handOverRecord (trajectories, 0, record);
    handover.handOverRecord (trajectories, 32, StoreHandover::makeDrawnRecord (before, drawn, 1, false));
    EXPECT_EQ (trajectories.getTrajectoryRecord (0).count, 3);
    EXPECT_EQ (trajectories.getTrajectoryRecord (31).count, TrajectoryStore().getTrajectoryRecord (31).count);
}

//==============================================================================
// A row's work runs at once when the stores can be had; asked for while a
// hand-over or another writer has them, it is left, never waited for, and
// the next request or tick makes it. Inside the work, reads and further
// requests go on at once.
TEST (StoreWork, WorkIsDoneAtOnceOrLeftForTheNextTick)
{
    StoreHandover handover;
    std::vector<int> done;
    auto readsInside = 0;
    StoreWork* self = nullptr;
    StoreWork work (handover, { 3, 7 }, [&] (int row)
                    {
                        done.push_back (row);
                        readsInside += self->read ([] { return 1; });

                        if (row == 3)
                            self->request (7); });
    self = &work;

    work.request (3);
    EXPECT_EQ (done, (std::vector<int> { 3, 7 })) << "the work and what it asked for";
    EXPECT_EQ (readsInside, 2);
    work.request (5);
    EXPECT_EQ (done.size(), 2u) << "a row it was not given";

    // During an exchange, and while another thread has the writers' turn.
    done.clear();
    handover.whileNoReader ([&]
                            { std::thread ([&]
                                           { work.request (7); })
                                  .join(); });
    EXPECT_TRUE (done.empty());
    EXPECT_TRUE (work.isPending());
    work.retry();
    EXPECT_EQ (done, (std::vector<int> { 7 }));

    done.clear();
    HeldStoreTurn writer (work);
    work.request (3);
    work.retry();
    EXPECT_TRUE (done.empty()) << "neither waits for the writer";
    writer.release();

    work.retry();
    EXPECT_EQ (done, (std::vector<int> { 3, 7 }));
    EXPECT_FALSE (work.isPending());

    // runNow waits for its turn, then does what was asked for.
    done.clear();
    handover.whileNoReader ([&]
                            { std::thread ([&]
                                           { work.request (7); })
                                  .join(); });
    auto extraRan = false;
    work.runNow ([&]
                 { extraRan = true; });
    EXPECT_TRUE (extraRan);
    EXPECT_EQ (done, (std::vector<int> { 7 }));
}
