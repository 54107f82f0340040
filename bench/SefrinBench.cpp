// The spectral equaliser at 48 kHz in 512-frame blocks on factory curve 2,
// through the effect's processBlock: stereo, on one channel in the mono
// layout of the plug-in's description, and the one-channel SefrinMono that
// a mono instance of the plug-in is (effect, mono 1), beside two graphic
// equalisers of Debian's that run on one channel, hosted through JUCE as a
// host runs them: ZamGEQ31 (VST3) and mbeq (LADSPA), one instance per
// channel (peer). Each reports realTimeFactor, seconds of audio per second
// of CPU. against times the effect and a peer's instances in turn on the
// same blocks, so that a loaded machine slows both alike, and reports
// cpuShare, the effect's CPU time over the peer's (the target is at most
// 1.5).

#include <cmath>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "BenchSupport.h"
#include "PeerPlugins.h"
#include "Sefrin.h"
#include "SefrinFactoryCurves.h"
#include "SefrinMono.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int curvePreset = 2;

/** The curve's decibels at a frequency: those of the nearest band centre. */
float curveAt (float hertz)
{
    int nearest = 0;

    for (int j = 1; j < SefrinParams::numBands; ++j)
        if (std::abs (std::log (SefrinParams::bandCentres[(size_t) j] / hertz)) < std::abs (std::log (SefrinParams::bandCentres[(size_t) nearest] / hertz)))
            nearest = j;

    return SefrinFactoryCurves::decibels (curvePreset, nearest);
}

/** The effect prepared on one or two channels, on the curve: the
    super-slider on the slot that holds its preset applies it at once. On
    one channel, the two-channel effect in the mono layout or SefrinMono. */
struct Effect
{
    Effect (int channels, bool monoEffect)
    {
        if (monoEffect)
            effect = std::make_unique<SefrinMono>();
        else
            effect = std::make_unique<Sefrin> (channels == 1);

        effect->stopTimer();
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        effect->setBusesLayout ({ { set }, { set } });
        effect->setRateAndBufferSizeDetails (sampleRate, blockSize);
        effect->prepareToPlay (sampleRate, blockSize);
        effect->setParameterValue (Sefrin::superSliderIndex, (float) curvePreset / 7.0f);
    }

    void process (juce::AudioBuffer<float>& buffer) noexcept
    {
        effect->processBlock (buffer, midi);
    }

    std::unique_ptr<MyEffect> effect;
    juce::MidiBuffer midi;
};

//==============================================================================
// The peers: graphic equalisers of one channel, whose band parameters are
// named after their frequencies and map their decibel range linearly.

struct PeerKind
{
    const char* file;
    bool ladspa;
    float lowestDecibels, highestDecibels;
};

const PeerKind zamGeq31 { "/usr/lib/vst3/ZamGEQ31.vst3", false, -12.0f, 12.0f };
const PeerKind mbeq { "/usr/lib/ladspa/mbeq_1197.so", true, -70.0f, 30.0f };

/** One instance per channel, on curve 2, prepared; empty with the error
    set when a plug-in did not load. */
struct Peers
{
    Peers (const PeerKind& kind, int channels)
    {
        for (int c = 0; c < channels; ++c)
        {
            auto plugin = loadJucePeer (kind.file, kind.ladspa, 1, sampleRate, blockSize, error);

            if (plugin == nullptr)
            {
                instances.clear();
                return;
            }

            for (auto* parameter : plugin->getParameters())
            {
                const auto name = parameter->getName (64);
                const auto hertz = name.getFloatValue();

                if (name.containsIgnoreCase ("Hz") && hertz > 0.0f)
                    parameter->setValue (juce::jlimit (0.0f, 1.0f, (curveAt (hertz) - kind.lowestDecibels) / (kind.highestDecibels - kind.lowestDecibels)));
            }

            plugin->prepareToPlay (sampleRate, blockSize);
            instances.push_back (std::move (plugin));
        }
    }

    ~Peers()
    {
        for (auto& instance : instances)
            instance->releaseResources();
    }

    /** Channel c through instance c. */
    void process (juce::AudioBuffer<float>& buffer) noexcept
    {
        // As a host's audio thread, which flushes denormals.
        juce::ScopedNoDenormals noDenormals;

        for (size_t c = 0; c < instances.size(); ++c)
        {
            juce::AudioBuffer<float> channel (buffer.getArrayOfWritePointers() + c, 1, buffer.getNumSamples());
            instances[c]->processBlock (channel, midi);
        }
    }

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    juce::MidiBuffer midi;
    juce::String error;
};

//==============================================================================
void effect (benchmark::State& state)
{
    const auto channels = (int) state.range (0);
    Effect e (channels, state.range (1) != 0);
    measureBlocksAgainstRealTime (
        state, [&] (juce::AudioBuffer<float>& buffer)
        { e.process (buffer); },
        sampleRate,
        blockSize,
        2.0,
        channels,
        channels);
}

void peer (benchmark::State& state, const PeerKind* kind)
{
    const auto channels = (int) state.range (0);
    Peers peers (*kind, channels);

    if (peers.instances.empty())
    {
        state.SkipWithError (peers.error.toRawUTF8());
        return;
    }

    measureBlocksAgainstRealTime (
        state, [&] (juce::AudioBuffer<float>& buffer)
        { peers.process (buffer); },
        sampleRate,
        blockSize,
        2.0,
        channels,
        channels);
}

void against (benchmark::State& state, const PeerKind* kind)
{
    const auto channels = (int) state.range (0);
    Effect ours (channels, state.range (1) != 0);
    Peers peers (*kind, channels);

    if (peers.instances.empty())
    {
        state.SkipWithError (peers.error.toRawUTF8());
        return;
    }

    measureAgainstPeer (
        state, [&] (juce::AudioBuffer<float>& buffer)
        { ours.process (buffer); },
        [&] (juce::AudioBuffer<float>& buffer)
        { peers.process (buffer); },
        sampleRate,
        blockSize,
        channels);
}
} // namespace

BENCHMARK (effect)->ArgNames ({ "channels", "mono" })->Args ({ 2, 0 })->Args ({ 1, 0 })->Args ({ 1, 1 })->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (peer, ZamGEQ31, &zamGeq31)->ArgName ("channels")->Arg (2)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (peer, mbeq, &mbeq)->ArgName ("channels")->Arg (2)->Arg (1)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (against, ZamGEQ31, &zamGeq31)->ArgNames ({ "channels", "mono" })->Args ({ 2, 0 })->Args ({ 1, 0 })->Args ({ 1, 1 })->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (against, mbeq, &mbeq)->ArgNames ({ "channels", "mono" })->Args ({ 2, 0 })->Args ({ 1, 0 })->Args ({ 1, 1 })->Unit (benchmark::kMillisecond);

TREVANT_BENCHMARK_MAIN()
