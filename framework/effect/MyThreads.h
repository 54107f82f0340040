#pragma once

#include <juce_core/juce_core.h>

class MyEffect;

/** Stops a thread by asking it to exit and waiting as long as it takes:
    never by killing it, which would leave its locks taken and its objects
    half-way through a change. Every thread of the suite stops this way. */
inline void stopThreadAndWait (juce::Thread& thread)
{
    thread.stopThread (-1);
}

/** The "Agitator Thread": one agitation tick of its effect every 30 ms. */
class MyThreadAgitator : public juce::Thread
{
public:
    MyThreadAgitator() : juce::Thread ("Agitator Thread") {}

    void setOwner (MyEffect* effect) noexcept { owner = effect; }
    void run() override;

    // Priority 5 of the old 0..10 scale.
    static constexpr juce::Thread::Priority priority = juce::Thread::Priority::normal;
    static constexpr int tickMilliseconds = 30;

private:
    MyEffect* owner = nullptr;
};

/** The "Check Version Thread". It does no work and is never started. */
class MyThreadCheckVersion : public juce::Thread
{
public:
    MyThreadCheckVersion() : juce::Thread ("Check Version Thread") {}

    void setOwner (MyEffect* effect) noexcept { owner = effect; }
    void run() override {}

    // Priority 5 of the old 0..10 scale.
    static constexpr juce::Thread::Priority priority = juce::Thread::Priority::normal;

private:
    MyEffect* owner = nullptr;
};
