/*
 * Pins down the parameter table row by row: names, default texts, the conversions between value
 * and text, and the values that keys give. The expected rows are built in host order, so a row's
 * position in that list is the index which the later tests use as a bare number. Texts come in two
 * kinds, the one given to the host for a stated value and the live one for the current value, and
 * the two may differ.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostRows.h"
#include "Zintar.h"
#include "values/ValueHelpers.h"

namespace
{
// Builds a new effect for each test, so that values and sync switches set in one do not carry over
// to the next.
class ZintarParameterTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The rate is global, so it is set before the effect is built and again for each test.
        // Otherwise a rate left behind by another test could reach this one.
        setGlobalSampleRate (44100);
        effect = std::make_unique<Zintar>();
    }

    std::unique_ptr<Zintar> effect;
};

// The rows of a comb (Frequency, Resonance and Low-pass) and of a selector.
constexpr float frequencyDefault = 0.50143570f, resonanceDefault = 0.59502006f;
} // namespace

TEST_F (ZintarParameterTableTest, RowsAsTheHostSeesThem)
{
    // The names of the numbered rows, and every row with the text of its
    // default (none where the framework writes it).
    std::vector<std::string> names;
    // Appends five names, numbered 1 to 5. The six calls give 30 names in blocks of five:
    // Frequency from 0, Resonance from 5, Low-pass from 10, then the three kinds of selector from
    // 15, 20 and 25.
    const auto run = [&names] (const std::string& before, const std::string& after)
    {
        for (int k = 1; k <= 5; ++k)
            names.push_back (before + std::to_string (k) + after);
    };

    run ("Frequency ", "");
    // The three trailing blanks belong to the expected name, as do those of "Gain" below.
    run ("Resonance ", "   ");
    run ("Low-pass ", "");
    run ("Freq", " Agit");
    run ("Res", " Agit");
    run ("LP", " Agit");
    // Hands out pointers into names, so the list has to be complete before the first row is made
    // and must not grow while those pointers are in use: growing may move the strings.
    const auto named = [&names] (size_t first, size_t k)
    { return names[first + k].c_str(); };

    std::vector<HostRow> rows = {
        { "Preset", 16, true, true, 0.0f, " 1" },
        { "SuperSlider", 1024, false, true, 0.0f, nullptr },
        { "InterSpeed", 1024, false, false, 0.06666667f, "1.3 s" },
        { "Mix", 1024, false, false, 1.0f, "100 %" },
        { "Gain    ", 1024, false, false, 1.0f, "   0 dB" },
        { "Master Frequency", 1024, false, false, 0.25f, "0.50" },
    };

    // The text shows the comb's own frequency, before the master factor. With Master Frequency at
    // its default of 0.50 the comb's delay is that of 500 Hz.
    for (size_t c = 0; c < 5; ++c)
        rows.push_back ({ named (0, c), 1024, false, false, frequencyDefault, " 1000 Hz" });

    rows.push_back ({ "Master Resonance", 1024, false, false, 0.5f, "1.00" });

    for (size_t c = 0; c < 5; ++c)
        rows.push_back ({ named (5, c), 1024, false, false, resonanceDefault, " 90.0 %" });

    rows.push_back ({ "Master Low-pass", 1024, false, false, 0.8333333f, "1.00" });

    for (size_t c = 0; c < 5; ++c)
        rows.push_back ({ named (10, c), 1024, false, false, 0.95f, "19000 Hz" });

    rows.push_back ({ "LoadSpeed", 2, true, false, 0.0f, "off" });
    rows.push_back ({ "Agitation 1 Ampl", 1024, false, false, 0.0f, "0.0 %" });
    rows.push_back ({ "Agitation 1 Speed", 1024, false, false, 0.0f, "0.00 s" });
    rows.push_back ({ "Agitation", 2, true, false, 0.0f, "off" });

    // A column is a master selector followed by its five comb selectors. 15 + 5 * column picks the
    // block of names, so column 2 reads names 25 to 29.
    for (size_t column = 0; column < 3; ++column)
    {
        const char* masters[] = { "Master Freq Agit", "Master Res Agit", "Master LP Agit" };
        rows.push_back ({ masters[column], 8, true, false, 0.0f, "1 off" });

        for (size_t c = 0; c < 5; ++c)
            rows.push_back ({ named (15 + 5 * column, c), 8, true, false, 0.0f, "1 off" });
    }

    rows.push_back ({ "Mix Agit", 8, true, false, 0.0f, "1 off" });
    rows.push_back ({ "Gain Agit", 8, true, false, 0.0f, "1 off" });

    for (const char* name : { "Agitation 2 Ampl", "Agitation 3 Ampl", "Agitation 4 Ampl" })
        rows.push_back ({ name, 1024, false, false, 0.0f, "0.0 %" });

    for (const char* name : { "Agitation 2 Speed", "Agitation 3 Speed", "Agitation 4 Speed" })
        rows.push_back ({ name, 1024, false, false, 0.0f, "0.00 s" });

    // 23 rows up to the last Low-pass, 4 from LoadSpeed to Agitation, 18 selectors in columns, 2
    // for mix and gain and 6 for agitations 2 to 4 make 53. The assertion stops a miscount before
    // the rows are compared.
    ASSERT_EQ (rows.size(), 53u);
    expectRowsAsTheHostSeesThem (*effect, rows);

    for (int i = 0; i < Zintar::numParameters; ++i)
    {
        // Rows 5 to 22: the masters of frequency, resonance and low-pass, each with its five
        // combs.
        EXPECT_EQ (effect->isStatisticsParameter (i), i >= Zintar::masterFrequencyIndex && i <= Zintar::lowPass1Index + 4) << "row " << i;
        // The rows that show seconds: InterSpeed at 2 and the agitation speeds at 25 and 50 to 52.
        EXPECT_EQ (effect->isSyncable (i), i == 2 || i == 25 || i >= 50) << "row " << i;
    }

    EXPECT_TRUE (effect->isPresetParameter (0) && effect->isSuperSliderParameter (1));
    EXPECT_TRUE (effect->isFirstAgitationControl (24) && effect->isFirstAgitationControl (25));
    EXPECT_FALSE (effect->isFirstAgitationControl (47));
}

TEST_F (ZintarParameterTableTest, TextsForValuesAndBack)
{
    // A case is a row, a value and its text, with a length limit where a fourth entry stands. Gain
    // reads "-INF" at exactly 0, while 1e-7 still rounds to -96 dB. LoadSpeed switches at one
    // half, but Agitation is already on at 0.01. Under a limit of 3 characters "1 on" shrinks to
    // "1on". Row 53 lies just past the table and gives a blank.
    const std::vector<ValueText> toText {
        { 0, 1.0f, "16" },
        { 2, 0.0f, "0.0 s" },
        { 3, 0.5f, " 50 %" },
        { 4, 0.0f, "-INF" },
        { 4, 1e-7f, " -96 dB" },
        { 4, 0.9375f, "  -6 dB" },
        { 5, 1.0f, "2.00" },
        { 6, 0.0f, "   45 Hz" },
        { 12, 0.59502006f, " 90.0 %" },
        { 17, 1.0f, "1.20" },
        { 22, 0.5f, "10000 Hz" },
        { 23, 0.49f, "off" },
        { 23, 0.5f, "on" },
        { 26, 0.0f, "off" },
        { 26, 0.01f, "on" },
        { 27, 1.0f, "1 on" },
        { 46, 1.0f, "1on", 3 },
        { 25, 0.0f, "0.00 s" },
        { 49, 0.0f, "0.0 %" },
        { 53, 0.5f, " " },
    };

    expectTextsOfValues (*effect, toText);

    // Gain spreads 96 dB over 0 to 1, so -95 gives 1/96 and -6 gives 90/96. Master Frequency is
    // halved without a limit, so "3" gives 1.5. Master Resonance is not one straight scale from 0:
    // its 1.00 lies at 0.5, yet 1.2 lies at 1.
    const std::vector<TextValue> fromText {
        { 0, "1", 0.0f },
        { 0, "16", 1.0f },
        { 2, "0.0 s", 0.0f },
        { 3, "50", 0.5f },
        { 4, "-INF", 0.0f },
        { 4, "  -6 dB", 0.9375f },
        { 4, "-95", 1.0f / 96.0f },
        { 5, "3", 1.5f },
        { 8, " 1000 Hz", frequencyDefault },
        { 11, "1.2", 1.0f },
        { 14, "90", resonanceDefault },
        { 17, "0.6", 0.5f },
        { 20, "10000", 0.5f },
        { 23, "on", 1.0f },
        { 26, "off", 0.0f },
        { 30, "2 on", 0.0f }, // selectors are not parsed: the value stays
        { 53, "1", 0.0f },
    };

    expectValuesOfTexts (*effect, fromText);

    // The host's round trip of Gain's floor, and the live text of Gain 0.
    auto* gain = effect->getParameters()[Zintar::gainIndex];
    EXPECT_EQ (gain->getValueForText (gain->getText (0.0f, 16)), 0.0f);
    effect->setParameterValue (Zintar::gainIndex, 0.0f);
    // The live text of the floor is a number, though the table above gives "-INF" for the same
    // value.
    EXPECT_EQ (effect->getParameterValueText (Zintar::gainIndex), "-96 dB");
}

TEST_F (ZintarParameterTableTest, SynchronisedRowsShowTheirNoteLengthLiveButNotToTheHost)
{
    effect->setParameterSyncOn (Zintar::interSpeedIndex, true);
    effect->setParameterSyncOn (Zintar::agitation3SpeedIndex, true);

    for (int index : { (int) Zintar::interSpeedIndex, (int) Zintar::agitation3SpeedIndex })
    {
        char sync[32];
        effect->getSyncText (index, sync, sizeof (sync));
        // The expected text comes from getSyncText itself, so this checks that the live text
        // follows it, not how a note length is worded.
        EXPECT_EQ (effect->getParameterValueText (index), juce::String (sync)) << index;
    }

    // Sync is still on here. The text for a stated value stays in seconds all the same, with one
    // decimal for InterSpeed and two for the agitation speed.
    EXPECT_EQ (effect->getTextForParameterValue (Zintar::interSpeedIndex, 0.0f, 64), "0.0 s");
    EXPECT_EQ (effect->getTextForParameterValue (Zintar::agitation3SpeedIndex, 0.0f, 64), "0.00 s");
}

TEST_F (ZintarParameterTableTest, KeysSetFrequencyOneAndTheMasterFactor)
{
    // Row 6 takes the pitch of the key: 69 is 440 Hz and 81, an octave higher, 880 Hz. Comparing
    // with the typed frequencies keeps the check free of the curve between value and Hz.
    EXPECT_NEAR (effect->midiValueToParameter (6, 69, 60), effect->getParameterValueFromText (6, "440"), 1e-6f);
    EXPECT_NEAR (effect->midiValueToParameter (6, 81, 60), effect->getParameterValueFromText (6, "880"), 1e-6f);
    // Row 5 takes the distance from key 60: the same key gives 0.5, which is factor 1, and an
    // octave down gives half of that. Key 84, two octaves up, would give 0.5 * 4 = 2 and is held
    // at 1.
    EXPECT_FLOAT_EQ (effect->midiValueToParameter (5, 60, 60), 0.5f);
    EXPECT_FLOAT_EQ (effect->midiValueToParameter (5, 48, 60), 0.25f);
    EXPECT_EQ (effect->midiValueToParameter (5, 84, 60), 1.0f);
    EXPECT_FLOAT_EQ (effect->midiValueToParameter (3, 127, 60), 1.0f);
}
