#include <gtest/gtest.h>

#include "AutomationAllocations.h"
#include "SefrinTestSupport.h"

// A host may automate any parameter from its audio thread, between blocks;
// an offline host also runs the agitation and glide ticks there. None of it
// may allocate: glides, random presets, the super-slider, link, copy and
// flip, a frame restart and the agitation of every band all run on what the
// constructor and prepare made.
TEST (SefrinAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    const SefrinAt44100 rate;
    ClockedSefrin effect;
    effect.setNonRealtime (true);
    effect.setPlayConfigDetails (2, 2, 48000.0, 512);
    effect.prepareToPlay (48000.0, 512);
    effect.setParameterValue (Sefrin::linkIndex, 1.0f);

    for (int g = 0; g < 4; ++g)
        effect.setParameterValue (g == 0 ? Sefrin::agitation1AmplIndex : Sefrin::agitation2AmplIndex + g - 1, 0.7f);

    expectAutomationAllocatesNothing (effect, Sefrin::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}

TEST (SefrinAudioThread, TheOneChannelEffectAllocatesNothingEither)
{
    const SefrinAt44100 rate;
    ClockedSefrinMono effect;
    effect.setNonRealtime (true);
    effect.setPlayConfigDetails (1, 1, 48000.0, 512);
    effect.prepareToPlay (48000.0, 512);

    for (int g = 0; g < 4; ++g)
        effect.setParameterValue (g == 0 ? SefrinMono::agitation1AmplIndex : SefrinMono::agitation2AmplIndex + g - 1, 0.7f);

    expectAutomationAllocatesNothing (effect, SefrinMono::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}
