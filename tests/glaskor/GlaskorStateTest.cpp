#include <cstddef>
#include <gtest/gtest.h>

#include "GlaskorChunkSupport.h"
#include "StateChunkSuite.h"
#include "state/ChunkHeader.h"

namespace
{
using G = Glaskor;
constexpr int length = Glaskor::baseCaptureLength;

// Whole state, stereo, at 44.1 kHz: header, five banks, the bindings, two
// capture channels of three blocks each, the voice positions, and the
// framework's current-bank block.
const std::vector<size_t> stereoBlockSizes = { 12, 5 * sizeof (GlaskorPresetBank), 40 * 20, 1, 4, 4 * length, 1, 4, 4 * length, 1024, 8 };

// Per capture channel a hold flag, a write index and the samples, then the
// voice positions; each block with its count.
constexpr size_t stereoSoundBytes = 2 * (5 + 8 + 4 + 4 * (size_t) length) + 4 + 1024;

/** A state of its own in every part of the chunk: a held sound with moving
    voices, values and a synchronised speed on the current bank, a stored
    preset. */
void giveDistinctState (MyEffect& effect, int inputs = 2)
{
    effect.setPlayConfigDetails (inputs, 2, 44100.0, 512);
    effect.prepareToPlay (44100.0, 512);
    effect.setParameterValue (G::pitchIndex, 0.5f);
    effect.setParameterValue (G::loopsIndex, 0.2f);
    effect.setParameterValue (G::agitation3SpeedIndex, 0.6f);
    effect.setParameterSyncOn (G::agitation3SpeedIndex, true);
    effect.setParameterValue (G::centerAgitIndex, 5.0f / 7.0f);
    effect.savePreset (9, 1);
    *effect.getMidiBinding (G::gainIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };

    SignalFeed feed;
    feed.run (effect, 1030, inputs);
    effect.setParameterValue (G::freezeIndex, 1.0f);
    feed.run (effect, 30, inputs);
}

/** What the sound-holding effect checks besides the shared rules: every
    voice position a voice can reach. */
void checkPositions (MyEffect& effect)
{
    auto& engine = static_cast<Glaskor&> (effect).getEngine();

    for (int v = 0; v < 128; ++v)
    {
        const auto p = engine.getVoicePosition (v);
        ASSERT_TRUE (std::isfinite (p) && p >= 0.0 && p < 3.0 * length) << "voice " << v;
    }
}

StateChunkFacts glaskorStateFacts()
{
    StateChunkFacts f;
    f.name = "Glaskor";
    f.make = []
    { return std::make_unique<QuietGlaskor>(); };
    f.bankSize = sizeof (GlaskorPresetBank);
    f.code = fourCharCode ("TGls");
    f.extraBytes = stereoSoundBytes;
    f.stateSize = 20 + 5 * sizeof (GlaskorPresetBank) + 4 + 40 * 20 + stereoSoundBytes + 12;
    f.programSize = 20 + sizeof (GlaskorPresetBank) + 4 + 40 * 20 + stereoSoundBytes;
    f.reportedProgramSize = f.programSize;
    f.reverseBank = reverseBank;

    f.reverseExtraBlocks = reversePositionDoubles;
    f.giveDistinctState = [] (MyEffect& effect)
    { giveDistinctState (effect); };
    f.syncedRow = G::agitation3SpeedIndex;

    // Its older codes are read in either chunk; version 102 is upgraded.
    f.headers = {
        { "TGls", 102, true, true, true },
        { "TrGl", 103, true, true, false },
        { "Gkor", 103, true, true, false },
        { "TrTs", 103, false, false, false },
        { "TGlx", 103, false, false, false },
        { "TGls", 101, false, false, false },
    };

    // The first format: its legacy banks, then per capture channel a hold
    // flag, a write index and the samples, without block counts.
    f.oldBankSize = sizeof (GlaskorLegacyBank);
    f.oldFormatRestSize = 2 * (5 + 4 * (size_t) length);
    f.checkPlayable = checkPositions;
    f.giveHostileSource = [] (MyEffect& effect)
    {
        effect.setParameterValue (G::loopsIndex, 0.1f);
        SignalFeed feed;
        holdAWholeCapture (effect, feed);
    };

    // Mutations keep to the header, the banks and the bindings: the sound
    // blocks have tests of their own.
    f.hostile = { 2024, 40, 25, 77, 4, 20 + 4 * 21465 };
    f.scenario = { 0xa48b222e9dd82afeull, 0x5f10859ef4463552ull, 0x7ea0563109966dcaull, 0x8b89e5c0e120a1baull };
    return f;
}

/** Where two chunks first differ, for the messages. */
size_t firstDifference (const Bytes& a, const Bytes& b)
{
    const auto n = std::min (a.size(), b.size());
    return (size_t) (std::mismatch (a.begin(), a.begin() + (std::ptrdiff_t) n, b.begin()).first - a.begin());
}

std::vector<size_t> blockSizesOf (const Bytes& chunk)
{
    std::vector<size_t> sizes;

    for (const auto& b : blocksOf (chunk))
        sizes.push_back (b.size);

    return sizes;
}

/** The output over the first blocks of silence on a prepared effect: a new
    instance's gain and mix glide in from 0 over some thousand samples. */
float heardAfterSilence (Glaskor& effect)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    float level = 0.0f;

