// State chunks of the multi-tap delay from outside, built to break it. The
// suite's sanitised twin runs them under AddressSanitizer and UBSan: every
// chunk lies in a heap block of exactly its size.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "TessilsTestSupport.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"
#include "values/ValueHelpers.h"

namespace
{
using T = Tessils;

/** What a hostile word may become: the values that break arithmetic. */
uint32_t hostileWord (Random15& random)
{
    const uint32_t words[] = { 0x7fc00000u, 0x7f800000u, 0xff800000u, 0x7f7fffffu, 0x80000000u, 0x7fffffffu, 0xffffffffu, 0x00000001u, 0x4b000000u, 0xbf800000u };
    const auto pick = random.next() % 12;

    if (pick < 10)
        return words[pick];

    return ((uint32_t) random.next() << 17) ^ ((uint32_t) random.next() << 2) ^ (uint32_t) random.next();
}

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
        const auto words = 1 + random.next() % 40;

        // Most rounds hit values only; some the header and the block counts,
        // some cut the chunk short.
        for (int w = 0; w < words; ++w)
            setWordAt (c, 20 + 4 * (size_t) (random.next() % (int) ((c.size() - 20) / 4)), (int32_t) hostileWord (random));

        if (random.next() % 8 == 0)
            setWordAt (c, 4 * (size_t) (random.next() % 5), (int32_t) hostileWord (random));

        if (random.next() % 8 == 0)
            c.resize ((size_t) (random.next() % (int) c.size()));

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
