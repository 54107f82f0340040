// The setter of the moving-source effect: what each parameter leaves in the
// current bank and in the signal targets, tempo sync, and the targets after
// a change of sample rate.

#include <cmath>
#include <gtest/gtest.h>

#include "DravikParams.h"
#include "DravikTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using D = Dravik;
using Targets = DravikEngine::Targets;

// Each test starts from a new effect built at 44100 Hz. A test sets parameters through the
// effect's setter, then reads what arrived in the engine's targets or in the bank records. No
// audio is rendered, so these are the values the signal path will head for, not the ones it has
// reached.
class DravikSetterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The rate is set before the effect is built, because most tests never call prepareToPlay
        // and expect targets for 44100. Setting it again for each test also keeps a rate left by
        // an earlier test out of the expected numbers.
        setGlobalSampleRate (44100);
        effect = std::make_unique<QuietDravik>();
    }

    // Returns a copy, so it has to be called again after each setter call to see the new values.
    Targets targets() const { return effect->getEngine().getTargets(); }

    std::unique_ptr<QuietDravik> effect;
};
} // namespace

TEST_F (DravikSetterTest, ParametersSetTheirSignalTargets)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> settings;
        // A pointer to member lets each row name the one target it checks, so a single loop serves
        // them all.
        float Targets::*target;
        float expected;
    };

    const auto rate = 44100.0f;
    // A position p becomes 2p - 1, and Separation s moves the centres by s to either side: X pos 0
    // with Separation 1 gives -1 - 1 = -2. Gain spans 108 dB from -96, so 96/108 is 0 dB, and the
    // target holds twice the linear gain. Angles count 4096 steps a turn, so 100 Hz is about 9.29
    // steps a sample.
    const Case cases[] = {
        { "Separation 0.5 puts the sources 1.0 apart", { { D::xPosIndex, 0.5f }, { D::separationIndex, 0.5f } }, &Targets::centre1X, -0.5f },
        { "... on either side", { { D::xPosIndex, 0.5f }, { D::separationIndex, 0.5f } }, &Targets::centre2X, 0.5f },
        { "Separation 0 puts both on one centre", { { D::xPosIndex, 0.75f }, { D::separationIndex, 0.0f } }, &Targets::centre1X, 0.5f },
        { "... the same one", { { D::xPosIndex, 0.75f }, { D::separationIndex, 0.0f } }, &Targets::centre2X, 0.5f },
        { "positions are not clipped", { { D::xPosIndex, 0.0f }, { D::separationIndex, 1.0f } }, &Targets::centre1X, -2.0f },
        { "Y pos to the front", { { D::yPosIndex, 1.0f } }, &Targets::centreY, 1.0f },
        { "Following Time 0 is a 1 ms time constant", { { D::followingTimeIndex, 0.0f } }, &Targets::followingCoefficient, 1.0f / (0.001f * rate) },
        { "Following Time 1 is 3 s", { { D::followingTimeIndex, 1.0f } }, &Targets::followingCoefficient, 1.0f / (3.0f * rate) },
        { "0 dB doubles the wet signal", { { D::gainIndex, 96.0f / 108.0f } }, &Targets::outputGain, 2.0f },
        { "Gain 0", { { D::gainIndex, 0.0f } }, &Targets::outputGain, 2.0f * std::pow (10.0f, -4.8f) },
        { "Circle Frequency 0.5 stops", { { D::circleFrequencyIndex, 0.5f } }, &Targets::phaseIncrement, 0.0f },
        { "Circle Frequency 1 turns at 100 Hz", { { D::circleFrequencyIndex, 1.0f } }, &Targets::phaseIncrement, 4096.0f * 100.0f / rate },
        { "Circle Frequency 0 turns back", { { D::circleFrequencyIndex, 0.0f } }, &Targets::phaseIncrement, -4096.0f * 100.0f / rate },
        { "Phase 0.5 keeps both angles", { { D::phaseIndex, 0.5f } }, &Targets::phaseOffset, 0.0f },
        { "Phase 0 is half a turn", { { D::phaseIndex, 0.0f } }, &Targets::phaseOffset, -2048.0f },
        { "Mix", { { D::mixIndex, 0.3f } }, &Targets::mix, 0.3f },
        { "Circle Amplitude is the radius", { { D::circleAmplitudeIndex, 0.4f } }, &Targets::circleRadius, 0.4f },
        { "Dravik Variation", { { D::dravikVariationIndex, 0.7f } }, &Targets::delayVariation, 0.7f },
        { "Amplitude Variation", { { D::amplitudeVariationIndex, 0.2f } }, &Targets::amplitudeVariation, 0.2f },
    };

    // One effect serves all rows and the settings pile up. A row whose target depends on two
    // parameters, such as a centre on X pos and Separation, therefore has to set both.
    for (const auto& c : cases)
    {
        for (const auto& [index, value] : c.settings)
            effect->setParameterValue (index, value);

        // The tolerance is relative, with a small absolute part for the rows that expect 0, where
        // a relative one would shrink to nothing.
        EXPECT_NEAR (targets().*c.target, c.expected, std::abs (c.expected) * 1.0e-5f + 1.0e-7f) << c.what;
    }
}