    for (int b = 0; b < 8; ++b)
    {
        buffer.clear();
        effect.processBlock (buffer, midi);
        level = std::max (level, peakOf (buffer, 0));
    }

    return level;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Glaskor, StateChunkSuite, testing::Values (glaskorStateFacts()), StateChunkFacts::nameOf);

// A read state holds its sound at once, in either byte order: no fade-in,
// the write position as saved.
TEST (GlaskorState, AReadStateHoldsItsSoundAtOnce)
{
    QuietGlaskor source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);
    EXPECT_EQ (blockSizesOf (chunk), stereoBlockSizes);

    const auto blocks = blocksOf (chunk);
    EXPECT_EQ (chunk[blocks[3].dataAt], 1); // held
    EXPECT_EQ (wordAt (chunk, blocks[4].dataAt), source.getEngine().getWriteIndex());

    for (const auto& [what, stored] : { std::pair { "native", chunk }, std::pair { "reversed", reversedChunk (chunk) } })
    {
        QuietGlaskor target;
        ASSERT_TRUE (readState (target, stored)) << what;
        EXPECT_TRUE (target.isFrozen()) << what;

        target.setPlayConfigDetails (2, 2, 44100.0, 512);
        target.prepareToPlay (44100.0, 512);
        juce::AudioBuffer<float> first (2, 16);
        first.clear();
        juce::MidiBuffer midi;
        target.processBlock (first, midi);
        EXPECT_TRUE (target.getEngine().isHolding() && ! target.getEngine().isHoldPending()) << what << ": no fade-in";
        EXPECT_GT (heardAfterSilence (target), 0.01f) << what;
        EXPECT_TRUE (target.getEngine().isHolding()) << what;
        EXPECT_EQ (target.getEngine().getWriteIndex(), source.getEngine().getWriteIndex()) << what;
    }
}

TEST (GlaskorState, AProgramChunkHoldsOneBankAndTheSound)
{
    QuietGlaskor source;
    giveDistinctState (source);
    const auto program = programOf (source);
    EXPECT_EQ ((int) program.size(), source.getProgramChunkSize());
    EXPECT_EQ (program.size(), 18898u + 8u * length);

    QuietGlaskor target;
    target.setCurrentProgram (4);
    ASSERT_TRUE (readProgram (target, program));
    EXPECT_EQ (target.getCurrentProgram(), 4);
    EXPECT_NEAR (target.getParameterValue (G::pitchIndex), 0.5f, 1.0e-6f);
    EXPECT_TRUE (target.isFrozen());

    // A mono instance writes and takes one capture channel.
    QuietGlaskor mono;
    giveDistinctState (mono, 1);
    const auto monoProgram = programOf (mono);
    EXPECT_EQ (monoProgram.size(), 18881u + 4u * length);
    EXPECT_EQ ((int) monoProgram.size(), mono.getProgramChunkSize());

    QuietGlaskor monoTarget;
    monoTarget.setPlayConfigDetails (1, 2, 44100.0, 512);
    monoTarget.prepareToPlay (44100.0, 512);
    ASSERT_TRUE (readProgram (monoTarget, program)); // a stereo sound, left channel taken
    EXPECT_EQ (programOf (monoTarget).size(), monoProgram.size());
    EXPECT_GT (heardAfterSilence (monoTarget), 0.01f);
}

