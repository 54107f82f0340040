/*
 * Follows presets through their whole life: factory contents, random targets, glides, storing and
 * resetting, mixing by the super slider, bank changes and finally the sound they give. Recalling a
 * preset sets a glide target, and the parameter values reach it as the clocked effect is stepped;
 * with a glide time of 0 one step is enough. The live presets are the working copies, and storing
 * or resetting one also updates the current bank. In savePreset the second argument selects the
 * action: 0 recalls, 1 stores, 2 resets to factory and 3 keeps a random preset running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "TessilsParams.h"
#include "TessilsTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using T = Tessils;

/** The rows a preset holds, in the order the setter takes them. */
constexpr int presetRows[] = { T::firstIndex, T::rangeIndex, T::tapCountIndex, T::ampDistributionIndex, T::delDistributionIndex, T::randomDelaysIndex, T::variationRateIndex, T::feedbackIndex, T::stereoIndex, T::gainIndex, T::mixIndex, T::agitation1AmplIndex, T::agitation2AmplIndex, T::agitation3AmplIndex, T::agitation4AmplIndex, T::agitation1SpeedIndex, T::agitation2SpeedIndex, T::agitation3SpeedIndex, T::agitation4SpeedIndex, T::agitationIndex, T::firstAgitIndex, T::rangeAgitIndex, T::nrAgitIndex, T::ampAgitIndex, T::delAgitIndex, T::randomAgitIndex, T::rateAgitIndex, T::feedbackAgitIndex, T::stereoAgitIndex, T::gainAgitIndex, T::mixAgitIndex };

// Reads the rows in the order of presetRows, so two snapshots can be compared directly. The glide
// time is not among these rows, which is why the tests check it separately.
std::vector<float> presetValues (Tessils& effect)
{
    std::vector<float> values;

    for (auto row : presetRows)
        values.push_back (effect.getParameterValue (row));

    return values;
}

/** Gives every preset row its own value: v0, then steps of delta. Selectors
    take their eight positions in turn; the agitation switch stays off. */
void setPresetValues (Tessils& effect, float v0, float delta)
{
    auto v = v0;

    for (auto row : presetRows)
    {
        // The remainder keeps the running value below 1. From 0.1 in steps of 0.031 the first
        // three rows get 0.131, 0.162 and 0.193, and the last of the 31 rows wraps round to 0.061.
        v = std::fmod (v + delta, 1.0f);

        // A preset stores the end of the delay span rather than its range, so start plus range
        // must stay within 1. Halving the range ensures that for the values used here: from 0.6 in
        // steps of 0.017 the span ends at 0.617 + 0.317 = 0.934. The offset taken from v0 is 1 for
        // 0.1 and 6 for 0.6, so the selectors differ between two such calls.
        if (row == T::agitationIndex)
            effect.setParameterValue (row, 0.3f);
        else if (row >= T::firstAgitIndex && row <= T::mixAgitIndex)
            effect.setParameterValue (row, (float) ((row * 3 + (int) (v0 * 10.0f)) % 8) / 7.0f);
        else if (row == T::rangeIndex)
            effect.setParameterValue (row, 0.5f * v);
        else
            effect.setParameterValue (row, v);
    }
}

