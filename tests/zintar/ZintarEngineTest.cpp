/*
 * Checks the five-comb engine through its public calls, first against a reference model and then
 * against results worked out by hand. In the comparison both sides get the same settings and the
 * same seeded noise, and their blocks must come out equal round after round, since what the lines
 * hold carries over from block to block. The other tests set targets, let the glides settle over
 * many blocks and then look at the output. Processing is in place, so a test that needs fresh
 * input refills its block before the next call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ReferenceZintar.h"
#include "ZintarEngine.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
// The generator is taken by reference, so successive calls go on along one seeded sequence and
// give different blocks. A block of 0 frames draws nothing.
std::vector<float> noiseBlock (Random15& random, int n)
{
    std::vector<float> v ((size_t) n);

    for (auto& x : v)
        x = 2.0f * randomUnit (random) - 1.0f;

    return v;
}

// The same targets in both.
void setTargets (ZintarEngine& engine, ReferenceZintar& reference, const float* delays, const float* feedbacks, const float* coefficients, float gain)
{
    for (int k = 0; k < 5; ++k)
    {
        engine.setDelayTarget (k, delays[k]);
        engine.setFeedback (k, feedbacks[k]);
        engine.setLowPassCoefficient (k, coefficients[k]);
        // The reference takes the delay as the engine reports it, after its limits: a target of
        // 33000 on a line of 32768 reaches both as 32768. Passing delays[k] here could make the
        // two differ for a reason that has nothing to do with the combs.
        reference.delayTarget[k] = engine.getDelayTarget (k);
        reference.feedback[k] = feedbacks[k];
        reference.coefficient[k] = coefficients[k];
    }

    engine.setInputGain (gain);
    reference.gain = gain;
}
} // namespace

// The length doubles with the rate: 32768 up to 48000 Hz, 65536 at 88200 and 96000 Hz, 131072 at
// 176400 and 192000 Hz. One engine goes through the list, so a length has to follow from the
// latest rate.
TEST (ZintarEngineTest, LinesAreAsLongAsTheRateNeeds)
{
    const std::pair<double, int> cases[] = { { 22050.0, 32768 }, { 44100.0, 32768 }, { 48000.0, 32768 }, { 88200.0, 65536 }, { 96000.0, 65536 }, { 176400.0, 131072 }, { 192000.0, 131072 } };
    ZintarEngine engine;
    EXPECT_EQ (engine.getLineLength(), 32768);

    for (const auto& [rate, length] : cases)
    {
        engine.allocateLines (rate);
        EXPECT_EQ (engine.getLineLength(), length) << rate;
    }

    // Lines of the same length are kept, with what they hold.
    EXPECT_FALSE (engine.allocateLines (176400.0));
    // The loop ended at 192000 Hz, so 176400 Hz needed the same 131072 and gave false. 44100 Hz
    // needs 32768 again, so the lines change and the call gives true.
    EXPECT_TRUE (engine.allocateLines (44100.0));
}

TEST (ZintarEngineTest, TheBlockwiseCombsGiveTheSampleBySampleStatementBitForBit)
{
    for (const bool stereo : { true, false })
    {
        SCOPED_TRACE (stereo ? "stereo" : "mono");
        ZintarEngine engine;
        ReferenceZintar reference (engine.getLineLength());
        Random15 random (7);

        const float delays[][5] = { { 44.1f, 101.3f, 7.7f, 999.5f, 33000.0f }, { 12.2f, 500.0f, 2.5f, 1.0f, 80.9f } };
        const float feedbacks[][5] = { { 0.9f, 0.99f, 0.5f, 1.0f, 0.0f }, { 0.3f, 0.999f, 0.97f, 0.6f, 0.95f } };
        const float coefficients[][5] = { { 0.95f, 0.999f, 0.3f, 0.0f, 0.7f }, { 0.5f, 0.8f, 0.999f, 0.9f, 0.1f } };
        // Seven sizes against two settings: as 7 is odd, the 14 rounds pair each size with both
        // settings. The list takes in 0 frames, a single sample and lengths far above the shorter
        // delays, where a comb has to read what it wrote within the same block.
        const int blockSizes[] = { 512, 1, 2048, 3000, 0, 777, 64 };

        for (int round = 0; round < 14; ++round)
        {
            const auto setting = round % 2;
            setTargets (engine, reference, delays[setting], feedbacks[setting], coefficients[setting], setting == 0 ? 0.2f : 0.05f);

            const auto n = blockSizes[round % 7];
            // The right channel is drawn in the mono pass too, so both passes see the same left
            // input.
            auto left = noiseBlock (random, n), right = noiseBlock (random, n);
            auto refLeft = left, refRight = right;
            // Round 5 fades towards the dry signal and round 6 heads back to 0.8, so the ramp is
            // compared moving both ways.
            const float mixTarget = round == 5 ? 0.0f : 0.8f;

            engine.process (left.data(), stereo ? right.data() : nullptr, n, mixTarget);
            reference.process (refLeft.data(), stereo ? refRight.data() : nullptr, n, mixTarget);

            // Equality without a tolerance. The assertion ends the test at the first difference,
            // as the state would carry it into later rounds and hide where it began.
            ASSERT_EQ (left, refLeft) << "round " << round;

            if (stereo)
            {
                ASSERT_EQ (right, refRight) << "round " << round;
            }
        }

        EXPECT_EQ (engine.takePeak(), reference.peak);
        // Taking the peak also resets it, so a second call with no block between gives -1.
        EXPECT_EQ (engine.takePeak(), -1.0f);
    }
}

// With feedback 0 each comb repeats the impulse once at the input gain of 0.2, on the whole part
// of its delay: samples 44, 60, 75, 100 and 130. The delays differ in their whole parts, so no two
// copies add up.
TEST (ZintarEngineTest, WithoutResonanceEachCombIsAPureDelayOfTheGainedInput)
{
    ZintarEngine engine;
    const float delays[5] = { 44.1f, 60.5f, 75.3f, 100.6f, 130.2f };

    for (int k = 0; k < 5; ++k)
    {
        engine.setDelayTarget (k, delays[k]);
        engine.setFeedback (k, 0.0f);
        engine.setLowPassCoefficient (k, 0.95f);
    }

    engine.setInputGain (0.2f);
    engine.jumpMixRamp (1.0f); // a ramp from 0 settles just below 1

    // Let the delays glide up from 0.
    std::vector<float> silence (2048, 0.0f);

    for (int b = 0; b < 40; ++b)
        engine.process (silence.data(), nullptr, 2048, 1.0f);

    std::vector<float> block (512, 0.0f);
    block[0] = 1.0f;
    engine.process (block.data(), nullptr, 512, 1.0f);

    // Starts at 1 to leave out the sample on which the impulse itself arrives.
    for (int i = 1; i < 512; ++i)
    {
        const auto isDelay = std::any_of (std::begin (delays), std::end (delays), [i] (float d)
                                          { return i == (int) d; });
        EXPECT_NEAR (block[(size_t) i], isDelay ? 0.2f : 0.0f, 1e-5f) << i;
    }
}

TEST (ZintarEngineTest, AZeroCoefficientKeepsTheLoopSilentAndBypassFadesToTheDryInput)
{
    ZintarEngine engine;

    for (int k = 0; k < 5; ++k)
    {
        engine.setDelayTarget (k, 50.5f);
        engine.setFeedback (k, 1.0f);
        engine.setLowPassCoefficient (k, 0.0f);
    }

    engine.setInputGain (0.2f);
    std::vector<float> block (2048);

    // 60 blocks of 2048 are 122880 samples, over 2000 trips round a delay of 50.5, so a loop that
    // did feed back would show.
    for (int b = 0; b < 60; ++b)
    {
        std::fill (block.begin(), block.end(), 0.5f);
        engine.process (block.data(), nullptr, 2048, 1.0f);
    }

    // Feedback 1 but no low-pass: five delayed copies of 0.1, less the DC
    // estimate that creeps towards the written value (a loop that fed back
    // would have grown without bound).
    EXPECT_GT (block.back(), 0.4f);
    EXPECT_LE (block.back(), 0.5f);

    // With the target at 0 the ramp fades the combs out until the constant input of 0.25 passes as
    // it is.
    for (int b = 0; b < 60; ++b)
    {
        std::fill (block.begin(), block.end(), 0.25f);
        engine.process (block.data(), nullptr, 2048, 0.0f);
    }

    EXPECT_NEAR (block.back(), 0.25f, 1e-6f);
    EXPECT_LT (engine.getMixRamp(), 1e-6f);
}

// Target and jump value agree, so the ramp stays where the jump put it. The second half uses a
// block of 0 frames: the jump has to take effect without a sample to process.
TEST (ZintarEngineTest, AJumpOfTheMixRampTakesEffectAtTheNextBlock)
{
    ZintarEngine engine;
    engine.jumpMixRamp (0.6f);
    std::vector<float> block (1, 0.0f);
    engine.process (block.data(), nullptr, 1, 0.6f);
    EXPECT_FLOAT_EQ (engine.getMixRamp(), 0.6f);

    engine.jumpMixRamp (0.0f);
    engine.process (block.data(), nullptr, 0, 0.0f);
    EXPECT_EQ (engine.getMixRamp(), 0.0f);
}

TEST (ZintarEngineTest, DelaysAreHeldBetweenOneSampleAndTheLine)
{
    ZintarEngine engine;
    engine.setDelayTarget (0, INFINITY);
    engine.setDelayTarget (1, 0.2f);
    // A NaN compares false with any bound, so the way the limits are written decides where it
    // ends. It has to land on the line length, as infinity does.
    engine.setDelayTarget (2, std::nanf (""));
    EXPECT_EQ (engine.getDelayTarget (0), 32768.0f);
    EXPECT_EQ (engine.getDelayTarget (1), 1.0f);
    EXPECT_EQ (engine.getDelayTarget (2), 32768.0f);

    // A target of the longest line reads the slot about to be overwritten,
    // inside the line.
    for (int k = 0; k < 5; ++k)
    {
        engine.setDelayTarget (k, 32768.0f);
        engine.setFeedback (k, 0.9f);
        engine.setLowPassCoefficient (k, 0.5f);
    }

    engine.setInputGain (0.2f);
    std::vector<float> block (2048);

    // 100 blocks are 204800 samples, about six times the line of 32768, so the positions wrap
    // round several times with feedback running.
    for (int b = 0; b < 100; ++b)
    {
        std::fill (block.begin(), block.end(), 0.5f);
        engine.process (block.data(), nullptr, 2048, 1.0f);
    }

    for (auto x : block)
        ASSERT_TRUE (std::isfinite (x));
}
