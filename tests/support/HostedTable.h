#pragma once

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../framework/AllocationCounter.h"
#include "HostedPlugin.h"
#include "effect/MyEffect.h"

/*  The host tests of every effect: a fixture that scans the suite's bundle
    (TREVANT_VST3_BINARY, from trevant_add_test's VST3), and what a host must
    see of it against the effect's own description.
*/

/** A test with the bundle scanned; load and loadPrepared give instances. */
class HostedBundleTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (bundle.isScanned()) << bundle.describe(); }

    HostedPlugin load (double sampleRate, int blockSize)
    {
        juce::String error;
        auto plugin = bundle.load (sampleRate, blockSize, &error);
        EXPECT_TRUE (plugin.isLoaded()) << error;
        return plugin;
    }

    /** Loaded and prepared with the plug-in's own layout. */
    HostedPlugin loadPrepared (double sampleRate, int blockSize)
    {
        auto plugin = load (sampleRate, blockSize);

        if (plugin.isLoaded())
            plugin.prepare (sampleRate, blockSize);

        return plugin;
    }

    /** A host's blocks through a prepared instance, as many channels as its
        wider side has: after the first eight (which may settle the host's
        side), neither the wrapper nor the effect allocates. */
    static void expectProcessingAllocatesNothing (HostedPlugin& plugin, int blockSize)
    {
        const auto channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, blockSize);
        juce::MidiBuffer midi;

        for (int block = 0; block < 24; ++block)
        {
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, 0.5f * std::sin (0.01f * (float) (block * blockSize + i)));

            ScopedAllocationCounter allocations;
            plugin->processBlock (buffer, midi);

            if (block >= 8)
            {
                ASSERT_EQ (allocations.getCount(), 0) << "block " << block;
            }
        }
    }

    /** A saved project read back: one instance set to a program and the
        parameters, its state given to a new instance, which must show the
        program and the values and, from the same start, sound like a third
        instance set by hand (48 kHz, 512-frame blocks, 64 blocks of noise,
        louder than minimumLevel somewhere). */
    void expectAReloadedProjectShowsAndSoundsAsSaved (int program, const std::vector<std::pair<int, float>>& parameters, float minimumLevel)
    {
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 512;

        auto saved = load (sampleRate, blockSize);
        auto reloaded = load (sampleRate, blockSize);
        auto byHand = load (sampleRate, blockSize);
        ASSERT_TRUE (saved.isLoaded() && reloaded.isLoaded() && byHand.isLoaded());

        for (auto* plugin : { &saved, &byHand })
        {
            plugin->prepare (sampleRate, blockSize);
            (*plugin)->setCurrentProgram (program);

            for (const auto& [index, value] : parameters)
                plugin->setParameter (index, value);

            plugin->renderEmptyBlock();
        }

        reloaded.prepare (sampleRate, blockSize);
        EXPECT_TRUE (saved.stateRoundTrips (reloaded));
        EXPECT_EQ (reloaded->getCurrentProgram(), program);

        for (const auto& [index, value] : parameters)
            EXPECT_FLOAT_EQ (reloaded.getParameter (index), value) << "parameter " << index;

        const auto a = byHand.render (64 * blockSize, { noise (17) });
        const auto b = reloaded.render (64 * blockSize, { noise (17) });
        float worst = 0.0f, loudest = 0.0f;

        for (int c = 0; c < a.getNumChannels(); ++c)
        {
            for (int i = 0; i < a.getNumSamples(); ++i)
            {
                worst = juce::jmax (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
                loudest = juce::jmax (loudest, std::abs (a.getSample (c, i)));
            }
        }

        EXPECT_GT (loudest, minimumLevel);
        EXPECT_LT (worst, 1.0e-5f);
    }

#ifdef TREVANT_VST3_BINARY
    HostedBundle bundle { TREVANT_VST3_BINARY };
#endif
};

/** The scan's description: the bundle's folder, the class name, the maker,
    the category and the main buses' channel counts. */
inline void expectBundleDescribes (const HostedBundle& bundle, const char* folderName, const char* name, int inputs, int outputs)
{
    const auto& description = bundle.getDescription();

    EXPECT_EQ (bundle.getFolder().getFileName(), folderName);
    EXPECT_EQ (description.name, name);
    EXPECT_EQ (description.manufacturerName, "Trevant");
    EXPECT_EQ (description.version, "3.10.0");
    EXPECT_EQ (description.category, "Fx|Trevant");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, inputs);
    EXPECT_EQ (description.numOutputChannels, outputs);
}

/** The host sees the effect's table first, then what the wrapper adds:
    names, defaults, the values of a new instance, no host automation,
    and the steps of the discrete parameters (VST3 carries no others). */
inline void expectHostSeesTable (const HostedPlugin& plugin, MyEffect& table)
{
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), table.getParameterCount());

    for (int i = 0; i < table.getParameterCount(); ++i)
    {
        EXPECT_EQ (parameters[i]->getName (64), table.getParameterDisplayName (i)) << i;
        EXPECT_NEAR (parameters[i]->getDefaultValue(), table.getParameterDefault (i), 1e-5f) << i;
        EXPECT_NEAR (parameters[i]->getValue(), table.getParameterValue (i), 1e-5f) << i;
        EXPECT_FALSE (parameters[i]->isAutomatable()) << i;

        if (table.isDiscreteParameter (i))
        {
            EXPECT_EQ (parameters[i]->getNumSteps(), table.getNumStepsOfParameter (i)) << i;
        }
    }
}

/** What the bundle should give: the input rendered by the effect in this
    process (prepared by the caller) on the channels, in blocks of the size
    given. */
inline juce::AudioBuffer<float> renderInProcess (MyEffect& effect, const Signal& input, int channels, int numFrames, int blockSize)
{
    juce::AudioBuffer<float> buffer (channels, numFrames);
    juce::MidiBuffer midi;

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < numFrames; ++i)
            buffer.setSample (c, i, input (c, i));

    for (int start = 0; start < numFrames; start += blockSize)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), channels, start, juce::jmin (blockSize, numFrames - start));
        effect.processBlock (block, midi);
    }

    return buffer;
}

/** The largest difference between two buffers' samples, over the channels
    and frames of the first. */
inline float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));

    return worst;
}
