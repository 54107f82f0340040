/*
 * Runs the shared state chunk suite with this effect's facts, then tests what is particular to it:
 * the code the AAX plug-in writes, the older format without a header, the refusal of the
 * one-channel effect's chunks, and the comparison of a bank chunk with the current sound. The
 * helpers patch raw bytes and so depend on the chunk's layout: the code at byte 8, the version at
 * 12, the size of the bank block at 16 and the banks from 20 on. Positions inside a bank come from
 * offsetof and follow the structs, while literal byte counts have to be kept in step by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "LorimetTestSupport.h"
#include "StateChunkSuite.h"

namespace
{
using L = Lorimet;
using Bank = LorimetPresetBank;
using Preset = LorimetPreset;

// The first bank starts here in a state chunk and in a program chunk alike, which the comparison
// test below relies on.
constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed, the switch bytes, word 0, the name and the zero areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // Four adjacent words hold the band. The gain is not part of that run, so it is reached by its
    // own offset and the switch byte is left alone.
    for (size_t c = 0; c < 2; ++c)
    {
        const auto channel = bank + offsetof (Bank, channels) + c * sizeof (LorimetBankChannel);
        reverseWords (bytes, channel, 4); // high, low, centre, bandwidth
        reverseWordAt (bytes, channel + offsetof (LorimetBankChannel, gain));
    }

    reverseWords (bytes, bank + offsetof (Bank, superSlider), 2);
    // The counts cover runs of adjacent words from the named field on, so a field added to or
    // removed from such a run changes the count here.
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix, the agitation words
    reverseWords (bytes, bank + offsetof (Bank, selectors), 7);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), L::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        // Unlike word 0 of the bank, the first word of a preset is reversed.
        reverseWordAt (bytes, preset);

        for (size_t c = 0; c < 2; ++c)
        {
            const auto channel = preset + offsetof (Preset, channels) + c * sizeof (LorimetPresetChannel);
            // These two words and the gain are the 32-bit fields of a preset channel, against five
            // in a bank channel.
            reverseWords (bytes, channel, 2);
            reverseWordAt (bytes, channel + offsetof (LorimetPresetChannel, gain));
        }

        // One word more than the same run in the bank, because InterSpeed is part of it here.
        reverseWords (bytes, preset + offsetof (Preset, mix), 11); // Mix, InterSpeed, the agitation words
        reverseWords (bytes, preset + offsetof (Preset, selectors), 7);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), L::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    effect.setParameterValue (L::superSliderIndex, 0.3f);
    effect.setParameterValue (L::lHighIndex, 0.6f);
    effect.setParameterValue (L::lLowIndex, 0.2f);
    effect.setParameterValue (L::rPassRejectIndex, 1.0f);
    // The order around the link matters. The left edges and the right switch are set before it, so
    // the channels differ; the gain that follows crosses to the other channel.
    effect.setParameterValue (L::linkIndex, 1.0f);
    effect.setParameterValue (L::rGainIndex, 0.3f);
    effect.setParameterValue (L::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (L::agitation3SpeedIndex, 0.6f);
    // The facts below name this same row as syncedRow, so the two have to change together.
    effect.setParameterSyncOn (L::agitation1SpeedIndex, true);
    effect.setParameterValue (L::rightGainAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (L::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
}

// Beyond the framework's checks: the filter indices stay inside the tables.
void indicesInTables (MyEffect& effect)
{
    auto& path = static_cast<Lorimet&> (effect).getFilterPath();

    for (int c = 0; c < 2; ++c)
        for (const auto index : { path.getHighIndexTarget (c), path.getLowIndexTarget (c) })
            ASSERT_TRUE (index >= 3.0f && index <= 511.0f);
}

// Hands the suite whatever depends on this effect: how to reverse a bank, how to make a
// distinctive state, which headers to try and what to check after a read.
StateChunkFacts lorimetStateFacts()
{
    auto f = stateChunkFactsOf<QuietLorimet> ("Lorimet", bankSize, "TrLm", 86136, 17836);
    f.reverseBank = reverseBank;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = L::agitation1SpeedIndex;

    // Every code of the effect is read, the AAX plug-in's among them, but
    // not the one-channel effect's program files.
    f.headers = {
        { "TrLm", 102, true, true, true },
        { "LoRS", 103, true, true, false },
        { "LoRa", 103, true, true, false },
        { "TrLm", 104, true, true, false }, // read like 103
        { "TrLo", 103, false, false, false },
        { "TrTs", 103, false, false, false },
        { "TrLm", 101, false, false, false },
    };

    // This is 5788 bytes, the length that the conversion test below cuts off as a single program.
    f.oldBankSize = sizeof (LorimetOldBank);
    f.checkPlayable = indicesInTables;
    f.hostileSource = { { { L::rPassRejectIndex, 1.0f } }, L::interSpeedIndex };
    f.hostile = { 2024, 120, 60, 77, 12 };
    f.scenario = { 0x50f133fc6dbb4e61ull, 0x50f133fc6dbb4e61ull, 0x7a177f3c79d81041ull, 0xd8dc0f21cb0408f2ull };
    return f;
}

// Takes the chunk by value, so the caller's bytes stay as they are. The array reference fits a
// literal of four characters with its terminator, and the chunk must hold at least 16 bytes for
// the two words.
Bytes withHeader (Bytes chunk, const char (&code)[5], int version)
{
    setWordAt (chunk, 8, fourCharCode (code));
    setWordAt (chunk, 12, version);
    return chunk;
}

class LorimetStateTest : public testing::Test
{
protected:
    At44100 rate;
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Lorimet, StateChunkSuite, testing::Values (lorimetStateFacts()), StateChunkFacts::nameOf);

TEST_F (LorimetStateTest, TheAAXPluginWritesItsOwnCodeWhichTheVST3Reads)
{
    // JUCE gives this type to processors constructed after the call. It has to be set before the
    // AAX instance and put back after it, or the second effect below would count as AAX too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_AAX);
    QuietLorimet aax (true);
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    aax.setParameterValue (L::mixIndex, 0.25f);
    const auto chunk = stateOf (aax);
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("LoRa"));
    EXPECT_EQ (wordAt (programOf (aax), 8), fourCharCode ("LoRa"));
    // The program file tag stays "TrLm" even here, unlike the code inside the chunk.
    EXPECT_EQ (aax.getProgramFileTag(), fourCharCode ("TrLm"));

    QuietLorimet vst3;
    ASSERT_TRUE (readState (vst3, chunk));
    EXPECT_EQ (vst3.getParameterValue (L::mixIndex), 0.25f);
    // The code names the writer: having read "LoRa" does not make this effect write it.
    EXPECT_EQ (wordAt (stateOf (vst3), 8), fourCharCode ("TrLm"));
}

TEST_F (LorimetStateTest, TheOldFormatConvertsIntoFreshBanks)
{
    // Five banks of the first releases, with every unread area full of junk.
    std::vector<LorimetOldBank> old (5);
    // Fields that are not assigned below keep their 0xab bytes, so a conversion that used one of
    // them would bring visible junk into the new bank.
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (LorimetOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        // The high edge runs from 0.60 to 0.64 over the banks, so a bank converted from the wrong
        // record shows in the comparison below.
        o.lHigh = 0.6f + 0.01f * (float) b;
        o.lLow = 0.2f;
        o.lCenter = 0.4f;
        o.lBandWidth = 0.4f;
        o.lReject = 1;
        std::fill (std::begin (o.lPadding), std::end (o.lPadding), 0);
        o.lGain = 0.7f;
        o.rHigh = 0.9f;
        o.rLow = 0.5f;
        o.rCenter = 0.7f;
        o.rBandWidth = 0.4f;
        o.rReject = 0;
        std::fill (std::begin (o.rPadding), std::end (o.rPadding), 0);
        o.rGain = 0.8f;
        o.link = 1;
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.loadSpeed = 1;
        o.mix = 0.55f;
        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        // One synced row among reset ones; its 2 must come back as the number of bars.
        o.syncRecords[L::interSpeedIndex] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            // The low edge marks the slot: preset 15 has 0.25, still below its high edge of 0.5.
            p.channels[0] = { 0.5f, 0.1f + 0.01f * (float) k, 1, { 0, 0, 0 }, 0.6f };
            p.channels[1] = { 0.8f, 0.3f, 0, { 0, 0, 0 }, 0.4f };
            p.link = 0;
            p.mix = 0.5f;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();
        }
    }

    const auto state = bytesOf (old);
    // Five records of 5788 bytes and nothing around them, so the struct has to match the stored
    // layout to the byte.
    ASSERT_EQ (state.size(), 28940u);

    // The target's banks hold other data that the conversion must not keep.
    QuietLorimet target;

    // Both values are non-zero, and nothing in the source sets them. The zeros expected below
    // therefore show that a bank is built anew and not laid over what the target held.
    giveEveryBankOtherData (target, { { L::agitation2AmplIndex, 0.9f }, { L::mixAgitIndex, 1.0f } });

    ASSERT_TRUE (readState (target, state));

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        EXPECT_EQ (bank.channels[0].high, o.lHigh);
        EXPECT_EQ (bank.channels[0].reject, 1);
        EXPECT_EQ (bank.channels[1].gain, 0.8f);
        EXPECT_EQ (bank.link, 1);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.mix, 0.55f);
        EXPECT_EQ (bank.superPresetSlots[1], 2);
        EXPECT_EQ (target.getProgramName (b), "Init Lorimet Stereo");
        EXPECT_EQ (bank.amplitudes[0], 0.0f);
        EXPECT_EQ (bank.selectors[4], 0.0f);
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (bank.syncRecords[L::interSpeedIndex].bars, 2);

        // Rows from 17 on must come out switched off, whatever the target's banks held there
        // before.
        for (int i = 17; i < L::numParameters; ++i)
            EXPECT_EQ (bank.syncRecords[i].syncOn, 0) << "parameter " << i;

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            EXPECT_EQ (p.channels[0].low, o.presets[k].channels[0].low);
            EXPECT_EQ (p.channels[0].reject, 1);
            EXPECT_EQ (p.mix, 0.5f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (p.amplitudes[0], 0.0f);
            EXPECT_EQ (p.selectors[4], 0.0f);
        }
    }

    // The live parameter has to follow the converted current bank too, not just the stored
    // records.
    EXPECT_EQ (target.getParameterValue (L::mixIndex), 0.55f);

    // One old bank is a program: it goes into the current bank alone.
    QuietLorimet programTarget;
    // With bank 3 current and bank 0 renamed, a program that went to the first bank instead would
    // fail the checks that follow.
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + 5788)));
    EXPECT_EQ (programTarget.presetBanks[3].channels[0].high, old[0].lHigh);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");
}

TEST_F (LorimetStateTest, ChunksOfTheOneChannelEffectAreRefusedWithNothingChanged)
{
    // "LoRa" is the one-channel effect's code too, but its banks are 10408
    // bytes: five of them make a shorter bank block.
    QuietLorimet source;
    auto chunk = stateOf (source);
    const size_t monoBanks = 5 * 10408;
    // Builds a chunk that agrees with itself: the 20 bytes ahead of the banks, 5 * 10408 = 52040
    // bytes of banks, that same count in word 16, then what followed the banks in the real state.
    // The bank size is what has to give it away, since its code is one that this effect reads.
    Bytes mono (chunk.begin(), chunk.begin() + (std::ptrdiff_t) (banksAt + monoBanks));
    setWordAt (mono, 8, fourCharCode ("LoRa"));
    setWordAt (mono, 16, (int32_t) monoBanks);
    mono.insert (mono.end(), chunk.begin() + (std::ptrdiff_t) (banksAt + 5 * bankSize), chunk.end());

    QuietLorimet target;
    // Gives the target a value of its own, so a reset or a partly applied read would show after
    // the two refusals.
    target.setParameterValue (L::mixIndex, 0.4f);
    const auto before = stateOf (target);
    EXPECT_FALSE (readState (target, mono));
    EXPECT_FALSE (readProgram (target, mono));
    EXPECT_EQ (stateOf (target), before);
    EXPECT_EQ (target.getParameterValue (L::mixIndex), 0.4f);
}

TEST_F (LorimetStateTest, ABankChunkIsComparedWithTheSoundOfTheCurrentBank)
{
    QuietLorimet effect;
    effect.setParameterValue (L::rGainIndex, 0.65f);
    // Taken after the gain edit, so it matches the current bank; the cases with one changed field
    // start from it.
    const auto program = programOf (effect);
    const auto before = stateOf (effect);

    // Each call patches a new copy of the program, so the cases stay independent. memcpy puts the
    // float at any byte offset without a need for alignment.
    auto withFloat = [&] (size_t offset, float value)
    {
        auto c = program;
        std::memcpy (c.data() + banksAt + offset, &value, 4);
        return c;
    };

    // For the switches, which take a single byte in the bank.
    auto withByte = [&] (size_t offset, uint8_t value)
    {
        auto c = program;
        c[banksAt + offset] = value;
        return c;
    };

    // Value-initialised, so fields not set below are zero: neither band rejects and the link is
    // off, as in the current bank. The centres and widths stay zero as well, which must not count
    // as a difference.
    LorimetOldBank old {};
    old.lHigh = effect.getCurrentBankRecord().channels[0].high;
    old.lLow = effect.getCurrentBankRecord().channels[0].low;
    old.lGain = effect.getCurrentBankRecord().channels[0].gain;
    old.rHigh = effect.getCurrentBankRecord().channels[1].high;
    old.rLow = effect.getCurrentBankRecord().channels[1].low;
    old.rGain = 0.65f;
    old.mix = 1.0f;
    const auto* oldBytes = reinterpret_cast<const uint8_t*> (&old);

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool same;
    };

    // Steps over the left channel's whole record to reach the gain of the right one.
    const auto rightGain = offsetof (Bank, channels) + sizeof (LorimetBankChannel) + offsetof (LorimetBankChannel, gain);

    // 0.65 + 1e-7 is a different float, two steps of about 6e-8 higher, so that row passes only if
    // the comparison has a tolerance. The short chunk keeps its header, which still announces the
    // full bank block.
    const Case cases[] = {
        { "the current bank", program, true },
        { "another gain", withFloat (rightGain, 0.5f), false },
        { "a gain 1e-7 away", withFloat (rightGain, 0.65f + 1e-7f), true },
        { "the left band rejecting", withByte (offsetof (Bank, channels) + offsetof (LorimetBankChannel, reject), 1), false },
        { "linked", withByte (offsetof (Bank, link), 1), false },
        { "another centre, which is not compared", withFloat (offsetof (Bank, channels) + offsetof (LorimetBankChannel, center), 0.1f), true },
        { "another code", withHeader (program, "TrTs", 103), false },
        { "a short bank block", Bytes (program.begin(), program.begin() + 100), false },
        { "an old bank of the same sound", Bytes (oldBytes, oldBytes + sizeof (old)), true },
    };

    for (const auto& c : cases)
    {
        auto copy = c.chunk;
        EXPECT_EQ (effect.readBankChunk (copy.data(), (int) copy.size()), c.same) << c.name;
    }

    EXPECT_EQ (stateOf (effect), before) << "reading a bank chunk changes nothing";
}

TEST_F (LorimetStateTest, ABandSetByItsCentreOrWidthReadsBackFromAStateAsItWasWritten)
{
    // A centre or width whose edges round: the edges a read gives back are
    // the band the state was written with.
    struct Case
    {
        int centreRow, widthRow;
        float centre, width;
        // Chooses which of the two is set last, as each setter derives the edges from its own
        // value and the other one in place at that moment.
        bool widthLast;
    };

    for (const auto& c : { Case { L::lCenterIndex, L::lBandWidthIndex, 0.3f, 0.00422793161f, true },
                           Case { L::rCenterIndex, L::rBandWidthIndex, 0.71f, 0.1337f, true },
                           Case { L::lCenterIndex, L::lBandWidthIndex, 0.123457f, 0.0333f, false } })
    {
        SCOPED_TRACE (juce::String (c.centre) + " " + juce::String (c.width));
        L written, read;
        // In the first case the centre 0.3 goes in, then the width of about 0.00423, which puts
        // the edges near 0.29789 and 0.30211. The difference of the rounded edges need not be that
        // width again, so a read that worked one out from the other could drift.
        const std::pair<int, float> first { c.widthLast ? c.centreRow : c.widthRow, c.widthLast ? c.centre : c.width };
        const std::pair<int, float> last { c.widthLast ? c.widthRow : c.centreRow, c.widthLast ? c.width : c.centre };
        written.setParameterValue (first.first, first.second);
        written.setParameterValue (last.first, last.second);

        const auto chunk = stateOf (written);
        ASSERT_TRUE (read.readStateChunk (chunk.data(), (int) chunk.size()));
        // Compares the whole chunk, so a change in the last bit of an edge, centre or width fails.
        // EXPECT_TRUE keeps the bytes out of the failure message.
        EXPECT_TRUE (stateOf (read) == chunk);
    }
}
