/*
 * Checks how the state of a Tessils effect is saved as a chunk and read back. The facts gathered
 * here feed the shared StateChunkSuite, which is instantiated with them, and the tests after that
 * cover what is particular to this effect. These restore a state saved during a glide or on a
 * synced row, convert banks of the old layout into current ones, and compare a bank chunk with the
 * current bank without loading it. The source state is always captured before the target reads it,
 * so the two can be compared afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "StateChunkSuite.h"
#include "TessilsParams.h"
#include "TessilsTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using T = Tessils;
using Bank = TessilsPresetBank;
using Preset = TessilsPreset;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

void reverseSyncRecords (Bytes& bytes, size_t offset)
{
    reverseSyncRecords (bytes, offset, T::numParameters);
}

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed, the LoadSpeed byte, the name and the zero areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // The fourteen words are center, width, the ten sound fields, SuperSlider and InterSpeed.
    // LoadSpeed follows as a single byte, so the run has to stop here and start again at Mix;
    // reversing across it would shift all later words.
    reverseWords (bytes, bank + offsetof (Bank, center), 14); // center ... InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix, the agitation words
    reverseWords (bytes, bank + offsetof (Bank, agitation) + offsetof (TessilsAgitationFields, selectors), 11);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords));

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        // Words 1 to 21 are the ten sound fields, Mix, InterSpeed and the nine agitation values.
        // The selectors begin at word 32, and the gap before them is left alone.
        reverseWords (bytes, preset, 22); // the state word, then words 1 to 21
        reverseWords (bytes, preset + 4 * 32, 11); // the selectors
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords));
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    effect.setParameterValue (T::superSliderIndex, 0.3f);
    // Sync goes on before First is set, so that 0.07 is snapped to a note and the chunk carries a
    // sync record with content.
    effect.setParameterSyncOn (T::firstIndex, true);
    effect.setParameterValue (T::firstIndex, 0.07f);
    effect.setParameterValue (T::rangeIndex, 0.1f);
    effect.setParameterValue (T::tapCountIndex, 0.4f);
    effect.setParameterValue (T::feedbackIndex, 0.3f);
    effect.setParameterValue (T::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (T::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (T::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (T::loadSpeedIndex, 1.0f);
    // The save comes last, when the rows above already have their values.
    effect.savePreset (9, 1);
}

// The tap count an effect from outside ends up with is a legal one.
void checkTapCount (MyEffect& effect)
{
    const auto taps = static_cast<Tessils&> (effect).getTapCount();
    ASSERT_TRUE (taps >= 2 && taps <= 128 && taps % 2 == 0);
}

// The suite knows nothing of this effect's layout, so the byte reversal, the distinct state and
// the check of the tap count are handed to it as functions.
StateChunkFacts tessilsStateFacts()
{
    auto f = stateChunkFactsOf<QuietTessils> ("Tessils", bankSize, "TrTs", 86516, 17912);
    f.reverseBank = reverseBank;
    f.banksOpenWithLayoutWord = true;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = T::firstIndex;

    // Its older codes are read in either chunk; version 102 is upgraded.
    f.headers = {
        { "Tsil", 102, true, true, true },
        { "TrTs", 102, true, true, true },
        { "TrTe", 103, true, true, false },
        { "TrTs", 104, true, true, false },
        { "TrTx", 103, false, false, false },
        { "TrTs", 101, false, false, false },
    };

    f.oldBankSize = sizeof (TessilsOldBank);
    f.checkPlayable = checkTapCount;
    f.hostileSource = { { { T::tapCountIndex, 0.7f } }, T::rangeIndex };
    f.hostile = { 2024, 120, 60, 77, 12 };
    f.scenario = { 0xda9166f7cfeea224ull, 0xda9166f7cfeea224ull, 0xeefe9db9eded86bbull, 0x28785902c01279d9ull };
    return f;
}

// As a vector the slots are compared element by element and printed on a failure, where a plain
// array would be compared by address.
std::vector<int32_t> slotsOf (const Bank& bank)
{
    return { std::begin (bank.superPresetSlots), std::end (bank.superPresetSlots) };
}

class TessilsStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Tessils, StateChunkSuite, testing::Values (tessilsStateFacts()), StateChunkFacts::nameOf);

TEST_F (TessilsStateTest, AReadStateSoundsAsSavedWithoutAGlide)
{
    struct Case
    {
        const char* name;
        bool glideRunning, tripletSync;
    };

    for (const auto& c : { Case { "glide half-way", true, false }, Case { "First on a triplet", false, true } })
    {
        SCOPED_TRACE (c.name);
        ClockedTessils source;
        // The program is chosen first, because the rows set afterwards are written to the bank
        // that is current.
        source.setCurrentProgram (3);
        source.setParameterValue (T::rangeIndex, 0.1f);
        source.setParameterValue (T::tapCountIndex, 0.3f);
        source.setParameterValue (T::stereoIndex, 0.4f);

        if (c.glideRunning)
        {
            source.setParameterValue (T::interSpeedIndex, textToInterpolationTime ("2.0"));
            source.savePreset (6, 0);
            // Two steps must leave the glide begun but unfinished. The asserts guard this, since a
            // glide already at its end would make the case prove nothing.
            source.step();
            source.step();
            ASSERT_GT (source.getInterpolationProgress(), 0.0f);
            ASSERT_LT (source.getInterpolationProgress(), 1.0f);
        }

        if (c.tripletSync)
        {
            // 1400 ms snaps to the triplet half note, 1333.3 ms, which
            // snapped again from its text would become a quarter note.
            source.setParameterSyncOn (T::firstIndex, true);
            // The row holds a share of the longest delay, so milliseconds are divided by it here
            // and multiplied back below. The expected note is half of 4000 ms times 2 / 3, which
            // is 4000 / 3.
            source.setParameterValue (T::firstIndex, 1400.0f / TessilsParams::maxDelayMs());
            ASSERT_NEAR (source.getParameterValue (T::firstIndex) * TessilsParams::maxDelayMs(), 4000.0f / 3.0f, 0.01f);
        }

        // Values and chunk are taken with no step between them, so both describe the same moment
        // of a running glide.
        const auto values = currentValues (source);
        const auto chunk = stateOf (source);

        ClockedTessils restored;
        ASSERT_TRUE (readState (restored, chunk));
        EXPECT_EQ (restored.getCurrentProgram(), 3);
        // Progress 1.0 is a finished glide: even a state saved half-way comes back at rest, on the
        // values it had when saved.
        EXPECT_EQ (restored.getInterpolationProgress(), 1.0f);
        EXPECT_EQ (currentValues (restored), values);
        EXPECT_EQ (restored.isSyncOn (T::firstIndex), c.tripletSync);

        for (int i = 0; i < 3; ++i)
            restored.step();

        EXPECT_EQ (currentValues (restored), values) << "and nothing glides later";
    }
}

TEST_F (TessilsStateTest, TheOldFormatConvertsIntoFreshBanks)
{
    // Five banks of the first releases, with every unread area full of junk.
    std::vector<TessilsOldBank> old (5);
    // The junk goes in first and the meaningful fields are written over it, so a conversion that
    // reads any other area picks up 0xab bytes.
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (TessilsOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        o.center = 0.1f;
        o.width = 0.2f;
        // The values depend on b so that a bank converted into the wrong place shows: First is
        // 0.01 in bank 0 and 0.05 in bank 4.
        o.sound = { 0.01f * (float) (b + 1), 0.2f + 0.01f * (float) b, 0.3f, 0.4f, 0.45f, 0.1f, 0.2f, 0.35f, 0.6f, 0.7f };
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.loadSpeed = 1;
        o.mix = 0.55f + 0.01f * (float) b;
        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        // This is read back below as sync on with 2 bars. The presets get division 3 on a
        // different row, so a mix-up of bank and preset records would be noticed.
        o.syncRecords[T::firstIndex] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            p.sound = o.sound;
            p.sound.first = 0.001f * (float) k;
            p.mix = 0.5f;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();

            p.syncRecords[T::rangeIndex] = { 1, 1, { 0, 0 }, 1, 3 };
        }
    }

    const auto state = bytesOf (old);
    // Five banks of 5848 bytes each; a change to the old struct's layout stops the test here,
    // before a conversion is tried.
    ASSERT_EQ (state.size(), 29240u);

    // The target's banks hold other data that the conversion must not keep.
    QuietTessils target;

    giveEveryBankOtherData (target, { { T::agitation2AmplIndex, 0.9f }, { T::mixAgitIndex, 1.0f } }, { T::agitation1SpeedIndex });

    ASSERT_TRUE (readState (target, state));
    const auto reset = SyncRecord::reset();
    // Compares field by field, which leaves out the other bytes of the record that memcmp would
    // include.
    auto isReset = [&] (const SyncRecord& r)
    { return r.syncOn == reset.syncOn && r.bars == reset.bars && r.division == reset.division; };
    const TessilsAgitationFields noAgitation;

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        // Comparing bytes demands that the floats arrive bit for bit, with no rounding on the way.
        EXPECT_EQ (std::memcmp (&bank.sound, &o.sound, sizeof (o.sound)), 0);
        EXPECT_EQ (bank.center, 0.1f);
        EXPECT_EQ (bank.superSlider, 0.25f);
        EXPECT_EQ (bank.interSpeed, 0.2f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.mix, o.mix);
        EXPECT_EQ (slotsOf (bank), (std::vector<int32_t> { 0, 2, -1, -1, 5, -1, -1, 7 }));
        EXPECT_EQ (target.getProgramName (b), "Init Tessil");
        EXPECT_EQ (std::memcmp (&bank.agitation, &noAgitation, sizeof (noAgitation)), 0);
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (bank.syncRecords[T::firstIndex].bars, 2);
        EXPECT_EQ (bank.syncRecords[T::firstIndex].syncOn, 1);

        for (int i = 16; i < T::numParameters; ++i)
            EXPECT_TRUE (isReset (bank.syncRecords[i])) << "row " << i;

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            EXPECT_EQ (std::memcmp (&p.sound, &o.presets[k].sound, sizeof (p.sound)), 0);
            EXPECT_EQ (p.mix, 0.5f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (std::memcmp (&p.agitation, &noAgitation, sizeof (noAgitation)), 0);
            EXPECT_EQ (p.syncRecords[T::rangeIndex].division, 3);
            EXPECT_TRUE (isReset (p.syncRecords[T::agitation1SpeedIndex]));
        }
    }

    EXPECT_EQ (target.getCurrentProgram(), 4) << "the instance keeps its program";
    // Program 4 is the last of the five converted banks, so the live rows must follow its new
    // content: Mix is 0.55 + 0.04 = 0.59, and agitation 2 is back at 0 after the 0.9 given above.
    EXPECT_EQ (target.getParameterValue (T::mixIndex), old[4].mix);
    EXPECT_EQ (target.getParameterValue (T::agitation2AmplIndex), 0.0f);

    // One old bank is a program: it goes into the current bank alone.
    QuietTessils programTarget;
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    // The slice holds exactly the first old bank, yet it lands in bank 3, the current one. Bank 0
    // keeping its name shows that the place in the data does not pick the target.
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + (std::ptrdiff_t) sizeof (TessilsOldBank))));
    EXPECT_EQ (std::memcmp (&programTarget.presetBanks[3].sound, &old[0].sound, sizeof (old[0].sound)), 0);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");
    EXPECT_EQ (programTarget.getProgramName (3), "Init Tessil");
}

TEST_F (TessilsStateTest, ABankChunkIsComparedWithTheSoundOfTheCurrentBank)
{
    QuietTessils effect;
    effect.setParameterValue (T::gainIndex, 0.65f);
    const auto program = programOf (effect);
    const auto before = stateOf (effect);

    auto withWord = [&] (size_t offset, int32_t value)
    {
        auto c = program;
        setWordAt (c, offset, value);
        return c;
    };

    // Three offsets add up: the bank within the chunk, the sound within the bank and the gain
    // within the sound. Only these four bytes change, from 0.65 to 0.5.
    const auto gainAt = banksAt + offsetof (Bank, sound) + offsetof (TessilsSoundFields, gain);
    auto otherGain = program;
    const auto gain = 0.5f;
    std::memcpy (otherGain.data() + gainAt, &gain, 4);

    auto reversedHeader = program;
    // Reverses the three words at bytes 4 to 15 and leaves the first word and the bank as they
    // are.
    reverseWords (reversedHeader, 4, 3);

    // Everything but the sound stays zero, so the match expected for this bank has to rest on the
    // sound fields alone.
    TessilsOldBank old {};
    old.sound = effect.getCurrentBankRecord().sound;
    const auto* oldBytes = reinterpret_cast<const uint8_t*> (&old);

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool same;
    };

    const Case cases[] = {
        { "the current bank", program, true },
        { "another gain", otherGain, false },
        { "another manufacturer", withWord (4, fourCharCode ("Xyz ")), false },
        { "a reversed header", reversedHeader, false },
        { "a short bank block", Bytes (program.begin(), program.begin() + 100), false },
        { "an old bank of the same sound", Bytes (oldBytes, oldBytes + sizeof (old)), true },
    };

    for (const auto& c : cases)
    {
        // The case is const, so a copy provides a writable buffer and leaves the table as built.
        auto copy = c.chunk;
        EXPECT_EQ (effect.readBankChunk (copy.data(), (int) copy.size()), c.same) << c.name;
    }

    EXPECT_EQ (stateOf (effect), before) << "reading a bank chunk changes nothing";
}
