#include <gtest/gtest.h>

#include <cmath>

#include "GlaskorTestSupport.h"

namespace
{
using G = Glaskor;

GlaskorPreset glideTarget (Glaskor& effect)
{
    GlaskorPreset p;
    std::memcpy (&p, effect.glideTo.data(), sizeof (p));
    return p;
}

float seconds (Glaskor& effect, int index)
{
    const auto scale = effect.getScale();
    return effect.getParameterValue (index) * scale.captureLength / scale.sampleRate;
}

float clamp01 (float v)
{
    return std::clamp (v, 0.0f, 1.0f);
}
} // namespace

// Begin goes in twice, so that preset 12 (Begin beyond End) settles at its
// End and preset 13 at the End it came from, when recalled at once.
TEST (GlaskorPresets, FactoryPresetsTwelveAndThirteenSettleTheirSpan)
{
    const struct
    {
        int preset;
        float seconds;
    } cases[] = { { 12, 11.0f }, { 13, 7.0f } };

    for (const auto& c : cases)
    {
        ClockedGlaskor effect;
        effect.setParameterValue (G::interSpeedIndex, 0.0f);
        effect.savePreset (c.preset, 0);
        effect.step();
        ASSERT_EQ (effect.getInterpolationProgress(), 1.0f);

        EXPECT_NEAR (seconds (effect, G::beginIndex), c.seconds, 0.005f) << c.preset;
        EXPECT_NEAR (seconds (effect, G::endIndex), c.seconds, 0.005f) << c.preset;
        EXPECT_EQ (effect.getParameterValue (G::durationIndex), 0.0f);
        EXPECT_EQ (effect.getParameterValueText (G::gainIndex), " -15 dB");
        EXPECT_EQ (effect.getVoiceCount(), 30);
    }

    // 12 s is beyond the base capture at 44.1 kHz: factory preset 3 ends at 1.
    QuietGlaskor effect;
    EXPECT_EQ (effect.livePresets[3].end, 1.0f);
    EXPECT_EQ (effect.livePresets[3].state, 2);
    EXPECT_FLOAT_EQ (effect.livePresets[3].interSpeed, 2.0f / 30.0f);

    // With LoadSpeed on, a factory preset's recall brings its own glide time.
    effect.setParameterValue (G::interSpeedIndex, 0.5f);
    effect.setParameterValue (G::loadSpeedIndex, 1.0f);
    effect.savePreset (3, 0);
    EXPECT_FLOAT_EQ (effect.getParameterValue (G::interSpeedIndex), 2.0f / 30.0f);
}

// Values glide linearly on the agitation clock; an edit during the glide
// keeps its value; InterSpeed 0 jumps at the first step.
TEST (GlaskorPresets, AGlideFollowsTheClockAndKeepsEdits)
{
    ClockedGlaskor effect;
    const auto from = effect.getParameterValue (G::pitchIndex);
    effect.savePreset (6, 0); // Pitch +10 semitones
    const auto to = glideTarget (effect).pitch;
    ASSERT_NE (from, to);

    effect.step();
    const auto progress = effect.getInterpolationProgress();
    ASSERT_GT (progress, 0.0f);
    ASSERT_LT (progress, 1.0f);
    EXPECT_NEAR (effect.getParameterValue (G::pitchIndex), from + (to - from) * progress, 1.0e-5f);

    effect.setParameterValue (G::stereoIndex, 0.25f);
    effect.glideToTheEnd();
    EXPECT_NEAR (effect.getParameterValue (G::pitchIndex), to, 1.0e-6f);
    EXPECT_EQ (effect.getParameterValue (G::stereoIndex), 0.25f);

    effect.setParameterValue (G::interSpeedIndex, 0.0f);
    effect.savePreset (0, 0);
    effect.step();
    EXPECT_EQ (effect.getInterpolationProgress(), 1.0f);
    EXPECT_NEAR (effect.getParameterValue (G::pitchIndex), effect.livePresets[0].pitch, 1.0e-6f);
}

