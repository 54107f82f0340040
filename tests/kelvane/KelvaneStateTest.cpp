/*
 * Checks that saved state and program chunks come back correctly, including those with older
 * codes, an older version, the other byte order or the oldest format. The facts built here
 * describe this effect's chunk to a shared suite, which is instantiated with them; the tests below
 * add cases of their own. These save a source effect or build the bytes by hand, change some
 * bytes, read the result into another instance and compare banks, engine and bindings.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "KelvaneTestSupport.h"
#include "StateChunkSuite.h"
#include "values/ValueHelpers.h"

namespace
{
using K = Kelvane;
using Bank = KelvanePresetBank;
using Preset = KelvanePreset;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed, the LoadSpeed byte, the name and the zero areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    reverseWords (bytes, bank + offsetof (Bank, low), 15); // Low ... InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix, the agitation words
    reverseWords (bytes, bank + offsetof (Bank, agitation) + offsetof (KelvaneAgitationFields, selectors), 10);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    // A sync record mixes flags with its bar and division numbers, so it goes through a helper of
    // its own and not through a plain run of words.
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), K::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        // 23 words of 4 bytes end at byte 92. Bytes 92 to 131 are left as they stand, and the
        // selectors begin at 132.
        reverseWords (bytes, preset, 23); // the state word, then words 1 to 22
        reverseWords (bytes, preset + 132, 10); // the selectors
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), K::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    effect.setParameterValue (K::superSliderIndex, 0.3f);
    effect.setParameterSyncOn (K::agitation2SpeedIndex, true);
    effect.setParameterValue (K::lowIndex, 0.07f);
    effect.setParameterValue (K::filtersIndex, 0.4f);
    effect.setParameterValue (K::resonanceIndex, 0.9f);
    effect.setParameterValue (K::typeIndex, 1.0f);
    effect.setParameterValue (K::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (K::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (K::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (K::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
}

// The filter count an effect from outside ends up with is a legal one, and
// the re-draw of the random factors runs on what it read.
void checkFilters (MyEffect& effect)
{
    // The cast is unchecked and relies on the suite passing in effects that the make function of
    // the facts has built.
    auto& kelvane = static_cast<Kelvane&> (effect);
    const auto count = kelvane.getEngine().getFilterCount();
    // A failed ASSERT leaves only this helper, so the redraw is skipped for an illegal count while
    // the caller goes on.
    ASSERT_TRUE (count >= 2 && count <= 64 && count % 2 == 0);
    kelvane.redrawRandomFactors();
}

// Code and version both decide whether a header is accepted: TrKv is read at 104 but refused at
// 101, and TrTs is refused at 103, a version that is read under the older codes.
StateChunkFacts kelvaneStateFacts()
{
    StateChunkFacts f;
    f.name = "Kelvane";
    f.make = []
    { return std::make_unique<QuietKelvane>(); };
    f.bankSize = bankSize;
    f.code = fourCharCode ("TrKv");
    f.stateSize = 86496;
    f.programSize = 17892;
    f.reverseBank = reverseBank;
    f.banksOpenWithLayoutWord = true;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = K::agitation2SpeedIndex;

    // Its older codes are read in either chunk; version 102 is upgraded.
    f.headers = {
        { "TrKf", 103, true, true, false },
        { "Kelv", 103, true, true, false },
        { "Kelv", 102, true, true, true },
        { "TrKv", 102, true, true, true },
        { "TrKv", 104, true, true, false },
        { "TrTs", 103, false, false, false },
        { "TrKv", 101, false, false, false },
    };

    // The oldest format has no header: a state is five of these banks back to back, and a program
    // is a single one.
    f.oldBankSize = sizeof (KelvaneOldBank);
    f.checkPlayable = checkFilters;
    f.hostileSource = { { { K::filtersIndex, 0.7f } }, K::agitation1SpeedIndex };
    f.hostile = { 2024, 120, 60, 77, 12 };
    f.scenario = { 0xd1a4f7ca40562153ull, 0xd1a4f7ca40562153ull, 0x945236caae8dcf9dull, 0x969010ac3226d996ull };
    return f;
}

class KelvaneStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Kelvane, StateChunkSuite, testing::Values (kelvaneStateFacts()), StateChunkFacts::nameOf);

TEST_F (KelvaneStateTest, AReadStateSoundsAtOnceAndOneEndingAfterItsBanksKeepsTheBindings)
{
    QuietKelvane source;
    source.setCurrentProgram (2);
    giveDistinctState (source);
    source.changeProgramName (3, "Third");
    const auto chunk = stateOf (source);

    // The restored bank sounds at once, as saved.
    QuietKelvane restored;
    ASSERT_TRUE (readState (restored, chunk));
    EXPECT_EQ (restored.getEngine().getFilterCount(), source.getEngine().getFilterCount());
    EXPECT_EQ (restored.getParameterValue (K::typeIndex), 1.0f);

    // A whole state that ends after the banks keeps the bindings there are;
    // one of another maker is refused.
    QuietKelvane target;
    *target.getMidiBinding (K::mixIndex) = { MidiBinding::controlChange, 1, 7, 60, 0 };
    auto foreign = chunk;
    // Byte 4 of the chunk holds the maker's code. Only the copy is altered, as the untouched chunk
    // is read again below.
    setWordAt (foreign, 4, fourCharCode ("Trw "));
    // Comparing whole states before and after shows that a refused chunk changes nothing at all,
    // not even part of a bank.
    const auto before = stateOf (target);
    EXPECT_FALSE (readState (target, foreign));
    EXPECT_EQ (stateOf (target), before);

    // Cuts the chunk right after the fifth bank, so no bindings follow. The name "Third" then
    // proves that the banks were read, and controller 7 on Mix that the target's own binding
    // survived.
    ASSERT_TRUE (readState (target, Bytes (chunk.begin(), chunk.begin() + (std::ptrdiff_t) (banksAt + 5 * bankSize))));
    EXPECT_EQ (target.getMidiBinding (K::mixIndex)->number, 7);
    EXPECT_EQ (target.presetBanks[3].name, std::string ("Third"));
}

TEST_F (KelvaneStateTest, AVersion102ChunkOfTheOtherByteOrderGetsTheLaterGeneratorsOffEverywhere)
{
    QuietKelvane source;

    // Fills fields of generators 2 to 4 in each bank and preset, so that the zeros expected later
    // can come only from the upgrade and not from defaults.
    for (auto& bank : source.presetBanks)
    {
        bank.agitation.amplitudes[1] = 0.7f;
        bank.agitation.speeds[2] = 0.4f;
        bank.syncRecords[K::agitation3AmplIndex].syncOn = 1;

        for (auto& preset : bank.presets)
        {
            preset.agitation.amplitudes[0] = 0.5f;
            preset.agitation.speeds[1] = 0.3f;
            preset.syncRecords[K::agitation4SpeedIndex] = { 0, 1, { 0, 0 }, 3, 7 };
        }
    }

    auto chunk = stateOf (source);
    // The version word at byte 12 is changed while the chunk is still in this machine's order; the
    // reversal then turns it together with the rest.
    setWordAt (chunk, 12, 102);
    QuietKelvane restored;
    ASSERT_TRUE (readState (restored, reverseChunkBlocks (chunk, bankSize, reverseBank)));

    for (const auto& bank : restored.presetBanks)
    {
        EXPECT_EQ (bank.agitation.amplitudes[1], 0.0f);
        EXPECT_EQ (bank.agitation.speeds[2], 0.0f);
        EXPECT_EQ (bank.syncRecords[K::agitation3AmplIndex].syncOn, 0);

        for (const auto& preset : bank.presets)
        {
            ASSERT_EQ (preset.agitation.amplitudes[0], 0.0f);
            ASSERT_EQ (preset.agitation.speeds[1], 0.0f);

            // Only the settings are cleared. All four speed rows, generator 1 included, must still
            // be able to sync after the upgrade.
            for (auto speed : { K::agitation1SpeedIndex, K::agitation2SpeedIndex, K::agitation3SpeedIndex, K::agitation4SpeedIndex })
                ASSERT_EQ (preset.syncRecords[speed].syncable, 1) << speed;

            // The record was saved with 3 bars and division 7 and comes back with 1 and 4, so the
            // upgrade rewrites it even though its sync was already off.
            const auto& r = preset.syncRecords[K::agitation4SpeedIndex];
            ASSERT_EQ (r.syncOn, 0);
            ASSERT_EQ (r.bars, 1);
            ASSERT_EQ (r.division, 4);
        }
    }
}

TEST_F (KelvaneStateTest, TheOldestFormatConvertsIntoFreshBanks)
{
    // Five old banks, each with values of its own.
    Bytes state (5 * sizeof (KelvaneOldBank), 0);

    for (int b = 0; b < 5; ++b)
    {
        // Starts from zeros, so every field not set below has a known value in the bytes.
        KelvaneOldBank old {};
        old.low = 0.1f + 0.01f * (float) b;
        old.high = 0.9f;
        old.shape.resonance = 0.6f;
        old.shape.spare = 0.25f;
        old.shape.filters = 1.0f;
        old.mix = 0.5f;
        old.interSpeed = 0.2f;
        old.loadSpeed = 1;

        // Shifting the slots by the bank number makes mixed-up banks visible: slot 3 holds 3 in
        // bank 0 and 7 in bank 4.
        for (int k = 0; k < 8; ++k)
            old.superPresetSlots[k] = (k + b) % 16;

        for (int p = 0; p < 16; ++p)
        {
            old.presets[p].state = 1;
            old.presets[p].low = 0.3f;
            old.presets[p].high = 0.4f;
            old.presets[p].shape.type = 1.0f;
            old.presets[p].interSpeed = 0.1f;
        }

        old.presets[0].syncRecords[K::interSpeedIndex].syncOn = 1;
        std::memcpy (state.data() + (size_t) b * sizeof (old), &old, sizeof (old));
    }

    QuietKelvane effect;
    // Set beforehand so that the 0 expected after reading shows a fresh bank and not one merged
    // with what was there.
    effect.presetBanks[2].agitation.amplitudes[0] = 0.8f; // what the old format lacks comes fresh
    ASSERT_TRUE (readState (effect, state));

    for (int b = 0; b < 5; ++b)
    {
        const auto& bank = effect.presetBanks[(size_t) b];
        SCOPED_TRACE (b);
        EXPECT_FLOAT_EQ (bank.low, 0.1f + 0.01f * (float) b);
        EXPECT_EQ (bank.shape.spare, 0.25f);
        EXPECT_EQ (bank.mix, 0.5f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.superPresetSlots[3], (3 + b) % 16);
        EXPECT_EQ (bank.agitation.amplitudes[0], 0.0f);
        EXPECT_EQ (std::string (bank.name), "Init Kelvane");
        EXPECT_EQ (bank.presets[5].state, 1);
        EXPECT_EQ (bank.presets[5].shape.type, 1.0f);
        EXPECT_EQ (bank.presets[5].interSpeed, 0.1f);
        EXPECT_EQ (bank.presets[0].syncRecords[K::interSpeedIndex].syncOn, 1);
        // Nothing in the old bank marks this row as able to sync, so the conversion has to supply
        // the flag itself.
        EXPECT_EQ (bank.presets[5].syncRecords[K::agitation1SpeedIndex].syncable, 1);
    }

    EXPECT_FLOAT_EQ (effect.getParameterValue (K::lowIndex), 0.1f) << "bank 0 applies at once";
    // Filters was stored as 1, the top of its range, which gives the full 64.
    EXPECT_EQ (effect.getEngine().getFilterCount(), 64);

    // One old bank is one program, into the current bank.
    QuietKelvane program;
    program.setCurrentProgram (4);
    // The slice is the second old bank, whose Low is 0.1 + 0.01 = 0.11. It must land in bank 4,
    // the current one, while bank 0 still matches a new instance.
    ASSERT_TRUE (readProgram (program, Bytes (state.begin() + (std::ptrdiff_t) sizeof (KelvaneOldBank), state.begin() + 2 * (std::ptrdiff_t) sizeof (KelvaneOldBank))));
    EXPECT_FLOAT_EQ (program.presetBanks[4].low, 0.11f);
    EXPECT_EQ (program.presetBanks[0].low, QuietKelvane().presetBanks[0].low);
}
