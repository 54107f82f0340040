#pragma once

#include <memory>

#include <juce_data_structures/juce_data_structures.h>

/** The process-wide holder of an application's settings file: a JUCE
    properties file named after the product, in the folder "Trevant" of the
    user's configuration folder. Deleting the instance saves the file.
*/
class StandaloneSettings
{
public:
    /** The instance, created on the first call. */
    static StandaloneSettings* getInstance();

    /** Deletes the instance, saving its file when it has unsaved changes. */
    static void deleteInstance();

    /** Opens the file for the product. At the first start, the values of an
        older file in a folder named after the product are copied in; that
        file is left where it is. */
    void open (const juce::String& productName);

    /** The store of the file (and, when it does not exist, of the older
        file's values), as open makes it. A file that cannot be read as
        settings is set aside as it stands, renamed with ".unreadable"
        appended, and the store starts empty, as at a first start; null when
        it cannot be set aside, so that nothing is read or written. An older
        file that cannot be read is passed over. */
    static std::unique_ptr<juce::PropertiesFile> openStore (const juce::File& file, const juce::File& olderFile, const juce::String& productName);

    /** False for a file whose text JUCE's parser must not be given: above
        maxFileBytes, or no properties document in the plain form that
        JUCE's writer gives (the parser could loop for ever on other text).
        True for a file that does not exist. */
    static bool isReadable (const juce::File& file);

    /** Far above any effect's state: the held sounds are tens of megabytes. */
    static constexpr size_t maxFileBytes = (size_t) 256 << 20;

    /** The nesting of what the writer gives (an audio set-up is four
        levels deep), with room. */
    static constexpr int maxDepth = 16;

    /** The open file; null before open. */
    juce::PropertiesFile* getPropertiesFile() const noexcept { return properties.get(); }

    /** The file the product's settings are kept in. */
    static juce::File getSettingsFile (const juce::String& productName);

    /** Where an older version kept them. */
    static juce::File getOlderSettingsFile (const juce::String& productName);

    static juce::PropertiesFile::Options makeOptions (const juce::String& productName);

private:
    StandaloneSettings() = default;

    std::unique_ptr<juce::PropertiesFile> properties;

    JUCE_DECLARE_NON_COPYABLE (StandaloneSettings)
};
