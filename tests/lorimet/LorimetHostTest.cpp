// The VST3 bundle of the band-pass filter, loaded through JUCE's VST3
// hosting the way a host loads it.

#include <gtest/gtest.h>

#include "HostedTable.h"
#include "Lorimet.h"

namespace
{
using L = Lorimet;

using LorimetHostTest = HostedBundleTest;

// Both channels' bands apart, the left one rejecting, gains below 0 dB.
const std::vector<std::pair<int, float>> settings {
    { L::lLowIndex, 0.3f },
    { L::lHighIndex, 0.7f },
    { L::lPassRejectIndex, 1.0f },
    { L::rHighIndex, 0.6f },
    { L::rLowIndex, 0.5f },
    { L::lGainIndex, 0.85f },
    { L::rGainIndex, 0.8f },
    { L::mixIndex, 0.9f },
};
} // namespace

TEST_F (LorimetHostTest, TheBundleDescribesTheProduct)
{
    expectBundleDescribes (bundle, "Trevant Lorimet.vst3", "Trevant Lorimet", 2, 2);

    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());

    // The host sees the effect's table, then what the wrapper adds.
    Lorimet table;
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), (int) L::numParameters);

    for (int i = 0; i < L::numParameters; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (64), table.getParameterDisplayName (i)) << i;
        EXPECT_FALSE (parameters[i]->isAutomatable()) << i;
    }

    EXPECT_EQ (plugin->getNumPrograms(), 5);
    EXPECT_EQ (plugin->getProgramName (4), "Init Lorimet Stereo");

    // Stereo only: the mono layouts are the AAX plug-in's.
    using Set = juce::AudioChannelSet;
    EXPECT_FALSE (plugin.prepare (44100.0, 512, HostedPlugin::layout ({ Set::mono() }, { Set::mono() })));
    EXPECT_TRUE (plugin.prepare (44100.0, 512, HostedPlugin::layout ({ Set::stereo() }, { Set::stereo() })));
}

TEST_F (LorimetHostTest, RendersAtEveryRateAndBlockSizeAsTheEffectDoes)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        for (const auto blockSize : { 64, 441, 8192 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << blockSize << " frames");
            auto plugin = load (sampleRate, blockSize);
            ASSERT_TRUE (plugin.isLoaded());
            plugin.prepare (sampleRate, blockSize);

            // The same effect in this process, given the same values and input.
            Lorimet own;
            own.setRateAndBufferSizeDetails (sampleRate, blockSize);
            own.prepareToPlay (sampleRate, blockSize);

            for (const auto& [index, value] : settings)
            {
                plugin.setParameter (index, value);
                own.setParameterValue (index, value);
            }

            const auto frames = 3 * 8192;
            const auto input = noise (7);
            const auto output = plugin.render (frames, { input });
            ASSERT_EQ (output.getNumChannels(), 2);

            juce::AudioBuffer<float> expected (2, frames);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < frames; ++i)
                    expected.setSample (c, i, input (c, i));

            juce::MidiBuffer midi;

            for (int start = 0; start < frames; start += blockSize)
            {
                juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), 2, start, juce::jmin (blockSize, frames - start));
                own.processBlock (block, midi);
            }

            float worst = 0.0f;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < frames; ++i)
                    worst = juce::jmax (worst, std::abs (output.getSample (c, i) - expected.getSample (c, i)));

            EXPECT_LT (worst, 1e-6f);
            EXPECT_GT (std::abs (output.getSample (0, frames - 1) - input (0, frames - 1)), 0.0f) << "filtered";
            plugin->releaseResources();
        }
    }
}

// Not the suite's shared reload check, which compares from the first block:
// the edges and gains glide to a restored band over about a second, as they
// do to a band set by hand, so the two sound alike only once both settled.
TEST_F (LorimetHostTest, AReloadedProjectShowsAndSoundsAsSaved)
{
    auto saved = loadPrepared (48000.0, 512);
    auto byHand = loadPrepared (48000.0, 512);
    auto reloaded = loadPrepared (48000.0, 512);
    ASSERT_TRUE (saved.isLoaded() && byHand.isLoaded() && reloaded.isLoaded());

    for (auto* plugin : { &saved, &byHand })
    {
        (*plugin)->setCurrentProgram (3);

        for (const auto& [index, value] : settings)
            plugin->setParameter (index, value);
    }

    saved.renderEmptyBlock();
    EXPECT_TRUE (saved.stateRoundTrips (reloaded));
    EXPECT_EQ (reloaded->getCurrentProgram(), 3);

    for (const auto& [index, value] : settings)
        EXPECT_NEAR (reloaded.getParameter (index), value, 1e-6f) << index;

    // Five seconds for both to settle, then the last blocks compared.
    const auto frames = 250 * 1024;
    const auto a = byHand.render (frames, { noise (17) });
    const auto b = reloaded.render (frames, { noise (17) });
    float worst = 0.0f;

    for (int c = 0; c < 2; ++c)
        for (int i = frames - 4096; i < frames; ++i)
            worst = juce::jmax (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));

    EXPECT_LT (worst, 1e-5f);
    EXPECT_GT (a.getMagnitude (0, frames - 4096, 4096), 0.1f);
}

TEST_F (LorimetHostTest, ProcessingAllocatesNothingInTheWrapperOrTheEffect)
{
    auto plugin = loadPrepared (48000.0, 512);
    ASSERT_TRUE (plugin.isLoaded());

    for (const auto& [index, value] : settings)
        plugin.setParameter (index, value);

    expectProcessingAllocatesNothing (plugin, 512);
}
