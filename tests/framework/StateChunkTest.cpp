/*
 * Tests how an effect writes and reads its whole state, its current program and program files. A
 * source effect is given values and turned into bytes, a test may alter single words of them, and
 * another effect reads the result. Success is judged by the returned flag, by parameter values and
 * by writing the state out again and comparing bytes. Small subclasses override the framework's
 * hooks to decide which codes, versions, old formats and sizes are taken.
 */
#include <gtest/gtest.h>
#include <thread>

#include "ChunkTestSupport.h"
#include "MessagePump.h"
#include "TestEffect.h"
#include "presets/PresetMixing.h"

namespace
{
using E = TestEffect;

// With the timer stopped, no timer callback can change values between two snapshots that a test
// compares.
struct QuietEffect : TestEffect
{
    QuietEffect() { stopTimer(); }
};

// Words count from byte 4, after the length of the header block: 0 is the manufacturer, 1 the
// effect and 2 the version. The chunk is taken by value, so the caller's copy stays as it was.
Bytes withHeaderWord (Bytes chunk, int word, int32_t value)
{
    setWordAt (chunk, 4 + 4 * (size_t) word, value);
    return chunk;
}

/** The chunk without its binding block. */
Bytes withoutBindings (Bytes chunk)
{
    // The word at 16 is the size of the bank block. The banks start at 20, after the header's
    // length, its three words and this size, and everything behind them is cut, including the
    // block that names the current bank.
    const auto bankCount = (size_t) wordAt (chunk, 16);
    chunk.resize (20 + bankCount);
    return chunk;
}
} // namespace

//==============================================================================
TEST (StateChunk, RoundTripsByteForByteInEitherByteOrder)
{
    QuietEffect source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    // The header block holds three words, hence the length of 12.
    EXPECT_EQ (wordAt (chunk, 0), 12);
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("TrTe"));
    EXPECT_EQ (wordAt (chunk, 12), 103);
    EXPECT_EQ (wordAt (chunk, 16), 5 * (int) sizeof (E::Bank));

    for (const auto& stored : { chunk, reversedChunk (chunk) })
    {
        QuietEffect restored;
        ASSERT_TRUE (restored.readStateChunk (stored.data(), (int) stored.size()));
        // Both variants must give the native chunk, so byte order affects reading only and a
        // restored effect writes its own order again.
        EXPECT_EQ (stateOf (restored), chunk) << (stored == chunk ? "native" : "reversed");

        // Single fields are checked too, because a field left out by both writing and reading
        // would still give equal bytes.
        EXPECT_EQ (restored.getProgramName (3), "Third");
        EXPECT_EQ (restored.editorWidth, 640);
        EXPECT_EQ (restored.editorHeight, 480);
        EXPECT_EQ (restored.getSuperPresetSlot (5), 14);
        EXPECT_EQ (restored.getSuperPresetSlot (2), -1);
        EXPECT_EQ (restored.getMidiBinding (E::gainIndex)->number, 74);
        EXPECT_EQ (restored.getMidiBinding (E::switchIndex)->channel, 16);
        EXPECT_EQ (restored.banks[4].presets[2].values[E::gainIndex], 0.123f);
    }
}

TEST (StateChunk, ARestoredStateShowsTheSuperSliderAsSavedWhereAProgramChangeKeepsItsLiveValue)
{
    QuietEffect source;
    source.setCurrentProgram (1);
    source.setParameterValue (E::superSliderIndex, 0.8f);
    source.setCurrentProgram (0);
    EXPECT_EQ (source.getParameterValue (E::superSliderIndex), 0.8f) << "a program change keeps the live value";

    // Bank 1 was left with the slider at 0.8 and is entered again with 0.4 live. The chunk must
    // carry 0.4, not the older value.
    source.setParameterValue (E::superSliderIndex, 0.4f);
    source.setCurrentProgram (1);
    EXPECT_EQ (source.getParameterValue (E::superSliderIndex), 0.4f);
    // The mix is noted after the last program change. If restoring the slider ran the mixing, this
    // value could move.
    const auto mix = source.getParameterValue (E::mixIndex);

    QuietEffect restored;
    const auto chunk = stateOf (source);
    ASSERT_TRUE (restored.readStateChunk (chunk.data(), (int) chunk.size()));
    EXPECT_EQ (restored.getParameterValue (E::superSliderIndex), 0.4f) << "as saved in bank 1";
    EXPECT_EQ (restored.getParameterValue (E::mixIndex), mix) << "moved there without mixing";
}

