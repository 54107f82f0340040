// The state chunk of the 2-D spatialiser: the shared suite with its facts,
// then what its own blocks bring back (trajectories, layouts, the routing
// over its layouts), its blocks from outside refused with nothing changed,
// and the bank comparison.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>

#include "Halvor.h"
#include "HalvorTestSupport.h"
#include "SpatialiserPresetsSupport.h"
#include "StateChunkSuite.h"
#include "values/ValueHelpers.h"

namespace
{
using H = Halvor;
using Bank = HalvorPresetBank;
using Preset = HalvorPreset;

constexpr size_t bankSize = sizeof (Bank);
constexpr size_t bindingBytes = 20 * (size_t) H::numParameters;
constexpr size_t trajectoryBytes = sizeof (TrajectoryRecord), layoutBytes = sizeof (SpeakerLayout);
constexpr int ownBlocks = 32 * 2 + 1 + 32 * 2 + 2;

// The effect's blocks after the bindings: 32 trajectories and 32 layouts
// with their names, the name block and two maps of 32 entries.
constexpr size_t extraBytes = 32 * (4 + 64 + 4 + trajectoryBytes) + 4 + 64 + 32 * (4 + 64 + 4 + layoutBytes) + 2 * (4 + 128);

using QuietHalvor = QuietEffect<Halvor>;

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed; the head's first word, the LoadSpeed byte, the reserved areas
    and the name as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    reverseWords (bytes, bank + offsetof (HalvorProgramHeader, gain), 3); // Gain, SuperSlider, InterSpeed
    reverseWords (bytes, bank + offsetof (HalvorProgramHeader, mix), 33); // Mix and the sound
    reverseWords (bytes, bank + offsetof (HalvorProgramHeader, selectors), 16);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), H::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 36); // the state word, InterSpeed, Gain, Mix and the sound
        reverseWords (bytes, preset + offsetof (Preset, selectors), 16);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), H::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** Calls visit (offset, size) for each of the effect's blocks, after the
    bindings, in a chunk as written. */
void forEachOwnBlock (const Bytes& chunk, const std::function<void (size_t, size_t)>& visit)
{
    forEachBlockAfterBindings (chunk, bindingBytes, ownBlocks, visit);
}

/** What a writer of the other byte order stores otherwise than word by
    word: the names and the closed byte of a trajectory. */
void reverseOwnBlocks (const Bytes& native, Bytes& reversed)
{
    forEachOwnBlock (native, [&] (size_t at, size_t size)
                     { keepStoreBytesInOrder (native, reversed, at, size); });
}

/** A trajectory of five points, a layout of four speakers and the routing
    turned around: what no row gives. */
void giveOwnData (MyEffect& effect)
{
    auto& h = static_cast<Halvor&> (effect);
    h.getTrajectories().setTrajectoryRecord (6, fivePointTrajectory());
    h.getTrajectories().setTrajectoryName (6, "Five");

    auto& layouts = h.getLayouts();
    layouts.makeDefaultLayout (7, 4);
    layouts.setLayoutName (7, "Four Corners");
    h.setParameterValue (H::speakersLayoutIndex, stepIndexToValue (7, 32));
    h.setParameterValue (H::trajAIndex, stepIndexToValue (6, 32));

    auto& routing = h.getRouting();
    std::swap (routing.inputMap[0], routing.inputMap[1]);
    std::swap (routing.outputMap[0], routing.outputMap[3]);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    giveOwnData (effect);
    effect.setParameterValue (H::superSliderIndex, 0.3f);
    effect.setParameterSyncOn (H::speedIndex, true);
    effect.setParameterValue (H::speedIndex, 0.8f);
    effect.setParameterValue (H::sourceSizeIndex, 0.2f);
    effect.setParameterValue (H::agitation1AmplIndex + 1, 0.2f);
    effect.setParameterValue (H::agitation1SpeedIndex + 2, 0.6f);
    effect.setParameterValue (H::gainAgitIndex, 2.0f / 7.0f);
    effect.setParameterValue (H::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
}

// Wherever a state puts the sources, the signal stays finite.
void outputIsFinite (MyEffect& effect)
{
    expectFiniteOutput (effect, 6);
}

StateChunkFacts halvorStateFacts()
{
    auto f = stateChunkFactsOf<QuietHalvor> ("Halvor", bankSize, "TrHs", 735544 + 12, 663448);
    f.extraBytes = extraBytes;
    f.extraBlocksRequired = true;
    f.version = 102;
    f.reverseBank = reverseBank;
    f.reverseExtraBlocks = reverseOwnBlocks;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = H::speedIndex;

    // Version 102 is this effect's first with four generators: nothing is
    // upgraded. Program files' tag is no chunk's code.
    f.headers = {
        { "TrHs", 102, true, true, false },
        { "TrHs", 103, true, true, false },
        { "TrHs", 101, false, false, false },
        { "TrDr", 102, false, false, false },
        { "TrH3", 102, false, false, false }, // the 3-D spatialiser's
    };

    f.checkPlayable = outputIsFinite;
    f.hostileSource = { { { H::distanceIndex, 0.7f } }, H::speedIndex, giveOwnData };
    // Most hostile words in the trajectories and layouts are floats that
    // refuse the chunk: more rounds, so that enough are taken.
    f.hostile = { 2026, 300, 30, 77, 8, 0 };
    f.scenario = { 0x5d249bda0445d6cbull, 0x5d249bda0445d6cbull, 0xcc3fc757639ced46ull, 0x93abbf1b8f6a20e2ull };
    return f;
}

class HalvorStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Halvor, StateChunkSuite, testing::Values (halvorStateFacts()), StateChunkFacts::nameOf);

