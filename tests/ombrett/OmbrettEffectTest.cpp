/*
 * Drives the effect as a host would, through its parameters, MIDI, processBlock and bus layouts,
 * and reads the result back from the output, the reported latency and the engine behind getEngine.
 * Spectral frames run either inside the audio block or on a worker thread, so tests that count
 * frames or targets from block to block set the effect non-realtime before preparing it. A
 * requested setting and the one in use can differ until blocks have run, which is why the Bands
 * test checks the requested order first and the frame size after processing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OmbrettEffectSupport.h"
#include "OmbrettParams.h"
#include "OmbrettTestSupport.h"
#include "values/SpectralValues.h"

using namespace OmbrettTest;

namespace
{
class OmbrettEffectTest : public testing::Test
{
protected:
    // Built before and destroyed after each test body, so no test inherits a global rate set by
    // another.
    OmbrettAt44100 rate;
};

// Bands has ten steps, 0 to 9, spread evenly over 0 to 1. Step 2 asks for frame order 10, step 5
// for 13 and step 6 for 14.
float bandsOfStep (int step)
{
    return (float) step / 9.0f;
}

/** Blocks inline until the effect has taken its first target. */
void processUntilFrames (OmbrettStereo& effect, int blockSize, uint32_t frames)
{
    const auto input = noise ((size_t) blockSize, 3, 0.3f);

    // The limit of 400 blocks ends the loop if frames stop coming, so the caller's own check fails
    // instead of the test hanging. The count may overshoot when a block holds more than one hop.
    for (int b = 0; b < 400 && effect.getEngine().getFrameCount() < frames; ++b)
        processThrough (effect, input, blockSize);
}
} // namespace

//==============================================================================
TEST_F (OmbrettEffectTest, BandsReconfiguresOnlyAcrossAStepAndRestartsFromSilence)
{
    QuietOmbrett effect;
    effect.setNonRealtime (true);
    prepareOmbrett (effect, 2, 44100.0, 512);
    // The untouched effect stands at step 6. Adding 0.04 stays within it, as (0.6667 + 0.04) * 9 =
    // 6.36 still rounds to 6.
    const auto before = effect.presetBank.bands;

    // Within the step in use: not even stored.
    effect.setParameterValue (O::bandsIndex, bandsOfStep (6) + 0.04f);
    EXPECT_EQ (effect.presetBank.bands, before);
    EXPECT_EQ (effect.getEngine().getRequestedFrameOrder(), 14);

    // Sound first, then one step down: the next block takes N 8192 and
    // plays silence until the new latency has passed.
    processThrough (effect, noise (16384 * 3, 4, 0.3f), 512);
    effect.setParameterValue (O::bandsIndex, bandsOfStep (5));
    EXPECT_EQ (effect.presetBank.bands, bandsOfStep (5));
    // The request changes with the setter, while the frame size in use follows with the processing
    // below.
    EXPECT_EQ (effect.getEngine().getRequestedFrameOrder(), 13);

    const auto out = processThrough (effect, noise (16384, 5, 0.3f), 512);
    EXPECT_EQ (effect.getEngine().getFrameSize(), 8192);
    const auto latency = effect.getEngine().getLatency();
    EXPECT_EQ (latency, OmbrettEngine::latencyFor (8192, 512));

    // Compared with exactly zero: any remainder of the sound played before the change would show
    // up here.
    for (int i = 0; i < latency; ++i)
        ASSERT_EQ (out[(size_t) i], 0.0f) << "sample " << i;

    EXPECT_GT (std::abs (out[(size_t) latency + 2000]), 0.0f);

    // The timer reports the new latency to the host.
    effect.reportPendingLatency();
    // The call above stands in for a timer tick, so no message loop has to run.
    EXPECT_EQ (effect.getLatencySamples(), latency);
}

