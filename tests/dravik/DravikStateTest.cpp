// The state chunk of the moving-source effect: its blocks, both byte
// orders, the plug-in codes and versions it reads, the version-102 upgrade,
// the headerless format of the first releases and the bank comparison.

#include <gtest/gtest.h>

#include <cstddef>

#include "DravikTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using D = Dravik;
using Bank = DravikPresetBank;
using Preset = DravikPreset;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed, the head's state word, the LoadSpeed byte, the name and the
    reserved areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    reverseWords (bytes, bank + offsetof (Bank, motion), 12); // the motion, SuperSlider, InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix, the agitation words
    reverseWords (bytes, bank + offsetof (Bank, agitation) + offsetof (DravikAgitationFields, selectors), 11);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), D::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 22); // the state word, then words 1 to 21
        reverseWords (bytes, preset + offsetof (Preset, agitation) + offsetof (DravikAgitationFields, selectors), 11);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), D::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

Bytes reversedChunk (const Bytes& chunk, int nativeBank = -1)
{
    return reverseChunkBlocks (chunk, bankSize, reverseBank, nativeBank);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (Dravik& effect)
{
    effect.setCurrentProgram (2);
    effect.setParameterValue (D::superSliderIndex, 0.3f);
    effect.setParameterSyncOn (D::circleFrequencyIndex, true);
    effect.setParameterValue (D::circleFrequencyIndex, 0.3f);
    effect.setParameterValue (D::xPosIndex, 0.2f);
    effect.setParameterValue (D::phaseIndex, 0.9f);
    effect.setParameterValue (D::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (D::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (D::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (D::loadSpeedIndex, 1.0f);
    effect.setParameterValue (D::agitationIndex, 1.0f);
    effect.savePreset (9, 1);
    effect.setSuperPresetSlot (4, -1);
    effect.setSuperPresetSlot (5, 12);
    effect.changeProgramName (3, "Third");
    effect.editorWidth = 640;
    effect.editorHeight = 480;
    effect.presetBanks[4].editorWidth = 500; // reads as native in either order
    effect.presetBanks[4].editorHeight = 300;
    *effect.getMidiBinding (D::gainIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
}

class DravikStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
TEST_F (DravikStateTest, TheWholeStateRoundTripsByteForByteInEitherByteOrder)
{
    QuietDravik source;
    giveDistinctState (source);
    const auto values = currentValues (source);
    const auto chunk = stateOf (source);

    // Header, five banks, the bindings, the current bank.
    const auto bindingsAt = banksAt + 85700;
    ASSERT_EQ (chunk.size(), bindingsAt + 4 + 700 + 4 + 8);
    EXPECT_EQ (wordAt (chunk, 0), 12);
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("TrDr"));
    EXPECT_EQ (wordAt (chunk, 12), 103);
    EXPECT_EQ (wordAt (chunk, 16), 85700);
    EXPECT_EQ (wordAt (chunk, bindingsAt), 700);
    EXPECT_EQ (wordAt (chunk, bindingsAt + 704), 8);
    EXPECT_EQ (wordAt (chunk, chunk.size() - 4), 2);

    struct Case
    {
        const char* name;
        Bytes chunk;
    };

    const auto reversed = reversedChunk (chunk);
    ASSERT_EQ (wordAt (reversed, 12), 0x67000000);

    const Case cases[] = {
        { "native", chunk },
        { "reversed", reversed },
        { "reversed but one bank", reversedChunk (chunk, 4) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        QuietDravik restored;
        ASSERT_TRUE (readState (restored, c.chunk));
        EXPECT_EQ (stateOf (restored), chunk);
        EXPECT_EQ (restored.getCurrentProgram(), 2);
        EXPECT_EQ (currentValues (restored), values);
        EXPECT_EQ (restored.editorWidth, 640);
        EXPECT_EQ (restored.editorHeight, 480);
        EXPECT_EQ (restored.getSuperPresetSlot (5), 12);
        EXPECT_EQ (restored.getProgramName (3), "Third");
        EXPECT_EQ (restored.getMidiBinding (D::gainIndex)->number, 74);
        EXPECT_TRUE (restored.isSyncOn (D::circleFrequencyIndex));
    }

    // The current program alone goes into the current bank.
    const auto program = programOf (source);
    ASSERT_EQ (program.size(), 4 + 12 + 4 + 17140 + 4 + 700);

    for (const auto& stored : { program, reversedChunk (program) })
    {
        QuietDravik restored;
        restored.setCurrentProgram (3);
        const auto untouched = restored.presetBanks[0];
        ASSERT_TRUE (readProgram (restored, stored));
        EXPECT_EQ (restored.getCurrentProgram(), 3);
        EXPECT_EQ (std::memcmp (&restored.presetBanks[3], &source.presetBanks[2], bankSize), 0);
        EXPECT_EQ (std::memcmp (&restored.presetBanks[0], &untouched, bankSize), 0);
        EXPECT_EQ (programOf (restored), program);
    }
}

TEST_F (DravikStateTest, CodesAndVersionsThatAreRead)
{
    // Generators 2 to 4 in use in bank 0 and its preset 2.
    QuietDravik source;
    const int laterParameters[] = { D::agitation2AmplIndex, D::agitation3AmplIndex, D::agitation4AmplIndex, D::agitation2SpeedIndex, D::agitation3SpeedIndex, D::agitation4SpeedIndex };

    for (auto p : laterParameters)
        source.setParameterValue (p, 0.5f);

    source.setParameterSyncOn (D::agitation3SpeedIndex, true);
    source.savePreset (2, 1);
    auto chunk = stateOf (source);

    struct Case
    {
        const char* code;
        int version;
        bool read, upgraded;
    };

    const Case cases[] = {
        { "Drav", 102, true, true },
        { "DraS", 103, true, false },
        { "TrDr", 102, true, true },
        { "TrDr", 104, true, false },
        { "TrTs", 103, false, false }, // another effect's
        { "TrDr", 101, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.code << " " << c.version);
        const char code[5] = { c.code[0], c.code[1], c.code[2], c.code[3], 0 };
        setWordAt (chunk, 8, fourCharCode (code));
        setWordAt (chunk, 12, c.version);

        QuietDravik restored;
        const auto before = stateOf (restored);
        ASSERT_EQ (readState (restored, chunk), c.read);

        if (! c.read)
        {
            EXPECT_EQ (stateOf (restored), before) << "nothing taken";
            continue;
        }

        for (auto p : laterParameters)
            EXPECT_EQ (restored.getParameterValue (p), c.upgraded ? 0.0f : source.getParameterValue (p)) << restored.getParameterDisplayName (p);

        const auto& bank = restored.presetBanks[0];
        const auto& preset = bank.presets[2];

        for (int g = 0; g < 3; ++g)
        {
            EXPECT_EQ (bank.agitation.amplitudes[g], c.upgraded ? 0.0f : 0.5f);
            EXPECT_EQ (preset.agitation.speeds[g], c.upgraded ? 0.0f : source.livePresets[2].agitation.speeds[g]);
        }

        for (const auto* records : { bank.syncRecords, preset.syncRecords })
        {
            EXPECT_EQ (records[D::agitation3SpeedIndex].syncOn, c.upgraded ? 0 : 1);
            EXPECT_EQ (records[D::agitation3SpeedIndex].syncable, 1);
            EXPECT_EQ (records[D::agitation1SpeedIndex].syncable, 1);
            EXPECT_EQ (records[D::agitation2AmplIndex].syncable, 0);
        }
    }
}

TEST_F (DravikStateTest, TheOldFormatConvertsIntoFreshBanks)
{
    // Five banks of the first releases, with every unread area full of junk.
    std::vector<DravikOldBank> old (5);
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (DravikOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        o.motion = { 0.01f * (float) (b + 1), 0.2f, 0.3f, 0.4f, 0.45f, 0.1f, 0.2f, 0.35f, 0.6f, 0.7f };
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.loadSpeed = 1;
        o.mix = 0.55f;

        for (int k = 0; k < 8; ++k)
            o.superPresetSlots[k] = 7 - k;

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        o.syncRecords[D::followingTimeIndex] = { 1, 1, {}, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            p.motion = o.motion;
            p.motion.xPos = 0.05f * (float) k;
            p.mix = 0.5f;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();
        }
    }

    const auto* bytes = reinterpret_cast<const uint8_t*> (old.data());
    const Bytes whole (bytes, bytes + 29200);
    ASSERT_EQ (whole.size(), 5 * sizeof (DravikOldBank));

    QuietDravik restored;
    ASSERT_TRUE (readState (restored, whole));

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (testing::Message() << "bank " << b);
        const auto& bank = restored.presetBanks[(size_t) b];
        EXPECT_FLOAT_EQ (bank.motion.amplitudeVariation, 0.01f * (float) (b + 1));
        EXPECT_EQ (bank.motion.gain, 0.7f);
        EXPECT_EQ (bank.mix, 0.55f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.superPresetSlots[0], 7);
        EXPECT_EQ (bank.agitation.amplitude1, 0.0f);
        EXPECT_EQ (bank.agitation.selectors[3], 0.0f);
        EXPECT_STREQ (bank.name, "Init DravikStereo") << "what the old format lacks comes from a new bank";
        EXPECT_TRUE (bank.syncRecords[D::followingTimeIndex].syncOn);

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            EXPECT_FLOAT_EQ (p.motion.xPos, 0.05f * (float) k);
            EXPECT_EQ (p.agitation.speed1, 0.0f);

            for (int i = 14; i < D::numParameters; ++i)
                EXPECT_TRUE (p.syncRecords[i].syncOn == 0 && p.syncRecords[i].bars == 1 && p.syncRecords[i].division == 4) << i;
        }
    }

    // One old bank as a program replaces only the current bank.
    QuietDravik program;
    program.setCurrentProgram (1);
    const auto untouched = program.presetBanks[0];
    ASSERT_TRUE (readProgram (program, Bytes (bytes, bytes + 5840)));
    EXPECT_EQ (program.getCurrentProgram(), 1);
    EXPECT_EQ (program.presetBanks[1].motion.gain, 0.7f);
    EXPECT_EQ (std::memcmp (&program.presetBanks[0], &untouched, bankSize), 0);
    EXPECT_EQ (program.getParameterValue (D::gainIndex), 0.7f) << "and applies at once";
}

TEST_F (DravikStateTest, ABankChunkIsComparedWithTheMotionOfTheCurrentBank)
{
    QuietDravik effect;
    effect.setParameterValue (D::xPosIndex, 0.3f);
    const auto program = programOf (effect);
    const auto before = stateOf (effect);

    auto otherPosition = program;
    const auto xAt = banksAt + offsetof (Bank, motion) + offsetof (DravikMotionFields, xPos);
    const auto x = 0.4f;
    std::memcpy (otherPosition.data() + xAt, &x, 4);

    auto otherCode = program;
    setWordAt (otherCode, 8, fourCharCode ("Xyz "));

    DravikOldBank old {};
    old.motion = effect.getCurrentBankRecord().motion;
    const auto* oldBytes = reinterpret_cast<const uint8_t*> (&old);

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool same;
    };

    const Case cases[] = {
        { "the current bank", program, true },
        { "another position", otherPosition, false },
        { "another plug-in code", otherCode, false },
        { "a short bank block", Bytes (program.begin(), program.begin() + 100), false },
        { "an old bank of the same motion", Bytes (oldBytes, oldBytes + sizeof (old)), true },
    };

    for (const auto& c : cases)
    {
        auto copy = c.chunk;
        EXPECT_EQ (effect.readBankChunk (copy.data(), (int) copy.size()), c.same) << c.name;
    }

    EXPECT_EQ (stateOf (effect), before) << "reading a bank chunk changes nothing";
}
