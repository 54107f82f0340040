/*
 * Checks the life of a preset: factory rows, storing, recalling by a glide, random targets and the
 * mix under the super-slider. The second argument of savePreset picks the action: 0 recalls, 1
 * stores, 2 resets to factory, 3 starts a running random preset. A recall puts its target into
 * glideTo at once, while the rows move as step advances the glide; with InterSpeed at 0 a single
 * step is enough.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "KelvaneParams.h"
#include "KelvaneTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using K = Kelvane;

/** The rows a preset holds. */
constexpr int presetRows[] = { K::lowIndex, K::highIndex, K::distributionIndex, K::randomIndex, K::sampleHoldIndex, K::resonanceIndex, K::typeIndex, K::filtersIndex, K::stereoIndex, K::gainIndex, K::mixIndex, K::agitation1AmplIndex, K::agitation2AmplIndex, K::agitation3AmplIndex, K::agitation4AmplIndex, K::agitation1SpeedIndex, K::agitation2SpeedIndex, K::agitation3SpeedIndex, K::agitation4SpeedIndex, K::agitationIndex, K::lowAgitIndex, K::highAgitIndex, K::gainAgitIndex, K::mixAgitIndex, K::filtersAgitIndex, K::distributionAgitIndex, K::randomAgitIndex, K::sampleHoldAgitIndex, K::resonanceAgitIndex, K::stereoAgitIndex };

// Reads the rows in the fixed order of presetRows, so two results can be compared element by
// element, without tolerance.
std::vector<float> presetValues (Kelvane& effect)
{
    std::vector<float> values;

    for (auto row : presetRows)
        values.push_back (effect.getParameterValue (row));

    return values;
}

/** Gives every preset row a value of its own; the agitation switch stays off. */
void setPresetValues (Kelvane& effect, float v0, float delta)
{
    auto v = v0;

    for (auto row : presetRows)
    {
        v = std::fmod (v + delta, 1.0f);

        // The fills with v0 0.1 and 0.6 are made to differ. Selectors take one of eight positions,
        // n / 7, shifted by 1 or by 6. High is kept in the upper half to stay above Low: the first
        // fill gives Low 0.131 and High 0.5 + 0.5 × 0.162 = 0.581. The agitation row gets 0.3 both
        // times, so comparing the fills says nothing about it.
        if (row == K::agitationIndex)
            effect.setParameterValue (row, 0.3f);
        else if (row >= K::lowAgitIndex && row <= K::stereoAgitIndex)
            effect.setParameterValue (row, (float) ((row * 3 + (int) (v0 * 10.0f)) % 8) / 7.0f);
        else if (row == K::typeIndex)
            effect.setParameterValue (row, v0 < 0.5f ? 0.0f : 1.0f);
        else if (row == K::filtersIndex)
            effect.setParameterValue (row, KelvaneParams::textToFilterCount (v0 < 0.5f ? "30" : "44"));
        else
            effect.setParameterValue (row, row == K::highIndex ? 0.5f + 0.5f * v : v);
    }
}

// Copies the raw bytes out, so a target survives the next recall, which puts its own in place.
// glideTo must hold at least a whole preset, and the preset type must be trivially copyable.
KelvanePreset glideTarget (Kelvane& effect)
{
    KelvanePreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

class KelvanePresetsTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
    void TearDown() override { setGlobalSampleRate (44100); }
};
} // namespace