TEST_F (OmbrettEffectTest, AdobeAuditionTakesNoFramesAbove32768)
{
    // Declared ahead of the effect, so the override holds from the effect's construction to its
    // destruction.
    const HostType::ScopedOverride host ({ HostType::Host::adobeAudition, "Adobe Audition" });
    QuietOmbrett effect;

    for (const auto& [step, text] : { std::pair { 8, "32768" }, std::pair { 9, "65536" } })
    {
        effect.setParameterValue (O::bandsIndex, bandsOfStep (step));
        // Both steps end at order 15, a frame of 32768, while the parameter text goes on showing
        // the step's own number.
        EXPECT_EQ (effect.getEngine().getRequestedFrameOrder(), 15) << "step " << step;
        EXPECT_EQ (effect.getParameterValueText (O::bandsIndex), text);
    }

    // Its frames run in its blocks.
    prepareOmbrett (effect, 2, 44100.0, 512);
    processUntilFrames (effect, 512, 1);
    EXPECT_GE (effect.getEngine().getFrameCount(), 1u);
}

TEST_F (OmbrettEffectTest, TheLocksKeepTheirValueAndTheSwitchesReachTheEngine)
{
    QuietOmbrett effect;

    effect.setParameterValue (O::freqShiftIndex, 0.75f);
    effect.setParameterValue (O::lockShiftIndex, 1.0f);
    effect.setParameterValue (O::freqShiftIndex, 1.0f);
    // The write of 1.0 came after the lock, so the 0.75 set before it must survive in the
    // parameter and in the preset alike.
    EXPECT_EQ (effect.getParameterValue (O::freqShiftIndex), 0.75f);
    EXPECT_EQ (effect.presetBank.freqShift, 0.75f);

    effect.setParameterValue (O::freqScaleIndex, 0.25f);
    effect.setParameterValue (O::lockScaleIndex, 1.0f);
    effect.setParameterValue (O::freqScaleIndex, 1.0f);
    EXPECT_EQ (effect.getParameterValue (O::freqScaleIndex), 0.25f);

    // The drift switched off while frozen takes Freeze off with it.
    effect.setParameterValue (O::ombrettIndex, 1.0f);
    effect.setParameterValue (O::freezeIndex, 1.0f);
    EXPECT_TRUE (effect.isDriftShown());
    EXPECT_TRUE (effect.getEngine().isFrozen());
    effect.setParameterValue (O::ombrettIndex, 0.0f);
    EXPECT_FALSE (effect.isDriftShown());
    EXPECT_FALSE (effect.getEngine().isFrozen());
    EXPECT_EQ (effect.getParameterValue (O::freezeIndex), 0.0f);

    // Modes by their steps.
    for (int step = 0; step < 4; ++step)
    {
        // The four modes lie at thirds of the range: 0 periodic, 1/3 one shot, 2/3 random and 1
        // onsets.
        effect.setParameterValue (O::modeIndex, (float) step / 3.0f);
        EXPECT_EQ ((int) effect.getEngine().getMode(), step);
    }
}

TEST_F (OmbrettEffectTest, AMidiBoundDriftSwitchTakesFreezeOffInTheBlockAndKeepsTheLearnTarget)
{
    // The drift switched off by a controller in the audio block, while
    // frozen: Freeze goes off with it through the setter, and the MIDI-learn
    // panel shows the row the controller moved, not Freeze.
    QuietOmbrett effect;
    prepareOmbrett (effect, 2, 44100.0, 512);
    effect.setParameterValue (O::ombrettIndex, 1.0f);
    effect.setParameterValue (O::freezeIndex, 1.0f);
    *effect.getMidiBinding (O::ombrettIndex) = { MidiBinding::controlChange, 1, 20, 60, 0 };

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::MidiBuffer midi;
    // Channel 1 and controller 20 match the binding above, and the value 0 switches the drift off.
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, 0), 0);
    effect.processBlock (buffer, midi);

    // Checked straight after the block, with no timer or message loop between, so the whole change
    // must have happened inside processBlock.
    EXPECT_FALSE (effect.isDriftShown());
    EXPECT_EQ (effect.getParameterValue (O::freezeIndex), 0.0f);
    EXPECT_FALSE (effect.getEngine().isFrozen());
    EXPECT_EQ (effect.getMidiLearnParameterName(), effect.getParameterDisplayName (O::ombrettIndex));
}

