#include <gtest/gtest.h>

#include "AutomationAllocations.h"
#include "MarvoshTestSupport.h"

// Glides, random presets, the super-slider, agitation, tempo sync and the
// players all run on what the constructor and prepare made.
TEST (MarvoshAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    ClockedMarvosh effect;
    effect.setNonRealtime (true);
    prepareStereo (effect, 48000.0);

    for (auto g : { Marvosh::agitation1AmplIndex, Marvosh::agitation2AmplIndex, Marvosh::agitation3AmplIndex, Marvosh::agitation4AmplIndex })
        effect.setParameterValue (g, 0.7f);

    for (auto row : { Marvosh::agitation1SpeedIndex, Marvosh::interSpeedIndex })
        effect.setParameterSyncOn (row, true);

    expectAutomationAllocatesNothing (effect, Marvosh::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}
