/*
 * Checks what the plug-in tells an AAX host: which stems it accepts, and which four-character
 * identifier a layout gets with and without AudioSuite. The identifiers are read twice, first from
 * the effect by channel set, then from the list of channel configurations, and both sources must
 * give the same codes for mono and stereo.
 */
#include <gtest/gtest.h>

#include "AAXStemCases.h"
#include "Tindral.h"

TEST (TindralAAX, TheLayerMakesATindralForMonoAndStereoStemsAndRefusesTheRest)
{
    // N 2048, hi res, at the layer's blocks.
    expectMonoAndStereoStemsOnly<Tindral> (TindralEngine::latencyFor (2048, 8, AAXWrapperProcessor::maximumBlockSize), Tindral::numParameters);
}

TEST (TindralAAX, IdentifiersByInputChannelCount)
{
    const Tindral effect;

    struct Case
    {
        juce::AudioChannelSet input;
        bool audioSuite;
        int32_t id;
    };

    // 5.1 gets the same fallback code in both forms, while mono and stereo have a code of their
    // own for each.
    const Case cases[] = {
        { juce::AudioChannelSet::mono(), true, fourCharCode ("tdAm") },
        { juce::AudioChannelSet::stereo(), true, fourCharCode ("tdAs") },
        { juce::AudioChannelSet::mono(), false, fourCharCode ("tdsM") },
        { juce::AudioChannelSet::stereo(), false, fourCharCode ("tdsS") },
        { juce::AudioChannelSet::create5point1(), false, fourCharCode ("unkw") },
        { juce::AudioChannelSet::create5point1(), true, fourCharCode ("unkw") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (effect.getAAXPluginIDForMainBusConfig (c.input, c.input, c.audioSuite), c.id) << c.input.size() << (c.audioSuite ? " AudioSuite" : "");

    const auto configurations = describeChannelConfigurations();
    // An assertion, because the lines after it index both entries.
    ASSERT_EQ (configurations.size(), 2u);
    EXPECT_EQ (configurations[0].numInputChannels, 1);
    EXPECT_EQ (configurations[0].numOutputChannels, 1);
    EXPECT_EQ (configurations[0].pluginID, fourCharCode ("tdsM"));
    EXPECT_EQ (configurations[0].audioSuiteID, fourCharCode ("tdAm"));
    EXPECT_EQ (configurations[1].numInputChannels, 2);
    EXPECT_EQ (configurations[1].numOutputChannels, 2);
    EXPECT_EQ (configurations[1].pluginID, fourCharCode ("tdsS"));
    EXPECT_EQ (configurations[1].audioSuiteID, fourCharCode ("tdAs"));
}
