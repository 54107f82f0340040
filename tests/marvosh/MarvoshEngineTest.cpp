#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "MarvoshTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"
#include "values/ValueHelpers.h"

namespace
{
using M = Marvosh;
using E = MarvoshEngine;

constexpr uint32_t seed = 4321;

/** An engine with a seeded generator and targets set by hand. */
struct SeededEngine
{
    Random15 random { seed };
    Random15 reference { seed }; // the same sequence, to tell the draws
    E engine { random };

    SeededEngine (int countdown, float fadeIncrement)
    {
        engine.setChannels (2, 2);
        engine.setCountdownLength (countdown);
        engine.setFadeIncrement (fadeIncrement);
        engine.setMinimumDelay (100.0f);
        engine.setDelayRange (1000.0f);
        engine.startPlayers();
    }

    FragmentPlayer& player (int p) { return engine.getPlayer (p); }

    void step (int samples = 1)
    {
        std::vector<float> l ((size_t) samples, 0.0f), r ((size_t) samples, 0.0f);
        engine.process (l.data(), r.data(), nullptr, nullptr, l.data(), r.data(), samples, false);
    }
};

/** An effect with a side chain of the given layout (disabled when empty), prepared. */
void prepareWithSideChain (Marvosh& effect, double rate, juce::AudioChannelSet side, int blockSize = 512)
{
    auto layout = effect.getBusesLayout();
    layout.inputBuses.getReference (1) = side;
    ASSERT_TRUE (effect.setBusesLayout (layout));
    effect.prepareToPlay (rate, blockSize);
}

/** Renders blocks of noise into the main input (different on left and right)
    and, when the bus is there, the side chain; returns the main output. */
juce::AudioBuffer<float> render (Marvosh& effect, int blocks, int blockSize, float sideLevel, int seedOffset = 0)
{
    const auto channels = juce::jmax (effect.getTotalNumInputChannels(), effect.getTotalNumOutputChannels());
    juce::AudioBuffer<float> all (2, blocks * blockSize);
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    Random15 noise ((uint32_t) (17 + seedOffset));

    for (int b = 0; b < blocks; ++b)
    {
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (c, i, (c < 2 ? 1.0f : sideLevel) * 2.0f * randomCentred (noise));

        effect.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            all.copyFrom (c, b * blockSize, buffer, c, 0, blockSize);
    }

    return all;
}

float peak (const juce::AudioBuffer<float>& b, int from)
{
    float worst = 0.0f;

    for (int c = 0; c < b.getNumChannels(); ++c)
        for (int i = from; i < b.getNumSamples(); ++i)
            worst = juce::jmax (worst, std::abs (b.getSample (c, i)));

    return worst;
}
} // namespace

//==============================================================================
TEST (MarvoshPlayers, HandOversAlternateWithinEachPair)
{
    // A and C start; a countdown of 3 hands over on its third sample.
    SeededEngine s (3, 0.5f);
    auto& a = s.player (E::playerA);
    auto& b = s.player (E::playerB);
    EXPECT_TRUE (a.active && s.player (E::playerC).active);
    EXPECT_FALSE (b.active || s.player (E::playerD).active);
    EXPECT_EQ (a.delay, 0); // before any hand-over

    struct Row
    {
        int sample;
        bool aActive, bActive;
        float aFade, bFade;
        float aCountdown, bCountdown;
    };

    // A to B sounds in the same sample; B back to A only in the next.
    const Row rows[] = {
        { 1, true, false, 0.5f, 0.0f, 2.0f, 0.0f },
        { 2, true, false, 1.0f, 0.0f, 1.0f, 0.0f },
        { 3, true, true, 0.5f, 0.5f, 0.0f, 2.0f }, // A fades out from where it was
        { 4, false, true, 0.0f, 1.0f, -1.0f, 1.0f },
        { 5, true, true, 0.0f, 0.5f, 3.0f, 0.0f }, // A restarted after it rendered
        { 6, true, false, 0.5f, 0.0f, 2.0f, -1.0f },
        { 7, true, false, 1.0f, 0.0f, 1.0f, -1.0f }, // idle players are not rendered
    };

    for (const auto& row : rows)
    {
        s.step();
        SCOPED_TRACE (testing::Message() << "sample " << row.sample);
        EXPECT_EQ (a.active, row.aActive);
        EXPECT_EQ (b.active, row.bActive);
        EXPECT_FLOAT_EQ (a.fade, row.aFade);
        EXPECT_FLOAT_EQ (b.fade, row.bFade);
        EXPECT_FLOAT_EQ (a.countdown, row.aCountdown);
        EXPECT_FLOAT_EQ (b.countdown, row.bCountdown);
    }
}

