/*
 * Checks how presets, banks, glides and the super-slider move the live values. In savePreset the
 * second argument is the command: 1 stores the live values in a live preset, 0 recalls it as the
 * target of a glide, and 3 keeps a random preset running. Tests that follow a glide use the
 * clocked effect and drive it with step, glideToTheEnd, or advance and agitationTick; the others
 * read the target or the values right after the command. Selecting a bank replaces the live
 * presets and values at once, without a glide.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "LorimetParams.h"
#include "LorimetTestSupport.h"

namespace
{
using L = Lorimet;

// Reads where a recall is heading, before a step has moved the live values. glideTo holds a
// preset's bytes, so they are copied out with memcpy, which needs LorimetPreset to be trivially
// copyable.
LorimetPreset glideTarget (Lorimet& effect)
{
    LorimetPreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

float centreOf (const LorimetPresetChannel& c) { return (c.high + c.low) * 0.5f; }
float widthOf (const LorimetPresetChannel& c) { return c.high - c.low; }

class LorimetPresetsTest : public testing::Test
{
protected:
    At44100 rate;
};
} // namespace

TEST_F (LorimetPresetsTest, FactoryPresetsHoldTheirRowsInEveryBank)
{
    struct Row
    {
        int preset;
        const char *lHigh, *lLow, *rHigh, *rLow;
        float gainDb;
        bool reject;
    };

    // Preset 2 gives the channels different bands, so swapped channels would show. "22" lies under
    // the 23 Hz bottom of the scale and reads as 0. Gains are checked as (dB + 96) / 108: 12 dB is
    // 1 and 0 dB is 0.8889.
    const Row rows[] = {
        { 0, " 4000", " 300", " 4000", " 300", 0.0f, false },
        { 2, " 1000", "  22", "22050", "1000", 0.0f, false },
        { 5, " 4000", " 400", " 4000", " 400", 0.0f, true },
        { 10, " 5626", "  77", " 5626", "  77", 12.0f, true },
        { 15, "  112", "  22", "  112", "  22", 12.0f, false },
    };

    QuietLorimet effect;

    for (int b = 0; b < L::numBanks; ++b)
    {
        EXPECT_EQ (effect.getProgramName (b), "Init Lorimet Stereo");

        for (const auto& row : rows)
        {
            const auto& p = effect.presetBanks[(size_t) b].presets[row.preset];
            SCOPED_TRACE (testing::Message() << "bank " << b << " preset " << row.preset);
            EXPECT_EQ (p.state, 0) << "factory presets carry state word 0";
            // Exact equality holds because the expected value comes from the same reader at the
            // same 44100 Hz rate.
            EXPECT_EQ (p.channels[0].high, LorimetParams::frequencyFromText (row.lHigh));
            EXPECT_EQ (p.channels[0].low, LorimetParams::frequencyFromText (row.lLow));
            EXPECT_EQ (p.channels[1].high, LorimetParams::frequencyFromText (row.rHigh));
            EXPECT_EQ (p.channels[1].low, LorimetParams::frequencyFromText (row.rLow));
            EXPECT_NEAR (p.channels[1].gain, (row.gainDb + 96.0f) / 108.0f, 1e-6f);
            EXPECT_EQ (p.channels[0].reject, row.reject ? 1 : 0);
            EXPECT_EQ (p.mix, 1.0f);
            EXPECT_EQ (p.link, 0);
            EXPECT_FLOAT_EQ (p.interSpeed, 2.0f / 30.0f);
        }
    }

    // A new instance plays row 0 in pass mode at 0 dB, fully wet.
    EXPECT_EQ (effect.getParameterValueText (L::lHighIndex), "4000 Hz");
    EXPECT_EQ (effect.getParameterValueText (L::rLowIndex), " 300 Hz");
    EXPECT_EQ (effect.getParameterValueText (L::mixIndex), "100 %");
    EXPECT_FLOAT_EQ (effect.getParameterValue (L::interSpeedIndex), 1.0f / 15.0f);
}

TEST_F (LorimetPresetsTest, AGlideReachesThePresetAndSwitchesTheModesHalfWay)
{
    ClockedLorimet effect;
    effect.setParameterValue (L::interSpeedIndex, 0.2f);
    effect.savePreset (5, 0); // reject, 400 Hz to 4 kHz
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);

    // Taken after the recall and before the first step, while progress is 0 and the live value has
    // not moved yet.
    const auto start = effect.getParameterValue (L::lLowIndex);
    const auto target = LorimetParams::frequencyFromText (" 400");
    auto sawPassPastTheStart = false;

    while (effect.getInterpolationProgress() < 1.0f)
    {
        effect.step();
        const auto p = effect.getInterpolationProgress();
        // Edges move in a straight line from start to target, but a mode has no middle value: it
        // flips once progress reaches 0.5.
        EXPECT_NEAR (effect.getParameterValue (L::lLowIndex), start + (target - start) * p, 1e-5f);
        EXPECT_EQ (effect.getParameterValue (L::lPassRejectIndex), p >= 0.5f ? 1.0f : 0.0f) << p;
        sawPassPastTheStart = sawPassPastTheStart || (p > 0.0f && p < 0.5f);
    }

    EXPECT_TRUE (sawPassPastTheStart);
    // No tolerance: the last step has to land on the target itself and not on a rounded blend.
    EXPECT_EQ (effect.getParameterValue (L::lLowIndex), target);
    EXPECT_EQ (effect.getParameterValue (L::rPassRejectIndex), 1.0f);
}

TEST_F (LorimetPresetsTest, EditsDuringAGlideKeepTheirValuesAndTheSuperSliderEndsIt)
{
    ClockedLorimet effect;
    effect.setParameterValue (L::interSpeedIndex, 0.3f);
    effect.savePreset (4, 0); // 5 kHz to 22 kHz on both channels
    effect.step();

    // A centre edit keeps the channel's centre, high and low for the rest of the glide.
    effect.setParameterValue (L::lCenterIndex, 0.2f);
    // The centre edit moves both edges, so they are read after it; these are the values the rest
    // of the glide must leave alone. The right channel's band was not edited and still has to
    // reach the preset's 5 kHz.
    const auto high = effect.getParameterValue (L::lHighIndex), low = effect.getParameterValue (L::lLowIndex);
    effect.glideToTheEnd();

    EXPECT_NEAR (effect.getParameterValue (L::lCenterIndex), 0.2f, 1e-6f);
    EXPECT_EQ (effect.getParameterValue (L::lHighIndex), high);
    EXPECT_EQ (effect.getParameterValue (L::lLowIndex), low);
    EXPECT_EQ (effect.getParameterValue (L::rLowIndex), LorimetParams::frequencyFromText ("5000"));

    // A mode edited during a glide stays as it was set.
    effect.savePreset (5, 0);
    effect.step();
    effect.setParameterValue (L::rPassRejectIndex, 0.0f);
    effect.glideToTheEnd();
    // Preset 5 asks for reject on both channels. The left one arrives there, so the glide did run
    // on and only the edited mode was spared.
    EXPECT_EQ (effect.getParameterValue (L::rPassRejectIndex), 0.0f);
    EXPECT_EQ (effect.getParameterValue (L::lPassRejectIndex), 1.0f);

    // Moving the super-slider ends a glide.
    effect.savePreset (2, 0);
    effect.step();
    effect.setParameterValue (L::superSliderIndex, 0.5f);
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
}

TEST_F (LorimetPresetsTest, AnInterSpeedOfZeroEndsTheGlideAtItsFirstStep)
{
    ClockedLorimet effect;
    effect.setParameterValue (L::interSpeedIndex, 0.0f);
    effect.savePreset (3, 0);

    // Steps come no sooner than three clock ticks after the recall.
    effect.advance (2);
    effect.agitationTick();
    EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);

    effect.advance (1);
    effect.agitationTick();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.getParameterValue (L::lHighIndex), 1.0f);
}

TEST_F (LorimetPresetsTest, RandomPresetsWalkNearTheBandOrDrawOneAnywhere)
{
    QuietLorimet effect;
    effect.getRandom().setSeed (7);
    // The left band gets centre (0.3 + 0.5) / 2 = 0.4 and width 0.2, the right one 0.75 and 0.3.
    // The random targets below are held against these.
    effect.setParameterValue (L::lLowIndex, 0.3f);
    effect.setParameterValue (L::lHighIndex, 0.5f);
    effect.setParameterValue (L::rHighIndex, 0.9f);
    effect.setParameterValue (L::rLowIndex, 0.6f);
    effect.setParameterValue (L::rGainIndex, 0.3f);
    effect.setParameterValue (L::mixIndex, 0.6f);

    effect.savePreset (14, 0);
    const auto a = glideTarget (effect);
    effect.savePreset (14, 0);
    const auto b = glideTarget (effect);
    EXPECT_NE (a.channels[0].high, b.channels[0].high) << "two recalls, two targets";

    for (const auto& t : { a, b })
    {
        // Preset 14 moves centre and width by at most 0.05 from the live band. The second target
        // is held to the same limits, so it has to start from the live band and not from the first
        // target.
        EXPECT_NEAR (centreOf (t.channels[0]), 0.4f, 0.05f + 1e-6f);
        EXPECT_NEAR (widthOf (t.channels[0]), 0.2f, 0.05f + 1e-6f);
        EXPECT_NEAR (centreOf (t.channels[1]), 0.75f, 0.05f + 1e-6f);
        EXPECT_NEAR (widthOf (t.channels[1]), 0.3f, 0.05f + 1e-6f);
        EXPECT_EQ (t.channels[1].gain, 0.3f); // the live gains, modes and mix
        EXPECT_EQ (t.mix, 0.6f);
    }

    // The same seed draws the same targets.
    QuietLorimet again;
    again.getRandom().setSeed (7);

    for (auto* e : { &effect, &again })
    {
        e->setParameterValue (L::lHighIndex, 0.5f);
        e->setParameterValue (L::lLowIndex, 0.3f);
    }

    // The first effect has already drawn for preset 14 and the second has not, so both are seeded
    // again to stand at the same place in the sequence before preset 15 draws.
    effect.getRandom().setSeed (9);
    again.getRandom().setSeed (9);
    effect.savePreset (15, 0);
    again.savePreset (15, 0);
    EXPECT_EQ (glideTarget (effect).channels[0].high, glideTarget (again).channels[0].high);
    EXPECT_EQ (glideTarget (effect).channels[1].low, glideTarget (again).channels[1].low);

    // A random preset the user stored is recalled as stored.
    effect.savePreset (15, 1);
    effect.savePreset (15, 0);
    EXPECT_EQ (glideTarget (effect).channels[0].high, effect.livePresets[15].channels[0].high);
}

TEST_F (LorimetPresetsTest, ARunningRandomPresetGlidesOnUntilABankIsSelected)
{
    ClockedLorimet effect;
    effect.getRandom().setSeed (11);
    // With no glide time one step finishes a glide, and the running preset starts the next within
    // that step, so progress reads 0 after it and not 1.
    effect.setParameterValue (L::interSpeedIndex, 0.0f);
    effect.savePreset (15, 3);

    std::set<float> highs;

    for (int glide = 0; glide < 4; ++glide)
    {
        effect.step();
        highs.insert (effect.getParameterValue (L::rHighIndex));
        EXPECT_EQ (effect.livePresets[15].state, 3);
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "the next random glide has started";
    }

    EXPECT_EQ (highs.size(), 4u);

    // The bank's presets come back, the glide has ended and stays so.
    effect.setCurrentProgram (0);
    EXPECT_EQ (effect.livePresets[15].state, 0);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);

    // Two more steps must change nothing; a random glide still running would move the values.
    const auto values = currentValues (effect);
    effect.step();
    effect.step();
    EXPECT_EQ (currentValues (effect), values);
}

TEST_F (LorimetPresetsTest, LoadSpeedDecidesWhetherARecallTakesThePresetsGlideTime)
{
    QuietLorimet effect;
    effect.setParameterValue (L::interSpeedIndex, 0.4f);
    effect.savePreset (6, 1); // stored with InterSpeed 0.4
    effect.setParameterValue (L::interSpeedIndex, 0.1f);
    effect.setParameterSyncOn (L::interSpeedIndex, true);
    // Turning the sync on may change the value, so what the recall must preserve is read after it
    // and not taken as 0.1.
    const auto synced = effect.getParameterValue (L::interSpeedIndex);

    effect.savePreset (6, 0);
    EXPECT_EQ (effect.getParameterValue (L::interSpeedIndex), synced);
    EXPECT_TRUE (effect.isSyncOn (L::interSpeedIndex));

    effect.setParameterValue (L::loadSpeedIndex, 1.0f);
    effect.savePreset (6, 0);
    // With LoadSpeed on, the recall brings the 0.4 stored with the preset and ends the sync as
    // well.
    EXPECT_FLOAT_EQ (effect.getParameterValue (L::interSpeedIndex), 0.4f);
    EXPECT_FALSE (effect.isSyncOn (L::interSpeedIndex));

    // A factory preset brings the glide time of its row.
    effect.savePreset (3, 0);
    EXPECT_FLOAT_EQ (effect.getParameterValue (L::interSpeedIndex), 2.0f / 30.0f);
}

TEST_F (LorimetPresetsTest, TheSuperSliderMixesTheNearestSlotsPresets)
{
    QuietLorimet effect;
    const auto& p1 = effect.livePresets[1];
    const auto& p2 = effect.livePresets[2];

    // Between slot 1 (preset 1) and slot 2 (preset 2), a quarter of the way.
    effect.setParameterValue (L::superSliderIndex, (1.0f + 0.25f) / 7.0f);
    // The slider's slots lie at multiples of 1/7: slot 1 at 0.1429, slot 2 at 0.2857, and 1.25 / 7
    // = 0.1786 a quarter of the way between. The shares are then 0.75 of preset 1 and 0.25 of
    // preset 2.
    EXPECT_NEAR (effect.getParameterValue (L::rHighIndex), 0.75f * p1.channels[1].high + 0.25f * p2.channels[1].high, 1e-6f);
    EXPECT_NEAR (effect.getParameterValue (L::rLowIndex), 0.75f * p1.channels[1].low + 0.25f * p2.channels[1].low, 1e-6f);

    effect.setParameterValue (L::superSliderIndex, 2.0f / 7.0f);
    // On a slot the preset comes back exactly, with no trace of its neighbour.
    EXPECT_EQ (effect.getParameterValue (L::rHighIndex), p2.channels[1].high);
    EXPECT_EQ (effect.getParameterValue (L::rLowIndex), p2.channels[1].low);
    EXPECT_EQ (effect.getCurrentBankRecord().superSlider, 2.0f / 7.0f);
}

TEST_F (LorimetPresetsTest, ABankWhollyBelowTheCurrentBandArrivesExactly)
{
    QuietLorimet effect;
    auto& bank = effect.presetBanks[3];
    bank.channels[0].high = 0.2f;
    bank.channels[0].low = 0.1f;
    bank.channels[1].reject = 1;
    bank.mix = 0.0f;
    effect.setParameterValue (L::lLowIndex, 0.7f);
    effect.setParameterValue (L::lHighIndex, 0.9f);

    // The band goes from [0.7, 0.9] to [0.1, 0.2]. If the edges were set one by one as a user sets
    // them, High first, High would stop at the old Low of 0.7, so a bank load must not be held up
    // by the band it replaces.
    effect.setCurrentProgram (3);
    EXPECT_EQ (effect.getCurrentProgram(), 3);
    EXPECT_EQ (effect.getParameterValue (L::lHighIndex), 0.2f);
    EXPECT_EQ (effect.getParameterValue (L::lLowIndex), 0.1f);
    EXPECT_EQ (effect.getParameterValue (L::rPassRejectIndex), 1.0f);
    EXPECT_EQ (effect.getParameterValue (L::mixIndex), 0.0f);
    EXPECT_EQ (effect.getFilterPath().getSmoothedMix(), 0.0f); // not yet placed: the next block places it

    // The program name is cut to 23 bytes of UTF-8.
    effect.changeProgramName (3, "a name of thirty bytes, too long");
    EXPECT_EQ (effect.getProgramName (3), "a name of thirty bytes,");
}

TEST_F (LorimetPresetsTest, ALinkedPresetOrBankBringsEachChannelsOwnBand)
{
    // Linked after the bands were set apart: each keeps its own.
    ClockedLorimet effect;
    effect.setParameterValue (L::lLowIndex, 0.1f);
    effect.setParameterValue (L::lHighIndex, 0.2f);
    effect.setParameterValue (L::rHighIndex, 0.9f);
    effect.setParameterValue (L::rLowIndex, 0.7f);
    // The link comes last, since with it on the right channel would have followed the left edits.
    effect.setParameterValue (L::linkIndex, 1.0f);
    effect.savePreset (8, 1);
    effect.presetBanks[1] = effect.getCurrentBankRecord();

    // Preset 0 takes both bands elsewhere first, so the recall of preset 8 has to bring them back.
    // Were its bands set as linked edits, one channel would overwrite the other.
    effect.savePreset (0, 0);
    effect.glideToTheEnd();
    effect.savePreset (8, 0);
    effect.glideToTheEnd();
    EXPECT_EQ (effect.getParameterValue (L::lHighIndex), 0.2f);
    EXPECT_EQ (effect.getParameterValue (L::rHighIndex), 0.9f);

    effect.setCurrentProgram (1);
    EXPECT_EQ (effect.getParameterValue (L::lLowIndex), 0.1f);
    EXPECT_EQ (effect.getParameterValue (L::rLowIndex), 0.7f);

    // A user's edit still crosses.
    effect.setParameterValue (L::lLowIndex, 0.15f);
    EXPECT_EQ (effect.getParameterValue (L::rLowIndex), 0.15f);
}

TEST_F (LorimetPresetsTest, ALinkGoesAtOnceAndComesOnlyAtTheEndOfAGlideOrABlend)
{
    ClockedLorimet effect;
    effect.setParameterValue (L::linkIndex, 1.0f);
    effect.savePreset (9, 1); // linked
    effect.setParameterValue (L::linkIndex, 0.0f);
    effect.savePreset (10, 1); // not linked
    effect.setParameterValue (L::interSpeedIndex, 0.2f);

    // Towards a linked preset: off until the last hundredth of the glide.
    effect.savePreset (9, 0);
    effect.step();

    while (effect.getInterpolationProgress() < 1.0f)
    {
        EXPECT_EQ (effect.getParameterValue (L::linkIndex), effect.getInterpolationProgress() >= 0.99f ? 1.0f : 0.0f) << effect.getInterpolationProgress();
        effect.step();
    }

    EXPECT_EQ (effect.getParameterValue (L::linkIndex), 1.0f);

    // Away from it: off at the first step.
    effect.savePreset (10, 0);
    effect.step();
    // Modes switch half way through a glide, so finding the link off proves an immediate switch
    // only while progress is below 0.5.
    ASSERT_LT (effect.getInterpolationProgress(), 0.5f);
    EXPECT_EQ (effect.getParameterValue (L::linkIndex), 0.0f);
    effect.glideToTheEnd();

    // The super-slider between slot 1 (linked) and slot 2 (not) links only
    // within its last hundredth before slot 1.
    effect.setSuperPresetSlot (1, 9);
    effect.setSuperPresetSlot (2, 10);
    effect.setParameterValue (L::superSliderIndex, 0.5f); // no slot held preset 10: this move only arms the slider

    for (const auto& [past, linked] : { std::pair { 0.0f, 1.0f }, { 0.005f, 1.0f }, { 0.05f, 0.0f }, { 0.9f, 0.0f } })
    {
        // past is the distance beyond slot 1 as a share of the gap to slot 2: 0.005 lies within
        // the hundredth that links, 0.05 does not, and 0.9 is close to the unlinked preset.
        effect.setParameterValue (L::superSliderIndex, (1.0f + past) / 7.0f);
        EXPECT_EQ (effect.getParameterValue (L::linkIndex), linked) << past;
    }
}

TEST_F (LorimetPresetsTest, EveryPresetCommandShowsItsPresetAsLoaded)
{
    QuietLorimet effect;
    EXPECT_FALSE (effect.hasPresetBeenLoaded());

    effect.savePreset (7, 1);
    // Storing counts as loading too. The row shows 7 / 15 because the sixteen presets are numbered
    // 0 to 15, which puts the 16 used below one past the last.
    EXPECT_FLOAT_EQ (effect.getParameterValue (L::presetIndex), 7.0f / 15.0f);
    EXPECT_TRUE (effect.hasPresetBeenLoaded());

    effect.savePreset (16, 1); // not a preset: nothing
    EXPECT_FLOAT_EQ (effect.getParameterValue (L::presetIndex), 7.0f / 15.0f);
}
