#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "GlaskorTestSupport.h"

namespace
{
std::vector<float> overviewOf (Glaskor& effect)
{
    std::vector<float> peaks (1024, -1.0f);
    effect.readOverview (peaks.data(), 1024);
    return peaks;
}

float largestOf (const std::vector<float>& values)
{
    return *std::max_element (values.begin(), values.end());
}

/** A prepared effect holding a constant level on both inputs. */
struct HeldLevel
{
    explicit HeldLevel (int outputs)
    {
        effect.setPlayConfigDetails (2, outputs, 44100.0, 512);
        effect.prepareToPlay (44100.0, 512);
        buffer.setSize (outputs, 512);

        // Stereo 0 puts every voice in the middle; with Random Dur 0 each
        // loops exactly from Begin to End.
        effect.setParameterValue (Glaskor::stereoIndex, 0.0f);
        effect.setParameterValue (Glaskor::randomDurIndex, 0.0f);
        effect.setParameterValue (Glaskor::loopsIndex, 0.0f);
        effect.setParameterValue (Glaskor::beginIndex, 0.1f);
        effect.setParameterValue (Glaskor::endIndex, 0.12f);

        for (int b = 0; b < 1100; ++b)
            block (0.5f);

        effect.setParameterValue (Glaskor::freezeIndex, 1.0f);
    }

    juce::AudioBuffer<float>& block (float input)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            juce::FloatVectorOperations::fill (buffer.getWritePointer (c), c < 2 ? input : 0.0f, 512);

        juce::MidiBuffer midi;
        effect.processBlock (buffer, midi);
        return buffer;
    }

    /** The largest output of slot 0 over some blocks of silent input. */
    float levelOver (int blocks)
    {
        float level = 0.0f;

        for (int b = 0; b < blocks; ++b)
            level = std::max (level, peakOf (block (0.0f), 0));

        return level;
    }

    QuietGlaskor effect;
    juce::AudioBuffer<float> buffer;
};
} // namespace

TEST (GlaskorSetter, BeginAndEndNeverCross)
{
    QuietGlaskor effect;
    effect.setParameterValue (Glaskor::endIndex, 0.5f);
    effect.setParameterValue (Glaskor::beginIndex, 0.8f);
    EXPECT_EQ (effect.getParameterValue (Glaskor::beginIndex), 0.5f);
    EXPECT_EQ (effect.getParameterValue (Glaskor::durationIndex), 0.0f);
    EXPECT_EQ (effect.getParameterValue (Glaskor::centerIndex), 0.5f);

    effect.setParameterValue (Glaskor::beginIndex, 0.2f);
    effect.setParameterValue (Glaskor::endIndex, 0.1f);
    EXPECT_EQ (effect.getParameterValue (Glaskor::endIndex), 0.2f);

    // Center and Duration move both ends, within the capture.
    effect.setParameterValue (Glaskor::durationIndex, 0.4f);
    effect.setParameterValue (Glaskor::centerIndex, 0.9f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (Glaskor::beginIndex), 0.7f);
    EXPECT_EQ (effect.getParameterValue (Glaskor::endIndex), 1.0f);
    EXPECT_FLOAT_EQ (effect.getParameterValue (Glaskor::durationIndex), 0.4f);

    // The bank follows every one of them.
    const auto& bank = effect.getCurrentBankRecord();
    EXPECT_FLOAT_EQ (bank.begin, 0.7f);
    EXPECT_EQ (bank.end, 1.0f);
    EXPECT_FLOAT_EQ (bank.center, 0.9f);
}

