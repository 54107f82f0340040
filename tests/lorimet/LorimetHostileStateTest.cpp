// State chunks of the band-pass filter from outside, built to break it. The
// suite's sanitised twin runs these under AddressSanitizer and UBSan: every
// chunk lies in a heap block of exactly its size.

#include <gtest/gtest.h>

#include "LorimetTestSupport.h"
#include "PlayableAfterRead.h"

namespace
{
using L = Lorimet;

// Beyond the framework's checks: the filter indices stay inside the tables.
void indicesInTables (QuietLorimet& effect)
{
    for (int c = 0; c < 2; ++c)
        for (const auto index : { effect.getFilterPath().getHighIndexTarget (c), effect.getFilterPath().getLowIndexTarget (c) })
            ASSERT_TRUE (index >= 3.0f && index <= 511.0f);
}
} // namespace

TEST (LorimetHostileState, MutatedChunksAreRefusedOrLeaveAPlayableEffect)
{
    const At44100 rate;
    QuietLorimet source;
    source.setCurrentProgram (1);
    source.setParameterValue (L::rPassRejectIndex, 1.0f);
    source.setParameterSyncOn (L::interSpeedIndex, true);
    source.savePreset (3, 1);

    Random15 random (2024);
    const auto taken = readMutatedChunks<QuietLorimet> (stateOf (source), programOf (source), 120, random, indicesInTables);
    EXPECT_GT (taken, 60) << "values are repaired rather than refused";

    // A bank chunk from outside is only compared.
    for (int round = 0; round < 40; ++round)
    {
        auto c = programOf (source);
        mutateChunk (c, random);
        source.readBankChunk (c.empty() ? nullptr : c.data(), (int) c.size());
    }
}

TEST (LorimetHostileState, AnyOldFormatStateIsTakenAndLeavesAPlayableEffect)
{
    const At44100 rate;
    Random15 random (77);

    for (int round = 0; round < 12; ++round)
    {
        QuietLorimet target;
        const auto wholeState = round % 2 == 0;
        const auto state = randomBytes (random, wholeState ? 5 * sizeof (LorimetOldBank) : sizeof (LorimetOldBank));

        ASSERT_TRUE (wholeState ? readState (target, state) : readProgram (target, state));
        expectPlayable<QuietLorimet> (target, random, wholeState ? "old state" : "old program", indicesInTables);
    }
}
