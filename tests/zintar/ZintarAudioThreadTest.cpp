#include <gtest/gtest.h>

#include "AutomationAllocations.h"
#include "ZintarTestSupport.h"
#include "parameters/ParameterRows.h"

// A host may automate any row from its audio thread, between blocks; an
// offline host also runs the agitation and glide ticks there. None of it may
// allocate: glides, random presets, the super-slider, agitation, the combs
// and the analyser feed run on what the constructor and prepare made.
TEST (ZintarAudioThread, HostAutomationAndOfflineBlocksAllocateNothing)
{
    if (! ScopedAllocationCounter::isCounting)
        GTEST_SKIP() << "the sanitizer owns the allocation functions";

    ClockedZintar effect;
    effect.setNonRealtime (true);
    effect.setPlayConfigDetails (2, 2, 48000.0, 512);
    effect.prepareToPlay (48000.0, 512);

    for (int g = 0; g < 4; ++g)
        effect.setParameterValue (effect.getParameterRows()->rowOf (RowRole::agitationAmplitude, g), 0.7f);

    expectAutomationAllocatesNothing (effect, Zintar::agitationIndex, 512);
    EXPECT_TRUE (effect.agitationOn.load());
}