// Preset 15 draws a whole new target, preset 14 walks from the values held;
// both keep gliding while they run (state 3), until the glide is finished.
TEST (GlaskorPresets, RandomPresetsDrawTheirTargetsFromTheGenerator)
{
    ClockedGlaskor effect;
    const auto held = glideTarget (effect); // unused record before any recall
    (void) held;

    effect.getRandom().setSeed (1234);
    effect.savePreset (15, 3);

    Random15 replay (1234);
    const auto centre = randomUnit (replay), width = randomUnit (replay);
    auto target = glideTarget (effect);
    EXPECT_FLOAT_EQ (target.begin, clamp01 (centre - width / 2.0f));
    EXPECT_FLOAT_EQ (target.end, clamp01 (centre + width / 2.0f));

    for (auto* v : { &target.pitch, &target.pitchOffset, &target.randomPitch, &target.randomDur, &target.loops, &target.stereo })
        EXPECT_FLOAT_EQ (*v, randomUnit (replay));

    EXPECT_EQ (effect.livePresets[15].state, 3);

    // A walk of at most ±0.05 from the values the glide starts from.
    effect.finishInterpolation();
    EXPECT_EQ (effect.livePresets[15].state, 0);
    const auto begin = effect.getParameterValue (G::beginIndex), end = effect.getParameterValue (G::endIndex);
    const auto pitch = effect.getParameterValue (G::pitchIndex);
    effect.getRandom().setSeed (99);
    effect.savePreset (14, 3);

    replay.setSeed (99);
    const auto c = clamp01 (0.1f * randomCentred (replay) + (begin + end) / 2.0f);
    const auto d = clamp01 (0.1f * randomCentred (replay) + (end - begin));
    target = glideTarget (effect);
    EXPECT_FLOAT_EQ (target.begin, clamp01 (c - d / 2.0f));
    EXPECT_FLOAT_EQ (target.end, clamp01 (c + d / 2.0f));
    EXPECT_FLOAT_EQ (target.pitch, clamp01 (0.1f * randomCentred (replay) + pitch));

    // The chain: each glide's end starts the next one.
    effect.glideToTheEnd();
    effect.step();
    EXPECT_LT (effect.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (effect.livePresets[14].state, 3);
    effect.finishInterpolation();
    EXPECT_EQ (effect.livePresets[14].state, 0);

    // One the user stored is recalled like any other.
    effect.savePreset (14, 1);
    effect.savePreset (14, 0);
    EXPECT_EQ (glideTarget (effect).state, 1);
}

// The ends of the super-slider are exactly the presets of the end slots.
TEST (GlaskorPresets, TheSuperSliderEndsAreTheirSlotsPresets)
{
    QuietGlaskor effect;
    effect.setSuperPresetSlot (0, 6);
    effect.setSuperPresetSlot (7, 9);

    effect.setParameterValue (G::superSliderIndex, 1.0f);
    EXPECT_NEAR (effect.getParameterValue (G::pitchIndex), effect.livePresets[9].pitch, 1.0e-6f);
    EXPECT_NEAR (effect.getParameterValue (G::endIndex), effect.livePresets[9].end, 1.0e-6f);

    effect.setParameterValue (G::superSliderIndex, 0.0f);
    EXPECT_NEAR (effect.getParameterValue (G::pitchIndex), effect.livePresets[6].pitch, 1.0e-6f);
    EXPECT_NEAR (effect.getParameterValue (G::beginIndex), effect.livePresets[6].begin, 1.0e-6f);
}

// A bank switch brings the bank's values, InterSpeed, LoadSpeed and
// Agitation through the setter, and keeps each bank's own.
TEST (GlaskorPresets, EveryBankKeepsItsValuesAndSwitches)
{
    QuietGlaskor effect;
    EXPECT_EQ (effect.getNumPrograms(), 5);
    EXPECT_EQ (effect.getProgramName (0), "Init GlaskorStereo");

    effect.setParameterValue (G::pitchIndex, 0.3f);
    effect.setParameterValue (G::loadSpeedIndex, 1.0f);
    effect.setParameterValue (G::interSpeedIndex, 0.4f);
    effect.setParameterValue (G::agitationIndex, 1.0f);
    EXPECT_EQ (effect.getCurrentBankRecord().loadSpeed, 1);

    effect.setCurrentProgram (2);
    EXPECT_EQ (effect.getParameterValue (G::loadSpeedIndex), 0.0f);
    EXPECT_FALSE (effect.agitationOn.load());
    EXPECT_NEAR (effect.getParameterValue (G::pitchIndex), 0.6666667f, 1.0e-6f);
    effect.setParameterValue (G::pitchIndex, 0.9f);

    effect.setCurrentProgram (0);
    EXPECT_EQ (effect.getParameterValue (G::pitchIndex), 0.3f);
    EXPECT_EQ (effect.getParameterValue (G::loadSpeedIndex), 1.0f);
    EXPECT_NEAR (effect.getParameterValue (G::interSpeedIndex), 0.4f, 1.0e-6f);
    EXPECT_TRUE (effect.agitationOn.load());

    effect.setCurrentProgram (2);
    EXPECT_EQ (effect.getParameterValue (G::pitchIndex), 0.9f);

    effect.changeProgramName (2, "A name of more than twenty-three bytes");
    EXPECT_EQ (effect.getProgramName (2), "A name of more than twe");
}
