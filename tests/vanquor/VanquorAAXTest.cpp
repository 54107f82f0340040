/*
 * Checks which channel layouts the AAX layer accepts, the name the effect reports, and the
 * identifiers listed for the mono and stereo configurations.
 */
#include <gtest/gtest.h>

#include "AAXStemCases.h"
#include "Vanquor.h"

TEST (VanquorAAX, TheLayerMakesAVanquorForMonoAndStereoStemsAndRefusesTheRest)
{
    // The latency of N 2048 at the layer's blocks of 1024.
    expectMonoAndStereoStemsOnly<Vanquor> (2048, Vanquor::numParameters);
    EXPECT_EQ (Vanquor().getName(), "Trevant Tools Vanquor AAX");
}

TEST (VanquorAAX, TheDeliverableOffersMonoAndStereoWithTheirIdentifiers)
{
    const auto configurations = describeChannelConfigurations();
    // Asserted rather than expected, because the indexing below would read past the end of a
    // shorter list.
    ASSERT_EQ (configurations.size(), 2u);

    EXPECT_EQ (configurations[0].numInputChannels, 1);
    EXPECT_EQ (configurations[0].numOutputChannels, 1);
    // The space counts as one of the four characters, so it must stay.
    EXPECT_EQ (configurations[0].pluginID, fourCharCode ("vq M"));
    EXPECT_EQ (configurations[0].audioSuiteID, fourCharCode ("vqAm"));

    EXPECT_EQ (configurations[1].numInputChannels, 2);
    EXPECT_EQ (configurations[1].numOutputChannels, 2);
    EXPECT_EQ (configurations[1].pluginID, fourCharCode ("vq S"));
    EXPECT_EQ (configurations[1].audioSuiteID, fourCharCode ("vqAs"));
}
