#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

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

    static float get (juce::AudioPluginInstance& instance, int index)
    {
        return instance.getParameters()[index]->getValue();
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (double sampleRate, int blockSize)
    {
        auto instance = load (sampleRate, blockSize);

        if (instance != nullptr)
        {
            instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
            instance->prepareToPlay (sampleRate, blockSize);
        }

        return instance;
    }

    static void renderSilence (juce::AudioPluginInstance& instance, int blockSize, int blocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;

        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            instance.processBlock (buffer, midi);
        }
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
};
/** Our chunk inside the host's state: the plug-in component's state, which
    the wrapper ends with data of its own. */
std::vector<uint8_t> componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    const auto* data = static_cast<const uint8_t*> (component.getData());
    return { data, data + component.getSize() };
}

/** The current values that bank b of a whole-state chunk holds, by row. */
std::vector<std::pair<int, float>> bankValuesOf (const std::vector<uint8_t>& chunk, int b)
{
    TessilsPresetBank bank;
    const auto at = 20 + (size_t) b * sizeof (bank);

    if (chunk.size() < at + sizeof (bank))
        return {};

    std::memcpy (&bank, chunk.data() + at, sizeof (bank));
    const auto& s = bank.sound;
    const auto& a = bank.agitation;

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
    const auto& description = *types[0];

    EXPECT_EQ (bundle().getFileName(), "Trevant Tessils.vst3");
    EXPECT_EQ (description.name, "Trevant Tessils Stereo");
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
        ASSERT_NE (saved, nullptr);
        std::map<int, float> setByHost;

        auto hostSets = [&] (int index, float value)
        {
            set (*saved, index, value);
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
            saved->setCurrentProgram (2);
            expectedProgram = 2;
            hostSets (Tessils::tapCountIndex, 0.5f);
            hostSets (Tessils::superSliderIndex, 0.4f);

            // The factory presets that the slider mixes pan at random.
            hostSets (Tessils::stereoIndex, 0.0f);
        }

        renderSilence (*saved, blockSize, 1);
        ASSERT_EQ (saved->getCurrentProgram(), expectedProgram);

        juce::MemoryBlock state;
        saved->getStateInformation (state);

        // A fresh instance receives it.
        auto reloaded = loadPrepared (sampleRate, blockSize);
        ASSERT_NE (reloaded, nullptr);
        reloaded->setStateInformation (state.getData(), (int) state.getSize());

        // It shows as saved: the program, the values set through the host and
        // every value the saved bank holds.
        EXPECT_EQ (reloaded->getCurrentProgram(), expectedProgram);

        // Range reads back as last − first, which may round the value set.
        for (const auto& [index, value] : setByHost)
            EXPECT_FLOAT_EQ (get (*reloaded, index), value) << "row " << index;

        const auto values = bankValuesOf (componentStateOf (state), expectedProgram);
        ASSERT_EQ (values.size(), 34u);

        for (const auto& [index, value] : values)
            EXPECT_EQ (get (*reloaded, index), value) << "row " << index;

        // It sounds as saved: once both have settled, the same input gives
        // the same output, sample for sample.
        renderSilence (*saved, blockSize, 400);
        renderSilence (*reloaded, blockSize, 400);

        juce::Random random (17);
        juce::AudioBuffer<float> a (2, blockSize), b (2, blockSize);
        juce::MidiBuffer midi;
        float loudest = 0.0f, worst = 0.0f;
        int differing = 0;

        for (int block = 0; block < 64; ++block)
        {
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    a.setSample (c, i, 2.0f * random.nextFloat() - 1.0f);

            b.makeCopyOf (a);
            saved->processBlock (a, midi);
            reloaded->processBlock (b, midi);

            for (int c = 0; c < 2; ++c)
            {
                for (int i = 0; i < blockSize; ++i)
                {
                    differing += a.getSample (c, i) != b.getSample (c, i) ? 1 : 0;
                    worst = std::max (worst, std::abs (a.getSample (c, i) - b.getSample (c, i)));
                    loudest = std::max (loudest, std::abs (a.getSample (c, i)));
                }
            }
        }

        EXPECT_EQ (differing, 0) << "largest difference " << worst;
        EXPECT_GT (loudest, 0.1f) << "the delay is heard";
    }
}
