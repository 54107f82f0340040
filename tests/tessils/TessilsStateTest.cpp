#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "TessilsParams.h"
#include "TessilsTestSupport.h"
#include "values/ValueHelpers.h"

namespace
{
using T = Tessils;
using Bank = TessilsPresetBank;
using Preset = TessilsPreset;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
constexpr size_t bankSize = sizeof (Bank);

void reverseSyncRecords (Bytes& bytes, size_t offset)
{
    reverseSyncRecords (bytes, offset, T::numParameters);
}

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed, the LoadSpeed byte, the name and the zero areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    reverseWords (bytes, bank + offsetof (Bank, center), 14); // center ... InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix, the agitation words
    reverseWords (bytes, bank + offsetof (Bank, agitation) + offsetof (TessilsAgitationFields, selectors), 11);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords));

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 22); // the state word, then words 1 to 21
        reverseWords (bytes, preset + 4 * 32, 11); // the selectors
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords));
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** The chunk as a writer of the other byte order would have written it,
    except for one bank that may stay as it is. */
Bytes reversedChunk (Bytes chunk, int nativeBank = -1)
{
    return reverseChunkBlocks (std::move (chunk), bankSize, reverseBank, nativeBank);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (Tessils& effect)
{
    effect.setCurrentProgram (2);
    effect.setParameterValue (T::superSliderIndex, 0.3f);
    effect.setParameterSyncOn (T::firstIndex, true);
    effect.setParameterValue (T::firstIndex, 0.07f);
    effect.setParameterValue (T::rangeIndex, 0.1f);
    effect.setParameterValue (T::tapCountIndex, 0.4f);
    effect.setParameterValue (T::feedbackIndex, 0.3f);
    effect.setParameterValue (T::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (T::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (T::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (T::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
    effect.setSuperPresetSlot (4, -1);
    effect.setSuperPresetSlot (5, 12);
    effect.changeProgramName (3, "Third");
    effect.editorWidth = 640;
    effect.editorHeight = 480;
    effect.presetBanks[4].editorWidth = 500; // reads as native in either order
    effect.presetBanks[4].editorHeight = 300;
    *effect.getMidiBinding (T::gainIndex) = { MidiBinding::controlChange, 3, 74, 60, 0 };
}

std::vector<int32_t> slotsOf (const Bank& bank)
{
    return { std::begin (bank.superPresetSlots), std::end (bank.superPresetSlots) };
}

class TessilsStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
TEST_F (TessilsStateTest, TheWholeStateRoundTripsByteForByteInEitherByteOrder)
{
    QuietTessils source;
    giveDistinctState (source);
    const auto chunk = stateOf (source);

    // Header, five banks, the bindings, the current bank.
    const auto bindingsAt = banksAt + 5 * bankSize;
    ASSERT_EQ (chunk.size(), bindingsAt + 4 + 37 * 20 + 4 + 8);
    EXPECT_EQ (wordAt (chunk, 0), 12);
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("TrTs"));
    EXPECT_EQ (wordAt (chunk, 12), 103);
    EXPECT_EQ (wordAt (chunk, 16), 5 * (int) bankSize);
    EXPECT_EQ (wordAt (chunk, bindingsAt), 37 * 20);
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
        QuietTessils restored;
        ASSERT_TRUE (readState (restored, c.chunk));
        EXPECT_EQ (stateOf (restored), chunk);
        EXPECT_EQ (restored.getCurrentProgram(), 2);
        EXPECT_EQ (restored.editorWidth, 640);
        EXPECT_EQ (restored.editorHeight, 480);
        EXPECT_EQ (restored.getSuperPresetSlot (5), 12);
        EXPECT_EQ (restored.getProgramName (3), "Third");
        EXPECT_EQ (restored.getMidiBinding (T::gainIndex)->number, 74);
        EXPECT_TRUE (restored.isSyncOn (T::firstIndex));
    }

    // The current program alone goes into the current bank.
    const auto program = programOf (source);
    ASSERT_EQ (program.size(), 4 + 12 + 4 + bankSize + 4 + 37 * 20);

    for (const auto& stored : { program, reversedChunk (program) })
    {
        QuietTessils restored;
        restored.setCurrentProgram (3);
        const auto untouched = restored.presetBanks[0];
        ASSERT_TRUE (readProgram (restored, stored));
        EXPECT_EQ (restored.getCurrentProgram(), 3);
        EXPECT_EQ (std::memcmp (&restored.presetBanks[3], &source.presetBanks[2], bankSize), 0);
        EXPECT_EQ (std::memcmp (&restored.presetBanks[0], &untouched, bankSize), 0);
        EXPECT_EQ (programOf (restored), program);
    }
}

TEST_F (TessilsStateTest, AReadStateSoundsAsSavedWithoutAGlide)
{
    struct Case
    {
        const char* name;
        bool glideRunning, tripletSync;
    };

    for (const auto& c : { Case { "glide half-way", true, false }, Case { "First on a triplet", false, true } })
    {
        SCOPED_TRACE (c.name);
        ClockedTessils source;
        source.setCurrentProgram (3);
        source.setParameterValue (T::rangeIndex, 0.1f);
        source.setParameterValue (T::tapCountIndex, 0.3f);
        source.setParameterValue (T::stereoIndex, 0.4f);

        if (c.glideRunning)
        {
            source.setParameterValue (T::interSpeedIndex, textToInterpolationTime ("2.0"));
            source.savePreset (6, 0);
            source.step();
            source.step();
            ASSERT_GT (source.getInterpolationProgress(), 0.0f);
            ASSERT_LT (source.getInterpolationProgress(), 1.0f);
        }

        if (c.tripletSync)
        {
            // 1400 ms snaps to the triplet half note, 1333.3 ms, which
            // snapped again from its text would become a quarter note.
            source.setParameterSyncOn (T::firstIndex, true);
            source.setParameterValue (T::firstIndex, 1400.0f / TessilsParams::maxDelayMs());
            ASSERT_NEAR (source.getParameterValue (T::firstIndex) * TessilsParams::maxDelayMs(), 4000.0f / 3.0f, 0.01f);
        }

        const auto values = currentValues (source);
        const auto chunk = stateOf (source);

        ClockedTessils restored;
        ASSERT_TRUE (readState (restored, chunk));
        EXPECT_EQ (restored.getCurrentProgram(), 3);
        EXPECT_EQ (restored.getInterpolationProgress(), 1.0f);
        EXPECT_EQ (currentValues (restored), values);
        EXPECT_EQ (restored.isSyncOn (T::firstIndex), c.tripletSync);

        for (int i = 0; i < 3; ++i)
            restored.step();

        EXPECT_EQ (currentValues (restored), values) << "and nothing glides later";
    }
}

TEST_F (TessilsStateTest, AVersion102ChunkGetsTheLaterGeneratorsOff)
{
    // Generators 2 to 4 in use in bank 0 and its preset 2, generator 3's
    // speed synchronised.
    QuietTessils source;
    const int laterRows[] = { T::agitation2AmplIndex, T::agitation3AmplIndex, T::agitation4AmplIndex, T::agitation2SpeedIndex, T::agitation3SpeedIndex, T::agitation4SpeedIndex };

    for (auto row : laterRows)
        source.setParameterValue (row, 0.5f);

    source.setParameterSyncOn (T::agitation3SpeedIndex, true);
    source.savePreset (2, 1);
    auto chunk = stateOf (source);

    struct Case
    {
        const char* code;
        int version;
        bool read, upgraded;
    };

    const Case cases[] = {
        { "Tsil", 102, true, true },
        { "TrTs", 102, true, true },
        { "TrTe", 103, true, false },
        { "TrTs", 104, true, false },
        { "TrTx", 103, false, false },
        { "TrTs", 101, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.code << " " << c.version);
        const char code[5] = { c.code[0], c.code[1], c.code[2], c.code[3], 0 };
        setWordAt (chunk, 8, fourCharCode (code));
        setWordAt (chunk, 12, c.version);

        QuietTessils restored;
        ASSERT_EQ (readState (restored, chunk), c.read);

        if (! c.read)
        {
            EXPECT_EQ (restored.getParameterValue (T::agitation2AmplIndex), 0.0f) << "nothing taken";
            continue;
        }

        for (auto row : laterRows)
            EXPECT_EQ (restored.getParameterValue (row), c.upgraded ? 0.0f : source.getParameterValue (row)) << "row " << row;

        const auto& bank = restored.presetBanks[0];
        const auto& preset = bank.presets[2];

        for (int g = 0; g < 3; ++g)
        {
            EXPECT_EQ (bank.agitation.amplitudes[g], c.upgraded ? 0.0f : 0.5f);
            EXPECT_EQ (preset.agitation.amplitudes[g], c.upgraded ? 0.0f : 0.5f);
            EXPECT_EQ (preset.agitation.speeds[g], c.upgraded ? 0.0f : source.livePresets[2].agitation.speeds[g]);
        }

        for (const auto* records : { bank.syncRecords, preset.syncRecords })
        {
            const auto& r = records[T::agitation3SpeedIndex];
            EXPECT_EQ (r.syncOn, c.upgraded ? 0 : 1);
            EXPECT_EQ (r.syncable, 1);

            if (c.upgraded)
            {
                EXPECT_TRUE (r.bars == 1 && r.division == 4);
            }

            EXPECT_EQ (records[T::agitation2AmplIndex].syncable, 0);
        }
    }
}

TEST_F (TessilsStateTest, TheOldFormatConvertsIntoFreshBanks)
{
    // Five banks of the first releases, with every unread area full of junk.
    std::vector<TessilsOldBank> old (5);
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (TessilsOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        o.center = 0.1f;
        o.width = 0.2f;
        o.sound = { 0.01f * (float) (b + 1), 0.2f + 0.01f * (float) b, 0.3f, 0.4f, 0.45f, 0.1f, 0.2f, 0.35f, 0.6f, 0.7f };
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.loadSpeed = 1;
        o.mix = 0.55f + 0.01f * (float) b;
        const int32_t slots[8] = { 0, 2, -1, -1, 5, -1, -1, 7 };
        std::copy (std::begin (slots), std::end (slots), o.superPresetSlots);

        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        o.syncRecords[T::firstIndex] = { 1, 1, { 0, 0 }, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            p.sound = o.sound;
            p.sound.first = 0.001f * (float) k;
            p.mix = 0.5f;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();

            p.syncRecords[T::rangeIndex] = { 1, 1, { 0, 0 }, 1, 3 };
        }
    }

    const auto* oldBytes = reinterpret_cast<const uint8_t*> (old.data());
    const Bytes state (oldBytes, oldBytes + 5 * sizeof (TessilsOldBank));
    ASSERT_EQ (state.size(), 29240u);

    // The target's banks hold other data that the conversion must not keep.
    QuietTessils target;

    for (int b = 0; b < 5; ++b)
    {
        target.setCurrentProgram (b);
        target.changeProgramName (b, "Other");
        target.setParameterValue (T::agitation2AmplIndex, 0.9f);
        target.setParameterValue (T::mixAgitIndex, 1.0f);
        target.setParameterSyncOn (T::agitation1SpeedIndex, true);
        target.savePreset (4, 1);
    }

    ASSERT_TRUE (readState (target, state));
    const auto reset = SyncRecord::reset();
    auto isReset = [&] (const SyncRecord& r)
    { return r.syncOn == reset.syncOn && r.bars == reset.bars && r.division == reset.division; };
    const TessilsAgitationFields noAgitation;

    for (int b = 0; b < 5; ++b)
    {
        SCOPED_TRACE (b);
        const auto& o = old[(size_t) b];
        const auto& bank = target.presetBanks[(size_t) b];

        EXPECT_EQ (std::memcmp (&bank.sound, &o.sound, sizeof (o.sound)), 0);
        EXPECT_EQ (bank.center, 0.1f);
        EXPECT_EQ (bank.superSlider, 0.25f);
        EXPECT_EQ (bank.interSpeed, 0.2f);
        EXPECT_EQ (bank.loadSpeed, 1);
        EXPECT_EQ (bank.mix, o.mix);
        EXPECT_EQ (slotsOf (bank), (std::vector<int32_t> { 0, 2, -1, -1, 5, -1, -1, 7 }));
        EXPECT_EQ (target.getProgramName (b), "Init Tessil");
        EXPECT_EQ (std::memcmp (&bank.agitation, &noAgitation, sizeof (noAgitation)), 0);
        EXPECT_EQ (bank.editorWidth, 0);
        EXPECT_EQ (bank.syncRecords[T::firstIndex].bars, 2);
        EXPECT_EQ (bank.syncRecords[T::firstIndex].syncOn, 1);

        for (int i = 16; i < T::numParameters; ++i)
            EXPECT_TRUE (isReset (bank.syncRecords[i])) << "row " << i;

        for (int k = 0; k < 16; ++k)
        {
            const auto& p = bank.presets[k];
            EXPECT_EQ (p.state, 1);
            EXPECT_EQ (std::memcmp (&p.sound, &o.presets[k].sound, sizeof (p.sound)), 0);
            EXPECT_EQ (p.mix, 0.5f);
            EXPECT_EQ (p.interSpeed, 0.1f);
            EXPECT_EQ (std::memcmp (&p.agitation, &noAgitation, sizeof (noAgitation)), 0);
            EXPECT_EQ (p.syncRecords[T::rangeIndex].division, 3);
            EXPECT_TRUE (isReset (p.syncRecords[T::agitation1SpeedIndex]));
        }
    }

    EXPECT_EQ (target.getCurrentProgram(), 4) << "the instance keeps its program";
    EXPECT_EQ (target.getParameterValue (T::mixIndex), old[4].mix);
    EXPECT_EQ (target.getParameterValue (T::agitation2AmplIndex), 0.0f);

    // One old bank is a program: it goes into the current bank alone.
    QuietTessils programTarget;
    programTarget.setCurrentProgram (3);
    programTarget.changeProgramName (0, "Kept");
    ASSERT_TRUE (readProgram (programTarget, Bytes (state.begin(), state.begin() + (std::ptrdiff_t) sizeof (TessilsOldBank))));
    EXPECT_EQ (std::memcmp (&programTarget.presetBanks[3].sound, &old[0].sound, sizeof (old[0].sound)), 0);
    EXPECT_EQ (programTarget.getProgramName (0), "Kept");
    EXPECT_EQ (programTarget.getProgramName (3), "Init Tessil");
}

TEST_F (TessilsStateTest, ABankChunkIsComparedWithTheSoundOfTheCurrentBank)
{
    QuietTessils effect;
    effect.setParameterValue (T::gainIndex, 0.65f);
    const auto program = programOf (effect);
    const auto before = stateOf (effect);

    auto withWord = [&] (size_t offset, int32_t value)
    {
        auto c = program;
        setWordAt (c, offset, value);
        return c;
    };

    const auto gainAt = banksAt + offsetof (Bank, sound) + offsetof (TessilsSoundFields, gain);
    auto otherGain = program;
    const auto gain = 0.5f;
    std::memcpy (otherGain.data() + gainAt, &gain, 4);

    auto reversedHeader = program;
    reverseWords (reversedHeader, 4, 3);

    TessilsOldBank old {};
    old.sound = effect.getCurrentBankRecord().sound;
    const auto* oldBytes = reinterpret_cast<const uint8_t*> (&old);

    struct Case
    {
        const char* name;
        Bytes chunk;
        bool same;
    };

    const Case cases[] = {
        { "the current bank", program, true },
        { "another gain", otherGain, false },
        { "another manufacturer", withWord (4, fourCharCode ("Xyz ")), false },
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
}
