/*
 * Checks the Ombrett effect behind the AAX layer, with a fake controller in place of the host. The
 * controller is given stem formats and a rate, the wrapper is built on it, and the result of
 * EffectInit tells whether the effect was prepared. The second test reads the channel
 * configurations on offer and their identifiers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AAXWrapperProcessor.h"
#include "FakeAAXController.h"
#include "OmbrettStereo.h"

using namespace FakeStems;

TEST (OmbrettAAX, TheLayerMakesTheEffectForMonoAndStereoStemsAndRefusesTheRest)
{
    struct Case
    {
        AAXStemFormat input, output;
        int32_t result;
        int channels;
    };

    const Case cases[] = {
        { mono, mono, AAXResult::success, 1 },
        { stereo, stereo, AAXResult::success, 2 },
        { mono, stereo, AAXResult::errorUnimplemented, 0 },
        { surround, surround, AAXResult::errorUnimplemented, 0 },
    };

    EXPECT_EQ (AAXResult::errorUnimplemented, -20009);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "stems " << aaxStemChannelCount (c.input) << " to " << aaxStemChannelCount (c.output));
        FakeAAXController host;
        host.input = c.input;
        host.output = c.output;
        host.rate = 48000.0;
        host.audioSuite = false;

        AAXWrapperProcessor wrapper (host);
        EXPECT_EQ (wrapper.EffectInit(), c.result);

        auto* effect = dynamic_cast<OmbrettStereo*> (wrapper.getEffect());
        // The effect must exist for refused stems too: a refusal leaves it unprepared but does not
        // take it away.
        ASSERT_NE (effect, nullptr);
        EXPECT_EQ (wrapper.isEffectPrepared(), c.result == AAXResult::success);

        // The checks below need a prepared effect, so refused rows stop here and their channel
        // count of 0 is not compared.
        if (c.result != AAXResult::success)
            continue;

        // Prepared for the stems at the host's rate, N 16384 at the layer's blocks.
        EXPECT_EQ (effect->getTotalNumInputChannels(), c.channels);
        EXPECT_EQ (effect->getEngine().getNumChannels(), c.channels);
        EXPECT_EQ (effect->getEffectSampleRate(), 48000.0);
        EXPECT_EQ (wrapper.getReportedLatency(), OmbrettEngine::latencyFor (16384, AAXWrapperProcessor::maximumBlockSize));
        EXPECT_EQ (wrapper.getRegisteredParameters().size(), (size_t) OmbrettStereo::numParameters);
        EXPECT_EQ (effect->getName(), "Trevant Tools Ombrett AAX");
    }
}

TEST (OmbrettAAX, TheDeliverableOffersMonoAndStereoWithTheirIdentifiers)
{
    const auto configurations = describeChannelConfigurations();
    // Fatal, because the lines below index both entries. Their order counts: mono comes first,
    // with codes ending in M, then stereo, with codes ending in S.
    ASSERT_EQ (configurations.size(), 2u);

    EXPECT_EQ (configurations[0].numInputChannels, 1);
    EXPECT_EQ (configurations[0].numOutputChannels, 1);
    EXPECT_EQ (configurations[0].pluginID, fourCharCode ("TObM"));
    EXPECT_EQ (configurations[0].audioSuiteID, fourCharCode ("TOAM"));

    EXPECT_EQ (configurations[1].numInputChannels, 2);
    EXPECT_EQ (configurations[1].numOutputChannels, 2);
    EXPECT_EQ (configurations[1].pluginID, fourCharCode ("TObS"));
    EXPECT_EQ (configurations[1].audioSuiteID, fourCharCode ("TOAS"));
}