TEST (MarvoshPlayers, AHandOverDrawsPitchDelayAndSourceInThatOrder)
{
    SeededEngine s (1000, 0.01f);
    s.engine.setWriteIndex (5000);
    s.engine.setRandomPitchAmount (0.5f);
    s.engine.setMainProbability (0.5f);
    s.engine.takeTargets();

    auto& a = s.player (E::playerA);
    auto& b = s.player (E::playerB);
    s.engine.startFragment (a, b, -1.0f);

    const auto r = randomUnit (s.reference);
    const auto r2 = randomUnit (s.reference);
    const auto r3 = randomUnit (s.reference);
    EXPECT_FLOAT_EQ (b.rate, clampValue (0.5f, 2.0f, (1.5f * r - 0.5f) * 0.5f + 1.0f));
    EXPECT_EQ (b.position, (float) ((int) (5000.0f - (100.0f + r2 * 1000.0f)) & E::bufferMask));
    EXPECT_EQ (b.delay, 5000 - (int) b.position);
    EXPECT_EQ (b.fromMain, 0.5f > r3);
    EXPECT_EQ (b.fade, 0.0f);
    EXPECT_EQ (b.countdown, 1000.0f);
    EXPECT_FLOAT_EQ (a.fadeStep, -0.01f);
    EXPECT_EQ (s.random.next(), s.reference.next()) << "no draw beyond the three";

    // Without random pitch and with Density 1 only the delay is drawn.
    s.engine.setRandomPitchAmount (0.0f);
    s.engine.setMainProbability (1.0f);
    s.engine.takeTargets();
    s.engine.startFragment (b, a, -1.0f);
    const auto delayDraw = randomUnit (s.reference);
    EXPECT_EQ (a.position, (float) ((int) (5000.0f - (100.0f + delayDraw * 1000.0f)) & E::bufferMask));
    EXPECT_TRUE (a.fromMain);
    EXPECT_EQ (a.rate, 1.0f);
    EXPECT_EQ (s.random.next(), s.reference.next());
}

TEST (MarvoshPlayers, AStoredDelayStartsAtFullLevelAndDrawsItsPan)
{
    SeededEngine s (1000, 0.01f);
    s.engine.setWriteIndex (300);
    s.engine.takeTargets();
    auto& a = s.player (E::playerA);
    auto& b = s.player (E::playerB);
    s.engine.startFragment (a, b, 1200.0f);

    EXPECT_EQ (b.fade, 1.0f);
    EXPECT_EQ (b.delay, 1200);
    EXPECT_EQ (b.position, (float) ((300 - 1200) & E::bufferMask));

    // The delay draw, then both pans of a stereo input, even on two outputs.
    randomUnit (s.reference);
    randomUnit (s.reference);
    randomUnit (s.reference);
    EXPECT_EQ (s.random.next(), s.reference.next());
}

TEST (MarvoshPlayers, ARandomStartNeverWrapsToJustBehindTheInput)
{
    SeededEngine s (1000, 0.01f);
    s.engine.setWriteIndex (1000);
    s.engine.setMinimumDelay (131071.0f);
    s.engine.setDelayRange (131071.0f);
    s.engine.takeTargets();

    for (int i = 0; i < 20; ++i)
    {
        auto& b = s.player (E::playerB);
        s.engine.startFragment (s.player (E::playerA), b, -1.0f);
        EXPECT_EQ (b.delay & E::bufferMask, E::bufferMask) << "the oldest sample, whatever the draw";
    }
}