TEST_F (DravikSetterTest, ValuesGoIntoTheCurrentBankButPresetAndPresetsDoNot)
{
    // A bank other than the first is chosen, so that a write to a fixed bank 0 would show in the
    // check of the other banks below.
    effect->setCurrentProgram (2);
    const auto storedBefore = effect->presetBanks[2].presets[4].motion.xPos;

    effect->setParameterValue (D::xPosIndex, 0.9f);
    effect->setParameterValue (D::gainIndex, 0.3f);
    // LoadSpeed is a switch: 0.7 is stored as 1, and the getter then returns 1.0 instead of the
    // value passed in.
    effect->setParameterValue (D::loadSpeedIndex, 0.7f);
    effect->setParameterValue (D::agitation3AmplIndex, 0.25f);
    effect->setParameterValue (D::agitation2SpeedIndex, 0.125f);
    effect->setParameterValue (D::phaseAgitIndex, 1.0f);

    const auto& bank = effect->presetBanks[2];
    EXPECT_EQ (bank.motion.xPos, 0.9f);
    EXPECT_EQ (bank.motion.gain, 0.3f);
    EXPECT_EQ (bank.loadSpeed, 1);
    // The arrays begin with the second agitation, so agitation 3 is at index 1 and agitation 2 at
    // index 0.
    EXPECT_EQ (bank.agitation.amplitudes[1], 0.25f);
    EXPECT_EQ (bank.agitation.speeds[0], 0.125f);
    EXPECT_EQ (bank.agitation.selectors[10], 1.0f);
    EXPECT_EQ (effect->getParameterValue (D::loadSpeedIndex), 1.0f);
    EXPECT_EQ (effect->presetBanks[0].motion.xPos, 0.5f) << "other banks keep theirs";
    EXPECT_EQ (bank.presets[4].motion.xPos, storedBefore) << "a stored preset changes only when stored";

    // Presets count from 0, so the top of the range is index 15.
    effect->setParameterValue (D::presetIndex, 1.0f);
    EXPECT_EQ (effect->targetPreset, 15) << "Preset 1.0 recalls the sixteenth preset";
}

TEST_F (DravikSetterTest, SynchronisedTimeAndRateFollowTheTempo)
{
    // Without a play head: 4000 ms per whole note.
    ASSERT_TRUE (effect->setParameterSyncOn (D::circleFrequencyIndex, true));
    ASSERT_TRUE (effect->setParameterSyncOn (D::followingTimeIndex, true));

    struct Case
    {
        int index;
        const char* typed;
        const char* shown; // the value text with sync off again
    };

    // A reversed rotation stays reversed; the target follows the snapped value.
    const Case cases[] = {
        { D::circleFrequencyIndex, "-2", " -2.00 Hz" }, // 500 ms, an eighth
        { D::circleFrequencyIndex, "2.1", "  2.67 Hz" }, // 476 ms snaps to a dotted sixteenth
        { D::circleFrequencyIndex, "0", "  0.00 Hz" },
        { D::followingTimeIndex, "2.9", " 2.7 s" }, // a whole-note triplet
    };

    // The snap does not go to the nearest length: 476 ms is closer to an eighth (500 ms) than to a
    // dotted sixteenth (375 ms), yet the shorter one is expected, and 1000 / 375 gives 2.67 Hz.
    // The triplet is 4000 x 2/3 = 2667 ms.
    for (const auto& c : cases)
    {
        effect->setParameterValue (c.index, effect->getParameterValueFromText (c.index, c.typed));
        // The value is read back because the snapped one differs from the typed one, and both the
        // text and the target must agree with it.
        const auto v = effect->getParameterValue (c.index);
        EXPECT_EQ (effect->getTextForParameterValue (c.index, v, 64), c.shown) << c.typed;
        EXPECT_EQ (effect->getCurrentBankRecord().syncRecords[c.index].syncOn, 1) << "the bank keeps the sync record";

        // 2048 steps are half a turn, so the helper's increment counts half turns a sample: at 2
        // Hz it is 4 / 44100.
        if (c.index == D::circleFrequencyIndex)
            EXPECT_NEAR (targets().phaseIncrement, 2048.0f * DravikParams::circleFrequencyIncrement (v, 44100.0), 1.0e-6f);
        else
            EXPECT_NEAR (targets().followingCoefficient, DravikParams::followingCoefficient (v, 44100.0), 1.0e-9f);
    }

    // The live text shows the length; stepping walks the divisions.
    effect->setParameterValue (D::circleFrequencyIndex, effect->getParameterValueFromText (D::circleFrequencyIndex, "-2"));
    EXPECT_EQ (effect->getParameterValueText (D::circleFrequencyIndex), "- 1/8");
    // The next length after an eighth (500 ms) is the quarter triplet of 667 ms, which is 1.5 Hz.
    // Stepping changes the length and must leave the sign alone.
    effect->lengthenSync (D::circleFrequencyIndex);
    EXPECT_NEAR (DravikParams::circleFrequencyHz (effect->getParameterValue (D::circleFrequencyIndex)), -1.5f, 0.005f) << "a quarter-note triplet, still backwards";

    for (int i = 0; i < 20; ++i)
        effect->lengthenSync (D::circleFrequencyIndex);

    EXPECT_GT (effect->getSyncBars (D::circleFrequencyIndex), 1) << "a rate lengthens to periods of bars";
}