// A sound read before the first preparation survives a preparation at a
// rate of the same capture length; one of another length waits for its own.
TEST (GlaskorState, ASoundReadBeforePreparingIsHeldAtItsRate)
{
    QuietGlaskor source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    QuietGlaskor at48;
    ASSERT_TRUE (readState (at48, chunk));
    at48.setPlayConfigDetails (2, 2, 48000.0, 512);
    at48.prepareToPlay (48000.0, 512);
    EXPECT_GT (heardAfterSilence (at48), 0.01f);
    EXPECT_TRUE (at48.getEngine().isHolding());

    // A sound captured at 96 kHz, read by an instance not yet prepared.
    QuietGlaskor source96;
    source96.setPlayConfigDetails (2, 2, 96000.0, 512);
    source96.prepareToPlay (96000.0, 512);
    SignalFeed feed;
    feed.run (source96, 2100);
    source96.setParameterValue (G::freezeIndex, 1.0f);
    feed.run (source96, 10);
    const auto chunk96 = stateOf (source96);
    EXPECT_EQ (chunk96.size(), chunk.size() + 8u * length);

    QuietGlaskor at96;
    ASSERT_TRUE (readState (at96, chunk96));
    const auto again96 = stateOf (at96);
    EXPECT_TRUE (again96 == chunk96) << "kept for its rate, written back as read: first difference at " << firstDifference (again96, chunk96);
    at96.setPlayConfigDetails (2, 2, 96000.0, 512);
    at96.prepareToPlay (96000.0, 512);
    EXPECT_EQ (at96.getCaptureLength(), 2 * length);
    EXPECT_GT (heardAfterSilence (at96), 0.01f);
    EXPECT_TRUE (at96.getEngine().isHolding());
}

// A program chunk or an old bank compares its sound words with the current bank's.
TEST (GlaskorState, ABankChunkIsComparedWithTheSoundOfTheCurrentBank)
{
    QuietGlaskor effect;
    const auto program = programOf (effect);
    EXPECT_TRUE (effect.readBankChunk (program.data(), (int) program.size()));

    effect.setParameterValue (G::stereoIndex, 0.3f);
    EXPECT_FALSE (effect.readBankChunk (program.data(), (int) program.size()));

    auto wrongCode = program;
    setWordAt (wrongCode, 8, fourCharCode ("Nope"));
    effect.setParameterValue (G::stereoIndex, 1.0f);
    EXPECT_FALSE (effect.readBankChunk (wrongCode.data(), (int) wrongCode.size()));
    EXPECT_FALSE (effect.readBankChunk (program.data(), 100));
    EXPECT_FALSE (effect.readBankChunk (nullptr, 0));
}

