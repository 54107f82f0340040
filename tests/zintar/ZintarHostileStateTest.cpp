// State chunks of the comb bank from outside, built to break it. The
// suite's sanitised twin runs them under AddressSanitizer and UBSan: every
// chunk lies in a heap block of exactly its size.

#include <gtest/gtest.h>

#include <cmath>

#include "PlayableAfterRead.h"
#include "ZintarTestSupport.h"

namespace
{
using Z = Zintar;

/** Besides values in range: delays inside the lines and finite loop gains
    and coefficients. */
void expectCombsInRange (QuietZintar& effect)
{
    const auto& engine = effect.getEngine();

    for (int k = 0; k < Z::numCombs; ++k)
    {
        const auto d = engine.getDelayTarget (k);
        ASSERT_TRUE (d >= 1.0f && d <= (float) engine.getLineLength()) << "delay " << d;
        ASSERT_TRUE (std::isfinite (engine.getFeedback (k)) && std::isfinite (engine.getLowPassCoefficient (k)));
    }
}
} // namespace

TEST (ZintarHostileState, MutatedChunksAreRefusedOrLeaveAPlayableEffect)
{
    QuietZintar source;
    source.setCurrentProgram (1);
    source.setParameterValue (Z::frequency1Index + 1, 0.7f);
    source.setParameterSyncOn (Z::agitation1SpeedIndex, true);
    source.savePreset (3, 1);

    Random15 random (2024);
    const auto taken = readMutatedChunks<QuietZintar> (stateOf (source), programOf (source), 60, random, expectCombsInRange);
    EXPECT_GT (taken, 30) << "values are repaired rather than refused";
}

TEST (ZintarHostileState, AnyOldFormatStateIsTakenAndLeavesAPlayableEffect)
{
    Random15 random (77);
    readRandomOldFormats<QuietZintar> (sizeof (ZintarOldBank), Z::numBanks, 8, random, expectCombsInRange);
}
