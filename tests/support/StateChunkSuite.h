#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EffectTestSupport.h"
#include "HostileChunks.h"
#include "PlayableAfterRead.h"
#include "StateScenario.h"
#include "parameters/ParameterRows.h"
#include "state/FourCharCode.h"
#include "values/ValueHelpers.h"

/*  The state chunk suite every effect with a table of rows joins: its
    chunks' sizes and codes, the round trip in either byte order, every cut
    of a chunk, a chunk with every word turned round, the headers read,
    refused and upgraded, the headerless
    format's sizes, chunks from outside (under the sanitisers in the suite's
    twin), the bank chunk compared, and the bytes written after a fixed
    scenario against those written before the code moved. A refused chunk
    leaves the state byte for byte as it was.

    An effect joins with a row of its own facts: its test binary compiles
    StateChunkSuite.cpp among its sources, and one of its files says

        INSTANTIATE_TEST_SUITE_P (Tessils, StateChunkSuite, testing::Values (tessilsStateFacts()), StateChunkFacts::nameOf);
*/

/** What a header of one code and version does to a chunk of the effect. */
struct HeaderCase
{
    const char* code;
    int32_t version;
    bool wholeStateRead, programRead;

    /** Read as version 102: the agitation generators 2 to 4 go off. */
    bool upgraded;
};

/** An effect's own facts for the state chunk suite. */
struct StateChunkFacts
{
    std::string name;

    /** A new instance whose timer is stopped (QuietEffect). */
    std::function<std::unique_ptr<MyEffect>()> make;

    size_t bankSize = 0;

    /** The banks (programs) of an instance; the suite's banks 2, 3 and 4
        are its last one where it has fewer. */
    int banks = 5;
    int bank (int k) const { return std::min (k, banks - 1); }

    int32_t code = 0; // the plug-in code written
    size_t stateSize = 0, programSize = 0; // with the current-bank block of a state

    /** The bytes of the blocks the effect writes after the bindings
        (writeExtraBlocks), counts included, in a state and in a program
        chunk; 0 for none. */
    size_t extraBytes = 0;

    /** The effect's blocks must be there, whole: a chunk that ends after its
        banks or its bindings is refused rather than read as older. */
    bool extraBlocksRequired = false;

    /** The format version written. */
    int32_t version = 103;

    /** What getProgramChunkSize answers; 0: one bank and a header, 12 + bankSize. */
    size_t reportedProgramSize = 0;

    /** Each bank opens with a layout word, which a writer of either byte
        order keeps as it is. */
    bool banksOpenWithLayoutWord = false;

    /** A bank as a writer of the other byte order stores it (reverseChunkBlocks). */
    std::function<void (Bytes& bytes, size_t bank)> reverseBank;

    /** What else a writer of the other byte order stores otherwise than
        word by word in the further blocks (doubles, for instance), done on
        the reversed chunk; null for nothing. */
    std::function<void (const Bytes& native, Bytes& reversed)> reverseExtraBlocks;

    /** A state of the effect's own on the current bank, 2; the suite adds
        super-preset slots, program names, editor sizes and a MIDI binding. */
    std::function<void (MyEffect& effect)> giveDistinctState;

    /** A row whose tempo sync the distinct state switches on, -1 for none. */
    int syncedRow = -1;

    /** Headers of other codes and versions and what is read of them. */
    std::vector<HeaderCase> headers;

    /** Whether chunks of the maker's earlier code "aTRV" are read. */
    bool readsEarlierMaker = false;

    /** One bank of the headerless format of the first releases, 0 for none,
        and what that format holds after its banks (the same in a state and
        a program). */
    size_t oldBankSize = 0;
    size_t oldFormatRestSize = 0;

    /** Makes noise of the headerless format's size, holding the banks
        given, into what a writer of that format could have stored, where
        the effect refuses anything else (a count out of its range, say);
        null to take noise as it is. */
    std::function<void (Bytes& oldFormat, size_t banks)> plausibleOldFormat;

    /** What the effect checks of its own after a chunk from outside. */
    std::function<void (MyEffect& effect)> checkPlayable;

    /** The state whose chunks are mutated: bank 1 current (the last bank
        where there are fewer), what the effect keeps of its own in it that
        no row gives, the rows given set to their values, one row
        synchronised (base: InterSpeed) and preset 3 stored. */
    struct HostileSource
    {
        std::vector<std::pair<int, float>> values;
        int syncedRow = MyEffect::interSpeedParameter;
        std::function<void (MyEffect& effect)> giveOwnData = nullptr;
    } hostileSource;

    /** The seed and the rounds of mutation, how many chunks at least are
        taken, and the seed (0: the mutation's generator goes on) and the
        rounds of random bytes in the headerless format; the mutations may
        keep to a chunk's first bytes (0: anywhere). */
    struct Hostile
    {
        uint32_t seed = 2024;
        int rounds = 90, minimumTaken = 30;
        uint32_t oldFormatSeed = 77;
        int oldFormatRounds = 8;
        size_t mutatedBytes = 0;
    } hostile;

