#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Halvor3D.h"
#include "HostedTable.h"
#include "values/ValueHelpers.h"

namespace
{
using Set = juce::AudioChannelSet;
using H = Halvor3D;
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

/** The host's state of the plug-in with the effect's own chunk in place of its own. */
juce::MemoryBlock withComponentState (const juce::MemoryBlock& hostState, const juce::MemoryBlock& chunk)
{
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (xml == nullptr || xml->getChildByName ("IComponent") == nullptr)
        return {};

    auto* component = xml->getChildByName ("IComponent");
    component->deleteAllTextElements();
    component->addTextElement (chunk.toBase64Encoding());

    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (*xml, state);
    return state;
}
} // namespace

TEST_F (Halvor3DHostTest, TheBundleDescribesTheProduct)
{
    EXPECT_EQ (bundle.getDescription().name, "Trevant Halvors3D");
    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());
    EXPECT_EQ (plugin->getName(), "Trevant Halvors3D");
    EXPECT_GE (plugin->getParameters().size(), 65);
    EXPECT_TRUE (plugin->hasEditor());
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

// A project's state, with trajectories, layouts and a routing of its own,
// read back into the bundle and shown at once.
TEST_F (Halvor3DHostTest, AProjectsTrajectoriesLayoutsAndRoutingComeBackAndShowAtOnce)
{
    auto plugin = loadPrepared (48000.0, 512);
    ASSERT_TRUE (plugin.isLoaded());
    EXPECT_EQ (plugin->getNumPrograms(), 5);
    EXPECT_EQ (plugin->getProgramName (0), "Init Halvor3D");

    // The project as an instance of the same channels saved it.
    Halvor3D saved (2, 2);
    saved.stopTimer();
    TrajectoryRecord five {};
    five.count = 5;

    for (int i = 0; i < 5; ++i)
        five.points[i] = { 0.2f * (float) i, 0.5f, 0.5f, 0.0f };

    saved.getTrajectories().setTrajectoryRecord (6, five);
    saved.getTrajectories().setTrajectoryName (6, "Five Points");
    saved.getLayouts().makeDefaultLayout (7, 2);
    saved.getLayouts().setLayoutName (7, "Wide Pair");
    saved.setParameterValue (H::trajAIndex, stepIndexToValue (6, 32));
    saved.setParameterValue (H::speakersSetIndex, stepIndexToValue (7, 32));
    saved.setParameterValue (H::distanceIndex, 0.3f);
    std::swap (saved.getRouting().outputMap[0], saved.getRouting().outputMap[1]);
    juce::MemoryBlock chunk;
    saved.getStateInformation (chunk);

    plugin.setState (withComponentState (plugin.getState(), chunk));

    // Read back at once, from the host's thread, as hosts do.
    auto* trajA = plugin->getParameters()[H::trajAIndex];
    auto* speakers = plugin->getParameters()[H::speakersSetIndex];
    EXPECT_FLOAT_EQ (plugin.getParameter (H::distanceIndex), 0.3f);
    EXPECT_FLOAT_EQ (trajA->getValue(), stepIndexToValue (6, 32));
    EXPECT_EQ (trajA->getCurrentValueAsText(), "Five Points");
    EXPECT_EQ (speakers->getCurrentValueAsText(), "Wide Pair");

    // The whole chunk, the routing among it, is what the project held, and
    // another instance takes it byte for byte.
    const auto stored = componentStateOf (plugin.getState());
    ASSERT_GE (stored.size(), chunk.getSize());
    EXPECT_EQ (std::memcmp (stored.data(), chunk.getData(), chunk.getSize()), 0);

    auto other = loadPrepared (48000.0, 512);
    ASSERT_TRUE (other.isLoaded());
    EXPECT_TRUE (plugin.stateRoundTrips (other));
    plugin.render (2048);
}