// Returns a copy of the values the running glide is heading for. Copying the bytes avoids reading
// the buffer through a foreign type, and the result stays valid when a later recall replaces the
// target.
TessilsPreset glideTarget (Tessils& effect)
{
    TessilsPreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

// Field k belongs to parameter tapCountIndex + k, for k from 0 to 6. The random tests rely on this
// order when they set parameters by index and compare fields by number.
float soundField (const TessilsSoundFields& s, int k)
{
    const float fields[] = { s.tapCount, s.ampDistribution, s.delDistribution, s.randomDelays, s.variationRate, s.feedback, s.stereo };
    return fields[k];
}

class TessilsPresetsTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    void TearDown() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
TEST_F (TessilsPresetsTest, FactoryPresetsHoldTheirRowsInEveryBankAndStayInRange)
{
    // Expected contents in readable units. The tests convert the stored values to these units, or
    // these times to values, so the table holds for both sample rates.
    struct Row
    {
        float firstMs, rangeMs;
        int taps;
        float amp, del, randomMs, variationMs, feedback;
    };

    const Row rows[16] = {
        { 0, 200, 14, 1, 1, 0, 0, 0 },
        { 0, 3329, 24, 0.829f, 1, 0, 0, 0 },
        { 0, 3229, 24, 1.198f, 1, 0, 0, 0 },
        { 0, 3229, 24, 1.198f, 0.888f, 0, 0, 0 },
        { 0, 3229, 24, 0.764f, 1.079f, 0, 0, 0 },
        { 583, 4838, 24, 0.835f, 1.056f, 96.1f, 11, 0 },
        { 583, 4838, 24, 1.108f, 0.937f, 96.1f, 11, 1 },
        { 1137, 1244, 24, 1.079f, 1.557f, 0, 0, 0 },
        { 0, 200, 50, 1, 1, 0.6f, 0, 0 },
        { 0, 200, 40, 1, 0.985f, 0, 0, 0 },
        { 0, 1000, 68, 1, 0.989f, 0, 0, 0 },
        { 0, 1000, 68, 1.035f, 0.989f, 0, 0, 0 },
        { 0, 1000, 68, 1.035f, 0.916f, 0, 0, 0 },
        { 0, 1000, 68, 0.888f, 1.003f, 0, 0, 0 },
        { 0, 1000, 68, 0.888f, 1.003f, 1000, 0, 0 },
        { 10, 1000, 68, 0.888f, 1.003f, 1000, 0, 1 },
    };

    // Rows that hold a time or a speed and can follow the host's tempo; the sync records of the
    // other rows must say that they cannot.
    const std::set<int> syncable = { T::interSpeedIndex, T::firstIndex, T::rangeIndex, T::agitation1SpeedIndex, T::agitation2SpeedIndex, T::agitation3SpeedIndex, T::agitation4SpeedIndex };

    // At 96 kHz the longest rows reach past the end of the lines.
    for (const auto rate : { 44100, 96000 })
    {
        // The rate must be set before the effect is constructed, because the factory times are
        // turned into fractions of the longest delay at the rate then in force.
        setGlobalSampleRate (rate);
        Tessils effect;
        const auto maxMs = TessilsParams::maxDelayMs();

        for (int k = 0; k < 16; ++k)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, preset " << k);
            const auto& row = rows[k];
            const auto& p = effect.livePresets[(size_t) k];

            EXPECT_EQ (p.state, 2);

            for (const auto& bank : effect.presetBanks)
                EXPECT_EQ (std::memcmp (&bank.presets[k], &p, sizeof (p)), 0) << "every bank holds the same factory preset";

            // Looks at the sound fields as plain floats to check the range of 21 values at once;
            // words 12 to 20 are the agitation part tested further down.
            float words[21];
            std::memcpy (words, &p.sound, sizeof (words));

            for (auto w : words)
                EXPECT_TRUE (w >= 0.0f && w <= 1.0f) << w;

            // Start, range and their sum are each limited to 1. Preset 5 runs from 583 ms over
            // 4838 ms: at 44.1 kHz it ends at 0.098 + 0.814 = 0.912, but at 96 kHz, where the line
            // holds 2731 ms, the range alone exceeds the line and the end is 1.
            const auto first = std::min (row.firstMs / maxMs, 1.0f);
            EXPECT_NEAR (p.sound.first, first, 1.0e-6f);
            EXPECT_NEAR (p.sound.last, std::min (first + std::min (row.rangeMs / maxMs, 1.0f), 1.0f), 1.0e-6f);
            EXPECT_EQ (TessilsParams::valueToTapCount (p.sound.tapCount), row.taps);
            EXPECT_NEAR (TessilsParams::valueToDistributionRatio (p.sound.ampDistribution), row.amp, 1.0e-4f);
            EXPECT_NEAR (TessilsParams::valueToDistributionRatio (p.sound.delDistribution), row.del, 1.0e-4f);
            EXPECT_NEAR (TessilsParams::valueToRandomDepth (p.sound.randomDelays) * 1000.0f / (float) rate, row.randomMs, 0.01f);
            // The period is held in whole samples, so the time read back is slightly off: 485
            // samples at 44.1 kHz are 10.998 ms.
            EXPECT_NEAR ((float) TessilsParams::valueToVariationPeriod (p.sound.variationRate) * 1000.0f / (float) rate, row.variationMs, 0.05f);
            EXPECT_FLOAT_EQ (p.sound.feedback, row.feedback);
            EXPECT_FLOAT_EQ (p.sound.stereo, 1.0f);
            EXPECT_FLOAT_EQ (p.sound.gain, 0.8f);
            EXPECT_FLOAT_EQ (p.mix, 1.0f);
            EXPECT_EQ (p.interSpeed, 0.0f) << "a factory preset carries no glide time";
            EXPECT_TRUE (std::all_of (std::begin (words) + 12, std::end (words), [] (float w)
                                      { return w == 0.0f; }))
                << "no agitation";

            for (int i = 0; i < T::numParameters; ++i)
            {
                const auto& r = p.syncRecords[i];
                EXPECT_TRUE (r.syncable == (syncable.count (i) ? 1 : 0) && r.syncOn == 0 && r.bars == 1 && r.division == 4) << "row " << i;
            }
        }
    }
}