TEST (MarvoshPlayers, RatesGlideAndStayWithinTheirLimits)
{
    SeededEngine s (100000, 0.5f);
    s.engine.setInitialRatio (1.9f);
    s.engine.setGlideIncrement (0.01f);
    s.engine.startPlayers();
    s.step (20);
    EXPECT_EQ (s.player (E::playerA).rate, 2.0f);
    EXPECT_NEAR (s.player (E::playerA).position, 1.91f + 1.92f + 1.93f + 1.94f + 1.95f + 1.96f + 1.97f + 1.98f + 1.99f + 2.0f * 11.0f, 1.0e-3f);

    // Paused, no countdown moves: the players read on and no fragment starts.
    s.engine.setPaused (true);
    const auto countdown = s.player (E::playerA).countdown;
    s.step (64);
    EXPECT_EQ (s.player (E::playerA).countdown, countdown);
}

TEST (MarvoshPlayers, TheWindowOfTheSoundingFragment)
{
    QuietMarvosh effect;
    prepareStereo (effect, 44100.0);
    float start = 0.0f, end = 0.0f, shape = 0.0f;

    // Before any hand-over the window starts at the input.
    EXPECT_TRUE (effect.getPlayerWindow (0, start, end, shape));
    EXPECT_EQ (start, 0.0f);

    effect.setParameterValue (M::fragmentIndex, 1.0f);
    effect.setParameterValue (M::envelopeIndex, 0.3f);
    effect.getEngine().requestRestart (131071.0f, 4000.0f);
    // The next block hands the restart to the players.
    juce::AudioBuffer<float> block (4, 16);
    block.clear();
    juce::MidiBuffer midi;
    effect.processBlock (block, midi);

    EXPECT_TRUE (effect.getPlayerWindow (0, start, end, shape));
    EXPECT_NEAR (start, 0.499996f, 1.0e-6f);
    EXPECT_NEAR (end, 0.999996f, 1.0e-6f);
    EXPECT_FLOAT_EQ (shape, 0.3f);

    effect.getPlayerWindow (1, start, end, shape);
    EXPECT_NEAR (start, 4000.0f / (131072.0f * 2.0f), 1.0e-6f);

    // Fragment 0: a window without width.
    effect.setParameterValue (M::fragmentIndex, 0.0f);
    effect.getPlayerWindow (0, start, end, shape);
    EXPECT_NEAR (start, 131071.0f / 131072.0f, 1.0e-6f);
    EXPECT_EQ (end, start);
}

//==============================================================================
TEST (MarvoshSignalPath, StereoZeroMakesTheSidesEqualAndFeedsNothingBack)
{
    QuietMarvosh effect;
    prepareWithSideChain (effect, 44100.0, juce::AudioChannelSet::disabled());
    effect.setParameterValue (M::stereoIndex, 0.0f);
    effect.setParameterValue (M::feedbackIndex, 1.0f);
    effect.setParameterValue (M::delayIndex, 0.2f);
    const auto out = render (effect, 100, 512, 0.0f);

    // Once the mix has reached the wet part, left and right are equal: the
    // smoothed mix arrives at 1, and no dry remainder is left.
    for (int i = 48000; i < out.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (0, i), out.getSample (1, i)) << i;

    EXPECT_EQ (effect.getEngine().getLimiter().signal, 0.0f);
}