TEST_F (KelvanePresetsTest, FactoryPresetsHoldTheirRowsAndNewBanksStartLowPass)
{
    Kelvane effect;

    struct Row
    {
        int preset;
        const char* low;
        const char* high;
        const char* gain;
        int filters;
        const char* type;
    };

    const Row rows[] = {
        { 0, "  215 Hz", " 5413 Hz", "   0", 22, "band-pass" },
        { 1, "  140 Hz", "  969 Hz", "  -3", 22, "high-pass" },
        { 6, " 1757 Hz", " 6381 Hz", "   0", 22, "low-pass" },
        { 9, "   59 Hz", "15000 Hz", "  -4", 36, "band-pass" },
        { 14, "  165 Hz", " 4755 Hz", "   0", 20, "band-pass" },
    };

    for (int bank = 0; bank < 5; ++bank)
    {
        for (const auto& row : rows)
        {
            const auto& p = effect.presetBanks[(size_t) bank].presets[row.preset];
            SCOPED_TRACE (testing::Message() << "bank " << bank << ", preset " << row.preset);
            // State 2 marks a factory preset; storing gives 1, a running random preset has 3, and
            // ending that run leaves 0.
            EXPECT_EQ (p.state, 2);
            EXPECT_EQ (effect.getTextForParameterValue (K::lowIndex, p.low, 64), row.low);
            EXPECT_EQ (effect.getTextForParameterValue (K::highIndex, p.high, 64), row.high);
            EXPECT_EQ (effect.getTextForParameterValue (K::gainIndex, p.shape.gain, 64), row.gain);
            EXPECT_EQ (KelvaneParams::valueToFilterCount (p.shape.filters), row.filters);
            EXPECT_EQ (effect.getTextForParameterValue (K::typeIndex, p.shape.type, 64), row.type);
            EXPECT_EQ (p.mix, 1.0f);
            EXPECT_EQ (p.interSpeed, 1.0f / 15.0f);
            EXPECT_EQ (p.syncRecords[K::agitation3SpeedIndex].syncable, 1);
        }
    }

    // A bank that was never selected holds the defaults of row 0, low-pass.
    const auto& fresh = effect.presetBanks[3];
    EXPECT_EQ (fresh.shape.type, 0.0f);
    EXPECT_EQ (fresh.low, effect.presetBanks[3].presets[0].low);
    EXPECT_FLOAT_EQ (fresh.center, (fresh.low + fresh.high) * 0.5f);
    EXPECT_EQ (std::string (fresh.name), "Init Kelvane");
    EXPECT_EQ (fresh.superPresetSlots[7], 7);

    effect.setCurrentProgram (3);
    // A new effect starts band-pass, at 0.5, so 0 shows that the bank's own values were taken
    // over.
    EXPECT_EQ (effect.getParameterValue (K::typeIndex), 0.0f);
    EXPECT_EQ (effect.getParameterValueText (K::lowIndex), "  215 Hz");
}

TEST_F (KelvanePresetsTest, AGlideReachesThePresetAndAnEditDuringItKeepsItsValue)
{
    ClockedKelvane effect;
    // Slot s sits at s / 7 on the super-slider. Two slots are given preset 4 here, so the recall
    // has to choose between them; the check after the glide expects slot 5.
    effect.setSuperPresetSlot (2, 4);
    effect.setSuperPresetSlot (5, 4);
    // A one-second glide, long enough that two steps leave it under way.
    effect.setParameterValue (K::interSpeedIndex, textToInterpolationTime ("1.0"));
    effect.savePreset (4, 0);
    effect.step();
    effect.step();
    EXPECT_GT (effect.getInterpolationProgress(), 0.0f);
    EXPECT_LT (effect.getInterpolationProgress(), 1.0f);

    // Stereo keeps its value, yet every step draws the pans again.
    const auto pan = effect.getEngine().getPanTarget (1, 3, 0);
    effect.step();
    EXPECT_NE (effect.getEngine().getPanTarget (1, 3, 0), pan);

    effect.setParameterFromEditor (K::resonanceIndex, 0.1f);
    effect.setParameterFromEditor (K::widthIndex, 0.2f);
    // Read after the Width edit, which moves Low; this is the value the rest of the glide must not
    // touch.
    const auto low = effect.getParameterValue (K::lowIndex);
    effect.glideToTheEnd();

    const auto& target = effect.livePresets[4];
    EXPECT_EQ (effect.getParameterValue (K::resonanceIndex), 0.1f);
    EXPECT_EQ (effect.getParameterValue (K::lowIndex), low) << "Width moved Low: the glide leaves it";
    EXPECT_EQ (effect.getParameterValue (K::distributionIndex), target.shape.distribution);
    EXPECT_EQ (effect.getParameterValue (K::filtersIndex), target.shape.filters);
    EXPECT_FLOAT_EQ (effect.getParameterValue (K::superSliderIndex), 5.0f / 7.0f) << "the last slot that holds the preset";

    // At InterSpeed 0 a recall completes on its first step.
    effect.setParameterValue (K::interSpeedIndex, 0.0f);
    effect.savePreset (6, 0);
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.getParameterValue (K::typeIndex), 0.0f) << "preset 7 is low-pass";
}

