/*
 * Checks how presets are stored, recalled, glided to and mixed. savePreset with 0 as its second
 * argument recalls a preset, with 1 it stores the current state there, and with 3 preset 15 goes
 * on to new random targets. A recall sets the target in glideTo, and the live bands move towards
 * it as the clock advances and ticks, until the progress reaches 1. Tests of targets alone
 * therefore do without a clock, while those of timing or arrival step it. Link, LoadSpeed and the
 * random generator's seed decide what a recall brings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "SefrinFactoryCurves.h"
#include "SefrinTestSupport.h"

namespace
{
using S = Sefrin;
constexpr int bands = S::numBands;

// Copies raw bytes, so glideTo must hold at least one whole SefrinPreset and the type must be
// trivially copyable. The result is a snapshot that a later recall does not change, which the
// comparison of two recalls relies on.
SefrinPreset glideTarget (Sefrin& effect)
{
    SefrinPreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

// Reads 31 live parameters in a row, so first must be the index of a side's first band.
std::vector<float> side (Sefrin& effect, int first)
{
    std::vector<float> values;

    for (int j = 0; j < bands; ++j)
        values.push_back (effect.getParameterValue (first + j));

    return values;
}

/** Distinct sides: left band j at j / 100, right at 0.5 + j / 100. */
void giveDistinctSides (Sefrin& effect)
{
    // Left runs from 0 to 0.30 and right from 0.50 to 0.80. No value occurs on both sides, so a
    // copy of one over the other shows.
    for (int j = 0; j < bands; ++j)
    {
        effect.setParameterValue (S::firstLeftBandIndex + j, (float) j / 100.0f);
        effect.setParameterValue (S::firstRightBandIndex + j, 0.5f + (float) j / 100.0f);
    }
}

// Holds just the rate, so that it is in place before a test builds its effects and goes after
// them.
class SefrinPresetsTest : public testing::Test
{
protected:
    SefrinAt44100 rate;
};
} // namespace

TEST_F (SefrinPresetsTest, FactoryPresetsHoldTheirCurvesInEveryBank)
{
    // Many rows sit on both sides of a jump. Preset 1 is at -96 dB in band 5, 0 dB in bands 6 and
    // 16 and -96 dB in band 17, so a curve shifted by one band fails.
    struct Band
    {
        int preset, band;
        const char* decibels;
    };

    // Band numbers from 0.
    const Band rows[] = {
        { 0, 0, "0" },
        { 0, 30, "0" },
        { 1, 0, "-96" },
        { 1, 5, "-96" },
        { 1, 6, "0" },
        { 1, 16, "0" },
        { 1, 17, "-96" },
        { 1, 30, "-96" },
        { 2, 1, "7.7" },
        { 2, 5, "1.2" },
        { 2, 27, "5.3" },
        { 2, 30, "10" },
        { 3, 3, "-3" },
        { 3, 30, "-14" },
        { 4, 0, "6" },
        { 4, 1, "-96" },
        { 4, 30, "6" },
        { 5, 0, "-96" },
        { 5, 29, "6" },
        { 6, 2, "-96" },
        { 6, 3, "0" },
        { 6, 7, "-96" },
        { 9, 15, "0" },
        { 10, 18, "-96" },
        { 10, 19, "0" },
        { 11, 0, "-30" },
        { 11, 15, "-90" },
        { 11, 16, "-96" },
        { 12, 6, "-10" },
        { 12, 19, "-90" },
        { 12, 20, "-96" },
        { 13, 2, "-90" },
        { 13, 24, "-96" },
        { 14, 6, "-90" },
        { 14, 15, "0" },
        { 14, 27, "-90" },
        { 14, 28, "-96" },
        { 15, 10, "-90" },
        { 15, 24, "0" },
        { 15, 25, "-10" },
        { 15, 30, "-60" },
    };

    QuietSefrin effect;

    for (int b = 0; b < S::numBanks; ++b)
    {
        EXPECT_EQ (effect.getProgramName (b), "Init Sefrinize");

        for (const auto& row : rows)
        {
            const auto& p = effect.presetBanks[(size_t) b].presets[row.preset];
            SCOPED_TRACE (testing::Message() << "bank " << b << " preset " << row.preset << " band " << row.band);
            // Compared without a tolerance: the preset must hold the very float that the decibel
            // text converts to.
            EXPECT_EQ (p.leftBands[row.band], bandValueOf (row.decibels));
            EXPECT_EQ (p.rightBands[row.band], bandValueOf (row.decibels));
        }

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = effect.presetBanks[(size_t) b].presets[k];
            EXPECT_EQ (p.state, 2);
            EXPECT_EQ (p.unused, 0.5f);
            EXPECT_EQ (p.leftLevel, 96.0f / 108.0f);
            EXPECT_EQ (p.rightLevel, 96.0f / 108.0f);
            EXPECT_EQ (p.interSpeed, 1.0f / 15.0f);
            EXPECT_EQ (p.link, 0);
            // The speed's record is marked syncable and the amplitude's is not, in line with
            // isSyncable.
            EXPECT_EQ (p.syncRecords[S::agitation3SpeedIndex].syncable, 1);
            EXPECT_EQ (p.syncRecords[S::agitation3AmplIndex].syncable, 0);
        }
    }

    // A new instance plays preset 0 at 0 dB everywhere.
    EXPECT_EQ (side (effect, S::firstRightBandIndex), curve (0));
    EXPECT_EQ (effect.getParameterValueText (S::firstLeftBandIndex + 9), "  0");
}

