// The spatial filter bank's module of the 2.4 interface (FST), loaded
// through JUCE's hosting of that format the way a host loads it; its sound
// is compared with the effect's own in this process.

#include <gtest/gtest.h>

#include <functional>

#include "HalvorFilter.h"
#include "HostedPlugin.h"

namespace
{
using H = HalvorFilter;
using Set = juce::AudioChannelSet;
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

/** The effect in this process, made as the module's factory makes it, on
    the same buses and fed alike; its routing is the identity of the VST3
    form. */
juce::AudioBuffer<float> renderInProcess (const Set& outputs, int numFrames, const Signal& input)
{
    H effect (2, 2);
    effect.setBusesLayout (HostedPlugin::layout ({ Set::stereo() }, { outputs }));
    effect.setRateAndBufferSizeDetails (rate, blockSize);
    effect.prepareToPlay (rate, blockSize);

    const auto channels = outputs.size();
    juce::AudioBuffer<float> output (channels, numFrames), block (channels, blockSize);
    juce::MidiBuffer midi;

    for (int done = 0; done < numFrames; done += blockSize)
    {
        block.clear();

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (c, i, input (c, done + i));

        effect.processBlock (block, midi);

        for (int c = 0; c < channels; ++c)
            output.copyFrom (c, done, block, c, 0, blockSize);
    }

    return output;
}

float largestDifference (const juce::AudioBuffer<float>& a, int channelA, const juce::AudioBuffer<float>& b, int channelB)
{
    float worst = 0.0f;

    for (int i = 0; i < a.getNumSamples(); ++i)
        worst = juce::jmax (worst, std::abs (a.getSample (channelA, i) - b.getSample (channelB, i)));

    return worst;
}

/** Polls until the condition holds: the module runs its own message thread,
    which the test's message loop does not drive. */
bool waitFor (const std::function<bool()>& condition, int timeoutMilliseconds = 5000)
{
    for (const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds; juce::Time::getMillisecondCounter() < end;)
    {
        if (condition())
            return true;

        juce::Thread::sleep (5);
    }

    return condition();
}

class HalvorFilterVST2Host : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (bundle.isScanned()) << bundle.describe(); }

    HostedPlugin load()
    {
        juce::String error;
        auto plugin = bundle.load (rate, blockSize, &error);
        EXPECT_TRUE (plugin.isLoaded()) << error;
        return plugin;
    }

    HostedBundle bundle { TREVANT_VST2_BINARY, HostedBundle::Format::vst2 };
};
} // namespace

TEST_F (HalvorFilterVST2Host, TheScanFindsItByNameWithItsBusesAndRows)
{
    const auto& description = bundle.getDescription();
    // JUCE names a module's description after its file, which is the
    // deliverable's name; the plug-in's own name is the effect name it answers.
    EXPECT_EQ (juce::File (TREVANT_VST2_BINARY).getFileName(), "Trevant HalvorFilter.so");
    EXPECT_EQ (description.name, "Trevant HalvorFilter");
    EXPECT_EQ (description.descriptiveName, "Trevant HalvorFilter");
    EXPECT_EQ (description.manufacturerName, "Trevant");
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 6);

    auto plugin = load();
    ASSERT_TRUE (plugin.isLoaded());
    EXPECT_EQ (plugin->getName(), "Trevant HalvorFilter");
    ASSERT_EQ (plugin.getNumParameters(), (int) H::numParameters);
    EXPECT_EQ (plugin->getParameters()[H::centreIndex]->getName (64), "Center 1");

    HostedBundle missing ("/nonexistent/none.so", HostedBundle::Format::vst2);
    EXPECT_FALSE (missing.isScanned());
}