TEST_F (TessilsPresetsTest, RandomPresetsWalkOrDrawTheirTargetsInRange)
{
    Tessils effect;
    // A fixed seed makes the draws repeatable, so the checks on chance results below give the same
    // outcome on every run.
    effect.getRandom().setSeed (7);

    // Preset 14 walks from the current values, by at most 0.05 each way.
    effect.setParameterValue (T::interSpeedIndex, 0.5f);
    effect.setParameterValue (T::firstIndex, 0.3f);
    effect.setParameterValue (T::rangeIndex, 0.2f);

    for (int k = 0; k < 7; ++k)
        effect.setParameterValue (T::tapCountIndex + k, 0.5f);

    effect.setParameterValue (T::gainIndex, 0.7f);
    effect.setParameterValue (T::mixIndex, 0.6f);

    effect.savePreset (14, 0);
    const auto a = glideTarget (effect);
    // Ends the first glide before the second recall. The second target is measured from the same
    // starting values, so finishing must leave the parameters where they are; a jump to the first
    // target could put the next one up to 0.1 away.
    effect.finishInterpolation();
    effect.savePreset (14, 0);
    const auto b = glideTarget (effect);

    EXPECT_NE (std::memcmp (&a.sound, &b.sound, sizeof (a.sound)), 0) << "two recalls, two targets";

    for (const auto& t : { a, b })
    {
        // The walk moves the centre and the width of the span, not its two ends. Start 0.3 and
        // range 0.2 give a centre of 0.4 and a width of 0.2, and each may drift by 0.05. The extra
        // millionth allows for float rounding.
        EXPECT_NEAR ((t.sound.first + t.sound.last) / 2.0f, 0.4f, 0.05f + 1.0e-6f);
        EXPECT_NEAR (t.sound.last - t.sound.first, 0.2f, 0.05f + 1.0e-6f);

        for (int k = 0; k < 7; ++k)
            EXPECT_NEAR (soundField (t.sound, k), 0.5f, 0.05f + 1.0e-6f) << k;

        // Gain, mix and glide time take no part in the walk and must come through exactly.
        EXPECT_EQ (t.sound.gain, 0.7f);
        EXPECT_EQ (t.mix, 0.6f);
        EXPECT_EQ (t.interSpeed, effect.getParameterValue (T::interSpeedIndex));
    }

    // From the ends of every range, and fully random: always in range.
    float lowest = 1.0f, highest = 0.0f;

    for (const auto preset : { 14, 15 })
    {
        // Starting at 0 or 1 with no width puts a walk right at a limit, where about half of the
        // moves would leave the range if they were not held back.
        for (const auto start : { 0.0f, 1.0f })
        {
            effect.setParameterValue (T::firstIndex, start);
            effect.setParameterValue (T::rangeIndex, 0.0f);

            for (int k = 0; k < 7; ++k)
                effect.setParameterValue (T::tapCountIndex + k, start);

            for (int draw = 0; draw < 100; ++draw)
            {
                effect.savePreset (preset, 0);
                const auto t = glideTarget (effect);
                float words[10];
                std::memcpy (words, &t.sound, sizeof (words));

                for (auto w : words)
                    ASSERT_TRUE (w >= 0.0f && w <= 1.0f) << "preset " << preset << " from " << start << ": " << w;

                // Centre and width are moved independently, so the order of the two ends has to be
                // checked as well.
                ASSERT_LE (t.sound.first, t.sound.last);

                if (preset == 15)
                {
                    lowest = std::min (lowest, t.sound.stereo);
                    highest = std::max (highest, t.sound.stereo);
                }
            }
        }
    }

    // The two recalls with action 0 in this block cover 200 draws of preset 15; that none falls in
    // the lowest or highest tenth would be extremely unlikely for an even spread.
    EXPECT_LT (lowest, 0.1f) << "preset 15 draws over the whole range";
    EXPECT_GT (highest, 0.9f);

    // A random preset that the user stored is recalled as stored.
    effect.setParameterValue (T::feedbackIndex, 0.25f);
    // Storing replaces the random behaviour by fixed values. The feedback is changed afterwards so
    // that a target built from the current values would differ from the stored one.
    effect.savePreset (15, 1);
    effect.setParameterValue (T::feedbackIndex, 0.75f);
    effect.savePreset (15, 0);
    const auto target = glideTarget (effect);
    EXPECT_EQ (std::memcmp (&target.sound, &effect.livePresets[15].sound, sizeof (TessilsSoundFields)), 0);
}

