/*
 * Checks how the effect's state and program chunks are written and read back. Facts about the
 * chunk layout and a few callbacks are packed into one StateChunkFacts value, which parameterises
 * the shared StateChunkSuite; the tests after it cover the default banks, the limits on restart
 * delays and the conversion of the old bank format. The callbacks get a MyEffect and cast it to
 * Marvosh, which holds for the type that the factory in the same facts makes. Bytes are addressed
 * through offsetof on the bank and preset structs, so a change of layout moves the places that are
 * patched.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>

#include "MarvoshTestSupport.h"
#include "StateChunkSuite.h"

namespace
{
using M = Marvosh;
using Bank = MarvoshPresetBank;
using Preset = MarvoshPreset;

// Used for state and program chunks alike: the first bank starts at the same byte in both.
constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed; the state word of the bank head, the LoadSpeed byte, the name
    and the reserved areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // The word counts are written by hand, so a field added inside a run needs its count changed
    // here. This run is ten sound values and two more fields, 10 + 1 + 1 = 12.
    reverseWords (bytes, bank + offsetof (Bank, sound), 12); // the sound values, SuperSlider, InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, mix), 11); // Mix to the speeds of generators 2 to 4
    // Eleven selectors and two restart delays make 13 words; the run relies on the two arrays
    // lying next to each other.
    reverseWords (bytes, bank + offsetof (Bank, selectors), 13); // the selectors, the restart delays
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), M::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        // One state word and the 21 words at offsets 4, 8 … 84 make 22. A preset's state word is
        // reversed, unlike the one in the bank head.
        reverseWords (bytes, preset, 22); // the state word, then offsets 4 to 84
        reverseWords (bytes, preset + offsetof (Preset, selectors), 11);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), M::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own on bank 2, with the players run so that their pairs
    have delays to store, then held by the pause. */
