// The state chunk of the moving-source effect: the shared suite with its
// facts, the super-slider of a read state, the headerless format of the
// first releases and the bank comparison.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "DravikTestSupport.h"
#include "StateChunkSuite.h"
#include "values/ValueHelpers.h"

namespace
{
using D = Dravik;
using Bank = DravikPresetBank;
using Preset = DravikPreset;

constexpr size_t banksAt = 20; // the header block, then the bank block's count
// The offsets below come from the struct in memory, so they hold only while a bank is stored in
// the chunk exactly as it lies there.
constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed, the head's state word, the LoadSpeed byte, the name and the
    reserved areas as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // Ten motion words plus two. The runs are reversed one by one because the parts that must stay
    // as they are lie between them; one long run would garble those.
    reverseWords (bytes, bank + offsetof (Bank, motion), 12); // the motion, SuperSlider, InterSpeed
    reverseWords (bytes, bank + offsetof (Bank, mix), 10); // Mix, the agitation words
    reverseWords (bytes, bank + offsetof (Bank, agitation) + offsetof (DravikAgitationFields, selectors), 11);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), D::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        // Unlike the bank's own state word, that of a preset is reversed, so this run starts at
        // the very beginning of the preset.
        reverseWords (bytes, preset, 22); // the state word, then words 1 to 21
        reverseWords (bytes, preset + offsetof (Preset, agitation) + offsetof (DravikAgitationFields, selectors), 11);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), D::numParameters);
    }

    // The count of 2 takes in the word that follows the editor width as well.
    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    effect.setParameterValue (D::superSliderIndex, 0.3f);
    // Sync goes on before the frequency is set, so that the value stored is already a snapped one.
    effect.setParameterSyncOn (D::circleFrequencyIndex, true);
    effect.setParameterValue (D::circleFrequencyIndex, 0.3f);
    effect.setParameterValue (D::xPosIndex, 0.2f);
    effect.setParameterValue (D::phaseIndex, 0.9f);
    effect.setParameterValue (D::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (D::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (D::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (D::loadSpeedIndex, 1.0f);
    effect.setParameterValue (D::agitationIndex, 1.0f);
    // Saving comes last, so that the preset is stored after the values above are in place. The
    // function works on whatever bank is current; choosing bank 2 is up to the caller.
    effect.savePreset (9, 1);
}

// Wherever a state sends the sources, their positions stay finite.
void positionsAreFinite (MyEffect& effect)
{
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    // The positions are worked out from the state while audio runs, so one short silent block is
    // processed before they are read.
    effect.processBlock (buffer, midi);

    float x1, y1, x2, y2;
    static_cast<Dravik&> (effect).getSourcePositions (x1, y1, x2, y2);
    // isfinite rejects both NaN and the infinities. ASSERT_TRUE returns from the function on
    // failure, which is why this check has to return void.
    ASSERT_TRUE (std::isfinite (x1) && std::isfinite (y1) && std::isfinite (x2) && std::isfinite (y2));
}

StateChunkFacts dravikStateFacts()
{
    StateChunkFacts f;
    f.name = "Dravik";
    f.make = []
    { return std::make_unique<QuietDravik>(); };
    f.bankSize = bankSize;
    f.code = fourCharCode ("TrDr");
    // The two sizes are plain numbers instead of sums of sizeof, so they do not move along when a
    // record's layout changes.
    f.stateSize = 86436;
    f.programSize = 17864;
    f.reverseBank = reverseBank;
    f.giveDistinctState = giveDistinctState;
    // This has to be the parameter that giveDistinctState switches to sync.
    f.syncedRow = D::circleFrequencyIndex;

    // The codes of earlier versions are read in either chunk; version 102 is upgraded.
    f.headers = {
        { "Drav", 102, true, true, true },
        { "DraS", 103, true, true, false },
        { "TrDr", 102, true, true, true },
        { "TrDr", 104, true, true, false },
        { "TrTs", 103, false, false, false }, // another effect's
        { "TrDr", 101, false, false, false },
    };

    f.oldBankSize = sizeof (DravikOldBank);
    f.checkPlayable = positionsAreFinite;
    f.hostileSource = { { { D::circleAmplitudeIndex, 0.7f } }, D::circleFrequencyIndex };
    f.hostile = { 2025, 120, 60, 78, 12 };
    f.scenario = { 0x3a147de2cbe886e3ull, 0x3a147de2cbe886e3ull, 0x0a9e08cfa10813cbull, 0x79cfbf2838776e91ull };
    return f;
}

class DravikStateTest : public testing::Test
{
protected:
    // Effects are built inside the tests, after this call, so each of them starts at the same
    // rate.
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Dravik, StateChunkSuite, testing::Values (dravikStateFacts()), StateChunkFacts::nameOf);

TEST_F (DravikStateTest, AReadStateShowsTheSuperSliderWhereItWasSaved)
{
    QuietDravik source;
    // The source leaves the first bank, so the slider must come back from the bank that was
    // current when the state was written.
    source.setCurrentProgram (2);
    giveDistinctState (source);

    QuietDravik restored;
    ASSERT_TRUE (readState (restored, stateOf (source)));
    // Exact equality is meant: the float has to survive the trip bit for bit.
    EXPECT_EQ (restored.getParameterValue (D::superSliderIndex), 0.3f);
}

TEST_F (DravikStateTest, TheOldFormatConvertsIntoFreshBanks)
{
    // Five banks of the first releases, with every unread area full of junk.
    std::vector<DravikOldBank> old (5);
    // The fill comes before the fields are written, so only what the loop leaves out keeps 0xab.
    // If the conversion took anything from there, it would turn up below in place of a 0 or a
    // default.
    std::memset (static_cast<void*> (old.data()), 0xab, old.size() * sizeof (DravikOldBank));

    for (int b = 0; b < 5; ++b)
    {
        auto& o = old[(size_t) b];
        // The first value, Amplitude Variation, is 0.01 for bank 0 and 0.05 for bank 4, which
        // shows banks that were swapped or read at a wrong stride. The last one is the gain.
        o.motion = { 0.01f * (float) (b + 1), 0.2f, 0.3f, 0.4f, 0.45f, 0.1f, 0.2f, 0.35f, 0.6f, 0.7f };
        o.superSlider = 0.25f;
        o.interSpeed = 0.2f;
        o.loadSpeed = 1;
        o.mix = 0.55f;

        for (int k = 0; k < 8; ++k)
            o.superPresetSlots[k] = 7 - k;

        // The junk would otherwise count as sync switched on, so all records are reset first and
        // the single synced one is written after them.
        for (auto& r : o.syncRecords)
            r = SyncRecord::reset();

        o.syncRecords[D::followingTimeIndex] = { 1, 1, {}, 2, 0 };

        for (int k = 0; k < 16; ++k)
        {
            auto& p = o.presets[k];
            p.state = 1;
            p.motion = o.motion;
            // Overwritten after the motion was copied: preset k gets 0.05 k, up to 0.75 for the
            // last, so that each preset can be told from its neighbours.
            p.motion.xPos = 0.05f * (float) k;
            p.mix = 0.5f;
            p.interSpeed = 0.1f;

            for (auto& r : p.syncRecords)
                r = SyncRecord::reset();
        }
    }

    const auto* bytes = reinterpret_cast<const uint8_t*> (old.data());
    const Bytes whole (bytes, bytes + 29200);
    // Ties the literal length to the struct: five banks of 5840 bytes with no header before them.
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
        // The old format has no agitation, so these fields must be 0 and not the fill pattern.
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

            // From row 14 on, the records must hold the reset state: sync off, one bar, division
            // 4.
            for (int i = 14; i < D::numParameters; ++i)
                EXPECT_TRUE (p.syncRecords[i].syncOn == 0 && p.syncRecords[i].bars == 1 && p.syncRecords[i].division == 4) << i;
        }
    }

    // One old bank as a program replaces only the current bank.
    QuietDravik program;
    program.setCurrentProgram (1);
    // A copy, not a reference, since it has to keep the bank as it was before the program is read.
    const auto untouched = program.presetBanks[0];
    // 5840 bytes are the first old bank alone. It must land in bank 1, the current one, and not in
    // the bank it came from.
    ASSERT_TRUE (readProgram (program, Bytes (bytes, bytes + 5840)));
    EXPECT_EQ (program.getCurrentProgram(), 1);
    EXPECT_EQ (program.presetBanks[1].motion.gain, 0.7f);
    // Comparing the bytes covers the whole record, including the parts no check names.
    EXPECT_EQ (std::memcmp (&program.presetBanks[0], &untouched, bankSize), 0);
    EXPECT_EQ (program.getParameterValue (D::gainIndex), 0.7f) << "and applies at once";
}

