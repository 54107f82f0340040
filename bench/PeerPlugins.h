#pragma once

#include <time.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchSupport.h"

/*  Debian's plug-ins hosted beside an effect, as a host runs them, to
    measure the effect against a peer doing the same work: VST3 and LADSPA
    modules through JUCE's hosting, LV2 through lilv where the benchmark is
    built with it. A peer that is not installed leaves its error, and the
    benchmark skips.
*/

/** A VST3 or LADSPA module's plug-in (the one of that name, else its
    first); null with the error set when it did not load with the channels
    wanted in and out. */
inline std::unique_ptr<juce::AudioPluginInstance> loadJucePeer (const char* file, bool ladspa, int channels, double sampleRate, int blockSize, juce::String& error, const char* name = nullptr)
{
    std::unique_ptr<juce::AudioPluginFormat> format;

    if (ladspa)
        format = std::make_unique<juce::LADSPAPluginFormat>();
    else
        format = std::make_unique<juce::VST3PluginFormat>();

    juce::OwnedArray<juce::PluginDescription> types;
    format->findAllTypesForFile (types, file);

    if (types.isEmpty())
    {
        error = juce::String ("no plug-in in ") + file;
        return {};
    }

    auto* type = types[0];

    for (auto* t : types)
        if (name != nullptr && t->name == name)
            type = t;

    if (name != nullptr && type->name != name)
    {
        error = juce::String ("no plug-in ") + name + " in " + file;
        return {};
    }

    auto plugin = format->createInstanceFromDescription (*type, sampleRate, blockSize, error);

    if (plugin == nullptr || plugin->getTotalNumInputChannels() != channels || plugin->getTotalNumOutputChannels() != channels)
    {
        error = juce::String (file) + " did not load with " + juce::String (channels) + " channels in and out: " + error;
        return {};
    }

    return plugin;
}

/** A stereo LV2 plug-in by its URI, through lilv: control ports at their
    defaults until set by symbol, audio ports in order, atom ports on empty
    sequences. Empty (with the error) where lilv is not built in or the
    plug-in is not installed. */
class Lv2Peer
{
public:
    Lv2Peer (const char* uri, double sampleRate, int maxBlockSize);
    ~Lv2Peer();

    bool isLoaded() const noexcept { return instance != nullptr; }
    const std::string& getError() const noexcept { return error; }

    /** Sets a control input by its symbol; false where there is none. */
    bool setControl (const char* symbol, float value);

    /** The two channels of the buffer through the plug-in, in place. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

private:
    struct State;
    std::unique_ptr<State> state;
    void* instance = nullptr;
    std::string error;
};

/** This thread's CPU time in seconds. */
inline double threadSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

/** Times the effect and a peer in turn on the same blocks of noise, in runs
    of 32 blocks on this thread's CPU clock, so that a loaded machine slows
    both alike; reports cpuShare (the effect's CPU time over the peer's)
    and each one's real-time factor. */
template <typename Ours, typename Peer>
void measureAgainstPeer (benchmark::State& state, Ours&& ours, Peer&& peer, double sampleRate, int blockSize, int channels)
{
    Random15 random (1);
    juce::AudioBuffer<float> input (channels, blockSize), buffer (channels, blockSize);

    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);

    constexpr int run = 32;
    auto timeRun = [&] (auto& path)
    {
        const auto start = threadSeconds();

        for (int b = 0; b < run; ++b)
        {
            buffer.makeCopyOf (input, true);
            path (buffer);
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        return threadSeconds() - start;
    };

    for (int warmUp = 0; warmUp < 6; ++warmUp)
    {
        timeRun (ours);
        timeRun (peer);
    }

    double oursSeconds = 0.0, peerSeconds = 0.0;

    for (auto _ : state)
    {
        oursSeconds += timeRun (ours);
        peerSeconds += timeRun (peer);
    }

    const auto audioSeconds = (double) state.iterations() * run * blockSize / sampleRate;
    state.counters["cpuShare"] = oursSeconds / peerSeconds;
    state.counters["effectRealTime"] = audioSeconds / oursSeconds;
    state.counters["peerRealTime"] = audioSeconds / peerSeconds;
}
