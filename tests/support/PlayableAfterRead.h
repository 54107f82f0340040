#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "HostileChunks.h"
#include "dsp/SignalHelpers.h"

/*  What every effect's state from outside must leave behind, for the tests
    of hostile chunks (run under the sanitizers by the suites' twins).
    Fresh instances come from the factory where one is given (an effect
    known as MyEffect), else from Fresh's constructor.
*/

template <typename Fresh>
using FreshMaker = std::function<std::unique_ptr<Fresh>()>;

template <typename Fresh>
std::unique_ptr<Fresh> makeFresh (const FreshMaker<Fresh>& maker)
{
    if (maker)
        return maker();

    if constexpr (std::is_default_constructible_v<Fresh>)
        return std::make_unique<Fresh>();
    else
        return nullptr;
}

/** A state taken from outside must leave a playable effect: values finite and
    in range, what the effect checks of its own (check), working presets,
    finite output, and a state that reads back as it was written. Fresh is
    the effect with a quiet constructor. */
template <typename Fresh>
void expectPlayable (Fresh& effect, Random15& random, const char* what, const std::function<void (Fresh&)>& check = {}, const FreshMaker<Fresh>& maker = {})
{
    for (int i = 0; i < effect.getParameterCount(); ++i)
    {
        const auto v = effect.getParameterValue (i);
        ASSERT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << what << ": " << effect.getParameterDisplayName (i) << " " << v;
    }

    if (check)
        check (effect);

    effect.setParameterValue (MyEffect::superSliderParameter, randomUnit (random));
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
    auto again = makeFresh (maker);
    ASSERT_TRUE (readState (*again, written)) << what;
    ASSERT_EQ (stateOf (*again), written) << what << ": a repaired state is stable";
}

/** Mutated copies (mutateChunk) of a whole state and, every third round, of
    a program chunk, each read into a fresh effect: refused, or leaving it
    playable. The mutations may keep to the chunks' first mutatedBytes.
    Returns how many were taken. */
template <typename Fresh>
int readMutatedChunks (const Bytes& state, const Bytes& program, int rounds, Random15& random, const std::function<void (Fresh&)>& check = {}, const FreshMaker<Fresh>& maker = {}, size_t mutatedBytes = 0)
{
    int taken = 0;

    for (int round = 0; round < rounds && ! testing::Test::HasFatalFailure(); ++round)
    {
        const auto programRound = round % 3 == 2;
        auto c = programRound ? program : state;
        mutateChunk (c, random, mutatedBytes);

        auto target = makeFresh (maker);

        if (programRound ? readProgram (*target, c) : readState (*target, c))
        {
            ++taken;
            expectPlayable (*target, random, "mutated chunk", check, maker);
        }
    }

    return taken;
}

/** Random bytes of the old headerless format's exact sizes (numBanks old
    banks as a state, one as a program, each followed by restSize bytes of
    what the format held after its banks), made plausible where an effect
    refuses what no writer of the format stored (plausible, given the bytes
    and their bank count), are always taken and leave a playable effect. */
template <typename Fresh>
void readRandomOldFormats (size_t oldBankSize, int numBanks, int rounds, Random15& random, const std::function<void (Fresh&)>& check = {}, const FreshMaker<Fresh>& maker = {}, size_t restSize = 0, const std::function<void (Bytes&, size_t)>& plausible = {})
{
    for (int round = 0; round < rounds && ! testing::Test::HasFatalFailure(); ++round)
    {
        auto target = makeFresh (maker);
        const auto wholeState = round % 2 == 0;
        auto state = randomBytes (random, (wholeState ? (size_t) numBanks * oldBankSize : oldBankSize) + restSize);

        if (plausible)
            plausible (state, wholeState ? (size_t) numBanks : 1);

        ASSERT_TRUE (wholeState ? readState (*target, state) : readProgram (*target, state));
        expectPlayable (*target, random, wholeState ? "old state" : "old program", check, maker);
    }
}