TEST_F (SefrinPresetsTest, GlidesLastTheirInterSpeedOnTheClock)
{
    // InterSpeed 0: the glide ends at its first step, three ticks on.
    {
        ClockedSefrin effect;
        // Even a glide of no length needs a step to arrive: after two ticks the progress is still
        // 0, and the third takes it to 1.
        effect.setParameterValue (S::interSpeedIndex, 0.0f);
        effect.savePreset (1, 0);
        effect.advance (2);
        effect.agitationTick();
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f);
        effect.advance (1);
        effect.agitationTick();
        EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
        EXPECT_EQ (side (effect, S::firstLeftBandIndex), curve (1));
        EXPECT_EQ (side (effect, S::firstRightBandIndex), curve (1));
    }

    // InterSpeed 1: 60 s, the bands on the way where the progress says.
    ClockedSefrin effect;
    effect.setParameterValue (S::interSpeedIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValueText (S::interSpeedIndex), "60.0 s");
    effect.savePreset (2, 0);

    // Read before the first step, while the band is still where the glide begins.
    const auto start = effect.getParameterValue (S::firstLeftBandIndex + 30);
    const auto target = curve (2)[30];

    for (int s = 0; s < 20; ++s)
    {
        // 179 ticks pass between calls, so the progress must follow the clock and not the number
        // of calls.
        effect.advance (179); // 3580 ticks in all: 59.67 s
        effect.agitationTick();
        const auto p = effect.getInterpolationProgress();
        // The mix is linear in the parameter value, not in decibels.
        EXPECT_NEAR (effect.getParameterValue (S::firstLeftBandIndex + 30), start + (target - start) * p, 1e-5f);
    }

    EXPECT_NEAR (effect.getInterpolationProgress(), 3580.0f / 3600.0f, 1e-5f);
    // 3610 ticks overshoot the 3600 of 60 s. The progress stops at 1 and the band equals its
    // target exactly, with no rounding left from the mix.
    effect.advance (30);
    effect.agitationTick();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.getParameterValue (S::firstLeftBandIndex + 30), target);
}