TEST_F (OmbrettEffectTest, SampleTakesATargetForAnyValueButZeroAndTheRandomTimerSamples)
{
    QuietOmbrett effect;
    effect.setNonRealtime (true);
    effect.setParameterValue (O::bandsIndex, bandsOfStep (2)); // N 1024
    effect.setParameterValue (O::ombrettIndex, 1.0f);
    effect.setParameterValue (O::modeIndex, 1.0f / 3.0f); // one shot
    // At N 1024 a hop is 256 samples, the same as the block, so each block brings one frame and
    // the target counts below are exact.
    prepareOmbrett (effect, 2, 44100.0, 256);

    // The first frame takes one target on each channel.
    processUntilFrames (effect, 256, 2);
    ASSERT_EQ (effect.getTargetCount(), 2u);

    // Sets Sample, lets two more frames run so that a pending trigger is taken up, and returns the
    // running total. Each trigger adds 2, one for each channel.
    auto targetsAfter = [&] (float sample)
    {
        effect.setParameterValue (O::sampleIndex, sample);
        processUntilFrames (effect, 256, effect.getEngine().getFrameCount() + 2);
        return effect.getTargetCount();
    };

    EXPECT_EQ (targetsAfter (0.0f), 2u);
    // Sample stays at 0.2 over both frames, yet the total rises by 2 and not by 4: setting the
    // value triggers, holding it does not.
    EXPECT_EQ (targetsAfter (0.2f), 4u);

    // Random mode: the first tick samples, the next one within the
    // interval does not, a Threshold below 3/4 of the one in use does.
    effect.setParameterValue (O::modeIndex, 2.0f / 3.0f);
    // With 0.8 in use the limit is 0.8 * 3/4 = 0.6, so 0.61 further down leaves the interval alone
    // and 0.59 cuts it short.
    effect.setParameterValue (O::thresholdIndex, 0.8f);
    EXPECT_TRUE (effect.takeRandomTrigger (1000.0));
    // Writing 0 to Sample triggers nothing itself, so the two new targets come from the timer.
    EXPECT_EQ (targetsAfter (0.0f), 6u) << "a Sample trigger";
    EXPECT_FALSE (effect.takeRandomTrigger (1001.0));
    effect.setParameterValue (O::thresholdIndex, 0.61f);
    EXPECT_FALSE (effect.takeRandomTrigger (1002.0)) << "above 3/4 of the one in use";
    effect.setParameterValue (O::thresholdIndex, 0.59f);
    EXPECT_TRUE (effect.takeRandomTrigger (1003.0));
    EXPECT_EQ (targetsAfter (0.0f), 8u);

    // Outside random mode the timer never samples.
    effect.setParameterValue (O::modeIndex, 1.0f);
    EXPECT_FALSE (effect.takeRandomTrigger (1.0e9));
}

