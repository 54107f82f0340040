#pragma once

#include <atomic>

#include <juce_core/juce_core.h>

/** Marks, for its scope, the calling thread as one that runs an effect's
    audio callback: the host's block, and the parameter changes that a host
    hands over with it. The framework's block and its VST3 audio processor
    open one; AudioCallbackLock asks for it. */
class ScopedAudioCallback
{
public:
    ScopedAudioCallback() noexcept;
    ~ScopedAudioCallback();

    /** Whether the calling thread is inside an audio callback now. */
    static bool isActive() noexcept;

    JUCE_DECLARE_NON_COPYABLE (ScopedAudioCallback)
};

/** A spin lock that an audio callback never waits for.

    Other threads wait for it (enter); code that may run in an audio callback
    takes it with enterUnlessAudio, which there only tries, and hands its work
    over when the lock is busy (to the next block or agitation tick). A wait
    inside an audio callback is a fault: it still works, and is counted
    (getWaitsInAudioCallback), so that tests can see that none happens.
    Holders keep it only for a few operations. Any thread.
*/
class AudioCallbackLock
{
public:
    /** Waits for the lock. */
    void enter() const noexcept;
    bool tryEnter() const noexcept { return lock.tryEnter(); }
    void exit() const noexcept { lock.exit(); }

    /** Waits for the lock, except in an audio callback, where it only tries. */
    bool enterUnlessAudio() const noexcept;

    /** How often a thread in an audio callback has waited for such a lock
        (process-wide, since the start). */
    static int getWaitsInAudioCallback() noexcept;

    /** Holds the lock for a scope, waiting for it. */
    class ScopedLock
    {
    public:
        explicit ScopedLock (const AudioCallbackLock& l) noexcept : lock (l) { lock.enter(); }
        ~ScopedLock() { lock.exit(); }

    private:
        const AudioCallbackLock& lock;
        JUCE_DECLARE_NON_COPYABLE (ScopedLock)
    };

    /** Holds the lock for a scope when it could be had: tried in an audio
        callback (or always, with onlyTry), waited for elsewhere. */
    class ScopedTryLock
    {
    public:
        explicit ScopedTryLock (const AudioCallbackLock& l, bool onlyTry = false) noexcept
            : lock (l), locked (onlyTry ? lock.tryEnter() : lock.enterUnlessAudio()) {}

        ~ScopedTryLock()
        {
            if (locked)
                lock.exit();
        }

        bool isLocked() const noexcept { return locked; }

    private:
        const AudioCallbackLock& lock;
        const bool locked;
        JUCE_DECLARE_NON_COPYABLE (ScopedTryLock)
    };

private:
    juce::SpinLock lock;
};