TEST_F (SefrinPresetsTest, ALinkGoesAtOnceAndComesOnlyAtTheEndOfAGlide)
{
    ClockedSefrin effect;
    effect.setParameterValue (S::linkIndex, 1.0f);
    effect.savePreset (4, 1); // linked
    effect.setParameterValue (S::linkIndex, 0.0f);
    effect.savePreset (5, 1); // unlinked
    effect.setParameterValue (S::interSpeedIndex, 0.4f); // some 6 s: steps of about 0.008

    struct Glide
    {
        int from, to;
        float switchesAt;
    };

    // A link is left at progress 0.01 but joined only at 0.99, so the sides can move apart for
    // nearly the whole glide either way.
    for (const auto& g : { Glide { 4, 5, 0.01f }, Glide { 5, 4, 0.99f } })
    {
        SCOPED_TRACE (testing::Message() << "preset " << g.from + 1 << " to " << g.to + 1);
        // No glide time brings the starting preset in at one step. LoadSpeed is off, so the
        // recalls leave the time set here alone.
        effect.setParameterValue (S::interSpeedIndex, 0.0f);
        effect.savePreset (g.from, 0);
        effect.glideToTheEnd();
        // About 6 s are 360 ticks, so a step of three moves the progress by some 0.0083 and lands
        // once between 0 and 0.01. A much shorter glide would jump over that threshold.
        effect.setParameterValue (S::interSpeedIndex, 0.4f);
        effect.savePreset (g.to, 0);
        // Taken after the recall but before a step, as the recall alone must not flip the link.
        const auto linkedAtStart = effect.getParameterValue (S::linkIndex);
        auto sawBefore = false;

        while (effect.getInterpolationProgress() < 1.0f)
        {
            effect.step();
            const auto p = effect.getInterpolationProgress();
            const auto expected = p >= g.switchesAt ? 1.0f - linkedAtStart : linkedAtStart;
            EXPECT_EQ (effect.getParameterValue (S::linkIndex), expected) << p;
            sawBefore = sawBefore || (p > 0.0f && p < g.switchesAt);
        }

        // Without this, a glide that skipped the part before the switch would pass unchecked.
        EXPECT_TRUE (sawBefore);
    }
}

TEST_F (SefrinPresetsTest, ALinkedStateNeverWritesOneSideOverTheOther)
{
    // Bank 1 unlinked with distinct sides, bank 0 linked.
    QuietSefrin effect;
    effect.setCurrentProgram (1);
    giveDistinctSides (effect);
    const auto left = side (effect, S::firstLeftBandIndex);
    const auto right = side (effect, S::firstRightBandIndex);
    effect.savePreset (6, 1);
    effect.setCurrentProgram (0);
    // The order of the change is what counts: if this link were still in force while bank 1's
    // bands arrive, one side could overwrite the other.
    effect.setParameterValue (S::linkIndex, 1.0f);

    // A program change from the linked bank takes both sides of the other.
    effect.setCurrentProgram (1);
    EXPECT_EQ (side (effect, S::firstLeftBandIndex), left);
    EXPECT_EQ (side (effect, S::firstRightBandIndex), right);
    EXPECT_EQ (effect.getParameterValue (S::linkIndex), 0.0f);
    // The bank's own record must be intact too, not just the live values.
    EXPECT_EQ (std::vector<float> (std::begin (effect.presetBanks[1].rightBands), std::end (effect.presetBanks[1].rightBands)), right);

    // So does a one-step glide from a linked state onto an unlinked preset,
    // and the super-slider.
    ClockedSefrin clocked;
    giveDistinctSides (clocked);
    clocked.savePreset (6, 1);
    clocked.setSuperPresetSlot (3, 6);
    clocked.setParameterValue (S::linkIndex, 1.0f);
    clocked.setParameterValue (S::interSpeedIndex, 0.0f);
    clocked.savePreset (0, 0);
    clocked.glideToTheEnd();
    // Preset 0 is unlinked, so its glide has switched the link off and it is set again. With
    // InterSpeed 0 the next glide passes 0.01 and ends in the same step, so the link has no
    // earlier step in which to go.
    clocked.setParameterValue (S::linkIndex, 1.0f);
    clocked.savePreset (6, 0);
    clocked.glideToTheEnd();
    EXPECT_EQ (side (clocked, S::firstRightBandIndex), right);

    // Back to the flat preset, so that the right side checked below cannot be left over from the
    // glide above.
    clocked.savePreset (0, 0);
    clocked.glideToTheEnd();
    clocked.setParameterValue (S::linkIndex, 1.0f);
    // 3 / 7 lies exactly on slot 3, so preset 6 counts alone.
    clocked.setParameterValue (S::superSliderIndex, 3.0f / 7.0f);
    EXPECT_EQ (side (clocked, S::firstRightBandIndex), right);
    EXPECT_EQ (clocked.getParameterValue (S::linkIndex), 0.0f);
}

