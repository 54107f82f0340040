/*
 * Checks the effect's parameter rows one by one, without running audio or a clock: names, step
 * counts, the texts shown and read back, and the bank words behind the values. Each test builds
 * its own effect and compares it with a table written out by index, so moving or inserting a row
 * breaks several tables at once. The later tests cover the index mapping for a selected band, the
 * bus layouts accepted, and the identifiers given to hosts.
 */
#include <gtest/gtest.h>

#include "HalvorFilter.h"
#include "HalvorFilterValues.h"
#include "SpatialiserBlocks.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorFilter;

// Turns a JUCE string into a standard one, which the test framework can compare with a literal and
// print on failure.
std::string text (const juce::String& s) { return s.toStdString(); }
} // namespace

TEST (HalvorFilterRows, NamesStepsAndSelectors)
{
    H effect (2, 6);
    ASSERT_EQ (effect.getParameterCount(), 104);

    const struct
    {
        int index;
        const char* name;
    } names[] = { { 0, "Preset" }, { 5, "Gain" }, { 6, "Center 1" }, { 17, "Stereo rotation 4" }, { 22, "Gain 1" }, { 33, "Angle 4" }, { 46, "Mute 1" }, { 50, "Spread" }, { 51, "Speakers Layout" }, { 52, "Agitation 1 Ampl" }, { 59, "Agitation 4 Speed" }, { 60, "Agitation" }, { 61, "Mix Agit" }, { 62, "Gain Agit" }, { 63, "Spread Agit" }, { 64, "Center Agit 1" }, { 76, "Stereo size Agit 1" }, { 80, "Gain Agit 1" }, { 103, "Feedback Agit 4" } };

    for (const auto& n : names)
        EXPECT_EQ (text (effect.getParameterDisplayName (n.index)), n.name) << n.index;

    for (int i = 0; i < 104; ++i)
    {
        // The conditions are tried in order: 16 steps for the preset row, two for the switches, 32
        // for the layout, eight for the agitation selectors from 61 up, and 1024 for the
        // continuous rest.
        const auto expected = i == 0 ? 16 : (i == 3 || (i >= 46 && i <= 49) || i == 60) ? 2
                                        : i == 51                                       ? 32
                                        : i >= 61                                       ? 8
                                                                                        : 1024;
        EXPECT_EQ (effect.getNumStepsOfParameter (i), expected) << i;
    }

    const auto* rows = effect.getParameterRows();
    // agitated holds the index of the row a selector moves. The three global selectors have one
    // row each, pointing at Mix, Gain and Spread.
    EXPECT_EQ (rows->find (61)->agitated, 4);
    EXPECT_EQ (rows->find (62)->agitated, 5);
    EXPECT_EQ (rows->find (63)->agitated, 50);

    // Ten groups of four selectors follow the ten groups of band rows at a fixed distance of 58:
    // 64 points at 6, Center 1, and 80 at 22, Gain 1.
    for (int i = 64; i < 104; ++i)
        EXPECT_EQ (rows->find (i)->agitated, i - 58) << i;

    // The selectors keep the live area's order: size before rotation, angle before radius.
    EXPECT_EQ (rows->find (76)->bankOffset, (int) offsetof (HalvorFilterLive, depths) + 16 * stereoSizeDepth);
    // Each target keeps four floats, 16 bytes, one for each generator. Row 89 is the second of the
    // Angle group, hence the extra 4.
    EXPECT_EQ (rows->find (89)->bankOffset, (int) offsetof (HalvorFilterLive, depths) + 16 * angleDepth + 4);
}

