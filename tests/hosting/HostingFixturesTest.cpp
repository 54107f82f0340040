// The hosting fixtures against the test effect's bundle: its output is the
// main input times "Gain" plus the side-chain input.

#include <gtest/gtest.h>

#include <cstring>

#include "HostedPlugin.h"
#include "state/ChunkHeader.h"

namespace
{
using Set = juce::AudioChannelSet;

// Each test gets a new fixture, so the bundle is scanned afresh before SetUp looks at the result;
// a failed scan ends the test there, before its body runs.
class HostingFixtures : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (bundle.isScanned()) << bundle.describe(); }

    // EXPECT is used because ASSERT needs a function returning void. A failed load therefore still
    // returns an object, and callers check isLoaded before they use it.
    HostedPlugin load()
    {
        juce::String error;
        auto plugin = bundle.load (48000.0, 512, &error);
        EXPECT_TRUE (plugin.isLoaded()) << error;
        return plugin;
    }

    /** The largest difference between the output and the sum of the signals
        (main input times gain, plus the side chain) on every channel. */
    static float worstError (const juce::AudioBuffer<float>& output, const Signal& main, float gain, const Signal& side, int sideChannels)
    {
        float worst = 0.0f;

        for (int c = 0; c < output.getNumChannels(); ++c)
        {
            for (int i = 0; i < output.getNumSamples(); ++i)
            {
                // A side chain with fewer channels than the output repeats its last one: a mono
                // side chain feeds output 1 from channel min (1, 0) = 0. A stereo side chain over
                // a mono main counts by its first channel only. With no channels, side is not
                // called.
                const auto sideSample = sideChannels > 0 ? side (juce::jmin (c, sideChannels - 1), i) : 0.0f;
                worst = juce::jmax (worst, std::abs (output.getSample (c, i) - (gain * main (c, i) + sideSample)));
            }
        }

        return worst;
    }

    HostedBundle bundle { TREVANT_VST3_BINARY };
};
} // namespace

TEST_F (HostingFixtures, TheScanNamesTheClass)
{
    EXPECT_EQ (bundle.getFolder().getFileName(), "Trevant Test Effect.vst3");
    EXPECT_EQ (bundle.getDescription().name, "Trevant Test Effect");
    EXPECT_TRUE (bundle.describe().contains ("\"Trevant Test Effect\""));

    // A path that does not exist must be reported through isScanned and the error text, with no
    // exception and no plug-in.
    HostedBundle missing ("/nonexistent/Contents/x86_64-linux/none.so");
    EXPECT_FALSE (missing.isScanned());
    juce::String error;
    EXPECT_FALSE (missing.load (48000.0, 512, &error).isLoaded());
    EXPECT_FALSE (error.isEmpty());
}

TEST_F (HostingFixtures, FeedsTheMainInputAndTheSideChainInEveryLayoutRateAndBlockSize)
{
    struct Case
    {
        Set main, side;
    };

    // A disabled set has size 0, so it stands for no side chain both in the layout and in the
    // channel counts below.
    const Case layouts[] = {
        { Set::stereo(), Set::disabled() },
        { Set::stereo(), Set::stereo() },
        { Set::stereo(), Set::mono() },
        { Set::mono(), Set::stereo() },
        { Set::mono(), Set::disabled() },
    };

    for (const auto& layout : layouts)
    {
        for (const auto sampleRate : { 44100.0, 96000.0 })
        {
            for (const auto blockSize : { 64, 441, 8192 })
            {
                SCOPED_TRACE (testing::Message() << layout.main.getDescription() << " + side chain " << layout.side.getDescription()
                                                 << ", " << sampleRate << " Hz, " << blockSize << " frames");
                auto plugin = load();
                ASSERT_TRUE (plugin.isLoaded());
                ASSERT_TRUE (plugin.prepare (sampleRate, blockSize, HostedPlugin::layout ({ layout.main, layout.side }, { layout.main })));
                EXPECT_EQ (plugin->getTotalNumInputChannels(), layout.main.size() + layout.side.size());

                // Different signals on the two inputs, so that swapping or mixing them up shows as
                // an error.
                const auto main = noise (3), side = sine (1000.0, sampleRate);
                // 20000 is a multiple of none of the block sizes (64 × 312 = 19968, for one), so
                // the last block is partly used, yet exactly 20000 frames must come back.
                const auto output = plugin.render (20000, { main, side });
                ASSERT_EQ (output.getNumChannels(), layout.main.size());
                ASSERT_EQ (output.getNumSamples(), 20000);
                EXPECT_LT (worstError (output, main, 1.0f, side, layout.side.size()), 1.0e-6f);

                plugin.renderEmptyBlock();
            }
        }
    }
}

TEST_F (HostingFixtures, RefusesALayoutThePluginRefuses)
{
    auto plugin = load();
    ASSERT_TRUE (plugin.isLoaded());
    EXPECT_FALSE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::stereo(), Set::disabled() }, { Set::mono() })));
}

TEST_F (HostingFixtures, SetsParametersAndRoundTripsTheState)
{
    auto plugin = load();
    auto other = load();
    ASSERT_TRUE (plugin.isLoaded() && other.isLoaded());
    plugin.prepare (48000.0, 512);

    // Gain 0.7 is 10^(6 × 0.7 − 4.8); it settles within a few hundred samples.
    ASSERT_GT (plugin.getNumParameters(), 4);
    plugin.setParameter (4, 0.7f);
    EXPECT_FLOAT_EQ (plugin.getParameter (4), 0.7f);
    plugin.render (4096);

    // The exponent is 4.2 − 4.8 = −0.6, so the gain is about 0.251.
    const auto gain = std::pow (10.0f, 6.0f * 0.7f - 4.8f);
    const auto main = noise (5);
    EXPECT_LT (worstError (plugin.render (4096, { main }), main, gain, silence(), 0), 1.0e-5f);

    // Changes reach the plug-in with the next block, an empty one too.
    plugin->setCurrentProgram (3);
    // Set again after the program change, so that the value expected at the end does not depend on
    // the gain program 3 holds.
    plugin.setParameter (4, 0.7f);
    plugin.renderEmptyBlock();
    EXPECT_TRUE (plugin.stateRoundTrips (other));
    EXPECT_EQ (other->getCurrentProgram(), 3);
    EXPECT_FLOAT_EQ (other.getParameter (4), 0.7f);

    // The effect's own chunk inside the host's state: its header names the test effect.
    const auto chunk = componentStateOf (plugin.getState());
    int32_t headerSize = 0;
    ChunkHeader header;
    // Guards both copies below: the chunk opens with a 4-byte header size and the header follows
    // at offset 4.
    ASSERT_GE (chunk.size(), 4 + sizeof (header));
    std::memcpy (&headerSize, chunk.data(), 4);
    std::memcpy (&header, chunk.data() + 4, sizeof (header));
    EXPECT_EQ (headerSize, (int32_t) sizeof (header));
    EXPECT_EQ (header.manufacturer, ChunkHeader::manufacturerCode);
    EXPECT_EQ (header.plugin, fourCharCode ("TrTe"));
}
