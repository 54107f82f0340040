#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ChunkBytes.h"
#include "EffectTestSupport.h"
#include "layouts/SpeakerLayout.h"
#include "trajectories/TrajectoryRecord.h"

/** Row values to set, in order. */
using RowValues = std::vector<std::pair<int, float>>;

/** A spatialiser on the blocks' clock, its player standing still at Speed
    0.5, a seeded generator and two small layouts (slots 10 and 11, of 2
    and 1 speakers) that any outputs can play; it counts the glides that
    crossed their middle. */
template <typename Effect, int speedIndex>
struct GlidingSpatialiser : ClockedEffect<Effect>
{
    GlidingSpatialiser()
    {
        this->getLayouts().makeDefaultLayout (10, 2);
        this->getLayouts().makeDefaultLayout (11, 1);
        this->setParameterValue (speedIndex, 0.5f);
        this->getRandom().setSeed (1234);
    }

    void set (const RowValues& values)
    {
        for (const auto& [index, value] : values)
            this->setParameterValue (index, value);
    }

    void store (int preset, const RowValues& values)
    {
        set (values);
        this->savePreset (preset, 1);
    }

    float value (int index) { return this->getParameterValue (index); }

    /** Glide steps until the glide has gone at least so far. */
    void stepTo (float progress)
    {
        for (int i = 0; i < 200 && this->getInterpolationProgress() < progress; ++i)
            this->step();
    }

    int glideCrossings = 0;

    void glideCrossedMidpoint (const uint8_t* from, const uint8_t* to) override
    {
        ++glideCrossings;
        Effect::glideCrossedMidpoint (from, to);
    }
};

/** A chunk with one word, or one float, replaced. */
inline Bytes withWord (Bytes chunk, size_t at, int32_t v)
{
    setWordAt (chunk, at, v);
    return chunk;
}

inline Bytes withFloat (Bytes chunk, size_t at, float v)
{
    int32_t w;
    std::memcpy (&w, &v, 4);
    return withWord (std::move (chunk), at, w);
}

/** Calls visit (offset, size) for each of the first count blocks after the
    bindings (bindingBytes) in a chunk as written. */
inline void forEachBlockAfterBindings (const Bytes& chunk, size_t bindingBytes, int count, const std::function<void (size_t, size_t)>& visit)
{
    auto at = 20 + (size_t) wordAt (chunk, 16) + 4 + bindingBytes;

    for (int k = 0; k < count; ++k)
    {
        const auto size = (size_t) wordAt (chunk, at);
        visit (at + 4, size);
        at += 4 + size;
    }
}

/** What a writer of the other byte order stores otherwise than word by
    word in a spatialiser's stores blocks, put back from the native chunk:
    the names, the closed byte of a trajectory and the speakers' names. */
inline void keepStoreBytesInOrder (const Bytes& native, Bytes& reversed, size_t at, size_t size)
{
    auto keep = [&] (size_t from, size_t count)
    { std::copy (native.begin() + (std::ptrdiff_t) from, native.begin() + (std::ptrdiff_t) (from + count), reversed.begin() + (std::ptrdiff_t) from); };

    if (size == 64)
        keep (at, 64);
    else if (size == sizeof (TrajectoryRecord))
        keep (at + 4, 4);
    else if (size == sizeof (SpeakerLayout))
        for (size_t s = 0; s < (size_t) SpeakerLayout::maxSpeakers; ++s)
            keep (at + 4 + s * sizeof (Speaker) + offsetof (Speaker, name), Speaker::nameBytes);
}

/** A trajectory of five points, closed, its third point an end. */
inline TrajectoryRecord fivePointTrajectory()
{
    TrajectoryRecord five {};
    five.count = 5;
    five.closed = 1;

    for (int i = 0; i < 5; ++i)
        five.points[i] = { 0.1f + 0.2f * (float) i, 0.9f - 0.15f * (float) i, 0.3f, i == 2 ? 1.0f : 0.0f };

    return five;
}

/** One block of 256 frames, the first two channels of the given ones at
    0.5: wherever a state put the sources, every sample is finite. */
inline void expectFiniteOutput (MyEffect& effect, int channels)
{
    juce::AudioBuffer<float> buffer (channels, 256);
    juce::MidiBuffer midi;

    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), c < 2 ? 0.5f : 0.0f, 256);

    effect.processBlock (buffer, midi);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (c, i))) << "channel " << c;
}

/** A chunk from outside, and what is wrong with it. */
struct RefusedChunk
{
    const char* name;
    Bytes chunk;
};

/** Each chunk is refused, and so is the good chunk with any of its blocks
    (the data at the offsets given) one word short; the target's state
    stays byte for byte as it was. */
inline void expectRefusedWithNothingChanged (MyEffect& target, const std::vector<RefusedChunk>& cases, const Bytes& good, const std::vector<size_t>& blocks)
{
    const auto before = stateOf (target);

    for (const auto& c : cases)
    {
        EXPECT_FALSE (readState (target, c.chunk)) << c.name;
        ASSERT_EQ (stateOf (target), before) << c.name;
    }

    for (size_t k = 0; k < blocks.size(); ++k)
    {
        auto cut = withWord (good, blocks[k] - 4, wordAt (good, blocks[k] - 4) - 4);
        cut.erase (cut.begin() + (std::ptrdiff_t) blocks[k], cut.begin() + (std::ptrdiff_t) blocks[k] + 4);
        EXPECT_FALSE (readState (target, cut)) << "block " << k;
    }

    ASSERT_EQ (stateOf (target), before);
}

/** A bank chunk, and whether it matches the current bank. */
struct ComparedBankChunk
{
    const char* name;
    Bytes chunk;
    bool same;
};

/** readBankChunk answers each case as given and changes nothing. */
inline void expectBankChunksCompared (MyEffect& effect, const std::vector<ComparedBankChunk>& cases)
{
    const auto before = stateOf (effect);

    for (const auto& c : cases)
    {
        auto copy = c.chunk;
        EXPECT_EQ (effect.readBankChunk (copy.data(), (int) copy.size()), c.same) << c.name;
        ASSERT_EQ (stateOf (effect), before) << c.name;
    }
}