TEST_F (TessilsPresetsTest, ARunningRandomPresetGlidesOnUntilTheGlideIsFinished)
{
    ClockedTessils effect;
    effect.getRandom().setSeed (11);
    // With no glide time each step completes one glide, so five steps show five targets.
    effect.setParameterValue (T::interSpeedIndex, 0.0f);

    // Action 3 starts the continuous run, and state 3 marks it. The state must survive the end of
    // a glide, since it is what tells a running preset from a single recall.
    effect.savePreset (15, 3);
    EXPECT_EQ (effect.livePresets[15].state, 3);

    std::set<float> tapCounts;

    for (int glide = 0; glide < 5; ++glide)
    {
        effect.step();
        tapCounts.insert (effect.getParameterValue (T::tapCountIndex));
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "the next random glide has started";
        EXPECT_EQ (effect.livePresets[15].state, 3);
    }

    // A set drops duplicates, so five entries mean that a new tap count was reached with each
    // glide.
    EXPECT_EQ (tapCounts.size(), 5u);

    effect.finishInterpolation();
    EXPECT_EQ (effect.livePresets[15].state, 0);
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);

    // After finishing, the clock goes on but no glide may start; the snapshot is taken first so
    // that two further steps would reveal movement.
    const auto values = currentValues (effect);
    effect.step();
    effect.step();
    EXPECT_EQ (currentValues (effect), values) << "a stopped random preset stays where it is";
}

