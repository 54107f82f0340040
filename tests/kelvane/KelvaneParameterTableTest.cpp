/*
 * Pins down how the effect presents its rows to a host: names, defaults, the text a value turns
 * into and the value a text turns into. The fixture builds a fresh effect for each test, so values
 * and tempo sync set in one test never reach the next. The last checks depend on order, because a
 * text without a rule falls back to the row's current value, which is therefore set just before.
 */
#include <gtest/gtest.h>

#include "HostRows.h"
#include "Kelvane.h"
#include "values/ValueHelpers.h"

namespace
{
class KelvaneParameterTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setGlobalSampleRate (44100);
        effect = std::make_unique<Kelvane>();
    }

    // Held by pointer because a plain member would be constructed before SetUp has set the sample
    // rate.
    std::unique_ptr<Kelvane> effect;
};
} // namespace

// The expected table is joined in row order, with Gain at row 3. The defaults of Center and Width
// follow from Low and High: (0.23443975 + 0.81619221) / 2 = 0.525316 and 0.81619221 - 0.23443975 =
// 0.5817525.
TEST_F (KelvaneParameterTableTest, RowsAsTheHostSeesThem)
{
    // The texts of the defaults; none where the framework writes them.
    const auto rows = hostRowsOf ({
        firstFrameworkHostRows (0.06666667f),
        {
            { "Gain", 1024, false, false, 0.8f, "   0" },
            { "Mix", 1024, false, false, 1.0f, "100 %" },
            { "Low", 1024, false, true, 0.23443975f, "  215 Hz" },
            { "High", 1024, false, true, 0.81619221f, " 5413 Hz" },
            { "Center", 1024, false, false, 0.5253160f, " " },
            { "Width", 1024, false, false, 0.5817525f, " " },
            { "Distribution Curve", 1024, false, false, 1.0f, "100 %" },
            { "Random", 1024, false, false, 0.0f, "0.000" },
            { "S&H Rate", 1024, false, false, 0.0f, "0.000" },
            { "Nr of Filters", 1024, false, false, 0.32258064f, " 22" },
            { "Resonance", 1024, false, false, 0.32f, "0.32" },
            { "Type", 1024, false, false, 0.5f, "band-pass" },
            { "Stereo", 1024, false, false, 1.0f, "100 %" },
        },
        loadSpeedAndFirstGeneratorHostRows(),
        selectorHostRows ({ "Low Agit", "High Agit", "Gain Agit", "Mix Agit", "Filters Agit", "Distribution Agit", "Random Agit", "S&H Agit", "Resonance Agit", "Stereo Agit" }),
        laterGeneratorHostRows(),
    });

    expectRowsAsTheHostSeesThem (*effect, rows);

    for (int i = 0; i < Kelvane::numParameters; ++i)
        EXPECT_FALSE (effect->isStatisticsParameter (i)) << "row " << i;

    EXPECT_TRUE (effect->isPresetParameter (0) && effect->isSuperSliderParameter (1));
    EXPECT_TRUE (effect->isFirstAgitationControl (17) && effect->isFirstAgitationControl (18));
    EXPECT_FALSE (effect->isFirstAgitationControl (30));
}

