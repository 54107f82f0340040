/*
 * Checks the built bundle from the host's side: what it reports about itself, which bus layouts it
 * takes and how it sounds. The tests load instances at a given rate and block size, prepare them,
 * set parameters by their table index and render generated input. Sound is judged by numbers:
 * levelsOf reduces a rendering to its peak, its side difference and its finiteness, which are held
 * against wide limits instead of stored samples. An instance that did not load ends its test at
 * once, as the calls after it need a plug-in.
 */
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "HostedTable.h"
#include "Marvosh.h"

namespace
{
using M = Marvosh;
using Set = juce::AudioChannelSet;

using MarvoshHostTest = HostedBundleTest;

struct Levels
{
    float loudest = 0.0f;
    float widest = 0.0f; // the largest difference of left and right
    // Needed beside the peak, because jmax keeps its first argument when the second is NaN: a NaN
    // sample would leave loudest unchanged.
    bool finite = true;
};

// The samples before from are skipped, so that a test can leave out the time in which smoothed
// values settle. The buffer needs at least two channels, as the width reads channels 0 and 1. With
// from at or past the end nothing is measured and the result is silent but finite; a lower limit
// on loudest catches that.
Levels levelsOf (const juce::AudioBuffer<float>& output, int from)
{
    Levels l;

    for (int i = from; i < output.getNumSamples(); ++i)
    {
        for (int c = 0; c < output.getNumChannels(); ++c)
        {
            const auto v = output.getSample (c, i);
            l.finite = l.finite && std::isfinite (v);
            l.loudest = juce::jmax (l.loudest, std::abs (v));
        }

        l.widest = juce::jmax (l.widest, std::abs (output.getSample (0, i) - output.getSample (1, i)));
    }

    return l;
}
} // namespace

TEST_F (MarvoshHostTest, TheBundleDescribesTheProduct)
{
    // The scan counts the side chain's two channels with the main input's.
    expectBundleDescribes (bundle, "Trevant Marvosh.vst3", "Trevant Marvosh", 4, 2);

    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());

    M table;
    expectHostSeesTable (plugin, table);

    EXPECT_EQ (plugin->getBusCount (true), 2);
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "SideChain");
    EXPECT_EQ (plugin->getNumPrograms(), 5);
    EXPECT_EQ (plugin->getProgramName (4), "Init MarvoshStereo");
    EXPECT_EQ (plugin->getParameters()[M::gainIndex]->getText (0.0f, 64), "-INF");
    // The longest fragment is the minimum of 1 ms plus the whole buffer, 2972.15 ms at 44.1 kHz,
    // so it shows 1 ms more than the longest delay.
    EXPECT_EQ (plugin->getParameters()[M::fragmentIndex]->getText (1.0f, 64), "2973 ms");
    EXPECT_EQ (plugin->getParameters()[M::delayIndex]->getText (1.0f, 64), "2972 ms");

    // At 96 kHz the buffers hold less than half of that.
    auto fast = load (96000.0, 512);
    ASSERT_TRUE (fast.isLoaded());
    fast.prepare (96000.0, 512);
    // 131072 samples at 96 samples per millisecond are 1365.3 ms.
    EXPECT_EQ (fast->getParameters()[M::delayIndex]->getText (1.0f, 64), "1365 ms");
}

TEST_F (MarvoshHostTest, TakesAStereoMainPathWithAnySideChain)
{
    const std::tuple<Set, Set, Set, bool> cases[] = {
        { Set::stereo(), Set::stereo(), Set::stereo(), true },
        { Set::stereo(), Set::mono(), Set::stereo(), true },
        { Set::stereo(), Set::disabled(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), Set::stereo(), false },
        { Set::stereo(), Set::stereo(), Set::mono(), false },
        { Set::stereo(), Set::stereo(), Set::create5point1(), false },
    };

    for (const auto& [input, side, output, taken] : cases)
    {
        auto plugin = load (48000.0, 512);
        ASSERT_TRUE (plugin.isLoaded());
        // prepare returns whether the layout was taken, so a refusal is a result here and not a
        // failure. Each row has its own instance, so no layout agreed earlier can influence the
        // answer.
        EXPECT_EQ (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ input, side }, { output })), taken)
            << input.getDescription() << " + " << side.getDescription() << " to " << output.getDescription();
    }
}

