/*
 * Checks how the effect's state is written, read and converted. The helpers and zintarStateFacts
 * describe this effect to the shared StateChunkSuite, which is instantiated with them further
 * down. The tests that follow cover what is special here: the older format, which has no header
 * and is recognised by its size, and the comparison of a bank chunk with the current bank. Both
 * build chunks from raw record bytes, so the field layout of the structs is part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "StateChunkSuite.h"
#include "ZintarTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using Z = Zintar;
using Bank = ZintarPresetBank;
using Preset = ZintarPreset;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed; the live state word, the LoadSpeed byte, the reserved areas and
    the name as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // The 21 words are 19 sound values, SuperSlider and InterSpeed. offsetof follows a change of
    // the layout, but the counts do not: a field added to a run needs its count raised here.
    reverseWords (bytes, bank + offsetof (Bank, sound), 21); // the sound, SuperSlider, InterSpeed
    // A second run is needed because the LoadSpeed byte lies between InterSpeed and Mix and must
    // keep its place. Mix and nine agitation words make 10.
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix and the agitation words
    reverseWords (bytes, bank + offsetof (Bank, agitation) + offsetof (ZintarAgitationFields, selectors), 20);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), Z::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        // Without a LoadSpeed byte in between, one run is enough here: 1 state word, 19 sound
        // values, Mix, InterSpeed and 9 agitation words make 31.
        reverseWords (bytes, preset, 31); // the state word, the sound, Mix, InterSpeed, the agitation words
        reverseWords (bytes, preset + offsetof (Preset, agitation) + offsetof (ZintarAgitationFields, selectors), 20);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), Z::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    // SuperSlider has to come first: moving it rewrites the comb values from the slots and would
    // overwrite the frequency and resonance set below.
    effect.setParameterValue (Z::superSliderIndex, 0.3f);
    effect.setParameterValue (Z::frequency1Index + 2, 0.07f);
    effect.setParameterValue (Z::masterResonanceIndex, 0.9f);
    effect.setParameterValue (Z::agitation2AmplIndex, 0.2f);
    effect.setParameterSyncOn (Z::agitation3SpeedIndex, true);
    effect.setParameterValue (Z::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (Z::loadSpeedIndex, 1.0f);
    // Stored last, so that preset 9 takes in the values set above.
    effect.savePreset (9, 1);
}

/** Besides values in range: delays inside the lines and finite loop gains
    and coefficients. */
void expectCombsInRange (MyEffect& effect)
{
    // The cast is unchecked, so this helper may be given nothing but a Zintar.
    const auto& engine = static_cast<Zintar&> (effect).getEngine();

    for (int k = 0; k < Z::numCombs; ++k)
    {
        // A delay below one sample or beyond the line would read outside what has been written. A
        // failing ASSERT leaves this helper alone; the calling test runs on.
        const auto d = engine.getDelayTarget (k);
        ASSERT_TRUE (d >= 1.0f && d <= (float) engine.getLineLength()) << "delay " << d;
        ASSERT_TRUE (std::isfinite (engine.getFeedback (k)) && std::isfinite (engine.getLowPassCoefficient (k)));
    }
}

StateChunkFacts zintarStateFacts()
{
    auto f = stateChunkFactsOf<QuietZintar> ("Zintar", bankSize, "TrZn", 113316, 23528);
    f.reverseBank = reverseBank;
    f.giveDistinctState = giveDistinctState;
    // This has to name the parameter that giveDistinctState switches to sync.
    f.syncedRow = Z::agitation3SpeedIndex;

    // The codes of earlier versions are read in either chunk; version 102 is upgraded.
    f.headers = {
        { "Zntr", 102, true, true, true },
        { "TrZ5", 102, true, true, true },
        { "TrZn", 102, true, true, true },
        { "Zntr", 103, true, true, false },
        { "TrZ5", 103, true, true, false },
        { "TrZx", 103, false, false, false },
        { "TrZn", 101, false, false, false },
    };

    f.oldBankSize = sizeof (ZintarOldBank);
    f.checkPlayable = expectCombsInRange;
    f.hostileSource = { { { Z::frequency1Index + 1, 0.7f } }, Z::agitation1SpeedIndex };
    f.hostile = { 2024, 60, 30, 77, 8 };
    f.scenario = { 0xb3a37281e5a0d675ull, 0xb3a37281e5a0d675ull, 0xadbebac8fc3f0131ull, 0x4169164b2db16e60ull };
    return f;
}

class ZintarStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Zintar, StateChunkSuite, testing::Values (zintarStateFacts()), StateChunkFacts::nameOf);

TEST_F (ZintarStateTest, TheOldFormatConvertsEachBankFromAFreshOne)
{
    // Five banks of 24 parameters, with the name area full of junk.
    std::vector<ZintarOldBank> old (5);
    // Clears the padding between the fields too, because the records are turned into a chunk byte
    // by byte.
    std::memset (static_cast<void*> (old.data()), 0, old.size() * sizeof (ZintarOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        float values[19];

        // Gives each sound value of a bank its own number, shifted by 0.1 from bank to bank: the
        // first value of bank 2 is 0.01 + 0.2 = 0.21. A swapped field or bank shows up in the
        // comparison.
        for (int w = 0; w < 19; ++w)
            values[w] = 0.01f * (float) (w + 1) + 0.1f * (float) b;

        std::memcpy (&o.sound, values, sizeof (values));
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.loadSpeed = 1;
        o.mix = 0.55f;
        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        o.syncRecords[Z::interSpeedIndex] = { 1, 1, { 0, 0 }, 2, 0 };
        o.syncRecords[Z::loadSpeedIndex] = { 1, 1, { 0, 0 }, 3, 0 }; // row 23 is not taken
        // The junk shows that the name area is not read: every bank must come out with the default
        // name.
        std::memset (o.name, 0xab, sizeof (o.name));

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            p.sound = o.sound;
            // Tells the 16 presets apart, so preset 7 holds 0.007 and a change of order would be
            // noticed.
            p.sound.frequency[0] = 0.001f * (float) k;
            p.mix = 0.5f;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();
        }
    }

    const auto state = bytesOf (old);
    // Five banks of 6452 bytes. This total is what identifies the old format, as the data has no
    // header.
    ASSERT_EQ (state.size(), 32260u);

    // The target's banks hold later data that the conversion must not keep.
    QuietZintar target;

    // The old format has no agitation values, so whatever is set here must give way to defaults
    // and not shine through after the conversion.
    giveEveryBankOtherData (target, { { Z::agitation2AmplIndex, 0.9f }, { Z::agitation4SpeedIndex, 0.9f }, { Z::mixAgitIndex, 1.0f } });

    ASSERT_TRUE (readState (target, state));
    const ZintarAgitationFields noAgitation;

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        EXPECT_EQ (std::memcmp (&bank.sound, &o.sound, sizeof (o.sound)), 0);
        EXPECT_EQ (bank.superSlider, 0.25f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.mix, 0.55f);
        EXPECT_EQ (std::vector<int32_t> (std::begin (bank.superPresetSlots), std::end (bank.superPresetSlots)), (std::vector<int32_t> { 0, 2, -1, -1, 5, -1, -1, 7 }));
        EXPECT_EQ (target.getProgramName (b), "Init Zintar");
        EXPECT_EQ (std::memcmp (&bank.agitation, &noAgitation, sizeof (noAgitation)), 0);
        EXPECT_EQ (bank.syncRecords[Z::interSpeedIndex].bars, 2);
        // The old record had sync switched on in this row, so 0 shows that the fresh bank's own
        // record stayed.
        EXPECT_EQ (bank.syncRecords[Z::loadSpeedIndex].syncOn, 0);

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            EXPECT_EQ (p.sound.frequency[0], 0.001f * (float) k);
            EXPECT_EQ (p.mix, 0.5f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (std::memcmp (&p.agitation, &noAgitation, sizeof (noAgitation)), 0);
        }
    }

    // Reading the state has to update the live parameters as well as the bank records.
    EXPECT_EQ (target.getParameterValue (Z::agitation2AmplIndex), 0.0f);
    EXPECT_EQ (target.getParameterValue (Z::mixIndex), 0.55f);

    // One old bank is a program: it goes into the current bank alone.
    QuietZintar programTarget;
    // Selecting bank 3 first tells "into the current bank" apart from "into bank 0", and the name
    // set below shows that bank 0 is left alone.
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + 6452)));
    EXPECT_EQ (std::memcmp (&programTarget.presetBanks[3].sound, &old[0].sound, sizeof (old[0].sound)), 0);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");

    // Any other size without a header is refused.
    QuietZintar refused;
    const auto before = stateOf (refused);
    // 32256 bytes are one 32-bit word short of five old banks, so the size matches neither the
    // full state nor a single bank.
    EXPECT_FALSE (readState (refused, Bytes (state.begin(), state.begin() + 32256)));
    EXPECT_EQ (stateOf (refused), before);
}