TEST (HalvorFilterRows, TextsAndReaders)
{
    // Center's texts depend on the sample rate, so the frequencies in the table hold for 44100
    // only.
    setGlobalSampleRate (44100);
    H effect (2, 6);

    // The switches do not share a threshold: row 3 is on at 0.5, a band is still muted at 0.5 and
    // on at 0.51, and Agitation is on at 0.0001. The padding spaces are part of the text. The
    // Center readings grow by about 4.75 times for each 0.25 of the row.
    const struct
    {
        int index;
        float value;
        const char* text;
    } texts[] = { { 0, 1.0f, "16" }, { 2, 1.0f, "60.0 s" }, { 3, 0.5f, "on" }, { 60, 0.0001f, "On" }, { 60, 0.0f, "Off" }, { 47, 0.5f, "2 Muted" }, { 47, 0.51f, "2 On" }, { 30, 0.5f, "    0" }, { 38, 1.0f, "10.000" }, { 14, 0.5f, "0.000" }, { 51, 0.3f, " " }, { 6, 0.125f, "    94 Hz" }, { 7, 0.375f, "   447 Hz" }, { 8, 0.625f, "  2125 Hz" }, { 9, 0.875f, " 10110 Hz" } };

    for (const auto& t : texts)
        EXPECT_EQ (text (effect.getTextForParameterValue (t.index, t.value, 1024)), t.text) << t.index << " " << t.value;

    // InterSpeed's host text is the glide time it sets.
    char glide[32];
    interpolationTimeToText (0.3f, glide, sizeof (glide));
    EXPECT_EQ (text (effect.getTextForParameterValue (2, 0.3f, 1024)), glide);

    // 0 dB lies at 96/120 = 0.8 on both the global and the band gains.
    EXPECT_FLOAT_EQ (effect.getParameterValueFromText (5, "0"), 0.8f);
    EXPECT_FLOAT_EQ (effect.getParameterValueFromText (22, "0"), 0.8f);
    EXPECT_NEAR (effect.getParameterValueFromText (38, "10"), 1.0f, 1e-5f);
    // Angle is centred on 0.5 with a full turn across the row, so 90 degrees is 0.5 + 90/360.
    EXPECT_NEAR (effect.getParameterValueFromText (30, "90"), 0.75f, 1e-6f);
    // The text is rounded to whole hertz, so reading it back can only come near the value it was
    // made from.
    EXPECT_NEAR (effect.getParameterValueFromText (6, "447"), 0.375f, 0.001f);

    // After the band number, a missing word or exactly "On" gives 1, while "Of" and a longer word
    // that merely begins with "On" give 0.
    const struct
    {
        const char* text;
        float value;
    } states[] = { { "3 On", 1.0f }, { "3 Of", 0.0f }, { "3", 1.0f }, { "3 Onward", 0.0f } };

    for (const auto& s : states)
        EXPECT_EQ (HalvorFilterValues::textToBandState (s.text), s.value) << s.text;

    // Rows reading their own texts: an unknown text keeps the value.
    EXPECT_EQ (effect.getParameterValueFromText (60, "On"), 1.0f);
    // Set to 1 first, so that keeping the value can be told apart from falling back to 0.
    effect.setParameterValue (3, 1.0f);
    EXPECT_EQ (effect.getParameterValueFromText (3, "nonsense"), 1.0f);
    EXPECT_EQ (text (effect.getParameterValueText (61)), "Mix Agit Off");
}

TEST (HalvorFilterRows, SelectedBandReaddressesTheBandGroups)
{
    H effect (2, 6);
    effect.setSelectedBand (2);

    // With the third band selected, the first row of a group leads to the third, as 6 to 8 and 100
    // to 102. Other rows of a group, such as 7, stay put, and so do the Mute rows and the globals.
    const std::pair<int, int> mapped[] = { { 6, 8 }, { 64, 66 }, { 46, 46 }, { 7, 7 }, { 42, 44 }, { 100, 102 }, { 4, 4 }, { 61, 61 } };

    for (const auto& [from, to] : mapped)
        EXPECT_EQ (effect.mapParameterIndex (from), to) << from;

    // A band outside 0 to 3 means no band is selected, and each index maps to itself.
    for (const auto band : { 4, -1 })
    {
        effect.setSelectedBand (band);

        for (int i = 0; i < 104; ++i)
            EXPECT_EQ (effect.mapParameterIndex (i), i);
    }
}

