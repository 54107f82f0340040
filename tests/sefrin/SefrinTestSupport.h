#pragma once

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "Sefrin.h"
#include "SefrinFactoryCurves.h"
#include "SefrinMono.h"
#include "values/ValueHelpers.h"

/*  Helpers for the tests of the equaliser's two effects. */

using QuietSefrin = QuietEffect<Sefrin>;
using ClockedSefrin = ClockedEffect<Sefrin>;

/** The tests run at the process-wide rate of 44.1 kHz. */
struct SefrinAt44100
{
    SefrinAt44100() { setGlobalSampleRate (44100); }
    ~SefrinAt44100() { setGlobalSampleRate (44100); }
};

/** The band value of a text's decibels. */
inline float bandValueOf (const char* decibels)
{
    return SefrinParams::textToBandGain (decibels);
}

using QuietSefrinMono = QuietEffect<SefrinMono>;
using ClockedSefrinMono = ClockedEffect<SefrinMono>;

/** An effect prepared at the rate in blocks of the given size, mono or stereo in and out. */
inline void prepare (MyEffect& effect, double rate, int channels, int block)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    ASSERT_TRUE (effect.setBusesLayout ({ { set }, { set } }));
    effect.setRateAndBufferSizeDetails (rate, block);
    effect.prepareToPlay (rate, block);
}

/** The signal through the effect's processBlock in blocks of the given size. */
inline juce::AudioBuffer<float> render (MyEffect& effect, const juce::AudioBuffer<float>& input, int block, bool bypassed = false)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int at = 0; at < input.getNumSamples(); at += block)
    {
        const auto n = juce::jmin (block, input.getNumSamples() - at);
        juce::AudioBuffer<float> part (output.getArrayOfWritePointers(), output.getNumChannels(), at, n);

        if (bypassed)
            effect.processBlockBypassed (part, midi);
        else
            effect.processBlock (part, midi);
    }

    return output;
}

/** The 31 band values of factory preset k. */
inline std::vector<float> curve (int preset)
{
    std::vector<float> values;

    for (int j = 0; j < SefrinParams::numBands; ++j)
        values.push_back (SefrinFactoryCurves::bandValue (preset, j));

    return values;
}

/** readBankChunk against the effect's current program: the same sound is
    its own program and an old bank (oldBank) of its values, whatever the
    glide time at interSpeedAt; another value at any offset of the bank in
    soundAt, another code or a short bank block is not. Reading changes
    nothing. */
inline void expectBankChunksComparedBySound (MyEffect& effect, const std::vector<size_t>& soundAt, size_t interSpeedAt, const Bytes& oldBank)
{
    constexpr size_t banksAt = 20; // the header block, then the bank block's count
    const auto program = programOf (effect);
    const auto before = stateOf (effect);

    const auto withFloat = [&] (size_t offset, float value)
    {
        auto c = program;
        float old;
        std::memcpy (&old, c.data() + banksAt + offset, 4);
        value = old == value ? value + 0.1f : value;
        std::memcpy (c.data() + banksAt + offset, &value, 4);
        return c;
    };

    const auto readsAsSame = [&effect] (Bytes chunk)
    { return effect.readBankChunk (chunk.data(), (int) chunk.size()); };

    EXPECT_TRUE (readsAsSame (program)) << "the current bank";
    EXPECT_TRUE (readsAsSame (withFloat (interSpeedAt, 0.9f))) << "another glide time, which is not compared";
    EXPECT_TRUE (readsAsSame (oldBank)) << "an old bank of the same sound";

    for (const auto offset : soundAt)
        EXPECT_FALSE (readsAsSame (withFloat (offset, 0.1f))) << "another value at " << offset;

    auto otherCode = program;
    setWordAt (otherCode, 8, fourCharCode ("TrLm"));
    EXPECT_FALSE (readsAsSame (otherCode)) << "another code";
    EXPECT_FALSE (readsAsSame (Bytes (program.begin(), program.begin() + 100))) << "a short bank block";

    EXPECT_EQ (stateOf (effect), before) << "reading a bank chunk changes nothing";
}
