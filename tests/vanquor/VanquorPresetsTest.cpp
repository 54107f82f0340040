/*
 * Exercises factory presets, glides, random presets, the super slider and bank switches. In
 * savePreset the second argument picks the action: 0 recalls a preset, 1 stores the current values
 * in it, and 3 starts a random preset that keeps running. A recall sets a target in glideTo, and
 * on a ClockedVanquor the tests call step() to move the live values towards it. Tests that look
 * only at targets or direct settings use a QuietVanquor.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "VanquorParams.h"
#include "VanquorTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
using V = Vanquor;
using VP = VanquorParams;

// Reads the pending target of a glide before any step has applied it. The bytes are copied into a
// real preset rather than cast in place, which needs glideTo to hold at least sizeof
// (VanquorPreset) bytes in that layout.
VanquorPreset glideTarget (Vanquor& effect)
{
    VanquorPreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

/** Blocks of noise through an effect prepared for 512-frame blocks; the
    largest difference between the output and the input delayed by the
    effect's latency, after that latency. */
float delayedDifference (Vanquor& effect, int blocks, Random15& random, int latency)
{
    // Kept between calls on purpose: the first samples a call gets back are input from the call
    // before, so a stream that runs on through a bank switch can be told from one that restarts.
    // It therefore suits one effect whose blocks all pass through this function; a second effect
    // would be compared with the first one's input.
    static std::vector<float> history;
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    float worst = 0.0f;

    for (int b = 0; b < blocks; ++b)
    {
        for (int i = 0; i < 512; ++i)
        {
            const auto x = randomCentred (random);
            history.push_back (x);
            buffer.setSample (0, i, x);
            buffer.setSample (1, i, x);
        }

        effect.processBlock (buffer, midi);

        for (int i = 0; i < 512; ++i)
        {
            // The block is already in the history, so its sample i lies 512 − i from the end. With
            // a latency of 1536 the first three blocks are expected to be silent, and the first
            // sample of the fourth, at 1536, is compared with history[0].
            const auto at = history.size() - 512 + (size_t) i;
            const auto expected = at >= (size_t) latency ? history[at - (size_t) latency] : 0.0f;
            worst = std::max (worst, std::abs (buffer.getSample (0, i) - expected));
        }
    }

    return worst;
}
} // namespace

TEST (VanquorPresets, FactoryPresetsAreRatiosOffsetsAndAllWetInEveryBank)
{
    QuietVanquor effect;

    // Ratios 1, 1.5, 2, .75, .5; offsets 1, 100, 500, -100, -500, -1000 Hz.
    const float scales[16] = { 0.5f, 0.792481f, 1.0f, 0.292481f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };
    // Presets 0 to 4 vary only the ratio and 5 to 10 only the offset; the last five are neutral.
    // Opposite offsets mirror around 0.5, as 0.606266 and 0.393734 do for 100 and −100 Hz.
    const float shifts[16] = { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.501664f, 0.606266f, 0.755149f, 0.393734f, 0.244851f, 0.1666f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f };

    for (int b = 0; b < V::numBanks; ++b)
    {
        for (int k = 0; k < 16; ++k)
        {
            const auto& p = effect.presetBanks[(size_t) b].presets[k];
            SCOPED_TRACE (testing::Message() << "bank " << b << ", preset " << k);
            EXPECT_EQ (p.state, 2);
            EXPECT_NEAR (p.freqScale, scales[k], 1.0e-5f);
            EXPECT_NEAR (p.freqShift, shifts[k], 1.0e-4f);
            EXPECT_EQ (p.mix, 1.0f);
            EXPECT_EQ (p.bands, 0.5f);
            EXPECT_EQ (p.lockScale + p.lockShift + p.agitationAmplitude1 + p.agitationSwitch, 0.0f);
            EXPECT_FLOAT_EQ (p.interSpeed, 1.0f / 15.0f);
            EXPECT_TRUE (p.syncRecords[V::agitation3SpeedIndex].syncable && ! p.syncRecords[V::mixIndex].syncable);
        }

        EXPECT_STREQ (effect.presetBanks[(size_t) b].name, "Init Vanquor");
    }

    // A new instance starts with bank 0 as its live presets. Comparing bytes also covers the
    // states and sync records, not just the values.
    EXPECT_EQ (std::memcmp (effect.livePresets.data(), effect.presetBanks[0].presets, sizeof (effect.presetBanks[0].presets)), 0);
}

