#include "FrameSignal.h"

#include <cerrno>
#include <ctime>

FrameSignal::FrameSignal() noexcept
{
    sem_init (&semaphore, 0, 0);
}

FrameSignal::~FrameSignal()
{
    sem_destroy (&semaphore);
}

void FrameSignal::post() noexcept
{
    // A waiter that has not yet taken the last post will see this work too.
    if (! pending.exchange (true, std::memory_order_acq_rel))
        sem_post (&semaphore);
}

bool FrameSignal::wait (int timeoutMs) noexcept
{
    timespec until {};
    clock_gettime (CLOCK_MONOTONIC, &until);
    const auto nanoseconds = until.tv_nsec + (long) (timeoutMs % 1000) * 1000000L;
    until.tv_sec += timeoutMs / 1000 + nanoseconds / 1000000000L;
    until.tv_nsec = nanoseconds % 1000000000L;

    int result;

    do
        result = sem_clockwait (&semaphore, CLOCK_MONOTONIC, &until);
    while (result != 0 && errno == EINTR);

    if (result != 0)
        return false;

    // Cleared before the work is looked at, so that a post that comes
    // while it runs wakes the next wait.
    pending.exchange (false, std::memory_order_acq_rel);
    return true;
}