TEST (StateChunk, TheCurrentProgramRoundTripsIntoTheCurrentBank)
{
    QuietEffect source;
    source.setCurrentProgram (1);
    giveDistinctState (source);
    const auto chunk = programOf (source);
    EXPECT_EQ (wordAt (chunk, 16), (int) sizeof (E::Bank));

    for (const auto& stored : { chunk, reversedChunk (chunk) })
    {
        QuietEffect restored;
        // The source wrote its program 1 and this effect stands on 3, so the bank must land by the
        // reader's current program, not by the writer's.
        restored.setCurrentProgram (3);
        // This is a copy, taken to show that a bank other than the current one keeps its bytes.
        const auto otherBanks = restored.banks[0];

        ASSERT_TRUE (restored.readProgramChunk (stored.data(), (int) stored.size()));
        EXPECT_EQ (restored.getCurrentProgram(), 3);
        EXPECT_EQ (std::memcmp (&restored.banks[3], &source.banks[1], sizeof (E::Bank)), 0);
        EXPECT_EQ (std::memcmp (&restored.banks[0], &otherBanks, sizeof (E::Bank)), 0);
        EXPECT_EQ (programOf (restored), chunk);
    }
}

TEST (StateChunk, AReadStateIsAppliedAsAProgramChangeWithoutAGlide)
{
    QuietEffect source;
    giveDistinctState (source);
    source.setParameterValue (E::interSpeedIndex, 0.8f);
    const auto chunk = stateOf (source);

    // The target sits on another bank with other values.
    QuietEffect restored;
    restored.setCurrentProgram (2);
    restored.setParameterValue (E::mixIndex, 0.77f);
    // Earlier calls may already have reached the preset setter, so the count is compared with this
    // one and not with zero.
    const auto recalls = restored.setterCalls[E::presetIndex].load();

    ASSERT_TRUE (restored.readStateChunk (chunk.data(), (int) chunk.size()));

    EXPECT_EQ (restored.getCurrentProgram(), 0) << "the bank that was current";
    EXPECT_EQ (restored.getParameterValue (E::mixIndex), 0.3f);
    EXPECT_EQ (restored.getParameterValue (E::gainIndex), 0.65f);
    EXPECT_FLOAT_EQ (restored.getParameterValue (E::delayIndex), source.getParameterValue (E::delayIndex));
    EXPECT_TRUE (restored.isSyncOn (E::delayIndex));
    EXPECT_EQ (restored.livePresets[9].values[E::gainIndex], 0.65f) << "live presets come from the bank";
    // Progress of 1 means no interpolation is under way, although the state read holds an
    // inter-speed of 0.8.
    EXPECT_EQ (restored.getInterpolationProgress(), 1.0f);
    EXPECT_EQ (restored.setterCalls[E::presetIndex].load(), recalls) << "no preset is recalled";
    AgitationEntry entry;
    EXPECT_EQ (restored.findAgitationEntry (E::mixIndex, entry), 1) << "the selectors rebuild the agitation";
}

TEST (StateChunk, AWholeStateRestoresTheBankThatWasCurrent)
{
    QuietEffect source;
    // Banks 1 and 3 get different mixes, so the mix read back tells which bank was applied.
    source.setCurrentProgram (1);
    source.setParameterValue (E::mixIndex, 0.45f);
    source.setCurrentProgram (3);
    source.setParameterValue (E::mixIndex, 0.35f);
    const auto chunk = stateOf (source);

    // Without its last block a chunk names no bank: the instance keeps its
    // program, and that bank of the chunk applies.
    const Bytes withoutCurrentBank (chunk.begin(), chunk.end() - 12);

    struct Case
    {
        const char* name;
        Bytes chunk;
        int bank;
        float mix;
    };

    const Case cases[] = {
        { "native", chunk, 3, 0.35f },
        { "reversed", reversedChunk (chunk), 3, 0.35f },
        { "no current bank", withoutCurrentBank, 1, 0.45f },
    };

    for (const auto& c : cases)
    {
        QuietEffect restored;
        // Starting on program 1 separates the cases: a chunk that names its bank moves the effect
        // to 3, and one without that block leaves it on 1 with that bank's mix of 0.45.
        restored.setCurrentProgram (1);
        ASSERT_TRUE (restored.readStateChunk (c.chunk.data(), (int) c.chunk.size())) << c.name;
        EXPECT_EQ (restored.getCurrentProgram(), c.bank) << c.name;
        EXPECT_EQ (restored.getParameterValue (E::mixIndex), c.mix) << c.name;
    }

    // This effect has made no program change of its own, so equal bytes show that the current bank
    // comes from the chunk.
    QuietEffect restored;
    ASSERT_TRUE (restored.readStateChunk (chunk.data(), (int) chunk.size()));
    EXPECT_EQ (stateOf (restored), chunk);
}

