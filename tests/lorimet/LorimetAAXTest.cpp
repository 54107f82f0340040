#include <gtest/gtest.h>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "Lorimet.h"
#include "LorimetMono.h"
#include "state/FourCharCode.h"

using namespace FakeStems;

namespace
{
const auto monoLayout = juce::AudioProcessor::BusesLayout { { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } };
} // namespace

TEST (LorimetAAX, TheInputStemChoosesTheClassAndTheLayoutDecidesTheResult)
{
    struct Case
    {
        std::optional<AAXStemFormat> input, output;
        bool mono;
        int32_t result;
    };

    const Case cases[] = {
        { mono, mono, true, AAXResult::success },
        { stereo, stereo, false, AAXResult::success },
        { mono, stereo, true, AAXResult::errorUnimplemented },
        { stereo, mono, false, AAXResult::errorUnimplemented },
        { std::nullopt, stereo, false, AAXResult::errorUnimplemented }, // unanswered: no channels
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "stems " << aaxStemChannelCount (c.input.value_or (0)) << " to " << aaxStemChannelCount (c.output.value_or (0)));
        FakeAAXController host;
        host.input = c.input;
        host.output = c.output;
        host.rate = 96000.0;
        host.audioSuite = false;

        AAXWrapperProcessor wrapper (host);
        EXPECT_EQ (wrapper.getEffect(), nullptr) << "nothing before the host initialises the instance";
        EXPECT_EQ (wrapper.EffectInit(), c.result);

        auto* effect = dynamic_cast<MyEffect*> (wrapper.getEffect());
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (dynamic_cast<LorimetMono*> (effect) != nullptr, c.mono);
        EXPECT_EQ (dynamic_cast<Lorimet*> (effect) != nullptr, ! c.mono);
        EXPECT_EQ (effect->getWrapperTypeName(), "AAX");
        EXPECT_EQ (effect->getPluginCode(), fourCharCode ("LoRa"));
        EXPECT_EQ (wrapper.isEffectPrepared(), c.result == AAXResult::success);

        if (! c.mono)
        {
            EXPECT_FALSE (effect->checkBusesLayoutSupported (monoLayout)) << "the instances of stereo stems refuse mono";
        }

        if (c.result != AAXResult::success)
            continue;

        EXPECT_EQ (effect->getEffectSampleRate(), 96000.0);
        EXPECT_EQ (wrapper.getRegisteredParameters().size(), (size_t) (c.mono ? (int) LorimetMono::numParameters : (int) Lorimet::numParameters));

        // Initialised again with the same stems: the same effect, prepared again.
        EXPECT_EQ (wrapper.EffectInit(), AAXResult::success);
        EXPECT_EQ (wrapper.getEffect(), effect);
    }
}

TEST (LorimetAAX, AnInstanceKeepsItsClassWhenTheStemsChange)
{
    FakeAAXController host;
    host.input = mono;
    host.output = mono;
    host.rate = 44100.0;

    AAXWrapperProcessor wrapper (host);
    ASSERT_EQ (wrapper.EffectInit(), AAXResult::success);
    auto* first = wrapper.getEffect();

    host.input = stereo;
    host.output = stereo;
    EXPECT_EQ (wrapper.EffectInit(), AAXResult::errorUnimplemented) << "a one-channel effect refuses stereo";
    EXPECT_EQ (wrapper.getEffect(), first);
    EXPECT_NE (dynamic_cast<LorimetMono*> (wrapper.getEffect()), nullptr);
}

TEST (LorimetAAX, TheDescriptionOffersMonoAndStereoWithTheirIdentifiers)
{
    std::unique_ptr<juce::AudioProcessor> describing (createPluginFilter());
    EXPECT_TRUE (describing->checkBusesLayoutSupported (monoLayout)) << "the describing instance accepts mono";

    const auto configurations = describeChannelConfigurations();
    ASSERT_EQ (configurations.size(), 2u);

    EXPECT_EQ (configurations[0].numInputChannels, 1);
    EXPECT_EQ (configurations[0].numOutputChannels, 1);
    EXPECT_EQ (configurations[0].pluginID, fourCharCode ("lm M"));
    EXPECT_EQ (configurations[0].audioSuiteID, fourCharCode ("lmAM"));

    EXPECT_EQ (configurations[1].numInputChannels, 2);
    EXPECT_EQ (configurations[1].numOutputChannels, 2);
    EXPECT_EQ (configurations[1].pluginID, fourCharCode ("lm S"));
    EXPECT_EQ (configurations[1].audioSuiteID, fourCharCode ("lmAS"));
}
