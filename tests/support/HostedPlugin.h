#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

/*  A built plug-in loaded through JUCE's hosting of its format, as a host
    loads it: a VST3 bundle, or a Linux module of the 2.4 interface (FST).

    In CMake, trevant_add_test (... VST3 Kelvane_VST3 ...) builds the bundle
    first, defines TREVANT_VST3_BINARY (the binary inside it) and links these
    fixtures. In a test:

        HostedBundle bundle (TREVANT_VST3_BINARY);
        ASSERT_TRUE (bundle.isScanned()) << bundle.describe();
        EXPECT_EQ (bundle.getDescription().name, "Trevant Kelvane");

        auto plugin = bundle.load (48000.0, 512);        // a HostedPlugin
        ASSERT_TRUE (plugin.isLoaded());
        using Set = juce::AudioChannelSet;               // main input, side chain; output
        ASSERT_TRUE (plugin.prepare (48000.0, 512, HostedPlugin::layout ({ Set::stereo(), Set::mono() }, { Set::stereo() })));
        plugin.setParameter (9, 0.5f);
        const auto out = plugin.render (4096, { noise (1), sine (440.0, 48000.0) });

        auto other = bundle.load (48000.0, 512);
        EXPECT_TRUE (plugin.stateRoundTrips (other));
        const auto chunk = componentStateOf (plugin.getState());   // the effect's own bytes

    A module of the 2.4 interface: HostedBundle bundle (TREVANT_VST2_BINARY,
    HostedBundle::Format::vst2), from trevant_add_test (... VST2 X_VST ...);
    everything else is the same (its state is JUCE's program-bank chunk,
    not a component state).

    The fixtures' own tests (tests/hosting) show each of them at work.
    Every call runs on the message thread (the test's thread).
*/

/** One input bus's signal: the sample of a channel at a frame counted from
    the start of the render call, so two plug-ins rendered alike get the same
    input. */
using Signal = std::function<float (int channel, int64_t frame)>;

Signal silence();

/** White noise in -1..1, the same for a seed, different on each channel. */
Signal noise (int seed);

/** A sine of amplitude 0.5 on every channel. */
Signal sine (double frequency, double sampleRate);

/** An instance of the bundle's class with the host's operations on it. */
class HostedPlugin
{
public:
    explicit HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> instance);

    bool isLoaded() const noexcept { return instance != nullptr; }
    juce::AudioPluginInstance& operator*() const { return *instance; }
    juce::AudioPluginInstance* operator->() const { return instance.get(); }

    /** A layout of buses by channel sets; an empty set is a disabled bus.
        The first input bus is the main one, the second the side chain. */
    static juce::AudioProcessor::BusesLayout layout (std::vector<juce::AudioChannelSet> inputs,
                                                     std::vector<juce::AudioChannelSet> outputs);

    /** Applies the layout (the plug-in may refuse it: false), then prepares at
        the rate and block size. Without a layout, the plug-in's own is kept. */
    bool prepare (double sampleRate, int blockSize, const juce::AudioProcessor::BusesLayout& layout);
    void prepare (double sampleRate, int blockSize);

    /** Renders numFrames in blocks of the prepared size, or of blockSize
        (at most the prepared size) where given; the last one may be shorter.
        Each enabled input bus is fed by its signal (missing ones get
        silence), and the output of the main output bus comes back. */
    juce::AudioBuffer<float> render (int numFrames, const std::vector<Signal>& inputs = {}, int blockSize = 0);

    /** One block of 0 frames, as some hosts send; it also hands the plug-in
        the parameter and program changes made since the last block, as a
        host's parameter flush does. */
    void renderEmptyBlock();

    /** A parameter as the host sets and reads it, normalised. The host
        reads back what it set at once; the plug-in gets the change with the
        next block (render or renderEmptyBlock before reading its state). */
    void setParameter (int index, float value);
    float getParameter (int index) const;
    int getNumParameters() const;

    /** The state as the host stores it, and its restore. */
    juce::MemoryBlock getState() const;
    void setState (const juce::MemoryBlock& state);

    /** Gives this plug-in's state to the other one and reads it back from
        there: true when the state comes back byte for byte. */
    bool stateRoundTrips (HostedPlugin& other) const;

private:
    std::unique_ptr<juce::AudioPluginInstance> instance;
    int preparedBlockSize = 512;
};

/** The plug-in's own chunk inside a state the host stores: the component
    state, which JUCE's hosting wraps with data of its own. */
std::vector<uint8_t> componentStateOf (const juce::MemoryBlock& hostState);

/** A plug-in scanned by JUCE's hosting of its format. */
class HostedBundle
{
public:
    enum class Format
    {
        vst3,
        vst2 // a Linux module of the 2.4 interface (FST)
    };

    /** VST3: from the binary inside the bundle (<bundle>/Contents/<arch>/<binary>),
        as $<TARGET_FILE:X_VST3> gives it. VST2: the module itself, as
        $<TARGET_FILE:X_VST> gives it. */
    explicit HostedBundle (const juce::String& binaryPath, Format format = Format::vst3);

    /** The .vst3 folder, or the module of the 2.4 interface. */
    const juce::File& getFolder() const noexcept { return folder; }

    /** True when the scan found exactly one class, as every bundle of the suite holds. */
    bool isScanned() const noexcept { return types.size() == 1; }
    const juce::PluginDescription& getDescription() const { return *types[0]; }

    /** What the scan found, for failure messages. */
    juce::String describe() const;

    /** A new instance; check isLoaded (the host's error goes to error). */
    HostedPlugin load (double sampleRate, int blockSize, juce::String* error = nullptr) const;

private:
    juce::File folder;
    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::OwnedArray<juce::PluginDescription> types;
};
