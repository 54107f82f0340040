// State chunks and program files from outside, built to break the reader.
// The suite's sanitised twin runs them under AddressSanitizer and UBSan:
// every chunk is handed over in a heap block of exactly its size, so any
// read past its end is caught.

#include <climits>
#include <cmath>
#include <gtest/gtest.h>

#include "ChunkTestSupport.h"
#include "MessagePump.h"
#include "TestEffect.h"

namespace
{
using E = TestEffect;
using Bank = TestEffect::Bank;

constexpr size_t bankOffset = 20; // header block (4 + 12), then the bank count
// Banks lie in the chunk as raw structs, so the tests below find a field by adding its offsetof to
// the start of its bank.
constexpr size_t bankSize = sizeof (Bank);

struct QuietEffect : TestEffect
{
    // Without timer callbacks, nothing but the read under test can change the effect between a
    // snapshot and its comparison.
    QuietEffect() { stopTimer(); }
};

/** What a read may change, captured so that a refusal can be checked. */
struct Snapshot
{
    explicit Snapshot (TestEffect& e)
        : banks (e.banks), bindings (e.midiBindings), currentBank (e.currentBank), mix (e.getParameterValue (E::mixIndex))
    {
        // The destination has room for eight slots and std::copy does not check that, so the array
        // must grow if the effect's slots do.
        std::copy (std::begin (e.superPresetSlots), std::end (e.superPresetSlots), slots.begin());
    }

    // Banks and bindings are compared as raw bytes, so a changed spare word or a NaN with other
    // bits counts as a change too. The length comes from the snapshot, so the effect must hold at
    // least as many bindings as when it was captured.
    bool matches (TestEffect& e) const
    {
        return std::memcmp (&banks, &e.banks, sizeof (banks)) == 0
               && std::memcmp (bindings.data(), e.midiBindings.data(), bindings.size() * sizeof (MidiBinding)) == 0
               && currentBank == e.currentBank && mix == e.getParameterValue (E::mixIndex)
               && std::equal (slots.begin(), slots.end(), std::begin (e.superPresetSlots));
    }

    std::array<Bank, 5> banks;
    std::vector<MidiBinding> bindings;
    int currentBank;
    float mix;
    std::array<int32_t, 8> slots;
};

/** A reader that only sees the given bytes: a heap copy of exactly that size. */
bool readProgram (MyEffect& effect, const Bytes& chunk, size_t length)
{
    Bytes exact (chunk.begin(), chunk.begin() + (std::ptrdiff_t) length);
    // An empty vector may return a null or a non-null pointer, so length 0 is passed explicitly as
    // null with size 0.
    return effect.readProgramChunk (exact.empty() ? nullptr : exact.data(), (int) exact.size());
}

// The same exact-size copy for a whole state, which holds five banks where a program holds one.
bool readState (MyEffect& effect, const Bytes& chunk, size_t length)
{
    Bytes exact (chunk.begin(), chunk.begin() + (std::ptrdiff_t) length);
    return effect.readStateChunk (exact.empty() ? nullptr : exact.data(), (int) exact.size());
}

Bytes distinctProgram()
{
    QuietEffect source;
    giveDistinctState (source);
    return programOf (source);
}

float floatBits (uint32_t bits)
{
    // Copying the bits builds values that arithmetic would not give reliably, such as a signalling
    // NaN.
    float f;
    std::memcpy (&f, &bits, sizeof (f));
    return f;
}
} // namespace

