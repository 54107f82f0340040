// The state chunk of the 3-D spatialiser: the shared suite with its facts,
// then what its own blocks bring back (trajectories, layouts, the routing
// over its layouts, the view), its blocks from outside refused with nothing
// changed, and the bank comparison.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>

#include "Halvor3D.h"
#include "Halvor3DTestSupport.h"
#include "SpatialiserPresetsSupport.h"
#include "StateChunkSuite.h"
#include "values/ValueHelpers.h"

namespace
{
using H = Halvor3D;
using Bank = Halvor3DPresetBank;
using Preset = Halvor3DPreset;

constexpr size_t bankSize = sizeof (Bank);
constexpr size_t bindingBytes = 20 * (size_t) H::numParameters;
constexpr size_t trajectoryBytes = sizeof (TrajectoryRecord), layoutBytes = sizeof (SpeakerLayout);

// The effect's blocks after the bindings: 32 trajectories and 32 layouts
// with their names, the file name, two maps and the view.
constexpr size_t extraBytes = 32 * (4 + 64 + 4 + trajectoryBytes) + 4 + 64 + 32 * (4 + 64 + 4 + layoutBytes) + 2 * (4 + 256) + 4 + 52;

struct QuietHalvor3D : QuietEffect<Halvor3D>
{
    QuietHalvor3D() : QuietEffect<Halvor3D> (2, 8) {}
};

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed; the head's first word, the LoadSpeed byte, the reserved areas
    and the name as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    reverseWords (bytes, bank + offsetof (Halvor3DProgramHeader, gain), 3); // Gain, SuperSlider, InterSpeed
    reverseWords (bytes, bank + offsetof (Halvor3DProgramHeader, mix), 38); // Mix, the sound up to Horizontal Priority
    reverseWords (bytes, bank + offsetof (Halvor3DProgramHeader, sound) + offsetof (Halvor3DSoundFields, selectors), 21);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), H::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 41); // the state word, InterSpeed, Gain, Mix and the sound
        reverseWords (bytes, preset + offsetof (Preset, sound) + offsetof (Halvor3DSoundFields, selectors), 21);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), H::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

/** Calls visit (offset, size) for each of the effect's blocks, after the
    bindings, in a chunk as written. */
void forEachOwnBlock (const Bytes& chunk, const std::function<void (size_t, size_t)>& visit)
{
    forEachBlockAfterBindings (chunk, bindingBytes, 32 * 2 + 1 + 32 * 2 + 3, visit);
}

/** What a writer of the other byte order stores otherwise than word by
    word: the names, the closed byte of a trajectory and the view's 16-bit
    switches. */
void reverseOwnBlocks (const Bytes& native, Bytes& reversed)
{
    forEachOwnBlock (native, [&] (size_t at, size_t size)
                     {
                         keepStoreBytesInOrder (native, reversed, at, size);

                         if (size == sizeof (Halvor3DViewState))
                             for (size_t i = 36; i < 52; i += 2)
                             {
                                 reversed[at + i] = native[at + i + 1];
                                 reversed[at + i + 1] = native[at + i];
                             } });
}

/** A trajectory of five points, a layout of four speakers, the routing
    turned around and a view of its own: what no row gives. */
void giveOwnData (MyEffect& effect)
{
    auto& h = static_cast<Halvor3D&> (effect);
    h.getTrajectories().setTrajectoryRecord (6, fivePointTrajectory());
    h.getTrajectories().setTrajectoryName (6, "Five");
    h.trajectoryFileName = ""; // never set by the effect: it travels empty

    auto& layouts = h.getLayouts();
    layouts.makeDefaultLayout (7, 4);
    layouts.setLayoutName (7, "Four Corners");
    h.setParameterValue (H::speakersSetIndex, stepIndexToValue (7, 32));
    h.setParameterValue (H::trajAIndex, stepIndexToValue (6, 32));

    auto& routing = h.getRouting();
    std::swap (routing.inputMap[0], routing.inputMap[1]);
    std::swap (routing.outputMap[0], routing.outputMap[3]);

    h.viewState = { 0.2f, 0.3f, 2.5f, 0.5f, 0.5f, 0.4f, 30.0f, -15.0f, 45.0f, 1, 0, 1, 1, 0, 1, 0, 1 };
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
    expectFiniteOutput (effect, 8);
}

