#pragma once

#include <juce_core/juce_core.h>

class MyEffect;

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
