/*
 * Tests the AAX wrapper against a fake host controller and an effect that records its construction
 * and preparation. The factory hooks at file level stand in for a plug-in's own, so each effect
 * the wrapper makes can be inspected afterwards. A test sets the fake's stem formats, rate and
 * AudioSuite flag, calls EffectInit and compares its result with the state of the wrapper and
 * effect. The last two tests need no wrapper: they check the channel configurations described and
 * the mapping from stem formats to JUCE channel sets.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"

namespace
{
using FakeController = FakeAAXController;
using namespace FakeStems;

/** An effect that remembers how it was made and prepared; it accepts the
    same channel count in and out, mono or stereo. */
struct RecordingEffect : juce::AudioProcessor
{
    // The requested counts are only recorded. The buses start as stereo whatever was asked for, so
    // a mono layout has to be applied to the effect after it is made.
    RecordingEffect (int in, int out)
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                    .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
          requestedInputs (in),
          requestedOutputs (out)
    {
        for (int i = 0; i < 3; ++i)
            addParameter (new juce::AudioParameterFloat (juce::ParameterID (juce::String (i), 1), "p" + juce::String (i), 0.0f, 1.0f, 0.0f));
    }

    bool isBusesLayoutSupported (const BusesLayout& layout) const override
    {
        // Input and output must be the same set, of one or two channels. Mono to stereo and 5.1
        // are therefore refused, and so is a disabled input, even when the output is disabled as
        // well.
        const auto& in = layout.getMainInputChannelSet();
        return ! in.isDisabled() && in.size() <= 2 && in == layout.getMainOutputChannelSet();
    }

    void prepareToPlay (double rate, int) override
    {
        ++prepares;
        preparedRate = rate;
    }

    void releaseResources() override { ++releases; }
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    int32_t getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& in, const juce::AudioChannelSet&, bool audioSuite) const override
    {
        // The ID tells which layout and mode it was asked for: stereo gives 2, or 102 for
        // AudioSuite.
        return (audioSuite ? 100 : 0) + in.size();
    }

    const juce::String getName() const override { return "recording"; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    const int requestedInputs, requestedOutputs;
    int prepares = 0, releases = 0;
    double preparedRate = 0.0;
};

// These are globals because the factory hooks are free functions and cannot reach the fixture.
int creations = 0;
bool creationFails = false;

RecordingEffect& effectOf (const AAXWrapperProcessor& wrapper)
{
    // The result is dereferenced unchecked, so a test must first know that the wrapper has an
    // effect.
    return *dynamic_cast<RecordingEffect*> (wrapper.getEffect());
}
} // namespace

// The hooks of this test's deliverable.
juce::AudioProcessor* createPluginFilterForChannels (int in, int out)
{
    // Counted before the failure switch is looked at, so failed attempts are included.
    ++creations;
    return creationFails ? nullptr : new RecordingEffect (in, out);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new RecordingEffect (2, 2);
}

class AAXWrapperProcessorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The globals outlive each test's fixture, so they are reset here to keep the tests
        // independent of their order.
        creations = 0;
        creationFails = false;
        host.rate = 48000.0;
        host.audioSuite = false;
    }

    FakeController host;
};

