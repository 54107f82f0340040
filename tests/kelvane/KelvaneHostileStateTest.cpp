// State chunks of the resonant filter bank from outside, built to break it.
// The suite's sanitised twin runs them under AddressSanitizer and UBSan:
// every chunk lies in a heap block of exactly its size.

#include <gtest/gtest.h>

#include "KelvaneTestSupport.h"
#include "PlayableAfterRead.h"

namespace
{
using K = Kelvane;

// The filter count an effect from outside ends up with is a legal one, and
// the re-draw of the random factors runs on what it read.
void checkFilters (QuietKelvane& effect)
{
    const auto count = effect.getEngine().getFilterCount();
    ASSERT_TRUE (count >= 2 && count <= 64 && count % 2 == 0);
    effect.redrawRandomFactors();
}
} // namespace

TEST (KelvaneHostileState, MutatedChunksAreRefusedOrLeaveAPlayableEffect)
{
    QuietKelvane source;
    source.setCurrentProgram (1);
    source.setParameterValue (K::filtersIndex, 0.7f);
    source.setParameterSyncOn (K::agitation1SpeedIndex, true);
    source.savePreset (3, 1);
    const auto chunk = stateOf (source);
    const auto program = programOf (source);

    Random15 random (2024);
    const auto taken = readMutatedChunks<QuietKelvane> (chunk, program, 120, random, checkFilters);

    EXPECT_GT (taken, 60) << "values are repaired rather than refused";
}

TEST (KelvaneHostileState, AnyOldestFormatStateIsTakenAndLeavesAPlayableEffect)
{
    Random15 random (77);
    readRandomOldFormats<QuietKelvane> (sizeof (KelvaneOldBank), 5, 12, random, checkFilters);
}