TEST_F (KelvanePresetsTest, AStoredPresetBringsBackEveryValueAndLoadSpeedItsGlideTime)
{
    ClockedKelvane effect;
    setPresetValues (effect, 0.1f, 0.031f);
    // InterSpeed is not among presetRows, so it is checked by itself; the store below puts 0.4 and
    // sync off into the preset.
    effect.setParameterValue (K::interSpeedIndex, 0.4f);
    const auto stored = presetValues (effect);

    effect.savePreset (3, 1);
    const auto& live = effect.livePresets[3];
    EXPECT_EQ (live.state, 1);
    EXPECT_EQ (std::memcmp (&live, &effect.presetBanks[0].presets[3], sizeof (live)), 0) << "stored in the current bank too";

    // Other values are put in first, so that the recall has to bring the stored ones back.
    // InterSpeed 0 then lets one step finish it.
    setPresetValues (effect, 0.6f, 0.017f);
    effect.setParameterValue (K::interSpeedIndex, 0.0f);
    effect.setParameterSyncOn (K::interSpeedIndex, true);
    ASSERT_NE (presetValues (effect), stored);

    effect.savePreset (3, 0);
    effect.step();
    // Exact equality: the end of a glide has to land on the stored values, not just near them.
    EXPECT_EQ (presetValues (effect), stored);
    EXPECT_EQ (effect.getParameterValue (K::interSpeedIndex), 0.0f) << "LoadSpeed off: the glide time stays";
    EXPECT_TRUE (effect.isSyncOn (K::interSpeedIndex)) << "and so does its tempo sync";

    effect.setParameterValue (K::loadSpeedIndex, 1.0f);
    effect.savePreset (3, 0);
    // No step is needed here: the recall itself sets the glide time.
    EXPECT_EQ (effect.getParameterValue (K::interSpeedIndex), 0.4f) << "LoadSpeed on: the preset's glide time";
    EXPECT_FALSE (effect.isSyncOn (K::interSpeedIndex));

    effect.savePreset (3, 2);
    EXPECT_EQ (live.state, 2);
    EXPECT_EQ (std::memcmp (&effect.presetBanks[0].presets[3], &live, sizeof (live)), 0);
    EXPECT_EQ (effect.getTextForParameterValue (K::lowIndex, live.low, 64), "  429 Hz") << "reset to factory row 3";

    // A factory preset holds a glide time too (1/15), which LoadSpeed recalls.
    effect.setParameterValue (K::interSpeedIndex, 0.4f);
    effect.savePreset (3, 0);
    EXPECT_FLOAT_EQ (effect.getParameterValue (K::interSpeedIndex), 1.0f / 15.0f);
}

TEST_F (KelvanePresetsTest, RandomPresetsWalkOrDrawTheirTargetsInRange)
{
    Kelvane effect;
    effect.getRandom().setSeed (7);

    // Preset 14 walks from the current values, by at most 0.05 each way.
    effect.setParameterValue (K::lowIndex, 0.3f);
    // This makes the center 0.4 and the width 0.2. The walk is bounded on these two rather than on
    // the ends, so Low alone can move by up to 0.05 + 0.025 = 0.075.
    effect.setParameterValue (K::highIndex, 0.5f);

    for (auto row : { K::distributionIndex, K::randomIndex, K::sampleHoldIndex, K::resonanceIndex, K::filtersIndex, K::stereoIndex })
        effect.setParameterValue (row, 0.5f);

    effect.setParameterValue (K::gainIndex, 0.7f);
    effect.savePreset (14, 0);
    const auto a = glideTarget (effect);
    // Ends the first glide; the checks below hold the second target to the same starting values as
    // the first.
    effect.finishInterpolation();
    effect.savePreset (14, 0);
    const auto b = glideTarget (effect);
    EXPECT_NE (std::memcmp (&a.shape, &b.shape, sizeof (a.shape)), 0) << "two recalls, two targets";

    for (const auto& t : { a, b })
    {
        EXPECT_NEAR ((t.low + t.high) / 2.0f, 0.4f, 0.05f + 1.0e-6f);
        EXPECT_NEAR (t.high - t.low, 0.2f, 0.05f + 1.0e-6f);

        for (auto v : { t.shape.distribution, t.shape.random, t.shape.sampleHoldRate, t.shape.resonance, t.shape.filters, t.shape.stereo })
            EXPECT_NEAR (v, 0.5f, 0.05f + 1.0e-6f);

        // Type was not set above, so it walks from its default 0.5. The gain in the next check is
        // not walked at all and must match exactly.
        EXPECT_NEAR (t.shape.type, 0.5f, 0.05f + 1.0e-6f);
        EXPECT_EQ (t.shape.gain, 0.7f);
    }

    // Fully random: always in range, over the whole range.
    std::set<int> types;

    for (int draw = 0; draw < 100; ++draw)
    {
        effect.savePreset (15, 0);
        const auto t = glideTarget (effect);

        for (auto v : { t.low, t.high, t.shape.distribution, t.shape.random, t.shape.sampleHoldRate, t.shape.resonance, t.shape.filters, t.shape.stereo, t.shape.type })
            ASSERT_TRUE (v >= 0.0f && v <= 1.0f) << v;

        ASSERT_LE (t.low, t.high);
        // Quantised types are 0, 0.5 and 1, so doubling gives the whole numbers 0, 1 and 2, and
        // the set must end with three entries.
        types.insert ((int) (2.0f * KelvaneParams::quantiseType (t.shape.type)));
    }

    EXPECT_EQ (types.size(), 3u);

    // A random preset that the user stored is recalled as stored.
    effect.savePreset (15, 1);
    // Moves the row away from the stored value, so that a target taken from the current values
    // would be noticed.
    effect.setParameterValue (K::resonanceIndex, 0.9f);
    effect.savePreset (15, 0);
    const auto target = glideTarget (effect);
    EXPECT_EQ (std::memcmp (&target.shape, &effect.livePresets[15].shape, sizeof (KelvaneShapeFields)), 0);
}

