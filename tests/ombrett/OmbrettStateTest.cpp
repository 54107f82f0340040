/*
 * Checks how the effect's state is written to a chunk of bytes and read back. ombrettStateFacts
 * hands the shared StateChunkSuite what is particular to this effect, such as sizes, headers, a
 * byte reversal and a distinctive state. The tests after it cover reads that apply the bank at
 * once, reads into an instance whose locks are on, and the comparison of a bank chunk with the
 * present sound. Round trips are compared as whole chunks, so a byte that changes on the way is
 * noticed.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "OmbrettEffectSupport.h"
#include "OmbrettParams.h"
#include "StateChunkSuite.h"
#include "values/SpectralValues.h"

namespace
{
using Bank = OmbrettBank;
using Preset = OmbrettPresetRecord;

constexpr size_t bankSize = sizeof (Bank);

/** A bank as a writer of the other byte order stores it: every 32-bit field
    in use reversed; the word at 0, the reserved words, the LoadSpeed byte,
    the sync flags and the name as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    // The offsets come from the struct but the counts are written out, so a 32-bit field added
    // within a run needs its count raised here. bank is where the bank starts in the chunk; the
    // header before it is not touched.
    reverseWords (bytes, bank + offsetof (Bank, superSlider), 6); // SuperSlider ... Speed
    reverseWords (bytes, bank + offsetof (Bank, ombrett), 9); // Ombrett ... Threshold
    reverseWords (bytes, bank + offsetof (Bank, mode), 1);
    reverseWords (bytes, bank + offsetof (Bank, agitation), 9); // the generators and the switch
    reverseWords (bytes, bank + offsetof (Bank, agitation) + offsetof (OmbrettAgitationFields, selectors), 8);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), O::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 13); // the state word, Bands ... Threshold
        reverseWords (bytes, preset + offsetof (Preset, values) + offsetof (OmbrettPresetValues, mode), 2); // Mode, InterSpeed
        reverseWords (bytes, preset + offsetof (Preset, agitation), 9);
        reverseWords (bytes, preset + offsetof (Preset, agitation) + offsetof (OmbrettAgitationFields, selectors), 8);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), O::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** A state of its own in every part of the chunk. */