TEST (StateChunk, AStateReadOnAnotherThreadIsAppliedAtOnce)
{
    QuietEffect source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    // Hosts read the values back right after handing the state over, from
    // the thread they handed it over on.
    QuietEffect restored;
    // The host thread writes both variables and the test reads them only after join, so they need
    // no lock.
    bool read = false;
    float mix = 0.0f;
    std::thread host ([&]
                      {
                          read = restored.readStateChunk (chunk.data(), (int) chunk.size());
                          // The value is read on the host's thread straight after the call, before
                          // this test pumps any messages.
                          mix = restored.getParameterValue (E::mixIndex); });
    host.join();

    ASSERT_TRUE (read);
    EXPECT_EQ (std::memcmp (&restored.banks[0], &source.banks[0], sizeof (E::Bank)), 0);
    EXPECT_EQ (restored.getSuperPresetSlot (5), 14) << "and the slots that go with them";
    EXPECT_EQ (mix, 0.3f);
    EXPECT_EQ (restored.getParameterValue (E::gainIndex), 0.65f);
    // Messages are pumped only after the checks, so these hold without the message loop. Pumping
    // here lets anything posted by the read be delivered while the effect still exists.
    pumpMessages (50);
}

TEST (StateChunk, ARefusedChunkChangesNothing)
{
    QuietEffect source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    struct Case
    {
        const char* name;
        Bytes chunk;
    };

    // The header's length lies at byte 0, which withHeaderWord cannot reach, so it is set
    // directly.
    auto headerBlock = chunk;
    setWordAt (headerBlock, 0, 13);

    // Each case spoils one thing, so a failure points to one check. The empty chunk passes a size
    // of 0 and a pointer that may be null.
    const Case cases[] = {
        { "another manufacturer", withHeaderWord (chunk, 0, fourCharCode ("Xyz ")) },
        { "another effect", withHeaderWord (chunk, 1, fourCharCode ("Abcd")) },
        { "version 101", withHeaderWord (chunk, 2, 101) },
        { "header of 13 bytes", headerBlock },
        { "empty", {} },
    };

    for (const auto& c : cases)
    {
        QuietEffect target;
        // The target is moved off its defaults first, so a refused read that reset the effect
        // would show up.
        target.setParameterValue (E::mixIndex, 0.61f);
        const auto before = stateOf (target);

        EXPECT_FALSE (target.readStateChunk (c.chunk.data(), (int) c.chunk.size())) << c.name;
        EXPECT_EQ (stateOf (target), before) << c.name;
        EXPECT_EQ (target.getParameterValue (E::mixIndex), 0.61f) << c.name;
    }
}

TEST (StateChunk, EffectHooksDecideCodesUpgradesAndBindings)
{
    // Takes a second effect code and notes the version given with each bank to upgrade, without
    // changing the bank's bytes.
    struct OlderEffect : QuietEffect
    {
        bool acceptsPluginCode (int32_t code) override { return code == getPluginCode() || code == fourCharCode ("Tsil"); }
        void upgradeBank (uint8_t*, int version) override { upgrades.push_back (version); }
        std::vector<int> upgrades;
    };

    QuietEffect source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    OlderEffect older;
    // Two header words are changed, the code to the older one and the version to 102; the banks
    // are the current ones.
    const auto oldCode = withHeaderWord (withHeaderWord (chunk, 1, fourCharCode ("Tsil")), 2, 102);
    ASSERT_TRUE (older.readStateChunk (oldCode.data(), (int) oldCode.size()));
    EXPECT_EQ (older.upgrades, std::vector<int> (5, 102)) << "every bank of a version-102 chunk is upgraded";

    // The list is cleared so that the second read, with the effect's own code and version 103,
    // must leave it empty.
    older.upgrades.clear();
    ASSERT_TRUE (older.readStateChunk (chunk.data(), (int) chunk.size()));
    EXPECT_TRUE (older.upgrades.empty());

    // A chunk that ends after the banks leaves the bindings as they were.
    QuietEffect target;
    *target.getMidiBinding (E::mixIndex) = { MidiBinding::pitchWheel, 2, 0, 60, 0 };
    const auto noBindings = withoutBindings (chunk);
    ASSERT_TRUE (target.readStateChunk (noBindings.data(), (int) noBindings.size()));
    EXPECT_EQ (target.getMidiBinding (E::mixIndex)->kind, MidiBinding::pitchWheel);
    // The mix of 0.3 shows that the banks were applied even though the bindings were not there.
    EXPECT_EQ (target.getParameterValue (E::mixIndex), 0.3f);
}

