/*
 * Checks the effect's parameters against fixed tables as a host meets them: names, defaults and
 * texts first, then conversions between values and texts in both directions. The numbers that
 * stand for parameters are positions in the first test's rows, so inserting or moving a parameter
 * shifts the expectations in the other tables too. The last test first changes live state, such as
 * switches and tempo sync, and then reads the texts that depend on it.
 */
#include <gtest/gtest.h>

#include "HostRows.h"
#include "VanquorParams.h"
#include "VanquorTestSupport.h"

namespace
{
using V = Vanquor;

// GoogleTest builds a new fixture object for each test, so a value or sync switch set in one test
// cannot reach another.
class VanquorParameterTableTest : public testing::Test
{
protected:
    QuietVanquor effect;
};
} // namespace

TEST_F (VanquorParameterTableTest, RowsAsTheHostSeesThem)
{
    // A new instance holds the defaults: N 2048, ratio 1, no offset, all wet.
    const std::vector<HostRow> rows {
        { "Preset", 16, true, true, 0.0f, " 1" },
        { "SuperSlider", 1024, false, true, 0.0f, nullptr },
        { "InterSpeed", 1024, false, false, 0.06666667f, "1.3 s" },
        { "LoadSpeed", 2, true, false, 0.0f, "off" },
        { "Bands", 1024, false, false, 0.5f, "1024" },
        { "Freq Shift", 1024, false, false, 0.5f, "  -0.0" },
        { "Freq Scale", 1024, false, false, 0.5f, "0.00" },
        { "Mix", 1024, false, false, 1.0f, "100 %" },
        { "Lock Scale", 2, true, false, 0.0f, "U" },
        { "Lock Shift", 2, true, false, 0.0f, "U" },
        { "Agitation 1 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 1 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation", 2, true, false, 0.0f, "off" },
        { "Scale Agit", 8, true, false, 0.0f, "off" },
        { "Shift Agit", 8, true, false, 0.0f, "off" },
        { "Mix Agit", 8, true, false, 0.0f, "off" },
        { "Agitation 2 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 3 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 4 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 2 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 3 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 4 Speed", 1024, false, false, 0.0f, "0.00 s" },
    };

    expectRowsAsTheHostSeesThem (effect, rows);
    // The Bands row shows half the frame size, so its default text 1024 and this 2048 have to
    // agree.
    EXPECT_EQ (effect.getEngine().getFrameSize(), 2048);
    EXPECT_TRUE (effect.isPresetParameter (0) && effect.isSuperSliderParameter (1));
    // Rows 10 and 11 are the amplitude and speed of agitation 1; row 16 is the amplitude of
    // agitation 2 and must not count as a first control.
    EXPECT_TRUE (effect.isFirstAgitationControl (10) && effect.isFirstAgitationControl (11));
    EXPECT_FALSE (effect.isFirstAgitationControl (16));

    // Each row is checked both ways, so a parameter that gains or loses tempo sync by mistake
    // fails here. The syncable ones are InterSpeed and the four agitation speeds.
    for (int i = 0; i < V::numParameters; ++i)
    {
        EXPECT_EQ (effect.isSyncable (i), i == 2 || i == 11 || i == 19 || i == 20 || i == 21) << "row " << i;
        EXPECT_FALSE (effect.isStatisticsParameter (i)) << "row " << i;
    }
}