TEST_F (DravikStateTest, ABankChunkIsComparedWithTheMotionOfTheCurrentBank)
{
    QuietDravik effect;
    effect.setParameterValue (D::xPosIndex, 0.3f);
    // Both snapshots are taken after X pos is set, so the program matches the effect as it stands
    // and the final comparison starts from the same point.
    const auto program = programOf (effect);
    const auto before = stateOf (effect);

    auto otherPosition = program;
    const auto xAt = banksAt + offsetof (Bank, motion) + offsetof (DravikMotionFields, xPos);
    const auto x = 0.4f;
    // Copied as bytes because the chunk is a plain byte array; only X pos changes, so a false
    // answer can have no other cause.
    std::memcpy (otherPosition.data() + xAt, &x, 4);

    auto otherCode = program;
    setWordAt (otherCode, 8, fourCharCode ("Xyz "));

    // All fields but the motion are zero and differ from the current bank's, so the expected match
    // shows that only the motion is compared.
    DravikOldBank old {};
    old.motion = effect.getCurrentBankRecord().motion;
    const auto* oldBytes = reinterpret_cast<const uint8_t*> (&old);

    struct Case
    {
        const char* name;
        Bytes chunk;
        // False stands both for another motion and for a chunk that cannot be read as a bank; the
        // caller cannot tell the two apart.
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
        // The reader takes a pointer to writable bytes, while the case's chunk is const.
        auto copy = c.chunk;
        EXPECT_EQ (effect.readBankChunk (copy.data(), (int) copy.size()), c.same) << c.name;
    }

    // The full state is compared, so a bank that was loaded instead of only looked at would show,
    // even one with the same motion.
    EXPECT_EQ (stateOf (effect), before) << "reading a bank chunk changes nothing";
}
