// The VST3 bundle as a host loads it: its description, its layouts, its
// sound at every rate and block size, and a reloaded project.

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "Dravik.h"
#include "DravikParams.h"
#include "HostedTable.h"

namespace
{
using D = Dravik;
using Set = juce::AudioChannelSet;

using DravikHostTest = HostedBundleTest;

// An impulse on the left input at frame 0 of a render, nothing else.
Signal impulse()
{
    // With a single non-zero sample, the rendered output is the effect's impulse response itself.
    // The right input stays silent, so sound on the right output must have crossed over from the
    // left.
    return [] (int channel, int64_t frame)
    { return channel == 0 && frame == 0 ? 1.0f : 0.0f; };
}
} // namespace

TEST_F (DravikHostTest, TheBundleDescribesTheProduct)
{
    expectBundleDescribes (bundle, "Trevant Dravik.vst3", "Trevant Dravik", 2, 2);

    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());

    // An effect built directly in the test gives the expected table, and the loaded bundle is
    // compared with it. A change to the parameters needs no second list here.
    D table;
    expectHostSeesTable (plugin, table);

    EXPECT_EQ (plugin->getNumPrograms(), 5);
    EXPECT_EQ (plugin->getProgramName (4), "Init DravikStereo");
    EXPECT_EQ (plugin->getParameters()[D::gainIndex]->getText (0.0f, 64), "-INF");
    EXPECT_EQ (plugin->getParameters()[D::circleFrequencyIndex]->getText (0.5f, 64), "  0.00 Hz");
}

TEST_F (DravikHostTest, TakesStereoInAndOutOnly)
{
    const std::tuple<Set, Set, bool> cases[] = {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), false },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::stereo(), Set::quadraphonic(), false },
    };

    for (const auto& [input, output, taken] : cases)
    {
        // Loads a new plug-in for each pair, so that a refused layout leaves nothing behind for
        // the next one.
        auto plugin = load (48000.0, 512);
        ASSERT_TRUE (plugin.isLoaded());
        EXPECT_EQ (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ input }, { output })), taken) << input.getDescription() << " to " << output.getDescription();
    }
}

// Runs 5 rates by 4 block sizes, 20 combinations, with separate dry and wet instances in each, so
// the dry run's Mix of 0 can't reach the wet one. The block sizes include 441, which is not a
// power of two.
TEST_F (DravikHostTest, EveryRateAndBlockSizeGivesTheDrySignalAndTheSourcesAtTheCentre)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        for (const auto blockSize : { 64, 441, 2048, 8192 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << blockSize << " frames");

            // Mix 0 from the start: the input, sample for sample.
            auto dry = load (sampleRate, blockSize);
            ASSERT_TRUE (dry.isLoaded());
            dry.prepare (sampleRate, blockSize);
            dry.setParameter (D::mixIndex, 0.0f);
            // Lets a block go by after the change of Mix, because the comparison below starts at
            // the first rendered frame and allows no difference at all.
            dry.renderEmptyBlock();

            // The signal is used twice, as the render's input and again sample by sample in the
            // comparison. This works because it gives the same value for the same channel and
            // frame.
            const auto input = noise (3);
            const auto out = dry.render (4096, { input });
            float worst = 0.0f;

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < out.getNumSamples(); ++i)
                    worst = juce::jmax (worst, std::abs (out.getSample (c, i) - input (c, i)));

            // Collects the largest difference over 2 x 4096 samples and checks it once, so a
            // failure gives one message per combination and not thousands.
            EXPECT_EQ (worst, 0.0f);

            // Both sources at the centre, no pitch change, 0 dB: once the
            // smoothers have settled (they count samples, not seconds), an
            // impulse reaches both outputs 4 frames late at 2 x 0.293.
            auto wet = load (sampleRate, blockSize);
            ASSERT_TRUE (wet.isLoaded());
            wet.prepare (sampleRate, blockSize);

            for (const auto& [index, value] : { std::pair { D::separationIndex, 0.0f }, { D::dravikVariationIndex, 0.0f } })
                wet.setParameter (index, value);

            wet.renderEmptyBlock();
            // The wait is a fixed number of frames because the smoothing counts samples: 240000
            // frames are about 5.4 s at 44100 Hz but 1.25 s at 192000 Hz. Its output is dropped.
            wet.render (240000);
            const auto response = wet.render (16, { impulse() });

            // Each output must hold 2 x 0.293 = 0.586 at frame 4 and nearly nothing in the other
            // 15 frames, at every rate: the delay is a count of frames, not a time.
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < 16; ++i)
                    ASSERT_NEAR (response.getSample (c, i), i == 4 ? 2.0f * 0.293f : 0.0f, 1.0e-4f) << "output " << c << " frame " << i;
        }
    }
}

// Each value differs from its parameter's default, for example 3 Hz against 1 Hz and a separation
// of 0.8 against 0.5, so a value lost on reloading can't pass unnoticed.
TEST_F (DravikHostTest, AReloadedProjectShowsAndSoundsAsSaved)
{
    expectAReloadedProjectShowsAndSoundsAsSaved (3,
                                                 {
                                                     { D::circleAmplitudeIndex, 0.4f },
                                                     { D::circleFrequencyIndex, DravikParams::textToCircleFrequency ("3") },
                                                     { D::xPosIndex, 0.7f },
                                                     { D::separationIndex, 0.8f },
                                                     { D::phaseIndex, 0.25f },
                                                     { D::dravikVariationIndex, 0.9f },
                                                     { D::gainIndex, 0.85f },
                                                     { D::loadSpeedIndex, 1.0f },
                                                 },
                                                 0.05f);
}
