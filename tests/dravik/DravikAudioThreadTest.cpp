#include <gtest/gtest.h>

#include "AutomationAllocations.h"
#include "DravikTestSupport.h"

// Glides, random presets, the super-slider, agitation, tempo sync and the
// sources all run on what the constructor and prepare made.
TEST (DravikAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    ClockedDravik effect;
    effect.setNonRealtime (true);
    effect.setPlayConfigDetails (2, 2, 48000.0, 512);
    effect.prepareToPlay (48000.0, 512);

    for (auto g : { Dravik::agitation1AmplIndex, Dravik::agitation2AmplIndex, Dravik::agitation3AmplIndex, Dravik::agitation4AmplIndex })
        effect.setParameterValue (g, 0.7f);

    for (auto p : { Dravik::followingTimeIndex, Dravik::circleFrequencyIndex, Dravik::interSpeedIndex, Dravik::agitation1SpeedIndex })
        effect.setParameterSyncOn (p, true);

    expectAutomationAllocatesNothing (effect, Dravik::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}
