/*
 * Pins the parameter table of an effect as a host meets it: names, defaults and their texts, and
 * the conversion between value and text in both directions. The fixture builds a new effect for
 * each test, and shared helpers walk the expected rows. The first number in the text lists is a
 * parameter index, so a row inserted in the table shifts the entries behind it.
 */
#include <gtest/gtest.h>

#include "HostRows.h"
#include "Tessils.h"
#include "values/ValueHelpers.h"

namespace
{
class TessilsParameterTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the effect is built; a plain member would be built ahead of SetUp, hence the
        // pointer. At this rate 262144 samples last 5944 ms, the text expected below for row 5 at
        // 1.0.
        setGlobalSampleRate (44100);
        effect = std::make_unique<Tessils>();
    }

    std::unique_ptr<Tessils> effect;
};
} // namespace

// The defaults hang together: 14 delays sit at (14 - 2) / 126, Range at 200 / 5944, about 0.0336,
// and with First at 0 Center is half of Range and Width equal to it.
TEST_F (TessilsParameterTableTest, RowsAsTheHostSeesThem)
{
    // The texts of the defaults; none where the framework writes them.
    const auto rows = hostRowsOf ({
        firstFrameworkHostRows (0.0666667f),
        {
            { "Mix", 1024, false, false, 1.0f, "100 %" },
            { "Gain", 1024, false, false, 0.8f, "   0 dB" },
            { "First", 1024, false, true, 0.0f, "   0 ms" },
            { "Range", 1024, false, true, 0.0336457f, " 200 ms" },
            { "Center", 1024, false, false, 0.0168229f, " " },
            { "Width", 1024, false, false, 0.0336457f, " " },
            { "Nr of Delays", 1024, false, false, 12.0f / 126.0f, " 14" },
            { "Amp Distribution", 1024, false, false, 0.5f, "1.000 " },
            { "Del Distribution", 1024, false, false, 0.5f, "1.000 " },
            { "Random Delays", 1024, false, false, 0.0f, "  0.0 ms" },
            { "Variation Rate", 1024, false, false, 0.0f, "  0.0 ms" },
            { "Feedback", 1024, false, false, 0.0f, "  0 %" },
            { "Stereo", 1024, false, false, 1.0f, "100 %" },
        },
        loadSpeedAndFirstGeneratorHostRows(),
        selectorHostRows ({ "First Agit", "Range Agit", "Nr Agit", "Amp Agit", "Del Agit", "Random Agit", "Rate Agit", "Feedback Agit", "Sterero Agit", "Gain Agit", "Mix Agit" }),
        laterGeneratorHostRows(),
    });

    expectRowsAsTheHostSeesThem (*effect, rows);

    for (int i = 0; i < Tessils::numParameters; ++i)
        EXPECT_EQ (effect->isStatisticsParameter (i), i >= Tessils::firstIndex && i <= Tessils::stereoIndex) << "row " << i;

    EXPECT_TRUE (effect->isPresetParameter (0) && effect->isSuperSliderParameter (1));
    EXPECT_TRUE (effect->isFirstAgitationControl (17) && effect->isFirstAgitationControl (18));
    EXPECT_FALSE (effect->isFirstAgitationControl (31));
}

TEST_F (TessilsParameterTableTest, TextsForValuesAndBack)
{
    const std::vector<ValueText> toText {
        { 0, 1.0f, "16" },
        { 3, 0.5f, " 50" },
        { 4, 0.0f, "-INF" },
        { 4, 0.8f, "   0 dB" },
        { 4, 1.0f, "  24 dB" },
        { 5, 1.0f, "5944 ms" },
        { 7, 0.5f, "2972 ms" },
        { 9, 1.0f, "128" },
        { 10, 0.0f, "0.500 " },
        { 12, 1.0f, "1000.0 ms" },
        { 16, 0.49f, "off" },
        { 16, 0.5f, "on" },
        { 19, 0.0f, "Off" },
        { 19, 0.01f, "On" },
        { 20, 1.0f, "1 on" },
        { 20, 1.0f, "1on", 3 },
        { 36, 0.0f, "0.00 s" },
        { 40, 0.5f, " " },
    };

    expectTextsOfValues (*effect, toText);

    // Clamping differs by row: 150 on row 3 gives 1.5 and 17 on row 0 gives 16/15, whereas 10000
    // on row 5 stops at 1.0 and -3 on row 8 at 0.0.
    const std::vector<TextValue> fromText {
        { 0, "1", 0.0f },
        { 0, "16", 1.0f },
        { 0, "17", 16.0f / 15.0f }, // not clamped by the table
        { 1, "15", 0.5f },
        { 3, "150", 1.5f },
        { 4, "-INF", 0.0f },
        { 4, "   0 dB", 0.8f },
        { 5, "10000", 1.0f },
        { 8, "-3", 0.0f },
        { 9, " 14", 12.0f / 126.0f },
        { 10, "1.000 ", 0.5f },
        { 16, "on", 1.0f },
        { 19, "Off", 0.0f },
        { 20, "2 on", 0.0f }, // selectors are not parsed: the value stays
        { 37, "1", 0.0f },
    };

    expectValuesOfTexts (*effect, fromText);

    // The host's round trip of Gain's floor.
    auto* gain = effect->getParameters()[Tessils::gainIndex];
    EXPECT_EQ (gain->getValueForText (gain->getText (0.0f, 16)), 0.0f);
}