void giveDistinctState (MyEffect& effect)
{
    // The slider goes first because moving it writes mixed values into other rows, Purity and the
    // sync of Speed among them; set later, it would undo edits below. The values differ from the
    // defaults, so a field that is not restored can show.
    effect.setParameterValue (O::superSliderIndex, 0.3f);
    effect.setParameterSyncOn (O::speedIndex, true);
    effect.setParameterValue (O::speedIndex, 0.4f);
    effect.setParameterValue (O::purityIndex, 0.35f);
    effect.setParameterValue (O::freqScaleIndex, 0.6f);
    effect.setParameterValue (O::modeIndex, 2.0f / 3.0f);
    effect.setParameterValue (O::musicScaleIndex, 1.0f);
    effect.setParameterValue (O::agitation2AmplIndex, 0.2f);
    effect.setParameterValue (O::agitation3SpeedIndex, 0.6f);
    effect.setParameterValue (O::gainAgitIndex, 5.0f / 7.0f);
    effect.setParameterValue (O::agitationIndex, 1.0f);
    effect.setParameterValue (O::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
}

StateChunkFacts ombrettStateFacts()
{
    StateChunkFacts f;
    f.name = "OmbrettStereo";
    f.make = []
    { return std::make_unique<QuietOmbrett>(); };
    f.bankSize = bankSize;
    f.banks = 1;
    f.code = fourCharCode ("TrOb");
    // The two sizes are plain numbers and not sums from bankSize, so they do not follow a change
    // of the record.
    f.stateSize = 17928 + 12;
    f.programSize = 17928;
    f.reverseBank = reverseBank;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = O::speedIndex;
    f.headers = {
        { "TrOb", 102, true, true, true },
        { "TrOb", 104, true, true, false },
        { "TrOb", 101, false, false, false },
        { "TrVq", 103, false, false, false },
    };
    f.hostileSource = { { { O::bandsIndex, 0.3f }, { O::agitationIndex, 1.0f } }, O::interSpeedIndex };
    f.checkPlayable = [] (MyEffect& effect)
    {
        auto& e = static_cast<OmbrettStereo&> (effect);
        const auto order = e.getEngine().getRequestedFrameOrder();
        // Orders 8 and 17 belong to Bands steps 0 and 9, the smallest and the largest frame.
        ASSERT_TRUE (order >= 8 && order <= 17);
    };
    // Taken when the effect's state was first written: what it writes and
    // reads from now on.
    f.scenario = { 0x3d39908e1e24a365ull, 0x3d39908e1e24a365ull, 0x3310cf13ca29cc21ull, 0x3d39908e1e24a365ull };
    return f;
}

class OmbrettStateTest : public testing::Test
{
protected:
    OmbrettAt44100 rate;
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Ombrett, StateChunkSuite, testing::Values (ombrettStateFacts()), StateChunkFacts::nameOf);

TEST_F (OmbrettStateTest, AReadStateKeepsTheAgitationSwitchAndAppliesTheBankAtOnce)
{
    QuietOmbrett source;
    source.setParameterValue (O::agitationIndex, 1.0f);
    source.setParameterValue (O::bandsIndex, 2.0f / 9.0f);
    source.setParameterValue (O::grainIndex, 0.45f);
    const auto chunk = stateOf (source);

    QuietOmbrett restored;
    ASSERT_TRUE (readState (restored, chunk));
    EXPECT_EQ (restored.getParameterValue (O::agitationIndex), 1.0f);
    EXPECT_EQ (restored.getParameterValue (O::grainIndex), 0.45f);
    // Bands 2/9 is step 2, and 8 + 2 = 10 must be requested without a tick or a glide in between.
    EXPECT_EQ (restored.getEngine().getRequestedFrameOrder(), 10);
    // Writing the restored effect again must give the same bytes, so a value rounded or dropped by
    // the read would show.
    EXPECT_EQ (stateOf (restored), chunk);

    // And a program change, which applies the bank's words again.
    restored.setCurrentProgram (0);
    EXPECT_EQ (restored.getParameterValue (O::agitationIndex), 1.0f);
}

TEST_F (OmbrettStateTest, AStateReadIntoALockedInstancePlaysWhatItsBankHolds)
{
    // The state holds 12.4 semitones and 1000 Hz of shift; the instance it
    // goes into has both locks on and Music Scale off.
    struct Case
    {
        const char* what;
        bool locked, musicScale;
    };

    const Case cases[] = {
        { "unlocked", false, false },
        { "locked", true, false },
        { "in whole semitones", false, true },
    };

    // 12.4 semitones is 0.5 + 12.4 / 48, about 0.7583. With Music Scale the engine plays 12, a
    // ratio of 2; without it the ratio is 2 to the power 12.4 / 12, about 2.047.
    const auto scale = OmbrettParams::textToFreqScale ("12.4");
    const auto shift = textToOffset ("1000");

    for (const auto& c : cases)
    {
        QuietOmbrett source;
        source.setParameterValue (O::freqScaleIndex, scale);
        source.setParameterValue (O::freqShiftIndex, shift);
        source.setParameterValue (O::musicScaleIndex, c.musicScale ? 1.0f : 0.0f);
        // The locks are set after the two values, so a locked source is given the same 12.4
        // semitones and 1000 Hz as an unlocked one.
        source.setParameterValue (O::lockScaleIndex, c.locked ? 1.0f : 0.0f);
        source.setParameterValue (O::lockShiftIndex, c.locked ? 1.0f : 0.0f);
        const auto chunk = stateOf (source);

        QuietOmbrett restored;
        restored.setParameterValue (O::lockScaleIndex, 1.0f);
        restored.setParameterValue (O::lockShiftIndex, 1.0f);
        ASSERT_TRUE (readState (restored, chunk)) << c.what;

        EXPECT_FLOAT_EQ (restored.getEngine().getScaleRatio(), OmbrettParams::valueToFreqScale (scale, c.musicScale)) << c.what;
        EXPECT_FLOAT_EQ (restored.getEngine().getOffsetHz(), valueToOffsetHz (shift)) << c.what;
        // The parameter keeps 12.4 even in whole semitones; the rounding shows in the engine's
        // ratio and not in the stored value.
        EXPECT_EQ (restored.getParameterValue (O::freqScaleIndex), scale) << c.what;
        EXPECT_EQ (restored.getParameterValue (O::lockScaleIndex), c.locked ? 1.0f : 0.0f) << c.what;
        EXPECT_EQ (stateOf (restored), chunk) << c.what << ": the next state is the one read";
    }
}

TEST_F (OmbrettStateTest, ABankChunkIsComparedByItsSoundAndARefusedHeaderIsFalse)
{
    QuietOmbrett effect;
    effect.setParameterValue (O::purityIndex, 0.3f);
    const auto program = programOf (effect);

    struct Case
    {
        const char* what;
        std::function<void (Bytes&)> change;
        bool same;
    };

    // In the program chunk the bank follows a header of 20 bytes, with the maker at 4, the code at
    // 8 and the version at 12.
    const auto purityAt = 20 + offsetof (Bank, purity);
    const auto interSpeedAt = 20 + offsetof (Bank, interSpeed);

    // True needs an accepted header and the same sound, so false does not tell a refused header
    // from a changed value. The glide time has no part in the comparison: it changes here and the
    // answer stays true.
    const Case cases[] = {
        { "its own", [] (Bytes&) {}, true },
        { "another glide time", [&] (Bytes& c)
          { setWordAt (c, interSpeedAt, 7); },
          true },
        { "another Purity", [&] (Bytes& c)
          { setWordAt (c, purityAt, 0); },
          false },
        { "another code", [] (Bytes& c)
          { setWordAt (c, 8, fourCharCode ("TrVq")); },
          false },
        { "version 101", [] (Bytes& c)
          { setWordAt (c, 12, 101); },
          false },
        { "another maker", [] (Bytes& c)
          { setWordAt (c, 4, fourCharCode ("Xyz ")); },
          false },
    };

    for (const auto& c : cases)
    {
        auto chunk = program;
        c.change (chunk);
        EXPECT_EQ (effect.readBankChunk (chunk.data(), (int) chunk.size()), c.same) << c.what;
    }
}
