/*
 * Checks the histograms kept per statistics parameter: how a value finds its bin, how recording
 * changes the counts, how they are stored as XML and how random draws follow them. Each test that
 * needs a file makes its own temporary one, then either lets a ParameterStats write it or fills it
 * by hand before one is constructed, since the records are loaded at construction.
 */
#include <gtest/gtest.h>

#include "TestEffect.h"
#include "stats/ParameterStats.h"

namespace
{
using E = TestEffect;

struct StatsFile
{
    // Deleted before use as well as after, so each test starts without stored records; the member
    // below is initialised before this body runs.
    StatsFile() { file.deleteFile(); }
    ~StatsFile() { file.deleteFile(); }

    // Unique across the test processes that run at once.
    juce::File file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (juce::Uuid().toString() + ".stats");
};
} // namespace

TEST (ParameterStats, BinsAreTenthsWithTheTopInTheLastBin)
{
    struct Case
    {
        float value;
        int bin;
    };

    // Both ends are clamped: 1.0 would give bin 10 and goes to 9, and −0.5 goes to 0. NaN has no
    // bin of its own and goes to 0 too.
    for (auto c : { Case { 0.0f, 0 }, Case { 0.099f, 0 }, Case { 0.15f, 1 }, Case { 0.899f, 8 }, Case { 1.0f, 9 }, Case { -0.5f, 0 }, Case { std::nanf (""), 0 } })
        EXPECT_EQ (ParameterStats::binOf (c.value), c.bin) << c.value;
}

TEST (ParameterStats, FreshRecordsCountNothingUntilTheFirstRecordedValue)
{
    StatsFile f;
    TestEffect effect;
    // Set before the stats exist, so 0.35 is the value they find at construction and put in bin 3.
    effect.setParameterValue (E::mixIndex, 0.35f);

    {
        ParameterStats stats (effect, f.file);
        ASSERT_EQ (stats.getRecords().size(), 2u) << "one record per statistics parameter";
        EXPECT_EQ (stats.getCount (E::mixIndex), 0);
        EXPECT_EQ (stats.getRecords()[0].bins[3], 1.0f) << "the current value is in the histogram already";

        stats.recordValue (E::mixIndex);
        EXPECT_EQ (stats.getCount (E::mixIndex), 1);
        // Still 1 and not 2: the first recorded value replaces the starting entry instead of
        // adding to it.
        EXPECT_EQ (stats.getRecords()[0].bins[3], 1.0f) << "the first value starts the histogram afresh";

        effect.setParameterValue (E::mixIndex, 0.95f);
        stats.recordValue (E::mixIndex);
        stats.recordValue (E::switchIndex); // no record: nothing
        EXPECT_EQ (stats.getCount (E::mixIndex), 2);
        EXPECT_EQ (stats.getCount (E::switchIndex), 0);
        EXPECT_EQ (stats.drawValue (E::switchIndex), 0.0f);
    }

    // Checked after the block, when the stats object is gone, so the reload below cannot share
    // state with it and depends on the file alone.
    ASSERT_TRUE (f.file.existsAsFile());
    const auto xml = juce::parseXML (f.file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "Stats");
    // The attributes are the count (it), the parameter's index (i) and one number per bin; 0.95
    // went to bin 9.
    EXPECT_EQ (xml->getChildElement (0)->getIntAttribute ("it"), 2);
    EXPECT_EQ (xml->getChildElement (0)->getIntAttribute ("i"), E::mixIndex);
    EXPECT_EQ (xml->getChildElement (0)->getDoubleAttribute ("b9"), 1.0);

    ParameterStats reloaded (effect, f.file);
    EXPECT_EQ (reloaded.getCount (E::mixIndex), 2);
    EXPECT_EQ (reloaded.getRecords()[0].bins[9], 1.0f);
}

TEST (ParameterStats, DrawsFollowTheHistogram)
{
    StatsFile f;
    // Bins left out count as 0. Weights of 3 and 1 give bin 2 three quarters of the draws for the
    // first record.
    f.file.replaceWithText ("<Stats><p it=\"4\" i=\"3\" b2=\"3\" b7=\"1\"/><p it=\"1\" i=\"4\"/>"
                            "<p it=\"1\" i=\"8\" b0=\"-5\" b1=\"nan\" b5=\"2\"/></Stats>");
    TestEffect effect;
    ParameterStats stats (effect, f.file);
    // A fixed seed makes the share measured below the same on each run.
    stats.getRandom().setSeed (11);

    int inBin2 = 0, inBin7 = 0;

    for (int i = 0; i < 4000; ++i)
    {
        const auto v = stats.drawValue (E::mixIndex);
        ASSERT_TRUE ((v >= 0.2f && v < 0.3f) || (v >= 0.7f && v < 0.8f)) << v;
        (v < 0.5f ? inBin2 : inBin7)++;
    }

    // With 4000 draws the share strays by about 0.007, so 0.03 is a wide margin.
    EXPECT_NEAR ((float) inBin2 / 4000.0f, 0.75f, 0.03f);
    EXPECT_LT (stats.drawValue (E::gainIndex), 0.1f) << "all bins empty: the first one";

    for (int i = 0; i < 50; ++i)
    {
        // With −5 and "nan" taken as 0, bin 5 is the only one left with weight.
        const auto v = stats.drawValue (8);
        EXPECT_TRUE (v >= 0.5f && v < 0.6f) << "negative and unreadable counts count as none: " << v;
    }
}

// A truncated file, and one that JUCE's parser would read for ever (text
// after an instruction inside an element), give no records.
TEST (ParameterStats, AFileThatDoesNotParseGivesNoRecords)
{
    for (const auto* text : { "<Stats><p it=", "<Stats><?p?>x<p it=\"1\" i=\"1\"/></Stats>" })
    {
        StatsFile f;
        f.file.replaceWithText (text);
        TestEffect effect;
        ParameterStats stats (effect, f.file);
        // Not even the fresh records of a missing file appear: a file that exists but cannot be
        // parsed leaves the list empty, and the count of a parameter without a record is 0.
        EXPECT_TRUE (stats.getRecords().empty()) << text;
        EXPECT_EQ (stats.getCount (E::mixIndex), 0) << text;
    }

    // The name is used as given, spaces included, with the extension added.
    EXPECT_EQ (ParameterStats::getDefaultFile ("Trevant Tessils Stereo").getFileName(), "Trevant Tessils Stereo.stats");
    EXPECT_EQ (ParameterStats::getDefaultFile ("X").getParentDirectory().getFileName(), "Trevant");
}
