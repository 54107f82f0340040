/*
 * Ties the effect's program streams to files picked in an asynchronous chooser, and finds and
 * opens the installed manual. chooseConfigurationFile returns before the user has chosen; its
 * callback then runs saveConfiguration or loadConfiguration and ignores their results.
 * documentsFolder serves both the chooser's starting point and the manual search, so changing it
 * moves both.
 */
#include "EffectDocuments.h"

#include "../effect/MyEffect.h"

juce::StringArray EffectDocuments::familyManuals()
{
    return { "Trevant Tools Brantic_Fr.pdf", "Trevant Tools Brantic_Eng.pdf" };
}

juce::StringArray EffectDocuments::vessnaManuals()
{
    return { "Trevant Tools Vessna_Fr.pdf", "Trevant Tools Vessna_Eng.pdf" };
}

juce::StringArray EffectDocuments::halvorManuals()
{
    return { "Trevant Tools Halvor_Fr.pdf", "Trevant Tools Halvor_Eng.pdf" };
}

EffectDocuments::EffectDocuments (MyEffect& e, const juce::String& configurationExtension, const juce::StringArray& manualFiles)
    : documentsFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)),
      launchDocument ([] (const juce::File& file)
                      { file.startAsProcess(); }),
      effect (e),
      extension (configurationExtension),
      manuals (manualFiles)
{
}

// The chooser goes first: a chooser deleted while open never calls back.
EffectDocuments::~EffectDocuments() = default;

bool EffectDocuments::saveConfiguration (const juce::File& file)
{
    juce::FileOutputStream stream (file);

    // JUCE opens an existing file for writing at its end. Going back to 0 and then truncating, in
    // that order, empties it; otherwise the new program would follow the old one.
    if (! stream.openedOk() || ! stream.setPosition (0) || stream.truncate().failed())
        return false;

    effect.writeProgramToStream (stream);
    // The stream buffers its data, so a write error may show up only once it is flushed; the
    // status is read after that.
    stream.flush();
    return stream.getStatus().wasOk();
}

bool EffectDocuments::loadConfiguration (const juce::File& file)
{
    juce::FileInputStream stream (file);
    return stream.openedOk() && effect.readProgramFromStream (stream);
}

void EffectDocuments::chooseConfigurationFile (bool saving)
{
    const auto title = saving ? "Save configuration" : "Load configuration";
    // The member keeps the chooser alive while it is open. A second call replaces it and so drops
    // a chooser that is still waiting.
    fileChooser = std::make_unique<juce::FileChooser> (title, proposedConfigurationFile(), "*" + extension);

    const auto flags = saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::warnAboutOverwriting
                              : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    fileChooser->launchAsync (flags, [this, saving] (const juce::FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();

                                  // Cancelling yields a null file.
                                  if (file == juce::File())
                                      return;

                                  // The extension is replaced, not appended: for ".kelvane",
                                  // "a.txt" is saved as "a.kelvane".
                                  if (saving)
                                      saveConfiguration (file.withFileExtension (extension));
                                  else
                                      loadConfiguration (file); });
}

juce::File EffectDocuments::proposedConfigurationFile() const
{
    // A folder that does not exist would be taken for a file: the chooser
    // would open its parent with the folder's name typed in.
    const auto folder = documentsFolder.isDirectory() ? documentsFolder : juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return folder.getChildFile (effect.getProductWord() + extension);
}

juce::File EffectDocuments::findManual() const
{
    const auto folder = documentsFolder.getChildFile (manualFolderName);

    // The list order is the preference: with both languages installed, the one named first wins.
    for (const auto& name : manuals)
        if (folder.getChildFile (name).existsAsFile())
            return folder.getChildFile (name);

    return {};
}

void EffectDocuments::openManual()
{
    const auto manual = findManual();

    // launchDocument can be replaced from outside, and calling an empty std::function would throw.
    if (manual != juce::File() && launchDocument)
        launchDocument (manual);
}
