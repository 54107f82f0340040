#include <gtest/gtest.h>

#include "AutomationAllocations.h"
#include "KelvaneTestSupport.h"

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

    expectAutomationAllocatesNothing (effect, Kelvane::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}
