/*
 * Checks how the standalone application's settings are opened, saved and guarded against stored
 * text that cannot be used. The SettingsStore tests arrange settings files in a scoped home
 * folder, open the singleton store and read its values. Where saving matters they delete the
 * singleton, which writes the file, and only then read that file back. The last test needs no
 * files: it fills a plain PropertySet with strings and looks at what
 * StoredWindowSettings::readFrom() accepts.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "StandaloneSettings.h"
#include "StoredWindowSettings.h"

namespace
{
const juce::String product = "Trevant Tessils";

struct SettingsStore : ::testing::Test
{
    // This body runs before the member home is destroyed, so a store that a test left open is
    // closed while the scoped home is still there, and the next test begins without an instance.
    ~SettingsStore() override { StandaloneSettings::deleteInstance(); }

    // The reference belongs to the present instance, so a test calls open() again after
    // deleteInstance() instead of keeping the old reference.
    juce::PropertiesFile& open()
    {
        StandaloneSettings::getInstance()->open (product);
        return *StandaloneSettings::getInstance()->getPropertiesFile();
    }

    ScopedHome home;
};
} // namespace

TEST_F (SettingsStore, FirstStartHasDefaultsAndDeletionSavesUnderTheConfigurationFolder)
{
    auto& properties = open();
    EXPECT_FALSE (home.settingsFile (product).exists());
    EXPECT_EQ (properties.getIntValue ("windowX", -100), -100);
    EXPECT_EQ (properties.getFile(), home.settingsFile (product));

    properties.setValue ("fileOption", 1);
    StandaloneSettings::deleteInstance();

    ASSERT_TRUE (home.settingsFile (product).existsAsFile());
    EXPECT_EQ (readSettings (home.settingsFile (product))["fileOption"], "1");
    // getInstance() makes a new instance here, which has no properties file until open() is
    // called. The fixture's destructor removes it.
    EXPECT_EQ (StandaloneSettings::getInstance()->getPropertiesFile(), nullptr);
}

TEST_F (SettingsStore, AnOlderFileIsCopiedInAtFirstStartAndLeftInPlace)
{
    juce::StringPairArray older;
    older.set ("windowX", "12");
    older.set ("fileOption", "0");
    older.set ("RecentFiles", "/music/a.wav");
    writeSettings (home.olderSettingsFile (product), older);
    const auto olderText = home.olderSettingsFile (product).loadFileAsString();

    auto& properties = open();
    EXPECT_EQ (properties.getIntValue ("windowX"), 12);
    // The fallback of 2 differs from the stored 0, so getting 0 proves that the value was copied
    // in and is not just missing.
    EXPECT_EQ (properties.getIntValue ("fileOption", 2), 0);
    StandaloneSettings::deleteInstance();

    const auto saved = readSettings (home.settingsFile (product));
    EXPECT_EQ (saved["windowX"], "12");
    EXPECT_EQ (saved["RecentFiles"], "/music/a.wav");
    EXPECT_EQ (home.olderSettingsFile (product).loadFileAsString(), olderText);
}

TEST_F (SettingsStore, TheCurrentFileWinsOverAnOlderOne)
{
    juce::StringPairArray older, current;
    older.set ("windowX", "12");
    current.set ("windowY", "34");
    writeSettings (home.olderSettingsFile (product), older);
    writeSettings (home.settingsFile (product), current);

    auto& properties = open();
    EXPECT_EQ (properties.getIntValue ("windowY"), 34);
    // The files are not merged: when the current file exists, even keys found only in the older
    // one stay out.
    EXPECT_FALSE (properties.containsKey ("windowX"));
}

TEST_F (SettingsStore, AFileTheParserCannotBeGivenIsSetAsideAsItStandsAndTheStoreStartsEmpty)
{
    // Text after an instruction inside an element: JUCE's parser reads it
    // again for ever. An older file of the same is passed over.
    const juce::String unreadable = "<?xml version=\"1.0\"?>\n<PROPERTIES><VALUE name=\"windowX\" val=\"12\"/><?p?>x</PROPERTIES>";

    // The first round spoils the current file, which must move to the .unreadable name. The second
    // spoils the older one, which must stay where it is with nothing set aside.
    for (const auto older : { false, true })
    {
        SCOPED_TRACE (older ? "older file" : "file");
        const auto file = older ? home.olderSettingsFile (product) : home.settingsFile (product);
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithData (unreadable.toRawUTF8(), unreadable.getNumBytesAsUTF8()));

        auto& properties = open();
        EXPECT_EQ (properties.getAllProperties().size(), 0);

        properties.setValue ("windowY", 34);
        StandaloneSettings::deleteInstance();
        EXPECT_EQ (readSettings (home.settingsFile (product))["windowY"], "34");

        const auto aside = home.settingsFile (product).getSiblingFile (product + ".settings.unreadable");
        EXPECT_EQ (aside.existsAsFile(), ! older);
        EXPECT_EQ (older ? file.loadFileAsString() : aside.loadFileAsString(), unreadable);

        // Without this the settings file saved in the first round would win over the older file in
        // the second.
        home.settingsFile (product).deleteFile();
        aside.deleteFile();
        file.deleteFile();
    }
}

TEST (StoredWindowSettings, AnAudioSetUpOrEffectStateNotInTheFormTheWindowWritesIsRefused)
{
    struct Case
    {
        const char *audioSetup, *filterState;
        bool setUpTaken;
        size_t stateBytes;
    };

    // Eight bytes are 64 bits, so at six bits a character the text after the dot needs 11
    // characters. The fourth case has only ten, and the fifth has a character from outside the
    // alphabet in the eleventh place. The second and third claim -1 and 2000000000 bytes in front
    // of four characters.
    for (const auto& c : { Case { "<DEVICESETUP deviceType=\"Virtual\" audioDeviceRate=\"48000.0\"/>", "8.AAAAAAAAAAA", true, 8 },
                           Case { "<a><?p?>x</a>", "-1.AAAA", false, 0 },
                           Case { "<!DOCTYPE a [<!ENTITY b \"c\">]><a>&b;</a>", "2000000000.AAAA", false, 0 },
                           Case { "<DEVICESETUP", "8.AAAAAAAAAA", false, 0 },
                           Case { "", "8.AAAAAAAAAA!", false, 0 } })
    {
        SCOPED_TRACE (juce::String (c.audioSetup) + " " + c.filterState);
        juce::PropertySet store;
        store.setValue ("audioSetup", c.audioSetup);
        store.setValue ("filterState", c.filterState);

        const auto stored = StoredWindowSettings::readFrom (store, true);
        EXPECT_EQ (stored.audioSetup != nullptr, c.setUpTaken);
        EXPECT_EQ (stored.filterState.getSize(), c.stateBytes);
    }
}