// Hosts compare a state read back with the one they stored: a player
// stopped at the end of its trajectory reads back where it was saved, and
// sources that Edit Mode put where a moving player stood read back there,
// not where the reading instance's player stands.
TEST_F (HalvorStateTest, AStateWhosePlayerMovedIsWrittenAgainByteForByte)
{
    const std::function<bool (Halvor&)> plays[] = {
        [] (Halvor& e) { return playToTheEndOfTheTrajectory (e); },
        [] (Halvor& e) { playThenChangeProgram (e); return true; },
    };

    for (size_t k = 0; k < std::size (plays); ++k)
    {
        auto written = makeHalvor (2, 6);
        written->stopTimer();
        ASSERT_TRUE (plays[k](*written));
        const auto state = stateOf (*written);

        QuietHalvor read;
        prepareWithBuses (read, 2, 6, 44100.0);
        ASSERT_TRUE (readState (read, state));
        EXPECT_EQ (stateOf (read), state) << "case " << k;
    }
}

TEST_F (HalvorStateTest, TheChunkHasItsBlocksAndSizes)
{
    QuietHalvor effect;
    const auto chunk = stateOf (effect);
    ASSERT_EQ (chunk.size(), 735544u + 12u);

    size_t end = 0;
    EXPECT_EQ (countBlocks (chunk, end), 134u + 1u); // and the current bank's block
    EXPECT_EQ (end, chunk.size());
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("TrHs"));
    EXPECT_EQ (wordAt (chunk, 12), 102);
    EXPECT_EQ (programOf (effect).size(), 663448u);
    EXPECT_EQ (effect.getProgramChunkSize(), 18036);
    EXPECT_EQ (effect.getPresetDataSize(), 1056);
    EXPECT_EQ (effect.getProgramFileTag(), fourCharCode ("TrDr"));
}

// The stores come back before the restored bank selects from them, and the
// routing after it: the layout's setter resets the maps, and a saved
// routing survives it. The restored layout is the one played at once.
TEST_F (HalvorStateTest, LayoutsTrajectoriesAndRoutingComeBackAndAreHeard)
{
    QuietHalvor source;
    giveOwnData (source);
    const auto chunk = stateOf (source);

    for (const auto wholeState : { true, false })
    {
        SCOPED_TRACE (wholeState ? "state" : "program");
        QuietHalvor restored;
        ASSERT_TRUE (wholeState ? readState (restored, chunk) : readProgram (restored, programOf (source)));

        const auto& record = restored.getTrajectories().getTrajectoryRecord (6);
        EXPECT_EQ (restored.getTrajectories().getTrajectoryName (6), "Five");
        EXPECT_EQ (record.count, 5);
        EXPECT_TRUE (record.isClosed());
        EXPECT_FLOAT_EQ (record.points[4].x, 0.9f);
        EXPECT_EQ (restored.getTrajectories().getTrajectoryA(), 6);

        // The current curve is the restored record's, not a built-in shape's.
        EXPECT_NEAR (restored.getTrajectories().getCurveA()[0].x, 0.1f, 1.0e-4);

        EXPECT_EQ (restored.getLayouts().getLayoutName (7), "Four Corners");
        EXPECT_EQ (restored.getLayouts().currentLayout.getCount(), 4);
        EXPECT_EQ (restored.getRouting().inputMap, source.getRouting().inputMap);
        EXPECT_EQ (restored.getRouting().outputMap, source.getRouting().outputMap);
        EXPECT_EQ (restored.getRouting().getOutputIndex (0), 3);
        EXPECT_EQ (restored.getParameterValue (H::speakersLayoutIndex), stepIndexToValue (7, 32));
        EXPECT_TRUE (restored.stateName.isEmpty());

        // The signal path plays the four speakers at once.
        prepareWithBuses (restored, 2, 6, 44100.0);
        runBlocks (restored, 4);
        EXPECT_GT (restored.getEngine().getPeak (3), 0.0f);
        EXPECT_EQ (restored.getEngine().getPeak (4), 0.0f);
        EXPECT_EQ (restored.getEngine().getPeak (5), 0.0f);
    }
}