TEST_F (AAXWrapperProcessorTest, TheFirstInitialisationCreatesTheEffectFromTheStemChannelCounts)
{
    struct Case
    {
        std::optional<AAXStemFormat> input, output;
        int expectedInputs, expectedOutputs;
        int32_t expectedResult;
    };

    const Case cases[] = {
        { mono, mono, 1, 1, AAXResult::success },
        { stereo, stereo, 2, 2, AAXResult::success },
        { mono, stereo, 1, 2, AAXResult::errorUnimplemented }, // a layout the effect refuses
        { surround, surround, 6, 6, AAXResult::errorUnimplemented },
        { std::nullopt, std::nullopt, 0, 0, AAXResult::errorUnimplemented }, // unanswered: no stem
        { aaxStemFormatNone, stereo, 0, 2, AAXResult::errorUnimplemented },
    };

    for (const auto& c : cases)
    {
        host.input = c.input;
        host.output = c.output;
        // Each case needs a new wrapper, as a wrapper keeps the effect from its first successful
        // creation.
        AAXWrapperProcessor wrapper (host);
        EXPECT_EQ (wrapper.getEffect(), nullptr);

        EXPECT_EQ (wrapper.EffectInit(), c.expectedResult);
        // A refused layout still leaves an effect behind, made but not prepared; only the result
        // code and isEffectPrepared tell the two outcomes apart.
        ASSERT_NE (wrapper.getEffect(), nullptr);
        EXPECT_EQ (effectOf (wrapper).requestedInputs, c.expectedInputs);
        EXPECT_EQ (effectOf (wrapper).requestedOutputs, c.expectedOutputs);
        EXPECT_EQ (wrapper.isEffectPrepared(), c.expectedResult == AAXResult::success);
    }
}

