/*
 * Checks how the effect's saved state is read, converted and compared as bytes. The facts and
 * callbacks gathered in pelmoraStateFacts feed the shared StateChunkSuite. Two further tests stand
 * on their own: one reads five banks of the old layout over banks that hold other data and checks
 * what is taken over, reset or kept; the other compares program chunks with the present sound.
 * Byte positions come from offsetof, but several word counts are written by hand, so a change to
 * the bank structs needs both looked at.
 */
#include <gtest/gtest.h>

#include <cstddef>

#include "PelmoraParams.h"
#include "PelmoraTestSupport.h"
#include "StateChunkSuite.h"
#include "values/ValueHelpers.h"

namespace
{
using P = Pelmora;
using Bank = PelmoraPresetBank;
using Preset = PelmoraPreset;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed; the state word of the bank head, the LoadSpeed byte, the name
    and the reserved areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // Nineteen sound values, SuperSlider and InterSpeed make the 21 words and must lie next to
    // each other. Starting again at a named field steps over the LoadSpeed byte.
    reverseWords (bytes, bank + offsetof (Bank, sound), 21); // the sound values, SuperSlider, InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, agitationAmplitude1), 9);
    reverseWords (bytes, bank + offsetof (Bank, selectors), 17);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), P::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        // Thirty words of 4 bytes cover offsets 0 to 119. Unlike the bank's own state word, a
        // preset's is reversed with the rest.
        reverseWords (bytes, preset, 30); // the state word, then offsets 4 to 119
        reverseWords (bytes, preset + offsetof (Preset, selectors), 17);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), P::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    effect.setParameterValue (P::superSliderIndex, 0.3f);
    // Sync goes on first, so the delay is written to a row already under sync. The facts below
    // name the same row as syncedRow; change the two together.
    effect.setParameterSyncOn (P::delay1Index, true);
    effect.setParameterValue (P::delay1Index, 0.07f);
    effect.setParameterValue (P::transposeIndex, 0.3f);
    effect.setParameterValue (P::feedbackIndex, 0.3f);
    effect.setParameterValue (P::waveformIndex, 0.5f);
    effect.setParameterValue (P::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (P::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (P::gain2AgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (P::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
}

int32_t codeOf (const char* code)
{
    // Takes exactly four characters and ends them with 0, so a shorter code has to be padded with
    // blanks, as in "Xyz ".
    const char c[5] = { code[0], code[1], code[2], code[3], 0 };
    return fourCharCode (c);
}

// A header row reads: code, version, accepted as a state, accepted as a program, upgraded. So TRPL
// 103 passes as a program only, and TrQa 101 is refused both ways although its code is the current
// one. The largest 32-bit version is accepted, so a higher version alone is no reason to refuse.
StateChunkFacts pelmoraStateFacts()
{
    StateChunkFacts f;
    f.name = "Pelmora";
    f.make = []
    { return std::make_unique<QuietPelmora>(); };
    f.bankSize = bankSize;
    f.code = fourCharCode ("TrQa");
    // The sizes are fixed numbers and not worked out from bankSize, so a change of the struct
    // layout fails here instead of moving the expected size along.
    f.stateSize = 107496;
    f.programSize = 22332;
    f.reverseBank = reverseBank;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = P::delay1Index;

    // Its older codes are read in program chunks only; version 102 is upgraded.
    f.headers = {
        { "TrQa", 102, true, true, true },
        { "TrQa", 0x7fffffff, true, true, false },
        { "TRPL", 103, false, true, false },
        { "Pelm", 102, false, true, true },
        { "TrTs", 103, false, false, false },
        { "TrQa", 101, false, false, false },
    };

    f.oldBankSize = sizeof (PelmoraOldBank);
    f.hostileSource = { { { P::feedbackIndex, 0.7f }, { P::pitchDetectorIndex, 1.0f } }, P::delay2Index };
    f.hostile = { 2024, 90, 45, 77, 10 };
    f.scenario = { 0x21adefca27da87c8ull, 0x21adefca27da87c8ull, 0x48c53b17490e932full, 0xadd3ecee5a950779ull };
    return f;
}
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Pelmora, StateChunkSuite, testing::Values (pelmoraStateFacts()), StateChunkFacts::nameOf);

TEST (PelmoraState, TheOldFormatConvertsIntoFreshBanks)
{
    // Five banks of the first releases, with every unread area full of junk.
    std::vector<PelmoraOldBank> old (5);
    // Whatever is not assigned below stays 0xab, so junk taken over by the conversion can show in
    // the checks.
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (PelmoraOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];

        // Values step by 0.01 within a bank and by 0.1 from bank to bank, up to 0.18 + 0.4 = 0.58.
        // A shifted field or a swapped bank shows, and no value reaches the clipping ends.
        for (int i = 0; i < 18; ++i)
            o.values[i] = 0.01f * (float) (i + 1) + 0.1f * (float) b;

        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.loadSpeed = 1;
        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        o.syncRecords[P::delay1Index] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            std::copy (std::begin (o.values), std::end (o.values), p.values);
            // Runs from 0 to 0.015 and is all that tells the sixteen presets of a bank apart;
            // without it a wrong order would pass.
            p.values[0] = 0.001f * (float) k;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();

            // The bank has its record on delay 1 with 2 bars, the presets theirs on delay 2 with
            // division 3, so the checks can tell the two sources apart.
            p.syncRecords[P::delay2Index] = { 1, 1, { 0, 0 }, 1, 3 };
        }
    }

    const auto* oldBytes = reinterpret_cast<const uint8_t*> (old.data());
    const Bytes state (oldBytes, oldBytes + 5 * sizeof (PelmoraOldBank));
    // Five banks of 6316 bytes. Padding or a changed field in the old struct would stop the test
    // here.
    ASSERT_EQ (state.size(), 31580u);

    // The target's banks hold other data that the conversion must not keep.
    QuietPelmora target;

    for (int b = 0; b < 5; ++b)
    {
        // The setters write to the current bank, so the program is chosen first. The loop also
        // leaves program 4 current, which the checks after the reading rely on.
        target.setCurrentProgram (b);
        target.changeProgramName (b, "Other");
        target.setParameterValue (P::agitation2AmplIndex, 0.9f);
        target.setParameterValue (P::xfadeAgitIndex, 1.0f);
        target.setParameterValue (P::waveformIndex, 1.0f);
        target.setParameterSyncOn (P::agitation1SpeedIndex, true);
        target.savePreset (4, 1);
    }

    *target.getMidiBinding (P::feedbackIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
    ASSERT_TRUE (readState (target, state));

    const auto reset = SyncRecord::reset();
    // Compares the sync switch, the bars and the division; the other fields of a record are not
    // looked at.
    auto isReset = [&] (const SyncRecord& r)
    { return r.syncOn == reset.syncOn && r.bars == reset.bars && r.division == reset.division; };

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        // Works because the 18 old values have the order of the first fields of the sound. The
        // waveform has no old value and is checked on its own.
        EXPECT_EQ (std::memcmp (&bank.sound, o.values, sizeof (o.values)), 0);
        EXPECT_EQ (bank.sound.waveform, 0.0f); // "sinus"
        EXPECT_EQ (bank.superSlider, 0.25f);
        EXPECT_EQ (bank.interSpeed, 0.2f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (std::vector<int32_t> (std::begin (bank.superPresetSlots), std::end (bank.superPresetSlots)), (std::vector<int32_t> { 0, 2, -1, -1, 5, -1, -1, 7 }));
        // The target held "Other", an amplitude of 0.9 and a selector of 1 before; the values here
        // and in the next two lines show that each bank started afresh.
        EXPECT_EQ (target.getProgramName (b), "Init Pelmora");
        EXPECT_EQ (bank.agitationAmplitudes[0], 0.0f);
        EXPECT_EQ (bank.selectors[15], 0.0f);
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (bank.syncRecords[P::delay1Index].bars, 2);

        for (int i = 21; i < P::numParameters; ++i)
            EXPECT_TRUE (isReset (bank.syncRecords[i])) << "row " << i;

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            EXPECT_EQ (std::memcmp (&p.sound, o.presets[k].values, sizeof (o.values)), 0);
            EXPECT_EQ (p.sound.waveform, 0.0f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (p.agitationSwitch, 0.0f);
            EXPECT_EQ (p.syncRecords[P::delay2Index].division, 3);

            for (int i = 21; i < P::numParameters; ++i)
                EXPECT_TRUE (isReset (p.syncRecords[i])) << "row " << i;
        }
    }

    EXPECT_EQ (target.getCurrentProgram(), 4) << "the instance keeps its program";
    // The stored rows begin at parameter 3, hence the offset. With program 4 current, the value
    // read from old bank 4 must also be the present one.
    EXPECT_EQ (target.getParameterValue (P::feedbackIndex), old[4].values[P::feedbackIndex - 3]);
    EXPECT_EQ (target.getParameterValue (P::waveformIndex), 0.0f);
    EXPECT_EQ (target.getMidiBinding (P::feedbackIndex)->number, 74) << "the old format has no bindings";

    // One old bank is a program: it goes into the current bank alone.
    QuietPelmora programTarget;
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + (std::ptrdiff_t) sizeof (PelmoraOldBank))));
    EXPECT_EQ (std::memcmp (&programTarget.presetBanks[3].sound, old[0].values, sizeof (old[0].values)), 0);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");
    // Neither bank was written, so both keep the same starting window; an old bank stored at its
    // own position, 0, would upset this.
    EXPECT_EQ (programTarget.presetBanks[0].sound.window, programTarget.presetBanks[1].sound.window);
}