TEST (GlaskorSetter, FreezeHoldsTheSoundAndReleasesIt)
{
    QuietGlaskor effect;
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    SignalFeed feed;

    feed.run (effect, 1100);
    EXPECT_FALSE (effect.isFrozen());
    EXPECT_GT (largestOf (overviewOf (effect)), 0.1f);

    effect.setParameterValue (Glaskor::freezeIndex, 1.0f);
    EXPECT_TRUE (effect.isFrozen());
    EXPECT_EQ (effect.getParameterValueText (Glaskor::freezeIndex), "on");
    feed.run (effect, 20);
    EXPECT_TRUE (effect.getEngine().isHolding());

    // Silence in: the held sound goes on.
    auto& buffer = feed.buffer;
    buffer.clear();
    juce::MidiBuffer midi;
    effect.processBlock (buffer, midi);
    EXPECT_GT (peakOf (buffer, 0), 0.01f);

    effect.setParameterValue (Glaskor::freezeIndex, 0.0f);
    EXPECT_FALSE (effect.isFrozen());
    feed.run (effect, 10);
    EXPECT_FALSE (effect.getEngine().isHolding());
}

// A Freeze on and off that arrive before one block (MIDI or OSC within a
// block) hold the sound: the request is latched, and a release asked for
// before the hold has begun is ignored. The next on and off release it.
TEST (GlaskorSetter, FreezeOnAndOffBeforeOneBlockHoldTheSound)
{
    using Toggle = std::function<void (Glaskor&, juce::MidiBuffer&)>;

    const std::pair<const char*, Toggle> cases[] = {
        { "setter", [] (Glaskor& e, juce::MidiBuffer&)
          {
              e.setParameterValue (Glaskor::freezeIndex, 1.0f);
              e.setParameterValue (Glaskor::freezeIndex, 0.0f);
          } },
        { "editor or OSC", [] (Glaskor& e, juce::MidiBuffer&)
          {
              e.setParameterFromEditor (Glaskor::freezeIndex, 1.0f);
              e.setParameterFromEditor (Glaskor::freezeIndex, 0.0f);
          } },
        { "MIDI", [] (Glaskor&, juce::MidiBuffer& midi)
          {
              midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 127), 0);
              midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 0), 10);
          } },
    };

    for (const auto& [what, toggle] : cases)
    {
        QuietGlaskor effect;
        effect.setPlayConfigDetails (2, 2, 44100.0, 512);
        effect.prepareToPlay (44100.0, 512);
        *effect.getMidiBinding (Glaskor::freezeIndex) = { MidiBinding::controlChange, 1, 20, 60, 0 };
        SignalFeed feed;
        feed.run (effect, 1100);

        juce::MidiBuffer midi;
        toggle (effect, midi);
        effect.processBlock (feed.buffer, midi);
        feed.run (effect, 10);
        EXPECT_TRUE (effect.getEngine().isHolding() && ! effect.getEngine().isHoldPending()) << what;
        EXPECT_EQ (effect.getParameterValue (Glaskor::freezeIndex), 0.0f) << what;

        effect.setParameterValue (Glaskor::freezeIndex, 1.0f);
        effect.setParameterValue (Glaskor::freezeIndex, 0.0f);
        feed.run (effect, 10);
        EXPECT_FALSE (effect.getEngine().isHolding() || effect.getEngine().isReleasePending()) << what << ": released";
    }
}

TEST (GlaskorSetter, PhaseRequestsReadAsOnUntilABlockServesThem)
{
    QuietGlaskor effect;

    for (auto index : { Glaskor::resetPhasesIndex, Glaskor::randomPhasesIndex })
    {
        effect.setParameterValue (index, 1.0f);
        EXPECT_EQ (effect.getParameterValue (index), 1.0f);
        EXPECT_EQ (effect.getParameterValueText (index), "on");

        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        juce::MidiBuffer midi;
        effect.processBlock (buffer, midi);
        EXPECT_EQ (effect.getParameterValue (index), 0.0f);

        // 0 asks for nothing.
        effect.setParameterValue (index, 0.0f);
        EXPECT_EQ (effect.getParameterValue (index), 0.0f);
    }
}

