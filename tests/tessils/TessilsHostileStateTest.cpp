// State chunks of the multi-tap delay from outside, built to break it. The
// suite's sanitised twin runs them under AddressSanitizer and UBSan: every
// chunk lies in a heap block of exactly its size.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "HostileChunks.h"
#include "TessilsTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "values/ValueHelpers.h"

namespace
{
using T = Tessils;

Bytes randomBytes (Random15& random, size_t size)
{
    Bytes bytes (size);

    for (auto& b : bytes)
        b = (uint8_t) random.next();

    return bytes;
}

/** A state taken from outside must leave a playable effect: values finite and
    in range, a legal tap count, finite output, working presets, and a state
    that reads back as it was written. */
void expectPlayable (QuietTessils& effect, Random15& random, const char* what)
{
    for (int i = 0; i < T::numParameters; ++i)
    {
        const auto v = effect.getParameterValue (i);
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << what << ": " << effect.getParameterDisplayName (i) << " " << v;
    }

    const auto taps = effect.getTapCount();
    ASSERT_TRUE (taps >= 2 && taps <= 128 && taps % 2 == 0) << what;

    effect.setParameterValue (T::superSliderIndex, randomUnit (random));
    effect.savePreset (random.next() % 16, 0);
    effect.savePreset (14 + random.next() % 2, 3);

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
    QuietTessils again;
    ASSERT_TRUE (readState (again, written)) << what;
    ASSERT_EQ (stateOf (again), written) << what << ": a repaired state is stable";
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
    int taken = 0;

    for (int round = 0; round < 120; ++round)
    {
        auto c = (round % 3 == 2) ? program : chunk;
        mutateChunk (c, random);

        QuietTessils target;
        const auto read = (round % 3 == 2) ? readProgram (target, c) : readState (target, c);

        if (read)
        {
            ++taken;
            expectPlayable (target, random, "mutated chunk");
        }
    }

    EXPECT_GT (taken, 60) << "values are repaired rather than refused";
}

TEST (TessilsHostileState, AnyOldFormatStateIsTakenAndLeavesAPlayableEffect)
{
    Random15 random (77);

    for (int round = 0; round < 12; ++round)
    {
        QuietTessils target;
        const auto wholeState = round % 2 == 0;
        const auto state = randomBytes (random, wholeState ? 5 * sizeof (TessilsOldBank) : sizeof (TessilsOldBank));

        ASSERT_TRUE (wholeState ? readState (target, state) : readProgram (target, state));
        expectPlayable (target, random, wholeState ? "old state" : "old program");
    }
}