TEST_F (VanquorParameterTableTest, ValuesAsTextsAndBack)
{
    // The switches do not share one threshold: LoadSpeed is on at exactly 0.5, Lock Shift is still
    // "U" there, and Agitation is on from as little as 0.01. Bands fits six sizes spaced a fifth
    // apart and rounded: 0.09 · 5 = 0.45 stays at 128, 0.1 · 5 = 0.5 moves up to 256. Index 22 is
    // one past the last row and must give a harmless blank.
    const std::vector<ValueText> toText {
        { 0, 1.0f, "16" },
        { 2, 1.0f, "60.0 s" },
        { 3, 0.49f, "off" },
        { 3, 0.5f, "on" },
        { 4, 0.0f, "128" }, // half the frame size
        { 4, 0.09f, "128" },
        { 4, 0.1f, "256" },
        { 4, 1.0f, "4096" },
        { 5, 0.0f, "-4000.0" },
        { 5, 1.0f, "4000.0" },
        { 5, 0.75f, " 476.8" },
        { 6, 0.75f, "6.00" },
        { 6, 0.0f, "-12.00" },
        { 7, 0.5f, " 50 %" },
        { 8, 0.51f, "L" },
        { 9, 0.5f, "U" },
        { 10, 1.0f, "100.0 %" },
        { 11, 1.0f, "60.00 s" },
        { 12, 0.01f, "on" },
        { 13, 6.0f / 7.0f, "on" },
        { 15, 3.0f / 7.0f, "off" },
        { 22, 0.5f, " " },
    };

    expectTextsOfValues (effect, toText);

    // The Freq Shift values follow 0.5 ± ln (1 + |Hz| / K) / 8 with K = 4000 / (e⁴ − 1), about
    // 74.6: 1000 Hz gives 0.5 + ln (14.4) / 8 = 0.8334, and −1000 Hz mirrors it to 0.1666. Reading
    // back is not exact where the text is rounded: the InterSpeed default 0.0667 shows "1.3 s",
    // but "1.3" reads as 0.0648.
    const std::vector<TextValue> fromText {
        { 0, "16", 1.0f },
        { 0, "0", -1.0f / 15.0f }, // not limited
        { 1, "1.5", 1.5f },
        { 2, "1.3", 0.0648f },
        { 2, "-5", 0.0f },
        { 5, "1000", 0.8334f },
        { 5, "-1000", 0.1666f },
        { 5, "    1", 0.501664f },
        { 5, "  100", 0.606266f },
        { 5, "  500", 0.755149f },
        { 5, "9000", 1.0f },
        { 6, "-12", 0.0f },
        { 6, "6", 0.75f },
        { 7, "50", 0.5f },
        { 10, "50", 0.8313f }, // ln (1 + 50 / K_A) / 4
        { 11, "60", 1.0f },
        { 4, "2048", 0.8f }, // the texts the table writes read back; others keep the value
        { 4, "1000", 0.5f },
        { 8, "L", 1.0f },
        { 9, "on", 1.0f }, // every switch reads "on" and "off" too
        { 9, "?", 0.0f },
        { 12, "on", 1.0f },
        { 14, "on", 1.0f }, // the selectors read the words they show
        { 15, "2 on", 0.0f },
        { 22, "1", 0.0f },
    };

    expectValuesOfTexts (effect, fromText, 1.0e-4f);

    // Factory presets are written as ratios.
    for (auto [text, value] : { std::pair { "1", 0.5f }, { "2", 1.0f }, { "0.5", 0.0f }, { "1.5", 0.792481f }, { ".75", 0.292481f }, { "0", 0.0f }, { "9", 1.0f } })
        EXPECT_NEAR (VanquorParams::ratioTextToScale (text), value, 1.0e-6f) << text;

    // The ratio is 2^(2v − 1), the inverse of the conversion above: 1.5 becomes 0.5 + log2 (1.5) /
    // 2 = 0.792481. Ratios outside 0.5 to 2 end at 0 or 1.
    for (auto [value, ratio] : { std::pair { 0.0f, 0.5f }, { 0.5f, 1.0f }, { 1.0f, 2.0f } })
        EXPECT_FLOAT_EQ (VanquorParams::scaleToRatio (value), ratio);

    // A note transposes by its distance from the reference note.
    EXPECT_FLOAT_EQ (effect.midiValueToParameter (V::freqScaleIndex, 72, 60), 1.0f);
    // Two octaves span the whole range, so a semitone is 1/24: six below the reference gives 0.5 −
    // 6/24 = 0.25.
    EXPECT_FLOAT_EQ (effect.midiValueToParameter (V::freqScaleIndex, 54, 60), 0.25f);
    // Fifty semitones down would be 0.5 − 50/24, far below zero, so the result is limited to 0.
    EXPECT_FLOAT_EQ (effect.midiValueToParameter (V::freqScaleIndex, 10, 60), 0.0f);
    EXPECT_EQ (effect.midiValueToParameter (V::mixIndex, 127, 60), 1.0f);
}

TEST_F (VanquorParameterTableTest, LiveTextsFollowTheLocksSwitchesAndTempoSync)
{
    effect.setParameterValue (V::lockScaleIndex, 1.0f);
    // The live text differs from the conversion of a bare value: 0.2 reads "off" here, while the
    // table above expects "on" for 0.01.
    effect.setParameterValue (V::agitationIndex, 0.2f);
    effect.setParameterValue (V::shiftAgitIndex, 6.0f / 7.0f);
    EXPECT_EQ (effect.getParameterValueText (V::lockScaleIndex), "L");
    EXPECT_EQ (effect.getParameterValueText (V::agitationIndex), "off");
    EXPECT_EQ (effect.getParameterValueText (V::shiftAgitIndex), "on");
    EXPECT_EQ (effect.getParameterValueText (V::scaleAgitIndex), "off");

    // Synchronised, the glide time shows its note length, for any value.
    effect.setParameterSyncOn (V::interSpeedIndex, true);
    // The expected text comes from the effect itself, so the test does not depend on which note
    // length is the default.
    char sync[64];
    effect.getSyncText (V::interSpeedIndex, sync, sizeof (sync));
    EXPECT_EQ (effect.getParameterValueText (V::interSpeedIndex), sync);
    EXPECT_EQ (effect.getTextForParameterValue (V::interSpeedIndex, 0.9f, 64), sync);

    // The agitation speeds' value texts stay in seconds.
    effect.setParameterSyncOn (V::agitation2SpeedIndex, true);
    EXPECT_EQ (effect.getTextForParameterValue (V::agitation2SpeedIndex, 1.0f, 64), "60.00 s");
}
