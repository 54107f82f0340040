// State chunks of the spectral transposer from outside, built to break it.
// The sanitised twin of this suite runs it under AddressSanitizer and UBSan:
// every chunk lies in a heap block of exactly its size.

#include <gtest/gtest.h>

#include "PlayableAfterRead.h"
#include "VanquorTestSupport.h"

namespace
{
using V = Vanquor;

// A frame size whatever the chunk held.
void expectAFrameSize (QuietVanquor& effect)
{
    const auto order = effect.getEngine().getRequestedFrameOrder();
    EXPECT_TRUE (order >= VanquorEngine::smallestOrder && order <= VanquorEngine::largestOrder);
}
} // namespace

TEST (VanquorHostileState, MutatedChunksAreRefusedOrLeaveAPlayableEffect)
{
    QuietVanquor source;
    source.setCurrentProgram (1);
    source.setParameterValue (V::bandsIndex, 0.9f);
    source.setParameterValue (V::freqShiftIndex, 0.7f);
    source.setParameterSyncOn (V::agitation2SpeedIndex, true);
    source.savePreset (3, 1);

    Random15 random (2024);
    EXPECT_GT (readMutatedChunks<QuietVanquor> (stateOf (source), programOf (source), 90, random, expectAFrameSize), 45) << "values are repaired rather than refused";
}

TEST (VanquorHostileState, AnyFirstFormatStateIsTakenAndLeavesAPlayableEffect)
{
    Random15 random (77);
    readRandomOldFormats<QuietVanquor> (sizeof (VanquorOldBank), 5, 10, random, expectAFrameSize);
}
