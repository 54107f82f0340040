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
