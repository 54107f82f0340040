/*
 * Loads the Kelvane VST3 bundle the way a host does and checks what the host sees, hears and
 * saves. The effect built directly in this process is the reference: its table is set against the
 * hosted parameters, and its rendering against the hosted output after both get the same rows.
 * Sound is compared only under the fixed values of deterministicSound, which keep the random parts
 * out. State is checked by passing it from one hosted instance to another, and the last test
 * watches for allocations while blocks are processed.
 */
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

#include "HostedTable.h"
#include "Kelvane.h"

namespace
{
using K = Kelvane;

using KelvaneHostTest = HostedBundleTest;

// Random positions and factors stay at zero, so that any two instances
// sound alike whatever their generators drew.
const std::pair<int, float> deterministicSound[] = {
    { K::stereoIndex, 0.0f },
    { K::randomIndex, 0.0f },
    { K::sampleHoldIndex, 0.0f },
    { K::lowIndex, 0.2f },
    { K::highIndex, 0.9f },
    { K::filtersIndex, 0.5f },
    { K::resonanceIndex, 0.7f },
    { K::typeIndex, 0.5f },
    { K::mixIndex, 0.8f },
};

// Takes the largest absolute sample over the channels, 0 for a buffer without any. The tests use
// it to show that two matching outputs are not merely both silent.
float peakOf (const juce::AudioBuffer<float>& buffer)
{
    float peak = 0.0f;

    for (int c = 0; c < buffer.getNumChannels(); ++c)
        peak = std::max (peak, buffer.getMagnitude (c, 0, buffer.getNumSamples()));

    return peak;
}
} // namespace

TEST_F (KelvaneHostTest, TheBundleDescribesTheProduct)
{
    expectBundleDescribes (bundle, "Trevant Kelvane.vst3", "Trevant Kelvane", 2, 2);

    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());

    Kelvane table;
    expectHostSeesTable (plugin, table);

    const auto& parameters = plugin->getParameters();
    // The expected text includes the leading spaces that pad the number, so a change in padding
    // fails here as well as a change in value.
    EXPECT_EQ (parameters[K::lowIndex]->getText (parameters[K::lowIndex]->getValue(), 64), "  215 Hz");
    EXPECT_EQ (plugin->getNumPrograms(), 5);
    EXPECT_EQ (plugin->getProgramName (0), "Init Kelvane");

    // Mono in, eight out: a row of the output table the host may choose.
    using Set = juce::AudioChannelSet;
    EXPECT_TRUE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::mono() }, { Set::create7point1() })));
    EXPECT_FALSE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::stereo() }, { Set::create7point0() })));
}

TEST_F (KelvaneHostTest, RendersAtEveryRateAndBlockSizeAsTheEffectItself)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        // 441 is not a power of two, unlike its neighbours. The length rendered below follows the
        // block: 16 blocks are 1024 frames at 64 and 131072 at 8192.
        for (const auto blockSize : { 64, 441, 2048, 8192 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << blockSize << " frames");

            auto plugin = loadPrepared (sampleRate, blockSize);
            ASSERT_TRUE (plugin.isLoaded());

            // The same effect in this process, set and fed alike.
            Kelvane own;
            own.prepareToPlay (sampleRate, blockSize);

            for (const auto& [index, value] : deterministicSound)
            {
                plugin.setParameter (index, value);
                own.setParameterValue (index, value);
            }

            const auto input = noise (42);
            const auto numFrames = 16 * blockSize;
            const auto hosted = plugin.render (numFrames, { input });
            // Nothing is rendered beforehand, so the comparison covers the first frames too, where
            // values may still be moving to those just set.
            EXPECT_LT (largestDifference (hosted, renderInProcess (own, input, 2, numFrames, blockSize)), 1.0e-5f);
            EXPECT_GT (peakOf (hosted), 0.1f);
            plugin->releaseResources();
        }
    }
}

TEST_F (KelvaneHostTest, StateRoundTripsByteForByte)
{
    auto first = load (48000.0, 512);
    auto second = load (48000.0, 512);
    ASSERT_TRUE (first.isLoaded() && second.isLoaded());

    first.setParameter (K::filtersIndex, 1.0f);
    first.setParameter (K::typeIndex, 1.0f);
    first->setCurrentProgram (2);
    EXPECT_TRUE (first.stateRoundTrips (second));
}

TEST_F (KelvaneHostTest, AReloadedProjectSoundsAndShowsAsSaved)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    auto saved = loadPrepared (sampleRate, blockSize);
    ASSERT_TRUE (saved.isLoaded());
    saved->setCurrentProgram (3);

    std::map<int, float> setByHost;

    for (const auto& [index, value] : deterministicSound)
    {
        saved.setParameter (index, value);
        setByHost[index] = value;
    }

    saved.setParameter (K::gainIndex, 0.7f);
    setByHost[K::gainIndex] = 0.7f;
    // Parameter changes reach the plug-in with the next processed block, so one block has to run
    // before the state is read; without it the state could miss the values just set.
    saved.render (blockSize);
    const auto state = saved.getState();

    auto reloaded = loadPrepared (sampleRate, blockSize);
    ASSERT_TRUE (reloaded.isLoaded());
    reloaded.setState (state);

    EXPECT_EQ (reloaded->getCurrentProgram(), 3);

    // Compared exactly: the rows must come back bit for bit, with no tolerance for rounding.
    for (const auto& [index, value] : setByHost)
        EXPECT_EQ (reloaded.getParameter (index), value) << "row " << index;

    // Once both have settled (the pans take a couple of thousand blocks to
    // reach their targets), the same input gives the same output.
    saved.render (2500 * blockSize);
    // 2500 blocks of 512 are 1,280,000 frames, about 27 seconds at 48 kHz. Both instances run the
    // same length so that they stay in step.
    reloaded.render (2500 * blockSize);

    const auto a = saved.render (64 * blockSize, { noise (17) });
    const auto b = reloaded.render (64 * blockSize, { noise (17) });
    EXPECT_LT (largestDifference (a, b), 1.0e-6f);
    EXPECT_GT (peakOf (a), 0.1f) << "the filters are heard";
}

TEST_F (KelvaneHostTest, ProcessingAllocatesNothingInTheWrapperOrTheEffect)
{
    using Set = juce::AudioChannelSet;

    // The widest layout too: JUCE's channel mapping allocated once per bus and block.
    for (const auto& outputs : { Set::stereo(), Set::create7point1() })
    {
        SCOPED_TRACE (outputs.getDescription().toStdString());
        auto plugin = load (48000.0, 512);
        ASSERT_TRUE (plugin.isLoaded());
        ASSERT_TRUE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::stereo() }, { outputs })));
        plugin.setParameter (K::filtersIndex, 1.0f);
        expectProcessingAllocatesNothing (plugin, 512);
    }
}
