// State chunks of the fragment scrambler from outside, built to break it.
// The sanitised twin of this suite runs it under AddressSanitizer and
// UBSan: every chunk lies in a heap block of exactly its size.

#include <gtest/gtest.h>

#include "MarvoshTestSupport.h"
#include "PlayableAfterRead.h"

namespace
{
using M = Marvosh;

// A restored effect plays, its players within the buffers.
void playersInsideTheBuffers (QuietMarvosh& effect)
{
    for (int p = 0; p < MarvoshEngine::numPlayers; ++p)
    {
        const auto& player = effect.getEngine().getPlayer (p);
        EXPECT_TRUE (player.position >= 0.0f && player.position < (float) MarvoshEngine::bufferLength) << p;
    }

    for (int pair = 0; pair < 2; ++pair)
    {
        const auto delay = effect.getEngine().getRestartDelay (pair);
        EXPECT_TRUE (delay == -1.0f || (delay >= 0.0f && delay <= (float) MarvoshEngine::bufferMask)) << delay;
    }
}
} // namespace

TEST (MarvoshHostileState, MutatedChunksAreRefusedOrLeaveAPlayableEffect)
{
    QuietMarvosh source;
    source.setCurrentProgram (1);
    source.presetBanks[1].restartDelays[0] = 777.0f;
    source.presetBanks[1].restartDelays[1] = 1234.0f;
    source.setParameterValue (M::feedbackIndex, 0.7f);
    source.setParameterValue (M::densityIndex, 0.4f);
    source.setParameterSyncOn (M::agitation2SpeedIndex, true);
    source.savePreset (3, 1);

    Random15 random (2024);
    EXPECT_GT (readMutatedChunks<QuietMarvosh> (stateOf (source), programOf (source), 90, random, playersInsideTheBuffers), 45) << "values are repaired rather than refused";
}

TEST (MarvoshHostileState, AnyOldFormatStateIsTakenAndLeavesAPlayableEffect)
{
    Random15 random (77);
    readRandomOldFormats<QuietMarvosh> (sizeof (MarvoshOldBank), 5, 10, random, playersInsideTheBuffers);
}
