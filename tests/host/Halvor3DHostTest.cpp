#include <gtest/gtest.h>

#include <cmath>

#include "HostedTable.h"

namespace
{
using Set = juce::AudioChannelSet;
using Halvor3DHostTest = HostedBundleTest;

float peakOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    return buffer.getMagnitude (channel, 0, buffer.getNumSamples());
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (! std::isfinite (buffer.getSample (c, n)))
                return false;

    return true;
}
} // namespace

TEST_F (Halvor3DHostTest, TheBundleDescribesTheProduct)
{
    EXPECT_EQ (bundle.getDescription().name, "Trevant Halvors3D");
    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());
    EXPECT_EQ (plugin->getName(), "Trevant Halvors3D");
    EXPECT_GE (plugin->getParameters().size(), 65);
    EXPECT_FALSE (plugin->hasEditor());
}

// Stereo to stereo: the speakers of the layout chosen for the
// outputs sounds, and the output is finite.
TEST_F (Halvor3DHostTest, RendersStereoToStereo)
{
    const struct
    {
        Set output;
        int channels;
    } cases[] = { { Set::stereo(), 2 } };

    for (const auto& c : cases)
    {
        auto plugin = load (48000.0, 512);
        ASSERT_TRUE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::stereo() }, { c.output }))) << c.channels;
        plugin.render (48000); // the amplitude thread's first tables and the fade-in
        const auto out = plugin.render (8192, { sine (440.0, 48000.0) });
        ASSERT_EQ (out.getNumChannels(), c.channels);
        EXPECT_TRUE (allFinite (out));

        auto sounding = 0;

        for (int ch = 0; ch < c.channels; ++ch)
            sounding += peakOf (out, ch) > 1.0e-4f ? 1 : 0;

        EXPECT_GE (sounding, 2) << c.channels << " outputs";
    }
}
