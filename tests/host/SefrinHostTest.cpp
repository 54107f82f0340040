/*
 * Loads the Sefrin VST3 bundle as a host would and checks its description, its latency, its sound
 * and its saved state. An impulse rendered through the hosted plug-in must peak at the latency the
 * host was told, for each rate, block size and layout tried. Band and level changes are then made
 * alike on the hosted plug-in and on an effect built in this process, and their outputs compared.
 * The bytes the effect writes for itself must also open the component state the host stores.
 */
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>

#include "HostedTable.h"
#include "MessagePump.h"
#include "Sefrin.h"

namespace
{
using S = Sefrin;
using Set = juce::AudioChannelSet;

using SefrinHostTest = HostedBundleTest;

/** A unit impulse at frame 0 on every channel. */
Signal impulse()
{
    return [] (int, int64_t frame)
    { return frame == 0 ? 1.0f : 0.0f; };
}

/** The frame of a channel's largest sample. */
int peakFrame (const juce::AudioBuffer<float>& buffer, int channel)
{
    // Only a strictly larger sample moves the peak, so the first of equal ones wins. A silent
    // channel gives frame 0, which cannot pass for a latency such as 4096 − 512 = 3584.
    int at = 0;

    for (int i = 1; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (channel, i)) > std::abs (buffer.getSample (channel, at)))
            at = i;

    return at;
}
} // namespace

TEST_F (SefrinHostTest, TheBundleDescribesTheEffectAndItsLayouts)
{
    expectBundleDescribes (bundle, "Trevant Sefrinize Test.vst3", "Trevant Sefrinize", 2, 2);

    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());

    Sefrin table;
    expectHostSeesTable (plugin, table);

    const auto& parameters = plugin->getParameters();
    EXPECT_EQ (parameters[S::leftBandIndex]->getText (parameters[S::leftBandIndex]->getValue(), 64), " 1");
    // This row is asked for its text at an explicit 0, whatever its current value; the one above
    // is asked at its current value.
    EXPECT_EQ (parameters[S::frameSizeIndex]->getText (0.0f, 64), "   0");
    EXPECT_EQ (plugin->getNumPrograms(), 5);
    EXPECT_EQ (plugin->getProgramName (0), "Init Sefrinize");

    EXPECT_TRUE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::mono() }, { Set::mono() })));
    // The instance is released before it is prepared again with another layout.
    plugin->releaseResources();
    EXPECT_TRUE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::stereo() }, { Set::stereo() })));
    EXPECT_FALSE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::create5point1() }, { Set::create5point1() })));
}

// The host is told the latency it then hears (N less the block), at every
// rate, in either layout; and a band set by the host is heard as the effect
// in this process gives it.
TEST_F (SefrinHostTest, TheHostHearsTheInputAfterTheLatencyItIsToldAndItsBandSets)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        for (const auto blockSize : { 256, 512 })
        {
            for (const auto& set : { Set::stereo(), Set::mono() })
            {
                SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << blockSize << " frames, " << set.size() << " channels");
                auto plugin = load (sampleRate, blockSize);
                ASSERT_TRUE (plugin.isLoaded());
                ASSERT_TRUE (plugin.prepare (sampleRate, blockSize, HostedPlugin::layout ({ set }, { set })));

                // The wrapper tells the host from its message loop.
                EXPECT_TRUE (pumpMessagesUntil ([&]
                                                { return plugin->getLatencySamples() == 4096 - blockSize; },
                                                2000))
                    << plugin->getLatencySamples();

                // 8192 frames hold the whole delay: the impulse is due at frame 3840 for blocks of
                // 256 and at 3584 for blocks of 512.
                const auto heard = plugin.render (8192, { impulse() });

                for (int c = 0; c < set.size(); ++c)
                {
                    EXPECT_EQ (peakFrame (heard, c), 4096 - blockSize) << "channel " << c;
                    EXPECT_NEAR (heard.getSample (c, 4096 - blockSize), 1.0f, 1.0e-4f);
                }

                plugin->releaseResources();
            }
        }
    }

    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    auto plugin = loadPrepared (sampleRate, blockSize);
    ASSERT_TRUE (plugin.isLoaded());

    Sefrin own;
    own.stopFrameworkThreads();
    // In JUCE, prepareToPlay does not store the rate and block size in the processor; this call
    // does, and a host makes it first.
    own.setRateAndBufferSizeDetails (sampleRate, blockSize);
    own.prepareToPlay (sampleRate, blockSize);

    const std::pair<int, float> sets[] = { { S::firstLeftBandIndex + 20, 0.0f }, { S::firstRightBandIndex + 5, 1.0f }, { S::rightLevelIndex, 0.5f } };

    for (const auto& [index, value] : sets)
    {
        plugin.setParameter (index, value);
        own.setParameterValue (index, value);
    }

    const auto input = noise (7);
    // 32 blocks are 16384 frames, well past the latency of 3584, so most of the comparison is of
    // sound rather than of the silence before it.
    constexpr int numFrames = 32 * blockSize;
    const auto hosted = plugin.render (numFrames, { input });
    EXPECT_LT (largestDifference (hosted, renderInProcess (own, input, 2, numFrames, blockSize)), 1.0e-6f);
    EXPECT_GT (hosted.getMagnitude (0, 0, numFrames), 0.1f);
}

TEST_F (SefrinHostTest, AReloadedProjectShowsAndSoundsAsSaved)
{
    expectAReloadedProjectShowsAndSoundsAsSaved (2, { { S::firstLeftBandIndex + 10, 0.2f }, { S::firstRightBandIndex + 25, 0.9f }, { S::leftLevelIndex, 0.7f }, { S::linkIndex, 1.0f } }, 0.1f);

    // The host stores the effect's own chunk, then what the wrapper adds.
    auto plugin = load (48000.0, 512);
    ASSERT_TRUE (plugin.isLoaded());
    // Neither instance has been changed since it was made, so the byte comparison rests on both
    // starting from the same defaults.
    Sefrin own;
    juce::MemoryBlock chunk;
    own.getStateInformation (chunk);
    ASSERT_EQ (chunk.getSize(), 146664u + 12u);
    const auto stored = componentStateOf (plugin.getState());
    // The stored state may be longer, not shorter: memcmp below reads as many bytes as the chunk
    // has and would run past the end otherwise.
    ASSERT_GE (stored.size(), chunk.getSize());
    EXPECT_EQ (std::memcmp (stored.data(), chunk.getData(), chunk.getSize()), 0);
}

TEST_F (SefrinHostTest, ProcessingAllocatesNothingInTheWrapperOrTheEffect)
{
    for (const auto& set : { Set::stereo(), Set::mono() })
    {
        SCOPED_TRACE (set.size());
        auto plugin = load (48000.0, 512);
        ASSERT_TRUE (plugin.isLoaded());
        ASSERT_TRUE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ set }, { set })));
        plugin.setParameter (S::firstLeftBandIndex + 3, 0.3f);
        expectProcessingAllocatesNothing (plugin, 512);
    }
}