TEST (MarvoshSignalPath, SideChainFragmentsAreSilentWithoutASideChain)
{
    struct Case
    {
        const char* what;
        juce::AudioChannelSet side;
        float sideLevel;
        bool silent;
    };

    const Case cases[] = {
        { "no side-chain bus", juce::AudioChannelSet::disabled(), 0.0f, true },
        { "a silent side chain", juce::AudioChannelSet::stereo(), 0.0f, true },
        { "a stereo side chain", juce::AudioChannelSet::stereo(), 1.0f, false },
        { "a mono side chain", juce::AudioChannelSet::mono(), 1.0f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QuietMarvosh effect;
        prepareWithSideChain (effect, 48000.0, c.side);
        effect.setParameterValue (M::densityIndex, 0.0f);
        effect.setParameterValue (M::fragmentIndex, 0.1f);
        const auto out = render (effect, 40, 512, c.sideLevel);

        // The wet signal has faded in by then; Mix 1 leaves no dry signal
        // beyond the smoothing's remainder.
        if (c.silent)
        {
            EXPECT_LT (peak (out, 18000), 0.01f);
        }
        else
        {
            EXPECT_GT (peak (out, 18000), 0.1f);
        }
    }
}

TEST (MarvoshSignalPath, AMonoSideChainFillsBothSideBuffers)
{
    QuietMarvosh effect;
    prepareWithSideChain (effect, 48000.0, juce::AudioChannelSet::mono());
    render (effect, 2, 256, 1.0f);

    auto& engine = effect.getEngine();
    const auto* left = engine.getBuffer (2);
    const auto* right = engine.getBuffer (3);
    EXPECT_NE (left[100], 0.0f);

    for (int i = 1; i <= 512; ++i)
        ASSERT_EQ (left[i], right[i]) << i;
}

TEST (MarvoshSignalPath, TheLimiterHoldsTheFeedbackNearItsThreshold)
{
    // A steady excess is pulled down by 0.125 of it per sample; headroom
    // recovers by 0.0001 of it per sample, never above 1.
    FeedbackLimiter limiter;
    limiter.process (1.0f);
    EXPECT_FLOAT_EQ (limiter.gain, 1.0f - 0.125f * (1.0f - 0.45f));

    for (int i = 0; i < 2000; ++i)
        limiter.process (1.0f);

    EXPECT_NEAR (std::abs (limiter.signal), 0.45f, 0.01f);

    FeedbackLimiter quiet;
    quiet.gain = 0.5f;
    quiet.process (0.2f);
    EXPECT_NEAR (quiet.gain, 0.5f + 0.0001f * (0.45f - 0.1f), 1.0e-6f);

    for (int i = 0; i < 200000; ++i)
        quiet.process (0.0f);

    EXPECT_EQ (quiet.gain, 1.0f);

    // In the effect, full feedback of a loud, wide signal stays bounded.
    QuietMarvosh effect;
    prepareWithSideChain (effect, 44100.0, juce::AudioChannelSet::disabled());
    effect.setParameterValue (M::feedbackIndex, 1.0f);
    effect.setParameterValue (M::fragmentIndex, 0.05f);
    const auto out = render (effect, 200, 512, 0.0f);
    EXPECT_LT (effect.getEngine().getLimiter().gain, 1.0f);
    EXPECT_LT (peak (out, 0), 5.0f);
}

TEST (MarvoshSignalPath, MixZeroAndBypassGiveTheDryInput)
{
    // The smoothed mix starts at 0: Mix 0 is dry from the first sample.
    QuietMarvosh effect;
    prepareWithSideChain (effect, 44100.0, juce::AudioChannelSet::stereo());
    effect.setParameterValue (M::mixIndex, 0.0f);

    juce::AudioBuffer<float> buffer (4, 512);
    Random15 noise (3);

    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 512; ++i)
            buffer.setSample (c, i, randomCentred (noise));

    juce::AudioBuffer<float> dry;
    dry.makeCopyOf (buffer);
    juce::MidiBuffer midi;
    effect.processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (buffer.getSample (c, i), dry.getSample (c, i)) << c << ", " << i;

    // Bypassed, the wet part fades out with the same smoothing.
    effect.setParameterValue (M::mixIndex, 1.0f);
    render (effect, 100, 512, 0.0f);
    const auto before = peak (render (effect, 1, 512, 0.0f), 0);
    juce::AudioBuffer<float> bypassedBuffer (4, 512);

    for (int b = 0; b < 40; ++b)
    {
        bypassedBuffer.clear();
        effect.processBlockBypassed (bypassedBuffer, midi);
    }

    EXPECT_GT (before, 0.01f);
    EXPECT_LT (peak (bypassedBuffer, 0), 0.001f);
}

TEST (MarvoshSignalPath, NonFiniteInputIsTakenAsSilence)
{
    QuietMarvosh effect;
    prepareWithSideChain (effect, 44100.0, juce::AudioChannelSet::stereo());
    effect.setParameterValue (M::feedbackIndex, 1.0f);
    juce::AudioBuffer<float> buffer (4, 512);
    juce::MidiBuffer midi;

    for (int b = 0; b < 200; ++b)
    {
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, (i % 7 == 0) ? std::numeric_limits<float>::quiet_NaN() : (i % 11 == 0 ? 1.0e30f : 0.5f));

        effect.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "block " << b;
    }
}
