#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "StandaloneSettings.h"

namespace
{
const juce::String product = "Trevant Tessils";

struct SettingsStore : ::testing::Test
{
    ~SettingsStore() override { StandaloneSettings::deleteInstance(); }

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
    EXPECT_FALSE (properties.containsKey ("windowX"));
}
