/*
 * Saves the effect's state and single programs as chunks, reads them into fresh instances and
 * compares fields and raw bytes. One helper fills an effect with distinct values and others
 * rewrite its chunk in the opposite byte order, so that a single source serves native, reversed
 * and mixed input. Further tests change the code and version in the header, or build banks of the
 * first format by hand, to pin down what is accepted, upgraded or reset. The byte helpers depend
 * on the field order of the bank and preset structures and must change along with them.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "VanquorTestSupport.h"

namespace
{
using V = Vanquor;
using Bank = VanquorPresetBank;
using Preset = VanquorPreset;

constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed; the marker, the LoadSpeed byte, the name and the unused areas
    as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // The counts are in 32-bit words and assume that the fields lie next to each other. A 32-bit
    // field added to the bank needs its own reversal here, or the reversed chunk is no longer a
    // true mirror of the native one.
    reverseWords (bytes, bank + offsetof (Bank, superSlider), 4); // SuperSlider to Mix
    reverseWords (bytes, bank + offsetof (Bank, freqScale), 4); // Freq Scale to Lock Shift
    reverseWords (bytes, bank + offsetof (Bank, agitationAmplitude1), 12);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), V::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        // Eight words: the state and the seven values after it, up to InterSpeed. Presets lie end
        // to end, so preset 9 starts nine preset sizes after the first.
        reverseWords (bytes, preset, 8); // the state word to InterSpeed
        reverseWords (bytes, preset + offsetof (Preset, agitationAmplitude1), 12);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), V::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

// Reverses a whole chunk except the bank numbered nativeBank, which keeps its order; -1 leaves no
// bank out. Reversing bytes is its own inverse, so a reader that swaps them back must arrive at
// the original chunk.
Bytes reversedChunk (Bytes chunk, int nativeBank = -1)
{
    return reverseChunkBlocks (std::move (chunk), bankSize, reverseBank, nativeBank);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (Vanquor& effect)
{
    // Comes first, since the setters write into the current bank and the tests look for these
    // values in bank 2.
    effect.setCurrentProgram (2);
    effect.setParameterValue (V::superSliderIndex, 0.3f);
    effect.setParameterSyncOn (V::agitation1SpeedIndex, true);
    effect.setParameterValue (V::bandsIndex, 0.8f);
    effect.setParameterValue (V::freqScaleIndex, 0.3f);
    effect.setParameterValue (V::freqShiftIndex, 0.65f);
    // The shift lock has to follow the shift value: once it is on, a single edit of that row is
    // refused and 0.65 would not be stored.
    effect.setParameterValue (V::lockShiftIndex, 1.0f);
    effect.setParameterValue (V::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (V::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (V::agitationIndex, 1.0f);
    effect.setParameterValue (V::shiftAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (V::loadSpeedIndex, 1.0f);
    // Stores preset 9 after the edits above, so that it holds them rather than the defaults.
    effect.savePreset (9, 1);
    effect.setSuperPresetSlot (4, -1);
    effect.setSuperPresetSlot (5, 12);
    effect.changeProgramName (3, "Third");
    effect.editorWidth = 640;
    effect.editorHeight = 480;
    // 500 is 0x000001F4; with its bytes reversed it is 0xF4010000, a negative number as a signed
    // 32-bit value.
    effect.presetBanks[4].editorWidth = 500; // reads as native in either order
    effect.presetBanks[4].editorHeight = 300;
    *effect.getMidiBinding (V::mixIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
}

int32_t codeOf (const char* code)
{
    const char c[5] = { code[0], code[1], code[2], code[3], 0 };
    return fourCharCode (c);
}
} // namespace

//==============================================================================
TEST (VanquorState, TheWholeStateRoundTripsByteForByteInEitherByteOrder)
{
    // Compares complete chunks as well as single values, so a field that is dropped, moved or left
    // in the wrong byte order shows up even if no line below names it.
    QuietVanquor source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    // Header, five banks, the bindings: 43664 bytes; then the current bank.
    ASSERT_EQ (chunk.size(), 43664u + 12u);
    EXPECT_EQ (wordAt (chunk, 0), 12);
    EXPECT_EQ (wordAt (chunk, 4), codeOf ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), codeOf ("TrVq"));
    EXPECT_EQ (wordAt (chunk, 12), 103);
    // Five banks of 8640 bytes make 43200, and they start at byte 20, after five header words. The
    // bindings' length therefore stands at 43220, and 43220 + 4 + 440 gives 43664; the last of the
    // 12 bytes after that hold the current bank.
    EXPECT_EQ (wordAt (chunk, 16), 43200);
    EXPECT_EQ (wordAt (chunk, 43220), 440);
    EXPECT_EQ (wordAt (chunk, chunk.size() - 4), 2);

    struct Case
    {
        const char* name;
        Bytes chunk;
    };

    const Case cases[] = {
        { "native", chunk },
        { "reversed", reversedChunk (chunk) },
        { "reversed but one bank", reversedChunk (chunk, 4) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuietVanquor restored;
        ASSERT_TRUE (readState (restored, c.chunk));
        // A restored effect writes native order whatever order it has read, hence the comparison
        // with the native chunk in all three cases.
        EXPECT_EQ (stateOf (restored), chunk);
        EXPECT_EQ (restored.getCurrentProgram(), 2);
        EXPECT_EQ (restored.editorWidth, 640);
        EXPECT_EQ (restored.editorHeight, 480);
        EXPECT_EQ (restored.getSuperPresetSlot (5), 12);
        EXPECT_EQ (restored.getProgramName (3), "Third");
        EXPECT_EQ (restored.getMidiBinding (V::mixIndex)->number, 74);
        EXPECT_TRUE (restored.isSyncOn (V::agitation1SpeedIndex));
        EXPECT_EQ (restored.getParameterValue (V::freqScaleIndex), 0.3f);
        EXPECT_EQ (restored.getParameterValue (V::lockShiftIndex), 1.0f);
        EXPECT_EQ (restored.getParameterValue (V::agitationIndex), 1.0f);
        EXPECT_EQ (restored.getParameterValue (V::superSliderIndex), 0.3f);
        // The Bands value of 0.8 is step 4, and 256 shifted left by 4 is 4096: loading has to
        // reach the engine as well as the stored fields.
        EXPECT_EQ (1 << restored.getEngine().getRequestedFrameOrder(), 4096);
    }

    // The current program alone goes into the current bank: 9104 bytes.
    const auto program = programOf (source);
    // A 20-byte header, one bank of 8640 bytes, a length word and 440 bytes of bindings make 9104.
    // The size reported below is a different figure, the bank plus 12.
    ASSERT_EQ (program.size(), 9104u);
    EXPECT_EQ (source.getProgramChunkSize(), 8652);

    for (const auto& stored : { program, reversedChunk (program) })
    {
        QuietVanquor restored;
        restored.setCurrentProgram (3);
        // Copied before the read, which changes the banks in place, so that bank 0 can be compared
        // with what it was.
        const auto untouched = std::make_unique<Bank> (restored.presetBanks[0]);
        ASSERT_TRUE (readProgram (restored, stored));
        EXPECT_EQ (restored.getCurrentProgram(), 3);
        // Bank 2 of the source lands in bank 3, the target's current one. Comparing memory covers
        // the unused areas of the bank too.
        EXPECT_EQ (std::memcmp (&restored.presetBanks[3], &source.presetBanks[2], bankSize), 0);
        EXPECT_EQ (std::memcmp (&restored.presetBanks[0], untouched.get(), bankSize), 0);
        EXPECT_EQ (programOf (restored), program);
    }
}

TEST (VanquorState, CodesAndVersionsDecideWhatIsRead)
{
    // Generators 2 to 4 in use in bank 0 and its preset 2, generator 3's
    // speed synchronised.
    QuietVanquor source;
    // The rows that an upgrade from version 102 sets to zero. They get 0.5 here, so a reset
    // differs from a value that was kept.
    const int laterRows[] = { V::agitation2AmplIndex, V::agitation3AmplIndex, V::agitation4AmplIndex, V::agitation2SpeedIndex, V::agitation3SpeedIndex, V::agitation4SpeedIndex };

    for (auto row : laterRows)
        source.setParameterValue (row, 0.5f);

    source.setParameterSyncOn (V::agitation3SpeedIndex, true);
    // Stored after the values and the sync switch, so that preset 2 carries them as well as the
    // bank.
    source.savePreset (2, 1);
    auto state = stateOf (source);
    auto program = programOf (source);

    struct Case
    {
        const char* code;
        int version;
        bool read, upgraded;
    };

    // The version decides the treatment: 102 is upgraded, 103 taken as it is and 101 refused. The
    // code only decides whether the chunk is accepted, so an older code with 103 is not upgraded.
    const Case cases[] = {
        { "TrVq", 102, true, true },
        { "TrVq", 103, true, false },
        { "TrVm", 102, true, true }, // the codes of earlier mono and stereo versions
        { "TrVs", 103, true, false },
        { "TrVq", 101, false, false },
        { "TrQa", 103, false, false }, // another effect's
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.code << " " << c.version);

        for (const auto wholeState : { true, false })
        {
            auto& chunk = wholeState ? state : program;
            // The chunks are reused from case to case; both words are overwritten each time and
            // the body stays the same, so only the header can cause a different result.
            setWordAt (chunk, 8, codeOf (c.code));
            setWordAt (chunk, 12, c.version);

            QuietVanquor restored;
            const auto before = stateOf (restored);
            ASSERT_EQ (wholeState ? readState (restored, chunk) : readProgram (restored, chunk), c.read);

            if (! c.read)
            {
                // A refused chunk must leave the whole state as it was, not half of it read.
                EXPECT_EQ (stateOf (restored), before) << "nothing taken";
                continue;
            }

            for (auto row : laterRows)
                EXPECT_EQ (restored.getParameterValue (row), c.upgraded ? 0.0f : source.getParameterValue (row)) << "row " << row;

            const auto& bank = restored.presetBanks[0];
            const auto& preset = bank.presets[2];

            for (int g = 0; g < 3; ++g)
            {
                // Index 0 to 2 stands for generators 2 to 4.
                EXPECT_EQ (bank.agitationAmplitudes[g], c.upgraded ? 0.0f : 0.5f);
                EXPECT_EQ (preset.agitationSpeeds[g], c.upgraded ? 0.0f : source.livePresets[2].agitationSpeeds[g]);
            }

            for (const auto* records : { bank.syncRecords, preset.syncRecords })
            {
                EXPECT_EQ (records[V::agitation3SpeedIndex].syncOn, c.upgraded ? 0 : 1);

                // These flags must hold with and without an upgrade. Filling the records with
                // zeros would switch the sync off but also lose the ability to sync these rows.
                for (auto row : { 2, 11, 19, 20, 21 })
                    EXPECT_EQ (records[row].syncable, 1) << row;

                for (auto row : { 16, 17, 18 })
                    EXPECT_EQ (records[row].syncable, 0) << row;
            }
        }
    }
}

TEST (VanquorState, TheFirstFormatIsReadAsWrittenIntoNewBanks)
{
    // Five banks of the first releases, with every unread area full of junk.
    std::vector<VanquorOldBank> old (5);
    // Whatever is not assigned below keeps 0xab bytes, so a conversion that copied an unread area
    // would carry junk into the new bank.
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (VanquorOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        // Bands and scale differ from bank to bank, with bank 3 at 0.6 and 0.3, so swapped or
        // repeated banks are noticed.
        o.bands = 0.2f * (float) b;
        o.mix = 0.5f;
        o.loadSpeed = 1;
        o.freqScale = 0.1f * (float) b;
        o.freqShift = 0.6f;
        o.lockScale = 1.0f;
        o.lockShift = 0.0f;
        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        // The bank's record differs from the reset one in its bars and the presets' records below
        // in their division too, so both fields are seen to survive.
        o.syncRecords[V::interSpeedIndex] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            // Filled by position: the state first, mix third, scale fourth, shift lock seventh and
            // InterSpeed eighth. The scale is 0.01 times the preset number, so preset 12 holds
            // 0.12 and a wrong preset size or offset shows.
            p = { 1, 0.5f, 0.9f, 0.01f * (float) k, 0.5f, 0.0f, 1.0f, 0.1f, {}, {} };

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();

            p.syncRecords[V::interSpeedIndex] = { 1, 1, { 0, 0 }, 1, 3 };
        }
    }

    const auto* oldBytes = reinterpret_cast<const uint8_t*> (old.data());
    // The first format is bare banks with no header in front: five of 7744 bytes, 38720 in all.
    const Bytes state (oldBytes, oldBytes + 5 * sizeof (VanquorOldBank));
    ASSERT_EQ (state.size(), 38720u);

    // The target's banks hold other data that the conversion must not keep,
    // and one is of the other byte order by its editor width.
    QuietVanquor target;

    for (int b = 0; b < 5; ++b)
    {
        // The loop leaves program 4 current, which is the number expected after the state has been
        // read.
        target.setCurrentProgram (b);
        target.changeProgramName (b, "Other");
        target.setParameterValue (V::agitation2AmplIndex, 0.9f);
        target.setParameterSyncOn (V::agitation1SpeedIndex, true);
        target.savePreset (4, 1);
    }

    // With its bytes reversed this is 0x00000320, or 800, so the bank looks like one of the other
    // byte order. The converted values must come out unswapped all the same.
    target.presetBanks[0].editorWidth = 0x20030000;
    *target.getMidiBinding (V::mixIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
    ASSERT_TRUE (readState (target, state));

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        EXPECT_EQ (bank.bands, o.bands);
        EXPECT_EQ (bank.freqScale, o.freqScale);
        EXPECT_EQ (bank.freqShift, 0.6f);
        EXPECT_EQ (bank.mix, 0.5f);
        EXPECT_EQ (bank.lockScale, 1.0f);
        EXPECT_EQ (bank.superSlider, 0.25f);
        EXPECT_EQ (bank.interSpeed, 0.2f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (std::vector<int32_t> (std::begin (bank.superPresetSlots), std::end (bank.superPresetSlots)), (std::vector<int32_t> { 0, 2, -1, -1, 5, -1, -1, 7 }));
        // The first format supplies no name, amplitudes for the later generators or editor size,
        // so these must be back at their initial values instead of the "Other", 0.9 and width set
        // above.
        EXPECT_EQ (target.getProgramName (b), "Init Vanquor");
        EXPECT_EQ (bank.agitationAmplitudes[0], 0.0f);
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (bank.syncRecords[V::interSpeedIndex].bars, 2);
        EXPECT_EQ (bank.syncRecords[V::agitation1SpeedIndex].syncOn, 0);

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            EXPECT_EQ (p.freqScale, 0.01f * (float) k);
            EXPECT_EQ (p.mix, 0.9f);
            EXPECT_EQ (p.lockShift, 1.0f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (p.agitationAmplitudes[0], 0.0f);
            EXPECT_EQ (p.syncRecords[V::interSpeedIndex].division, 3);
            EXPECT_EQ (p.syncRecords[V::agitation1SpeedIndex].syncOn, 0);
        }
    }

    EXPECT_EQ (target.getCurrentProgram(), 4) << "the instance keeps its program";
    EXPECT_EQ (target.getMidiBinding (V::mixIndex)->number, 74) << "the first format has no bindings";

    // One first-format bank is a program: it goes into the current bank alone.
    QuietVanquor programTarget;
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    // Cuts out the second old bank, bytes 7744 to 15487. Its scale of 0.1 must arrive in bank 3,
    // where old bank 3 would have brought 0.3.
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin() + (std::ptrdiff_t) sizeof (VanquorOldBank), state.begin() + 2 * (std::ptrdiff_t) sizeof (VanquorOldBank))));
    EXPECT_EQ (programTarget.presetBanks[3].freqScale, old[1].freqScale);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");
    // The live parameter has to follow as well, since the bank just read is the current one.
    EXPECT_EQ (programTarget.getParameterValue (V::freqScaleIndex), old[1].freqScale);
}
