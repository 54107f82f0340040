/*
 * Changes the instance array and the broadcaster's listener list together under one lock, so an
 * instance registered here also hears the manager's change messages, and one registered twice is
 * still held once.
 */
#include "PluginManager.h"

void PluginManager::registerInstance (juce::ChangeListener* instance)
{
    const juce::ScopedLock sl (lock);

    if (instances.contains (instance))
    {
        removeChangeListener (instance);
        instances.removeAllInstancesOf (instance);
    }

    instances.add (instance);
    addChangeListener (instance);
}

int PluginManager::unregisterInstance (juce::ChangeListener* instance)
{
    const juce::ScopedLock sl (lock);
    removeChangeListener (instance);
    instances.removeAllInstancesOf (instance);
    return instances.size();
}

int PluginManager::getNumInstances() const
{
    const juce::ScopedLock sl (lock);
    return instances.size();
}