TEST_F (DravikSetterTest, ANewSampleRateDerivesThePerSampleTargetsAgain)
{
    effect->setParameterValue (D::followingTimeIndex, 0.0f);
    effect->setParameterValue (D::circleFrequencyIndex, 1.0f);
    // The parameters are not set again after this call, so correct targets can only come from
    // deriving them anew from the stored values.
    effect->prepareToPlay (96000.0, 512);

    // 1 ms at 96000 Hz is 96 samples; a target left from 44100 would be 1 / 44.1.
    EXPECT_NEAR (targets().followingCoefficient, 1.0f / 96.0f, 1.0e-7f);
    EXPECT_NEAR (targets().phaseIncrement, 4096.0f * 100.0f / 96000.0f, 1.0e-5f);
    EXPECT_EQ (effect->getEngine().getLineLength(), 32768);
}

TEST_F (DravikSetterTest, EachInstanceMakesItsTargetsForItsOwnRate)
{
    // Two instances prepared at different rates, each set after the other's
    // prepare step, as a host prepares them and automates them later.
    QuietDravik slower, faster;
    slower.prepareToPlay (44100.0, 512);
    // The faster instance is prepared last. If the rate were shared, the slower one would now get
    // 1 / 96 instead of 1 / 44.1 for the same Following Time.
    faster.prepareToPlay (96000.0, 512);

    struct Case
    {
        QuietDravik& effect;
        double rate;
    };

    // The fixture's effect was never prepared, so it must still use the 44100 it was built with,
    // whatever the two others were given since.
    for (const auto& c : { Case { slower, 44100.0 }, Case { faster, 96000.0 }, Case { *effect, 44100.0 } })
    {
        SCOPED_TRACE (c.rate);
        c.effect.setParameterValue (D::followingTimeIndex, 0.0f);
        c.effect.setParameterValue (D::circleFrequencyIndex, 1.0f);
        const auto t = c.effect.getEngine().getTargets();
        EXPECT_FLOAT_EQ (t.followingCoefficient, (float) (1.0 / (0.001 * c.rate))) << "a 1 ms time constant";
        EXPECT_FLOAT_EQ (t.phaseIncrement, (float) (4096.0 * 100.0 / c.rate)) << "100 turns a second";
    }

    // A rate of 22000 or less makes them for 44100, whatever the others run at.
    slower.prepareToPlay (16000.0, 512);
    slower.setParameterValue (D::followingTimeIndex, 1.0f);
    EXPECT_FLOAT_EQ (slower.getEngine().getTargets().followingCoefficient, (float) (1.0 / (3.0 * 44100.0)));
}

TEST_F (DravikSetterTest, EachSelectorAgitatesItsOwnParameter)
{
    // "Y pos Agit" comes before "X pos Agit", the reverse of the parameters.
    const std::pair<int, int> cases[] = {
        { D::gainAgitIndex, D::gainIndex },
        { D::yPosAgitIndex, D::yPosIndex },
        { D::xPosAgitIndex, D::xPosIndex },
        { D::circleFreqAgitIndex, D::circleFrequencyIndex },
        { D::phaseAgitIndex, D::phaseIndex },
    };

    for (const auto& [selector, agitated] : cases)
    {
        // A new effect for each selector, so that nothing moved by the previous one can be
        // mistaken for a change here.
        ClockedDravik e;
        // A fixed seed makes the random targets, and with them the result, the same on every run.
        e.getRandom().setSeed (5);
        const auto before = currentValues (e);
        e.setParameterValue (D::agitation1AmplIndex, 1.0f);
        e.setParameterValue (D::agitation1SpeedIndex, 0.0f); // a new target every step
        e.setParameterValue (selector, agitationSelectorValue (true, 0));
        e.setParameterValue (D::agitationIndex, 1.0f);

        for (int i = 0; i < 20; ++i)
            e.step();

        // The check works both ways: the agitated parameter must have moved and the others in the
        // range must be untouched. Parameter numbers start at 1 and the saved list at 0, hence p -
        // 1.
        for (int p = D::mixIndex; p <= D::phaseIndex; ++p)
            EXPECT_EQ (e.getParameterValue (p) != before[(size_t) p - 1], p == agitated) << e.getParameterDisplayName (selector) << " moves " << e.getParameterDisplayName (p);
    }
}
