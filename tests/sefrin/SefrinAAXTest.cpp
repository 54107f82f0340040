/*
 * Checks that the input channels decide between the one-channel and the two-channel class, and
 * which channel layouts the plug-in describes.
 */
#include <gtest/gtest.h>

#include "AAXStemCases.h"
#include "Sefrin.h"
#include "SefrinMono.h"

TEST (SefrinAAX, TheInputStemAloneChoosesTheClass)
{
    expectTheInputStemToChooseTheClass<SefrinMono, Sefrin> ([] (juce::AudioProcessor& effect, bool)
                                                            { EXPECT_EQ (effect.getName(), "Trevant Sefrinize"); });
}

TEST (SefrinAAX, TheDescriptionOffersMonoToMonoAndStereoToStereo)
{
    // createPluginFilter hands over a raw pointer that the caller owns, hence the unique_ptr.
    std::unique_ptr<juce::AudioProcessor> describing (createPluginFilter());
    EXPECT_NE (dynamic_cast<Sefrin*> (describing.get()), nullptr);

    const auto configurations = describeChannelConfigurations();
    ASSERT_EQ (configurations.size(), 2u);
    EXPECT_EQ (configurations[0].numInputChannels, 1);
    EXPECT_EQ (configurations[0].numOutputChannels, 1);
    EXPECT_EQ (configurations[1].numInputChannels, 2);
    EXPECT_EQ (configurations[1].numOutputChannels, 2);
    // The IDs must differ, or a host could not tell the two layouts apart.
    EXPECT_NE (configurations[0].pluginID, configurations[1].pluginID);
    EXPECT_NE (configurations[0].pluginID, configurations[0].audioSuiteID);
}
