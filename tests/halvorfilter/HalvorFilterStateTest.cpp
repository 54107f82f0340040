// The state chunk of the filter bank: the shared suite with its facts, its
// blocks and sizes, what its own blocks bring back (layouts, routing,
// satellite angles), its blocks from outside refused with nothing changed,
// and the bank comparison.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>

#include "HalvorFilter.h"
#include "SpatialiserBlocks.h"
#include "SpatialiserPresetsSupport.h"
#include "StateChunkSuite.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorFilter;
using Bank = HalvorFilterBank;
using Live = HalvorFilterLive;
using Preset = HalvorFilterPreset;

constexpr size_t bankSize = sizeof (Bank);
constexpr size_t bindingBytes = 20 * (size_t) H::numParameters;
constexpr size_t layoutBytes = sizeof (SpeakerLayout);
constexpr int ownBlocks = 32 * 2 + 2 + 1;

// The effect's blocks after the bindings: 32 layouts with their names, two
// maps of 32 entries and the eight satellite angles.
constexpr size_t extraBytes = 32 * (4 + 64 + 4 + layoutBytes) + 2 * (4 + 128) + 4 + 32;

using QuietFilter = QuietEffect<HalvorFilter>;

/** A bank as a writer of the other byte order stores it: every 32-bit
    field reversed; the LoadSpeed byte, the reserved areas and the name as
    they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    reverseWords (bytes, bank, 4 + 44 + 2); // SuperSlider … Mix, the bands, Spread, Speakers Layout
    reverseWords (bytes, bank + offsetof (Live, agitationAmplitudes), 12);
    reverseWords (bytes, bank + offsetof (Live, depths), 40);
    reverseWords (bytes, bank + offsetof (Live, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Live, syncRecords), H::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 3 + 44 + 3 + 9); // the state word … Agitation
        reverseWords (bytes, preset + offsetof (Preset, mixAgit), 3 + 40);
        reverseSyncRecords (bytes, preset + offsetof (Preset, syncRecords), H::numParameters);
    }

    reverseWords (bytes, bank + offsetof (Bank, editorWidth), 2);
}

void forEachOwnBlock (const Bytes& chunk, const std::function<void (size_t, size_t)>& visit)
{
    forEachBlockAfterBindings (chunk, bindingBytes, ownBlocks, visit);
}

/** What a writer of the other byte order stores otherwise than word by
    word: the names. */
void reverseOwnBlocks (const Bytes& native, Bytes& reversed)
{
    forEachOwnBlock (native, [&] (size_t at, size_t size)
                     { keepStoreBytesInOrder (native, reversed, at, size); });
}

/** A layout of four speakers in slot 7, the routing turned around and the
    satellites turned: what no row gives. */