//==============================================================================
TEST (HostileChunk, EveryTruncationIsRefusedUnlessWhatIsLeftIsAWholeChunk)
{
    struct Kind
    {
        const char* name;
        Bytes chunk;
        size_t banks;
        bool wholeState;
    };

    QuietEffect source;
    giveDistinctState (source);
    const Kind kinds[] = { { "program", programOf (source), 1, false }, { "state", stateOf (source), 5, true } };

    for (const auto& kind : kinds)
    {
        // The offset just past the last bank, where the count word of the binding block starts: 20
        // + 1 * bankSize for a program, 20 + 5 * bankSize for a state.
        const auto banksEnd = bankOffset + kind.banks * bankSize;
        // Guarantees that the count word read below lies inside the chunk and that some binding
        // data follows it.
        ASSERT_GT (kind.chunk.size(), banksEnd + 4);

        // A whole state may also end after its binding block, without the
        // block that names the current bank.
        const auto bindingsEnd = banksEnd + 4 + (size_t) wordAt (kind.chunk, banksEnd);
        // Cuts that still leave a whole chunk: 0 to 3 bytes of the binding count may remain after
        // the banks, which makes four lengths. A state has four more, after its bindings.
        const auto wholeLengths = kind.wholeState ? 8 : 4;

        QuietEffect target;
        target.setParameterValue (E::mixIndex, 0.44f);
        // One target takes all the refused cuts, so the snapshot is made once and has to hold from
        // the first cut to the last.
        const Snapshot before (target);
        int refused = 0;

        for (size_t length = 0; length < kind.chunk.size(); ++length)
        {
            // Without its binding block a chunk is still whole.
            const auto whole = (length >= banksEnd && length < banksEnd + 4)
                               || (kind.wholeState && length >= bindingsEnd && length < bindingsEnd + 4);

            if (whole)
            {
                // An accepted read changes the effect, so it gets one of its own and the target
                // still matches its snapshot.
                QuietEffect fresh;
                EXPECT_TRUE (kind.wholeState ? readState (fresh, kind.chunk, length) : readProgram (fresh, kind.chunk, length)) << length;
                continue;
            }

            const auto read = kind.wholeState ? readState (target, kind.chunk, length) : readProgram (target, kind.chunk, length);
            EXPECT_FALSE (read) << kind.name << " cut at " << length;

            if (! before.matches (target))
            {
                ADD_FAILURE() << kind.name << " cut at " << length << " changed the state";
                // Later cuts would report the same damage again, so the loop ends at the first.
                // The count below then fails as well.
                break;
            }

            ++refused;
        }

        // The loop tries as many lengths as the chunk has bytes, so the refusals must be that
        // number less the whole lengths. This catches a mistake in the whole condition too.
        EXPECT_EQ (refused, (int) kind.chunk.size() - wholeLengths) << kind.name;
    }
}

TEST (HostileChunk, BlockCountsThatDoNotFitAreRefused)
{
    const auto program = distinctProgram();
    // Offset of the binding block's count word; the bank block's own count word sits at 16, right
    // before the bank.
    const auto bindingsAt = bankOffset + bankSize;

    // Each case gets a fresh copy of the good program with one word replaced, so a refusal can be
    // put down to that word.
    auto withWord = [&] (size_t offset, int32_t value)
    {
        auto chunk = program;
        setWordAt (chunk, offset, value);
        return chunk;
    };

    auto reversedCounts = program;
    reverseWordAt (reversedCounts, 0); // reversed block counts, native words

    // Banks of another layout that fit the chunk: one word longer each.
    auto longerBank = program;
    longerBank.insert (longerBank.begin() + (std::ptrdiff_t) bindingsAt, 4, 0);
    // Count and data now agree, so no bounds check can fail. The chunk has to be refused because a
    // bank is not bankSize bytes long.
    setWordAt (longerBank, 16, (int32_t) bankSize + 4);

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool taken;
    };

    // Offset 0 holds the header count, 16 the bank count and bindingsAt the binding count. INT_MAX
    // and INT_MIN also test the arithmetic, since adding an offset to INT_MAX in 32 bits
    // overflows. The last two rows shrink the binding block to one record of 20 bytes or to none;
    // the bytes left over after it are tolerated.
    const Case cases[] = {
        { "short bank block", withWord (16, (int32_t) bankSize - 1), false },
        { "bank block past the end", withWord (16, (int32_t) bankSize + 1000), false },
        { "longer bank block", longerBank, false },
        { "huge bank block", withWord (16, INT_MAX), false },
        { "negative bank block", withWord (16, -4), false },
        { "binding block past the end", withWord (bindingsAt, 10000), false },
        { "huge binding block", withWord (bindingsAt, INT_MAX), false },
        { "negative binding block", withWord (bindingsAt, INT_MIN), false },
        { "header count 0", withWord (0, 0), false },
        { "header count past the end", withWord (0, INT_MAX), false },
        { "counts of the other order", reversedCounts, false },
        { "header only", Bytes (program.begin(), program.begin() + 16), false },
        { "one binding, then more data", withWord (bindingsAt, 20), true },
        { "empty binding block, then more data", withWord (bindingsAt, 0), true },
    };

    for (const auto& c : cases)
    {
        QuietEffect target;
        *target.getMidiBinding (E::rateIndex) = { MidiBinding::pitchWheel, 9, 0, 60, 0 };
        // Taken after Rate is bound to the pitch wheel, so a refused chunk must leave that binding
        // alone as well.
        const Snapshot before (target);

        EXPECT_EQ (readProgram (target, c.chunk, c.chunk.size()), c.taken) << c.name;

        if (! c.taken)
        {
            EXPECT_TRUE (before.matches (target)) << c.name;
        }
        else
        {
            EXPECT_EQ (target.getMidiBinding (E::rateIndex)->kind, MidiBinding::pitchWheel) << "records the block does not hold stay, " << c.name;
        }
    }
}

