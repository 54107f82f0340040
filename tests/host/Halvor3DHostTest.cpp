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

// Each output layout takes the speaker layout chosen for its count ("Front
// Stereo", "5 Channels", "Octophonic") and its speakers sound: rendered
// offline the blocks renew the gains themselves; in real time the amplitude
// thread does, every 30 ms of the wall clock, so those blocks come at the
// pace of the thread. Outputs beyond the layout's speakers stay silent.
TEST_F (Halvor3DHostTest, RendersStereoTo51And71)
{
    const struct
    {
        Set output;
        int speakers;
        bool offline;
    } cases[] = {
        { Set::stereo(), 2, false },
        { Set::stereo(), 2, true },
        { Set::create5point1(), 5, true },
        { Set::create5point1(), 5, false },
        { Set::create7point1(), 8, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.output.size()) + " outputs" + (c.offline ? ", offline" : ""));
        auto plugin = load (48000.0, 512);
        plugin->setNonRealtime (c.offline);
        ASSERT_TRUE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::stereo() }, { c.output })));

        // The first tables and the fade-in.
        for (int i = 0; i < (c.offline ? 1 : 10); ++i)
        {
            plugin.render (4800);

            if (! c.offline)
                juce::Thread::sleep (40);
        }

        const auto out = plugin.render (8192, { sine (440.0, 48000.0) });
        ASSERT_EQ (out.getNumChannels(), c.output.size());
        EXPECT_TRUE (allFinite (out));

        auto sounding = 0;

        for (int ch = 0; ch < c.speakers; ++ch)
            sounding += peakOf (out, ch) > 1.0e-4f ? 1 : 0;

        EXPECT_GE (sounding, 2);

        for (int ch = c.speakers; ch < c.output.size(); ++ch)
            EXPECT_EQ (peakOf (out, ch), 0.0f) << "output " << ch;
    }
}