    /** The digests of the chunks the scenario (playStateScenario) writes, and
        of the state an instance writes after reading them (a program into
        bank 3), as written down before the effect's code moved. */
    struct Digests
    {
        uint64_t state = 0, stateRead = 0, program = 0, programRead = 0;
    } scenario;

    static std::string nameOf (const testing::TestParamInfo<StateChunkFacts>& info) { return info.param.name; }
};

inline void PrintTo (const StateChunkFacts& facts, std::ostream* out) { *out << facts.name; }

/** The bytes of records as a writer of the headerless format stored them. */
template <typename Record>
Bytes bytesOf (const std::vector<Record>& records)
{
    const auto* bytes = reinterpret_cast<const uint8_t*> (records.data());
    return Bytes (bytes, bytes + records.size() * sizeof (Record));
}

/** Gives every bank data of its own that a conversion from the headerless
    format must not keep: the name "Other", the rows given set to their
    values, the tempo sync of the rows given switched on, and preset 4
    stored. */
inline void giveEveryBankOtherData (MyEffect& effect, const std::vector<std::pair<int, float>>& values, const std::vector<int>& synced = {})
{
    for (int b = 0; b < effect.getNumPrograms(); ++b)
    {
        effect.setCurrentProgram (b);
        effect.changeProgramName (b, "Other");

        for (const auto& [row, value] : values)
            effect.setParameterValue (row, value);

        for (const auto row : synced)
            effect.setParameterSyncOn (row, true);

        effect.savePreset (4, 1);
    }
}

/** The facts that every effect gives alike: its name, a new instance of its
    quiet form Quiet, the bank's size, the code written and the sizes of its
    chunks (a state with its current-bank block). */
template <typename Quiet>
StateChunkFacts stateChunkFactsOf (std::string name, size_t bankSize, const char (&code)[5], size_t stateSize, size_t programSize)
{
    StateChunkFacts f;
    f.name = std::move (name);
    f.make = []
    { return std::make_unique<Quiet>(); };
    f.bankSize = bankSize;
    f.code = fourCharCode (code);
    f.stateSize = stateSize;
    f.programSize = programSize;
    return f;
}

class StateChunkSuite : public testing::TestWithParam<StateChunkFacts>
{
protected:
    static constexpr size_t banksAt = 20; // the header block, then the bank block's count

    // The process-wide rate that defaults follow, as every effect's tests take it.
    void SetUp() override { setGlobalSampleRate (44100); }

    const StateChunkFacts& facts() const { return GetParam(); }
    std::unique_ptr<MyEffect> make() const { return facts().make(); }

    /** The effect's distinct state and the suite's parts of every chunk. */
    std::unique_ptr<MyEffect> distinct() const
    {
        auto effect = make();
        effect->setCurrentProgram (facts().bank (2));
        facts().giveDistinctState (*effect);
        effect->setSuperPresetSlot (4, -1);
        effect->setSuperPresetSlot (5, 12);
        effect->changeProgramName (facts().bank (3), "Third");
        effect->editorWidth = 640;
        effect->editorHeight = 480;
        *effect->getMidiBinding (effect->getParameterCount() - 1) = { MidiBinding::controlChange, 3, 74, 60, 0 };

        // A bank whose editor size reads as native in either byte order.
        if (facts().banks > 4)
            setBankEditorSize (*effect, 4, 500, 300);
        return effect;
    }

    void setBankEditorSize (MyEffect& effect, int bank, int32_t width, int32_t height) const
    {
        auto* bytes = effect.getPresetBankData (bank);
        std::memcpy (bytes + facts().bankSize - 8, &width, 4);
        std::memcpy (bytes + facts().bankSize - 4, &height, 4);
    }

    Bytes reversed (const Bytes& chunk, int nativeBank = -1) const
    {
        auto other = reverseChunkBlocks (chunk, facts().bankSize, facts().reverseBank, nativeBank);

        if (facts().reverseExtraBlocks)
            facts().reverseExtraBlocks (chunk, other);

        return other;
    }

    static Bytes withHeader (Bytes chunk, const char* code, int32_t version)
    {
        const char c[5] = { code[0], code[1], code[2], code[3], 0 };
        setWordAt (chunk, 8, fourCharCode (c));
        setWordAt (chunk, 12, version);
        return chunk;
    }

    Bytes bankOf (MyEffect& effect, int bank) const
    {
        const auto* bytes = effect.getPresetBankData (bank);
        return Bytes (bytes, bytes + facts().bankSize);
    }

    /** The bank's word of a framework row, as the rows store it. */
    static float bankWordOf (MyEffect& effect, int bank, int row)
    {
        float v = 0.0f;
        std::memcpy (&v, effect.getPresetBankData (bank) + effect.getParameterRows()->find (row)->bankOffset, 4);
        return v;
    }

    std::function<void (MyEffect&)> check() const { return facts().checkPlayable; }
};
