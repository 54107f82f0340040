/*
 * Loads a built plug-in through JUCE's hosting and drives it as a host would. HostedBundle scans
 * the binary and hands out instances; a HostedPlugin owns one, and prepare must come before
 * render, since it sets the block size that render cuts its frames into. Signals are pure
 * functions of channel and frame, so two renders get equal input however they are cut into blocks.
 */
#include "HostedPlugin.h"

#if TREVANT_SANITIZED
    #include <dlfcn.h>
#endif

Signal silence()
{
    return [] (int, int64_t)
    { return 0.0f; };
}

Signal noise (int seed)
{
    // A hash of (seed, channel, frame): the same samples whatever the block size.
    return [seed] (int channel, int64_t frame)
    {
        // Unsigned arithmetic wraps, which the hash relies on. With channel + 1, seed 0 does not
        // start channel 0 at x = 0, a value the steps below would leave at 0 and turn into a
        // sample of -1.
        auto x = (uint64_t) frame * 0x9e3779b97f4a7c15ull + (uint64_t) (channel + 1) * 0xbf58476d1ce4e5b9ull + (uint64_t) seed * 0x94d049bb133111ebull;
        x ^= x >> 31;
        x *= 0xd6e8feb86659fd93ull;
        x ^= x >> 32;
        // The upper 53 bits are what a double holds exactly. Divided by 2^53 they give 0 to just
        // under 1, then -1 to 1: x = 2^63 becomes 0.5 and so the sample 0.
        return (float) ((double) (x >> 11) / (double) (1ull << 53)) * 2.0f - 1.0f;
    };
}

Signal sine (double frequency, double sampleRate)
{
    // The phase comes from the frame number alone, with no running state: 12000 Hz at 48000 gives
    // 0.5 at frame 1.
    return [frequency, sampleRate] (int, int64_t frame)
    { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (double) frame / sampleRate); };
}

//==============================================================================
HostedPlugin::HostedPlugin (std::unique_ptr<juce::AudioPluginInstance> i) : instance (std::move (i)) {}

juce::AudioProcessor::BusesLayout HostedPlugin::layout (std::vector<juce::AudioChannelSet> inputs,
                                                        std::vector<juce::AudioChannelSet> outputs)
{
    juce::AudioProcessor::BusesLayout result;
    result.inputBuses.addArray (inputs.data(), (int) inputs.size());
    result.outputBuses.addArray (outputs.data(), (int) outputs.size());
    return result;
}

bool HostedPlugin::prepare (double sampleRate, int blockSize, const juce::AudioProcessor::BusesLayout& layout)
{
    if (! instance->setBusesLayout (layout))
        return false;

    prepare (sampleRate, blockSize);
    // The layout is read back after preparing, so true means it is still the one in force.
    return instance->getBusesLayout() == layout;
}

void HostedPlugin::prepare (double sampleRate, int blockSize)
{
    // At least 1, or the loop in render would never advance.
    preparedBlockSize = juce::jmax (1, blockSize);
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
}

juce::AudioBuffer<float> HostedPlugin::render (int numFrames, const std::vector<Signal>& inputs, int blockSize)
{
    auto& p = *instance;
    const auto mainOutputs = p.getMainBusNumOutputChannels();
    // A larger request is cut to the prepared size: with 512 prepared, 1000 gives 512 and 100
    // stays 100.
    const auto length = blockSize > 0 ? juce::jmin (blockSize, preparedBlockSize) : preparedBlockSize;
    juce::AudioBuffer<float> output (mainOutputs, numFrames);
    // One buffer carries input in and output back, so it needs the larger of the two channel
    // counts.
    juce::AudioBuffer<float> block (juce::jmax (p.getTotalNumInputChannels(), p.getTotalNumOutputChannels()), preparedBlockSize);
    juce::MidiBuffer midi;

    for (int done = 0; done < numFrames;)
    {
        const auto frames = juce::jmin (length, numFrames - done);
        // The last block may be shorter: 1000 frames at 512 run as 512 and 488. The final true
        // keeps the memory already allocated.
        block.setSize (block.getNumChannels(), frames, false, false, true);
        // The buffer still holds the last block's output, which would otherwise reach the buses
        // that have no signal.
        block.clear();

        // Input buses lie one after the other in the host's buffer.
        for (int bus = 0, first = 0; bus < p.getBusCount (true); ++bus)
        {
            const auto channels = p.getChannelCountOfBus (true, bus);

            if (bus < (int) inputs.size() && inputs[(size_t) bus] != nullptr)
                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < frames; ++i)
                        block.setSample (first + c, i, inputs[(size_t) bus](c, done + i));

            // Counted for buses without a signal too, so the next bus starts at its own channels;
            // a disabled bus adds 0.
            first += channels;
        }

        p.processBlock (block, midi);
        // Events the plug-in wrote here must not come back to it as input in the next block.
        midi.clear();

        // The main output bus comes first in the buffer, so its channels start at 0.
        for (int c = 0; c < mainOutputs; ++c)
            output.copyFrom (c, done, block, c, 0, frames);

        done += frames;
    }

    return output;
}