TEST (HostileChunk, ValuesFromAChunkAreBroughtIntoRangeBeforeAnythingUsesThem)
{
    auto chunk = distinctProgram();
    const auto bank = bankOffset;
    const auto presets = bank + offsetof (Bank, presets);
    const auto preset3 = presets + 3 * sizeof (E::Preset);
    // Skips the count word, so this is the first binding record itself.
    const auto bindings = bank + bankSize + 4;
    // Copies byte by byte because an offset into the chunk need not be aligned for a float.
    auto floatAt = [&] (size_t offset, float v)
    { std::memcpy (chunk.data() + offset, &v, 4); };
    auto valueOffset = [] (size_t base, int index)
    { return base + 4 * (size_t) index; };

    floatAt (valueOffset (bank + offsetof (Bank, current), E::mixIndex), std::nanf (""));
    floatAt (valueOffset (bank + offsetof (Bank, current), E::gainIndex), 5.0f);
    floatAt (valueOffset (bank + offsetof (Bank, current), E::timeIndex), -std::numeric_limits<float>::infinity());
    floatAt (valueOffset (bank + offsetof (Bank, current), E::mixAgitIndex), floatBits (0x7f800001)); // a signalling NaN

    // Only 3 is usable here. The other inner slots become -1, while the first (99) and the last
    // (-1) become 0, so both ends of the row hold a preset.
    const int32_t slots[8] = { 99, -5, 3, -1, INT_MIN, -1, 16, -1 };
    std::memcpy (chunk.data() + bank + offsetof (Bank, slots), slots, sizeof (slots));

    // A sync record takes 12 bytes, with bars at +4 and division at +8. Bars of -7 become 0, a
    // division of 4000 becomes 5, and the odd byte 0xff is normalised to 1.
    const auto delaySync = bank + offsetof (Bank, sync) + 12 * E::delayIndex;
    setWordAt (chunk, delaySync + 4, -7);
    setWordAt (chunk, delaySync + 8, 4000);
    chunk[delaySync + 1] = 0xff; // syncOn as an odd byte

    // Sizes out of range are not clamped to the nearest limit: both 1000000 and -3 become 0.
    setWordAt (chunk, bank + offsetof (Bank, editorWidth), 1000000);
    setWordAt (chunk, bank + offsetof (Bank, editorHeight), -3);
    // 0xc3 opens a two-byte UTF-8 sequence that 0x28 cannot continue, so the name is expected to
    // end before it, as "Ok".
    std::memcpy (chunk.data() + bank + offsetof (Bank, name), "Ok\xc3\x28 and on and on and on", 24); // no terminator, bad UTF-8

    setWordAt (chunk, preset3 + offsetof (E::Preset, state), 77);
    // Infinity becomes 0 although 5.0 in the live values is clamped to 1: anything not finite goes
    // to 0 whatever its sign.
    floatAt (valueOffset (preset3 + offsetof (E::Preset, values), E::gainIndex), std::numeric_limits<float>::infinity());
    // A division of -1 becomes 5, just as 4000 did, so 5 is a fallback and not an upper limit.
    setWordAt (chunk, preset3 + offsetof (E::Preset, sync) + 12 * E::rateIndex + 8, -1);

    const MidiBinding hostileBindings[] = { { 99, 3, 4, 5, 0 }, { 1, 0, 7, 60, 0 }, { 2, 1, 0, INT_MIN, 0 }, { 1, 17, -3, 60, 0 } };
    std::memcpy (chunk.data() + bindings, hostileBindings, sizeof (hostileBindings));

    QuietEffect target;
    ASSERT_TRUE (readProgram (target, chunk, chunk.size()));
    const auto& b = target.banks[0];

    EXPECT_EQ (b.current[E::mixIndex], 0.0f);
    EXPECT_EQ (b.current[E::gainIndex], 1.0f);
    EXPECT_EQ (b.current[E::timeIndex], 0.0f);
    EXPECT_EQ (std::vector<int32_t> (std::begin (b.slots), std::end (b.slots)), (std::vector<int32_t> { 0, -1, 3, -1, -1, -1, -1, 0 }));
    EXPECT_EQ (b.sync[E::delayIndex].bars, 0);
    EXPECT_EQ (b.sync[E::delayIndex].division, 5);
    EXPECT_EQ (b.sync[E::delayIndex].syncOn, 1);
    EXPECT_EQ (b.editorWidth, 0);
    EXPECT_EQ (b.editorHeight, 0);
    EXPECT_EQ (target.getProgramName (0), "Ok");
    EXPECT_EQ (b.presets[3].state, 1);
    EXPECT_EQ (b.presets[3].values[E::gainIndex], 0.0f) << "not finite: 0";
    EXPECT_EQ (b.presets[3].sync[E::rateIndex].division, 5);

    // An unknown kind (99) clears the whole record, note included. With a known kind only the bad
    // fields are replaced: channel 0 or 17 by 1, number -3 by 0, note INT_MIN by 60.
    const MidiBinding expected[] = { { 0, 1, 0, 0, 0 }, { 1, 1, 7, 60, 0 }, { 2, 1, 0, 60, 0 }, { 1, 1, 0, 60, 0 } };

    for (int i = 0; i < 4; ++i)
    {
        const auto& got = *target.getMidiBinding (i);
        EXPECT_TRUE (got.kind == expected[i].kind && got.channel == expected[i].channel && got.number == expected[i].number && got.note == expected[i].note)
            << "binding " << i << ": " << got.kind << " " << got.channel << " " << got.number << " " << got.note;
    }

    // What the repaired bank feeds: every live value finite and in range,
    // and the super-slider, the recall and the texts work on it.
    for (int i = 0; i < E::numParameters; ++i)
    {
        const auto v = target.getParameterValue (i);
        EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << target.getParameterDisplayName (i) << " " << v;
    }

    char text[16];
    target.getSuperSliderText (1.0f, text, sizeof (text));
    EXPECT_STREQ (text, " 1.00");
    target.setParameterValue (E::superSliderIndex, 0.3f);
    target.savePreset (3, 0);
    target.savePreset (3, 3);
    EXPECT_EQ (target.livePresets[3].values[E::gainIndex], 0.0f);
    // The length follows from sizeof (E::Preset) alone: three characters a byte, less one, plus
    // nine. Repaired values cannot change it, but a new preset layout does.
    EXPECT_EQ (target.presetToText (3).length(), 9 + 3 * (int) sizeof (E::Preset) - 1);
}

