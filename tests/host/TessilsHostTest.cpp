/*
 * Loads the Tessils VST3 bundle as a host would and checks its description, rendering, state and
 * allocations. Rendering is held against a formula: settings that reduce the delay to a plain mix
 * of left and right give an expected value for each sample. The reload test saves one instance and
 * restores another, then compares the program, the rows set through the host, the rows that
 * bankValuesOf decodes straight from the saved bytes, and finally the sound. Values that bring in
 * randomness are kept at zero there, since two instances draw differently.
 */
#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <map>

#include "HostedTable.h"
#include "Tessils.h"

namespace
{
using TessilsHostTest = HostedBundleTest;

/** The current values that bank b of a whole-state chunk holds, by row. */
std::vector<std::pair<int, float>> bankValuesOf (const std::vector<uint8_t>& chunk, int b)
{
    TessilsPresetBank bank;
    // 20 bytes come before bank 0 and the banks follow one another, so bank 2 starts at 20 + 2 ×
    // sizeof (bank). This must stay in step with the layout the effect writes.
    const auto at = 20 + (size_t) b * sizeof (bank);

    // A chunk too short for the bank gives an empty list, which the caller's check on the number
    // of values catches.
    if (chunk.size() < at + sizeof (bank))
        return {};

    // Copied rather than read through a cast pointer, since the bytes at this offset need not be
    // aligned for the struct.
    std::memcpy (&bank, chunk.data() + at, sizeof (bank));
    const auto& s = bank.sound;
    const auto& a = bank.agitation;

    // Two rows are not stored as the host sees them: the range is last less first, and the load
    // speed is a flag that becomes 0 or 1.
    std::vector<std::pair<int, float>> values = {
        { Tessils::superSliderIndex, bank.superSlider },
        { Tessils::interSpeedIndex, bank.interSpeed },
        { Tessils::mixIndex, bank.mix },
        { Tessils::gainIndex, s.gain },
        { Tessils::firstIndex, s.first },
        { Tessils::rangeIndex, s.last - s.first },
        { Tessils::tapCountIndex, s.tapCount },
        { Tessils::ampDistributionIndex, s.ampDistribution },
        { Tessils::delDistributionIndex, s.delDistribution },
        { Tessils::randomDelaysIndex, s.randomDelays },
        { Tessils::variationRateIndex, s.variationRate },
        { Tessils::feedbackIndex, s.feedback },
        { Tessils::stereoIndex, s.stereo },
        { Tessils::loadSpeedIndex, bank.loadSpeed != 0 ? 1.0f : 0.0f },
        { Tessils::agitation1AmplIndex, a.amplitude1 },
        { Tessils::agitation1SpeedIndex, a.speed1 },
        { Tessils::agitationIndex, a.switchValue },
    };

    for (int g = 0; g < 3; ++g)
    {
        values.push_back ({ Tessils::agitation2AmplIndex + g, a.amplitudes[g] });
        values.push_back ({ Tessils::agitation2SpeedIndex + g, a.speeds[g] });
    }

    for (int k = 0; k < Tessils::numSelectors; ++k)
        values.push_back ({ Tessils::firstAgitIndex + k, a.selectors[k] });

    return values;
}
} // namespace

TEST_F (TessilsHostTest, TheBundleDescribesTheProduct)
{
    expectBundleDescribes (bundle, "Trevant Tessils.vst3", "Trevant Tessils Stereo", 2, 2);

    auto plugin = load (44100.0, 512);
    ASSERT_TRUE (plugin.isLoaded());

    Tessils table;
    expectHostSeesTable (plugin, table);

    EXPECT_EQ (plugin->getNumPrograms(), 5);
    EXPECT_EQ (plugin->getProgramName (0), "Init Tessil");
}

TEST_F (TessilsHostTest, RendersAtEveryRateAndBlockSize)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        for (const auto blockSize : { 64, 441, 2048, 8192 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << blockSize << " frames");

            auto plugin = loadPrepared (sampleRate, blockSize);
            ASSERT_TRUE (plugin.isLoaded());

            // Two taps at delay 0 in the middle, 0 dB, all wet: each side
            // carries 0.707 (left + right) once pans and gains have settled.
            const std::pair<int, float> settings[] = { { 9, 0.0f }, { 5, 0.0f }, { 6, 0.0f }, { 10, 0.5f }, { 14, 0.0f }, { 3, 1.0f }, { 4, 0.8f }, { 15, 0.0f } };

            for (const auto& [index, value] : settings)
                plugin.setParameter (index, value);

            // At least 200 blocks and at least two seconds go by before measuring. At 44.1 kHz,
            // blocks of 64 need the two seconds (88200 frames against 12800), while blocks of 8192
            // need the 200 blocks (1,638,400 frames).
            plugin.render (juce::jmax (200 * blockSize, (int) (2.0 * sampleRate)));

            const auto input = noise (42);
            const auto output = plugin.render (16384, { input });
            float worst = 0.0f;

            for (int i = 0; i < output.getNumSamples(); ++i)
            {
                // The factor is 1 / 1.414 ≈ 0.70721. The root of two proper gives 0.70711, and
                // that gap alone would break the tolerance of 1e-4 once left + right passes about
                // 0.94. Output i is set against input i, so any latency would fail too.
                const auto expected = 2.0f * 0.5f / 1.414f * (input (0, i) + input (1, i));
                worst = juce::jmax (worst, std::abs (output.getSample (0, i) - expected), std::abs (output.getSample (1, i) - expected));
            }

            EXPECT_LT (worst, 1.0e-4f);
            plugin->releaseResources();
        }
    }
}