TEST_F (HalvorFilterVST2Host, RendersStereoIntoItsOutputsInTheVst2Order)
{
    // Host output h carries speaker order[h] of the effect, whose own
    // routing in this process is the identity; "5 Channels" leaves a
    // sixth output's speaker silent.
    struct Case
    {
        Set outputs;
        std::vector<int> order;
    };

    const Case cases[] = {
        { Set::create5point0(), { 0, 1, 4, 2, 3 } },
        { Set::create5point1(), { 0, 1, 4, 5, 2, 3 } },
    };

    const auto input = noise (7);
    constexpr int frames = 8 * 4096;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.outputs.getDescription());
        auto plugin = load();
        ASSERT_TRUE (plugin.prepare (rate, blockSize, HostedPlugin::layout ({ Set::stereo() }, { c.outputs })));
        const auto hosted = plugin.render (frames, { input });
        const auto own = renderInProcess (c.outputs, frames, input);
        ASSERT_EQ (hosted.getNumChannels(), (int) c.order.size());

        // The five speakers sound (the last one faintly: no band lies near
        // it), each differently, so that every place in the order is told
        // apart.
        for (int s = 0; s < 5; ++s)
        {
            EXPECT_GT (own.getRMSLevel (s, 0, frames), 1.0e-4f) << "speaker " << s;

            for (int t = 0; t < s; ++t)
                EXPECT_GT (largestDifference (own, s, own, t), 0.05f) << "speakers " << t << " and " << s;
        }

        for (int h = 0; h < (int) c.order.size(); ++h)
            EXPECT_LT (largestDifference (hosted, h, own, c.order[(size_t) h]), 1.0e-3f) << "host output " << h;
    }
}

TEST_F (HalvorFilterVST2Host, TheStateRoundTripsWithTheValuesSet)
{
    auto plugin = load(), other = load();
    ASSERT_TRUE (plugin.isLoaded() && other.isLoaded());
    plugin.prepare (rate, blockSize);
    other.prepare (rate, blockSize);

    const std::pair<int, float> edits[] = { { H::mixIndex, 0.25f }, { H::delayIndex + 1, 0.4f }, { H::muteIndex + 2, 0.0f }, { H::spreadIndex, 0.8f } };

    for (const auto& [index, value] : edits)
        plugin.setParameter (index, value);

    plugin.renderEmptyBlock();
    EXPECT_TRUE (plugin.stateRoundTrips (other));

    for (const auto& [index, value] : edits)
        EXPECT_NEAR (other.getParameter (index), value, 1.0e-6f) << index;
}

TEST_F (HalvorFilterVST2Host, TheLatencyFollowsTheHostsBlocksAndIsTheOneHeard)
{
    // Prepared for blocks of 2048 the frames run a whole frame late; blocks
    // of 512 then bring them to 4096 − 512, which is reported, and the dry
    // input (Mix 0) comes out at unity exactly that late.
    auto plugin = load();
    ASSERT_TRUE (plugin.prepare (rate, 2048, HostedPlugin::layout ({ Set::stereo() }, { Set::create5point1() })));
    EXPECT_TRUE (waitFor ([&]
                          { return plugin->getLatencySamples() == 4096; }))
        << plugin->getLatencySamples();

    plugin.setParameter (H::mixIndex, 0.0f);
    EXPECT_TRUE (waitFor ([&]
                          {
                              plugin.render (blockSize, {}, blockSize);
                              return plugin->getLatencySamples() == 4096 - blockSize; }))
        << plugin->getLatencySamples();

    plugin.render (4 * 4096, {}, blockSize);
    const auto impulse = [] (int channel, int64_t frame)
    { return channel == 0 && frame == 0 ? 1.0f : 0.0f; };
    const auto out = plugin.render (2 * 4096, { impulse }, blockSize);
    const auto latency = 4096 - blockSize;

    for (int c = 0; c < out.getNumChannels(); ++c)
        EXPECT_LT (out.getMagnitude (c, 0, latency), 1.0e-4f) << "before the latency on " << c;

    EXPECT_NEAR (out.getSample (0, latency), 1.0f, 1.0e-3f);
}