StateChunkFacts halvor3DStateFacts()
{
    auto f = stateChunkFactsOf<QuietHalvor3D> ("Halvor3D", bankSize, "TrH3", 759516 + 12, 668652);
    f.extraBytes = extraBytes;
    f.extraBlocksRequired = true;
    f.version = 102;
    f.reverseBank = reverseBank;
    f.reverseExtraBlocks = reverseOwnBlocks;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = H::speedIndex;

    // Version 102 is this effect's first with four generators: nothing is upgraded.
    f.headers = {
        { "TrH3", 102, true, true, false },
        { "TrH3", 103, true, true, false },
        { "TrH3", 101, false, false, false },
        { "TrTs", 102, false, false, false }, // another effect's
    };

    f.checkPlayable = outputIsFinite;
    f.hostileSource = { { { H::distanceIndex, 0.7f } }, H::speedIndex, giveOwnData };
    // Most hostile words in the trajectories and layouts are floats that
    // refuse the chunk: more rounds, so that enough are taken.
    f.hostile = { 2026, 200, 30, 77, 8, 0 };
    // A fresh instance of 8 outputs starts bank 0 on "Octophonic".
    f.scenario = { 0x21bd8b2a6d2c4133ull, 0x21bd8b2a6d2c4133ull, 0x512764a673e2c4a1ull, 0x2796d3f0dc9b891bull };
    return f;
}

class Halvor3DStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (Halvor3D, StateChunkSuite, testing::Values (halvor3DStateFacts()), StateChunkFacts::nameOf);

// Hosts compare a state read back with the one they stored: a fresh
// instance, one with a stored, synchronised preset, one whose player
// stopped at the end of its trajectory and one that changed program while
// it played all write again exactly what they wrote.
TEST_F (Halvor3DStateTest, AStateReadIntoAFreshInstanceIsWrittenAgainByteForByte)
{
    const std::function<void (Halvor3D&)> edits[] = {
        [] (Halvor3D&) {},
        [] (Halvor3D& e)
        {
            e.setParameterValue (H::speedIndex, 0.8f);
            e.setParameterSyncOn (H::speedIndex, true);
            e.savePreset (3, 1);
        },
        [] (Halvor3D& e)
        {
            prepareWithBuses (e, 2, 8, 44100.0);
            EXPECT_TRUE (playToTheEndOfTheTrajectory (e));
        },
        [] (Halvor3D& e)
        {
            prepareWithBuses (e, 2, 8, 44100.0);
            playThenChangeProgram (e);
        },
    };

    for (size_t k = 0; k < std::size (edits); ++k)
    {
        QuietHalvor3D written;
        edits[k](written);
        const auto state = stateOf (written);

        QuietHalvor3D read;
        ASSERT_TRUE (readState (read, state));
        EXPECT_EQ (stateOf (read), state) << "case " << k;
    }
}

// A host that saves twice, the source set turning in between, stores the
// same state: the orientations shown while the set turns are not the ones
// set.
TEST_F (Halvor3DStateTest, AStateSavedAgainWhileTheSetTurnsIsTheSame)
{
    auto effect = makeHalvor3D (2, 2);
    effect->stopTimer();
    effect->setParameterValue (H::rotationZIndex, 0.9f);
    runBlocks (*effect, 10);
    const auto first = stateOf (*effect);
    const auto orientation = effect->getParameterValue (H::orientationZIndex);
    runBlocks (*effect, 10);
    ASSERT_NE (effect->getParameterValue (H::orientationZIndex), orientation) << "the set turns";
    EXPECT_EQ (stateOf (*effect), first);
}

TEST_F (Halvor3DStateTest, TheChunkHasItsBlocksAndSizes)
{
    QuietHalvor3D effect;
    const auto chunk = stateOf (effect);
    ASSERT_EQ (chunk.size(), 759516u + 12u);

    size_t end = 0;
    EXPECT_EQ (countBlocks (chunk, end), 135u + 1u); // and the current bank's block
    EXPECT_EQ (end, chunk.size());
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("TrH3"));
    EXPECT_EQ (wordAt (chunk, 12), 102);
    EXPECT_EQ (programOf (effect).size(), 668652u);
    EXPECT_EQ (effect.getProgramChunkSize(), 22728);
    EXPECT_EQ (effect.getPresetDataSize(), 1332);
}

// The stores come back before the restored bank selects from them, and the
// routing after it: the layout's setter resets the maps, and a saved
// routing survives it.
TEST_F (Halvor3DStateTest, LayoutsTrajectoriesRoutingAndViewComeBack)
{
    QuietHalvor3D source;
    giveOwnData (source);
    const auto chunk = stateOf (source);

    for (const auto wholeState : { true, false })
    {
        SCOPED_TRACE (wholeState ? "state" : "program");
        QuietHalvor3D restored;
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
        EXPECT_EQ (restored.getPanner().getNumSpeakers(), 4);
        EXPECT_EQ (restored.getRouting().inputMap, source.getRouting().inputMap);
        EXPECT_EQ (restored.getRouting().outputMap, source.getRouting().outputMap);
        EXPECT_EQ (restored.getRouting().getOutputIndex (0), 3);
        EXPECT_EQ (restored.viewState.fieldOfView, 45.0f);
        EXPECT_EQ (restored.viewState.displayBox, 1);
        EXPECT_TRUE (restored.trajectoryFileName.isEmpty());
        EXPECT_EQ (restored.getParameterValue (H::speakersSetIndex), stepIndexToValue (7, 32));
    }
}