void HostedPlugin::renderEmptyBlock()
{
    juce::AudioBuffer<float> block (juce::jmax (instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()), 0);
    juce::MidiBuffer midi;
    instance->processBlock (block, midi);
}

void HostedPlugin::setParameter (int index, float value)
{
    // The index must lie between 0 and getNumParameters() - 1.
    instance->getParameters()[index]->setValue (value);
}

float HostedPlugin::getParameter (int index) const
{
    return instance->getParameters()[index]->getValue();
}

int HostedPlugin::getNumParameters() const
{
    return instance->getParameters().size();
}

juce::MemoryBlock HostedPlugin::getState() const
{
    juce::MemoryBlock state;
    instance->getStateInformation (state);
    return state;
}

void HostedPlugin::setState (const juce::MemoryBlock& state)
{
    instance->setStateInformation (state.getData(), (int) state.getSize());
}

bool HostedPlugin::stateRoundTrips (HostedPlugin& other) const
{
    const auto written = getState();
    other.setState (written);
    // An empty state counts as a failure, since two plug-ins that store nothing would compare
    // equal. The other plug-in keeps the state it was given.
    return written.getSize() > 0 && other.getState() == written;
}

std::vector<uint8_t> componentStateOf (const juce::MemoryBlock& hostState)
{
    juce::MemoryBlock component;

    // A state that is not JUCE's binary XML, or has no IComponent element, leaves the block empty,
    // and so the result. The text is in MemoryBlock's own base64 form, which only its own decoder
    // reads.
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    const auto* data = static_cast<const uint8_t*> (component.getData());
    return { data, data + component.getSize() };
}

//==============================================================================
HostedBundle::HostedBundle (const juce::String& binaryPath, Format kind)
{
#if TREVANT_SANITIZED
    // Under the sanitizers the module stays mapped until the process ends.
    // LeakSanitizer's check at exit walks every thread's dynamic TLS, and
    // the entries of a module that the host unloaded before then point at
    // memory that is no longer mapped, which crashes the check.
    if (juce::File (binaryPath).existsAsFile())
        dlopen (binaryPath.toRawUTF8(), RTLD_LAZY | RTLD_NODELETE);
#endif

    if (kind == Format::vst2)
    {
        folder = juce::File (binaryPath);
        format = std::make_unique<juce::VSTPluginFormat>();
    }
    else
    {
        // Three levels up from the binary: X.vst3/Contents/arch/X.so gives X.vst3.
        folder = juce::File (binaryPath).getParentDirectory().getParentDirectory().getParentDirectory();
        format = std::make_unique<juce::VST3PluginFormat>();
    }

    // A missing path is not scanned; types stays empty and isScanned is false.
    if (kind == Format::vst2 ? folder.existsAsFile() : folder.isDirectory())
        format->findAllTypesForFile (types, folder.getFullPathName());
}

juce::String HostedBundle::describe() const
{
    juce::String text = folder.getFullPathName() + (folder.exists() ? "" : " (missing)") + ": ";
    text << types.size() << " classes";

    for (const auto* type : types)
        text << ", \"" << type->name << "\"";

    return text;
}

HostedPlugin HostedBundle::load (double sampleRate, int blockSize, juce::String* error) const
{
    // This text stands when the scan did not find exactly one class, as the format is then never
    // asked and types[0] is not touched.
    juce::String message = "the scan found no single class";
    std::unique_ptr<juce::AudioPluginInstance> instance;

    if (isScanned())
        instance = format->createInstanceFromDescription (*types[0], sampleRate, blockSize, message);

    // Written whether or not the load succeeded, so isLoaded decides, not the text.
    if (error != nullptr)
        *error = message;

    return HostedPlugin (std::move (instance));
}
