/*
 * Checks the parameter table of the two-channel effect from both sides: what the host reads of the
 * rows, and how values turn into texts and texts into values. The fixture builds a fresh effect at
 * 44100 Hz for each test, and the expected numbers rest on that rate. Texts of given values are
 * asked for directly, while current texts come from the effect's stored state, so those tests set
 * values first and read afterwards. The last test changes the process-wide rate under an effect
 * that already exists.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "HostRows.h"
#include "LorimetParams.h"
#include "LorimetTestSupport.h"

namespace
{
using L = Lorimet;

class LorimetParameterTableTest : public testing::Test
{
protected:
    // Constructed before the effect and destroyed after it, because the frequency defaults are
    // taken at the process-wide rate.
    At44100 rate;
    QuietLorimet effect;
};
} // namespace

TEST_F (LorimetParameterTableTest, RowsAsTheHostSeesThem)
{
    // The texts of the current values of a new instance.
    const auto rows = hostRowsOf ({
        firstFrameworkHostRows (1.0f / 15.0f, " 1.00"),
        {
            { "Mix", 1024, false, false, 1.0f, "100 %" },
            { "L Gain", 1024, false, false, 96.0f / 108.0f, "   0 dB" },
            { "L High", 1024, false, true, 0.751424f, "4000 Hz" },
            { "L Low", 1024, false, true, 0.374230f, " 300 Hz" },
            { "L Center", 1024, false, true, 0.562827f, "1095 Hz" },
            { "L BandWidth", 1024, false, true, 0.377194f, "3.56" },
            { "L Pass/Reject", 2, true, false, 0.0f, "pass" },
            { "R Gain", 1024, false, true, 96.0f / 108.0f, "   0 dB" },
            { "R High", 1024, false, true, 0.751424f, "4000 Hz" },
            { "R Low", 1024, false, true, 0.374230f, " 300 Hz" },
            { "R Center", 1024, false, true, 0.562827f, "1095 Hz" },
            { "R BandWidth", 1024, false, true, 0.377194f, "3.56" },
            { "R Pass/Reject", 2, true, false, 0.0f, "pass" },
            { "Link", 2, true, false, 0.0f, "unlinked" },
            { "Copy L->R", 2, true, false, 0.0f, "no" },
            { "Copy R->L", 2, true, false, 0.0f, "no" },
            { "Flip", 2, true, false, 0.0f, "no" },
        },
        loadSpeedAndFirstGeneratorHostRows (true),
        selectorHostRows ({ "Left Center Agit", "Left Band Agit", "Right Center Agit", "Right Band Agit", "Mix Agit", "Left Gain Agit", "Right Gain Agit" }),
        laterGeneratorHostRows(),
    });

    expectRowsAsTheHostSeesThem (effect, rows);

    // The sound rows must stay one run of indices from Mix to Flip, so the link, copy and flip
    // switches count among them while the selectors and generators do not.
    for (int i = 0; i < L::numParameters; ++i)
        EXPECT_EQ (effect.isSoundParameter (i), i >= L::mixIndex && i <= L::flipIndex) << "row " << i;

    EXPECT_EQ (effect.getProgramName (0), "Init Lorimet Stereo");
    EXPECT_EQ (effect.getName(), "Trevant Lorimet");
    EXPECT_EQ (effect.getTailLengthSeconds(), 1000.0);
    // These are plain row numbers, which a row added ahead of them would shift.
    EXPECT_TRUE (effect.isFirstAgitationControl (21) && effect.isFirstAgitationControl (22));
    EXPECT_FALSE (effect.isFirstAgitationControl (31));
}

TEST_F (LorimetParameterTableTest, TextsOfGivenValuesAndBack)
{
    struct ToText
    {
        int index;
        float value;
        const char* text;
    };

    // Preset texts count from 1, so value 1 reads 15 + 1 = 16. Gain texts are 108x - 96, so 0
    // gives -96 dB and 1 gives 12 dB.
    const ToText toText[] = {
        { L::presetIndex, 1.0f, "16" },
        { L::mixIndex, 0.5f, " 50 %" },
        { L::lGainIndex, 0.0f, "-96 dB" },
        { L::rGainIndex, 1.0f, "  12 dB" },
        { L::lHighIndex, 0.0f, "  23 Hz" },
        { L::rCenterIndex, 1.0f, "22050 Hz" },
        { L::rBandWidthIndex, 1.0f, "31.00" },
        // Switches at exactly 0.5 show their second word, all but "Agitation".
        { L::lPassRejectIndex, 0.5f, "reject" },
        { L::rPassRejectIndex, 0.49f, "pass" },
        { L::linkIndex, 0.5f, "linked" },
        { L::copyLToRIndex, 0.5f, "yes" },
        { L::copyRToLIndex, 0.2f, "no" },
        { L::flipIndex, 0.5f, "flipped" },
        { L::loadSpeedIndex, 0.5f, "on" },
        { L::agitationIndex, 0.5f, "off" },
        { L::agitationIndex, 0.51f, "on" },
        { L::leftCenterAgitIndex, 1.0f, "1 on" },
        { L::rightGainAgitIndex, 1.0f / 7.0f, "2 off" },
        { L::agitation3AmplIndex, 1.0f, "100.0 %" },
        { L::agitation4SpeedIndex, 1.0f, "60.00 s" },
    };

    // The last argument is 4, yet "22050 Hz" has to come back with its eight characters: the
    // argument must not shorten the text.
    for (const auto& c : toText)
        EXPECT_EQ (effect.getTextForParameterValue (c.index, c.value, 4), c.text) << c.index << " at " << c.value;

    struct FromText
    {
        int index;
        const char* text;
        float value;
    };

    // Preset and selector rows convert no text: "5" and "1 on" give 0. Numbers beyond a scale go
    // to its nearer end, so -96.5 dB gives 0, and a word that a switch does not know gives 0 as
    // well. Gain "0" is (0 + 96) / 108.
    const FromText fromText[] = {
        { L::presetIndex, "5", 0.0f },
        { L::superSliderIndex, " 3.50", 3.5f }, // the only value left outside [0, 1]
        { L::lHighIndex, " 4000", 0.751424f },
        { L::rLowIndex, " 300", 0.374230f },
        { L::lBandWidthIndex, "2.50", 0.273637f },
        { L::rGainIndex, "-96.5", 0.0f },
        { L::lGainIndex, "0", 96.0f / 108.0f },
        { L::mixIndex, "50", 0.5f },
        // Switches read their own words, and "on" and "off", in any case.
        { L::lPassRejectIndex, "reject", 1.0f },
        { L::rPassRejectIndex, " PASS ", 0.0f },
        { L::linkIndex, "on", 1.0f },
        { L::agitationIndex, "on", 1.0f },
        { L::agitationIndex, "Off", 0.0f },
        { L::loadSpeedIndex, "ON", 1.0f },
        { L::flipIndex, "maybe", 0.0f },
        { L::mixAgitIndex, "1 on", 0.0f },
    };

    // The expected fractions are written with six decimals, and the tolerance allows for that
    // rounding.
    for (const auto& c : fromText)
        EXPECT_NEAR (effect.getParameterValueFromText (c.index, c.text), c.value, 2e-6f) << c.index << " \"" << c.text << "\"";

    // No text gives a non-number, and only the super-slider's leaves [0, 1].
    for (int i = 0; i < L::numParameters; ++i)
    {
        // 1e39 lies beyond the largest float, about 3.4e38, so it tests overflow; "abc" and the
        // empty text hold no number at all.
        for (const auto* text : { "nan", "-inf", "1e39", "-1e39", "abc", "" })
        {
            const auto v = effect.getParameterValueFromText (i, text);
            EXPECT_FALSE (std::isnan (v)) << i << " \"" << text << "\"";

            if (i != L::superSliderIndex)
            {
                EXPECT_TRUE (v >= 0.0f && v <= 1.0f) << i << " \"" << text << "\" gives " << v;
            }
        }
    }
}

TEST_F (LorimetParameterTableTest, CurrentTextsFollowTheStoredSwitchesAndTheTempoSync)
{
    // The agitation switch's current text is its flag's.
    effect.setParameterValue (L::agitationIndex, 0.7f);
    EXPECT_EQ (effect.getParameterValueText (L::agitationIndex), "on");
    // 0.7 is stored as a flag, so the row reads back 1 and not 0.7.
    EXPECT_EQ (effect.getParameterValue (L::agitationIndex), 1.0f);

    effect.setParameterValue (L::lPassRejectIndex, 0.5f);
    effect.setParameterValue (L::loadSpeedIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValueText (L::lPassRejectIndex), "reject");
    EXPECT_EQ (effect.getParameterValueText (L::loadSpeedIndex), "on");

    // A synchronised InterSpeed shows its note length as its current text,
    // while the text of a given value stays in seconds.
    effect.setParameterSyncOn (L::interSpeedIndex, true);
    // The given-value text is asked for the row's own current value, so the two texts can differ
    // only because one of them takes the sync into account.
    EXPECT_NE (effect.getParameterValueText (L::interSpeedIndex), effect.getTextForParameterValue (L::interSpeedIndex, effect.getParameterValue (L::interSpeedIndex), 64));
    EXPECT_TRUE (effect.getTextForParameterValue (L::interSpeedIndex, 1.0f / 15.0f, 64).endsWith (" s"));
}

TEST_F (LorimetParameterTableTest, FrequencyDefaultsFollowTheProcessRate)
{
    setGlobalSampleRate (96000);
    EXPECT_NEAR (effect.getParameterDefault (L::lHighIndex), LorimetParams::frequencyFromText (" 4000"), 1e-7f);
    // The effect was built at 44100 Hz, where the default is 0.751424; a default kept from then
    // would fail here. The text still reads 4000 Hz because value and text are converted at the
    // same rate.
    EXPECT_NE (effect.getParameterDefault (L::lHighIndex), 0.751424f);
    EXPECT_EQ (effect.getTextForParameterValue (L::lHighIndex, effect.getParameterDefault (L::lHighIndex), 64), "4000 Hz");
}
