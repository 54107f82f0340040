/*
 * Loads the built plug-in as a host would and tests what reaches the host: description, channel
 * layouts, sound and saved state. The sound tests set the combs to pure delays, render silence
 * until the delay glides have settled, then send one impulse and look for its echo. That order
 * matters, since the delays grow from 0 and an impulse sent during the glide would come back
 * early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "HostedTable.h"
#include "Zintar.h"
#include "ZintarParams.h"

namespace
{
using Set = juce::AudioChannelSet;
using Z = Zintar;

using ZintarHostTest = HostedBundleTest;

/** The host's setting of the five combs as pure delays, all wet, 0 dB. */
void useFivePureDelays (HostedPlugin& plugin)
{
    plugin.setParameter (Z::mixIndex, 1.0f);
    plugin.setParameter (Z::gainIndex, 1.0f);

    // Resonance 0 means feedback 0, so an impulse comes back once from each comb. The loop relies
    // on the five resonance rows lying next to each other from resonance1Index.
    for (int k = 0; k < 5; ++k)
        plugin.setParameter (Z::resonance1Index + k, 0.0f);
}
} // namespace

TEST_F (ZintarHostTest, TheBundleDescribesTheProduct)
{
    expectBundleDescribes (bundle, "Trevant Zintar.vst3", "Trevant Zintar", 2, 2);

    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());
    // An effect built directly in the test supplies the table that the loaded one must show to the
    // host.
    Zintar table;
    expectHostSeesTable (plugin, table);
    EXPECT_EQ (plugin->getNumPrograms(), 5);
    EXPECT_EQ (plugin->getProgramName (0), "Init Zintar");
}

TEST_F (ZintarHostTest, TakesMonoOrStereoInEqualToOut)
{
    const std::tuple<Set, Set, bool> cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
    };

    for (const auto& [input, output, supported] : cases)
    {
        // Loaded anew for each layout, so that a refused one leaves no trace in the next case.
        // Mono in with stereo out is the pair to be refused.
        auto plugin = load (48000.0, 512);
        ASSERT_TRUE (plugin.isLoaded());
        EXPECT_EQ (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ input }, { output })), supported) << input.getDescription() << " to " << output.getDescription();
    }
}

TEST_F (ZintarHostTest, RendersAtEveryRateAndBlockSize)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        // The sizes lie on both sides of the delay: at 44100 Hz it is about 88 samples, against
        // blocks of 64 and of 441 and more.
        for (const auto blockSize : { 64, 441, 2048, 8192 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << blockSize << " frames");

            auto plugin = load (sampleRate, blockSize);
            ASSERT_TRUE (plugin.isLoaded());
            plugin.prepare (sampleRate, blockSize);
            useFivePureDelays (plugin);
            plugin.renderEmptyBlock();

            // The delays glide up from 0 over a few thousand samples.
            plugin.render (juce::jmax (4 * blockSize, (int) sampleRate));

            // An impulse comes out of the five combs at once, a fifth each,
            // after the rate over 500 Hz (1000 Hz at the factor 0.5); the
            // smoothed delay settles just below its target.
            const auto output = plugin.render (4096, { [] (int, int64_t frame)
                                                       { return frame == 0 ? 1.0f : 0.0f; } });
            const auto* left = output.getReadPointer (0);
            // The impulse goes in on frame 0 of this render, so the index of the highest sample is
            // the delay itself.
            const auto delay = (int) (std::max_element (left, left + 4096) - left);
            // 44100 Hz gives 88.2 samples, heard at 88. 48000 Hz gives 96, but a delay that
            // settles just below it may come out at 95, hence the tolerance of one sample.
            EXPECT_NEAR (delay, sampleRate / 500.0, 1.0);
            EXPECT_NEAR (left[delay], 1.0f, 1e-3f);
            EXPECT_NEAR (output.getSample (1, delay), 1.0f, 1e-3f);
            // A dry part let through by the mix would show here, at sample 0, ahead of the echo.
            EXPECT_LT (output.getMagnitude (0, 0, delay), 1e-3f);

            // Blocks of 0 frames change nothing, and noise stays finite.
            plugin.renderEmptyBlock();
            const auto noisy = plugin.render (4 * blockSize, { noise (3) });

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < noisy.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (noisy.getSample (c, i)));

            plugin->releaseResources();
        }
    }
}

TEST_F (ZintarHostTest, StateRoundTripsByteForByte)
{
    auto first = load (48000.0, 512);
    auto second = load (48000.0, 512);
    ASSERT_TRUE (first.isLoaded() && second.isLoaded());

    first.setParameter (Z::frequency1Index + 2, 0.3f);
    first.setParameter (Z::masterResonanceIndex, 0.7f);
    first->setCurrentProgram (3);
    first.renderEmptyBlock();
    EXPECT_TRUE (first.stateRoundTrips (second));
    // The second instance gets no settings of its own, so program 3 has to reach it with the
    // state.
    EXPECT_EQ (second->getCurrentProgram(), 3);
}

TEST_F (ZintarHostTest, AMonoInstanceProcessesItsOneChannel)
{
    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());
    ASSERT_TRUE (plugin.prepare (44100.0, 512, HostedPlugin::layout ({ Set::mono() }, { Set::mono() })));
    useFivePureDelays (plugin);
    // One second of silence lets the delays settle on 44100 / 500 = 88.2 samples before the
    // impulse is sent.
    plugin.render (44100);

    const auto output = plugin.render (1024, { [] (int, int64_t frame)
                                               { return frame == 0 ? 1.0f : 0.0f; } });
    ASSERT_EQ (output.getNumChannels(), 1);
    EXPECT_NEAR (output.getSample (0, 88), 1.0f, 1e-3f); // 88.2 samples
    EXPECT_LT (output.getMagnitude (0, 0, 88), 1e-3f);
}