TEST_F (SefrinPresetsTest, RandomPresetsWalkNearTheBandsOrDrawThemAnywhere)
{
    QuietSefrin effect;
    effect.getRandom().setSeed (7);
    giveDistinctSides (effect);
    effect.setParameterValue (S::rightLevelIndex, 0.3f);
    const auto left = side (effect, S::firstLeftBandIndex);
    const auto right = side (effect, S::firstRightBandIndex);

    effect.savePreset (14, 0);
    const auto a = glideTarget (effect);
    // Nothing has stepped since the first recall, so this walk starts from the same live bands.
    effect.savePreset (14, 0);
    const auto b = glideTarget (effect);
    EXPECT_NE (a.leftBands[3], b.leftBands[3]) << "two recalls, two targets";

    for (const auto& t : { a, b })
    {
        auto moved = 0;

        for (int j = 0; j < bands; ++j)
        {
            EXPECT_NEAR (t.leftBands[j], left[(size_t) j], 0.05f + 1e-6f);
            EXPECT_NEAR (t.rightBands[j], right[(size_t) j], 0.05f + 1e-6f);
            moved += t.leftBands[j] != left[(size_t) j] ? 1 : 0;
        }

        // Not all 31 have to move: a draw can come out near zero, and left band 0 starts at the
        // lower end of the range.
        EXPECT_GT (moved, 25);
        EXPECT_EQ (t.rightLevel, 0.3f) << "the live values but the bands";
    }

    // The same seed draws the same bands anywhere, left first.
    QuietSefrin again;
    // effect has drawn before and has distinct sides, while again is new. Equal targets after
    // reseeding show that neither earlier draws nor the current bands enter the result.
    effect.getRandom().setSeed (9);
    again.getRandom().setSeed (9);
    effect.savePreset (15, 0);
    again.savePreset (15, 0);
    EXPECT_EQ (std::memcmp (glideTarget (effect).leftBands, glideTarget (again).leftBands, sizeof (a.leftBands)), 0);

    // A separate generator replays the sequence, one draw for each of the 62 bands. It matches
    // only if the recall draws nothing before or between them.
    Random15 draws (9);
    const auto target = glideTarget (effect);

    for (int j = 0; j < 2 * bands; ++j)
        EXPECT_EQ (j < bands ? target.leftBands[j] : target.rightBands[j - bands], Random15::unitOf (draws.next())) << j;

    // Linked, both sides take the left draws; stored, the preset is recalled as stored.
    effect.setParameterValue (S::linkIndex, 1.0f);
    effect.savePreset (15, 0);
    EXPECT_EQ (std::memcmp (glideTarget (effect).leftBands, glideTarget (effect).rightBands, sizeof (a.leftBands)), 0);
    effect.savePreset (15, 1);
    effect.savePreset (15, 0);
    EXPECT_EQ (std::memcmp (glideTarget (effect).rightBands, effect.livePresets[15].rightBands, sizeof (a.rightBands)), 0);
}

TEST_F (SefrinPresetsTest, PresetFifteenInModeThreeDrawsAgainAtTheEndOfEveryGlide)
{
    ClockedSefrin effect;
    effect.getRandom().setSeed (11);
    // With no glide time each step finishes a glide, so steps can be counted as glides.
    effect.setParameterValue (S::interSpeedIndex, 0.0f);

    // Mode 0 draws once.
    effect.savePreset (15, 0);
    effect.glideToTheEnd();
    const auto once = effect.getParameterValue (S::firstLeftBandIndex + 12);
    effect.step();
    EXPECT_EQ (effect.getParameterValue (S::firstLeftBandIndex + 12), once);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);

    // Mode 3 goes on drawing, glide after glide.
    effect.savePreset (15, 3);
    std::set<float> drawn;

    for (int glide = 0; glide < 4; ++glide)
    {
        // One step does two things: it arrives at the drawn bands, read next, and starts a glide
        // to a new draw, which puts the progress back to 0.
        effect.step();
        drawn.insert (effect.getParameterValue (S::firstRightBandIndex + 20));
        EXPECT_EQ (effect.livePresets[15].state, 3);
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "the next random glide has started";
    }

    EXPECT_EQ (drawn.size(), 4u);

    // A program change ends it for good.
    effect.setCurrentProgram (0);
    EXPECT_NE (effect.livePresets[15].state, 3);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    const auto values = currentValues (effect);
    // Two steps, as the first would complete a glide still pending and the second any glide that
    // followed it.
    effect.step();
    effect.step();
    EXPECT_EQ (currentValues (effect), values);
}

