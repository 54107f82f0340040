#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "StateChunkSuite.h"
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
    reverseWords (bytes, bank + offsetof (Bank, superSlider), 4); // SuperSlider to Mix
    reverseWords (bytes, bank + offsetof (Bank, freqScale), 4); // Freq Scale to Lock Shift
    reverseWords (bytes, bank + offsetof (Bank, agitationAmplitude1), 12);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), V::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 8); // the state word to InterSpeed
        reverseWords (bytes, preset + offsetof (Preset, agitationAmplitude1), 12);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), V::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    effect.setParameterValue (V::superSliderIndex, 0.3f);
    effect.setParameterSyncOn (V::agitation1SpeedIndex, true);
    effect.setParameterValue (V::bandsIndex, 0.8f);
    effect.setParameterValue (V::freqScaleIndex, 0.3f);
    effect.setParameterValue (V::freqShiftIndex, 0.65f);
    effect.setParameterValue (V::lockShiftIndex, 1.0f);
    effect.setParameterValue (V::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (V::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (V::agitationIndex, 1.0f);
    effect.setParameterValue (V::shiftAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (V::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
}

// A frame size whatever the chunk held.
void expectAFrameSize (MyEffect& effect)
{
    const auto order = static_cast<Vanquor&> (effect).getEngine().getRequestedFrameOrder();
    EXPECT_TRUE (order >= VanquorEngine::smallestOrder && order <= VanquorEngine::largestOrder);
}

StateChunkFacts vanquorStateFacts()
{
    auto f = stateChunkFactsOf<QuietVanquor> ("Vanquor", bankSize, "TrVq", 43676, 9104);
    f.reverseBank = reverseBank;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = V::agitation1SpeedIndex;

    // The codes of earlier mono and stereo versions are read in either
    // chunk; version 102 is upgraded.
    f.headers = {
        { "TrVq", 102, true, true, true },
        { "TrVq", 103, true, true, false },
        { "TrVm", 102, true, true, true },
        { "TrVs", 103, true, true, false },
        { "TrVq", 101, false, false, false },
        { "TrQa", 103, false, false, false }, // another effect's
    };

    f.oldBankSize = sizeof (VanquorOldBank);
    f.checkPlayable = expectAFrameSize;
    f.hostileSource = { { { V::bandsIndex, 0.9f }, { V::freqShiftIndex, 0.7f } }, V::agitation2SpeedIndex };
    f.hostile = { 2024, 90, 45, 77, 10 };
    f.scenario = { 0x0cbf3b8f821a485aull, 0x0cbf3b8f821a485aull, 0x5a76f8ed07390229ull, 0x041985ac76c61f41ull };
    return f;
}
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Vanquor, StateChunkSuite, testing::Values (vanquorStateFacts()), StateChunkFacts::nameOf);

TEST (VanquorState, TheFirstFormatIsReadAsWrittenIntoNewBanks)
{
    // Five banks of the first releases, with every unread area full of junk.
    std::vector<VanquorOldBank> old (5);
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (VanquorOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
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

        o.syncRecords[V::interSpeedIndex] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p = { 1, 0.5f, 0.9f, 0.01f * (float) k, 0.5f, 0.0f, 1.0f, 0.1f, {}, {} };

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();

            p.syncRecords[V::interSpeedIndex] = { 1, 1, { 0, 0 }, 1, 3 };
        }
    }

    const auto state = bytesOf (old);
    ASSERT_EQ (state.size(), 38720u);

    // The target's banks hold other data that the conversion must not keep,
    // and one is of the other byte order by its editor width.
    QuietVanquor target;

    giveEveryBankOtherData (target, { { V::agitation2AmplIndex, 0.9f } }, { V::agitation1SpeedIndex });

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
    EXPECT_EQ (1 << target.getEngine().getRequestedFrameOrder(), 4096) << "the kept program's frame size, taken at once";
    EXPECT_EQ (target.getMidiBinding (V::mixIndex)->number, 74) << "the first format has no bindings";

    // One first-format bank is a program: it goes into the current bank alone.
    QuietVanquor programTarget;
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin() + (std::ptrdiff_t) sizeof (VanquorOldBank), state.begin() + 2 * (std::ptrdiff_t) sizeof (VanquorOldBank))));
    EXPECT_EQ (programTarget.presetBanks[3].freqScale, old[1].freqScale);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");
    EXPECT_EQ (programTarget.getParameterValue (V::freqScaleIndex), old[1].freqScale);
}
