#include <gtest/gtest.h>

#include "AutomationAllocations.h"
#include "LorimetTestSupport.h"

// A host may automate any parameter from its audio thread, between blocks;
// an offline host also runs the agitation and glide ticks there. None of it
// may allocate: glides, random presets, the super-slider, link, copy and
// flip, and the MIDI note mapping of the edges all run on what the
// constructor and prepare made.
TEST (LorimetAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    const At44100 rate;
    ClockedLorimet effect;
    effect.setNonRealtime (true);
    effect.setPlayConfigDetails (2, 2, 48000.0, 512);
    effect.prepareToPlay (48000.0, 512);
    effect.setParameterValue (Lorimet::linkIndex, 1.0f);

    for (int g = 0; g < 4; ++g)
        effect.setParameterValue (g == 0 ? Lorimet::agitation1AmplIndex : Lorimet::agitation2AmplIndex + g - 1, 0.7f);

    expectAutomationAllocatesNothing (effect, Lorimet::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}