void giveDistinctState (MyEffect& e)
{
    auto& effect = static_cast<Marvosh&> (e);
    prepareStereo (effect, 44100.0);
    effect.setParameterValue (M::superSliderIndex, 0.3f);
    effect.setParameterValue (M::fragmentIndex, 0.1f);
    effect.setParameterValue (M::delayIndex, 0.3f);
    effect.setParameterValue (M::feedbackIndex, 0.3f);
    effect.setParameterValue (M::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (M::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (M::fragmentAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (M::loadSpeedIndex, 1.0f);
    effect.setParameterSyncOn (M::agitation1SpeedIndex, true);
    effect.savePreset (9, 1);

    // Fragments of 14 ms hand over within the first thousands of samples.
    juce::AudioBuffer<float> block (4, 512);
    block.clear();
    juce::MidiBuffer midi;

    // 20 blocks of 512 are 10240 samples, about 232 ms at 44100 Hz, which is room for some sixteen
    // fragments of 14 ms.
    for (int b = 0; b < 20; ++b)
        effect.processBlock (block, midi);

    // The pause has to come after the blocks: set earlier, it would hold the players before they
    // had delays to store.
    effect.setParameterValue (M::pauseIndex, 1.0f);
    // A delay above 0 shows that the pair has left the −1 of a fresh instance. A failed ASSERT
    // returns from this function only; it does not end the caller by itself.
    ASSERT_GT (effect.getEngine().getRestartDelay (0), 0.0f);
    ASSERT_GT (effect.getEngine().getRestartDelay (1), 0.0f);
}

// A restored effect plays, its players within the buffers.
void playersInsideTheBuffers (MyEffect& e)
{
    auto& effect = static_cast<Marvosh&> (e);

    for (int p = 0; p < MarvoshEngine::numPlayers; ++p)
    {
        const auto& player = effect.getEngine().getPlayer (p);
        // The upper end is exclusive, since a position equal to the buffer length is one past the
        // last sample. NaN fails the comparisons and is reported too.
        EXPECT_TRUE (player.position >= 0.0f && player.position < (float) MarvoshEngine::bufferLength) << p;
    }

    for (int pair = 0; pair < 2; ++pair)
    {
        const auto delay = effect.getEngine().getRestartDelay (pair);
        // −1 stands for a pair without a started fragment; any other delay must lie between 0 and
        // bufferMask, both ends included.
        EXPECT_TRUE (delay == -1.0f || (delay >= 0.0f && delay <= (float) MarvoshEngine::bufferMask)) << delay;
    }
}

StateChunkFacts marvoshStateFacts()
{
    StateChunkFacts f;
    f.name = "Marvosh";
    f.make = []
    { return std::make_unique<QuietMarvosh>(); };
    f.bankSize = bankSize;
    f.code = fourCharCode ("TrMv");
    f.stateSize = 82424 + 12;
    f.programSize = 17080;
    f.reverseBank = reverseBank;
    f.giveDistinctState = giveDistinctState;
    // This is the row that giveDistinctState switches to sync, so the two belong together.
    f.syncedRow = M::agitation1SpeedIndex;

    // The older codes are read in either chunk; version 102 is upgraded.
    f.headers = {
        { "TrMv", 102, true, true, true },
        { "TrMv", 103, true, true, false },
        { "TrMs", 103, true, true, false },
        { "Marv", 102, true, true, true },
        { "TrQa", 103, false, false, false },
        { "TrMv", 101, false, false, false },
    };

    f.oldBankSize = sizeof (MarvoshOldBank);
    f.checkPlayable = playersInsideTheBuffers;
    // Besides parameter values and a synced row, the lambda plants restart delays in bank 1, which
    // come from the players and not from a parameter. 777 and 1234 both lie between 0 and 131071,
    // so they are valid delays and not values that would be read as −1.
    f.hostileSource = { { { M::feedbackIndex, 0.7f }, { M::densityIndex, 0.4f } },
                        M::agitation2SpeedIndex,
                        [] (MyEffect& e)
                        {
                            auto& effect = static_cast<Marvosh&> (e);
                            effect.presetBanks[1].restartDelays[0] = 777.0f;
                            effect.presetBanks[1].restartDelays[1] = 1234.0f;
                        } };
    f.hostile = { 2024, 90, 45, 77, 10 };
    f.scenario = { 0xb164e711f96760ddull, 0xb164e711f96760ddull, 0x74a33fd421fa8652ull, 0x5f570b528773e7ccull };
    return f;
}

} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Marvosh, StateChunkSuite, testing::Values (marvoshStateFacts()), StateChunkFacts::nameOf);

TEST (MarvoshState, AFreshInstanceWritesTheDefaultBanks)
{
    QuietMarvosh effect;
    const auto chunk = stateOf (effect);

    Bank bank0;
    // The bank is copied out of the bytes because reading them through a cast Bank pointer would
    // break the aliasing rules of C++.
    std::memcpy (&bank0, chunk.data() + banksAt, sizeof (bank0));
    EXPECT_STREQ (bank0.name, "Init MarvoshStereo");
    EXPECT_EQ (bank0.restartDelays[0], -1.0f) << "no player has started a fragment";
    EXPECT_EQ (bank0.restartDelays[1], -1.0f);
    EXPECT_EQ (bank0.editorWidth, 0);
    EXPECT_EQ (bank0.editorHeight, 0);
}

TEST (MarvoshState, RestartDelaysFromAChunkAreSampleCountsInsideTheBuffers)
{
    // The accepted range is 0 to 131071 with both ends, and fractions are kept: 131071 stays,
    // 131072 is one too many and becomes −1. Refused values, NaN among them, turn into −1, so the
    // expected column holds no NaN and plain equality works.
    const std::tuple<float, float> cases[] = {
        { 0.0f, 0.0f },
        { 131071.0f, 131071.0f },
        { 5000.5f, 5000.5f },
        { 131072.0f, -1.0f },
        { -2.0f, -1.0f },
        { std::numeric_limits<float>::quiet_NaN(), -1.0f },
        { std::numeric_limits<float>::infinity(), -1.0f },
        { 3.0e38f, -1.0f },
    };

    for (const auto& [stored, taken] : cases)
    {
        QuietMarvosh source;
        source.presetBanks[0].restartDelays[0] = stored;
        source.presetBanks[0].restartDelays[1] = stored;
        auto program = Bytes (programOf (source));

        // The writer stores where the players stand: put the value back.
        std::memcpy (program.data() + banksAt + offsetof (Bank, restartDelays), &stored, 4);

        QuietMarvosh restored;
        // Only 4 bytes were patched, the first of the two delays, so only index 0 is checked
        // below. It is checked in the bank and in the engine, because limiting the value in one
        // place alone would not be enough.
        ASSERT_TRUE (readProgram (restored, program)) << stored;
        EXPECT_EQ (restored.presetBanks[0].restartDelays[0], taken) << stored;
        EXPECT_EQ (restored.getEngine().getRestartDelay (0), taken) << stored;
    }
}

TEST (MarvoshState, TheOldFormatConvertsIntoFreshBanks)
{
    // Five banks of the first releases, with every unread area full of junk.
    std::vector<MarvoshOldBank> old (5);
    // The junk exposes a converter that takes anything from an unread area. In return, the loops
    // below must set the fields that it does read.
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (MarvoshOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];

        // The values differ within a bank and between banks: 0.01 to 0.10 in bank 0, 0.11 to 0.20
        // in bank 1, and up to 0.50 in bank 4. A swapped field or bank therefore shows.
        for (int i = 0; i < 10; ++i)
            o.values[i] = 0.01f * (float) (i + 1) + 0.1f * (float) b;

        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.loadSpeed = 1;
        o.mix = 0.75f;
        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        // This record has 2 bars, while the presets below get a division of 3. Reading both back
        // shows that bank and preset records are each carried over.
        o.syncRecords[M::interSpeedIndex] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = k % 3;
            std::copy (std::begin (o.values), std::end (o.values), p.values);
            // The presets share the bank's other sound values, so the first one, 0.000 to 0.015,
            // tells which slot a preset came from.
            p.values[0] = 0.001f * (float) k;
            p.mix = 0.5f;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();

            p.syncRecords[M::interSpeedIndex] = { 1, 0, { 0, 0 }, 1, 3 };
        }
    }

    const auto* oldBytes = reinterpret_cast<const uint8_t*> (old.data());
    const Bytes state (oldBytes, oldBytes + 5 * sizeof (MarvoshOldBank));
    // The state is the bare memory of the banks with nothing in front. 5 × 5840 = 29200 bytes,
    // which also pins the size of the old struct.
    ASSERT_EQ (state.size(), 29200u);

    // The target's banks hold other data that the conversion must not keep.
    QuietMarvosh target;

    for (int b = 0; b < 5; ++b)
    {
        // The setters write into the current bank, so each bank is made current before it gets
        // data of its own.
        target.setCurrentProgram (b);
        target.changeProgramName (b, "Other");
        target.setParameterValue (M::agitation1AmplIndex, 0.9f);
        target.setParameterValue (M::agitationIndex, 1.0f);
        target.setParameterValue (M::stereoAgitIndex, 1.0f);
        target.savePreset (4, 1);
    }

    *target.getMidiBinding (M::feedbackIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
    ASSERT_TRUE (readState (target, state));

    const auto reset = SyncRecord::reset();
    // Three fields are compared by name, so the remaining bytes of a record play no part.
    auto isReset = [&] (const SyncRecord& r)
    { return r.syncOn == reset.syncOn && r.bars == reset.bars && r.division == reset.division; };

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        // This compares ten floats, 40 bytes, bit for bit: the sound block must begin with them in
        // the old order, without any rescaling.
        EXPECT_EQ (std::memcmp (&bank.sound, o.values, sizeof (o.values)), 0);
        EXPECT_EQ (bank.superSlider, 0.25f);
        EXPECT_EQ (bank.interSpeed, 0.2f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.mix, 0.75f);
        EXPECT_EQ (std::vector<int32_t> (std::begin (bank.superPresetSlots), std::end (bank.superPresetSlots)), (std::vector<int32_t> { 0, 2, -1, -1, 5, -1, -1, 7 }));
        EXPECT_EQ (target.getProgramName (b), "Init MarvoshStereo");
        EXPECT_EQ (bank.agitationAmplitude1, 0.0f);
        EXPECT_EQ (bank.agitationSwitch, 0.0f);
        EXPECT_EQ (bank.selectors[10], 0.0f);
        EXPECT_EQ (bank.restartDelays[0], -1.0f);
        EXPECT_EQ (bank.syncRecords[M::interSpeedIndex].bars, 2);

        // The old bank carries fourteen values: ten sound values, SuperSlider, InterSpeed,
        // LoadSpeed and Mix. Rows from 14 on have no counterpart there, so their sync must be at
        // reset.
        for (int i = 14; i < M::numParameters; ++i)
            EXPECT_TRUE (isReset (bank.syncRecords[i])) << "row " << i;

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, k % 3);
            EXPECT_EQ (std::memcmp (&p.sound, o.presets[k].values, sizeof (o.values)), 0);
            EXPECT_EQ (p.mix, 0.5f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (p.agitationAmplitude1, 0.0f);
            EXPECT_EQ (p.agitationSwitch, 0.0f);
            EXPECT_EQ (p.selectors[10], 0.0f);
            EXPECT_EQ (p.syncRecords[M::interSpeedIndex].division, 3);

            for (int i = 14; i < M::numParameters; ++i)
                EXPECT_TRUE (isReset (p.syncRecords[i])) << "row " << i;
        }
    }

    EXPECT_EQ (target.getMidiBinding (M::feedbackIndex)->number, 74) << "the old format has no bindings";

    // One old bank is a program: it goes into the current bank alone.
    QuietMarvosh programTarget;
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    // The first 5840 bytes are old bank 0. They must land in bank 3, the current one, and not in
    // the bank of their old position, whose name has to survive.
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + (std::ptrdiff_t) sizeof (MarvoshOldBank))));
    EXPECT_EQ (std::memcmp (&programTarget.presetBanks[3].sound, old[0].values, sizeof (old[0].values)), 0);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");
}
