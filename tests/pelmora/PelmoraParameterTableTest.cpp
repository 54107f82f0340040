/*
 * Pins down the parameter table as a host reads it: names, steps, defaults and texts, the groups a
 * row belongs to, and the conversions between value and text. Most checks use plain row numbers
 * instead of the enum, so a row that is moved or inserted fails here. Delay texts also depend on
 * the sample rate and line length set by prepareToPlay, which is why the last test compares
 * several instances.
 */
#include <gtest/gtest.h>

#include "HostRows.h"
#include "PelmoraTestSupport.h"

namespace
{
using P = Pelmora;

// googletest builds a new fixture for each test, so each one starts from an effect nobody has
// changed.
class PelmoraParameterTableTest : public testing::Test
{
protected:
    QuietPelmora effect;
};
} // namespace

// The order of the list is the row number. Three framework rows come first, so Transpose 1 is row
// 3, the pitch detector row 20, the first selector row 27 and the waveform, the last, row 50.
TEST_F (PelmoraParameterTableTest, RowsAsTheHostSeesThem)
{
    // The texts of the defaults; none where the framework writes them.
    const auto rows = hostRowsOf ({
        firstFrameworkHostRows (0.06666667f),
        {
            { "Transpose 1", 1024, false, true, 0.5f, "  0.00" },
            { "Delay 1", 1024, false, false, 0.0f, "   0 ms" },
            { "Gain  1", 1024, false, false, 1.0f, "   0 dB" },
            { "Transpose 2", 1024, false, true, 0.5f, "  0.00" },
            { "Delay 2", 1024, false, false, 0.0f, "   0 ms" },
            { "Gain  2", 1024, false, false, 1.0f, "   0 dB" },
            { "Periodic: Frequency", 1024, false, false, 0.22334f, "1.00 Hz" },
            { "Periodic: Amplitude", 1024, false, false, 0.0f, "  0 %" },
            { "Periodic: Phase", 1024, false, false, 0.5f, "180 d" },
            { "Random: Frequency", 1024, false, false, 0.01f, "0.03 Hz" },
            { "Random: Amplitude", 1024, false, false, 0.0f, "  0 %" },
            { "Random: Smooth", 1024, false, false, 0.5f, " 50 %" },
            { "Feedback", 1024, false, false, 0.0f, "  0 %" },
            { "Stereo", 1024, false, false, 1.0f, "100 %" },
            { "Direct", 1024, false, false, 1.0f, "   0 dB" },
            { "Xfade", 1024, false, false, 1.0f, "100 %" },
            { "Window", 1024, false, false, 0.1927651f, "  12 ms" },
            { "Pitch Detector", 2, true, false, 0.0f, "off" },
            { "Transpose", 1024, false, false, 0.5f, "  0.00" },
            { "Transpose Difference", 1024, false, false, 0.0f, " 0.00" },
        },
        loadSpeedAndFirstGeneratorHostRows(),
        selectorHostRows ({ "Transpose1 Agit", "Delay1 Agit", "Gain1 Agit", "Transpose2 Agit", "Delay2 Agit", "Gain2 Agit", "Period Freq Agit", "Period Ampl Agit", "Period Phase Agit", "Rnd  Freq Agit", "Rnd Ampl Agit", "Rnd Smooth Agit", "Feedback Agit", "Stereo Agit", "Direct Agit", "Xfade Agit", "Window Agit" }),
        laterGeneratorHostRows(),
        {
            { "Modulation Waveform", 5, true, false, 0.0f, "sinus" },
        },
    });

    expectRowsAsTheHostSeesThem (effect, rows);

    // The rows counted by the usage statistics: 3 to 19, 21 and 22.
    for (int i = 0; i < P::numParameters; ++i)
        EXPECT_EQ (effect.isStatisticsParameter (i), (i >= 3 && i <= 19) || i == 21 || i == 22) << "row " << i;

    EXPECT_TRUE (effect.isPresetParameter (0) && effect.isSuperSliderParameter (1));
    EXPECT_TRUE (effect.isFirstAgitationControl (24) && effect.isFirstAgitationControl (25));
    EXPECT_FALSE (effect.isFirstAgitationControl (44));

    for (int i = 0; i < P::numParameters; ++i)
    {
        // Rows 4 and 7 are the delays, 9 and 12 the periodic and random frequencies; the others
        // belong to the rows shared with the framework.
        const auto syncable = i == 2 || i == 4 || i == 7 || i == 9 || i == 12 || i == 25 || i == 47 || i == 48 || i == 49;
        EXPECT_EQ (effect.isSyncable (i), syncable) << "row " << i;
    }
}