TEST_F (TessilsHostTest, StateRoundTripsByteForByte)
{
    auto first = load (48000.0, 512);
    auto second = load (48000.0, 512);
    ASSERT_TRUE (first.isLoaded() && second.isLoaded());

    first.setParameter (9, 1.0f);
    first.setParameter (14, 0.5f);
    first->setCurrentProgram (2);
    EXPECT_TRUE (first.stateRoundTrips (second));
}

TEST_F (TessilsHostTest, AReloadedProjectSoundsAndShowsAsSaved)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    struct Scenario
    {
        const char* name;
        bool programChangeAndSlider;
    };

    for (const auto& scenario : { Scenario { "parameters set by the host", false }, Scenario { "a program change and a super-slider move", true } })
    {
        SCOPED_TRACE (scenario.name);

        // The project as saved. Random re-tapping and panning stay at zero:
        // each instance draws from its own generator.
        auto saved = loadPrepared (sampleRate, blockSize);
        ASSERT_TRUE (saved.isLoaded());
        std::map<int, float> setByHost;

        // A later setting of the same row replaces the earlier expectation: the tap count is 0.25
        // at first and 0.5 after the program change.
        auto hostSets = [&] (int index, float value)
        {
            saved.setParameter (index, value);
            setByHost[index] = value;
        };

        const std::pair<int, float> parameters[] = {
            { Tessils::firstIndex, 0.004f },
            { Tessils::rangeIndex, 0.03f },
            { Tessils::tapCountIndex, 0.25f },
            { Tessils::ampDistributionIndex, 0.65f },
            { Tessils::delDistributionIndex, 0.4f },
            { Tessils::feedbackIndex, 0.35f },
            { Tessils::gainIndex, 0.75f },
            { Tessils::mixIndex, 0.7f },
            { Tessils::stereoIndex, 0.0f },
            { Tessils::randomDelaysIndex, 0.0f },
            { Tessils::variationRateIndex, 0.0f },
            { Tessils::interSpeedIndex, 0.3f },
            { Tessils::loadSpeedIndex, 1.0f },
            { Tessils::agitation1AmplIndex, 0.2f },
        };

        for (const auto& [index, value] : parameters)
            hostSets (index, value);

        auto expectedProgram = 0;

        if (scenario.programChangeAndSlider)
        {
            // No block runs between the values above, this change and the moves below, so they all
            // go in with the one block rendered afterwards. Rows set before the change stay in
            // setByHost and are expected back as well.
            saved->setCurrentProgram (2);
            expectedProgram = 2;
            hostSets (Tessils::tapCountIndex, 0.5f);
            hostSets (Tessils::superSliderIndex, 0.4f);

            // The factory presets that the slider mixes pan at random.
            hostSets (Tessils::stereoIndex, 0.0f);
        }

        saved.render (blockSize);
        ASSERT_EQ (saved->getCurrentProgram(), expectedProgram);
        const auto state = saved.getState();

        // A fresh instance receives it.
        auto reloaded = loadPrepared (sampleRate, blockSize);
        ASSERT_TRUE (reloaded.isLoaded());
        reloaded.setState (state);

        // It shows as saved: the program, the values set through the host and
        // every value the saved bank holds.
        EXPECT_EQ (reloaded->getCurrentProgram(), expectedProgram);

        // Range reads back as last − first, which may round the value set.
        for (const auto& [index, value] : setByHost)
            EXPECT_FLOAT_EQ (reloaded.getParameter (index), value) << "row " << index;

        const auto values = bankValuesOf (componentStateOf (state), expectedProgram);
        // 17 rows listed singly, 3 pairs of amplitude and speed, and the selectors, 11 of them for
        // this total to hold. An added row must change this number too.
        ASSERT_EQ (values.size(), 34u);

        for (const auto& [index, value] : values)
            EXPECT_EQ (reloaded.getParameter (index), value) << "row " << index;

        // It sounds as saved: once both have settled, the same input gives
        // the same output, sample for sample.
        saved.render (400 * blockSize);
        // 400 blocks of 512 are 204,800 frames, a little over four seconds at 48 kHz.
        reloaded.render (400 * blockSize);

        const auto a = saved.render (64 * blockSize, { noise (17) });
        const auto b = reloaded.render (64 * blockSize, { noise (17) });
        float loudest = 0.0f, worst = 0.0f;
        int differing = 0;

        for (int c = 0; c < 2; ++c)
        {
            for (int i = 0; i < a.getNumSamples(); ++i)
            {
                // This count decides the match; worst only serves the message. A NaN counts as
                // differing, even from another NaN, whereas std::max would pass over it in worst.
                differing += a.getSample (c, i) != b.getSample (c, i) ? 1 : 0;
                worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
                loudest = std::max (loudest, std::abs (a.getSample (c, i)));
            }
        }

        EXPECT_EQ (differing, 0) << "largest difference " << worst;
        EXPECT_GT (loudest, 0.1f) << "the delay is heard";
    }
}

TEST_F (TessilsHostTest, ProcessingAllocatesNothingInTheWrapperOrTheEffect)
{
    // The bundle's wrapper is built against the corrected channel mapping:
    // JUCE's own copied it, allocating once per input bus and block.
    auto plugin = loadPrepared (48000.0, 512);
    ASSERT_TRUE (plugin.isLoaded());
    expectProcessingAllocatesNothing (plugin, 512);
}
