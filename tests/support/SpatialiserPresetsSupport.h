#pragma once

#include <cmath>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ChunkBytes.h"
#include "EffectTestSupport.h"
#include "effect/MyEffect.h"
#include "layouts/LayoutStore.h"
#include "layouts/SpeakerLayout.h"
#include "trajectories/TrajectoryRecord.h"

/** Row values to set, in order. */
using RowValues = std::vector<std::pair<int, float>>;

/** What the presets' cases drive of a spatialiser on the blocks' clock,
    whichever it is (GlidingSpatialiser). */
struct GlidingDriver
{
    virtual ~GlidingDriver() = default;

    virtual MyEffect& effect() noexcept = 0;
    virtual LayoutStore& layouts() noexcept = 0;

    /** The player's edit mode; 0 for a spatialiser without a player. */
    virtual int playerEditMode() = 0;

    /** Whole ticks of silence, and one glide step (ClockedEffect). */
    virtual void advance (int ticks) = 0;
    virtual void step() = 0;

    void set (const RowValues& values)
    {
        for (const auto& [index, value] : values)
            effect().setParameterValue (index, value);
    }

    void store (int preset, const RowValues& values)
    {
        set (values);
        effect().savePreset (preset, 1);
    }

    float value (int index) { return effect().getParameterValue (index); }

    /** Glide steps until the glide has gone at least so far. */
    void stepTo (float progress)
    {
        for (int i = 0; i < 200 && effect().getInterpolationProgress() < progress; ++i)
            step();
    }

    /** The glides that crossed their middle. */
    int glideCrossings = 0;
};

/** A spatialiser on the blocks' clock, its player standing still at Speed
    0.5 (speedIndex −1 for one without a player), a seeded generator and two
    small layouts (slots 10 and 11, of 2 and 1 speakers) that any outputs
    can play; it counts the glides that crossed their middle. */
template <typename Effect, int speedIndex>
struct GlidingSpatialiser : ClockedEffect<Effect>, GlidingDriver
{
    GlidingSpatialiser()
    {
        this->getLayouts().makeDefaultLayout (10, 2);
        this->getLayouts().makeDefaultLayout (11, 1);
        if (speedIndex >= 0)
            this->setParameterValue (speedIndex, 0.5f);

        this->getRandom().setSeed (1234);
    }

    // The effect's own members of these names (its glide records among them) stay hidden.
    using GlidingDriver::glideCrossings;
    using GlidingDriver::set;
    using GlidingDriver::stepTo;
    using GlidingDriver::store;
    using GlidingDriver::value;

    MyEffect& effect() noexcept override { return *this; }
    LayoutStore& layouts() noexcept override { return this->getLayouts(); }

    int playerEditMode() override
    {
        if constexpr (hasPlayer<Effect> (0))
            return this->getTrajectories().getEditMode();
        else
            return 0;
    }

    void advance (int ticks) override { ClockedEffect<Effect>::advance (ticks); }
    void step() override { ClockedEffect<Effect>::step(); }

    void glideCrossedMidpoint (const uint8_t* from, const uint8_t* to) override
    {
        ++glideCrossings;
        Effect::glideCrossedMidpoint (from, to);
    }

private:
    template <typename E>
    static constexpr auto hasPlayer (int) -> decltype (std::declval<E&>().getTrajectories(), bool())
    {
        return true;
    }

    template <typename E>
    static constexpr bool hasPlayer (...)
    {
        return false;
    }
};

/** With the glide time 0: the target values go into preset 6 (or into
    program 1), the start values are set with agitation on (generator 1 at
    half its amplitude), then preset 6 is loaded and glided to its end (or
    program 1 is selected), for the rows that agitation holds to be checked. */
inline void loadWhileAgitating (GlidingDriver& driver, bool program, const RowValues& target, const RowValues& start, int agitationIndex, int amplitudeIndex)
{
    auto& effect = driver.effect();
    effect.setParameterValue (MyEffect::interSpeedParameter, 0.0f);

    if (program)
    {
        effect.setCurrentProgram (1);
        driver.set (target);
        effect.setCurrentProgram (0);
    }
    else
    {
        driver.store (6, target);
    }

    driver.set (start);
    driver.set ({ { agitationIndex, 1.0f }, { amplitudeIndex, 0.5f } });

    if (program)
        effect.setCurrentProgram (1);
    else
        effect.savePreset (6, 0);

    driver.stepTo (1.0f);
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
