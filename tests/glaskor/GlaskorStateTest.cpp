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
    f.hostileSource = { { { G::loopsIndex, 0.1f } }, MyEffect::interSpeedParameter, [] (MyEffect& effect)
                        {
                            SignalFeed feed;
                            holdAWholeCapture (effect, feed);
                        } };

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

namespace
{
/** A sound held by an instance prepared at the rate, its voices moving, on
    the distinct banks. */
Bytes heldAt (double rate)
{
    QuietGlaskor source;
    source.setCurrentProgram (2);
    giveDistinctState (source);
    source.setPlayConfigDetails (2, 2, rate, 512);
    source.prepareToPlay (rate, 512);
    SignalFeed feed;
    feed.run (source, source.getCaptureLength() / 512 + 10);
    source.setParameterValue (G::freezeIndex, 1.0f);
    feed.run (source, 10);
    return stateOf (source);
}

/** The chunk with every capture channel's samples cut or repeated to
    another length, as another machine or rate would have written it. */
Bytes withSoundOfLength (const Bytes& chunk, int newLength)
{
    const auto blocks = blocksOf (chunk);
    Bytes out (chunk.begin(), chunk.begin() + (std::ptrdiff_t) blocks[3].countAt);

    for (size_t b = 3; b < blocks.size(); ++b)
    {
        const auto& block = blocks[b];
        const auto isSamples = block.size > 1024 && blocks[b - 1].size == 4 && blocks[b - 2].size == 1;
        Bytes data (chunk.begin() + (std::ptrdiff_t) block.dataAt, chunk.begin() + (std::ptrdiff_t) (block.dataAt + block.size));

        if (isSamples)
        {
            Bytes samples (4 * (size_t) newLength);

            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = data[i % data.size()];

            data = samples;
        }

        Bytes count (4);
        const auto size = (int32_t) data.size();
        std::memcpy (count.data(), &size, 4);
        out.insert (out.end(), count.begin(), count.end());
        out.insert (out.end(), data.begin(), data.end());
    }

    return out;
}

/** The loudest output of blocks of silence, then of a sine, on a prepared effect. */
std::pair<float, float> outputOfSilenceThenSine (Glaskor& effect)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    std::pair<float, float> levels { 0.0f, 0.0f };
    long t = 0;

    for (int b = 0; b < 40; ++b)
    {
        const auto sine = b >= 8;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, sine ? 0.4f * (float) std::sin (0.05 * (double) (t + i)) : 0.0f);

        t += 512;
        effect.processBlock (buffer, midi);
        auto& level = sine ? levels.second : levels.first;
        level = std::max (level, peakOf (buffer, 0));
    }

    return levels;
}
} // namespace

