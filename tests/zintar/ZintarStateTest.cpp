#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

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
    reverseWords (bytes, bank + offsetof (Bank, sound), 21); // the sound, SuperSlider, InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix and the agitation words
    reverseWords (bytes, bank + offsetof (Bank, agitation) + offsetof (ZintarAgitationFields, selectors), 20);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), Z::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 31); // the state word, the sound, Mix, InterSpeed, the agitation words
        reverseWords (bytes, preset + offsetof (Preset, agitation) + offsetof (ZintarAgitationFields, selectors), 20);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), Z::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** The chunk as a writer of the other byte order would have written it,
    except for one bank that may stay as it is. */
Bytes reversedChunk (const Bytes& chunk, int nativeBank = -1)
{
    return reverseChunkBlocks (chunk, bankSize, reverseBank, nativeBank);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (Zintar& effect)
{
    effect.setCurrentProgram (2);
    effect.setParameterValue (Z::superSliderIndex, 0.3f);
    effect.setParameterValue (Z::frequency1Index + 2, 0.07f);
    effect.setParameterValue (Z::masterResonanceIndex, 0.9f);
    effect.setParameterValue (Z::agitation2AmplIndex, 0.2f);
    effect.setParameterSyncOn (Z::agitation3SpeedIndex, true);
    effect.setParameterValue (Z::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (Z::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
    effect.setSuperPresetSlot (4, -1);
    effect.setSuperPresetSlot (5, 12);
    effect.changeProgramName (3, "Third");
    effect.editorWidth = 640;
    effect.editorHeight = 480;
    effect.presetBanks[4].editorWidth = 500; // reads as native in either order
    effect.presetBanks[4].editorHeight = 300;
    *effect.getMidiBinding (Z::gainIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
}

class ZintarStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
TEST_F (ZintarStateTest, TheWholeStateRoundTripsByteForByteInEitherByteOrder)
{
    QuietZintar source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    // Header, five banks, the bindings (113304 bytes), then the current bank.
    ASSERT_EQ (chunk.size(), 113304u + 12u);
    EXPECT_EQ (wordAt (chunk, 0), 12);
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("TrZn"));
    EXPECT_EQ (wordAt (chunk, 12), 103);
    EXPECT_EQ (wordAt (chunk, 16), 112220);
    EXPECT_EQ (wordAt (chunk, 112240), 1060);
    EXPECT_EQ (wordAt (chunk, chunk.size() - 4), 2);

    struct Case
    {
        const char* name;
        Bytes chunk;
    };

    const Case cases[] = {
        { "native", chunk },
        { "reversed", reversedChunk (chunk) },
        { "reversed but one bank", reversedChunk (chunk, 4) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuietZintar restored;
        ASSERT_TRUE (readState (restored, c.chunk));
        EXPECT_EQ (stateOf (restored), chunk);
        EXPECT_EQ (restored.getCurrentProgram(), 2);
        EXPECT_EQ (restored.editorWidth, 640);
        EXPECT_EQ (restored.getSuperPresetSlot (5), 12);
        EXPECT_EQ (restored.getProgramName (3), "Third");
        EXPECT_EQ (restored.getMidiBinding (Z::gainIndex)->number, 74);
        EXPECT_TRUE (restored.isSyncOn (Z::agitation3SpeedIndex));
        EXPECT_EQ (restored.getParameterValue (Z::frequency1Index + 2), 0.07f); // applied at once
    }

    // The current program alone: 23528 bytes, into the current bank.
    const auto program = programOf (source);
    ASSERT_EQ (program.size(), 23528u);

    for (const auto& stored : { program, reversedChunk (program) })
    {
        QuietZintar restored;
        restored.setCurrentProgram (3);
        const auto untouched = restored.presetBanks[0];
        ASSERT_TRUE (readProgram (restored, stored));
        EXPECT_EQ (restored.getCurrentProgram(), 3);
        EXPECT_EQ (std::memcmp (&restored.presetBanks[3], &source.presetBanks[2], bankSize), 0);
        EXPECT_EQ (std::memcmp (&restored.presetBanks[0], &untouched, bankSize), 0);
        EXPECT_EQ (programOf (restored), program);
    }
}

TEST_F (ZintarStateTest, OlderCodesAndVersion102AreReadAndOthersRefused)
{
    // Generators 2 to 4 in use in bank 0 and its preset 2.
    QuietZintar source;
    const int laterRows[] = { Z::agitation2AmplIndex, Z::agitation3AmplIndex, Z::agitation4AmplIndex, Z::agitation2SpeedIndex, Z::agitation3SpeedIndex, Z::agitation4SpeedIndex };

    for (auto row : laterRows)
        source.setParameterValue (row, 0.5f);

    source.setParameterSyncOn (Z::agitation3SpeedIndex, true);
    source.savePreset (2, 1);
    auto chunk = stateOf (source);

    struct Case
    {
        const char* code;
        int version;
        bool read, upgraded;
    };

    const Case cases[] = {
        { "Zntr", 102, true, true },
        { "TrZ5", 102, true, true },
        { "TrZn", 102, true, true },
        { "Zntr", 103, true, false },
        { "TrZ5", 103, true, false },
        { "TrZx", 103, false, false },
        { "TrZn", 101, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.code << " " << c.version);
        const char code[5] = { c.code[0], c.code[1], c.code[2], c.code[3], 0 };
        setWordAt (chunk, 8, fourCharCode (code));
        setWordAt (chunk, 12, c.version);

        QuietZintar restored;
        const auto before = stateOf (restored);
        ASSERT_EQ (readState (restored, chunk), c.read);

        if (! c.read)
        {
            EXPECT_EQ (stateOf (restored), before) << "nothing taken";
            continue;
        }

        for (auto row : laterRows)
            EXPECT_EQ (restored.getParameterValue (row), c.upgraded ? 0.0f : source.getParameterValue (row)) << "row " << row;

        const auto& bank = restored.presetBanks[0];
        const auto& preset = bank.presets[2];

        for (int g = 0; g < 3; ++g)
        {
            EXPECT_EQ (bank.agitation.amplitudes[g], c.upgraded ? 0.0f : 0.5f);
            EXPECT_EQ (preset.agitation.speeds[g], c.upgraded ? 0.0f : source.livePresets[2].agitation.speeds[g]);
        }

        for (const auto* records : { bank.syncRecords, preset.syncRecords })
        {
            EXPECT_EQ (records[Z::agitation3SpeedIndex].syncOn, c.upgraded ? 0 : 1);
            EXPECT_EQ (records[Z::agitation3SpeedIndex].syncable, 1);
            EXPECT_EQ (records[Z::agitation1SpeedIndex].syncable, 1);
            EXPECT_EQ (records[Z::agitation2AmplIndex].syncable, 0);
        }
    }
}

TEST_F (ZintarStateTest, TheOldFormatConvertsEachBankFromAFreshOne)
{
    // Five banks of 24 parameters, with the name area full of junk.
    std::vector<ZintarOldBank> old (5);
    std::memset (static_cast<void*> (old.data()), 0, old.size() * sizeof (ZintarOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        float values[19];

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
        std::memset (o.name, 0xab, sizeof (o.name));

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            p.sound = o.sound;
            p.sound.frequency[0] = 0.001f * (float) k;
            p.mix = 0.5f;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();
        }
    }

    const auto* oldBytes = reinterpret_cast<const uint8_t*> (old.data());
    const Bytes state (oldBytes, oldBytes + 5 * sizeof (ZintarOldBank));
    ASSERT_EQ (state.size(), 32260u);

    // The target's banks hold later data that the conversion must not keep.
    QuietZintar target;

    for (int b = 0; b < 5; ++b)
    {
        target.setCurrentProgram (b);
        target.changeProgramName (b, "Other");
        target.setParameterValue (Z::agitation2AmplIndex, 0.9f);
        target.setParameterValue (Z::agitation4SpeedIndex, 0.9f);
        target.setParameterValue (Z::mixAgitIndex, 1.0f);
        target.savePreset (4, 1);
    }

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

    EXPECT_EQ (target.getParameterValue (Z::agitation2AmplIndex), 0.0f);
    EXPECT_EQ (target.getParameterValue (Z::mixIndex), 0.55f);

    // One old bank is a program: it goes into the current bank alone.
    QuietZintar programTarget;
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + 6452)));
    EXPECT_EQ (std::memcmp (&programTarget.presetBanks[3].sound, &old[0].sound, sizeof (old[0].sound)), 0);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");

    // Any other size without a header is refused.
    QuietZintar refused;
    const auto before = stateOf (refused);
    EXPECT_FALSE (readState (refused, Bytes (state.begin(), state.begin() + 32256)));
    EXPECT_EQ (stateOf (refused), before);
}

TEST_F (ZintarStateTest, ABankChunkIsComparedWithTheSoundOfTheCurrentBank)
{
    QuietZintar effect;
    effect.setParameterValue (Z::gainIndex, 0.65f);
    const auto program = programOf (effect);
    const auto before = stateOf (effect);

    auto withWord = [&] (size_t offset, int32_t value)
    {
        auto c = program;
        setWordAt (c, offset, value);
        return c;
    };

    const auto gainAt = banksAt + offsetof (Bank, sound) + offsetof (ZintarSoundFields, gain);
    const auto mixAt = banksAt + offsetof (Bank, mix);
    const auto interSpeedAt = banksAt + offsetof (Bank, interSpeed);
    float other = 0.5f;
    int32_t otherWord;
    std::memcpy (&otherWord, &other, 4);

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
        auto copy = c.chunk;
        EXPECT_EQ (effect.readBankChunk (copy.data(), (int) copy.size()), c.same) << c.name;
    }

    EXPECT_EQ (stateOf (effect), before) << "reading a bank chunk changes nothing";
}
