// The one-channel band-pass filter's state chunk: what every effect's chunk
// does (the state chunk suite), the headerless format of the first
// releases, and the two-channel effect's chunk, which shares its code. The
// suite's sanitised twin runs these under AddressSanitizer and UBSan.

#include <gtest/gtest.h>

#include <cstddef>

#include "LorimetTestSupport.h"
#include "StateChunkSuite.h"

namespace
{
using M = LorimetMono;
using Bank = LorimetMonoPresetBank;
using Preset = LorimetMonoPreset;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed, the switch bytes, word 0, the name and the zero areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    const auto band = bank + offsetof (Bank, band);
    reverseWords (bytes, band, 4); // high, low, centre, bandwidth
    reverseWordAt (bytes, band + offsetof (LorimetBankChannel, gain));
    reverseWords (bytes, bank + offsetof (Bank, superSlider), 2);
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix, the agitation words
    reverseWords (bytes, bank + offsetof (Bank, selectors), 4);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), M::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWordAt (bytes, preset);
        reverseWords (bytes, preset + offsetof (Preset, band), 2);
        reverseWordAt (bytes, preset + offsetof (Preset, band) + offsetof (LorimetPresetChannel, gain));
        reverseWords (bytes, preset + offsetof (Preset, mix), 5); // Mix, InterSpeed, agitation 1 and its switch
        reverseWords (bytes, preset + offsetof (Preset, amplitudes), 6);
        reverseWords (bytes, preset + offsetof (Preset, selectors), 4);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), M::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

void giveDistinctState (MyEffect& effect)
{
    effect.setParameterValue (M::highIndex, 0.6f);
    effect.setParameterValue (M::lowIndex, 0.2f);
    effect.setParameterValue (M::passRejectIndex, 1.0f);
    effect.setParameterValue (M::gainIndex, 0.3f);
    effect.setParameterValue (M::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (M::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterSyncOn (M::agitation1SpeedIndex, true);
    effect.savePreset (9, 1);
}

void indicesInTables (MyEffect& effect)
{
    auto& path = static_cast<LorimetMono&> (effect).getFilterPath();

    for (const auto index : { path.getHighIndexTarget (0), path.getLowIndexTarget (0) })
        ASSERT_TRUE (index >= 3.0f && index <= 511.0f);
}

StateChunkFacts lorimetMonoStateFacts()
{
    // It writes the AAX plug-in's code, which the two-channel effect writes there too.
    auto f = stateChunkFactsOf<QuietLorimetMono> ("LorimetMono", bankSize, "LoRa", 52556, 10912);
    f.reverseBank = reverseBank;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = M::agitation1SpeedIndex;
    f.headers = {
        { "LoRa", 102, true, true, true },
        { "TrLo", 103, true, true, false },
        { "LoRM", 103, true, true, false },
        { "TrLm", 103, false, false, false }, // the two-channel VST3's
        { "LoRa", 101, false, false, false },
    };

    f.oldBankSize = sizeof (LorimetMonoOldBank);
    f.checkPlayable = indicesInTables;
    f.hostileSource = { { { M::passRejectIndex, 1.0f } }, M::interSpeedIndex };
    f.hostile = { 2025, 120, 60, 0, 8 };
    f.scenario = { 0x7cb50e3f2f030029ull, 0x7cb50e3f2f030029ull, 0xe61b04053f37b125ull, 0x24bcf4f3cf7c5bf3ull };
    return f;
}

class LorimetMonoStateTest : public testing::Test
{
protected:
    At44100 rate;
};
} // namespace

INSTANTIATE_TEST_SUITE_P (LorimetMono, StateChunkSuite, testing::Values (lorimetMonoStateFacts()), StateChunkFacts::nameOf);

TEST_F (LorimetMonoStateTest, TheOldFormatConvertsIntoFreshBanks)
{
    std::vector<LorimetMonoOldBank> old (5);
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (LorimetMonoOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        o.high = 0.6f + 0.01f * (float) b;
        o.low = 0.2f;
        o.center = 0.4f;
        o.bandWidth = 0.4f;
        o.reject = 1;
        o.gain = 0.7f;
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.loadSpeed = 1;
        o.mix = 0.55f;
        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        for (auto& p : o.presets)
        {
            p.state = 1;
            p.band = { 0.5f, 0.1f, 1, { 0, 0, 0 }, 0.6f };
            p.mix = 0.5f;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();
        }
    }

    const auto* oldBytes = reinterpret_cast<const uint8_t*> (old.data());
    const Bytes state (oldBytes, oldBytes + 5 * sizeof (LorimetMonoOldBank));
    ASSERT_EQ (state.size(), 27200u);

    QuietLorimetMono target;
    target.setParameterValue (M::agitation2AmplIndex, 0.9f);
    target.savePreset (4, 1);
    ASSERT_TRUE (readState (target, state));

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& bank = target.presetBanks[(size_t) b];
        EXPECT_EQ (bank.band.high, old[(size_t) b].high);
        EXPECT_EQ (bank.band.reject, 1);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.mix, 0.55f);
        EXPECT_EQ (bank.superPresetSlots[1], 2);
        EXPECT_EQ (target.getProgramName (b), "Init Lorimet Mono");
        EXPECT_EQ (bank.amplitudes[0], 0.0f) << "not the target's";
        EXPECT_EQ (bank.syncRecords[M::agitation2SpeedIndex].syncOn, 0) << "not the junk";
        EXPECT_EQ (bank.presets[4].state, 1);
        EXPECT_EQ (bank.presets[4].band.low, 0.1f);
        EXPECT_EQ (bank.presets[4].amplitudes[0], 0.0f);
    }

    // One old bank is a program.
    QuietLorimetMono programTarget;
    programTarget.setCurrentProgram (3);
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + 5440)));
    EXPECT_EQ (programTarget.presetBanks[3].band.high, old[0].high);
    EXPECT_EQ (programTarget.presetBanks[0].band.high, QuietLorimetMono().presetBanks[0].band.high);
}

TEST_F (LorimetMonoStateTest, TheTwoChannelEffectsChunkIsRefusedThoughItsCodeIsTheSame)
{
    // Written by the two-channel effect in the AAX plug-in: "LoRa" too, with
    // banks of 17072 bytes, which would read misaligned as one-channel banks.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    QuietLorimet stereo (true);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (wordAt (stateOf (stereo), 8), fourCharCode ("LoRa"));

    QuietLorimetMono target;
    target.setParameterValue (M::mixIndex, 0.4f);
    const auto before = stateOf (target);
    EXPECT_FALSE (readState (target, stateOf (stereo)));
    EXPECT_FALSE (readProgram (target, programOf (stereo)));
    EXPECT_FALSE (target.readBankChunk (programOf (stereo).data(), (int) programOf (stereo).size()));
    EXPECT_EQ (stateOf (target), before);
    EXPECT_EQ (target.getParameterValue (M::mixIndex), 0.4f);
}
