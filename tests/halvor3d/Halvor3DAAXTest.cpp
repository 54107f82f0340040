/*
 * Exercises the 3-D spatialiser as the AAX wrapper runs it, with a fake controller answering for
 * the host. Test cases set the controller's stems, rate and mode, and EffectInit then makes the
 * effect from those answers, so nothing can be asked of the effect before that call. From there
 * the checks go from initialisation and its results, through the four-character identifiers of bus
 * pairs and the list of channel configurations, to rendered audio. The last test moves a mono
 * source from speaker to speaker and reads which host channel sounds, which ties the layouts'
 * speaker order to the host's channel order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <thread>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "Halvor3D.h"
#include "values/ValueHelpers.h"

#include "../framework/AllocationCounter.h"

using namespace FakeStems;
using Set = juce::AudioChannelSet;
using H = Halvor3D;

namespace
{
// A fake host and the wrapper that talks to it. The host is declared first because the wrapper is
// constructed from it, and members are destroyed in reverse order, so the host outlives the
// wrapper.
struct Instance
{
    // Only fills in the host's answers. The caller runs EffectInit itself, so a test can look at
    // the state before it and check its result.
    explicit Instance (std::optional<AAXStemFormat> input, std::optional<AAXStemFormat> output, bool offline = false)
    {
        host.input = input;
        host.output = output;
        host.rate = 48000.0;
        host.audioSuite = offline;
    }

    // Null until EffectInit has made the effect, since dynamic_cast of a null pointer gives null.
    Halvor3D* effect() const { return dynamic_cast<Halvor3D*> (wrapper.getEffect()); }

    FakeAAXController host;
    AAXWrapperProcessor wrapper { host };
};

// Builds the expected identifier from a pair: "MS" gives "ZHMS", or "ZhMS" when offline. The array
// of three holds the two letters and the terminator.
int32_t id (const char (&pair)[3], bool offline)
{
    const char code[5] = { 'Z', offline ? 'h' : 'H', pair[0], pair[1], 0 };
    return fourCharCode (code);
}
} // namespace

TEST (Halvor3DAAX, TheFirstInitialisationMakesTheEffectForTheStems)
{
    // An empty input or output stands for a query the host leaves unanswered.
    struct Case
    {
        std::optional<AAXStemFormat> input, output;
        int sources, speakers;
        int32_t result;
        Set inputSet, outputSet; // the buses, when prepared
    };

    const Case cases[] = {
        { mono, stereo, 1, 2, AAXResult::success, Set::mono(), Set::stereo() },
        { surround50, surround, 5, 6, AAXResult::success, Set::create5point0(), Set::create5point1() },
        { surround71FrontCentres, surround71, 8, 8, AAXResult::success, Set::create7point1SDDS(), Set::create7point1() },
        { discrete8, surround70, 8, 7, AAXResult::success, Set::discreteChannels (8), Set::create7point0() },
        { aaxStemFormat (0x7fff, 3), quad, 3, 4, AAXResult::success, Set::discreteChannels (3), Set::quadraphonic() },
        // No stem and an unanswered query: made with no channels, and refused.
        { aaxStemFormatNone, stereo, 0, 2, AAXResult::errorUnimplemented, {}, {} },
        { std::nullopt, std::nullopt, 0, 0, AAXResult::errorUnimplemented, {}, {} },
    };

    // The table compares results by name only, so the number itself is pinned here.
    EXPECT_EQ (AAXResult::errorUnimplemented, -20009);

    for (const auto& c : cases)
    {
        // An unanswered query is printed as 0 in the trace.
        SCOPED_TRACE (testing::Message() << std::hex << c.input.value_or (0) << " to " << c.output.value_or (0));
        Instance instance (c.input, c.output);
        EXPECT_EQ (instance.effect(), nullptr);

        EXPECT_EQ (instance.wrapper.EffectInit(), c.result);
        auto* effect = instance.effect();
        ASSERT_NE (effect, nullptr) << "made even when its preparation fails";
        EXPECT_EQ (effect->getSources().getNumSources(), c.sources);
        EXPECT_EQ (effect->getLayouts().getNumChannels(), c.speakers);
        EXPECT_EQ (instance.wrapper.isEffectPrepared(), c.result == AAXResult::success);

        // A refused initialisation can be repeated: the same error comes back and the effect
        // already made is kept, not replaced. Such rows have no bus sets to compare, hence the
        // continue.
        if (c.result != AAXResult::success)
        {
            EXPECT_EQ (instance.wrapper.EffectInit(), c.result);
            EXPECT_EQ (instance.effect(), effect) << "and it stays";
            continue;
        }

        EXPECT_EQ (effect->getChannelLayoutOfBus (true, 0), c.inputSet);
        EXPECT_EQ (effect->getChannelLayoutOfBus (false, 0), c.outputSet);
    }
}

TEST (Halvor3DAAX, TheInstanceRunsAsAnAAXEffectAtTheHostsRateAndMode)
{
    for (const auto offline : { false, true })
    {
        // The offline flag goes in as the host's AudioSuite answer and must come out as the
        // effect's non-realtime state.
        Instance instance (mono, stereo, offline);
        ASSERT_EQ (instance.wrapper.EffectInit(), AAXResult::success);
        auto* effect = instance.effect();

        EXPECT_EQ (juce::String (effect->getWrapperTypeDescription (effect->wrapperType)), "AAX");
        EXPECT_EQ (effect->getRouting().getForm(), RoutingMatrix::Form::aax);
        EXPECT_EQ (effect->getSampleRate(), 48000.0);
        EXPECT_EQ (effect->isNonRealtime(), offline);
        EXPECT_EQ (effect->getProgramFileTag(), fourCharCode ("TrH3")) << "chunks move between the forms";

        // A second initialisation makes nothing new.
        instance.host.rate = 96000.0;
        // The second call still has work to do: the same object must take up the host's new rate.
        EXPECT_EQ (instance.wrapper.EffectInit(), AAXResult::success);
        EXPECT_EQ (instance.effect(), effect);
        EXPECT_EQ (effect->getSampleRate(), 96000.0);
    }
}

TEST (Halvor3DAAX, EachMainBusPairHasItsIdentifier)
{
    // The order matters: index o picks both an output set here and the letters in the same column
    // of each row below.
    const Set outputs[] = { Set::stereo(), Set::quadraphonic(), Set::create5point0(), Set::create5point1(), Set::create7point0(), Set::create7point1SDDS(), Set::create7point1() };

    struct Row
    {
        Set input;
        const char* pairs[7]; // by output as above; null: the base identifier
    };

    // A row written as {} leaves all seven pointers null, so the base identifier is expected for
    // each output.
    const Row rows[] = {
        { Set::mono(), { "MS", "M4", "M5", "M6", "M7", "M8", "M9" } },
        { Set::stereo(), { "pS", "p4", "p5", "p6", "p7", "p8", "p9" } },
        { Set::quadraphonic(), { nullptr, "44", "45", "46", nullptr, "48", "49" } },
        { Set::discreteChannels (4), { nullptr, "44", "45", "46", nullptr, "48", "49" } }, // by its count
        { Set::create5point0(), { nullptr, nullptr, "55", "56", nullptr, "58", "59" } },
        { Set::create5point1(), { nullptr, nullptr, nullptr, "66", nullptr, "68", "69" } },
        { Set::create7point1SDDS(), { "82", nullptr, nullptr, "85", nullptr, "88", "89" } },
        { Set::discreteChannels (6), {} },
        { Set::create7point1(), {} },
        { Set::create7point0(), {} },
        { Set::createLCR(), {} },
    };

    const Halvor3D effect (2, 2);

    for (const auto& row : rows)
    {
        for (int o = 0; o < 7; ++o)
        {
            for (const auto offline : { false, true })
            {
                const auto* pair = row.pairs[o];
                // The qualified name calls the base class's version directly, past the override
                // under test. Mono to quadraphonic has "M4" and so expects "ZHM4"; quadraphonic to
                // stereo has null and expects whatever the base returns.
                const auto expected = pair != nullptr ? id ({ pair[0], pair[1], 0 }, offline)
                                                      : effect.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (row.input, outputs[o], offline);
                EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (row.input, outputs[o], offline), expected)
                    << row.input.getDescription() << " to " << outputs[o].getDescription() << (offline ? ", offline" : "");
            }
        }
    }

    // Outside the table's outputs: the base identifier.
    EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), false),
               effect.juce::AudioProcessor::getAAXPluginIDForMainBusConfig (Set::mono(), Set::mono(), false));
}

TEST (Halvor3DAAX, TheDescriptionListsEveryPairTheBusesAccept)
{
    const auto configurations = describeChannelConfigurations();

    // Every offered set is accepted on both sides: nine by nine, each once.
    std::set<std::pair<AAXStemFormat, AAXStemFormat>> pairs;

    for (const auto& c : configurations)
    {
        // The set drops duplicates, so a size equal to the list's own shows that no pair is listed
        // twice.
        pairs.insert ({ c.inputStem, c.outputStem });
        EXPECT_EQ (aaxStemChannelSet (c.inputStem).size(), c.numInputChannels);
        EXPECT_EQ (aaxStemChannelSet (c.outputStem).size(), c.numOutputChannels);
    }

    EXPECT_EQ (configurations.size(), 81u);
    EXPECT_EQ (pairs.size(), 81u);

    // A pair that is not in the list gives a value-initialised configuration.
    auto find = [&] (AAXStemFormat in, AAXStemFormat out)
    {
        for (const auto& c : configurations)
            if (c.inputStem == in && c.outputStem == out)
                return c;

        return AAXChannelConfiguration {};
    };

    EXPECT_EQ (find (mono, stereo).pluginID, fourCharCode ("ZHMS"));
    EXPECT_EQ (find (mono, stereo).audioSuiteID, fourCharCode ("ZhMS"));
    EXPECT_EQ (find (surround71FrontCentres, surround71FrontCentres).pluginID, fourCharCode ("ZH88"));
    EXPECT_EQ (find (surround71FrontCentres, surround71).audioSuiteID, fourCharCode ("Zh89"));
    EXPECT_EQ (find (stereo, surround71FrontCentres).pluginID, fourCharCode ("ZHp8"));
}

//==============================================================================
// A mono source placed at each speaker in turn, with no spread: only that
// speaker sounds, and it must reach the host channel of its own kind.
TEST (Halvor3DAAX, EachSpeakerReachesItsHostChannel)
{
    struct Case
    {
        const char* what;
        AAXStemFormat output;
        int layoutSpeakers;
        // Indexed by speaker, holding a host channel. With five speakers on 5.1, speaker 4
        // (Center) maps to channel 2, and channel 3 (LFE) appears nowhere, so it has to stay
        // silent throughout.
        std::vector<int> hostOfSpeaker;
    };

    const Case cases[] = {
        // "5 Channels": Left, Right, Left Surround, Right Surround, Center;
        // the host's 5.1 is L R C LFE Ls Rs.
        { "5 speakers on 5.1", surround, 5, { 0, 1, 4, 5, 2 } },
        // Eight speakers take the bus in its surround order: L Lc C Rc R Ls
        // Rs LFE, and L C R Lss Rss Lrs Rrs LFE.
        { "7.1 with front centres", surround71FrontCentres, 8, { 0, 6, 2, 7, 1, 4, 5, 3 } },
        { "7.1", surround71, 8, { 0, 2, 1, 4, 5, 6, 7, 3 } },
        { "8 discrete", discrete8, 8, { 0, 1, 2, 3, 4, 5, 6, 7 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Instance instance (mono, c.output);
        ASSERT_EQ (instance.wrapper.EffectInit(), AAXResult::success);
        auto& effect = *instance.effect();

        auto& layouts = effect.getLayouts();
        layouts.makeDefaultLayout (5, c.layoutSpeakers);
        effect.setParameterValue (H::speakersSetIndex, stepIndexToValue (5, 32));
        // The loops below index the speakers up to this count.
        ASSERT_EQ (layouts.currentLayout.getCount(), c.layoutSpeakers);

        // The one source on the player's point, whatever set of sources the
        // program holds.
        effect.setParameterValue (H::sourcesSetIndex, stepIndexToValue (layouts.findBestLayout (1), 32));
        effect.setParameterValue (H::spreadIndex, 0.0f);
        effect.setParameterValue (H::followingTimeIndex, 0.0f);
        effect.setParameterValue (H::editModeIndex, 1.0f);

        // Sized by the bus, not the layout: 5.1 has six channels for five speakers.
        const auto channels = effect.getTotalNumOutputChannels();
        juce::AudioBuffer<float> buffer (channels, 512);
        juce::MidiBuffer midi;

        for (int speaker = 0; speaker < c.layoutSpeakers; ++speaker)
        {
            const auto& s = layouts.currentLayout.speakers[(size_t) speaker];
            effect.setParameterValue (H::sourceXIndex, s.x);
            effect.setParameterValue (H::sourceYIndex, s.y);
            effect.setParameterValue (H::sourceZIndex, s.z);

            // Processing is in place, so each block's output overwrites the input. The buffer is
            // therefore cleared and channel 0 filled with the constant again before every block.
            auto render = [&] (int blocks)
            {
                for (int b = 0; b < blocks; ++b)
                {
                    buffer.clear();
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (0), 1.0f, 512);
                    effect.processBlock (buffer, midi);

                    // A pass of the effect's own thread may be under way
                    // with the points before the move: this one follows it.
                    if (b == 0)
                        while (! effect.computeAmplitudesOnce())
                            std::this_thread::yield();
                }
            };

            // 60 blocks of 512 frames are 30720 samples, 0.64 s at 48 kHz. By then the sound left
            // from the previous speaker's position must have fallen below the silence limit used
            // further down.
            render (60);

            // The source stands nearer this speaker than any other.
            const auto p = effect.getEngine().getSources().points[0];
            // Measured from the point the engine holds, not from the parameters just set, so it
            // checks where the source really ended up.
            auto distance = [&] (int k)
            {
                const auto& o = layouts.currentLayout.speakers[(size_t) k];
                return std::hypot (o.x - p.x, o.y - p.y, o.z - p.z);
            };

            // A tie fails too: with two speakers equally near, a single sounding channel could not
            // be expected.
            for (int k = 0; k < c.layoutSpeakers; ++k)
                ASSERT_TRUE (k == speaker || distance (k) > distance (speaker)) << speaker << " " << k;

            // The rendering itself does not allocate.
            {
                // The inner braces limit the count to the one block rendered within them; the
                // buffers were allocated earlier. That block is also the one whose levels are read
                // below.
                const ScopedAllocationCounter allocations;
                render (1);
                EXPECT_EQ (allocations.getCount(), 0);
            }

            for (int h = 0; h < channels; ++h)
            {
                // Channel 0 went in at 1.0, so for a speaker mapped elsewhere this also shows that
                // the input does not remain in the output.
                const auto level = buffer.getMagnitude (h, 0, 512);

                // The limits lie a factor of 500 apart, about 54 dB, so a level between them fails
                // on either branch.
                if (h == c.hostOfSpeaker[(size_t) speaker])
                    EXPECT_GT (level, 0.05f) << "speaker " << speaker << " on host channel " << h;
                else
                    EXPECT_LT (level, 1.0e-4f) << "speaker " << speaker << " on host channel " << h;
            }
        }
    }
}