TEST_F (MarvoshHostTest, EveryRateAndBlockSizeRendersTheFragments)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        // 441 is no power of two, so its block borders fall at changing places in the
        // 131072-sample buffers.
        for (const auto blockSize : { 64, 441, 2048, 8192 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << blockSize << " frames");
            auto plugin = load (sampleRate, blockSize);
            ASSERT_TRUE (plugin.isLoaded());
            ASSERT_TRUE (plugin.prepare (sampleRate, blockSize, HostedPlugin::layout ({ Set::stereo(), Set::stereo() }, { Set::stereo() })));

            // Short fragments, wide random delays and pitch, feedback on.
            plugin.setParameter (M::fragmentIndex, 0.2f);
            plugin.setParameter (M::delayIndex, 0.3f);
            plugin.setParameter (M::randomPitchIndex, 0.5f);
            plugin.setParameter (M::feedbackIndex, 0.8f);
            plugin.renderEmptyBlock();

            const auto output = plugin.render ((int) sampleRate, { noise (1), noise (2) });
            const auto l = levelsOf (output, (int) sampleRate / 2);
            EXPECT_TRUE (l.finite);
            EXPECT_GT (l.loudest, 0.05f);
            // The feedback loop has to settle: 8.0 is about 18 dB above full scale, which leaves
            // room for overlapping peaks but not for a loop that keeps growing.
            EXPECT_LT (l.loudest, 8.0f);
            plugin.renderEmptyBlock();
        }
    }
}

TEST_F (MarvoshHostTest, FragmentsOfTheSideChainFollowWhatTheHostFeedsIt)
{
    struct Case
    {
        const char* what;
        Set side;
        bool fed;
        bool silent;
    };

    const Case cases[] = {
        { "a fed stereo side chain", Set::stereo(), true, false },
        { "a fed mono side chain", Set::mono(), true, false },
        { "a silent side chain", Set::stereo(), false, true },
        { "no side chain", Set::disabled(), false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto plugin = load (48000.0, 512);
        ASSERT_TRUE (plugin.isLoaded());
        ASSERT_TRUE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::stereo(), c.side }, { Set::stereo() })));

        // Every fragment reads the side chain; the main input is loud.
        plugin.setParameter (M::densityIndex, 0.0f);
        plugin.setParameter (M::fragmentIndex, 0.1f);
        plugin.renderEmptyBlock();

        // The noise in the main input gives the silent cases their meaning: a fragment that read
        // it would break the 0.01 limit.
        const auto output = plugin.render (48000, { noise (5), c.fed ? sine (440.0, 48000.0) : silence() });
        const auto l = levelsOf (output, 24000);

        if (c.silent)
        {
            EXPECT_LT (l.loudest, 0.01f);
        }
        else
        {
            EXPECT_GT (l.loudest, 0.1f);
        }
    }
}

TEST_F (MarvoshHostTest, StereoZeroGivesEqualSides)
{
    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());
    ASSERT_TRUE (plugin.prepare (44100.0, 512, HostedPlugin::layout ({ Set::stereo(), Set::stereo() }, { Set::stereo() })));
    plugin.setParameter (M::stereoIndex, 0.0f);
    plugin.renderEmptyBlock();

    // Of these two seconds the first 60000 samples, about 1.36 s, are left out, because the
    // smoothed mix nears its target gradually and lets some dry signal through at first.
    const auto output = plugin.render (88200, { noise (3), noise (4) });
    const auto l = levelsOf (output, 60000);
    // Silence has equal sides too, so the width says something only if there is sound.
    EXPECT_GT (l.loudest, 0.05f);
    EXPECT_LT (l.widest, 5.0e-4f) << "only the dry remainder of the smoothed mix";
}

TEST_F (MarvoshHostTest, AReloadedProjectShowsAsSaved)
{
    auto saved = load (48000.0, 512);
    auto reloaded = load (48000.0, 512);
    ASSERT_TRUE (saved.isLoaded() && reloaded.isLoaded());

    const std::pair<int, float> parameters[] = {
        { M::fragmentIndex, 0.3f },
        { M::delayIndex, 0.25f },
        { M::initialPitchIndex, 0.2f },
        { M::densityIndex, 0.6f },
        { M::pauseIndex, 1.0f },
        { M::loadSpeedIndex, 1.0f },
    };

    saved.prepare (48000.0, 512);
    // The program comes before the values, because a program change brings in the bank's own
    // values and would replace them.
    saved->setCurrentProgram (3);

    for (const auto& [index, value] : parameters)
        saved.setParameter (index, value);

    saved.render (48000, { noise (9) });
    saved.renderEmptyBlock();

    reloaded.prepare (48000.0, 512);
    EXPECT_TRUE (saved.stateRoundTrips (reloaded));
    EXPECT_EQ (reloaded->getCurrentProgram(), 3);

    for (const auto& [index, value] : parameters)
        EXPECT_FLOAT_EQ (reloaded.getParameter (index), value) << "row " << index;

    // It plays on from the restored players.
    const auto l = levelsOf (reloaded.render (4800, { noise (9) }), 0);
    // Measured from sample 0, as a player restored to a bad position could show in the very first
    // samples. No loudness is asked for, since Pause is on in the saved state.
    EXPECT_TRUE (l.finite);
}