TEST_F (KelvanePresetsTest, ARunningRandomPresetGlidesOnUntilTheGlideIsFinished)
{
    ClockedKelvane effect;
    effect.getRandom().setSeed (11);
    effect.setParameterValue (K::interSpeedIndex, 0.0f);

    effect.savePreset (15, 3);
    EXPECT_EQ (effect.livePresets[15].state, 3);
    std::set<float> resonances;

    // With InterSpeed 0 each step ends one glide and starts the next, so progress reads 0 again
    // rather than 1. A set drops equal values, so its size of five means that each glide had a
    // resonance of its own.
    for (int glide = 0; glide < 5; ++glide)
    {
        effect.step();
        resonances.insert (effect.getParameterValue (K::resonanceIndex));
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "the next random glide has started";
    }

    EXPECT_EQ (resonances.size(), 5u);

    // Breaks the chain of glides: from here on a step must change nothing.
    effect.finishInterpolation();
    EXPECT_EQ (effect.livePresets[15].state, 0);

    const auto values = currentValues (effect);
    effect.step();
    EXPECT_EQ (currentValues (effect), values) << "a stopped random preset stays where it is";
}

TEST_F (KelvanePresetsTest, TheSuperSliderMixesThePresetsOfTheNearestSlots)
{
    Kelvane effect;
    const auto& p3 = effect.livePresets[3];
    const auto& p4 = effect.livePresets[4];
    // p3 and p4 refer to these live presets. Selector 2 is the one the Gain Agit row shows, and
    // the two presets get different positions, so it is visible which slot supplied it.
    effect.livePresets[3].agitation.selectors[2] = 1.0f;
    effect.livePresets[4].agitation.selectors[2] = 3.0f / 7.0f;

    // Halfway between slots 3 and 4: the mean, and the selectors of slot 3.
    effect.setParameterValue (K::superSliderIndex, 0.5f);
    // 0.5 × 7 = 3.5 lies midway between the slots. The slider takes effect within
    // setParameterValue, with no step needed.
    EXPECT_NEAR (effect.getParameterValue (K::lowIndex), (p3.low + p4.low) / 2.0f, 1.0e-6f);
    EXPECT_NEAR (effect.getParameterValue (K::resonanceIndex), (p3.shape.resonance + p4.shape.resonance) / 2.0f, 1.0e-6f);
    EXPECT_EQ (effect.getParameterValue (K::gainAgitIndex), 1.0f);
    EXPECT_EQ (effect.getParameterValue (K::typeIndex), 1.0f) << "high-pass and band-pass meet at 0.75, which is high-pass";

    // 0.55 × 7 = 3.85. Selectors are taken whole from the nearer slot instead of being mixed, and
    // at the exact tie above from the lower one.
    effect.setParameterValue (K::superSliderIndex, 0.55f);
    EXPECT_EQ (effect.getParameterValue (K::gainAgitIndex), 3.0f / 7.0f) << "nearer to slot 4";
}
