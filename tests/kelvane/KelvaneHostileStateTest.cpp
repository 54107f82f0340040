// State chunks of the resonant filter bank from outside, built to break it.
// This file runs under AddressSanitizer and UndefinedBehaviorSanitizer: every
// chunk lies in a heap block of exactly its size.

#include <cmath>
#include <gtest/gtest.h>

#include "HostileChunks.h"
#include "KelvaneTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
using K = Kelvane;

/** A state taken from outside must leave a playable effect: values finite and
    in range, a legal filter count, finite output, working presets, and a
    state that reads back as it was written. */
void expectPlayable (QuietKelvane& effect, Random15& random, const char* what)
{
    for (int i = 0; i < K::numParameters; ++i)
    {
        const auto v = effect.getParameterValue (i);
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << what << ": " << effect.getParameterDisplayName (i) << " " << v;
    }

    const auto count = effect.getEngine().getFilterCount();
    ASSERT_TRUE (count >= 2 && count <= 64 && count % 2 == 0) << what;

    effect.setParameterValue (K::superSliderIndex, randomUnit (random));
    effect.savePreset (random.next() % 16, 0);
    effect.savePreset (14 + random.next() % 2, 3);
    effect.redrawRandomFactors();

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 2; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, randomCentred (random));

        effect.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << what;
    }

    effect.finishInterpolation();
    const auto written = stateOf (effect);
    QuietKelvane again;
    ASSERT_TRUE (readState (again, written)) << what;
    ASSERT_EQ (stateOf (again), written) << what << ": a repaired state is stable";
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
    int taken = 0;

    for (int round = 0; round < 120; ++round)
    {
        auto c = (round % 3 == 2) ? program : chunk;
        mutateChunk (c, random);

        QuietKelvane target;
        const auto read = (round % 3 == 2) ? readProgram (target, c) : readState (target, c);

        if (read)
        {
            ++taken;
            expectPlayable (target, random, "mutated chunk");
        }
    }

    EXPECT_GT (taken, 60) << "values are repaired rather than refused";
}

TEST (KelvaneHostileState, AnyOldestFormatStateIsTakenAndLeavesAPlayableEffect)
{
    Random15 random (77);

    for (int round = 0; round < 12; ++round)
    {
        QuietKelvane target;
        const auto wholeState = round % 2 == 0;
        Bytes state (wholeState ? 5 * sizeof (KelvaneOldBank) : sizeof (KelvaneOldBank));

        for (size_t w = 0; w + 4 <= state.size(); w += 4)
            setWordAt (state, w, (int32_t) hostileWord (random));

        ASSERT_TRUE (wholeState ? readState (target, state) : readProgram (target, state));
        expectPlayable (target, random, wholeState ? "old state" : "old program");
    }
}
