#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "AutomationAllocations.h"
#include "PelmoraTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

// Glides, random presets, the super-slider, agitation, tempo sync and the
// voices all run on what the constructor and prepare made.
TEST (PelmoraAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    ClockedPelmora effect;
    effect.setNonRealtime (true);
    effect.setPlayConfigDetails (2, 2, 48000.0, 512);
    effect.prepareToPlay (48000.0, 512);

    for (auto g : { Pelmora::agitation1AmplIndex, Pelmora::agitation2AmplIndex, Pelmora::agitation3AmplIndex, Pelmora::agitation4AmplIndex })
        effect.setParameterValue (g, 0.7f);

    for (auto row : { Pelmora::delay1Index, Pelmora::periodicFrequencyIndex, Pelmora::randomFrequencyIndex, Pelmora::interSpeedIndex })
        effect.setParameterSyncOn (row, true);

    expectAutomationAllocatesNothing (effect, Pelmora::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}

// A host may prepare at a new rate from another thread while blocks still
// come, each under the processor's callback lock. The lines that a prepare
// replaces must never be read by a block in flight: the sanitised twin
// reports any read of a freed line. Each round starts from a new instance,
// whose lines a higher rate must replace by longer ones.
TEST (PelmoraAudioThread, APrepareWhileBlocksRunLeavesNoBlockReadingAReplacedLine)
{
    for (int round = 0; round < 16; ++round)
    {
        QuietPelmora effect;
        effect.setPlayConfigDetails (2, 2, 44100.0, 2048);
        effect.prepareToPlay (44100.0, 2048);
        effect.setParameterValue (Pelmora::delay1Index, 0.9f);
        effect.setParameterValue (Pelmora::feedbackIndex, 0.5f);

        std::atomic<bool> stop { false };
        std::atomic<int> blocks { 0 };
        std::atomic<bool> finite { true };

        std::thread audio ([&]
                           {
                               juce::AudioBuffer<float> buffer (2, 2048);
                               juce::MidiBuffer midi;
                               Random15 random ((uint32_t) round + 5);

                               while (! stop.load())
                               {
                                   for (int c = 0; c < 2; ++c)
                                       for (int i = 0; i < 2048; ++i)
                                           buffer.setSample (c, i, randomCentred (random) * 0.5f);

                                   {
                                       const juce::ScopedLock sl (effect.getCallbackLock());
                                       effect.processBlock (buffer, midi);
                                   }

                                   if (! std::isfinite (buffer.getMagnitude (0, 2048)))
                                       finite = false;

                                   ++blocks;
                                   std::this_thread::yield();
                               } });

        // Blocks run before and after each prepare.
        const auto blocksRun = [&blocks] (int count)
        {
            for (const auto before = blocks.load(); blocks.load() < before + count;)
                std::this_thread::yield();
        };

        for (const auto rate : { 192000.0, 48000.0 })
        {
            blocksRun (2);
            effect.prepareToPlay (rate, 2048);
        }

        blocksRun (2);
        stop = true;
        audio.join();

        ASSERT_EQ (effect.getDelayLineLength(), 131072) << "the last rate's lines";
        ASSERT_TRUE (finite.load()) << "round " << round;
    }
}
