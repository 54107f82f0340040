//==============================================================================
// The sound blocks of state chunks from outside, built to break the
// sound-holding effect (the state chunk suite mutates the rest). The
// sanitised twin runs them under AddressSanitizer and UBSan: every chunk
// lies in a heap block of exactly its size.

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "GlaskorChunkSupport.h"
#include "PlayableAfterRead.h"

namespace
{
using G = Glaskor;
constexpr int length = Glaskor::baseCaptureLength;

/** A source with a held sound whose voices have moved. */
Bytes heldState (int inputs = 2)
{
    QuietGlaskor source;
    source.setParameterValue (G::loopsIndex, 0.1f);
    SignalFeed feed;
    holdAWholeCapture (source, feed, inputs);
    return stateOf (source);
}

/** What the sound-holding effect checks besides the shared rules: every
    voice position a voice can reach. */
void checkPositions (QuietGlaskor& effect)
{
    for (int v = 0; v < 128; ++v)
    {
        const auto p = effect.getEngine().getVoicePosition (v);
        ASSERT_TRUE (std::isfinite (p) && p >= 0.0 && p < 3.0 * length) << "voice " << v;
    }
}
} // namespace

// The sound blocks taken by their sizes: a sound of another length does not
// come back, every other size refuses the chunk; values that a voice could
// never reach are repaired.
TEST (GlaskorHostileState, SoundBlocksAreTakenBySizeAndRepaired)
{
    const auto chunk = heldState();
    const auto blocks = blocksOf (chunk);
    ASSERT_EQ (blocks.size(), 11u);
    const auto& leftIndex = blocks[4];
    const auto& leftSamples = blocks[5];
    const auto& positions = blocks[9];

    auto withWord = [&] (size_t at, uint32_t word)
    {
        auto c = chunk;
        setWordAt (c, at, (int32_t) word);
        return c;
    };

    auto withDouble = [&] (size_t at, double value)
    {
        auto c = chunk;
        std::memcpy (c.data() + at, &value, sizeof (value));
        return c;
    };

    auto withoutBytes = [&] (size_t at, size_t count, size_t countAt, size_t newCount)
    {
        auto c = chunk;
        c.erase (c.begin() + (std::ptrdiff_t) at, c.begin() + (std::ptrdiff_t) (at + count));
        setWordAt (c, countAt, (int32_t) newCount);
        return c;
    };

    auto withoutBlock = [&] (const ChunkBlock& block)
    {
        auto c = chunk;
        c.erase (c.begin() + (std::ptrdiff_t) block.countAt, c.begin() + (std::ptrdiff_t) (block.dataAt + block.size));
        return c;
    };

    const struct
    {
        const char* what;
        Bytes stored;
        bool read;
        int writeIndex; // expected, -1 for any
        size_t silencedAt = 0; // a sample that must come back as silence
    } cases[] = {
        { "a negative write index", withWord (leftIndex.dataAt, (uint32_t) -5), true, 0 },
        { "a write index past the end", withWord (leftIndex.dataAt, (uint32_t) length + 3), true, 0 },
        { "a sample that is not a number", withWord (leftSamples.dataAt + 400, 0x7fc00000u), true, -1, leftSamples.dataAt + 400 },
        { "an infinite sample", withWord (leftSamples.dataAt + 400, 0xff800000u), true, -1, leftSamples.dataAt + 400 },
        { "a sample of 1e30", withWord (leftSamples.dataAt + 400, 0x7149f2cau), true, -1, leftSamples.dataAt + 400 },
        { "a huge position", withDouble (positions.dataAt + 8, 1.0e300), true, -1 },
        { "a position that is not a number", withDouble (positions.dataAt + 16, std::numeric_limits<double>::quiet_NaN()), true, -1 },
        { "a negative position", withDouble (positions.dataAt, -3.0), true, -1 },
        { "a sample block of another length: the sound does not come back", withoutBytes (leftSamples.dataAt, 4, leftSamples.countAt, 4 * (length - 1)), true, -1 },
        { "a write index of two bytes", withoutBytes (leftIndex.dataAt, 2, leftIndex.countAt, 2), false, -1 },
        { "a sample block running past the end", withWord (blocks[8].countAt, 0x7fffffffu), false, -1 },
        { "a huge count on the positions", withWord (positions.countAt, 0x80000000u), false, -1 },
        { "no positions", withoutBlock (positions), true, -1 },
    };

    Random15 random (7);

    for (const auto& c : cases)
    {
        QuietGlaskor target;
        const auto before = stateOf (target);
        const auto read = readState (target, c.stored);
        EXPECT_EQ (read, c.read) << c.what;

        if (! read)
        {
            EXPECT_TRUE (stateOf (target) == before) << c.what << ": a refused chunk changes nothing";
            continue;
        }

        if (c.silencedAt > 0)
        {
            // Held sounds follow the input's rule: beyond it is silence.
            EXPECT_EQ (wordAt (stateOf (target), c.silencedAt), 0) << c.what;
        }

        expectPlayable<QuietGlaskor> (target, random, c.what, checkPositions);

        if (c.writeIndex >= 0)
        {
            EXPECT_EQ (target.getEngine().getWriteIndex(), c.writeIndex) << c.what;
        }
    }

    // The chunk cut anywhere: refused, or taken without what was cut.
    for (const auto cut : { blocks[3].countAt, blocks[5].dataAt + 1000, blocks[8].countAt + 2, positions.dataAt + 512, blocks[10].countAt + 3 })
    {
        auto c = chunk;
        c.resize (cut);
        QuietGlaskor target;

        if (readState (target, c))
            expectPlayable<QuietGlaskor> (target, random, "a cut chunk", checkPositions);
    }
}

// A mono instance keeps one capture channel of a stereo chunk and takes the
// voice positions from their own block.
TEST (GlaskorHostileState, AMonoInstanceTakesThePositionsBlock)
{
    QuietGlaskor source;
    SignalFeed feed;
    holdAWholeCapture (source, feed, 2, 40);
    const auto chunk = stateOf (source);

    QuietGlaskor mono;
    mono.setPlayConfigDetails (1, 2, 44100.0, 512);
    mono.prepareToPlay (44100.0, 512);
    ASSERT_TRUE (readState (mono, chunk));

    juce::AudioBuffer<float> buffer (2, 1);
    buffer.clear();
    juce::MidiBuffer midi;
    mono.processBlock (buffer, midi);

    // One sample on: each voice one step past the position it was saved at.
    for (int v = 0; v < 6; ++v)
        EXPECT_NEAR (mono.getEngine().getVoicePosition (v), source.getEngine().getVoicePosition (v), 5.0) << "voice " << v;

    EXPECT_GT (source.getEngine().getVoicePosition (0), 1000.0);
}
