#include "AudioCallbackLock.h"

#include <thread>

namespace
{
// Nested callbacks (a host block that renders a second instance) count once each.
thread_local int audioCallbackDepth = 0;
std::atomic<int> waitsInAudioCallback { 0 };
} // namespace

ScopedAudioCallback::ScopedAudioCallback() noexcept { ++audioCallbackDepth; }
ScopedAudioCallback::~ScopedAudioCallback() { --audioCallbackDepth; }

bool ScopedAudioCallback::isActive() noexcept
{
    return audioCallbackDepth > 0;
}

void AudioCallbackLock::enter() const noexcept
{
    if (ScopedAudioCallback::isActive())
        waitsInAudioCallback.fetch_add (1, std::memory_order_relaxed);

    // As juce::SpinLock::enter spins, but on the inline tryEnter alone, so
    // that a thread sanitizer sees every taking of the lock.
    for (int i = 0; ! lock.tryEnter(); ++i)
        if (i >= 20)
            std::this_thread::yield();
}

bool AudioCallbackLock::enterUnlessAudio() const noexcept
{
    if (ScopedAudioCallback::isActive())
        return lock.tryEnter();

    enter();
    return true;
}

int AudioCallbackLock::getWaitsInAudioCallback() noexcept
{
    return waitsInAudioCallback.load (std::memory_order_relaxed);
}
