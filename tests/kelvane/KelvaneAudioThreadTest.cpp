#include <gtest/gtest.h>

#include "../framework/AllocationCounter.h"
#include "KelvaneTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"
#include "values/ValueHelpers.h"

// A host may automate any row from its audio thread, between blocks; an
// offline host also runs the agitation, glide and sample-and-hold ticks
// there. None of it may allocate: glides, random presets, the super-slider,
// agitation and the re-draws run on what the constructor and prepare made.
TEST (KelvaneAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    ClockedKelvane effect;
    effect.setNonRealtime (true);
    ASSERT_TRUE (effect.setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { juce::AudioChannelSet::create7point1() } }));
    effect.prepareToPlay (44100.0, 512);

    for (int g = 0; g < 4; ++g)
        effect.setParameterValue (g == 0 ? Kelvane::agitation1AmplIndex : Kelvane::agitation2AmplIndex + g - 1, 0.7f);

    Random15 random (7);
    juce::AudioBuffer<float> buffer (8, 512);
    juce::MidiBuffer midi;
    auto& parameters = effect.getParameters();

    for (int pass = 0; pass < 2; ++pass)
    {
        for (int row = 0; row < Kelvane::numParameters; ++row)
        {
            for (int block = 0; block < 4; ++block)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (c, i, randomCentred (random));

                ScopedAllocationCounter allocations;

                // Agitation stays on, so that its steps run on every block.
                parameters[row]->setValue (row == Kelvane::agitationIndex ? 1.0f : randomUnit (random));

                if (block == 3)
                    effect.processBlockBypassed (buffer, midi);
                else
                    effect.processBlock (buffer, midi);

                ASSERT_EQ (allocations.getCount(), 0) << "row " << row << ", block " << block;
            }
        }
    }

    EXPECT_TRUE (effect.agitationOn.load());
}
