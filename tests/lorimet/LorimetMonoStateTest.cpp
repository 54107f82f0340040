// The one-channel band-pass filter's state chunk: its sizes and codes, the
// other byte order, version 102, the headerless format of the first
// releases, and chunks from outside, the two-channel effect's among them.
// The suite's sanitised twin runs these under AddressSanitizer and UBSan.

#include <gtest/gtest.h>

#include <cstddef>

#include "LorimetTestSupport.h"
#include "PlayableAfterRead.h"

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

Bytes withHeader (Bytes chunk, const char (&code)[5], int version)
{
    setWordAt (chunk, 8, fourCharCode (code));
    setWordAt (chunk, 12, version);
    return chunk;
}

void giveDistinctState (LorimetMono& effect)
{
    effect.setCurrentProgram (2);
    effect.setParameterValue (M::highIndex, 0.6f);
    effect.setParameterValue (M::lowIndex, 0.2f);
    effect.setParameterValue (M::passRejectIndex, 1.0f);
    effect.setParameterValue (M::gainIndex, 0.3f);
    effect.setParameterValue (M::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (M::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterSyncOn (M::agitation1SpeedIndex, true);
    effect.savePreset (9, 1);
    effect.setSuperPresetSlot (5, 12);
    effect.changeProgramName (3, "Third");
    effect.editorWidth = 640;
    effect.editorHeight = 480;
    *effect.getMidiBinding (M::mixIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
}

class LorimetMonoStateTest : public testing::Test
{
protected:
    At44100 rate;
};
} // namespace

TEST_F (LorimetMonoStateTest, TheStateRoundTripsInEitherByteOrderUnderEveryCodeOfTheEffect)
{
    QuietLorimetMono source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    // Header, five banks, the bindings (52544 bytes), then the current bank.
    ASSERT_EQ (chunk.size(), 52556u);
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("LoRa"));
    EXPECT_EQ (wordAt (chunk, 12), 103);
    EXPECT_EQ (wordAt (chunk, 16), (int32_t) (5 * bankSize));
    EXPECT_EQ (wordAt (chunk, banksAt + 5 * bankSize), 480);
    EXPECT_EQ (source.getProgramFileTag(), fourCharCode ("TrLo"));

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool read;
    };

    const Case cases[] = {
        { "native", chunk, true },
        { "reversed", reverseChunkBlocks (chunk, bankSize, reverseBank), true },
        { "TrLo", withHeader (chunk, "TrLo", 103), true },
        { "LoRM", withHeader (chunk, "LoRM", 103), true },
        { "TrLm", withHeader (chunk, "TrLm", 103), false }, // the two-channel VST3's
        { "version 101", withHeader (chunk, "LoRa", 101), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuietLorimetMono restored;
        const auto before = stateOf (restored);
        ASSERT_EQ (readState (restored, c.chunk), c.read);

        if (! c.read)
        {
            EXPECT_EQ (stateOf (restored), before) << "nothing changed";
            continue;
        }

        EXPECT_EQ (stateOf (restored), chunk);
        EXPECT_EQ (restored.getCurrentProgram(), 2);
        EXPECT_EQ (restored.editorWidth, 640);
        EXPECT_EQ (restored.getSuperPresetSlot (5), 12);
        EXPECT_EQ (restored.getProgramName (3), "Third");
        EXPECT_EQ (restored.getMidiBinding (M::mixIndex)->number, 74);
        EXPECT_EQ (restored.getParameterValue (M::passRejectIndex), 1.0f);
        EXPECT_EQ (restored.presetBanks[2].presets[9].band.reject, 1);
        EXPECT_EQ (restored.presetBanks[2].presets[9].selectors[3], 5.0f / 7.0f);
    }

    // The current program alone: 10912 bytes, into the current bank.
    const auto program = programOf (source);
    ASSERT_EQ (program.size(), 10912u);

    for (const auto& stored : { program, reverseChunkBlocks (program, bankSize, reverseBank) })
    {
        QuietLorimetMono restored;
        restored.setCurrentProgram (3);
        ASSERT_TRUE (readProgram (restored, stored));
        EXPECT_EQ (std::memcmp (&restored.presetBanks[3], &source.presetBanks[2], bankSize), 0);
    }
}

TEST_F (LorimetMonoStateTest, AVersion102ChunkGetsTheLaterGeneratorsOff)
{
    QuietLorimetMono source;

    for (auto row : { M::agitation2AmplIndex, M::agitation4AmplIndex, M::agitation3SpeedIndex })
        source.setParameterValue (row, 0.5f);

    source.setParameterSyncOn (M::agitation3SpeedIndex, true);
    source.savePreset (2, 1);

    QuietLorimetMono restored;
    ASSERT_TRUE (readState (restored, withHeader (stateOf (source), "LoRa", 102)));

    for (auto row : { M::agitation2AmplIndex, M::agitation4AmplIndex, M::agitation3SpeedIndex })
        EXPECT_EQ (restored.getParameterValue (row), 0.0f) << "row " << row;

    const auto& bank = restored.presetBanks[0];

    for (const auto* records : { bank.syncRecords, bank.presets[2].syncRecords })
    {
        EXPECT_EQ (records[M::agitation3SpeedIndex].syncOn, 0);
        EXPECT_EQ (records[M::agitation3SpeedIndex].syncable, 1);
        EXPECT_EQ (records[M::agitation2AmplIndex].syncable, 0);
    }

    EXPECT_EQ (bank.presets[2].amplitudes[0], 0.0f);
}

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

TEST_F (LorimetMonoStateTest, MutatedAndOldFormatChunksAreRefusedOrLeaveAPlayableEffect)
{
    const auto indicesInTables = [] (QuietLorimetMono& effect)
    {
        for (const auto index : { effect.getFilterPath().getHighIndexTarget (0), effect.getFilterPath().getLowIndexTarget (0) })
            ASSERT_TRUE (index >= 3.0f && index <= 511.0f);
    };

    QuietLorimetMono source;
    source.setCurrentProgram (1);
    source.setParameterValue (M::passRejectIndex, 1.0f);
    source.setParameterSyncOn (M::interSpeedIndex, true);
    source.savePreset (3, 1);

    Random15 random (2025);
    const auto taken = readMutatedChunks<QuietLorimetMono> (stateOf (source), programOf (source), 120, random, indicesInTables);
    EXPECT_GT (taken, 60) << "values are repaired rather than refused";

    for (int round = 0; round < 8; ++round)
    {
        QuietLorimetMono target;
        const auto wholeState = round % 2 == 0;
        const auto state = randomBytes (random, wholeState ? 5 * sizeof (LorimetMonoOldBank) : sizeof (LorimetMonoOldBank));
        ASSERT_TRUE (wholeState ? readState (target, state) : readProgram (target, state));
        expectPlayable<QuietLorimetMono> (target, random, wholeState ? "old state" : "old program", indicesInTables);
    }
}
