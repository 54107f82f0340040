#include <gtest/gtest.h>

#include <optional>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "Sefrin.h"
#include "SefrinMono.h"
#include "state/FourCharCode.h"

using namespace FakeStems;

namespace
{
using Layout = juce::AudioProcessor::BusesLayout;
using Set = juce::AudioChannelSet;

const Layout monoLayout { { Set::mono() }, { Set::mono() } };
const Layout stereoLayout { { Set::stereo() }, { Set::stereo() } };

// A stem of no channels whose layout word is -100, as hosts give for none.
constexpr AAXStemFormat noChannels = 0xff9c0000u;
} // namespace

TEST (SefrinAAX, TheInputStemAloneChoosesTheClass)
{
    struct Case
    {
        const char* name;
        std::optional<AAXStemFormat> input, output;
        bool mono;
        int32_t result;
    };

    const Case cases[] = {
        { "mono to mono", mono, mono, true, AAXResult::success },
        { "stereo to stereo", stereo, stereo, false, AAXResult::success },
        { "mono to stereo", mono, stereo, true, AAXResult::errorUnimplemented },
        { "stereo to mono", stereo, mono, false, AAXResult::errorUnimplemented },
        { "no input channels", noChannels, stereo, false, AAXResult::errorUnimplemented },
        { "the none stem", aaxStemFormatNone, aaxStemFormatNone, false, AAXResult::errorUnimplemented },
        { "unanswered", std::nullopt, stereo, false, AAXResult::errorUnimplemented },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FakeAAXController host;
        host.input = c.input;
        host.output = c.output;
        host.rate = 48000.0;
        host.audioSuite = false;

        AAXWrapperProcessor wrapper (host);
        EXPECT_EQ (wrapper.getEffect(), nullptr) << "nothing before the host initialises the instance";
        EXPECT_EQ (wrapper.EffectInit(), c.result);

        auto* effect = dynamic_cast<MyEffect*> (wrapper.getEffect());
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (dynamic_cast<SefrinMono*> (effect) != nullptr, c.mono);
        EXPECT_EQ (dynamic_cast<Sefrin*> (effect) != nullptr, ! c.mono);
        EXPECT_EQ (effect->getWrapperTypeName(), "AAX");
        EXPECT_EQ (effect->getName(), "Trevant Sefrinize");
        EXPECT_EQ (wrapper.isEffectPrepared(), c.result == AAXResult::success);

        // The two-channel instances refuse mono; the one-channel ones take it.
        EXPECT_EQ (effect->checkBusesLayoutSupported (monoLayout), c.mono);
        EXPECT_EQ (effect->checkBusesLayoutSupported (stereoLayout), ! c.mono);

        if (c.result != AAXResult::success)
            continue;

        EXPECT_EQ (effect->getEffectSampleRate(), 48000.0);
        EXPECT_EQ (wrapper.getRegisteredParameters().size(), (size_t) (c.mono ? (int) SefrinMono::numParameters : (int) Sefrin::numParameters));

        // Initialised again: the same effect, prepared again, nothing new.
        EXPECT_EQ (wrapper.EffectInit(), AAXResult::success);
        EXPECT_EQ (wrapper.getEffect(), effect);
    }
}

TEST (SefrinAAX, AnInstanceKeepsItsClassWhenTheStemsChange)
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
    EXPECT_EQ (wrapper.EffectInit(), AAXResult::errorUnimplemented) << "the one-channel effect refuses stereo";
    EXPECT_EQ (wrapper.getEffect(), first);
    EXPECT_NE (dynamic_cast<SefrinMono*> (wrapper.getEffect()), nullptr);
}

TEST (SefrinAAX, TheDescriptionOffersMonoToMonoAndStereoToStereo)
{
    std::unique_ptr<juce::AudioProcessor> describing (createPluginFilter());
    EXPECT_NE (dynamic_cast<Sefrin*> (describing.get()), nullptr);

    const auto configurations = describeChannelConfigurations();
    ASSERT_EQ (configurations.size(), 2u);
    EXPECT_EQ (configurations[0].numInputChannels, 1);
    EXPECT_EQ (configurations[0].numOutputChannels, 1);
    EXPECT_EQ (configurations[1].numInputChannels, 2);
    EXPECT_EQ (configurations[1].numOutputChannels, 2);
    EXPECT_NE (configurations[0].pluginID, configurations[1].pluginID);
    EXPECT_NE (configurations[0].pluginID, configurations[0].audioSuiteID);
}