void giveOwnData (MyEffect& effect)
{
    auto& f = static_cast<HalvorFilter&> (effect);
    auto& layouts = f.getLayouts();
    layouts.makeDefaultLayout (7, 4);
    layouts.setLayoutName (7, "Four Corners");
    f.setParameterValue (H::speakersLayoutIndex, stepIndexToValue (7, 32));

    auto& routing = f.getRouting();
    std::swap (routing.inputMap[0], routing.inputMap[1]);
    std::swap (routing.outputMap[0], routing.outputMap[3]);

    for (int b = 0; b < 4; ++b)
        f.getEngine().setSatelliteAngles (b, 0.1f * (float) (b + 1), 0.95f - 0.1f * (float) b);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    giveOwnData (effect);
    effect.setParameterValue (H::superSliderIndex, 0.3f);
    effect.setParameterSyncOn (H::rotationIndex + 1, true);
    effect.setParameterValue (H::rotationIndex + 1, 0.8f);
    effect.setParameterValue (H::centreIndex + 2, 0.2f);
    effect.setParameterValue (H::agitation1AmplIndex + 1, 0.2f);
    effect.setParameterValue (H::agitation1SpeedIndex + 2, 0.6f);
    effect.setParameterValue (H::centreAgitIndex + 5, 2.0f / 7.0f);
    effect.setParameterValue (H::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
}

// Wherever a state puts the sources, the signal stays finite.
void outputIsFinite (MyEffect& effect)
{
    expectFiniteOutput (effect, 6);
}

StateChunkFacts filterStateFacts()
{
    auto f = stateChunkFactsOf<QuietFilter> ("HalvorFilter", bankSize, "TrHf", 295984 + 12, 154816);
    f.extraBytes = extraBytes;
    f.extraBlocksRequired = true;
    f.version = 102;
    f.reportedProgramSize = bankSize;
    f.reverseBank = reverseBank;
    f.reverseExtraBlocks = reverseOwnBlocks;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = H::rotationIndex + 1;

    // Version 102 is this effect's first: nothing is upgraded. Program
    // files' tag is no chunk's code.
    f.headers = {
        { "TrHf", 102, true, true, false },
        { "TrHf", 103, true, true, false },
        { "TrHf", 101, false, false, false },
        { "TrVq", 102, false, false, false },
        { "TrHs", 102, false, false, false }, // the 2-D spatialiser's
    };

    f.checkPlayable = outputIsFinite;
    f.hostileSource = { { { H::widthIndex + 1, 0.7f } }, H::rotationIndex, giveOwnData };
    // Most hostile words in the layouts are floats that refuse the chunk:
    // more rounds, so that enough are taken.
    f.hostile = { 2027, 300, 30, 77, 8, 0 };
    f.scenario = { 0xedfeb03094bf3913ull, 0xedfeb03094bf3913ull, 0x8c5c08b6906260a4ull, 0xfec765b570103294ull };
    return f;
}

class HalvorFilterState : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (HalvorFilter, StateChunkSuite, testing::Values (filterStateFacts()), StateChunkFacts::nameOf);

TEST_F (HalvorFilterState, TheChunkHasItsBlocksAndSizes)
{
    QuietFilter effect;
    const auto chunk = stateOf (effect);
    ASSERT_EQ (chunk.size(), 295984u + 12u);

    const uint8_t start[] = { 0x0c, 0, 0, 0 };
    EXPECT_EQ (std::memcmp (chunk.data(), start, 4), 0);
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("TrHf"));
    const uint8_t version[] = { 0x66, 0, 0, 0, 0x4c, 0xb1, 0x02, 0 };
    EXPECT_EQ (std::memcmp (chunk.data() + 12, version, 8), 0) << "102, then 176460";

    std::vector<size_t> sizes;

    for (size_t at = 0; at + 4 <= chunk.size(); at += 4 + sizes.back())
        sizes.push_back ((size_t) wordAt (chunk, at));

    ASSERT_EQ (sizes.size(), 3u + 67u + 1u); // and the current bank's block
    EXPECT_EQ (sizes[1], 5 * bankSize);
    EXPECT_EQ (sizes[2], bindingBytes);
    EXPECT_EQ (sizes[3], 64u);
    EXPECT_EQ (sizes[4], layoutBytes);
    EXPECT_EQ (sizes[67], 128u);
    EXPECT_EQ (sizes[69], 32u) << "the satellite angles last";

    EXPECT_EQ (programOf (effect).size(), 154816u);
    EXPECT_EQ (effect.getProgramChunkSize(), 35292);
    EXPECT_EQ (effect.getPresetDataSize(), 2072);
}

// A host that reloads a session and saves it again stores what it loaded:
// the satellites at rest stay at the angles saved, blocks or no blocks
// between, so that no save drifts from the one before.
TEST_F (HalvorFilterState, AStateReadPlayedAndWrittenAgainIsTheSame)
{
    QuietFilter written (2, 6);
    prepareWithBuses (written, 2, 6, 44100.0);
    runConstantBlocks (written, 4, 512, 0.5f);
    const auto state = stateOf (written);

    QuietFilter read (2, 6);
    prepareWithBuses (read, 2, 6, 44100.0);
    ASSERT_TRUE (readState (read, state));
    EXPECT_EQ (stateOf (read), state) << "before a block";
    runConstantBlocks (read, 4, 512, 0.5f);
    EXPECT_EQ (stateOf (read), state) << "after blocks";
}

// The layouts come back before the restored bank selects one, the routing
// after it (the layout's setter resets the maps), the satellites where they
// were turned; the restored layout is the one played.
TEST_F (HalvorFilterState, LayoutsRoutingAndSatellitesComeBack)
{
    QuietFilter source (2, 6);
    source.setParameterValue (H::agitationIndex, 1.0f); // which holds the layout on a program change
    giveOwnData (source);
    const auto chunk = stateOf (source);

    for (const auto wholeState : { true, false })
    {
        SCOPED_TRACE (wholeState ? "state" : "program");
        QuietFilter restored (2, 6);
        ASSERT_TRUE (wholeState ? readState (restored, chunk) : readProgram (restored, programOf (source)));

        EXPECT_EQ (restored.getLayouts().getLayoutName (7), "Four Corners");
        EXPECT_EQ (restored.getLayouts().currentLayout.getCount(), 4);
        EXPECT_EQ (restored.getParameterValue (H::speakersLayoutIndex), stepIndexToValue (7, 32));
        EXPECT_EQ (restored.getRouting().inputMap, source.getRouting().inputMap);
        EXPECT_EQ (restored.getRouting().outputMap, source.getRouting().outputMap);

        for (int b = 0; b < 4; ++b)
            for (int side = 0; side < 2; ++side)
                EXPECT_EQ (restored.getEngine().getSatelliteAngle (b, side), source.getEngine().getSatelliteAngle (b, side));

        EXPECT_EQ (stateOf (restored), wholeState ? chunk : stateOf (restored)) << "write, read, write";

        // The signal path plays the four speakers.
        prepareWithBuses (restored, 2, 6, 44100.0);
        runConstantBlocks (restored, 24, 512, 1.0f);
        EXPECT_GT (restored.getEngine().takePeak (3), 0.0f);
        EXPECT_EQ (restored.getEngine().takePeak (4), 0.0f);
    }
}