//==============================================================================
TEST_F (OmbrettEffectTest, BypassAndMixZeroGiveTheInputDelayedByTheReportAtEveryRate)
{
    struct Case
    {
        int channels;
        double rate;
        int block;
        bool bypassed;
        // The expected report in samples for a frame of 16384, the size an untouched effect uses.
        int latency;
    };

    const Case cases[] = {
        { 2, 44100.0, 512, true, 16384 },
        { 1, 48000.0, 512, false, 16384 },
        { 2, 96000.0, 1024, false, 16384 },
        { 1, 192000.0, 480, true, 16384 - 32 + 480 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.channels << " channels at " << c.rate << (c.bypassed ? ", bypassed" : ", Mix 0"));
        QuietOmbrett effect;
        effect.setNonRealtime (true);
        effect.setParameterValue (O::ombrettIndex, 1.0f);
        effect.setParameterValue (O::grainIndex, 0.5f);
        // The bypassed cases keep Mix at 1 with drift and grain running, so the plain input can
        // reach the output through the bypass alone.
        effect.setParameterValue (O::mixIndex, c.bypassed ? 1.0f : 0.0f);
        prepareOmbrett (effect, c.channels, c.rate, c.block);
        EXPECT_EQ (effect.getLatencySamples(), c.latency);
        EXPECT_EQ (effect.getEngine().getNumChannels(), c.channels);

        auto input = noise ((size_t) (c.latency + 20 * c.block), 9, 0.4f);

        // Adds a constant 0.25 and an alternating 0.125, which puts energy at DC and at Nyquist,
        // the two edge bins of a transform.
        for (size_t i = 0; i < input.size(); ++i)
            input[i] += 0.25f + (i % 2 == 0 ? 0.125f : -0.125f);

        const auto out = processThrough (effect, input, c.block, c.bypassed);
        EXPECT_LT (delayedDifference (input, out, c.latency), 2.0e-5f);
    }
}

TEST_F (OmbrettEffectTest, TheLatencyReportFollowsTheFrameSizeAndTheBlock)
{
    // Step 6 has a hop of 4096 that holds whole blocks of 512, so the report is N. Step 2 has a
    // hop of 256, shorter than the block, and reports 1024 + 512.
    for (const auto& [step, latency] : { std::pair { 6, 16384 }, std::pair { 2, 1536 } })
    {
        QuietOmbrett effect;
        effect.setParameterValue (O::bandsIndex, bandsOfStep (step));
        prepareOmbrett (effect, 2, 48000.0, 512);
        EXPECT_EQ (effect.getLatencySamples(), latency) << "step " << step;
    }
}

TEST_F (OmbrettEffectTest, TheWorkerRunsTheFramesOfARealTimeHost)
{
    QuietOmbrett effect;
    effect.setParameterValue (O::bandsIndex, bandsOfStep (2));
    prepareOmbrett (effect, 2, 44100.0, 512);

    const auto input = noise (512, 3, 0.3f);

    for (int b = 0; b < 8; ++b)
    {
        const auto framesBefore = effect.getEngine().getFrameCount();
        processThrough (effect, input, 512);

        // A block of 512 holds two hops of 256, hence two more frames to wait for. The first block
        // is not waited for, which leaves seven blocks of two frames: the 14 expected at the end.
        if (b >= 1)
            EXPECT_TRUE (waitForFrames (effect.getEngine(), framesBefore + 2)) << "block " << b;
    }

    EXPECT_GE (effect.getEngine().getFrameCount(), 14u);
}

TEST_F (OmbrettEffectTest, LayoutsAreMonoOrStereoWithTheInputEqualToTheOutput)
{
    QuietOmbrett effect;
    using S = juce::AudioChannelSet;

    struct Case
    {
        S input, output;
        bool supported;
    };

    const Case cases[] = {
        { S::mono(), S::mono(), true },
        { S::stereo(), S::stereo(), true },
        { S::mono(), S::stereo(), false },
        { S::stereo(), S::mono(), false },
        { S::create5point1(), S::create5point1(), false },
        { S::disabled(), S::stereo(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (effect.checkBusesLayoutSupported (layout), c.supported) << c.input.getDescription() << " to " << c.output.getDescription();
    }

    struct Id
    {
        S input;
        bool audioSuite;
        juce::int32 code;
    };

    // AudioSuite has its own codes for mono and stereo, and a 5.1 bus, which the effect does not
    // support, gets the fallback code.
    const Id ids[] = {
        { S::mono(), true, fourCharCode ("TOAM") },
        { S::stereo(), true, fourCharCode ("TOAS") },
        { S::mono(), false, fourCharCode ("TObM") },
        { S::stereo(), false, fourCharCode ("TObS") },
        { S::create5point1(), false, fourCharCode ("unkw") },
    };

    for (const auto& c : ids)
        EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (c.input, c.input, c.audioSuite), c.code);
}