// The voice count is even, 2..128; voices that join start from their loop
// starts, voices that leave fade out before the engine stops visiting them.
TEST (GlaskorSetter, VoicesJoinAtTheirLoopStartsAndLeaveByFading)
{
    HeldLevel held (2);
    held.levelOver (20);
    EXPECT_EQ (held.effect.getVoiceCount(), 2);
    EXPECT_EQ (held.effect.getEngine().getVisitedVoices(), 2);

    held.effect.setParameterValue (Glaskor::loopsIndex, 1.0f);
    EXPECT_EQ (held.effect.getVoiceCount(), 128);
    held.block (0.0f);
    EXPECT_EQ (held.effect.getEngine().getVisitedVoices(), 128);

    const auto length = (double) held.effect.getCaptureLength();

    for (int v = 2; v < 128; v += 25)
    {
        const auto position = held.effect.getEngine().getVoicePosition (v);
        EXPECT_NEAR (position, 0.1 * length + 512.0, 2.0) << "voice " << v;
    }

    held.effect.setParameterValue (Glaskor::loopsIndex, 0.0f);
    held.block (0.0f);
    EXPECT_EQ (held.effect.getVoiceCount(), 2);
    EXPECT_GT (held.effect.getEngine().getVisitedVoices(), 2);

    // A fade of 500 samples at 44.1 kHz.
    held.block (0.0f);
    held.block (0.0f);
    EXPECT_EQ (held.effect.getEngine().getVisitedVoices(), 2);

    for (auto x : { -1.0f, 2.0f, std::numeric_limits<float>::quiet_NaN() })
    {
        held.effect.setParameterValue (Glaskor::loopsIndex, x);
        const auto n = held.effect.getVoiceCount();
        EXPECT_TRUE (n >= 2 && n <= 128 && n % 2 == 0) << x;
    }
}

// Every pan draw of a stereo input divides both sources' gains by 1.414:
// those of the Stereo row, of a loop's restart and of voices that join. The
// held level stays where it was across restarts.
TEST (GlaskorSetter, PansKeepTheirLevelAcrossRestartsAndNewVoices)
{
    HeldLevel held (2);

    // Two voices in the middle: 2 × 0.5 × (0.5 + 0.5) ÷ 1.414 on each output.
    const auto expected = 2.0f * 0.5f * 1.0f / 1.414f;
    held.levelOver (30);

    // The loop is 0.02 of the capture, about 10500 samples: the level after
    // twenty blocks still comes from the constructor's pans; a second span
    // of blocks runs over several restarts, whose new pans glide in.
    const auto beforeRestarts = held.levelOver (10);
    held.levelOver (200);
    const auto afterRestarts = held.levelOver (40);
    EXPECT_NEAR (beforeRestarts, expected, 0.02f);
    EXPECT_NEAR (afterRestarts, expected, 0.02f);

    // Four voices: twice the sum, normalised by (2 / 4)^0.65.
    held.effect.setParameterValue (Glaskor::loopsIndex, GlaskorParams::voiceCountToValue (4));
    held.levelOver (200);
    EXPECT_NEAR (held.levelOver (40), 2.0f * expected * std::pow (0.5f, 0.65f), 0.03f);
}

// A preparation at the rate the effect already has keeps the captured sound;
// a rate with another capture length starts a silent capture of that length.
TEST (GlaskorSetter, PreparingKeepsTheCaptureUnlessItsLengthChanges)
{
    QuietGlaskor effect;
    SignalFeed feed;
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    feed.run (effect, 1100);
    EXPECT_EQ (effect.getCaptureLength(), 524288);

    for (auto rate : { 44100.0, 48000.0 })
    {
        effect.prepareToPlay (rate, 512);
        EXPECT_EQ (effect.getCaptureLength(), 524288);
        EXPECT_GT (largestOf (overviewOf (effect)), 0.1f) << rate;
    }

    const struct
    {
        double rate;
        int length;
        const char* end;
    } rates[] = { { 96000.0, 1048576, "10.92 s" }, { 192000.0, 2097152, "10.92 s" }, { 88200.0, 1048576, "11.89 s" }, { 1000.0, 524288, "11.89 s" } };

    for (const auto& r : rates)
    {
        effect.prepareToPlay (r.rate, 512);
        EXPECT_EQ (effect.getCaptureLength(), r.length) << r.rate;
        EXPECT_EQ (largestOf (overviewOf (effect)), 0.0f) << r.rate;
        EXPECT_EQ (effect.getTextForParameterValue (Glaskor::endIndex, 1.0f, 64), r.end) << r.rate;
    }
}
