#include "StandaloneSettings.h"

namespace
{
juce::CriticalSection instanceLock;
StandaloneSettings* instance = nullptr;

juce::File settingsFileIn (const juce::File& folder, const juce::String& productName)
{
    return folder.getChildFile (productName + ".settings");
}
} // namespace

StandaloneSettings* StandaloneSettings::getInstance()
{
    const juce::ScopedLock sl (instanceLock);

    if (instance == nullptr)
        instance = new StandaloneSettings();

    return instance;
}

void StandaloneSettings::deleteInstance()
{
    const juce::ScopedLock sl (instanceLock);
    delete instance;
    instance = nullptr;
}

juce::PropertiesFile::Options StandaloneSettings::makeOptions (const juce::String& productName)
{
    juce::PropertiesFile::Options options;
    options.applicationName = productName;
    options.filenameSuffix = "settings";
    options.folderName = "Trevant";
    options.osxLibrarySubFolder = "Application Support";
    return options;
}

// JUCE keeps Linux properties files in a folder of the home directory; the
// suite keeps them in the user's configuration folder, as on other systems.
juce::File StandaloneSettings::getSettingsFile (const juce::String& productName)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Trevant");
    return settingsFileIn (folder, productName);
}

juce::File StandaloneSettings::getOlderSettingsFile (const juce::String& productName)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (productName);
    return settingsFileIn (folder, productName);
}

void StandaloneSettings::open (const juce::String& productName)
{
    properties.reset();
    properties = std::make_unique<juce::PropertiesFile> (getSettingsFile (productName), makeOptions (productName));

    if (properties->getFile().existsAsFile())
        return;

    auto olderOptions = makeOptions (productName);
    olderOptions.folderName = {};
    olderOptions.osxLibrarySubFolder = "Preferences";
    const auto olderFile = getOlderSettingsFile (productName);

    if (! olderFile.existsAsFile())
        return;

    juce::PropertiesFile older (olderFile, olderOptions);
    properties->addAllPropertiesFrom (older);
}
