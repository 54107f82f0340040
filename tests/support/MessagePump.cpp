/*
 * Both functions share one polling loop, which dispatches JUCE messages on the calling thread
 * until a condition holds or a deadline passes.
 */
#include "MessagePump.h"

namespace juce
{
    // JUCE's own single-message dispatch, which its dispatch loops call.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

void pumpMessages (int milliseconds)
{
    pumpMessagesUntil ([] { return false; }, milliseconds);
}

bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    for (;;)
    {
        if (condition())
            return true;

        // Tested after the condition, so a zero time-out still checks it once.
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
}
