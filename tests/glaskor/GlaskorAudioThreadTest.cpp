#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "AutomationAllocations.h"
#include "GlaskorTestSupport.h"

namespace
{
using G = Glaskor;

void fillNoise (juce::AudioBuffer<float>& buffer, Random15& random, int inputs = 2)
{
    buffer.clear();

    for (int c = 0; c < inputs; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, randomCentred (random));
}
} // namespace

// Automation from the audio thread and offline blocks allocate nothing:
// voice layouts, holds and releases, phase requests, glides and the capture
// all run on what the constructor and prepare made.
TEST (GlaskorAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    ClockedGlaskor effect;
    effect.setNonRealtime (true);
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    effect.setParameterValue (G::agitation1AmplIndex, 0.7f);
    SignalFeed feed;
    feed.run (effect, 200);

    expectAutomationAllocatesNothing (effect, G::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}

// Without the memory for its capture the effect is silent, but keeps its
// table, banks and presets.
TEST (GlaskorAudioThread, AFailedCaptureLeavesASilentEffectWithItsBanks)
{
    if (! ScopedAllocationFailure::isFailing)
        GTEST_SKIP() << "a sanitizer owns the allocation functions";

    std::unique_ptr<QuietGlaskor> effect;

    {
        ScopedAllocationFailure failure (sizeof (float) * 2 * (G::baseCaptureLength + 1));
        effect = std::make_unique<QuietGlaskor>();
        EXPECT_EQ (failure.getFailures(), 1);
    }

    EXPECT_EQ (effect->getCaptureLength(), 0);
    EXPECT_EQ (effect->getParameters().size(), G::numParameters);
    EXPECT_EQ (effect->getNumPrograms(), 5);
    EXPECT_EQ (effect->getProgramName (0), "Init GlaskorStereo");

    Random15 random (2);
    juce::AudioBuffer<float> buffer (2, 512);
    fillNoise (buffer, random);
    juce::MidiBuffer midi;
    effect->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);

    // A state without sound blocks reads; a preparation tries again.
    const auto state = stateOf (*effect);
    QuietGlaskor other;
    EXPECT_TRUE (readState (other, state));
    effect->prepareToPlay (96000.0, 512);
    EXPECT_EQ (effect->getCaptureLength(), 2 * G::baseCaptureLength);
}

// The audio thread plays and takes host automation while the message
// thread writes and reads whole states (sounds of several megabytes): no
// block waits for a state, none sees half of one, and every block is finite.
TEST (GlaskorAudioThread, StatesReadAndWrittenWhileBlocksRun)
{
    QuietGlaskor effect;
    effect.setPlayConfigDetails (2, 8, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);

    QuietGlaskor source;
    source.setParameterValue (G::loopsIndex, 1.0f);
    SignalFeed feed;
    holdAWholeCapture (source, feed);
    const auto held = stateOf (source);
    source.setParameterValue (G::freezeIndex, 0.0f);
    feed.run (source, 20);
    const auto recording = stateOf (source);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, badBlocks { 0 };

    std::thread audio ([&]
                       {
                           Random15 random (5);
                           juce::AudioBuffer<float> buffer (8, 512);
                           juce::MidiBuffer midi;
                           auto& parameters = effect.getParameters();

                           while (! stop.load())
                           {
                               fillNoise (buffer, random);
                               const auto row = random.next() % G::numParameters;

                               if (row != G::presetIndex)
                                   parameters[row]->setValue (randomUnit (random));

                               effect.processBlock (buffer, midi);

                               for (int c = 0; c < 8; ++c)
                                   for (int i = 0; i < 512; ++i)
                                       if (! std::isfinite (buffer.getSample (c, i)))
                                           badBlocks.fetch_add (1);

                               blocks.fetch_add (1);
                           } });

    for (int round = 0; round < 12; ++round)
    {
        EXPECT_TRUE (readState (effect, round % 2 == 0 ? held : recording));
        const auto written = stateOf (effect);
        EXPECT_EQ (written.size(), held.size());
        effect.timerCallback(); // frees the captures the audio thread handed back
    }

    // Wait until some blocks ran after the last read.
    const auto seen = blocks.load();

    while (blocks.load() < seen + 20)
        std::this_thread::yield();

    stop = true;
    audio.join();

    EXPECT_EQ (badBlocks.load(), 0);
    EXPECT_GT (blocks.load(), 20);
    EXPECT_FALSE (effect.getEngine().isHolding() && ! effect.isFrozen() && effect.getEngine().isHoldPending());
}
