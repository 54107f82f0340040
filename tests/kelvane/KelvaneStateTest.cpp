#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "KelvaneTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using K = Kelvane;
using Bank = KelvanePresetBank;
using Preset = KelvanePreset;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);
constexpr size_t bindingsSize = 36 * 20;

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed, the LoadSpeed byte, the name and the zero areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    reverseWords (bytes, bank + offsetof (Bank, low), 15); // Low ... InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix, the agitation words
    reverseWords (bytes, bank + offsetof (Bank, agitation) + offsetof (KelvaneAgitationFields, selectors), 10);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), K::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 23); // the state word, then words 1 to 22
        reverseWords (bytes, preset + 132, 10); // the selectors
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), K::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

Bytes reversedChunk (Bytes chunk, int nativeBank = -1)
{
    return reverseChunkBlocks (std::move (chunk), bankSize, reverseBank, nativeBank);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (Kelvane& effect)
{
    effect.setCurrentProgram (2);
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
    effect.setSuperPresetSlot (4, -1);
    effect.setSuperPresetSlot (5, 12);
    effect.changeProgramName (3, "Third");
    effect.editorWidth = 640;
    effect.editorHeight = 480;
    effect.presetBanks[4].editorWidth = 600; // reads as native in either order
    effect.presetBanks[4].editorHeight = 300;
    *effect.getMidiBinding (K::gainIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
}

class KelvaneStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

TEST_F (KelvaneStateTest, TheWholeStateRoundTripsByteForByteInEitherByteOrder)
{
    QuietKelvane source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    // Header, five banks, the bindings: 86484 bytes; then the current bank's block.
    const auto bindingsAt = banksAt + 5 * bankSize;
    ASSERT_EQ (chunk.size(), 86484u + 12u);
    EXPECT_EQ (wordAt (chunk, 0), 12);
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("TrKv"));
    EXPECT_EQ (wordAt (chunk, 12), 103);
    EXPECT_EQ (wordAt (chunk, 16), 85740);
    EXPECT_EQ (wordAt (chunk, bindingsAt), (int) bindingsSize);
    EXPECT_EQ (wordAt (chunk, chunk.size() - 4), 2);

    struct Case
    {
        const char* name;
        Bytes chunk;
    };

    const Case cases[] = {
        { "native", chunk },
        { "reversed", reversedChunk (chunk) },
        { "reversed but the bank whose editor width is 600", reversedChunk (chunk, 4) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuietKelvane restored;
        ASSERT_TRUE (readState (restored, c.chunk));
        EXPECT_EQ (stateOf (restored), chunk);
        EXPECT_EQ (restored.getCurrentProgram(), 2);
        EXPECT_EQ (restored.editorWidth, 640);
        EXPECT_EQ (restored.getSuperPresetSlot (5), 12);
        EXPECT_EQ (restored.getProgramName (3), "Third");
        EXPECT_EQ (restored.getMidiBinding (K::gainIndex)->number, 74);
        EXPECT_TRUE (restored.isSyncOn (K::agitation2SpeedIndex));

        // The restored bank sounds at once, as saved.
        EXPECT_EQ (currentValues (restored), currentValues (source));
        EXPECT_EQ (restored.getEngine().getFilterCount(), source.getEngine().getFilterCount());
    }

    // The current program alone goes into the current bank: 17892 bytes.
    const auto program = programOf (source);
    ASSERT_EQ (program.size(), 17892u);

    for (const auto& stored : { program, reversedChunk (program) })
    {
        QuietKelvane restored;
        restored.setCurrentProgram (3);
        const auto untouched = restored.presetBanks[0];
        ASSERT_TRUE (readProgram (restored, stored));
        EXPECT_EQ (restored.getCurrentProgram(), 3);
        EXPECT_EQ (std::memcmp (&restored.presetBanks[3], &source.presetBanks[2], bankSize), 0);
        EXPECT_EQ (std::memcmp (&restored.presetBanks[0], &untouched, bankSize), 0);
    }
}

TEST_F (KelvaneStateTest, OlderCodesAreReadAndForeignHeadersChangeNothing)
{
    QuietKelvane source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    struct Case
    {
        size_t at;
        int32_t word;
        bool read;
    };

    const Case cases[] = {
        { 8, fourCharCode ("TrKf"), true },
        { 8, fourCharCode ("Kelv"), true },
        { 8, fourCharCode ("TrTs"), false },
        { 4, fourCharCode ("Trw "), false },
        { 12, 101, false },
        { 12, 104, true },
    };

    for (const auto& c : cases)
    {
        auto altered = chunk;
        setWordAt (altered, c.at, c.word);
        QuietKelvane target;
        const auto before = stateOf (target);

        EXPECT_EQ (readState (target, altered), c.read) << c.at << ": " << c.word;
        EXPECT_EQ (stateOf (target) == before, ! c.read) << "a refused chunk leaves everything as it was";
    }

    // A whole state that ends after the banks keeps the bindings there are.
    QuietKelvane target;
    *target.getMidiBinding (K::mixIndex) = { MidiBinding::controlChange, 1, 7, 60, 0 };
    ASSERT_TRUE (readState (target, Bytes (chunk.begin(), chunk.begin() + (std::ptrdiff_t) (banksAt + 5 * bankSize))));
    EXPECT_EQ (target.getMidiBinding (K::mixIndex)->number, 7);
    EXPECT_EQ (target.presetBanks[3].name, std::string ("Third"));
}

TEST_F (KelvaneStateTest, AVersion102ChunkGetsTheLaterGeneratorsOff)
{
    QuietKelvane source;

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
    setWordAt (chunk, 12, 102);

    for (const auto& stored : { chunk, reversedChunk (chunk) })
    {
        QuietKelvane restored;
        ASSERT_TRUE (readState (restored, stored));

        for (const auto& bank : restored.presetBanks)
        {
            EXPECT_EQ (bank.agitation.amplitudes[1], 0.0f);
            EXPECT_EQ (bank.agitation.speeds[2], 0.0f);
            EXPECT_EQ (bank.syncRecords[K::agitation3AmplIndex].syncOn, 0);

            for (const auto& preset : bank.presets)
            {
                ASSERT_EQ (preset.agitation.amplitudes[0], 0.0f);
                ASSERT_EQ (preset.agitation.speeds[1], 0.0f);

                for (auto speed : { K::agitation1SpeedIndex, K::agitation2SpeedIndex, K::agitation3SpeedIndex, K::agitation4SpeedIndex })
                    ASSERT_EQ (preset.syncRecords[speed].syncable, 1) << speed;

                const auto& r = preset.syncRecords[K::agitation4SpeedIndex];
                ASSERT_EQ (r.syncOn, 0);
                ASSERT_EQ (r.bars, 1);
                ASSERT_EQ (r.division, 4);
            }
        }
    }
}

TEST_F (KelvaneStateTest, TheOldestFormatConvertsIntoFreshBanks)
{
    // Five old banks, each with values of its own.
    Bytes state (5 * sizeof (KelvaneOldBank), 0);

    for (int b = 0; b < 5; ++b)
    {
        KelvaneOldBank old {};
        old.low = 0.1f + 0.01f * (float) b;
        old.high = 0.9f;
        old.shape.resonance = 0.6f;
        old.shape.spare = 0.25f;
        old.shape.filters = 1.0f;
        old.mix = 0.5f;
        old.interSpeed = 0.2f;
        old.loadSpeed = 1;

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
        EXPECT_EQ (bank.presets[5].syncRecords[K::agitation1SpeedIndex].syncable, 1);
    }

    EXPECT_FLOAT_EQ (effect.getParameterValue (K::lowIndex), 0.1f) << "bank 0 applies at once";
    EXPECT_EQ (effect.getEngine().getFilterCount(), 64);

    // One old bank is one program, into the current bank.
    QuietKelvane program;
    program.setCurrentProgram (4);
    ASSERT_TRUE (readProgram (program, Bytes (state.begin() + (std::ptrdiff_t) sizeof (KelvaneOldBank), state.begin() + 2 * (std::ptrdiff_t) sizeof (KelvaneOldBank))));
    EXPECT_FLOAT_EQ (program.presetBanks[4].low, 0.11f);
    EXPECT_EQ (program.presetBanks[0].low, QuietKelvane().presetBanks[0].low);
}