TEST (HostileChunk, ProgramFilesWithImpossibleSizesAreRefused)
{
    QuietEffect source;
    giveDistinctState (source);
    const auto file = programFileOf (source);

    auto withSize = [&] (int32_t size)
    {
        auto f = file;
        // The size word follows the file's first word, and the chunk it measures starts at byte 8.
        setWordAt (f, 4, size);
        return f;
    };

    struct Case
    {
        const char* name;
        Bytes file;
    };

    // The whole file's size overshoots by the eight bytes before the chunk. A size of 30 fits the
    // file, but the chunk then ends ten bytes into its bank, so the chunk reader has to refuse it.
    // Six bytes end in the middle of the size word.
    const Case cases[] = {
        { "huge", withSize (INT_MAX) },
        { "past the end", withSize ((int32_t) file.size()) },
        { "negative", withSize (-2) },
        { "a hostile chunk", withSize (30) },
        { "no size", Bytes (file.begin(), file.begin() + 6) },
        { "nothing", {} },
    };

    for (const auto& c : cases)
    {
        QuietEffect target;
        const Snapshot before (target);
        // The stream does not copy the bytes (false), so the case has to outlive it.
        juce::MemoryInputStream in (c.file.data(), c.file.size(), false);
        EXPECT_FALSE (target.readProgramFromStream (in)) << c.name;
        EXPECT_TRUE (before.matches (target)) << c.name;
    }
}