// A state whose sound does not fit this instance's capture (written with
// the marker file where it is absent, or held at a rate of another capture
// length) keeps its banks, its bindings and its program; the sound does
// not come back: Freeze is off, nothing held is shown or heard, and the
// input is.
TEST (GlaskorState, ASoundThatDoesNotFitLeavesTheBanksAndAnEmptyCapture)
{
    const auto held44 = heldAt (44100.0);
    const auto held96 = heldAt (96000.0);

    const struct
    {
        const char* what;
        Bytes chunk;
        double rate;
        bool preparedBeforeReading;
    } cases[] = {
        { "with the marker file, read without", withSoundOfLength (held44, 16 * length), 44100.0, true },
        { "held at 96 kHz, read at 44.1 kHz", held96, 44100.0, true },
        { "held at 44.1 kHz, read at 96 kHz", held44, 96000.0, true },
        { "held at 96 kHz, read before preparing at 44.1 kHz", held96, 44100.0, false },
        { "of a length no rate captures", withSoundOfLength (held44, length + 1), 44100.0, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        QuietGlaskor target;
        const auto prepare = [&]
        {
            target.setPlayConfigDetails (2, 2, c.rate, 512);
            target.prepareToPlay (c.rate, 512);
        };

        if (c.preparedBeforeReading)
            prepare();

        if (! readState (target, c.chunk))
        {
            ADD_FAILURE() << "refused";
            continue;
        }

        if (! c.preparedBeforeReading)
            prepare();

        for (int b = 0; b < 5; ++b)
        {
            const auto* bank = target.getPresetBankData (b);
            const auto* stored = c.chunk.data() + 20 + (size_t) b * sizeof (GlaskorPresetBank);
            EXPECT_TRUE (std::equal (bank, bank + sizeof (GlaskorPresetBank), stored)) << "bank " << b;
        }

        EXPECT_EQ (target.getCurrentProgram(), 2);
        EXPECT_EQ (target.getMidiBinding (G::gainIndex)->number, 74);
        EXPECT_NEAR (target.getParameterValue (G::pitchIndex), 0.5f, 1.0e-6f);
        EXPECT_EQ (target.getParameterValue (G::freezeIndex), 0.0f);
        EXPECT_FALSE (target.isFrozen());

        const auto [silence, sine] = outputOfSilenceThenSine (target);
        EXPECT_EQ (silence, 0.0f) << "no held sound";
        EXPECT_GT (sine, 0.3f) << "the input is heard";
        EXPECT_FALSE (target.getEngine().isHolding());

        const auto written = stateOf (target);
        const auto again = blocksOf (written);
        ASSERT_EQ (again.size(), 11u);
        EXPECT_EQ (written[again[3].dataAt], 0) << "written as not held";
        EXPECT_EQ (again[5].size, 4u * (size_t) target.getCaptureLength());
    }
}

// A held sound does not outlive a change of the capture length: Freeze goes
// off and the input is heard at the new rate.
TEST (GlaskorState, ARateOfAnotherCaptureLengthReleasesTheHeldSound)
{
    for (const auto& [from, to] : { std::pair { 44100.0, 96000.0 }, std::pair { 96000.0, 44100.0 } })
    {
        SCOPED_TRACE (testing::Message() << from << " to " << to);
        QuietGlaskor effect;
        effect.setPlayConfigDetails (2, 2, from, 512);
        effect.prepareToPlay (from, 512);
        SignalFeed feed;
        feed.run (effect, 400);
        effect.setParameterValue (G::freezeIndex, 1.0f);
        feed.run (effect, 10);
        ASSERT_TRUE (effect.getEngine().isHolding());

        effect.prepareToPlay (to, 512);
        EXPECT_EQ (effect.getParameterValue (G::freezeIndex), 0.0f);
        EXPECT_FALSE (effect.isFrozen());

        const auto [silence, sine] = outputOfSilenceThenSine (effect);
        EXPECT_EQ (silence, 0.0f);
        EXPECT_GT (sine, 0.3f);
    }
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

    // The longest is the marker file's, sixteen times as long. A file from
    // a machine with it (here one channel at 44.1 kHz, longer than any
    // without it) is read: its banks are kept, its sound is not.
    EXPECT_EQ (source.getMaxProgramChunkSize(), (int64_t) 18898 + 8 * 4 * (int64_t) Glaskor::bigCaptureLength);

    {
        QuietGlaskor monoSource;
        giveDistinctState (monoSource, 1);
        const auto monoFile = programFileOf (monoSource);
        const auto chunk = withSoundOfLength (Bytes (monoFile.begin() + 8, monoFile.end()), Glaskor::bigCaptureLength);
        EXPECT_GT ((int64_t) chunk.size(), programOf (source).size());
        auto bigFile = Bytes (monoFile.begin(), monoFile.begin() + 8);
        setWordAt (bigFile, 4, (int32_t) chunk.size());
        bigFile.insert (bigFile.end(), chunk.begin(), chunk.end());

        QuietGlaskor target;
        target.setPlayConfigDetails (2, 2, 44100.0, 512);
        target.prepareToPlay (44100.0, 512);
        juce::MemoryInputStream big (bigFile.data(), bigFile.size(), false);
        ASSERT_TRUE (target.readProgramFromStream (big));
        EXPECT_NEAR (target.getParameterValue (G::pitchIndex), 0.5f, 1.0e-6f);
        EXPECT_FALSE (target.isFrozen());
    }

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
