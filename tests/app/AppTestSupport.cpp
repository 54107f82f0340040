/*
 * Gives tests a throwaway home folder, catches alerts in a list and reads or writes settings files
 * directly. ScopedHome and RecordingAlerts change process-wide state, the HOME variable and the
 * alert presenter, for as long as they live, so they have to exist before the code under test
 * looks at either.
 */
#include "AppTestSupport.h"

#include <cstdlib>

#include <juce_data_structures/juce_data_structures.h>

ScopedHome::ScopedHome()
    : home (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("trevant-home-" + juce::Uuid().toString()))
{
    home.createDirectory();

    // Copied before setenv, which may invalidate the pointer getenv returned. hadHome tells an
    // unset HOME from an empty one, so the destructor can restore either.
    if (const auto* previous = std::getenv ("HOME"))
    {
        hadHome = true;
        previousHome = previous;
    }

    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
}

ScopedHome::~ScopedHome()
{
    if (hadHome)
        setenv ("HOME", previousHome.c_str(), 1);
    else
        unsetenv ("HOME");

    home.deleteRecursively();
}

juce::File ScopedHome::settingsFile (const juce::String& product) const
{
    return home.getChildFile (".config").getChildFile ("Trevant").getChildFile (product + ".settings");
}

juce::File ScopedHome::olderSettingsFile (const juce::String& product) const
{
    return home.getChildFile (".config").getChildFile (product).getChildFile (product + ".settings");
}

//==============================================================================
RecordingAlerts::RecordingAlerts()
{
    StandaloneAlert::setPresenter (this);
}

RecordingAlerts::~RecordingAlerts()
{
    // Leaves no presenter set instead of putting back an earlier one, so two recorders should not
    // overlap.
    StandaloneAlert::setPresenter (nullptr);
}

void RecordingAlerts::show (juce::MessageBoxIconType, const juce::String& title, const juce::String& text, std::function<void()> onDismissed)
{
    // An empty callback becomes one that does nothing, because calling an empty std::function
    // throws.
    alerts.push_back ({ title, text, onDismissed ? std::move (onDismissed) : [] {} });
}

//==============================================================================
void writeSettings (const juce::File& file, const juce::StringPairArray& values)
{
    file.getParentDirectory().createDirectory();
    juce::PropertiesFile::Options options;
    juce::PropertiesFile properties (file, options);

    for (const auto& key : values.getAllKeys())
        properties.setValue (key, values[key]);

    properties.saveIfNeeded();
}

juce::StringPairArray readSettings (const juce::File& file)
{
    juce::PropertiesFile::Options options;
    juce::PropertiesFile properties (file, options);
    return properties.getAllProperties();
}