TEST (StateChunk, OlderCodesMayBeTakenInProgramChunksOnly)
{
    struct ProgramsOnlyEffect : QuietEffect
    {
        // The flag separates the two readers: the older code is refused when a whole state is read
        // and taken when a program is.
        bool acceptsPluginCode (int32_t code, bool wholeState) override
        {
            return code == getPluginCode() || (! wholeState && code == fourCharCode ("Pelm"));
        }
    };

    QuietEffect source;
    giveDistinctState (source);
    const auto state = stateOf (source), program = programOf (source);

    struct Case
    {
        int32_t code;
        bool wholeStateTaken, programTaken;
    };

    for (const auto& c : { Case { fourCharCode ("TrTe"), true, true }, Case { fourCharCode ("Pelm"), false, true }, Case { fourCharCode ("TRPL"), false, false } })
    {
        ProgramsOnlyEffect target;
        const auto coded = [&] (const Bytes& chunk)
        { return withHeaderWord (chunk, 1, c.code); };

        // The altered copy is a temporary that lives until the end of the full expression, so its
        // pointer is valid during the call. Its size equals that of the unaltered chunk.
        EXPECT_EQ (target.readStateChunk (coded (state).data(), (int) state.size()), c.wholeStateTaken) << c.code;
        EXPECT_EQ (target.readProgramChunk (coded (program).data(), (int) program.size()), c.programTaken) << c.code;
    }
}

TEST (StateChunk, AnOldHeaderlessFormatMayKeepMoreAfterItsBanks)
{
    // Old banks of two words (Mix, Gain), then one word of the effect's own.
    struct OldFormatEffect : QuietEffect
    {
        int getOldFormatBankSize() override { return 8; }
        // With five banks the size must be 44 bytes, and with one bank 12.
        bool isOldFormatChunk (int size, int count) override { return size == 8 * count + 4; }

        bool convertOldFormatBank (const uint8_t* old, uint8_t* bytes) override
        {
            // The bank starts from its defaults, so fields the old format does not hold have
            // defined values. The finished bank is then copied into the raw bytes.
            E::Bank bank;
            bank.current[E::mixIndex] = readAt<float> (old, 0);
            bank.current[E::gainIndex] = readAt<float> (old, 4);
            std::memcpy (bytes, &bank, sizeof (bank));
            return true;
        }

        // The word is only held as pending here and becomes current in commitExtraBlocks, so a
        // refused chunk leaves the committed one alone. A wrong size gives -1, which is refused
        // just like a negative word.
        bool readOldFormatRest (const uint8_t* data, int size) override
        {
            pendingWord = size == 4 ? readAt<int32_t> (data, 0) : -1;
            return pendingWord >= 0;
        }

        void commitExtraBlocks() override { word = pendingWord; }

        int32_t pendingWord = -1, word = -1;
    };

    // Bank b gets a mix of 0.1 * (b + 1) and a gain of 0.5, so the banks can be told apart: bank 0
    // has 0.1 and bank 4 has 0.5.
    auto oldChunk = [] (int banks, int32_t word)
    {
        Bytes chunk;

        for (int b = 0; b < banks; ++b)
            for (const auto value : { 0.1f * (float) (b + 1), 0.5f })
                chunk.insert (chunk.end(), reinterpret_cast<const uint8_t*> (&value), reinterpret_cast<const uint8_t*> (&value) + 4);

        chunk.insert (chunk.end(), reinterpret_cast<const uint8_t*> (&word), reinterpret_cast<const uint8_t*> (&word) + 4);
        return chunk;
    };

    OldFormatEffect target;
    const auto state = oldChunk (5, 7);
    ASSERT_TRUE (target.readStateChunk (state.data(), (int) state.size()));
    EXPECT_EQ (target.word, 7) << "what follows the banks is the effect's";
    EXPECT_FLOAT_EQ (target.getParameterValue (E::mixIndex), 0.1f);
    EXPECT_FLOAT_EQ (target.banks[4].current[E::mixIndex], 0.5f);

    // A program chunk holds one bank, which goes into the current bank 2. Its mix was 0.3 from the
    // state and becomes 0.1.
    target.setCurrentProgram (2);
    const auto program = oldChunk (1, 9);
    ASSERT_TRUE (target.readProgramChunk (program.data(), (int) program.size()));
    EXPECT_EQ (target.word, 9);
    EXPECT_FLOAT_EQ (target.banks[2].current[E::mixIndex], 0.1f);

    // A rest the effect refuses, or banks alone, change nothing.
    const auto before = stateOf (target);

    // The first chunk has the right size but ends in -1, which readOldFormatRest refuses. The
    // second has 40 bytes, not 44, so isOldFormatChunk turns it down.
    for (const auto& refused : { oldChunk (5, -1), Bytes (state.begin(), state.end() - 4) })
    {
        EXPECT_FALSE (target.readStateChunk (refused.data(), (int) refused.size())) << refused.size();
        EXPECT_EQ (stateOf (target), before);
        EXPECT_EQ (target.word, 9);
    }
}

