#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class MyEffect;

/** What the Save, Load and documentation buttons of every main component do.

    A configuration is the current program in the effect's program file
    format (MyEffect::writeProgramToStream and readProgramFromStream), kept in
    a file with the effect's own extension. The manual is the first of the
    effect's manual files that is installed in the documentation folder of
    the user's documents folder; it is opened with the desktop's default
    application, and nothing happens when none is installed.

    A main component owns one, with its effect's names:

        documents (effect, ".kelvane")                          // the family's manuals
        documents (effect, ".sefrin", EffectDocuments::vessnaManuals())

    and calls chooseConfigurationFile (true / false) from its Save and Load
    buttons and openManual from its documentation button. Tests point
    documentsFolder at a folder of their own and replace launchDocument.

    Message thread only.
*/
class EffectDocuments
{
public:
    /** The folder of the manuals inside the documents folder. */
    static constexpr const char* manualFolderName = "Trevant Tools Documentation";

    /** The family's manuals, French first. */
    static juce::StringArray familyManuals();

    /** The manuals of the equalisers and the frequency remapper, French first. */
    static juce::StringArray vessnaManuals();

    /** The manuals of the spatialisers, French first. */
    static juce::StringArray halvorManuals();

    EffectDocuments (MyEffect& effect, const juce::String& configurationExtension, const juce::StringArray& manualFiles = familyManuals());
    ~EffectDocuments();

    /** Writes the current program into the file, replacing what it held;
        false when the file cannot be written. */
    bool saveConfiguration (const juce::File& file);

    /** Reads a program file into the current program; false (and nothing
        changed) when the file is missing or is no program of this effect. */
    bool loadConfiguration (const juce::File& file);

    /** Asks for a file with the desktop's file chooser, proposing
        proposedConfigurationFile, then saves (with the extension) or loads.
        Returns at once; nothing happens when the user cancels or the owner
        is gone. */
    void chooseConfigurationFile (bool saving);

    /** Where the chooser starts: a file named after the effect (its product
        word and the extension) in the documents folder, or in the home
        folder when there is no documents folder. */
    juce::File proposedConfigurationFile() const;

    /** The installed manual, in the order of the manual files; a null file
        when none is installed. */
    juce::File findManual() const;
    void openManual();

    /** Where the manuals and configurations are looked for: the user's documents folder. */
    juce::File documentsFolder;

    /** Opens a document with the desktop's default application. */
    std::function<void (const juce::File&)> launchDocument;

private:
    MyEffect& effect;
    const juce::String extension;
    const juce::StringArray manuals;
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE (EffectDocuments)
};
