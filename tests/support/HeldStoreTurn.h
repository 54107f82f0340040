#pragma once

#include <atomic>
#include <thread>

#include "effects/StoreWork.h"

/** Another thread holding a store work's turn, as a dialog's OK or a text
    does, from construction until release (or destruction). */
class HeldStoreTurn
{
public:
    explicit HeldStoreTurn (StoreWork& work)
        : holder ([this, &work]
                  { work.read ([this]
                               {
                                   holding = true;

                                   while (! released)
                                       std::this_thread::yield();

                                   return 0; }); })
    {
        while (! holding)
            std::this_thread::yield();
    }

    ~HeldStoreTurn() { release(); }

    void release()
    {
        released = true;

        if (holder.joinable())
            holder.join();
    }

private:
    std::atomic<bool> holding { false }, released { false };
    std::thread holder;
};
