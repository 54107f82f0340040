#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "HostedPlugin.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wnon-virtual-dtor", "-Wshadow", "-Wunused-parameter", "-Wextra", "-Wpedantic")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

/*  Every bundle of the suite in a host that agrees on one layout and then
    sends its buses with other channel counts (as Ardour does on a mono
    track: mono in and stereo out agreed, the input sent with two channels).
    Every layout a bundle accepts must play whatever the host sends.
*/

namespace
{
using Set = juce::AudioChannelSet;

const char* const bundles[] = {
    TREVANT_TESSILS_VST3,
    TREVANT_KELVANE_VST3,
    TREVANT_PELMORA_VST3,
    TREVANT_DRAVIK_VST3,
    TREVANT_ZINTAR_VST3,
    TREVANT_MARVOSH_VST3,
    TREVANT_LORIMET_VST3,
    TREVANT_SEFRIN_VST3,
};

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** The component's audio processor, as a host holds it. */
struct HostProcessor
{
    explicit HostProcessor (HostedPlugin& plugin)
    {
        struct Visitor : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
            Steinberg::Vst::IComponent* component = nullptr;
        };

        Visitor visitor;
        plugin->getExtensions (visitor);

        if (visitor.component != nullptr)
            visitor.component->queryInterface (Steinberg::Vst::IAudioProcessor::iid, reinterpret_cast<void**> (&processor));
    }

    ~HostProcessor()
    {
        if (processor != nullptr)
            processor->release();
    }

    Steinberg::Vst::IAudioProcessor* processor = nullptr;
};

struct Played
{
    float peak = 0.0f; // of the agreed output channels, -1 for a sample that is not finite
    float surplusPeak = 0.0f; // of the host's output channels beyond them
    bool processed = false;
};

/** Blocks of a 1 kHz sine on every main input channel, sent as a host sends
    them: hostInputs channels on the main input bus and hostOutputs on the
    main output bus, further buses as agreed. The peaks are taken over the
    second half. */
Played playThrough (HostedPlugin& plugin, int hostInputs, int hostOutputs)
{
    HostProcessor host (plugin);
    Played played;

    if (host.processor == nullptr)
        return played;

    constexpr int numBlocks = 96;
    const auto agreedOutputs = plugin->getChannelCountOfBus (false, 0);

    struct Side
    {
        std::vector<std::vector<float>> channels;
        std::vector<std::vector<float*>> pointers;
        std::vector<Steinberg::Vst::AudioBusBuffers> buses;
    };

    auto makeSide = [&] (bool isInput, int mainChannels)
    {
        Side side;
        const auto numBuses = plugin->getBusCount (isInput);

        for (int b = 0; b < numBuses; ++b)
        {
            const auto count = b == 0 ? mainChannels : plugin->getChannelCountOfBus (isInput, b);
            std::vector<float*> pointers;

            for (int c = 0; c < count; ++c)
            {
                side.channels.emplace_back (blockSize, 0.0f);
                pointers.push_back (nullptr);
            }

            side.pointers.push_back (pointers);
        }

        for (size_t b = 0, next = 0; b < side.pointers.size(); ++b)
        {
            for (auto& p : side.pointers[b])
                p = side.channels[next++].data();

            Steinberg::Vst::AudioBusBuffers bus;
            bus.numChannels = (Steinberg::int32) side.pointers[b].size();
            bus.channelBuffers32 = side.pointers[b].data();
            side.buses.push_back (bus);
        }

        return side;
    };

    auto in = makeSide (true, hostInputs);
    auto out = makeSide (false, hostOutputs);

    Steinberg::Vst::ProcessData data;
    data.processMode = Steinberg::Vst::kRealtime;
    data.symbolicSampleSize = Steinberg::Vst::kSample32;
    data.numSamples = blockSize;
    data.numInputs = (Steinberg::int32) in.buses.size();
    data.numOutputs = (Steinberg::int32) out.buses.size();
    data.inputs = in.buses.data();
    data.outputs = out.buses.data();

    for (int block = 0; block < numBlocks; ++block)
    {
        for (int c = 0; c < hostInputs; ++c)
            for (int i = 0; i < blockSize; ++i)
                in.channels[(size_t) c][(size_t) i] = 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * (block * blockSize + i) / sampleRate);

        for (auto& channel : out.channels)
            std::fill (channel.begin(), channel.end(), 0.5f); // what the host left there

        if (host.processor->process (data) != Steinberg::kResultTrue)
            return played;

        for (int c = 0; c < hostOutputs; ++c)
        {
            auto& peak = c < agreedOutputs ? played.peak : played.surplusPeak;

            for (auto x : out.channels[(size_t) c])
            {
                if (! std::isfinite (x))
                    played.peak = -1.0f;
                else if (block >= numBlocks / 2 && played.peak >= 0.0f)
                    peak = std::max (peak, std::abs (x));
            }
        }
    }

    played.processed = true;
    return played;
}
} // namespace

// One bundle per case: each case runs in a process of its own, as a host
// holds one JUCE plug-in module or another.
class ChannelCountHost : public testing::TestWithParam<const char*>
{
};

TEST_P (ChannelCountHost, EveryAcceptedLayoutPlaysWhateverChannelCountsTheHostSends)
{
    const std::pair<Set, Set> layouts[] = {
        { Set::mono(), Set::mono() },
        { Set::mono(), Set::stereo() },
        { Set::stereo(), Set::stereo() },
    };

    HostedBundle bundle (GetParam());
    ASSERT_TRUE (bundle.isScanned()) << bundle.describe();
    int accepted = 0;

    for (const auto& [input, output] : layouts)
    {
        auto plugin = bundle.load (sampleRate, blockSize);
        ASSERT_TRUE (plugin.isLoaded());

        auto layout = plugin->getBusesLayout();
        layout.getChannelSet (true, 0) = input;
        layout.getChannelSet (false, 0) = output;

        if (! plugin.prepare (sampleRate, blockSize, layout))
            continue;

        ++accepted;

        // The agreed counts, then one fewer or one more input channel, and
        // the output with one channel more than agreed.
        for (const auto& [hostInputs, hostOutputs] : { std::pair { input.size(), output.size() },
                                                       std::pair { 3 - input.size(), output.size() },
                                                       std::pair { input.size(), output.size() + 1 } })
        {
            SCOPED_TRACE (bundle.getDescription().name + ": " + input.getDescription() + " to " + output.getDescription()
                          + ", the host sends " + juce::String (hostInputs) + " in, " + juce::String (hostOutputs) + " out");
            const auto played = playThrough (plugin, hostInputs, hostOutputs);
            ASSERT_TRUE (played.processed);
            EXPECT_GT (played.peak, 0.01f);
            EXPECT_LT (played.peak, 4.0f);
            EXPECT_EQ (played.surplusPeak, 0.0f);
        }
    }

    EXPECT_GT (accepted, 0) << bundle.describe();
}

INSTANTIATE_TEST_SUITE_P (Bundles, ChannelCountHost, testing::ValuesIn (bundles), [] (const testing::TestParamInfo<const char*>& info)
                          { return juce::File (info.param).getFileNameWithoutExtension().removeCharacters (" ").toStdString(); });
