#pragma once

#include <gtest/gtest.h>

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
    names, defaults as the values of a new instance, no host automation,
    and the steps of the discrete parameters (VST3 carries no others). */
inline void expectHostSeesTable (const HostedPlugin& plugin, MyEffect& table)
{
    const auto& parameters = plugin->getParameters();
    ASSERT_GE (parameters.size(), table.getParameterCount());

    for (int i = 0; i < table.getParameterCount(); ++i)
    {
        EXPECT_EQ (parameters[i]->getName (64), table.getParameterDisplayName (i)) << i;
        EXPECT_NEAR (parameters[i]->getValue(), table.getParameterDefault (i), 1e-5f) << i;
        EXPECT_FALSE (parameters[i]->isAutomatable()) << i;

        if (table.isDiscreteParameter (i))
        {
            EXPECT_EQ (parameters[i]->getNumSteps(), table.getNumStepsOfParameter (i)) << i;
        }
    }
}