// Every block must be what the writer writes: a count, a map entry, a name
// or a float it could not have written refuses the whole chunk, and so does
// any block cut short.
TEST_F (HalvorFilterState, OwnBlocksFromOutsideAreRefusedWithNothingChanged)
{
    QuietFilter source;
    giveOwnData (source);
    const auto chunk = stateOf (source);

    std::vector<size_t> at; // the data of each own block
    forEachOwnBlock (chunk, [&] (size_t offset, size_t)
                     { at.push_back (offset); });
    ASSERT_EQ (at.size(), (size_t) ownBlocks);

    const auto layout = at[1 + 2 * 7], inputMap = at[64], outputMap = at[65], angles = at[66];
    auto unterminated = chunk;
    std::fill (unterminated.begin() + (std::ptrdiff_t) at[2 * 3], unterminated.begin() + (std::ptrdiff_t) at[2 * 3] + 64, 'a');

    const std::vector<RefusedChunk> cases = {
        { "65 speakers", withWord (chunk, layout, 65) },
        { "a negative speaker count", withWord (chunk, layout, -1) },
        { "an input map entry of 32", withWord (chunk, inputMap + 4 * 5, 32) },
        { "an output map entry of -1", withWord (chunk, outputMap, -1) },
        { "an output map entry repeated", withWord (chunk, outputMap + 4, wordAt (chunk, outputMap)) },
        { "an unterminated layout name", unterminated },
        { "a speaker at infinity", withFloat (chunk, layout + 4 + sizeof (Speaker) * 2, INFINITY) },
        { "a satellite angle that is not a number", withFloat (chunk, angles + 4 * 3, std::nanf ("")) },
        { "a satellite angle above 1", withFloat (chunk, angles + 4 * 7, 1.5f) },
        { "a negative satellite angle", withFloat (chunk, angles, -0.25f) },
    };

    QuietFilter target;
    target.setCurrentProgram (1);
    target.setParameterValue (H::widthIndex + 2, 0.3f);
    expectRefusedWithNothingChanged (target, cases, chunk, at);
}

// A bank chunk is compared by its live values with the current bank, and
// only compared; a refused header or a bank cut short is no match.
TEST_F (HalvorFilterState, ABankChunkIsComparedByItsLiveValues)
{
    QuietFilter effect;
    const auto program = programOf (effect);
    const auto live = (size_t) 20;

    auto cut = program;
    cut.resize (12 + 20 + bankSize / 2);
    setWordAt (cut, 16, (int32_t) (bankSize / 2));

    const std::vector<ComparedBankChunk> cases = {
        { "its own", program, true },
        { "another Gain", withFloat (program, live + offsetof (Live, gain), 0.1f), false },
        { "another Feedback 4", withFloat (program, live + offsetof (Live, bands) + offsetof (HalvorFilterBands, feedback) + 12, 0.5f), false },
        { "another Speakers Layout", withFloat (program, live + offsetof (Live, speakersLayout), 0.5f), false },
        { "another Agitation 4 Speed", withFloat (program, live + offsetof (Live, agitationSpeeds) + 12, 0.5f), false },
        { "another Mix Agit", withFloat (program, live + offsetof (Live, mixAgit), 1.0f), true },
        { "a bank cut short", cut, false },
        { "another maker's", withWord (program, 4, fourCharCode ("Xyz ")), false },
        { "another effect's", withWord (program, 8, fourCharCode ("TrHs")), false },
        { "an older version", withWord (program, 12, 101), false },
    };

    expectBankChunksCompared (effect, cases);

    effect.setParameterValue (H::gainIndex, 0.3f);
    auto copy = program;
    EXPECT_FALSE (effect.readBankChunk (copy.data(), (int) copy.size())) << "after a Gain change";
}
