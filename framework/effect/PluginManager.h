#pragma once

#include <juce_events/juce_events.h>

/** The process-wide registry of live effect instances. Created by the first
    instance and deleted with the last (see MyEffect). */
class PluginManager : public juce::ChangeBroadcaster
{
public:
    /** Registers an instance once, whatever it was before. */
    void registerInstance (juce::ChangeListener* instance);

    /** Removes every registration of the instance; returns how many are left. */
    int unregisterInstance (juce::ChangeListener* instance);

    int getNumInstances() const;

private:
    juce::CriticalSection lock;
    juce::Array<juce::ChangeListener*> instances;
};
