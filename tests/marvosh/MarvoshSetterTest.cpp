/*
 * Checks that parameter values given to a quiet effect instance reach the places where they are
 * used. The first test reads the engine's targets after setting values, the second checks that
 * targets counted in samples follow the prepared rate, and the third looks at the preset bank
 * selected as current. Expected numbers come from literals or from MarvoshParams functions called
 * with the same values and rate. A parameter keeps its value until it is set again, so the order
 * of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MarvoshParams.h"
#include "MarvoshTestSupport.h"

namespace
{
using M = Marvosh;
using MP = MarvoshParams;
} // namespace

TEST (MarvoshSetter, ValuesBecomeTheTargetsThePlayersTake)
{
    QuietMarvosh effect;
    prepareStereo (effect, 48000.0);
    auto& engine = effect.getEngine();

    struct Case
    {
        const char* what;
        std::vector<std::pair<int, float>> values;
        // A pointer to member lets one loop check different fields of Targets; the row names the
        // float it is about.
        float MarvoshEngine::Targets::*target;
        float expected;
    };

    // The rows run in order on one instance and inherit the values of the rows before. The second
    // needs Random Pitch 0 from the first, and the third raises it to 0.5 while the pitches stay
    // at 0.5 and 0.2, so moving a row can change what it tests. The two Delay rows fit value ×
    // 131072 − 1: 0 gives −1 and 0.5 gives 65535.
    const Case cases[] = {
        { "Fragment 1 with both pitches up: 142711 samples, clamped", { { M::fragmentIndex, 1.0f }, { M::initialPitchIndex, 1.0f }, { M::finalPitchIndex, 1.0f }, { M::randomPitchIndex, 0.0f } }, &MarvoshEngine::Targets::minimumDelay, 131071.0f },
        { "pitches at the middle or below", { { M::initialPitchIndex, 0.5f }, { M::finalPitchIndex, 0.2f } }, &MarvoshEngine::Targets::minimumDelay, 1.0f },
        { "random pitch raises the minimum delay", { { M::fragmentIndex, 0.0f }, { M::randomPitchIndex, 0.5f } }, &MarvoshEngine::Targets::minimumDelay, (float) MP::fragmentLength (0.0f, 48000.0) * 0.5f },
        { "Delay 0", { { M::delayIndex, 0.0f } }, &MarvoshEngine::Targets::delayRange, -1.0f },
        { "Delay 0.5", { { M::delayIndex, 0.5f } }, &MarvoshEngine::Targets::delayRange, 65535.0f },
        { "Gain 0 is -96 dB, not silence", { { M::gainIndex, 0.0f } }, &MarvoshEngine::Targets::gain, std::pow (10.0f, -4.8f) },
        { "Feedback", { { M::feedbackIndex, 0.3f } }, &MarvoshEngine::Targets::feedback, 0.3f },
        { "Density", { { M::densityIndex, 0.25f } }, &MarvoshEngine::Targets::mainProbability, 0.25f },
        { "Random Pitch", { { M::randomPitchIndex, 0.6f } }, &MarvoshEngine::Targets::randomPitchAmount, 0.6f },
        { "Initial Pitch", { { M::initialPitchIndex, 0.0f } }, &MarvoshEngine::Targets::initialRatio, 0.5f },
        { "Envelope 0: a fade of one sample", { { M::envelopeIndex, 0.0f } }, &MarvoshEngine::Targets::fadeIncrement, 1.0f },
        { "Envelope 0: the whole fragment", { { M::fragmentIndex, 0.5f }, { M::envelopeIndex, 0.0f } }, &MarvoshEngine::Targets::countdownLength, (float) MP::countdownLengthOf (0.5f, 0.0f, 48000.0) },
        { "glide over one fragment", { { M::fragmentIndex, 0.0f }, { M::initialPitchIndex, 0.0f }, { M::finalPitchIndex, 1.0f } }, &MarvoshEngine::Targets::glideIncrement, 1.5f / 48.0f },
        { "Mix", { { M::mixIndex, 0.4f } }, &MarvoshEngine::Targets::mix, 0.4f },
        { "Stereo", { { M::stereoIndex, 0.0f } }, &MarvoshEngine::Targets::stereo, 0.0f },
    };

    for (const auto& c : cases)
    {
        for (const auto& [index, value] : c.values)
            effect.setParameterValue (index, value);

        // The tolerance is a millionth of the expected value: about 0.13 for 131071 and 1.6e-11
        // for the gain of 10^-4.8. For Stereo the expected 0 makes it zero, so that comparison is
        // exact.
        EXPECT_NEAR (engine.getTargets().*c.target, c.expected, std::abs (c.expected) * 1.0e-6f) << c.what;
    }

    // Pause is a bool target and does not fit the float table. It is already on at exactly 0.5,
    // while Agitation needs more than that.
    effect.setParameterValue (M::pauseIndex, 0.5f);
    EXPECT_TRUE (engine.getTargets().paused);
}

TEST (MarvoshSetter, APreparedRateRecomputesTheTargetsInSamples)
{
    QuietMarvosh effect;
    // These values are set before prepareStereo is called, so the targets checked below must be
    // worked out again from the stored values once a rate arrives.
    effect.setParameterValue (M::fragmentIndex, 0.5f);
    effect.setParameterValue (M::envelopeIndex, 1.0f);
    effect.setParameterValue (M::finalPitchIndex, 1.0f);

    for (const auto rate : { 96000.0, 44100.0 })
    {
        prepareStereo (effect, rate);
        const auto t = effect.getEngine().getTargets();
        EXPECT_EQ (t.countdownLength, (float) MP::countdownLengthOf (0.5f, 1.0f, rate)) << rate;
        EXPECT_FLOAT_EQ (t.fadeIncrement, MP::fadeIncrementOf (0.5f, 1.0f, rate)) << rate;
        // The 0.0 and the last 0.5 belong to parameters this test does not set, so the expectation
        // depends on their defaults.
        EXPECT_FLOAT_EQ (t.minimumDelay, MP::minimumDelayOf (0.5f, 1.0f, 0.0f, 0.5f, rate)) << rate;
        EXPECT_FLOAT_EQ (t.glideIncrement, MP::glideIncrementOf (0.5f, 1.0f, 0.5f, rate)) << rate;
    }

    // Another instance at another rate changes none of them.
    QuietMarvosh other;
    prepareStereo (other, 192000.0);
    other.setParameterValue (M::fragmentIndex, 0.5f);
    // The loop ended at 44100, so the first instance must still count in samples of that rate; a
    // rate shared between instances would let 192000 in.
    EXPECT_EQ (effect.getEngine().getTargets().countdownLength, (float) MP::countdownLengthOf (0.5f, 1.0f, 44100.0));
}

TEST (MarvoshSetter, EveryValueGoesIntoTheCurrentBank)
{
    QuietMarvosh effect;
    effect.setCurrentProgram (3);

    // Each value here must also differ from the default in bank 0, or the EXPECT_NE below would
    // fail although the write went to bank 3 alone.
    const std::tuple<int, float, float MarvoshPresetBank::*> fields[] = {
        { M::superSliderIndex, 0.25f, &MarvoshPresetBank::superSlider },
        { M::mixIndex, 0.3f, &MarvoshPresetBank::mix },
        { M::agitation1AmplIndex, 0.4f, &MarvoshPresetBank::agitationAmplitude1 },
        { M::agitationIndex, 1.0f, &MarvoshPresetBank::agitationSwitch },
        { M::pauseIndex, 1.0f, &MarvoshPresetBank::pause },
    };

    for (const auto& [index, value, field] : fields)
    {
        effect.setParameterValue (index, value);
        EXPECT_EQ (effect.presetBanks[3].*field, value) << "row " << index;
        EXPECT_NE (effect.presetBanks[0].*field, value) << "row " << index;
    }

    effect.setParameterValue (M::gainIndex, 0.2f);
    effect.setParameterValue (M::stereoIndex, 0.1f);
    effect.setParameterValue (M::agitation4SpeedIndex, 0.6f);
    effect.setParameterValue (M::loadSpeedIndex, 0.5f);
    effect.setParameterValue (M::stereoAgitIndex, 1.0f);
    const auto& bank = effect.presetBanks[3];
    EXPECT_EQ (bank.sound.gain, 0.2f);
    EXPECT_EQ (bank.sound.stereo, 0.1f);
    // The array starts at generator 2, so generator 4 is at index 4 − 2 = 2.
    EXPECT_EQ (bank.agitationSpeeds[2], 0.6f);
    // LoadSpeed is kept as a whole number: 0.5 is stored as 1.
    EXPECT_EQ (bank.loadSpeed, 1);
    EXPECT_EQ (bank.selectors[M::numSelectors - 1], 1.0f);

    // "Agitation" is on above 0.5 only; the selectors agitate their parameters.
    effect.setParameterValue (M::agitationIndex, 0.5f);
    // The loop above left the switch at 1.0, so 0.5 has to turn it off, not merely leave it off.
    EXPECT_FALSE (effect.agitationOn.load());
    const auto& rows = *effect.getParameterRows();
    EXPECT_EQ (rows.find (M::gainAgitIndex)->agitated, M::gainIndex);
    EXPECT_EQ (rows.find (M::mixAgitIndex)->agitated, M::mixIndex);
    EXPECT_EQ (rows.find (M::fragmentAgitIndex)->agitated, M::fragmentIndex);
    EXPECT_EQ (rows.find (M::stereoAgitIndex)->agitated, M::stereoIndex);

    // Values outside 0 … 1 are taken at the nearest end.
    effect.setParameterValue (M::fragmentIndex, 5.0f);
    EXPECT_EQ (effect.getParameterValue (M::fragmentIndex), 1.0f);
    effect.setParameterValue (M::delayIndex, -3.0f);
    EXPECT_EQ (effect.getParameterValue (M::delayIndex), 0.0f);

    // Rows beyond the table change nothing.
    effect.setParameterValue (36, 1.0f);
    EXPECT_EQ (effect.getParameterValue (36), 0.0f);
}