TEST (VanquorPresets, ARecallGlidesAndTheFrameSizeSwitchesHalfway)
{
    ClockedVanquor effect;
    // These start values all differ from what preset 7 holds, so each one has to move or switch
    // during the recall.
    effect.setParameterValue (V::bandsIndex, 1.0f);
    effect.setParameterValue (V::mixIndex, 0.0f);
    effect.setParameterValue (V::lockShiftIndex, 1.0f);
    effect.setParameterValue (V::interSpeedIndex, textToInterpolationTime ("1.0"));
    effect.advance (1);
    ASSERT_EQ (effect.getEngine().getFrameSize(), 8192);

    effect.savePreset (7, 0); // +500 Hz, N 2048, unlocked
    bool halfway = false;

    while (effect.getInterpolationProgress() < 1.0f)
    {
        effect.step();
        const auto e = effect.getInterpolationProgress();

        // The mix glides; the frame size and the lock switch at the middle.
        if (e < 1.0f)
        {
            // Mix runs from 0 to the preset's 1, so its value is the progress itself.
            EXPECT_NEAR (effect.getParameterValue (V::mixIndex), e, 1.0e-5f);
            // This reads the requested size, which changes with the glide; getFrameSize gives the
            // size the engine is running at.
            EXPECT_EQ (1 << effect.getEngine().getRequestedFrameOrder(), e < 0.5f ? 8192 : 2048) << e;
            EXPECT_EQ (effect.getParameterValue (V::lockShiftIndex), e < 0.5f ? 1.0f : 0.0f) << e;
            halfway = halfway || e >= 0.5f;
        }
    }

    // Guards the loop's checks: if no step landed between 0.5 and 1, the switch at the middle
    // would never have been tested.
    EXPECT_TRUE (halfway);
    EXPECT_NEAR (effect.getParameterValue (V::freqShiftIndex), 0.755149f, 1.0e-5f);
    EXPECT_EQ (effect.getParameterValue (V::bandsIndex), 0.5f);

    // InterSpeed 0 ends at the first step; with LoadSpeed on, a stored
    // preset's own glide time applies.
    effect.setParameterValue (V::interSpeedIndex, 0.0f);
    // Slot 5 now holds a glide time of 0. The live time is then set to its maximum, so the quick
    // end below can only come from the stored one.
    effect.savePreset (5, 1);
    effect.setParameterValue (V::interSpeedIndex, 1.0f);
    effect.setParameterValue (V::loadSpeedIndex, 1.0f);
    effect.savePreset (5, 0);
    // The preset's glide time is in force as soon as it is recalled, before the first step.
    EXPECT_EQ (effect.getParameterValue (V::interSpeedIndex), 0.0f);
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
}

TEST (VanquorPresets, RandomPresetsDrawOnlyTheScaleAndTheOffset)
{
    QuietVanquor effect;
    effect.setParameterValue (V::freqScaleIndex, 0.3f);
    effect.setParameterValue (V::freqShiftIndex, 0.6f);
    effect.setParameterValue (V::mixIndex, 0.4f);
    effect.setParameterValue (V::bandsIndex, 0.2f);

    // The same seed draws the same targets: 15 anywhere, 14 a step of at
    // most 0.05 from where the values are.
    effect.getRandom().setSeed (21);
    // A second generator with the same seed predicts the draws. Each recall must take exactly two,
    // the scale before the offset; one extra draw in the effect would put all later comparisons
    // out of step.
    Random15 expected (21);

    for (int draw = 0; draw < 20; ++draw)
    {
        for (const auto preset : { 15, 14 })
        {
            effect.savePreset (preset, 0);
            const auto t = glideTarget (effect);
            const auto r1 = randomUnit (expected), r2 = randomUnit (expected);

            if (preset == 15)
            {
                EXPECT_EQ (t.freqScale, r1);
                EXPECT_EQ (t.freqShift, r2);
            }
            else
            {
                // A draw of 0.9, for example, gives 0.3 + 0.4 · 0.1 = 0.34.
                EXPECT_FLOAT_EQ (t.freqScale, 0.3f + (r1 - 0.5f) * 0.1f);
                EXPECT_FLOAT_EQ (t.freqShift, 0.6f + (r2 - 0.5f) * 0.1f);
            }

            EXPECT_EQ (t.mix, 0.4f);
            EXPECT_EQ (t.bands, 0.2f);
            // Drops the glide without applying its target. The live values stay at 0.3 and 0.6,
            // which the next draw of preset 14 is centred on.
            effect.finishInterpolation();
        }
    }

    // A random preset that the user stored is recalled as stored.
    effect.savePreset (15, 1);
    // Moves the live scale away, so that 0.3 below can only have come from the stored preset.
    effect.setParameterValue (V::freqScaleIndex, 0.9f);
    effect.savePreset (15, 0);
    EXPECT_EQ (glideTarget (effect).freqScale, 0.3f);
}

