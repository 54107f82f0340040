// The one-channel equaliser's state chunk: what every effect's chunk does
// (the state chunk suite, whose sanitised twin reads hostile chunks under
// AddressSanitizer and UBSan), the headerless format of the first releases,
// and the two-channel effect's chunk, which carries the same header.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "SefrinTestSupport.h"
#include "StateChunkSuite.h"

namespace
{
using M = SefrinMono;
using Bank = SefrinMonoPresetBank;
using Preset = SefrinMonoPreset;

constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed; the LoadSpeed byte, word 0, the name and the reserved areas as
    they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    reverseWords (bytes, bank + offsetof (Bank, superSlider), 4); // to the level
    reverseWords (bytes, bank + offsetof (Bank, bands), M::numBands);
    reverseWords (bytes, bank + offsetof (Bank, amplitude1), 11); // the agitation words
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), M::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 3 + M::numBands + 1); // state to InterSpeed
        reverseWords (bytes, preset + offsetof (Preset, amplitude1), 11);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), M::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk, on bank 2. The frame
    size stays: a bank that is applied takes 0.6. */
void giveDistinctState (MyEffect& effect)
{
    effect.setParameterValue (M::superSliderIndex, 0.3f);
    effect.setParameterValue (M::firstBandIndex + 3, 0.2f);
    effect.setParameterValue (M::firstBandIndex + 30, 0.95f);
    effect.setParameterValue (M::levelIndex, 0.4f);
    effect.setParameterValue (M::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (M::agitation3SpeedIndex, 0.6f);
    effect.setParameterSyncOn (M::agitation1SpeedIndex, true);
    effect.setParameterValue (M::levelAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (M::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);

    // The selected band is the instance's, not the state's.
    effect.setParameterValue (M::bandIndex, 0.0f);
}

// Beyond the framework's checks: every gain the engine was given is one of
// the band and level laws, the selected band is a band.
void gainsOfTheLaws (MyEffect& effect)
{
    auto& mono = static_cast<SefrinMono&> (effect);

    for (int b = 0; b < M::numBands; ++b)
    {
        const auto gain = mono.getEngine().getBandGain (b);
        ASSERT_TRUE (gain >= 1.5e-5f && gain <= 3.99f) << "band " << b << " gain " << gain;
    }

    const auto gain = mono.getEngine().getLevelGain (0);
    ASSERT_TRUE (gain >= 1.5e-5f && gain <= 3.99f) << "level gain " << gain;
    ASSERT_TRUE (mono.getSelectedBand() >= 0 && mono.getSelectedBand() < M::numBands);
}

StateChunkFacts sefrinMonoStateFacts()
{
    auto f = stateChunkFactsOf<QuietSefrinMono> ("SefrinMono", bankSize, "SfTr", 107484 + 12, 22316);
    f.reverseBank = reverseBank;
    f.banksOpenWithLayoutWord = true;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = M::agitation1SpeedIndex;

    // Its earlier codes are read, not the two-channel effect's.
    f.headers = {
        { "SfTr", 102, true, true, true },
        { "SfrM", 103, true, true, false },
        { "FRSN", 102, true, true, true },
        { "SfTr", 104, true, true, false }, // read like 103
        { "SfrS", 103, false, false, false },
        { "SFRN", 103, false, false, false },
        { "SfTr", 101, false, false, false },
    };

    f.readsEarlierMaker = true;
    f.oldBankSize = sizeof (SefrinMonoOldBank);
    f.checkPlayable = gainsOfTheLaws;
    f.hostileSource = { { { M::levelIndex, 0.3f } }, M::interSpeedIndex };
    // The scenario sets "FFT Size": read back, the applied bank holds 0.6.
    f.scenario = { 0x2a2eb31d8c4bcf09ull, 0x459a8a864ac9e326ull, 0x34982d40fcbd55f5ull, 0xbee745d6bc6d18d8ull };
    return f;
}

class SefrinMonoStateTest : public testing::Test
{
protected:
    SefrinAt44100 rate;
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (SefrinMono, StateChunkSuite, testing::Values (sefrinMonoStateFacts()), StateChunkFacts::nameOf);

TEST_F (SefrinMonoStateTest, TheEarlierMakersCodeIsRead)
{
    QuietSefrinMono source;
    source.setParameterValue (M::firstBandIndex + 5, 0.3f);
    auto state = stateOf (source);
    setWordAt (state, 4, fourCharCode ("aTRV"));

    QuietSefrinMono target;
    ASSERT_TRUE (readState (target, state));
    EXPECT_EQ (target.getParameterValue (M::firstBandIndex + 5), 0.3f);
    EXPECT_EQ (wordAt (stateOf (target), 4), fourCharCode ("Trv ")) << "written with today's maker";

    setWordAt (state, 4, fourCharCode ("Trvx"));
    const auto before = stateOf (target);
    EXPECT_FALSE (readState (target, state));
    EXPECT_EQ (stateOf (target), before);
}

TEST_F (SefrinMonoStateTest, TheOldFormatConvertsIntoFreshBanksAsItIs)
{
    // Five banks of the first releases, every unread area full of junk and
    // the editor width of none: read as they are, in this machine's order.
    std::vector<SefrinMonoOldBank> old (5);
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (SefrinMonoOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.frameSize = 0.5f;
        o.level = 0.8f + 0.01f * (float) b;
        o.loadSpeed = 1;
        o.loadSpeedPadding[0] = o.loadSpeedPadding[1] = o.loadSpeedPadding[2] = 0;

        for (int j = 0; j < M::numBands; ++j)
            o.bands[j] = (float) j / 40.0f;

        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        o.syncRecords[M::interSpeedIndex] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            p.unused = 0.5f;
            p.level = 0.6f;

            for (int j = 0; j < M::numBands; ++j)
                p.bands[j] = (float) k / 16.0f;

            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();
        }
    }

    const auto* oldBytes = reinterpret_cast<const uint8_t*> (old.data());
    const Bytes state (oldBytes, oldBytes + 5 * sizeof (SefrinMonoOldBank));
    ASSERT_EQ (state.size(), 55060u);

    // The target's banks hold other data that the conversion must not keep.
    QuietSefrinMono target;
    giveEveryBankOtherData (target, { { M::agitation2AmplIndex, 0.9f }, { M::levelAgitIndex, 1.0f } }, { M::agitation4SpeedIndex });
    // Editor widths that would mark banks of the other byte order.
    for (int b = 0; b < 5; ++b)
        target.presetBanks[(size_t) b].editorWidth = 20000;

    ASSERT_TRUE (readState (target, state));

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        EXPECT_EQ (bank.level, o.level) << "native, whatever width the bank held";
        EXPECT_EQ (bank.frameSize, b == 4 ? 0.6f : 0.5f) << "the current bank was applied";
        EXPECT_EQ (bank.bands[30], 30.0f / 40.0f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.superPresetSlots[1], 2);
        EXPECT_EQ (target.getProgramName (b), "Init Sefrinize");
        EXPECT_EQ (bank.amplitudes[0], 0.0f);
        EXPECT_EQ (bank.selectors[1], 0.0f);
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (bank.syncRecords[M::interSpeedIndex].bars, 2);
        EXPECT_EQ (bank.syncRecords[M::agitation4SpeedIndex].syncable, 1);

        for (int i = 37; i < M::numParameters; ++i)
            EXPECT_EQ (bank.syncRecords[i].syncOn, 0) << "parameter " << i;

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            EXPECT_EQ (p.bands[7], (float) k / 16.0f);
            EXPECT_EQ (p.level, 0.6f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (p.amplitudes[0], 0.0f);
            EXPECT_EQ (p.selectors[1], 0.0f);
            EXPECT_EQ (p.syncRecords[M::agitation4SpeedIndex].syncOn, 0);
        }
    }

    // Without a current-bank block the instance keeps its program, applied.
    ASSERT_EQ (target.getCurrentProgram(), 4);
    EXPECT_EQ (target.getParameterValue (M::levelIndex), old[4].level);

    // One old bank is a program: it goes into the current bank alone; one
    // byte more is a headed chunk, whose header is junk, and is refused.
    QuietSefrinMono programTarget;
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    const Bytes program (state.begin(), state.begin() + 11012);
    ASSERT_TRUE (readProgram (programTarget, program));
    EXPECT_EQ (programTarget.presetBanks[3].level, old[0].level);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");

    auto longer = program;
    longer.push_back (0);
    const auto before = stateOf (programTarget);
    EXPECT_FALSE (readProgram (programTarget, longer));
    EXPECT_EQ (stateOf (programTarget), before);
}

TEST_F (SefrinMonoStateTest, EachEffectRefusesTheOthersChunkWithNothingChanged)
{
    // The same header and code; the size of the bank block tells them apart.
    QuietSefrin stereo;
    QuietSefrinMono mono;
    ASSERT_EQ (wordAt (stateOf (stereo), 8), wordAt (stateOf (mono), 8));

    struct Case
    {
        const char* name;
        MyEffect& reader;
        MyEffect& writer;
        int row;
    };

    const Case cases[] = {
        { "a stereo chunk given to the mono effect", mono, stereo, M::levelIndex },
        { "a mono chunk given to the stereo effect", stereo, mono, Sefrin::rightLevelIndex },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.reader.setParameterValue (c.row, 0.4f);
        const auto before = stateOf (c.reader);
        const auto program = programOf (c.writer);
        EXPECT_FALSE (readState (c.reader, stateOf (c.writer)));
        EXPECT_FALSE (readProgram (c.reader, program));
        EXPECT_FALSE (c.reader.readBankChunk (program.data(), (int) program.size()));
        EXPECT_EQ (stateOf (c.reader), before);
        EXPECT_EQ (c.reader.getParameterValue (c.row), 0.4f);
    }
}

TEST_F (SefrinMonoStateTest, ABankChunkIsComparedByItsFrameSizeLevelAndBands)
{
    QuietSefrinMono effect;
    effect.setParameterValue (M::firstBandIndex + 12, 0.65f);

    SefrinMonoOldBank old {};
    const auto& current = effect.getCurrentBankRecord();
    old.frameSize = current.frameSize;
    old.level = current.level;
    std::copy (std::begin (current.bands), std::end (current.bands), old.bands);
    const auto* oldBytes = reinterpret_cast<const uint8_t*> (&old);

    expectBankChunksComparedBySound (effect,
                                     { offsetof (Bank, bands) + 12 * 4, offsetof (Bank, bands) + 30 * 4, offsetof (Bank, level), offsetof (Bank, frameSize) },
                                     offsetof (Bank, interSpeed),
                                     Bytes (oldBytes, oldBytes + sizeof (old)));
}
