#pragma once

#include <functional>
#include <juce_events/juce_events.h>

/** Runs the message loop of the calling (message) thread for a while, so that
    timers, async updates and change messages are delivered inside a test. */
void pumpMessages (int milliseconds);

/** Pumps messages until the condition holds or the time-out passes; returns
    whether the condition held. */
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