TEST (VanquorPresets, ARunningRandomPresetWandersUntilTheGlideIsFinished)
{
    ClockedVanquor effect;
    effect.getRandom().setSeed (11);
    // With no glide time each step completes one glide, and the running preset draws its next
    // target at once.
    effect.setParameterValue (V::interSpeedIndex, 0.0f);
    effect.savePreset (14, 3);
    EXPECT_EQ (effect.livePresets[14].state, 3);

    std::set<float> scales;
    auto last = effect.getParameterValue (V::freqScaleIndex);

    for (int glide = 0; glide < 6; ++glide)
    {
        effect.step();
        const auto scale = effect.getParameterValue (V::freqScaleIndex);
        // The bound is measured from the previous value, not the starting one, so the scale may
        // drift further than 0.05 over several glides.
        EXPECT_LE (std::abs (scale - last), 0.05f + 1.0e-6f);
        EXPECT_EQ (effect.getInterpolationProgress(), 0.0f) << "the next glide has started";
        scales.insert (last = scale);
    }

    EXPECT_GE (scales.size(), 5u);

    effect.finishInterpolation();
    EXPECT_EQ (effect.livePresets[14].state, 0);
    const auto values = currentValues (effect);
    // With the state back at 0, another step must neither draw a target nor move a value.
    effect.step();
    EXPECT_EQ (currentValues (effect), values);
}

TEST (VanquorPresets, EditsDuringAGlideWinAndASuperSliderEditEndsIt)
{
    ClockedVanquor effect;
    effect.setParameterValue (V::interSpeedIndex, textToInterpolationTime ("1.0"));
    effect.setParameterValue (V::mixIndex, 0.2f);
    effect.savePreset (2, 0);
    effect.step();

    // Preset 2 was taking Mix to 1. The edited value has to survive to the end of the glide while
    // the untouched scale still reaches its target.
    effect.setParameterFromEditor (V::mixIndex, 0.35f);
    effect.glideToTheEnd();
    EXPECT_EQ (effect.getParameterValue (V::mixIndex), 0.35f);
    EXPECT_EQ (effect.getParameterValue (V::freqScaleIndex), 1.0f);

    effect.savePreset (4, 0);
    effect.step();
    // Makes sure the glide is still under way, otherwise the slider edit would have nothing to
    // end.
    EXPECT_LT (effect.getInterpolationProgress(), 1.0f);
    effect.setParameterFromEditor (V::superSliderIndex, 0.5f);
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
}