TEST_F (AAXWrapperProcessorTest, TheEffectIsMadeAsAnAAXProcessorWithTheWrapperAsItsPlayHead)
{
    host.input = host.output = stereo;
    host.audioSuite = true;
    AAXWrapperProcessor wrapper (host);
    ASSERT_EQ (wrapper.EffectInit(), AAXResult::success);

    auto& effect = effectOf (wrapper);
    EXPECT_EQ (effect.wrapperType, juce::AudioProcessor::wrapperType_AAX);
    // The effect keeps the AAX type it was constructed with, while the process-wide type must be
    // back to undefined once initialisation is over.
    EXPECT_EQ (juce::PluginHostType::getPluginLoadedAs(), juce::AudioProcessor::wrapperType_Undefined);
    EXPECT_EQ (effect.getPlayHead(), &wrapper);
    // Follows from the AudioSuite flag set on the host above.
    EXPECT_TRUE (effect.isNonRealtime());
    EXPECT_EQ (effect.preparedRate, 48000.0);
    EXPECT_EQ (effect.getSampleRate(), 48000.0);
    EXPECT_EQ (wrapper.getRegisteredParameters(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (wrapper.getInputChannelMap(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ (wrapper.getOutputChannelMap(), (std::vector<int> { 0, 1 }));
}

TEST_F (AAXWrapperProcessorTest, LaterInitialisationsKeepTheEffectAndOnlyPrepareItAgain)
{
    host.input = host.output = mono;
    AAXWrapperProcessor wrapper (host);
    ASSERT_EQ (wrapper.EffectInit(), AAXResult::success);
    auto* first = wrapper.getEffect();

    // The wrapper works on this same host object, so a change made here is what the next
    // EffectInit finds.
    host.rate = 96000.0;
    EXPECT_EQ (wrapper.EffectInit(), AAXResult::success);
    EXPECT_EQ (wrapper.getEffect(), first);
    EXPECT_EQ (creations, 1);
    EXPECT_EQ (effectOf (wrapper).preparedRate, 96000.0);

    // A refused layout releases the prepared effect, which stays in place.
    host.output = stereo;
    EXPECT_EQ (wrapper.EffectInit(), AAXResult::errorUnimplemented);
    EXPECT_EQ (wrapper.getEffect(), first);
    EXPECT_FALSE (wrapper.isEffectPrepared());
    // One release over the whole sequence: preparing again at 96000 must not have released the
    // effect, only the refusal did.
    EXPECT_EQ (effectOf (wrapper).releases, 1);

    // Stereo stems now: the class chosen first stays, prepared for them.
    host.input = stereo;
    EXPECT_EQ (wrapper.EffectInit(), AAXResult::success);
    EXPECT_EQ (creations, 1);
    // Still the count from the first, mono initialisation, although the same instance now runs
    // with two input channels. The requested count and the current layout may differ from here on.
    EXPECT_EQ (effectOf (wrapper).requestedInputs, 1);
    EXPECT_EQ (effectOf (wrapper).getTotalNumInputChannels(), 2);
}

TEST_F (AAXWrapperProcessorTest, AnEffectThatCannotBeMadeIsNeverReportedAsSuccess)
{
    host.input = host.output = stereo;
    creationFails = true;
    AAXWrapperProcessor wrapper (host);

    EXPECT_EQ (wrapper.EffectInit(), AAXResult::errorUnimplemented);
    EXPECT_EQ (wrapper.getEffect(), nullptr);
    // The process-wide type has to be reset on the failure path too, or whatever is created next
    // would take itself for an AAX plug-in.
    EXPECT_EQ (juce::PluginHostType::getPluginLoadedAs(), juce::AudioProcessor::wrapperType_Undefined);

    // The next initialisation tries again.
    creationFails = false;
    EXPECT_EQ (wrapper.EffectInit(), AAXResult::success);
    // The failed attempt and the successful one.
    EXPECT_EQ (creations, 2);
}

TEST_F (AAXWrapperProcessorTest, TheDescriptionOffersTheConfigurationsTheDescribingInstanceAccepts)
{
    const auto configurations = describeChannelConfigurations();
    // Stops the test here on a wrong size, since the lines below index both entries. Two are
    // expected because the effect accepts only mono to mono and stereo to stereo.
    ASSERT_EQ (configurations.size(), 2u);

    EXPECT_EQ (configurations[0].numInputChannels, 1);
    EXPECT_EQ (configurations[0].numOutputChannels, 1);
    EXPECT_EQ (configurations[0].pluginID, 1);
    // The effect's own numbering, 100 + 1 input channel; the stereo entry gives 100 + 2 in the
    // same way.
    EXPECT_EQ (configurations[0].audioSuiteID, 101);

    EXPECT_EQ (configurations[1].numInputChannels, 2);
    EXPECT_EQ (configurations[1].numOutputChannels, 2);
    EXPECT_EQ (configurations[1].pluginID, 2);
    EXPECT_EQ (configurations[1].audioSuiteID, 102);
}

TEST (AAXStemFormats, TheLayoutNumberNamesTheSetWhenItsChannelsMatch)
{
    using Set = juce::AudioChannelSet;
    namespace L = AAXStemLayout;

    // A format pairs a layout number with a channel count, and the layout is believed only if the
    // count fits it: 5.1 with 8 channels becomes 8 discrete ones. Going by the count, 1 and 2 give
    // mono and stereo, while 3 and 8 give discrete sets.
    const std::pair<AAXStemFormat, Set> cases[] = {
        { mono, Set::mono() },
        { stereo, Set::stereo() },
        { aaxStemFormat (L::lcr, 3), Set::createLCR() },
        { quad, Set::quadraphonic() },
        { surround50, Set::create5point0() },
        { surround, Set::create5point1() },
        { surround70, Set::create7point0() },
        { surround71, Set::create7point1() },
        { surround71FrontCentres, Set::create7point1SDDS() },
        // No layout, an unknown one or one of another size: by the count.
        { discrete8, Set::discreteChannels (8) },
        { aaxStemFormat (L::surround51, 8), Set::discreteChannels (8) },
        { aaxStemFormat (L::stereo, 1), Set::mono() },
        { aaxStemFormat (200, 2), Set::stereo() },
        { aaxStemFormat (0, 3), Set::discreteChannels (3) },
        { aaxStemFormatNone, Set::disabled() },
    };

    for (const auto& [format, set] : cases)
        EXPECT_EQ (aaxStemChannelSet (format), set) << std::hex << format << ": " << aaxStemChannelSet (format).getDescription();

    EXPECT_EQ (aaxStemChannelCount (aaxStemFormatNone), 0);
    // The value for no stem is not zero, so a format must be compared with the constant rather
    // than tested for 0.
    EXPECT_EQ (aaxStemFormatNone, 0xff9c0000u);
}