TEST (HalvorFilterRows, SetterKeepsValuesInTheBank)
{
    H effect (2, 6);

    // Mute keeps what it is given: 0.3 still sounds.
    effect.setParameterValue (H::muteIndex + 1, 0.3f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (H::muteIndex + 1), 0.3f);
    EXPECT_FLOAT_EQ (effect.presetBanks[0].live.bands.mute[1], 0.3f);

    effect.setParameterValue (H::angleIndex + 3, 0.6f);
    EXPECT_FLOAT_EQ (effect.presetBanks[0].live.bands.angle[3], 0.6f);

    // 1/7 is the first of the eight steps above off, enough to give a depth. The neighbouring
    // rotation depth must stay zero, as the two are stored in the opposite order to their rows.
    effect.setParameterValue (H::centreAgitIndex + 4 * 3, 1.0f / 7.0f); // Stereo size Agit 1
    EXPECT_GT (effect.presetBanks[0].live.depths[stereoSizeDepth][0], 0.0f);
    EXPECT_EQ (effect.presetBanks[0].live.depths[stereoRotationDepth][0], 0.0f);
}

TEST (HalvorFilterRows, BusesAndIdentifiers)
{
    H effect (2, 6);
    using Set = juce::AudioChannelSet;

    // Builds a layout with one input and one output bus and asks the effect about the pair, since
    // an input is accepted or refused together with its output.
    const auto supports = [&] (const Set& in, const Set& out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return effect.checkBusesLayoutSupported (layout);
    };

    EXPECT_TRUE (supports (Set::mono(), Set::create5point1()));
    EXPECT_FALSE (supports (Set::stereo(), Set::create7point1()));
    EXPECT_FALSE (supports (Set::disabled(), Set::stereo()));

    // The third character tells mono from stereo input, except in the mono-output and
    // mono-to-stereo forms. The last one is not always a channel count: both 7.1 layouts have
    // eight channels but end in 8 and 9, so that they stay distinct.
    const struct
    {
        Set in, out;
        bool audioSuite;
        const char* id;
    } ids[] = {
        { Set::mono(), Set::mono(), false, "HfiM" },
        { Set::mono(), Set::mono(), true, "Hq1m" },
        { Set::mono(), Set::stereo(), false, "HfiS" },
        { Set::stereo(), Set::stereo(), false, "Hf2S" },
        { Set::mono(), Set::stereo(), true, "Hq1s" },
        { Set::stereo(), Set::stereo(), true, "Hq2s" },
        { Set::mono(), Set::quadraphonic(), false, "Hf14" },
        { Set::stereo(), Set::create5point0(), true, "Hq25" },
        { Set::stereo(), Set::create5point1(), false, "Hf26" },
        { Set::mono(), Set::create7point0(), false, "Hf17" },
        { Set::stereo(), Set::create7point1SDDS(), false, "Hf28" },
        { Set::stereo(), Set::create7point1(), true, "Hq29" },
    };

    for (const auto& i : ids)
    {
        const auto id = effect.getAAXPluginIDForMainBusConfig (i.in, i.out, i.audioSuite);
        // The identifier packs four characters into one integer, the first in the highest byte.
        // Unpacking them makes a failure readable.
        const char got[5] = { (char) (id >> 24), (char) (id >> 16), (char) (id >> 8), (char) id, 0 };
        EXPECT_STREQ (got, i.id);
    }

    // A stereo input has no mono-output identifier: the framework's answer.
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (Set::stereo(), Set::mono(), false),
               effect.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (Set::stereo(), Set::mono(), false));
    EXPECT_EQ (effect.getPluginCode(), fourCharCode ("TrHf"));
    EXPECT_EQ (effect.getProgramFileTag(), fourCharCode ("TrVq"));
}
