#pragma once

#include <atomic>

#include <semaphore.h>

/** Wakes a frame thread from the audio thread: post takes no lock and never
    waits (a semaphore's post, and that only when the waiter has not been
    woken already), unlike an event whose signal takes a mutex that the
    waiting thread may hold. One waiting thread. */
class FrameSignal
{
public:
    FrameSignal() noexcept;
    ~FrameSignal();

    FrameSignal (const FrameSignal&) = delete;
    FrameSignal& operator= (const FrameSignal&) = delete;

    /** Any thread, real-time safe: wakes the waiter, or makes its next wait
        return at once. Work handed over before the post is seen by the
        waiter after its wait. */
    void post() noexcept;

    /** The waiting thread: true once posted, false after timeoutMs. */
    bool wait (int timeoutMs) noexcept;

private:
    std::atomic<bool> pending { false };
    sem_t semaphore;
};
