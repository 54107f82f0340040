// State chunks of the multi-tap delay from outside, built to break it. The
// suite's sanitised twin runs them under AddressSanitizer and UBSan: every
// chunk lies in a heap block of exactly its size.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "PlayableAfterRead.h"
#include "TessilsTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
using T = Tessils;

// The tap count an effect from outside ends up with is a legal one.
void checkTapCount (QuietTessils& effect)
{
    const auto taps = effect.getTapCount();
    ASSERT_TRUE (taps >= 2 && taps <= 128 && taps % 2 == 0);
}
} // namespace

TEST (TessilsHostileState, MutatedChunksAreRefusedOrLeaveAPlayableEffect)
{
    QuietTessils source;
    source.setCurrentProgram (1);
    source.setParameterValue (T::tapCountIndex, 0.7f);
    source.setParameterSyncOn (T::rangeIndex, true);
    source.savePreset (3, 1);
    const auto chunk = stateOf (source);
    const auto program = programOf (source);

    Random15 random (2024);
    const auto taken = readMutatedChunks<QuietTessils> (chunk, program, 120, random, checkTapCount);

    EXPECT_GT (taken, 60) << "values are repaired rather than refused";
}

TEST (TessilsHostileState, AnyOldFormatStateIsTakenAndLeavesAPlayableEffect)
{
    Random15 random (77);
    readRandomOldFormats<QuietTessils> (sizeof (TessilsOldBank), 5, 12, random, checkTapCount);
}
