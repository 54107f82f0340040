/*
 * Loads the built VST3 bundle and checks it from the host's side: its description, the channel
 * layouts it takes, the sound it renders and the state it restores. The fixture supplies the
 * bundle and load; the rendering tests then call prepare with a layout, set parameters by table
 * index and render. They render silence before the measured noise, which gives smoothed values
 * time to settle. One layout table drives both rendering tests, while the refusal test keeps its
 * own because it also needs layouts that must fail.
 */
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "HostedTable.h"
#include "Pelmora.h"
#include "PelmoraParams.h"

namespace
{
using P = Pelmora;
using Set = juce::AudioChannelSet;

using PelmoraHostTest = HostedBundleTest;

// A channel layout for the rendering tests, with the name their trace prints on a failure.
struct Layout
{
    const char* name;
    Set input, output;
};

const Layout layouts[] = {
    { "mono to mono", Set::mono(), Set::mono() },
    { "mono to stereo", Set::mono(), Set::stereo() },
    { "stereo to stereo", Set::stereo(), Set::stereo() },
};
} // namespace

TEST_F (PelmoraHostTest, TheBundleDescribesTheProduct)
{
    expectBundleDescribes (bundle, "Trevant Pelmora.vst3", "Trevant Pelmora", 2, 2);

    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());

    // An effect built here, outside the bundle, gives the table that the hosted parameters are
    // compared with.
    P table;
    expectHostSeesTable (plugin, table);

    EXPECT_EQ (plugin->getNumPrograms(), 5);
    EXPECT_EQ (plugin->getProgramName (4), "Init Pelmora");
    // The text depends on the rate given to load: the longest delay is the whole line, 131072 /
    // 44100 s = 2972 ms.
    EXPECT_EQ (plugin->getParameters()[P::delay1Index]->getText (1.0f, 64), "2972 ms");
}

TEST_F (PelmoraHostTest, TakesTheThreeLayoutsAndRefusesOthers)
{
    const std::tuple<Set, Set, bool> cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), false },
        { Set::stereo(), Set::quadraphonic(), false },
    };

    for (const auto& [input, output, taken] : cases)
    {
        // A new instance for each case keeps a refused layout from influencing the next one.
        auto plugin = load (48000.0, 512);
        ASSERT_TRUE (plugin.isLoaded());
        EXPECT_EQ (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ input }, { output })), taken) << input.getDescription() << " to " << output.getDescription();
    }
}

// Covers 3 x 5 x 4 = 60 combinations, each with its own instance, and keeps the largest deviation
// from the input as the result.
TEST_F (PelmoraHostTest, EveryLayoutRendersAtEveryRateAndBlockSize)
{
    // The dry path alone at unity: every output is the input it belongs to
    // (one output takes the mean of the two sums, which are both input 0).
    for (const auto& l : layouts)
    {
        for (const auto sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
        {
            for (const auto blockSize : { 64, 441, 2048, 8192 })
            {
                SCOPED_TRACE (testing::Message() << l.name << ", " << sampleRate << " Hz, " << blockSize << " frames");
                auto plugin = load (sampleRate, blockSize);
                ASSERT_TRUE (plugin.isLoaded());
                ASSERT_TRUE (plugin.prepare (sampleRate, blockSize, HostedPlugin::layout ({ l.input }, { l.output })));

                // Gain 0 is the -96 dB end for both voices and direct 1 is 0 dB, which leaves the
                // dry signal to compare with the input.
                plugin.setParameter (P::gain1Index, 0.0f);
                plugin.setParameter (P::gain2Index, 0.0f);
                plugin.setParameter (P::directIndex, 1.0f);
                plugin.renderEmptyBlock();
                plugin.render ((int) (0.25 * sampleRate));
                plugin.renderEmptyBlock();

                // The direct path ramps at 0.0005 a sample: settled after 40000.
                plugin.render (40000 + blockSize);
                const auto input = noise (42);
                const auto output = plugin.render (8192, { input });
                float worst = 0.0f;

                for (int c = 0; c < output.getNumChannels(); ++c)
                    for (int i = 0; i < output.getNumSamples(); ++i)
                        worst = juce::jmax (worst, std::abs (output.getSample (c, i) - input (l.input == Set::stereo() ? c : 0, i)));

                EXPECT_LT (worst, 1.0e-4f);
                // Needed beside the deviation: an output without channels would leave worst at 0
                // and pass.
                EXPECT_EQ (output.getNumChannels(), l.output.size());
            }
        }
    }
}

// Preset n has the value (n - 1) / 15, so 8 / 15 selects preset 9.
TEST_F (PelmoraHostTest, EverythingMovingStaysFiniteInEveryLayout)
{
    for (const auto& l : layouts)
    {
        for (const auto sampleRate : { 44100.0, 192000.0 })
        {
            SCOPED_TRACE (testing::Message() << l.name << ", " << sampleRate << " Hz");
            auto plugin = load (sampleRate, 512);
            ASSERT_TRUE (plugin.isLoaded());
            ASSERT_TRUE (plugin.prepare (sampleRate, 512, HostedPlugin::layout ({ l.input }, { l.output })));

            // Preset 9 moves everything; then the detector and full feedback.
            plugin.setParameter (P::presetIndex, 8.0f / 15.0f);
            plugin.setParameter (P::interSpeedIndex, 0.0f);
            // Feedback and detector are set after the preset, so that theirs are the last values
            // given.
            plugin.setParameter (P::feedbackIndex, 1.0f);
            plugin.setParameter (P::pitchDetectorIndex, 1.0f);
            // The cast binds before the division: half a second, 22050 frames at 44.1 kHz.
            plugin.render ((int) sampleRate / 2);
            plugin.renderEmptyBlock();

            const auto output = plugin.render ((int) sampleRate, { noise (7) });
            float loudest = 0.0f;

            for (int c = 0; c < output.getNumChannels(); ++c)
            {
                for (int i = 0; i < output.getNumSamples(); ++i)
                {
                    // Has to come before the maximum: jmax keeps its first argument when the
                    // second is NaN, so a NaN would leave no trace in loudest.
                    ASSERT_TRUE (std::isfinite (output.getSample (c, i)));
                    loudest = juce::jmax (loudest, std::abs (output.getSample (c, i)));
                }
            }

            // The lower bound rules out silence, which would pass the finite check as well.
            EXPECT_GT (loudest, 0.05f);
            EXPECT_LT (loudest, 8.0f);
        }
    }
}

TEST_F (PelmoraHostTest, AReloadedProjectShowsAndSoundsAsSaved)
{
    // The eight sound parameters all lie away from their defaults, so a state that came back as
    // the defaults would show. The transpositions go through textToTranspose because their curve
    // is not linear: 0.75 is 6.45 semitones, but 1.0 is 24.
    expectAReloadedProjectShowsAndSoundsAsSaved (2,
                                                 {
                                                     { P::transpose1Index, PelmoraParams::textToTranspose ("7") },
                                                     { P::transpose2Index, PelmoraParams::textToTranspose ("-12") },
                                                     { P::delay2Index, 0.01f },
                                                     { P::feedbackIndex, 0.4f },
                                                     { P::stereoIndex, 0.3f },
                                                     { P::periodicAmplitudeIndex, 0.2f },
                                                     { P::waveformIndex, 0.5f },
                                                     { P::pitchDetectorIndex, 1.0f },
                                                     { P::loadSpeedIndex, 1.0f },
                                                 },
                                                 0.1f);
}