TEST (GlaskorState, TheFirstFormatIsKnownByItsSizeAndLeavesTheHeldSound)
{
    // Per channel count, the sound data after the legacy banks: a hold
    // flag, a write index and the samples, without block counts.
    for (const auto& [inputs, soundSize] : { std::pair { 2, 2 * (5 + 4 * length) }, std::pair { 1, 5 + 4 * length } })
    {
        QuietGlaskor effect;
        giveDistinctState (effect, inputs);
        const auto heldIndex = effect.getEngine().getWriteIndex();

        const auto legacy = [size = soundSize] (int banks)
        {
            GlaskorLegacyBank old {};
            old.begin = 0.8f; // positions and the loop count at a quarter of today's scale
            old.end = 1.0f;
            old.loops = 2.0f;
            old.presets[3].state = 1;
            old.presets[3].pitch = 0.75f;

            Bytes chunk ((size_t) banks * sizeof (old) + (size_t) size, 0);

            for (int b = 0; b < banks; ++b)
            {
                old.gain = 0.1f * (float) (b + 1);
                std::memcpy (chunk.data() + (size_t) b * sizeof (old), &old, sizeof (old));
            }

            // A hold flag and a write index that must not be taken.
            chunk[(size_t) banks * sizeof (old)] = 1;
            setWordAt (chunk, (size_t) banks * sizeof (old) + 1, 7);
            return chunk;
        };

        const auto bankAt = [&effect] (int b)
        { return *reinterpret_cast<const GlaskorPresetBank*> (effect.getPresetBankData (b)); };

        ASSERT_TRUE (readState (effect, legacy (5))) << inputs;

        for (int b = 0; b < 5; ++b)
        {
            EXPECT_FLOAT_EQ (bankAt (b).begin, 0.2f) << inputs << " bank " << b;
            EXPECT_FLOAT_EQ (bankAt (b).loops, 0.5f) << inputs << " bank " << b;
            EXPECT_FLOAT_EQ (bankAt (b).gain, 0.1f * (float) (b + 1)) << inputs << " bank " << b;
            EXPECT_FLOAT_EQ (bankAt (b).presets[3].pitch, 0.75f) << inputs << " bank " << b;
        }

        EXPECT_TRUE (effect.isFrozen()) << inputs;
        EXPECT_EQ (effect.getEngine().getWriteIndex(), heldIndex) << inputs;

        // One legacy bank and the sound data: into the current bank only.
        const auto current = effect.getCurrentProgram();
        const auto other = (current + 1) % 5;
        auto one = legacy (1);
        one[offsetof (GlaskorLegacyBank, gain) + 3] ^= 0x01; // a gain of its own
        const auto oneGain = reinterpret_cast<const GlaskorLegacyBank*> (one.data())->gain;
        ASSERT_TRUE (readProgram (effect, one)) << inputs;
        EXPECT_FLOAT_EQ (bankAt (current).gain, oneGain) << inputs;
        EXPECT_FLOAT_EQ (bankAt (other).gain, 0.1f * (float) (other + 1)) << inputs;
        EXPECT_EQ (effect.getEngine().getWriteIndex(), heldIndex) << inputs;

        // The banks alone, or sound data of another size, are no chunk of either format.
        const auto refused = stateOf (effect);

        const auto otherSize = 3 * (5 + 4 * length) - soundSize; // of the other channel count

        for (const auto extra : { -soundSize, -1, 1, otherSize - soundSize })
        {
            auto chunk = legacy (5);
            chunk.resize ((size_t) ((int64_t) chunk.size() + extra));
            EXPECT_FALSE (readState (effect, chunk)) << inputs << " extra " << extra;
        }

        EXPECT_TRUE (stateOf (effect) == refused) << inputs;
    }
}

TEST (GlaskorState, AProgramFileTakesTheLongestSoundInStereo)
{
    // Above 96 kHz the capture is four times the base length: the largest
    // program a file of this effect holds.
    QuietGlaskor source;
    source.setPlayConfigDetails (2, 2, 192000.0, 512);
    source.prepareToPlay (192000.0, 512);
    SignalFeed feed;
    feed.run (source, 40, 2);
    source.setParameterValue (G::freezeIndex, 1.0f);
    feed.run (source, 4, 2);

    const auto file = programFileOf (source);
    EXPECT_EQ (file.size(), 8u + 18898u + 8u * 4u * length);
    EXPECT_EQ (source.getMaxProgramChunkSize(), (int64_t) file.size() - 8);

    QuietGlaskor mono;
    mono.setPlayConfigDetails (1, 2, 192000.0, 512);
    mono.prepareToPlay (192000.0, 512);
    EXPECT_EQ (mono.getMaxProgramChunkSize(), source.getMaxProgramChunkSize());

    juce::MemoryInputStream in (file.data(), file.size(), false);
    ASSERT_TRUE (mono.readProgramFromStream (in));
    EXPECT_TRUE (mono.isFrozen());
    feed.run (mono, 1, 1); // taken at a block start
    EXPECT_EQ (mono.getEngine().getWriteIndex(), source.getEngine().getWriteIndex());
}
