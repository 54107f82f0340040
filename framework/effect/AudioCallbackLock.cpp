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

    // juce::SpinLock::enter as JUCE spins it, here with the inline tryEnter,
    // so that a build of this file under ThreadSanitizer sees every
    // acquisition (JUCE's own is compiled without it).
    for (int i = 0; i < 20; ++i)
        if (lock.tryEnter())
            return;

    while (! lock.tryEnter())
        juce::Thread::yield();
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
