#include <gtest/gtest.h>

#include "AutomationAllocations.h"
#include "TessilsTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"
#include "values/ValueHelpers.h"

// A host may automate any row from its audio thread, between blocks; an
// offline host also runs the agitation and glide ticks there. None of it may
// allocate: glides, random presets, the super-slider, agitation and the
// re-tapping all run on what the constructor and prepare made.
TEST (TessilsAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    ClockedTessils effect;
    effect.setNonRealtime (true);
    effect.setPlayConfigDetails (2, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);

    for (int g = 0; g < 4; ++g)
        effect.setParameterValue (g == 0 ? Tessils::agitation1AmplIndex : Tessils::agitation2AmplIndex + g - 1, 0.7f);

    expectAutomationAllocatesNothing (effect, Tessils::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}