// Every block must be what the writer writes: a count, a map entry, a name
// or a float it could not have written refuses the whole chunk.
TEST_F (Halvor3DStateTest, OwnBlocksFromOutsideAreRefusedWithNothingChanged)
{
    QuietHalvor3D source;
    giveOwnData (source);
    const auto chunk = stateOf (source);

    std::vector<size_t> at; // the data of each own block
    forEachOwnBlock (chunk, [&] (size_t offset, size_t)
                     { at.push_back (offset); });

    const auto trajectory = at[1 + 2 * 6], layout = at[65 + 1 + 2 * 7], inputMap = at[129], outputMap = at[130], view = at[131];
    auto unterminated = chunk;
    std::fill (unterminated.begin() + (std::ptrdiff_t) at[2 * 6], unterminated.begin() + (std::ptrdiff_t) at[2 * 6] + 64, 'a');
    auto badUtf8 = chunk;
    badUtf8[at[64]] = 0xc3; // the file name: a lead byte and the terminator

    const std::vector<RefusedChunk> cases = {
        { "1025 trajectory points", withWord (chunk, trajectory, 1025) },
        { "a negative point count", withWord (chunk, trajectory, -1) },
        { "65 speakers", withWord (chunk, layout, 65) },
        { "an input map entry of 64", withWord (chunk, inputMap + 4 * 5, 64) },
        { "an output map entry of -1", withWord (chunk, outputMap, -1) },
        { "an output map entry repeated", withWord (chunk, outputMap + 4, wordAt (chunk, outputMap)) },
        { "an unterminated name", unterminated },
        { "a name that is not UTF-8", badUtf8 },
        { "a point that is not a number", withFloat (chunk, trajectory + 8 + 16 * 900 + 4, std::nanf ("")) },
        { "a speaker at infinity", withFloat (chunk, layout + 4 + sizeof (Speaker) * 2, INFINITY) },
        { "a view that is not a number", withFloat (chunk, view + 32, std::nanf ("")) },
    };

    QuietHalvor3D target;
    target.setCurrentProgram (1);
    target.setParameterValue (H::distanceIndex, 0.3f);
    expectRefusedWithNothingChanged (target, cases, chunk, at);
}

// Every word turned round, the names and the head's first word too: no
// writer of either byte order makes such a chunk. Its banks name another
// layout, and the whole chunk is refused with nothing changed.
TEST_F (Halvor3DStateTest, AChunkWithEveryWordReversedIsRefusedWithNothingChanged)
{
    QuietHalvor3D source;
    giveDistinctState (source);

    QuietHalvor3D target;
    target.setCurrentProgram (1);
    target.setParameterValue (H::distanceIndex, 0.3f);
    const auto before = stateOf (target);

    for (const auto wholeState : { true, false })
    {
        SCOPED_TRACE (wholeState ? "state" : "program");
        auto chunk = wholeState ? stateOf (source) : programOf (source);
        reverseWords (chunk, 0, chunk.size() / 4);
        EXPECT_FALSE (wholeState ? readState (target, chunk) : readProgram (target, chunk));
        EXPECT_EQ (stateOf (target), before);
    }
}

TEST_F (Halvor3DStateTest, ABankChunkIsComparedByGainSourceSizeAndOrientation)
{
    QuietHalvor3D effect;
    const auto program = programOf (effect);
    const auto head = 20 + offsetof (Halvor3DProgramHeader, sound);

    const std::vector<ComparedBankChunk> cases = {
        { "its own", program, true },
        { "another Gain", withFloat (program, 20 + offsetof (Halvor3DProgramHeader, gain), 0.1f), false },
        { "another Source Size", withFloat (program, head + offsetof (Halvor3DSoundFields, sourceSize), 0.9f), false },
        { "another Orientation Z", withFloat (program, head + offsetof (Halvor3DSoundFields, orientation), 0.9f), false },
        { "another Mix", withFloat (program, 20 + offsetof (Halvor3DProgramHeader, mix), 0.1f), true },
        { "another effect's", withWord (program, 8, fourCharCode ("TrTs")), false },
    };

    expectBankChunksCompared (effect, cases);
}