TEST_F (TessilsPresetsTest, AGlideReachesThePresetWhileACenterOrWidthEditKeepsTheSpan)
{
    for (const auto edited : { T::centerIndex, T::widthIndex })
    {
        ClockedTessils effect;
        // A glide time above 0 is needed here, so that two steps leave the glide under way when
        // the edit arrives.
        effect.setParameterValue (T::interSpeedIndex, textToInterpolationTime ("1.0"));
        effect.savePreset (5, 0);
        effect.step();
        effect.step();

        effect.setParameterFromEditor (edited, 0.3f);
        // Start and range are read after the edit, because changing centre or width recomputes
        // both. From then on the glide must leave this pair alone while it carries the other
        // parameters to the preset's exact values.
        const auto first = effect.getParameterValue (T::firstIndex);
        const auto range = effect.getParameterValue (T::rangeIndex);
        effect.glideToTheEnd();

        const auto& target = effect.livePresets[5].sound;
        EXPECT_EQ (effect.getParameterValue (T::firstIndex), first) << edited;
        EXPECT_EQ (effect.getParameterValue (T::rangeIndex), range) << edited;
        EXPECT_EQ (effect.getParameterValue (T::tapCountIndex), target.tapCount);
        EXPECT_EQ (effect.getParameterValue (T::delDistributionIndex), target.delDistribution);
        EXPECT_EQ (effect.getParameterValue (T::randomDelaysIndex), target.randomDelays);
        // Slot k of the eight stands at k / 7 on the slider, and a new instance has preset 5 in
        // slot 5.
        EXPECT_FLOAT_EQ (effect.getParameterValue (T::superSliderIndex), 5.0f / 7.0f) << "the slider stands on preset 5's slot";
    }
}

TEST_F (TessilsPresetsTest, AStoredPresetBringsBackEveryValueAndLoadSpeedItsGlideTime)
{
    ClockedTessils effect;
    setPresetValues (effect, 0.1f, 0.031f);
    effect.setParameterValue (T::interSpeedIndex, 0.4f);
    const auto stored = presetValues (effect);
    const auto glideTime = effect.getParameterValue (T::interSpeedIndex);

    effect.savePreset (3, 1);
    // A reference, so the checks after the reset at the end see the new contents without fetching
    // the preset again.
    const auto& live = effect.livePresets[3];
    EXPECT_EQ (live.state, 1);
    EXPECT_EQ (live.interSpeed, glideTime);
    EXPECT_EQ (std::memcmp (&live, &effect.presetBanks[0].presets[3], sizeof (live)), 0) << "stored in the current bank too";

    // Moves the rows away from the stored values; without a real difference the recall below would
    // prove nothing, which is what the assertion guards.
    setPresetValues (effect, 0.6f, 0.017f);
    effect.setParameterValue (T::interSpeedIndex, 0.0f);
    ASSERT_NE (presetValues (effect), stored);

    effect.savePreset (3, 0);
    // The glide time was just set to 0, so a single step brings the recalled values in.
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (presetValues (effect), stored);
    EXPECT_EQ (effect.getParameterValue (T::interSpeedIndex), 0.0f) << "LoadSpeed off: the glide time stays";

    effect.setParameterValue (T::loadSpeedIndex, 1.0f);
    effect.savePreset (3, 0);
    // No step is run after this recall: the glide time is taken over at once, not at the end of
    // the glide.
    EXPECT_EQ (effect.getParameterValue (T::interSpeedIndex), glideTime) << "LoadSpeed on: the preset's glide time";
    // Factory presets hold a glide time of 0, which must be read as "none" and not be applied as
    // an instant glide.
    effect.savePreset (4, 0);
    EXPECT_EQ (effect.getParameterValue (T::interSpeedIndex), glideTime) << "a factory preset has none of its own";

    effect.savePreset (3, 2);
    EXPECT_EQ (live.state, 2);
    EXPECT_EQ (std::memcmp (&effect.presetBanks[0].presets[3], &live, sizeof (live)), 0);
    // The stored value for this row was 0.193, which means 26 taps, so 24 can only come from the
    // factory row.
    EXPECT_EQ (TessilsParams::valueToTapCount (live.sound.tapCount), 24) << "reset to factory row 3";
}