TEST (PelmoraState, ABankChunkIsComparedWithTheSoundOfTheCurrentBank)
{
    QuietPelmora effect;
    effect.setParameterValue (P::feedbackIndex, 0.65f);
    const auto program = programOf (effect);
    const auto before = stateOf (effect);

    auto otherDelay = program;
    // The 20 bytes before the banks, then the offset of the sound in the bank, then that of the
    // field in the sound.
    const auto delayAt = banksAt + offsetof (Bank, sound) + offsetof (PelmoraSoundFields, delay1);
    const auto delay = 0.5f;
    std::memcpy (otherDelay.data() + delayAt, &delay, 4);

    auto reversedHeader = program;
    // Reverses bytes 4 to 15 word by word and leaves the first word and the bank data as they are.
    reverseWords (reversedHeader, 4, 3);

    auto otherManufacturer = program;
    setWordAt (otherManufacturer, 4, codeOf ("Xyz "));

    PelmoraOldBank old {};
    // Only the 18 sound values are filled in; presets, slots and sync records stay zero. That the
    // chunk still counts as the same shows that they do not enter the comparison.
    std::memcpy (old.values, &effect.getCurrentBankRecord().sound, sizeof (old.values));
    const auto* oldBytes = reinterpret_cast<const uint8_t*> (&old);

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool same;
    };

    // The short block ends 80 bytes into the bank (100 − 20) and must be refused, not compared as
    // far as it goes.
    const Case cases[] = {
        { "the current bank", program, true },
        { "another delay", otherDelay, false },
        { "another manufacturer", otherManufacturer, false },
        { "a reversed header", reversedHeader, false },
        { "a short bank block", Bytes (program.begin(), program.begin() + 100), false },
        { "an old bank of the same sound", Bytes (oldBytes, oldBytes + sizeof (old)), true },
    };

    for (const auto& c : cases)
    {
        auto copy = c.chunk;
        EXPECT_EQ (effect.readBankChunk (copy.data(), (int) copy.size()), c.same) << c.name;
    }

    EXPECT_EQ (stateOf (effect), before) << "reading a bank chunk changes nothing";

    // After a change of "Delay 1" the stored program no longer matches.
    effect.setParameterValue (P::delay1Index, 0.25f);
    auto copy = program;
    // These bytes matched above; only the effect has changed since, so the comparison must use its
    // present values.
    EXPECT_FALSE (effect.readBankChunk (copy.data(), (int) copy.size()));
}
