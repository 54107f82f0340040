/*
 * Describes this effect's saved state to the shared StateChunkSuite and adds three tests of its
 * own. sefrinStateFacts bundles sizes, codes and expected answers with callbacks that build an
 * effect, fill it with settings, reverse a bank's bytes and check the gains. The tests at the end
 * build chunks by hand, from old bank structs or by cutting up the bytes of stateOf, and hand them
 * to an effect. Field places come from offsetof and sizeof, so the structs' memory layout is taken
 * as the stored format.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>

#include "SefrinTestSupport.h"
#include "StateChunkSuite.h"

namespace
{
using S = Sefrin;
using Bank = SefrinPresetBank;
using Preset = SefrinPreset;

// The word at 16 holds the byte count of the banks, so the first bank starts at 16 + 4 = 20.
constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed; the switch bytes, word 0, the name and the reserved areas as
    they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // The counts are in 32-bit words and run across neighbouring members, so moving or inserting a
    // member of Bank can make them reverse the wrong bytes without a compile error.
    reverseWords (bytes, bank + offsetof (Bank, superSlider), 5); // to the right level
    reverseWords (bytes, bank + offsetof (Bank, leftBands), 2 * S::numBands);
    reverseWords (bytes, bank + offsetof (Bank, amplitude1), 9); // the agitation words
    reverseWords (bytes, bank + offsetof (Bank, selectors), 4);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), S::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        // Starts at the preset's first byte: 4 words, 2 × 31 bands and the InterSpeed word make
        // 67.
        reverseWords (bytes, preset, 4 + 2 * S::numBands + 1); // state to InterSpeed
        reverseWords (bytes, preset + offsetof (Preset, amplitude1), 9);
        reverseWords (bytes, preset + offsetof (Preset, selectors), 4);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), S::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    effect.setParameterValue (S::superSliderIndex, 0.3f);
    effect.setParameterValue (S::frameSizeIndex, 0.25f);
    effect.setParameterValue (S::firstLeftBandIndex + 3, 0.2f);
    // Setting a band also selects it, so the sides now have bands 3 and 30 selected, until the
    // last two lines put both back to band 0.
    effect.setParameterValue (S::firstRightBandIndex + 30, 0.95f);
    effect.setParameterValue (S::rightLevelIndex, 0.4f);
    // Comes after the bands and the right level: with the link on, each of those sets would cross
    // and leave both sides with the same value.
    effect.setParameterValue (S::linkIndex, 1.0f);
    effect.setParameterValue (S::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (S::agitation3SpeedIndex, 0.6f);
    effect.setParameterSyncOn (S::agitation1SpeedIndex, true);
    effect.setParameterValue (S::rightGainsAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (S::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);

    // The selected bands are the instance's, not the state's.
    effect.setParameterValue (S::leftBandIndex, 0.0f);
    effect.setParameterValue (S::rightBandIndex, 0.0f);
}

// Beyond the framework's checks: every gain the engine was given is one of
// the band and level laws, the selected bands are bands.
void gainsOfTheLaws (MyEffect& effect)
{
    // The cast is unchecked and needs a Sefrin behind the reference; the make callback in the
    // facts below supplies QuietSefrin.
    auto& sefrin = static_cast<Sefrin&> (effect);

    for (int b = 0; b < 2 * S::numBands; ++b)
    {
        const auto gain = sefrin.getEngine().getBandGain (b);
        // The laws run from −96 dB, about 1.585e-5, to +12 dB, about 3.981, and the limits sit
        // just outside. A NaN fails too, since both comparisons must hold. A failed ASSERT leaves
        // this function only, not its caller.
        ASSERT_TRUE (gain >= 1.5e-5f && gain <= 3.99f) << "band " << b << " gain " << gain;
    }

    for (int side = 0; side < 2; ++side)
    {
        const auto gain = sefrin.getEngine().getLevelGain (side);
        ASSERT_TRUE (gain >= 1.5e-5f && gain <= 3.99f) << "level " << side << " gain " << gain;
        ASSERT_TRUE (sefrin.getSelectedBand (side) >= 0 && sefrin.getSelectedBand (side) < S::numBands);
    }
}

StateChunkFacts sefrinStateFacts()
{
    StateChunkFacts f;
    f.name = "Sefrin";
    f.make = []
    { return std::make_unique<QuietSefrin>(); };
    f.bankSize = bankSize;
    f.code = fourCharCode ("SfTr");
    f.stateSize = 146664 + 12;
    f.programSize = 30792;
    f.reverseBank = reverseBank;
    f.banksOpenWithLayoutWord = true;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = S::agitation1SpeedIndex;

    // Every code of the effect is read, but not the one-channel effect's.
    f.headers = {
        { "SfTr", 102, true, true, true },
        { "SFRN", 103, true, true, false },
        { "SfrS", 102, true, true, true },
        { "SfTr", 104, true, true, false }, // read like 103
        { "SfrM", 103, false, false, false },
        { "TrLm", 103, false, false, false },
        { "SfTr", 101, false, false, false },
    };

    f.readsEarlierMaker = true;
    f.oldBankSize = sizeof (SefrinOldBank);
    f.checkPlayable = gainsOfTheLaws;
    f.hostileSource = { { { S::linkIndex, 1.0f } }, S::interSpeedIndex };
    f.scenario = { 0x0737b693ab627fbaull, 0x0737b693ab627fbaull, 0xbaed8caacb436301ull, 0x4dc2f66b98354df8ull };
    return f;
}

class SefrinStateTest : public testing::Test
{
protected:
    SefrinAt44100 rate;
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Sefrin, StateChunkSuite, testing::Values (sefrinStateFacts()), StateChunkFacts::nameOf);

TEST_F (SefrinStateTest, TheOldFormatConvertsIntoFreshBanksAsItIs)
{
    // Five banks of the first releases, every unread area full of junk and
    // the editor width of none: read as they are, in this machine's order.
    std::vector<SefrinOldBank> old (5);
    // Has to come before the loop, which then overwrites just the fields it names; bytes it skips
    // keep 0xab. The cast to void* keeps compilers from warning about raw writes over a class
    // type.
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (SefrinOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.frameSize = 0.5f;
        o.leftLevel = 0.8f + 0.01f * (float) b;
        o.rightLevel = 0.7f;
        o.loadSpeed = 1;
        o.link = 1;
        o.switchPadding[0] = o.switchPadding[1] = 0;

        for (int j = 0; j < S::numBands; ++j)
        {
            // Left rises and right falls, so mixed-up sides show: band 1 is 0.025 on the left and
            // 0.975 on the right.
            o.leftBands[j] = (float) j / 40.0f;
            o.rightBands[j] = 1.0f - (float) j / 40.0f;
        }

        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        o.syncRecords[S::interSpeedIndex] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            p.unused = 0.5f;
            p.leftLevel = 0.6f;
            p.rightLevel = 0.5f;

            for (int j = 0; j < S::numBands; ++j)
                p.leftBands[j] = p.rightBands[j] = (float) k / 16.0f;

            p.interSpeed = 0.1f;
            p.link = 0;
            p.linkPadding[0] = p.linkPadding[1] = p.linkPadding[2] = 0;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();
        }
    }

    const auto* oldBytes = reinterpret_cast<const uint8_t*> (old.data());
    const Bytes state (oldBytes, oldBytes + 5 * sizeof (SefrinOldBank));
    // 5 × 21612: the bank structs end to end, with no header or count. With any other size the
    // checks below would say nothing about the old format.
    ASSERT_EQ (state.size(), 108060u);

    // The target's banks hold other data that the conversion must not keep.
    QuietSefrin target;

    for (int b = 0; b < 5; ++b)
    {
        // Comes first, because the sets below go to the current bank. The loop leaves program 4
        // current, which the checks after reading rely on.
        target.setCurrentProgram (b);
        target.changeProgramName (b, "Other");
        target.setParameterValue (S::agitation2AmplIndex, 0.9f);
        target.setParameterValue (S::leftLevelAgitIndex, 1.0f);
        target.savePreset (4, 1);
    }

    ASSERT_TRUE (readState (target, state));

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        EXPECT_EQ (bank.leftLevel, o.leftLevel);
        EXPECT_EQ (bank.frameSize, 0.5f);
        EXPECT_EQ (bank.leftBands[30], 30.0f / 40.0f);
        EXPECT_EQ (bank.rightBands[1], 1.0f - 1.0f / 40.0f);
        EXPECT_EQ (bank.link, 1);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.superPresetSlots[1], 2);
        EXPECT_EQ (target.getProgramName (b), "Init Sefrinize");
        // The target had agitation settings of its own and the old banks bring none, so zeros show
        // a fresh bank and not one written over in part.
        EXPECT_EQ (bank.amplitudes[0], 0.0f);
        EXPECT_EQ (bank.selectors[2], 0.0f);
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (bank.syncRecords[S::interSpeedIndex].bars, 2);
        EXPECT_EQ (bank.syncRecords[S::agitation4SpeedIndex].syncable, 1);

        for (int i = 69; i < S::numParameters; ++i)
            EXPECT_EQ (bank.syncRecords[i].syncOn, 0) << "parameter " << i;

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            EXPECT_EQ (p.leftBands[7], (float) k / 16.0f);
            EXPECT_EQ (p.rightLevel, 0.5f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (p.amplitudes[0], 0.0f);
            EXPECT_EQ (p.selectors[2], 0.0f);
        }
    }

    // Without a current-bank block the instance keeps its program, applied.
    ASSERT_EQ (target.getCurrentProgram(), 4);
    // Read through the parameters and not the bank, so the converted bank has to be applied as
    // well: program 4 has a left level of 0.84.
    EXPECT_EQ (target.getParameterValue (S::leftLevelIndex), old[4].leftLevel);
    EXPECT_EQ (target.getParameterValue (S::linkIndex), 1.0f);

    // One old bank is a program: it goes into the current bank alone.
    QuietSefrin programTarget;
    programTarget.setCurrentProgram (3);
    // Bank 0 is where a reader that ignored the current program would put the single bank, and
    // this name would then be lost.
    programTarget.changeProgramName (0, "Kept");
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + 21612)));
    EXPECT_EQ (programTarget.presetBanks[3].leftLevel, old[0].leftLevel);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");
}

TEST_F (SefrinStateTest, TheOneChannelEffectsChunkIsRefusedWithNothingChanged)
{
    // The same header and code, with five banks of 21292 bytes.
    QuietSefrin source;
    const auto chunk = stateOf (source);
    const size_t monoBanks = 5 * 21292;
    // Takes the header and the first 106460 bank bytes, then corrects the count, then appends all
    // that followed the real banks. The blocks stay consistent, so the size of the banks is what
    // gives the chunk away.
    Bytes mono (chunk.begin(), chunk.begin() + (std::ptrdiff_t) (banksAt + monoBanks));
    setWordAt (mono, 16, (int32_t) monoBanks);
    mono.insert (mono.end(), chunk.begin() + (std::ptrdiff_t) (banksAt + 5 * bankSize), chunk.end());
    ASSERT_EQ (wordAt (mono, 16), 106460);

    QuietSefrin target;
    target.setParameterValue (S::rightLevelIndex, 0.4f);
    const auto before = stateOf (target);
    EXPECT_FALSE (readState (target, mono));
    EXPECT_FALSE (readProgram (target, mono));
    EXPECT_EQ (stateOf (target), before);
    EXPECT_EQ (target.getParameterValue (S::rightLevelIndex), 0.4f);
}

TEST_F (SefrinStateTest, ABankChunkIsComparedByItsFrameSizeLevelsAndBands)
{
    QuietSefrin effect;
    effect.setParameterValue (S::firstRightBandIndex + 12, 0.65f);

    // Zeroed, then given just the frame size, levels and bands. It can count as the same sound
    // only if the comparison leaves its other fields out.
    SefrinOldBank old {};
    const auto& current = effect.getCurrentBankRecord();
    old.frameSize = current.frameSize;
    old.leftLevel = current.leftLevel;
    old.rightLevel = current.rightLevel;
    std::copy (std::begin (current.leftBands), std::end (current.leftBands), old.leftBands);
    std::copy (std::begin (current.rightBands), std::end (current.rightBands), old.rightBands);
    const auto* oldBytes = reinterpret_cast<const uint8_t*> (&old);

    // Right band 12 lies 12 × 4 = 48 bytes into rightBands. The helper overwrites one float at a
    // time with 0.1, or 0.2 where 0.1 is there already, and expects a difference at each listed
    // offset but none for interSpeed.
    expectBankChunksComparedBySound (effect,
                                     { offsetof (Bank, rightBands) + 12 * 4, offsetof (Bank, leftBands), offsetof (Bank, leftLevel), offsetof (Bank, rightLevel), offsetof (Bank, frameSize) },
                                     offsetof (Bank, interSpeed),
                                     Bytes (oldBytes, oldBytes + sizeof (old)));
}