TEST_F (PelmoraParameterTableTest, TextsForValuesAndBack)
{
    struct ToText
    {
        int index;
        float value;
        const char* text;
    };

    // The two switches differ in their threshold: the pitch detector (20) is on at 0.01 already,
    // while row 23 turns on at 0.5. The waveform's five choices lie 0.25 apart, so 0.6 reads as
    // the triangle at 0.5. Row 51 is one past the table and gives a single space.
    const ToText toText[] = {
        { 0, 1.0f, "16" },
        { 3, 0.75f, "  6.45" },
        { 4, 1.0f, "2972 ms" },
        { 5, 0.0f, "-96 dB" },
        { 10, 0.5f, " 50 %" },
        { 12, 1.0f, "20.00 Hz" },
        { 20, 0.01f, "on" },
        { 22, 1.0f, " 24.00" },
        { 23, 0.49f, "off" },
        { 23, 0.5f, "on" },
        { 26, 0.0f, "off" },
        { 27, 1.0f, "1 on" },
        { 50, 0.6f, "triangle" },
        { 50, 1.0f, "saw up" },
        { 51, 0.5f, " " },
    };

    for (const auto& c : toText)
        EXPECT_EQ (effect.getTextForParameterValue (c.index, c.value, 64), c.text) << "row " << c.index << " at " << c.value;

    struct FromText
    {
        int index;
        const char* text;
        float value;
    };

    // Phase "90" is 90 / 360 = 0.25, and preset "1" is 0 because presets count from 1. "wobble"
    // gives 0, the value the untouched waveform still has. Row 51, past the table, gives 0.
    const FromText fromText[] = {
        { 0, "16", 1.0f },
        { 0, "1", 0.0f },
        { 3, "30", 1.0489f }, // not limited by the table
        { 5, "-96 dB", 0.0f },
        { 5, "-20", 0.5f },
        { 9, "   1", 0.22334f },
        { 11, "90", 0.25f },
        { 15, " 50", 0.5f },
        { 19, "  12", 0.19277f },
        { 22, " 24.00", 1.0f },
        { 20, "on", 1.0f }, // the words the table writes read back; others keep the value
        { 27, "2 on", 0.0f },
        { 50, "triangle", 0.5f },
        { 50, "wobble", 0.0f },
        { 51, "1", 0.0f },
    };

    for (const auto& c : fromText)
        EXPECT_NEAR (effect.getParameterValueFromText (c.index, c.text), c.value, 1.0e-4f) << "row " << c.index << " from \"" << c.text << "\"";

    // The live spread shows the two shown transpositions' distance, never below 0.
    effect.setParameterValue (P::transpose2Index, 0.75f);
    // Transpose 1 is still at 0.00 and Transpose 2 now at 6.45, so the first minus the second
    // would be negative and is shown as 0.
    EXPECT_EQ (effect.getParameterValueText (P::transposeDifferenceIndex), " 0.00");

    // A note moves a transposition by its distance from the reference note.
    EXPECT_FLOAT_EQ (effect.midiValueToParameter (P::transpose1Index, 72, 60), effect.getParameterValueFromText (P::transpose1Index, "12.000000"));
    // A gain takes the controller value by itself: 127 is full scale, whatever the reference note.
    EXPECT_EQ (effect.midiValueToParameter (P::gain1Index, 127, 60), 1.0f);
}

TEST_F (PelmoraParameterTableTest, DelayTextsFollowTheInstancesOwnRateAndLineLength)
{
    QuietPelmora other;
    effect.prepareToPlay (48000.0, 512);
    // 131072 samples at 48 kHz last 2730.7 ms, rounded to 2731.
    EXPECT_EQ (effect.getTextForParameterValue (P::delay1Index, 1.0f, 64), "2731 ms");

    // Another instance prepared at another rate changes nothing here.
    other.prepareToPlay (96000.0, 512);
    // At twice the rate the line is twice as long, so the longest delay keeps its 2731 ms.
    EXPECT_EQ (other.getDelayLineLength(), 262144);
    EXPECT_EQ (other.getTextForParameterValue (P::delay1Index, 1.0f, 64), "2731 ms");
    EXPECT_EQ (effect.getDelayLineLength(), 131072);
    // Half the line is 65536 / 48000 s = 1365 ms. Had the other instance's 96 kHz leaked in, the
    // same line would give about 683 ms.
    EXPECT_EQ (effect.getTextForParameterValue (P::delay1Index, 0.5f, 64), "1365 ms");

    QuietPelmora fresh;
    // Before any prepareToPlay the text matches 131072 samples at 44.1 kHz, even though two other
    // instances have been prepared at other rates.
    EXPECT_EQ (fresh.getTextForParameterValue (P::delay1Index, 1.0f, 64), "2972 ms");
}