TEST_F (SefrinPresetsTest, LoadSpeedDecidesWhetherARecallTakesThePresetsGlideTime)
{
    QuietSefrin effect;
    effect.setParameterValue (S::interSpeedIndex, 0.4f);
    effect.savePreset (6, 1); // stored with InterSpeed 0.4
    effect.setParameterValue (S::interSpeedIndex, 0.1f);
    effect.setParameterSyncOn (S::interSpeedIndex, true);
    // Read back after the sync is turned on, so the checks hold whether or not that changes the
    // value.
    const auto synced = effect.getParameterValue (S::interSpeedIndex);

    // Off: the current glide time and its sync stay, for stored and factory presets.
    for (const auto preset : { 6, 3 })
    {
        effect.savePreset (preset, 0);
        EXPECT_EQ (effect.getParameterValue (S::interSpeedIndex), synced);
        EXPECT_TRUE (effect.isSyncOn (S::interSpeedIndex));
    }

    // On: the preset's own, a factory preset's 1/15 too.
    effect.setParameterValue (S::loadSpeedIndex, 1.0f);
    effect.savePreset (6, 0);
    EXPECT_FLOAT_EQ (effect.getParameterValue (S::interSpeedIndex), 0.4f);
    EXPECT_FALSE (effect.isSyncOn (S::interSpeedIndex));
    effect.savePreset (3, 0);
    EXPECT_FLOAT_EQ (effect.getParameterValue (S::interSpeedIndex), 1.0f / 15.0f);

    // A random preset that was never stored keeps the current one.
    effect.setParameterValue (S::interSpeedIndex, 0.7f);
    // LoadSpeed is still on, so it is the preset and not the switch that leaves 0.7 in place.
    effect.savePreset (15, 0);
    EXPECT_FLOAT_EQ (effect.getParameterValue (S::interSpeedIndex), 0.7f);
}

TEST_F (SefrinPresetsTest, TheSuperSliderMixesTheNearestSlotsPresets)
{
    QuietSefrin effect;

    // At 1 slot 7 alone: preset 7's curve.
    effect.setParameterValue (S::superSliderIndex, 1.0f);
    // Slot k sits at k / 7. The bands are in place right after the write, without a step.
    EXPECT_EQ (side (effect, S::firstLeftBandIndex), curve (7));
    EXPECT_EQ (side (effect, S::firstRightBandIndex), curve (7));

    // A quarter of the way from slot 1 (preset 1) to slot 2 (preset 2).
    effect.setParameterValue (S::superSliderIndex, 1.25f / 7.0f);

    // Position 1.25 gives slot 2 its fraction, 0.25, and slot 1 the remaining 0.75. Where preset 1
    // is at -96 dB its value is 0, which leaves a quarter of preset 2's value.
    for (int j = 0; j < bands; ++j)
        EXPECT_NEAR (effect.getParameterValue (S::firstRightBandIndex + j), 0.75f * curve (1)[(size_t) j] + 0.25f * curve (2)[(size_t) j], 1e-6f) << j;

    // The bank's record follows at once and holds both the slider's position and the mixed bands.
    EXPECT_EQ (effect.getCurrentBankRecord().superSlider, 1.25f / 7.0f);
    EXPECT_EQ (effect.getCurrentBankRecord().rightBands[0], effect.getParameterValue (S::firstRightBandIndex));
}