// Every block must be what the writer writes: a count, a map entry, a
// closed byte, a name or a float it could not have written refuses the
// whole chunk, and so does any block cut short.
TEST_F (HalvorStateTest, OwnBlocksFromOutsideAreRefusedWithNothingChanged)
{
    QuietHalvor source;
    giveOwnData (source);
    const auto chunk = stateOf (source);

    std::vector<size_t> at; // the data of each own block
    forEachOwnBlock (chunk, [&] (size_t offset, size_t)
                     { at.push_back (offset); });
    ASSERT_EQ (at.size(), (size_t) ownBlocks);

    const auto trajectory = at[1 + 2 * 6], layout = at[65 + 1 + 2 * 7], inputMap = at[129], outputMap = at[130];
    auto unterminated = chunk;
    std::fill (unterminated.begin() + (std::ptrdiff_t) at[2 * 6], unterminated.begin() + (std::ptrdiff_t) at[2 * 6] + 64, 'a');
    auto unterminatedMiddle = chunk;
    std::fill (unterminatedMiddle.begin() + (std::ptrdiff_t) at[64], unterminatedMiddle.begin() + (std::ptrdiff_t) at[64] + 64, 'b');
    auto closedTwo = chunk;
    closedTwo[trajectory + 4] = 2;

    const std::vector<RefusedChunk> cases = {
        { "1025 trajectory points", withWord (chunk, trajectory, 1025) },
        { "a negative point count", withWord (chunk, trajectory, -1) },
        { "a closed byte of 2", closedTwo },
        { "65 speakers", withWord (chunk, layout, 65) },
        { "an input map entry of 32", withWord (chunk, inputMap + 4 * 5, 32) },
        { "an output map entry of -1", withWord (chunk, outputMap, -1) },
        { "an output map entry repeated", withWord (chunk, outputMap + 4, wordAt (chunk, outputMap)) },
        { "an unterminated trajectory name", unterminated },
        { "an unterminated name block", unterminatedMiddle },
        { "a point that is not a number", withFloat (chunk, trajectory + 8 + 16 * 900 + 4, std::nanf ("")) },
        { "a speaker at infinity", withFloat (chunk, layout + 4 + sizeof (Speaker) * 2, INFINITY) },
    };

    QuietHalvor target;
    target.setCurrentProgram (1);
    target.setParameterValue (H::distanceIndex, 0.3f);
    expectRefusedWithNothingChanged (target, cases, chunk, at);
}

// A bank chunk is compared field by field with the current bank, and only
// compared; one cut short or of another effect is no match.
TEST_F (HalvorStateTest, ABankChunkIsComparedByItsStoredValues)
{
    QuietHalvor effect;
    const auto program = programOf (effect);
    const auto head = 20 + offsetof (HalvorProgramHeader, sound);

    auto cut = program;
    cut.resize (12 + 20 + bankSize / 2);
    setWordAt (cut, 16, (int32_t) (bankSize / 2));

    const std::vector<ComparedBankChunk> cases = {
        { "its own", program, true },
        { "another Gain", withFloat (program, 20 + offsetof (HalvorProgramHeader, gain), 0.1f), false },
        { "another Source Aperture", withFloat (program, head + offsetof (HalvorSoundFields, sourceAperture), 0.1f), false },
        { "another Dynamics", withFloat (program, head + offsetof (HalvorSoundFields, dynamics), 0.9f), false },
        { "another Agitation", withFloat (program, head + offsetof (HalvorSoundFields, agitation), 0.9f), false },
        { "another Doppler Mode", withFloat (program, head + offsetof (HalvorSoundFields, dopplerMode), 1.0f), true },
        { "another Edit Mode", withFloat (program, head + offsetof (HalvorSoundFields, editMode), 0.0f), true },
        { "a bank cut short", cut, false },
        { "another effect's", withWord (program, 8, fourCharCode ("TrH3")), false },
    };

    expectBankChunksCompared (effect, cases);

    effect.setParameterValue (H::gainIndex, 0.3f);
    auto copy = program;
    EXPECT_FALSE (effect.readBankChunk (copy.data(), (int) copy.size())) << "after a Gain change";
}
