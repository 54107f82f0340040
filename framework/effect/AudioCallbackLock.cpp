#include "AudioCallbackLock.h"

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

    lock.enter();
}

bool AudioCallbackLock::enterUnlessAudio() const noexcept
{
    if (ScopedAudioCallback::isActive())
        return lock.tryEnter();

    lock.enter();
    return true;
}

int AudioCallbackLock::getWaitsInAudioCallback() noexcept
{
    return waitsInAudioCallback.load (std::memory_order_relaxed);
}
