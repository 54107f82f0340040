// The state chunk of the spatial granulator: the shared suite with its
// facts, then what its own blocks bring back (layouts and the routing over
// them, heard at once), its blocks from outside refused with nothing
// changed, and the bank comparison.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "HalvorGrain.h"
#include "HalvorGrainTestSupport.h"
#include "SpatialiserPresetsSupport.h"
#include "StateChunkSuite.h"
#include "values/ValueHelpers.h"

namespace
{
using H = HalvorGrain;
using Bank = HalvorGrainPresetBank;
using Header = HalvorGrainProgramHeader;
using Preset = HalvorGrainPreset;

constexpr size_t bankSize = sizeof (Bank);
constexpr size_t bindingBytes = 20 * (size_t) H::numParameters;
constexpr size_t layoutBytes = sizeof (SpeakerLayout);
constexpr int ownBlocks = 32 * 2 + 2;

// The effect's blocks after the bindings: 32 layouts with their names and
// two maps of 32 entries.
constexpr size_t extraBytes = 32 * (4 + 64 + 4 + layoutBytes) + 2 * (4 + 128);

using QuietGrain = QuietEffect<HalvorGrain>;

/** A bank as a writer of the other byte order stores it: every 32-bit field
    reversed; the LoadSpeed byte, the reserved areas and the name as they are. */
void reverseBank (Bytes& bytes, size_t bank)
{
    reverseWords (bytes, bank, 23); // SuperSlider to Random Pitch Mode
    reverseWords (bytes, bank + offsetof (Header, agitation), 11);
    reverseWords (bytes, bank + offsetof (Header, agitation) + offsetof (HalvorGrainAgitationFields, selectors), 18);
    reverseWords (bytes, bank + offsetof (Bank, superPresetSlots), 8);
    reverseSyncRecords (bytes, bank + offsetof (Bank, syncRecords), H::numParameters);

    for (size_t k = 0; k < 16; ++k)
    {
        const auto preset = bank + offsetof (Bank, presets) + k * sizeof (Preset);
        reverseWords (bytes, preset, 34); // the state word to Forward/Backward
        reverseWords (bytes, preset + offsetof (Preset, agitation) + offsetof (HalvorGrainAgitationFields, selectors), 18);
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

/** A layout of four speakers chosen and the routing sending speaker 0 to
    the last host output: what no row gives. */
void giveOwnData (MyEffect& effect)
{
    auto& g = static_cast<HalvorGrain&> (effect);
    auto& layouts = g.getLayouts();
    layouts.makeDefaultLayout (7, 4);
    layouts.setLayoutName (7, "Four Corners");
    g.setParameterValue (H::speakersLayoutIndex, stepIndexToValue (7, 32));

    auto& routing = g.getRouting();
    std::swap (routing.outputMap[0], routing.outputMap[5]);
    std::swap (routing.inputMap[0], routing.inputMap[1]);
}

/** A state of its own in every part of the chunk, on bank 2. */
void giveDistinctState (MyEffect& effect)
{
    giveOwnData (effect);
    effect.setParameterValue (H::superSliderIndex, 0.3f);
    effect.setParameterSyncOn (H::durationIndex, true);
    effect.setParameterValue (H::durationIndex, 0.8f);
    effect.setParameterValue (H::densityIndex, 0.2f);
    effect.setParameterValue (H::motionIndex, 0.4f);
    effect.setParameterValue (H::agitation1AmplIndex + 1, 0.2f);
    effect.setParameterValue (H::agitation1SpeedIndex + 2, 0.6f);
    effect.setParameterValue (H::mixAgitIndex + 2, 2.0f / 7.0f);
    effect.setParameterValue (H::holdIndex, 1.0f);
    effect.setParameterValue (H::loadSpeedIndex, 1.0f);
    effect.savePreset (9, 1);
}

// Wherever a state puts the layouts and the routing, the signal stays finite.
void outputIsFinite (MyEffect& effect)
{
    prepareWithBuses (effect, 2, 6, 44100.0);
    expectFiniteOutput (effect, 6);
}

StateChunkFacts grainStateFacts()
{
    auto f = stateChunkFactsOf<QuietGrain> ("HalvorGrain", bankSize, "TrHg", 227968 + 12, 140384);
    f.extraBytes = extraBytes;
    f.extraBlocksRequired = true;
    f.reportedProgramSize = bankSize;
    f.reverseBank = reverseBank;
    f.reverseExtraBlocks = reverseOwnBlocks;
    f.giveDistinctState = giveDistinctState;
    f.syncedRow = H::durationIndex;

    // Program files' tag is no chunk's code.
    f.headers = {
        { "TrHg", 103, true, true, false },
        { "TrHg", 102, true, true, true },
        { "TrHg", 101, false, false, false },
        { "TrVq", 103, false, false, false },
        { "TrHs", 103, false, false, false }, // the 2-D spatialiser's
    };

    f.checkPlayable = outputIsFinite;
    f.hostileSource = { { { H::densityIndex, 0.7f } }, H::durationIndex, giveOwnData };
    // Most hostile words in the layouts are floats that refuse the chunk:
    // more rounds, so that enough are taken.
    f.hostile = { 2027, 240, 30, 77, 8, 0 };
    // Bank 0 starts on "5 Channels"; the scenario's "Octophonic", refused at six
    // outputs, leaves Speakers Layout naming the layout in play.
    f.scenario = { 0x408ef7186184eac5ull, 0x408ef7186184eac5ull, 0x2ec7adce82eb56a8ull, 0xabc0e9f555fbea27ull };
    return f;
}

class HalvorGrainStateTest : public testing::Test
{
protected:
    void SetUp() override { setGlobalSampleRate (44100); }
};
} // namespace

//==============================================================================
INSTANTIATE_TEST_SUITE_P (HalvorGrain, StateChunkSuite, testing::Values (grainStateFacts()), StateChunkFacts::nameOf);

TEST_F (HalvorGrainStateTest, TheChunkHasItsBlocksSizesAndANewInstancesPrograms)
{
    QuietGrain effect;
    const auto chunk = stateOf (effect);
    ASSERT_EQ (chunk.size(), 227968u + 12u);

    size_t end = 0;
    EXPECT_EQ (countBlocks (chunk, end), 69u + 1u); // and the current bank's block
    EXPECT_EQ (end, chunk.size());
    EXPECT_EQ (wordAt (chunk, 4), fourCharCode ("Trv "));
    EXPECT_EQ (wordAt (chunk, 8), fourCharCode ("TrHg"));
    EXPECT_EQ (wordAt (chunk, 12), 103);
    EXPECT_EQ (programOf (effect).size(), 140384u);
    EXPECT_EQ (effect.getProgramChunkSize(), 21896);
    EXPECT_EQ (effect.getPresetDataSize(), 1284);
    EXPECT_EQ (effect.getProgramFileTag(), fourCharCode ("TrVq"));

    // Program 0 as written: its name, slots, editor size and factory presets.
    Bank bank;
    std::memcpy (&bank, chunk.data() + 20, sizeof (bank));
    EXPECT_STREQ (bank.name, "Init HalvorGrain");
    EXPECT_EQ (bank.editorWidth, 0);
    EXPECT_EQ (bank.editorHeight, 0);

    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (bank.superPresetSlots[k], k);

    EXPECT_EQ (std::memcmp (&bank.presets, &effect.livePresets, sizeof (bank.presets)), 0);
    EXPECT_EQ (bank.presets[3].state, 2);

    // A layout's name at the start of its block, zeros after it; a longer
    // name keeps 63 bytes and its terminator.
    effect.getLayouts().setLayoutName (5, "empty");
    effect.getLayouts().setLayoutName (6, juce::String::repeatedString ("n", 80));
    std::vector<size_t> names;
    forEachOwnBlock (stateOf (effect), [&] (size_t offset, size_t size)
                     { if (size == 64) names.push_back (offset); });
    ASSERT_EQ (names.size(), 32u);
    const auto written = stateOf (effect);
    const Bytes empty { 'e', 'm', 'p', 't', 'y', 0 };
    EXPECT_TRUE (std::equal (empty.begin(), empty.end(), written.begin() + (std::ptrdiff_t) names[5]));
    EXPECT_TRUE (std::all_of (written.begin() + (std::ptrdiff_t) names[5] + 6, written.begin() + (std::ptrdiff_t) names[5] + 64, [] (uint8_t b)
                              { return b == 0; }));
    EXPECT_EQ (written[names[6] + 62], 'n');
    EXPECT_EQ (written[names[6] + 63], 0);

    QuietGrain restored;
    ASSERT_TRUE (readState (restored, written));
    EXPECT_EQ (restored.getLayouts().getLayoutName (6), juce::String::repeatedString ("n", 63));
}

// The layouts come back before the restored bank selects from them, and the
// routing after it: the layout's setter resets the maps, and a saved
// routing survives it. Both are what plays at once.
TEST_F (HalvorGrainStateTest, LayoutsAndRoutingComeBackAndAreHeard)
{
    QuietGrain source;
    giveOwnData (source);
    const auto chunk = stateOf (source);

    for (const auto wholeState : { true, false })
    {
        SCOPED_TRACE (wholeState ? "state" : "program");
        HalvorGrain restored;
        ASSERT_TRUE (wholeState ? readState (restored, chunk) : readProgram (restored, programOf (source)));

        EXPECT_EQ (restored.getLayouts().getLayoutName (7), "Four Corners");
        EXPECT_EQ (restored.getLayouts().currentLayout.getCount(), 4);
        EXPECT_EQ (restored.getRouting().inputMap, source.getRouting().inputMap);
        EXPECT_EQ (restored.getRouting().outputMap, source.getRouting().outputMap);
        EXPECT_EQ (restored.getParameterValue (H::speakersLayoutIndex), stepIndexToValue (7, 32));

        // Speaker 0 is heard on the last host output, and the first one,
        // which carries no speaker of four, is silent.
        prepareWithBuses (restored, 2, 6, 44100.0);
        restored.setParameterValue (H::delayIndex, 0.1f);
        restored.setParameterValue (H::durationIndex, 0.3f);
        waitForPairs (restored);
        const auto out = runSine (restored, 200);
        EXPECT_GT (rms (out, 5), 0.0f);
        EXPECT_EQ (out.getMagnitude (0, 0, out.getNumSamples()), 0.0f);
    }
}

// Every block must be what the writer writes: a count, a map entry, a
// name or a float it could not have written refuses the whole chunk, and
// so does any block cut short.
TEST_F (HalvorGrainStateTest, OwnBlocksFromOutsideAreRefusedWithNothingChanged)
{
    QuietGrain source;
    giveOwnData (source);
    const auto chunk = stateOf (source);

    std::vector<size_t> at; // the data of each own block
    forEachOwnBlock (chunk, [&] (size_t offset, size_t)
                     { at.push_back (offset); });
    ASSERT_EQ (at.size(), (size_t) ownBlocks);

    const auto layout = at[1 + 2 * 7], inputMap = at[64], outputMap = at[65];
    auto unterminated = chunk;
    std::fill (unterminated.begin() + (std::ptrdiff_t) at[2 * 7], unterminated.begin() + (std::ptrdiff_t) at[2 * 7] + 64, 'a');
    auto badText = chunk;
    badText[at[0]] = 0xff; // no UTF-8

    const std::vector<RefusedChunk> cases = {
        { "65 speakers", withWord (chunk, layout, 65) },
        { "a negative speaker count", withWord (chunk, layout, -1) },
        { "an input map entry of 32", withWord (chunk, inputMap + 4 * 5, 32) },
        { "an output map entry of -1", withWord (chunk, outputMap, -1) },
        { "an output map entry repeated", withWord (chunk, outputMap + 4, wordAt (chunk, outputMap)) },
        { "an unterminated layout name", unterminated },
        { "a name that is no text", badText },
        { "a speaker that is not a number", withFloat (chunk, layout + 4 + sizeof (Speaker) + 4, std::nanf ("")) },
        { "a speaker at infinity", withFloat (chunk, layout + 4 + sizeof (Speaker) * 2, INFINITY) },
    };

    QuietGrain target;
    target.setCurrentProgram (1);
    target.setParameterValue (H::densityIndex, 0.3f);
    expectRefusedWithNothingChanged (target, cases, chunk, at);
}

// A bank chunk is compared field by field with the current bank, and only
// compared; one cut short, of another effect or of a version never written
// is no match.
TEST_F (HalvorGrainStateTest, ABankChunkIsComparedByItsStoredValues)
{
    QuietGrain effect;
    const auto program = programOf (effect);
    const auto sound = 20 + offsetof (Header, sound);
    const auto agitation = 20 + offsetof (Header, agitation);

    auto cut = program;
    cut.resize (12 + 20 + bankSize / 2);
    setWordAt (cut, 16, (int32_t) (bankSize / 2));
    auto shortBlock = withWord (program, 16, (int32_t) bankSize - 4); // the bytes there, the count short

    const std::vector<ComparedBankChunk> cases = {
        { "its own", program, true },
        { "another Gain", withFloat (program, 20 + offsetof (Header, gain), 0.1f), false },
        { "another Sources Layout", withFloat (program, sound + offsetof (HalvorGrainSoundFields, sourcesLayout), 0.9f), false },
        { "another Pitch Mode", withFloat (program, sound + offsetof (HalvorGrainSoundFields, pitchMode), 1.0f), false },
        { "another Motion", withFloat (program, agitation + offsetof (HalvorGrainAgitationFields, motion), 0.9f), false },
        { "another Agitation 4 Speed", withFloat (program, agitation + offsetof (HalvorGrainAgitationFields, speeds) + 12, 0.9f), false },
        { "another Delay", withFloat (program, sound + offsetof (HalvorGrainSoundFields, delay), 0.9f), true },
        { "another Hold", withFloat (program, sound + offsetof (HalvorGrainSoundFields, hold), 1.0f), true },
        { "a bank cut short", cut, false },
        { "a bank block counted short", shortBlock, false },
        { "another effect's", withWord (program, 8, fourCharCode ("TrHs")), false },
        { "version 101", withWord (program, 12, 101), false },
    };

    expectBankChunksCompared (effect, cases);

    effect.setParameterValue (H::gainIndex, 0.3f);
    auto copy = program;
    EXPECT_FALSE (effect.readBankChunk (copy.data(), (int) copy.size())) << "after a Gain change";
}

// The AAX host compares a program chunk ("All ") with the instance's
// current program; the effect's comparison answers, reading the host's
// bytes against their own length.
TEST_F (HalvorGrainStateTest, TheAAXLayerAnswersTheHostsChunkComparison)
{
    FakeAAXController host;
    host.input = FakeStems::stereo;
    host.output = FakeStems::surround;
    host.rate = 48000.0;
    AAXWrapperProcessor wrapper (host);
    ASSERT_EQ (wrapper.EffectInit(), AAXResult::success);
    auto* effect = dynamic_cast<HalvorGrain*> (wrapper.getEffect());
    ASSERT_NE (effect, nullptr);

    const auto program = programOf (*effect);
    auto cut = program;
    cut.resize (20 + bankSize - 1);

    struct Case
    {
        const char* name;
        int32_t type;
        Bytes chunk;
        bool same;
    };

    const Case cases[] = {
        { "its own program", AAXWrapperProcessor::programChunkType, program, true },
        { "another type", fourCharCode ("Prog"), program, false },
        { "a bank cut short", AAXWrapperProcessor::programChunkType, cut, false },
        { "nothing", AAXWrapperProcessor::programChunkType, {}, false },
    };

    for (const auto& c : cases)
    {
        Bytes exact (c.chunk); // a heap copy of exactly that size
        auto same = ! c.same;
        EXPECT_EQ (wrapper.compareActiveChunk (c.type, exact.empty() ? nullptr : exact.data(), (int) exact.size(), same), AAXResult::success) << c.name;
        EXPECT_EQ (same, c.same) << c.name;
    }

    effect->setParameterValue (H::gainIndex, 0.2f);
    auto same = true;
    wrapper.compareActiveChunk (AAXWrapperProcessor::programChunkType, program.data(), (int) program.size(), same);
    EXPECT_FALSE (same) << "after a Gain change";
}