TEST_F (KelvaneParameterTableTest, TextsForValuesAndBack)
{
    struct ToText
    {
        int index;
        float value;
        const char* text;
    };

    // Gain reads 120 v - 96, so 0.8 gives 0 and 1 gives 24, with -INF at the bottom. The curve
    // reads 200 v - 100, so 0.75 gives 50 %. Type changes between 0.32 and 0.4, and again at or
    // below 0.66.
    const ToText toText[] = {
        { 0, 1.0f, "16" },
        { 2, 1.0f / 15.0f, "1.3 s" },
        { 3, 0.0f, "-INF" },
        { 3, 0.8f, "   0" },
        { 3, 1.0f, "  24" },
        { 4, 0.5f, " 50 %" },
        { 7, 0.5253160f, " 1079 Hz" },
        { 8, 0.5817525f, "0.582" },
        { 9, 0.0f, "-100 %" },
        { 9, 0.75f, " 50 %" },
        { 10, 1.0f, "1.00" },
        { 10, 0.5f, ".076" },
        { 11, 0.0f, ".000" },
        { 12, 0.0f, "  2" },
        { 12, 1.0f, " 64" },
        { 13, 0.5f, "0.50" },
        { 14, 0.32f, "low-pass" },
        { 14, 0.4f, "band-pass" },
        { 14, 0.66f, "high-pass" },
        { 15, 0.25f, " 25 %" },
        { 16, 0.5f, "on" },
        { 19, 0.0f, "off" },
        { 19, 0.01f, "on" },
        { 21, 1.0f, "1 on" },
        { 31, 1.0f, "100.0 %" },
        { 35, 1.0f, "60.00 s" },
    };

    for (const auto& t : toText)
        EXPECT_EQ (effect->getTextForParameterValue (t.index, t.value, 64), t.text) << "row " << t.index << " at " << t.value;

    struct FromText
    {
        int index;
        const char* text;
        float value;
    };

    // The inverse scales: preset text 20 gives (20 - 1) / 15 = 1.2667 and gain -20 gives (96 - 20)
    // / 120 = 0.6333. Frequency and resonance stop at the ends of the range, and an unknown type
    // name lands on 0.5, band-pass.
    const FromText fromText[] = {
        { 0, "20", 1.2666667f }, // not clamped
        { 3, "-96 dB", 0.0f },
        { 3, "-96", 0.0f },
        { 3, "-INF", 0.0f },
        { 3, "-20", 0.6333333f },
        { 4, "150", 1.5f }, // not clamped
        { 5, "10", 0.0f },
        { 6, "20000", 1.0f },
        { 8, "1.7", 1.7f }, // not clamped
        { 9, "-100 %", 0.0f },
        { 10, ".076", 0.50034f },
        { 12, "64", 1.0f },
        { 12, "2", 0.0f },
        { 13, "2", 1.0f },
        { 14, "low-pass", 0.0f },
        { 14, "high-pass", 1.0f },
        { 14, "notch", 0.5f },
        { 15, "50", 0.5f },
    };

    for (const auto& f : fromText)
        EXPECT_NEAR (effect->getParameterValueFromText (f.index, f.text), f.value, 2.0e-4f) << "row " << f.index << " from \"" << f.text << "\"";

    // Texts with no rule, or no number, keep the value there is.
    effect->setParameterValue (Kelvane::filtersIndex, 0.5f);
    EXPECT_EQ (effect->getParameterValueFromText (Kelvane::filtersIndex, "many"), 0.5f);
    effect->setParameterValue (Kelvane::lowAgitIndex, 1.0f);
    // A digit in the text is not enough: this row has no rule for reading text, so the value set
    // above comes back.
    EXPECT_EQ (effect->getParameterValueFromText (Kelvane::lowAgitIndex, "2 off"), 1.0f);

    // The current texts that differ from the texts of the same value.
    effect->setParameterValue (Kelvane::gainIndex, 0.0f);
    EXPECT_EQ (effect->getParameterValueText (Kelvane::gainIndex), "-96");
    effect->setParameterValue (Kelvane::randomIndex, 1.0f);
    EXPECT_EQ (effect->getParameterValueText (Kelvane::randomIndex), "1.000");
    effect->setParameterValue (Kelvane::sampleHoldIndex, 0.5f);
    EXPECT_EQ (effect->getParameterValueText (Kelvane::sampleHoldIndex), "0.076");
    effect->setParameterSyncOn (Kelvane::interSpeedIndex, true);
    // With tempo sync on, the time is no longer written in seconds, so the trailing s goes.
    EXPECT_NE (effect->getParameterValueText (Kelvane::interSpeedIndex).getLastCharacter(), 's');
}
