/*
 * Checks how the AAX build presents the effect: a class chosen by the input stem, and a
 * description listing a mono and a stereo configuration, each with its own pair of identifiers.
 */
#include <gtest/gtest.h>

#include "AAXStemCases.h"
#include "Lorimet.h"
#include "LorimetMono.h"
#include "state/FourCharCode.h"

namespace
{
const auto monoLayout = juce::AudioProcessor::BusesLayout { { juce::AudioChannelSet::mono() }, { juce::AudioChannelSet::mono() } };
} // namespace

TEST (LorimetAAX, TheInputStemChoosesTheClassAndTheLayoutDecidesTheResult)
{
    // The callback ignores its flag and expects the one plug-in code from whichever class it is
    // handed. The cast is to a reference, so an object that is no MyEffect throws instead of
    // giving null.
    expectTheInputStemToChooseTheClass<LorimetMono, Lorimet> ([] (juce::AudioProcessor& effect, bool)
                                                              { EXPECT_EQ (dynamic_cast<MyEffect&> (effect).getPluginCode(), fourCharCode ("LoRa")); });
}

TEST (LorimetAAX, TheDescriptionOffersMonoAndStereoWithTheirIdentifiers)
{
    std::unique_ptr<juce::AudioProcessor> describing (createPluginFilter());
    EXPECT_TRUE (describing->checkBusesLayoutSupported (monoLayout)) << "the describing instance accepts mono";

    const auto configurations = describeChannelConfigurations();
    // An ASSERT, since the lines below index entries 0 and 1 and would read past the end of a
    // shorter list.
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
