/*
 * Keeps one process-wide settings store and decides which file feeds it. After getInstance, open
 * works out the current and the older path for a product and passes both to openStore, which tests
 * a file with isReadable before JUCE parses it. The lock covers creating and deleting the
 * instance, not the use of the store inside it.
 */
#include "StandaloneSettings.h"

#include "xml/PlainXml.h"

namespace
{
juce::CriticalSection instanceLock;
StandaloneSettings* instance = nullptr;

juce::File settingsFileIn (const juce::File& folder, const juce::String& productName)
{
    // Appending keeps a dot in the name: "Synth 1.5" gives "Synth 1.5.settings", where replacing
    // the extension would lose ".5".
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
    // The previous store goes first, since its destructor saves pending changes: reopening the
    // same product then reads them back.
    properties.reset();
    properties = openStore (getSettingsFile (productName), getOlderSettingsFile (productName), productName);
}

std::unique_ptr<juce::PropertiesFile> StandaloneSettings::openStore (const juce::File& file, const juce::File& olderFile, const juce::String& productName)
{
    if (! isReadable (file) && ! file.moveFileTo (file.getSiblingFile (file.getFileName() + ".unreadable")))
        return {};

    auto store = std::make_unique<juce::PropertiesFile> (file, makeOptions (productName));

    // A file just set aside no longer exists here, so the older values are copied in that case
    // too.
    if (store->getFile().existsAsFile() || ! olderFile.existsAsFile() || ! isReadable (olderFile))
        return store;

    auto olderOptions = makeOptions (productName);
    olderOptions.folderName = {};
    olderOptions.osxLibrarySubFolder = "Preferences";

    juce::PropertiesFile older (olderFile, olderOptions);
    store->addAllPropertiesFrom (older);
    return store;
}

bool StandaloneSettings::isReadable (const juce::File& file)
{
    if (! file.existsAsFile())
        return true;

    // The size is tested first, so that an oversized file is never loaded into memory.
    return file.getSize() <= (juce::int64) maxFileBytes && PlainXml::isReadable (file.loadFileAsString(), maxFileBytes, maxDepth);
}