TEST (ProgramFile, NothingLargerThanTheEffectsLargestProgramIsRead)
{
    // The limit can be set per case, in place of the effect's own largest size.
    struct LimitedEffect : QuietEffect
    {
        int64_t getMaxProgramChunkSize() override { return limit; }
        int64_t limit = 0;
    };

    QuietEffect source;
    giveDistinctState (source);
    const auto sized = programFileOf (source);
    auto unsized = sized;
    setWordAt (unsized, 4, 0);
    // A file is a tag word, a size word and the chunk, so the chunk is 8 bytes shorter.
    const auto chunkSize = (int64_t) sized.size() - 8;

    // The limit is inclusive: a chunk of exactly that size is read, and one byte less of limit
    // refuses it.
    for (const auto& [limit, taken] : { std::pair { chunkSize, true }, std::pair { chunkSize - 1, false } })
    {
        // The limit must also hold when the size word is 0 and so announces nothing. The cast
        // gives both list entries one type, since only the first file is const.
        for (const Bytes* file : { &sized, static_cast<const Bytes*> (&unsized) })
        {
            LimitedEffect target;
            target.limit = limit;
            // With false the stream does not copy the bytes, so the vector must outlive it.
            juce::MemoryInputStream in (file->data(), file->size(), false);
            EXPECT_EQ (target.readProgramFromStream (in), taken) << "limit " << limit << (file == &unsized ? ", no size" : "");
        }
    }
}

//==============================================================================
TEST (ProgramFile, HoldsTheTagTheSizeAndTheCurrentProgram)
{
    QuietEffect source;
    giveDistinctState (source);
    const auto chunk = programOf (source);

    juce::MemoryOutputStream file;
    source.writeProgramToStream (file);
    ASSERT_EQ (file.getDataSize(), 8 + chunk.size());

    const auto* bytes = static_cast<const uint8_t*> (file.getData());
    const Bytes written (bytes, bytes + file.getDataSize());
    EXPECT_EQ (wordAt (written, 0), fourCharCode ("TrTe"));
    EXPECT_EQ (wordAt (written, 4), (int) chunk.size());
    EXPECT_TRUE (std::equal (chunk.begin(), chunk.end(), written.begin() + 8));

    // A stream that cannot go back leaves the size at 0: the rest is the chunk.
    auto unsized = written;
    setWordAt (unsized, 4, 0);
    // Only the size word is reversed here, so the reader must recognise its byte order even where
    // the tag and the chunk are native.
    auto swappedSize = written;
    reverseWordAt (swappedSize, 4);

    for (const auto& stored : { written, unsized, swappedSize })
    {
        QuietEffect target;
        target.setCurrentProgram (2);
        juce::MemoryInputStream in (stored.data(), stored.size(), false);
        ASSERT_TRUE (target.readProgramFromStream (in));
        // The source wrote from bank 0 and the target stands on program 2, so the bank must arrive
        // there whichever way the size was stored.
        EXPECT_EQ (std::memcmp (&target.banks[2], &source.banks[0], sizeof (E::Bank)), 0);
    }
}