TEST_F (TessilsPresetsTest, TheSuperSliderMixesThePresetsOfTheNearestSlots)
{
    Tessils effect;
    const auto& p3 = effect.livePresets[3];
    const auto& p4 = effect.livePresets[4];
    // Sync flags are on or off and cannot be mixed. Setting one in preset 4 alone shows which
    // preset the slider took it from.
    effect.livePresets[4].syncRecords[T::firstIndex].syncOn = 1;

    struct Case
    {
        float x, weight; // weight of the lower slot's preset 3
        bool firstSynchronised; // from the nearer preset
    };

    // The slider position times 7 gives the place among the slots. 0.47 is at 3.29, so preset 3
    // counts 0.71 and is the nearer one; 0.55 is at 3.85, so preset 3 counts 0.15 and preset 4
    // decides the flag; 4 / 7 is exactly slot 4.
    const Case cases[] = { { 0.47f, 0.71f, false }, { 0.55f, 0.15f, true }, { 4.0f / 7.0f, 0.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        effect.setParameterValue (T::superSliderIndex, c.x);
        auto mixed = [&] (float a, float b)
        { return c.weight * a + (1.0f - c.weight) * b; };

        EXPECT_NEAR (effect.getParameterValue (T::firstIndex), mixed (p3.sound.first, p4.sound.first), 1.0e-5f);
        // The end of the span is mixed, not the range, so it is rebuilt from start plus range.
        // Presets 3 and 4 share the same span, which leaves the two distributions to show the
        // weights.
        EXPECT_NEAR (effect.getParameterValue (T::firstIndex) + effect.getParameterValue (T::rangeIndex), mixed (p3.sound.last, p4.sound.last), 1.0e-5f);
        EXPECT_NEAR (effect.getParameterValue (T::ampDistributionIndex), mixed (p3.sound.ampDistribution, p4.sound.ampDistribution), 1.0e-5f);
        EXPECT_NEAR (effect.getParameterValue (T::delDistributionIndex), mixed (p3.sound.delDistribution, p4.sound.delDistribution), 1.0e-5f);
        EXPECT_EQ (effect.isSyncOn (T::firstIndex), c.firstSynchronised);

        // The current bank keeps what the slider applied, for the state.
        const auto& bank = effect.getCurrentBankRecord();
        EXPECT_EQ (bank.sound.ampDistribution, effect.getParameterValue (T::ampDistributionIndex));
        EXPECT_FLOAT_EQ (bank.sound.last, effect.getParameterValue (T::firstIndex) + effect.getParameterValue (T::rangeIndex));
        EXPECT_EQ (bank.superSlider, c.x);
    }

    effect.setParameterValue (T::superSliderIndex, 1.0f);
    // The last slot has no upper neighbour, so the position must not reach for a ninth slot.
    EXPECT_EQ (effect.getParameterValue (T::ampDistributionIndex), effect.livePresets[7].sound.ampDistribution) << "at 1: the top slot's preset";
}

TEST_F (TessilsPresetsTest, EveryBankKeepsItsSlotsPresetsAndValuesAndTheSliderStaysWhereItIs)
{
    Tessils effect;
    // Two slots are changed before the slider moves to 0.4, which is place 2.8 and so falls
    // between the altered slot 2 and slot 3.
    effect.setSuperPresetSlot (2, -1);
    effect.setSuperPresetSlot (5, 9);
    effect.setParameterValue (T::superSliderIndex, 0.4f);
    effect.setParameterValue (T::mixIndex, 0.3f); // an edit after the slider moved
    effect.savePreset (6, 1);
    const auto values = currentValues (effect);
    const std::vector<int32_t> slots = { 0, 1, -1, 3, 4, 9, 6, 7 };
    auto liveSlots = [&]
    { return std::vector<int32_t> (std::begin (effect.superPresetSlots), std::end (effect.superPresetSlots)); };

    // Leaving a bank writes its slots back, and entering one replaces the live slots and presets.
    // Bank 1 is untouched, so it shows the default slot order, the factory state of preset 6 and a
    // mix of 1.
    effect.setCurrentProgram (1);
    EXPECT_EQ (std::vector<int32_t> (std::begin (effect.presetBanks[0].superPresetSlots), std::end (effect.presetBanks[0].superPresetSlots)), slots);
    EXPECT_EQ (liveSlots(), (std::vector<int32_t> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ (effect.livePresets[6].state, 2);
    EXPECT_EQ (effect.getParameterValue (T::superSliderIndex), 0.4f) << "a program change leaves the slider where it is";
    EXPECT_EQ (effect.getParameterValue (T::mixIndex), 1.0f);

    effect.setCurrentProgram (0);
    EXPECT_EQ (liveSlots(), slots);
    EXPECT_EQ (effect.livePresets[6].state, 1);
    // Coming back must restore values without applying the slider again. Preset 3 has a mix of 1,
    // so a fresh mixing would disturb the edited 0.3.
    EXPECT_EQ (currentValues (effect), values) << "nothing mixed over the edit";
}

TEST_F (TessilsPresetsTest, AFactoryPresetGivesTheImpulseResponseOfItsRow)
{
    // Preset 9: 40 taps of equal height from 0 to 200 ms, gaps narrowing by 0.985.
    ClockedTessils effect;
    effect.setParameterValue (T::interSpeedIndex, 0.0f);
    effect.savePreset (9, 0);
    effect.step();
    ASSERT_EQ (effect.getInterpolationProgress(), 1.0f);
    ASSERT_EQ (effect.getTapCount(), 40);
    effect.setParameterValue (T::stereoIndex, 0.0f); // both sides alike

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (2, 2048);

    // 300 blocks of 2048 samples are about 14 s of silence, more than twice the line length, so
    // old content has left the lines and smoothed values have settled before the impulse.
    for (int block = 0; block < 300; ++block)
    {
        buffer.clear();
        effect.processBlock (buffer, midi);
    }

    const auto first = 0.0f;
    const auto last = TessilsParams::textToDelayTime (" 200");
    const auto ratio = (double) TessilsParams::valueToDistributionRatio (TessilsParams::textToDistribution ("0.985"));
    // The level falls as taps are added: for 40 taps (2 / 40) ^ 0.3 is about 0.407, and for 2 taps
    // it is 1.
    const auto tapNorm = (float) std::pow (2.0 / 40.0, 0.3);
    std::vector<double> position (40, 0.0);

    // Gap k is the ratio to the power k: the second tap sits at 0.985 and the third at 0.985 +
    // 0.970 = 1.955. Dividing by the last position scales the pattern to the range 0 to 1.
    for (int k = 1; k < 40; ++k)
        position[(size_t) k] = position[(size_t) k - 1] + std::pow (ratio, k);

    // 200 ms are 8820 samples; the 64 extra ones check that nothing follows the last tap.
    const auto length = (int) (last * 262144.0f) + 64;
    std::vector<float> expected ((size_t) length, 0.0f);

    for (int k = 0; k < 40; ++k)
    {
        const auto p = (float) (position[(size_t) k] / position[39]);
        // The steps and float types decide on which sample a delay is cut off. A different order
        // could move a tap by one sample and fail the comparison.
        const auto delay = (int) ((first + (last - first) * p) * 262144.0f);
        // The pan target supplies the tap's share for output 0, so the expected response does not
        // depend on how the pans were drawn.
        expected[(size_t) delay] += tapNorm * effect.getEngine().getPanTarget (0, k, 0);
    }

    juce::AudioBuffer<float> response (2, length);
    response.clear();
    // The impulse goes into the left input alone, and the whole response is fetched in a single
    // block that is longer than those used before.
    response.setSample (0, 0, 1.0f);
    effect.processBlock (response, midi);

    for (int i = 0; i < length; ++i)
        ASSERT_NEAR (response.getSample (0, i), expected[(size_t) i], 1.0e-5f) << "sample " << i;

    // Makes sure the expected response has a clear peak, as two silent signals would also match.
    EXPECT_GT (*std::max_element (expected.begin(), expected.end()), 0.1f);
}
