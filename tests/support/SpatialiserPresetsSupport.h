#pragma once

#include <cstring>

#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "ChunkBytes.h"
#include "EffectTestSupport.h"
#include "effect/MyEffect.h"
#include "layouts/SpeakerLayout.h"
#include "trajectories/TrajectoryRecord.h"

/** Row values to set, in order. */
using RowValues = std::vector<std::pair<int, float>>;

/** A spatialiser on the blocks' clock, its player standing still at Speed
    0.5 (speedIndex −1 for one without a player), a seeded generator and two
    small layouts (slots 10 and 11, of 2 and 1 speakers) that any outputs
    can play; it counts the glides that crossed their middle. */
template <typename Effect, int speedIndex>
struct GlidingSpatialiser : ClockedEffect<Effect>
{
    GlidingSpatialiser()
    {
        this->getLayouts().makeDefaultLayout (10, 2);
        this->getLayouts().makeDefaultLayout (11, 1);
        if (speedIndex >= 0)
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

/** With the glide time 0: the target values go into preset 6 (or into
    program 1), the start values are set with agitation on (generator 1 at
    half its amplitude), then preset 6 is loaded and glided to its end (or
    program 1 is selected), for the rows that agitation holds to be checked. */
template <typename Gliding>
void loadWhileAgitating (Gliding& effect, bool program, const RowValues& target, const RowValues& start, int agitationIndex, int amplitudeIndex)
{
    effect.setParameterValue (MyEffect::interSpeedParameter, 0.0f);

    if (program)
    {
        effect.setCurrentProgram (1);
        effect.set (target);
        effect.setCurrentProgram (0);
    }
    else
    {
        effect.store (6, target);
    }

    effect.set (start);
    effect.set ({ { agitationIndex, 1.0f }, { amplitudeIndex, 0.5f } });

    if (program)
        effect.setCurrentProgram (1);
    else
        effect.savePreset (6, 0);

    effect.stepTo (1.0f);
}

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

/** The blocks of a chunk as written, walked from count to count; end is
    where the last one ends (the chunk's size when they fill it). */
inline size_t countBlocks (const Bytes& chunk, size_t& end)
{
    size_t blocks = 0;
    end = 0;

    while (end + 4 <= chunk.size())
    {
        end += 4 + (size_t) wordAt (chunk, end);
        ++blocks;
    }

    return blocks;
}

/** Each of the blocks whose data start at the offsets made one word short,
    the chunk shortened with it: every such state is refused. */
inline void expectEachBlockCutShortRefused (MyEffect& target, const Bytes& chunk, const std::vector<size_t>& at)
{
    for (size_t k = 0; k < at.size(); ++k)
    {
        auto cut = withWord (chunk, at[k] - 4, wordAt (chunk, at[k] - 4) - 4);
        cut.erase (cut.begin() + (std::ptrdiff_t) at[k], cut.begin() + (std::ptrdiff_t) at[k] + 4);
        EXPECT_FALSE (readState (target, cut)) << "block " << k;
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
