/*
 * Runs EffectDocuments against a scratch documents folder and temporary files. The manual test
 * swaps the launcher for a recorder, so it can see which file would have been opened without
 * starting a viewer. The configuration test sends a parameter value through save and load, then
 * tries a foreign, a missing and an unwritable file. The chooser test points documentsFolder at an
 * existing and then at a missing folder; the folder has to be set before the call that looks in
 * it.
 */
#include <gtest/gtest.h>

#include "TestEffect.h"
#include "gui/EffectDocuments.h"

namespace
{
/** A documents folder of the test's own, with some of the manuals installed. */
struct Documents
{
    explicit Documents (const juce::StringArray& installed)
    {
        // createTempFile only picks an unused name, so this call makes the folder itself along
        // with its manuals subfolder. Both exist even when no manual is listed, which the chooser
        // test needs.
        folder.getChildFile (EffectDocuments::manualFolderName).createDirectory();

        for (const auto& name : installed)
            manual (name).create();
    }

    ~Documents() { folder.deleteRecursively(); }

    juce::File manual (const juce::String& name) const { return folder.getChildFile (EffectDocuments::manualFolderName).getChildFile (name); }

    juce::File folder = juce::File::createTempFile ("documents");
};
} // namespace

TEST (EffectDocuments, OpensTheFirstInstalledOfTheEffectsManuals)
{
    // The order is the preference: French first, English if French is missing. A family manual
    // lying beside them is not in this list, so it is not a substitute.
    const juce::StringArray own { "Trevant Tools Vessna_Fr.pdf", "Trevant Tools Vessna_Eng.pdf" };

    struct Case
    {
        juce::StringArray manuals, installed;
        const char* opened;
    };

    const Case cases[] = {
        { EffectDocuments::familyManuals(), { "Trevant Tools Brantic_Fr.pdf", "Trevant Tools Brantic_Eng.pdf" }, "Trevant Tools Brantic_Fr.pdf" },
        { EffectDocuments::familyManuals(), { "Trevant Tools Brantic_Eng.pdf" }, "Trevant Tools Brantic_Eng.pdf" },
        { own, { "Trevant Tools Vessna_Eng.pdf", "Trevant Tools Brantic_Fr.pdf" }, "Trevant Tools Vessna_Eng.pdf" },
        { own, { "Trevant Tools Brantic_Fr.pdf", "Trevant Tools Brantic_Eng.pdf" }, "" },
        { EffectDocuments::familyManuals(), {}, "" },
    };

    for (const auto& cs : cases)
    {
        SCOPED_TRACE (cs.manuals.joinIntoString (", ") + " with " + cs.installed.joinIntoString (", "));
        TestEffect effect;
        EffectDocuments documents (effect, ".tester", cs.manuals);
        Documents installed (cs.installed);
        documents.documentsFolder = installed.folder;

        std::vector<juce::File> launched;
        // Records the file instead of opening it. The list is captured by reference and has to
        // outlive openManual, which calls this.
        documents.launchDocument = [&launched] (const juce::File& file)
        { launched.push_back (file); };
        documents.openManual();

        if (*cs.opened == 0)
        {
            EXPECT_TRUE (launched.empty());
            EXPECT_EQ (documents.findManual(), juce::File());
        }
        else
        {
            // Stops here on a wrong count, because the next line would read past an empty list.
            ASSERT_EQ (launched.size(), 1u);
            EXPECT_EQ (launched[0], installed.manual (cs.opened));
        }
    }
}

TEST (EffectDocuments, AConfigurationIsTheCurrentProgramAndOnlyThisEffectsIsLoaded)
{
    TestEffect effect;
    EffectDocuments documents (effect, ".tester");
    juce::TemporaryFile file (".tester");

    effect.setParameterValue (TestEffect::gainIndex, 0.3f);
    ASSERT_TRUE (documents.saveConfiguration (file.getFile()));
    // The size after one save is the yardstick: a second save that appended to the file would
    // double it.
    const auto size = file.getFile().getSize();
    ASSERT_TRUE (documents.saveConfiguration (file.getFile()));
    EXPECT_EQ (file.getFile().getSize(), size) << "saving again replaces the file";

    effect.setParameterValue (TestEffect::gainIndex, 0.9f);
    ASSERT_TRUE (documents.loadConfiguration (file.getFile()));
    EXPECT_FLOAT_EQ (effect.getParameterValue (TestEffect::gainIndex), 0.3f);

    // Another effect's program: the plug-in code in the chunk's header differs.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.getFile().loadFileAsData (bytes));
    // Skips the file's two leading words (8), the chunk's header count (4) and the header's first
    // word (4) to reach byte 16. Flipping one bit guarantees a different code while all sizes stay
    // valid.
    static_cast<char*> (bytes.getData())[8 + 4 + 4] ^= 0x20;
    juce::TemporaryFile other (".tester");
    ASSERT_TRUE (other.getFile().replaceWithData (bytes.getData(), bytes.getSize()));

    // Set once for the three failing calls below, so a partial load by either of the first two
    // would show at the end.
    effect.setParameterValue (TestEffect::gainIndex, 0.9f);
    EXPECT_FALSE (documents.loadConfiguration (other.getFile()));
    EXPECT_FALSE (documents.loadConfiguration (file.getFile().getSiblingFile ("missing.tester")));
    EXPECT_FALSE (documents.saveConfiguration (juce::File ("/nonexistent/folder/x.tester")));
    EXPECT_FLOAT_EQ (effect.getParameterValue (TestEffect::gainIndex), 0.9f) << "nothing changed";
}

TEST (EffectDocuments, TheChooserProposesAFileNamedAfterTheEffectInTheDocumentsFolder)
{
    TestEffect effect;
    EffectDocuments documents (effect, ".tester");
    const Documents installed ({});
    documents.documentsFolder = installed.folder;
    EXPECT_EQ (documents.proposedConfigurationFile(), installed.folder.getChildFile ("Tester.tester"));

    // No documents folder: the home folder, never the missing folder's name
    // as the file to write.
    documents.documentsFolder = installed.folder.getChildFile ("Documents");
    EXPECT_EQ (documents.proposedConfigurationFile(), juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("Tester.tester"));
}