TEST (VanquorPresets, TheSuperSliderMixesTheNearestFilledSlots)
{
    QuietVanquor effect;
    const auto& presets = effect.livePresets;

    // The slider has eight slots at k / 7, and at the start slot k holds preset k. Exactly on a
    // filled slot the preset's values come through unmixed.
    for (auto [position, preset] : { std::pair { 0.0f, 0 }, { 1.0f, 7 }, { 2.0f / 7.0f, 2 } })
    {
        effect.setParameterValue (V::superSliderIndex, position);
        EXPECT_EQ (effect.getParameterValue (V::freqShiftIndex), presets[(size_t) preset].freqShift) << position;
        EXPECT_EQ (effect.getParameterValue (V::freqScaleIndex), presets[(size_t) preset].freqScale) << position;
    }

    // A third of the way from slot 1 (ratio 1.5) to slot 2 (ratio 2).
    effect.setParameterValue (V::superSliderIndex, (1.0f + 1.0f / 3.0f) / 7.0f);
    // The position is 1.333 slots, so slot 1 weighs 2/3 and slot 2 weighs 1/3: 0.792481 · 2/3 +
    // 1/3 = 0.861654.
    EXPECT_NEAR (effect.getParameterValue (V::freqScaleIndex), presets[1].freqScale * 2.0f / 3.0f + presets[2].freqScale / 3.0f, 1.0e-5f);

    // An empty slot is passed over: between slots 5 and 7 when 6 is empty.
    effect.setSuperPresetSlot (6, -1);
    // Points straight at the emptied slot, halfway between its neighbours: (0.501664 + 0.755149) /
    // 2 = 0.628407, where preset 6 itself would give 0.606266.
    effect.setParameterValue (V::superSliderIndex, 6.0f / 7.0f);
    EXPECT_NEAR (effect.getParameterValue (V::freqShiftIndex), (presets[5].freqShift + presets[7].freqShift) / 2.0f, 1.0e-5f);

    // A glide ends with the slider on the last slot holding its preset.
    ClockedVanquor clocked;
    clocked.setSuperPresetSlot (2, 9);
    clocked.setSuperPresetSlot (5, 9);
    clocked.setParameterValue (V::interSpeedIndex, 0.0f);
    clocked.savePreset (9, 0);
    clocked.step();
    // Preset 9 sits in slots 2 and 5, and the higher one wins. Moving the slider there must not
    // disturb the recalled values, which the next check confirms.
    EXPECT_FLOAT_EQ (clocked.getParameterValue (V::superSliderIndex), 5.0f / 7.0f);
    EXPECT_EQ (clocked.getParameterValue (V::freqShiftIndex), clocked.livePresets[9].freqShift);
}

TEST (VanquorPresets, ABankSwitchBringsTheBanksValuesAndRestartsOnlyOnANewFrameSize)
{
    QuietVanquor effect;
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    Random15 random (4);

    // Each bank gets its own scale, to show which one is live after a switch. Mix 0 makes the
    // output the delayed input, which delayedDifference relies on.
    for (int b = 0; b < V::numBanks; ++b)
    {
        effect.setCurrentProgram (b);
        effect.setParameterValue (V::mixIndex, 0.0f);
        effect.setParameterValue (V::freqScaleIndex, 0.1f * (float) b);
    }

    effect.setCurrentProgram (1);
    effect.setSuperPresetSlot (3, 12);
    effect.setParameterValue (V::bandsIndex, 1.0f);
    effect.setCurrentProgram (2);
    // Bank 2 still has its own slot layout; the change to slot 3 belongs to bank 1 and returns
    // with it.
    EXPECT_EQ (effect.getSuperPresetSlot (3), 3);
    EXPECT_FLOAT_EQ (effect.getParameterValue (V::freqScaleIndex), 0.2f);
    effect.setCurrentProgram (1);
    EXPECT_EQ (effect.getSuperPresetSlot (3), 12);
    EXPECT_FLOAT_EQ (effect.getParameterValue (V::freqScaleIndex), 0.1f);

    // Banks 3 and 4 share N 2048: the streams run on through a switch.
    effect.setCurrentProgram (3);
    EXPECT_LT (delayedDifference (effect, 12, random, 1536), 2.0e-5f);
    effect.setCurrentProgram (4);
    // The first 1536 samples compared here were fed in under bank 3, so a restart at the switch
    // would leave silence in their place and fail.
    EXPECT_LT (delayedDifference (effect, 12, random, 1536), 2.0e-5f);

    // Bank 1 has N 8192: the streams start again, silent until refilled.
    effect.setCurrentProgram (1);
    // One block is enough: the restarted streams give silence where the old latency would have
    // brought back noise, so a large difference is the expected result.
    EXPECT_GT (delayedDifference (effect, 1, random, 1536), 0.1f);
    EXPECT_EQ (effect.getEngine().getFrameSize(), 8192);
}