TEST_F (ZintarStateTest, ABankChunkIsComparedWithTheSoundOfTheCurrentBank)
{
    QuietZintar effect;
    effect.setParameterValue (Z::gainIndex, 0.65f);
    const auto program = programOf (effect);
    const auto before = stateOf (effect);

    // Each call changes one word in a fresh copy of the program chunk, so a case differs from the
    // current bank in that word alone.
    auto withWord = [&] (size_t offset, int32_t value)
    {
        auto c = program;
        setWordAt (c, offset, value);
        return c;
    };

    // The offsets count from the start of the chunk: the header and bank count first, then the
    // field's place within the bank.
    const auto gainAt = banksAt + offsetof (Bank, sound) + offsetof (ZintarSoundFields, gain);
    const auto mixAt = banksAt + offsetof (Bank, mix);
    const auto interSpeedAt = banksAt + offsetof (Bank, interSpeed);
    float other = 0.5f;
    int32_t otherWord;
    // setWordAt takes an integer, so the bits of the float are copied, not converted; a conversion
    // would turn 0.5 into 0. The value differs from the gain of 0.65 set above.
    std::memcpy (&otherWord, &other, 4);

    // Apart from sound and mix the old bank stays zero, yet it has to count as the same: these two
    // decide the comparison.
    ZintarOldBank old {};
    old.sound = effect.getCurrentBankRecord().sound;
    old.mix = effect.getCurrentBankRecord().mix;
    const auto* oldBytes = reinterpret_cast<const uint8_t*> (&old);

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool same;
    };

    // Gain and mix belong to the compared sound and the glide time does not, so a chunk that
    // differs just there still matches. The short chunk ends after 100 bytes, 80 of them bank
    // data, and must be turned down.
    const Case cases[] = {
        { "the current bank", program, true },
        { "another gain", withWord (gainAt, otherWord), false },
        { "another mix", withWord (mixAt, otherWord), false },
        { "another glide time", withWord (interSpeedAt, otherWord), true },
        { "another manufacturer", withWord (4, fourCharCode ("Xyz ")), false },
        { "an unknown plug-in", withWord (8, fourCharCode ("TrZx")), false },
        { "version 101", withWord (12, 101), false },
        { "a short bank block", Bytes (program.begin(), program.begin() + 100), false },
        { "an old bank of the same sound", Bytes (oldBytes, oldBytes + sizeof (old)), true },
    };

    for (const auto& c : cases)
    {
        // Each call works on a copy that may be written to, so the table of cases stays as it was
        // built.
        auto copy = c.chunk;
        EXPECT_EQ (effect.readBankChunk (copy.data(), (int) copy.size()), c.same) << c.name;
    }

    // The state was taken before the first case, so one comparison here covers the accepted chunks
    // and the refused ones.
    EXPECT_EQ (stateOf (effect), before) << "reading a bank chunk changes nothing";
}
