/*
 * Checks what the effect shows a host for its parameters: names, numbers, defaults and texts. The
 * first test compares a new instance with a list of expected rows, the second converts given
 * values to texts and texts to values without setting anything, and the third sets parameters and
 * reads their current texts. The two kinds of text are kept apart because they differ for the band
 * selectors, the frame size and the agitation switch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HostRows.h"
#include "SefrinTestSupport.h"

namespace
{
using S = Sefrin;

// rate is declared before effect, so it is built first and destroyed last. gtest makes a new
// fixture for each test, so no setting carries over to the next.
class SefrinParameterTableTest : public testing::Test
{
protected:
    SefrinAt44100 rate;
    QuietSefrin effect;
};
} // namespace

TEST_F (SefrinParameterTableTest, RowsAsTheHostSeesThem)
{
    // Gains and bands follow a law that is not linear in decibels, so their 0 dB is near 0.7102
    // and not at the levels' 0.8889.
    const auto unity = SefrinParams::unityBandValue();
    // Levels run linearly from -96 to 12 dB, a span of 108, so 0 dB is at (0 + 96) / 108.
    const auto level = 96.0f / 108.0f;

    // The texts of the current values of a new instance.
    std::vector<HostRow> rows {
        { "Preset", 16, true, true, 0.0f, " 1" },
        { "SuperSlider", 1024, false, true, 0.0f, " 1.00" },
        { "InterSpeed", 1024, false, false, 1.0f / 15.0f, "1.3 s" },
        { "LoadSpeed", 2, true, false, 0.0f, "off" },
        { "reserved", 1024, false, false, 0.6f, "4096" },
        { "Copy L->R", 2, true, false, 0.0f, " " },
        { "Copy R->L", 2, true, false, 0.0f, " " },
        { "Flip", 2, true, false, 0.0f, " " },
        { "Link", 2, true, false, 0.0f, "unlinked" },
        { "Left Gain", 1024, false, true, unity, "  0" },
        { "Right Gain", 1024, false, true, unity, "  0" },
        { "Left Level", 1024, false, false, level, "   0" },
        { "Right Level", 1024, false, false, level, "   0" },
        // The selectors of band 1 read back as (1 + 0) / 31.
        { "Left Band", 1024, false, true, 0.0f, " 1:   20", 1.0f / 31.0f },
        { "Right Band", 1024, false, true, 0.0f, " 1:   20", 1.0f / 31.0f },
    };

    // Owns the strings behind the c_str() pointers used below. It is filled first, as growing it
    // later could move the strings, and it outlives the comparison, so the pointers hold even if a
    // row keeps them.
    std::vector<std::string> names;

    // Numbers below 10 get a second space, which lines up "Left Band  9" with "Left Band 10".
    for (const auto* side : { "Left", "Right" })
        for (int b = 1; b <= 31; ++b)
            names.push_back (std::string (side) + (b < 10 ? " Band  " : " Band ") + std::to_string (b));

    for (const auto& name : names)
        rows.push_back ({ name.c_str(), 1024, false, false, unity, "  0" });

    const std::vector<HostRow> agitation {
        { "Agitation 1 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 1 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation", 2, true, false, 0.0f, "off" },
        { "Left Gains Agit", 8, true, false, 0.0f, "off" },
        { "Right Gains Agit", 8, true, false, 0.0f, "off" },
        { "Left Level Agit", 8, true, false, 0.0f, "off" },
        { "Right Level Agit", 8, true, false, 0.0f, "off" },
        { "Agitation 2 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 3 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 4 Ampl", 1024, false, false, 0.0f, "0.0 %" },
        { "Agitation 2 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 3 Speed", 1024, false, false, 0.0f, "0.00 s" },
        { "Agitation 4 Speed", 1024, false, false, 0.0f, "0.00 s" },
    };

    // 15 rows, 62 band rows and these 13 make 90.
    rows.insert (rows.end(), agitation.begin(), agitation.end());
    expectRowsAsTheHostSeesThem (effect, rows);

    // Each predicate is compared at every index, so a parameter wrongly included fails as well as
    // one left out.
    for (int i = 0; i < S::numParameters; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (effect.isStatisticsParameter (i), i >= S::firstLeftBandIndex && i < S::agitation1AmplIndex);
        EXPECT_EQ (effect.isFirstAgitationControl (i), i == S::agitation1AmplIndex || i == S::agitation1SpeedIndex);
        EXPECT_EQ (effect.isSyncable (i), i == S::interSpeedIndex || i == S::agitation1SpeedIndex || i >= S::agitation2SpeedIndex);
    }

    EXPECT_TRUE (effect.isPresetParameter (S::presetIndex));
    EXPECT_TRUE (effect.isSuperSliderParameter (S::superSliderIndex));
    EXPECT_EQ (effect.getProgramName (0), "Init Sefrinize");
    EXPECT_EQ (effect.getName(), "Trevant Sefrinize");
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getTailLengthSeconds(), 10.0);
    EXPECT_NEAR (unity, 0.710246f, 1e-6f);
}

TEST_F (SefrinParameterTableTest, TextsOfGivenValuesAndBack)
{
    struct ToText
    {
        int index;
        float value;
        const char* text;
    };

    // The switches do not share a threshold: "Link" is already "linked" at 0.5, "Left Gains Agit"
    // is still "off" there, and "Agitation" reads "on" at 0.01. A level of 0.5 gives 0.5 * 108 -
    // 96 = -42.
    const ToText toText[] = {
        { S::presetIndex, 1.0f, "16" },
        { S::interSpeedIndex, 1.0f, "60.0 s" },
        { S::loadSpeedIndex, 0.5f, "on" },
        { S::frameSizeIndex, 0.6f, "   1" },
        { S::frameSizeIndex, 0.0f, "   0" },
        { S::copyLToRIndex, 1.0f, " " },
        { S::flipIndex, 0.0f, " " },
        { S::linkIndex, 0.5f, "linked" },
        { S::linkIndex, 0.49f, "unlinked" },
        { S::leftGainIndex, 1.0f, " 12" },
        { S::firstLeftBandIndex + 4, 0.0f, "-96" },
        { S::firstRightBandIndex + 30, 1.0f, " 12" },
        { S::leftLevelIndex, 0.0f, "-96" },
        { S::rightLevelIndex, 1.0f, "  12" },
        { S::rightLevelIndex, 0.5f, " -42" },
        { S::leftBandIndex, 1.0f, "31" },
        { S::rightBandIndex, 0.0f, " 0" },
        { S::agitationIndex, 0.0f, "off" },
        { S::agitationIndex, 0.01f, "on" },
        { S::leftGainsAgitIndex, 0.5f, "off" },
        { S::rightLevelAgitIndex, 0.51f, "on" },
        { S::agitation1AmplIndex, 1.0f, "100.0 %" },
        { S::agitation4SpeedIndex, 1.0f, "60.00 s" },
    };

    for (const auto& c : toText)
        EXPECT_EQ (effect.getTextForParameterValue (c.index, c.value, 64), c.text) << c.index << " at " << c.value;

    struct FromText
    {
        int index;
        const char* text;
        float value;
    };

    // Presets and bands are typed from 1: preset "5" is (5 - 1) / 15, and band "31" lands at 30.5
    // / 31, half a step below the top. The super-slider hands its number back unscaled, so 3.5
    // lies outside 0 to 1.
    const FromText fromText[] = {
        { S::presetIndex, "5", 4.0f / 15.0f },
        { S::superSliderIndex, "3.5", 3.5f },
        { S::frameSizeIndex, "4096", 4096.0f }, // the number, as it is
        { S::firstLeftBandIndex, "0", SefrinParams::unityBandValue() },
        { S::firstLeftBandIndex, "12", 1.0f },
        // Beyond the law's range a band is at its end, never NaN.
        { S::firstRightBandIndex, "-120", 0.0f },
        { S::rightGainIndex, "30", 1.0f },
        { S::leftLevelIndex, "-96", 0.0f },
        { S::leftLevelIndex, "-96.5", 0.0f },
        { S::rightLevelIndex, "12", 1.0f },
        { S::rightLevelIndex, "0", 96.0f / 108.0f },
        { S::leftBandIndex, "31", 30.5f / 31.0f },
        { S::linkIndex, "linked", 1.0f },
        { S::loadSpeedIndex, "off", 0.0f },
    };

    for (const auto& c : fromText)
        EXPECT_NEAR (effect.getParameterValueFromText (c.index, c.text), c.value, 1e-6f) << c.index << " from \"" << c.text << "\"";
}

TEST_F (SefrinParameterTableTest, CurrentTextsShowTheSelectedBandsAndTheFrameSize)
{
    // "Left Band" at 1 selects band 31, which the gain then shows.
    effect.setParameterValue (S::firstLeftBandIndex + 30, 1.0f);
    // Band 4 goes to the floor for the second selection below, where the gain text must change
    // without a write to the gain.
    effect.setParameterValue (S::firstLeftBandIndex + 3, 0.0f);
    effect.setParameterValue (S::leftBandIndex, 1.0f);
    // Side 0 is the left one, and bands count from 0 here.
    EXPECT_EQ (effect.getSelectedBand (0), 30);
    EXPECT_EQ (effect.getParameterValueText (S::leftBandIndex), "31:20000");
    EXPECT_EQ (effect.getParameterValueText (S::leftGainIndex), " 12");
    EXPECT_FLOAT_EQ (effect.getParameterValue (S::leftBandIndex), 1.0f);

    // Band n reads back as n / 31, so 4 / 31 picks band 4, index 3.
    effect.setParameterValue (S::leftBandIndex, 4.0f / 31.0f);
    EXPECT_EQ (effect.getParameterValueText (S::leftBandIndex), " 4:   40");
    EXPECT_EQ (effect.getParameterValueText (S::leftGainIndex), "-96");
    EXPECT_EQ (effect.getParameterValueText (S::rightBandIndex), " 1:   20") << "the other side keeps its band";

    // Whatever it is set to, the frame size stays 4096.
    for (const auto v : { 0.0f, 0.6f, 1.0f })
    {
        // Only the text is fixed; the value written is kept and read back unchanged.
        effect.setParameterValue (S::frameSizeIndex, v);
        EXPECT_EQ (effect.getParameterValueText (S::frameSizeIndex), "4096");
        EXPECT_EQ (effect.getParameterValue (S::frameSizeIndex), v);
    }

    effect.setParameterValue (S::linkIndex, 1.0f);
    effect.setParameterValue (S::loadSpeedIndex, 1.0f);
    // As a given value even 0.01 reads "on", but the current text follows the switch itself.
    effect.setParameterValue (S::agitationIndex, 0.3f);
    EXPECT_EQ (effect.getParameterValueText (S::linkIndex), "linked");
    EXPECT_EQ (effect.getParameterValueText (S::loadSpeedIndex), "on");
    EXPECT_EQ (effect.getParameterValueText (S::agitationIndex), "off") << "the switch is on above 0.5";
}
