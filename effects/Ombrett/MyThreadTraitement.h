#pragma once

#include <juce_core/juce_core.h>

class OmbrettEngine;

/** The drift effect's frame thread, "Ombrett": it sleeps until the audio
    thread posts its engine's frame signal (or 100 ms pass) and runs the
    frames the input then holds, unless the engine holds it. */
class MyThreadTraitement : public juce::Thread
{
public:
    explicit MyThreadTraitement (OmbrettEngine& engine) : juce::Thread ("Ombrett"), owner (engine) {}

    void run() override;

    // Priority 5 of the old 0..10 scale.
    static constexpr juce::Thread::Priority priority = juce::Thread::Priority::normal;
    static constexpr int waitMilliseconds = 100;

private:
    OmbrettEngine& owner;
};
