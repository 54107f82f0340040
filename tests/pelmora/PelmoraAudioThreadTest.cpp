#include <gtest/gtest.h>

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
