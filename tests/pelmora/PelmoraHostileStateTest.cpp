// State chunks of the pitch shifter from outside, built to break it. The
// sanitised twin of this suite runs it under AddressSanitizer and UBSan:
// every chunk lies in a heap block of exactly its size.

#include <gtest/gtest.h>

#include "PelmoraTestSupport.h"
#include "PlayableAfterRead.h"

namespace
{
using P = Pelmora;
} // namespace

TEST (PelmoraHostileState, MutatedChunksAreRefusedOrLeaveAPlayableEffect)
{
    QuietPelmora source;
    source.setCurrentProgram (1);
    source.setParameterValue (P::feedbackIndex, 0.7f);
    source.setParameterValue (P::pitchDetectorIndex, 1.0f);
    source.setParameterSyncOn (P::delay2Index, true);
    source.savePreset (3, 1);

    Random15 random (2024);
    EXPECT_GT (readMutatedChunks<QuietPelmora> (stateOf (source), programOf (source), 90, random), 45) << "values are repaired rather than refused";
}

TEST (PelmoraHostileState, AnyOldFormatStateIsTakenAndLeavesAPlayableEffect)
{
    Random15 random (77);
    readRandomOldFormats<QuietPelmora> (sizeof (PelmoraOldBank), 5, 10, random);
}
