#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include "Tessils.h"

namespace
{
// The bundle folder: the binary sits in <bundle>/Contents/<architecture>/.
juce::File bundle()
{
    return juce::File (TESSILS_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

class TessilsHostTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (bundle().isDirectory()) << bundle().getFullPathName();
        format.findAllTypesForFile (types, bundle().getFullPathName());
        ASSERT_EQ (types.size(), 1);
    }

    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    static void set (juce::AudioPluginInstance& instance, int index, float value)
    {
        instance.getParameters()[index]->setValue (value);
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
};
} // namespace

TEST_F (TessilsHostTest, TheBundleDescribesTheProduct)
{
    const auto& description = *types[0];

    EXPECT_EQ (bundle().getFileName(), "Trevant Tessils.vst3");
    EXPECT_EQ (description.name, "Trevant Tessils");
    EXPECT_EQ (description.manufacturerName, "Trevant");
    EXPECT_EQ (description.version, "3.10.0");
    EXPECT_EQ (description.category, "Fx|Trevant");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    auto instance = load (44100.0, 512);
    ASSERT_NE (instance, nullptr);

    // The host sees the effect's table, then what the wrapper adds.
    Tessils table;
    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), (int) Tessils::numParameters);

    for (int i = 0; i < Tessils::numParameters; ++i)
    {
        EXPECT_EQ (parameters[i]->getName (64), table.getParameterDisplayName (i)) << i;
        EXPECT_FALSE (parameters[i]->isAutomatable()) << i;

        // VST3 carries steps for discrete parameters only.
        if (table.isDiscreteParameter (i))
        {
            EXPECT_EQ (parameters[i]->getNumSteps(), table.getNumStepsOfParameter (i)) << i;
        }
    }

    EXPECT_EQ (instance->getNumPrograms(), 5);
    EXPECT_EQ (instance->getProgramName (0), "Init Tessil");
}

TEST_F (TessilsHostTest, RendersAtEveryRateAndBlockSize)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 88200.0, 96000.0 })
    {
        for (const auto blockSize : { 64, 441, 2048, 8192 })
        {
            SCOPED_TRACE (testing::Message() << sampleRate << " Hz, " << blockSize << " frames");

            auto instance = load (sampleRate, blockSize);
            ASSERT_NE (instance, nullptr);
            instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
            instance->prepareToPlay (sampleRate, blockSize);

            // Two taps at delay 0 in the middle, 0 dB, all wet: each side
            // carries 0.707 (left + right) once pans and gains have settled.
            set (*instance, 9, 0.0f);
            set (*instance, 5, 0.0f);
            set (*instance, 6, 0.0f);
            set (*instance, 10, 0.5f);
            set (*instance, 14, 0.0f);
            set (*instance, 3, 1.0f);
            set (*instance, 4, 0.8f);
            set (*instance, 15, 0.0f);

            juce::AudioBuffer<float> buffer (2, blockSize), input (2, blockSize);
            juce::MidiBuffer midi;
            const auto settleBlocks = juce::jmax (200, (int) (2.0 * sampleRate / blockSize));

            for (int b = 0; b < settleBlocks; ++b)
            {
                buffer.clear();
                instance->processBlock (buffer, midi);
            }

            juce::Random random (42);
            float worst = 0.0f;

            for (int b = 0; b < juce::jmax (1, 16384 / blockSize); ++b)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < blockSize; ++i)
                        input.setSample (c, i, 2.0f * random.nextFloat() - 1.0f);

                buffer.makeCopyOf (input);
                instance->processBlock (buffer, midi);

                for (int i = 0; i < blockSize; ++i)
                {
                    const auto expected = 2.0f * 0.5f / 1.414f * (input.getSample (0, i) + input.getSample (1, i));
                    worst = juce::jmax (worst, std::abs (buffer.getSample (0, i) - expected), std::abs (buffer.getSample (1, i) - expected));
                }
            }

            EXPECT_LT (worst, 1.0e-4f);
            instance->releaseResources();
        }
    }
}

TEST_F (TessilsHostTest, StateRoundTripsByteForByte)
{
    auto first = load (48000.0, 512);
    ASSERT_NE (first, nullptr);
    set (*first, 9, 1.0f);
    set (*first, 14, 0.5f);
    first->setCurrentProgram (2);

    juce::MemoryBlock written;
    first->getStateInformation (written);
    ASSERT_GT (written.getSize(), 0u);

    auto second = load (48000.0, 512);
    ASSERT_NE (second, nullptr);
    second->setStateInformation (written.getData(), (int) written.getSize());

    juce::MemoryBlock rewritten;
    second->getStateInformation (rewritten);
    EXPECT_EQ (rewritten, written);
}
