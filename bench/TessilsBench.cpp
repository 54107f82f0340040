// The multi-tap delay at 48 kHz, stereo in and out. processBlock calls the
// effect directly, hostedBlock calls the built VST3 plug-in through JUCE's
// VST3 hosting, as a host does; both report realTimeFactor (seconds of audio
// per second of CPU) and tapReads (tap reads of both lines per second of
// CPU). plainPath runs the signal path block-wise and the plain
// sample-by-sample model side by side on the same noise, to show that the
// fast path computes the same output.

#include <cmath>

#include "BenchSupport.h"
#include "ReferenceTessils.h"
#include "Tessils.h"

namespace
{
constexpr double sampleRate = 48000.0;

// The case's settings, from the arguments taps, frames, random re-tapping
// and feedback in %, through the given setter of normalised values.
template <typename Setter>
void applySettings (const benchmark::State& state, Setter&& set)
{
    set (Tessils::tapCountIndex, (float) (state.range (0) - 2) / 126.0f);
    set (Tessils::feedbackIndex, (float) state.range (3) / 100.0f);

    // Random Delays of a second re-tap a tap every 41 samples.
    if (state.range (2) != 0)
    {
        set (Tessils::randomDelaysIndex, 1.0f);
        set (Tessils::variationRateIndex, 0.0f);
    }
}

void countTapReads (benchmark::State& state)
{
    state.counters["tapReads"] = benchmark::Counter ((double) state.iterations() * (double) (state.range (1) * state.range (0) * 2),
                                                     benchmark::Counter::kIsRate);
}

void processBlock (benchmark::State& state)
{
    const auto blockSize = (int) state.range (1);

    Tessils effect;
    effect.prepareToPlay (sampleRate, blockSize);
    applySettings (state, [&] (int index, float value)
                   { effect.setParameterValue (index, value); });

    // Two seconds for every tap to reach its delay.
    measureRealTime (state, effect, sampleRate, blockSize, 2.0);
    countTapReads (state);
}

void hostedBlock (benchmark::State& state)
{
    const auto blockSize = (int) state.range (1);

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // The bundle's folder, three levels above its binary; TESSILS_VST3_BUNDLE
    // names another build of it, to compare two builds in one run.
    auto bundle = juce::SystemStats::getEnvironmentVariable ("TESSILS_VST3_BUNDLE", {});

    if (bundle.isEmpty())
        bundle = juce::File (TREVANT_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();

    format.findAllTypesForFile (types, bundle);
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> plugin;

    if (types.size() == 1)
        plugin = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);

    if (plugin == nullptr)
    {
        state.SkipWithError ("the VST3 bundle did not load");
        return;
    }

    plugin->prepareToPlay (sampleRate, blockSize);
    applySettings (state, [&] (int index, float value)
                   { plugin->getParameters()[index]->setValue (value); });

    measureRealTime (state, *plugin, sampleRate, blockSize, 2.0);
    countTapReads (state);
    plugin->releaseResources();
}

void plainPath (benchmark::State& state)
{
    const auto taps = (int) state.range (0);
    const auto blockSize = (int) state.range (1);
    constexpr int length = 48000;

    Random15 random (3);
    TessilsEngine engine (random);
    ReferenceTessils reference (3);

    engine.setTapCount (taps);
    engine.layoutTapAmplitudes (0.9f);
    engine.layoutTapPositions (1.0f, 0.0f, 0.04f);
    engine.redrawTapPans (true, 2);
    engine.setGainTarget (1.0f);
    engine.setFeedback (0.5f);
    reference.feedback = 0.5f;
    reference.copyLayout (engine);
    random.setSeed (5);
    reference.random.setSeed (5);

    Random15 noise (11);
    std::vector<float> left (length), right (length);

    for (int i = 0; i < length; ++i)
    {
        left[(size_t) i] = 2.0f * randomUnit (noise) - 1.0f;
        right[(size_t) i] = 2.0f * randomUnit (noise) - 1.0f;
    }

    std::array<std::vector<float>, 8> blockRoles, plainRoles, piece;

    for (auto& role : blockRoles)
        role.assign (length, 0.0f);

    for (auto _ : state)
    {
        for (int start = 0; start < length; start += blockSize)
        {
            const auto n = std::min (blockSize, length - start);
            float* pointers[8];

            for (int r = 0; r < 8; ++r)
                pointers[r] = blockRoles[(size_t) r].data() + start;

            engine.process (left.data() + start, right.data() + start, pointers, 2, n, 1.0f);

            for (auto& role : piece)
                role.assign ((size_t) n, 0.0f);

            reference.process (left.data() + start, right.data() + start, piece, 2, n, 1.0f);

            for (int r = 0; r < 2; ++r)
                plainRoles[(size_t) r].insert (plainRoles[(size_t) r].end(), piece[(size_t) r].begin(), piece[(size_t) r].end());
        }
    }

    double blockSquares = 0.0, plainSquares = 0.0, largestError = 0.0;

    for (int r = 0; r < 2; ++r)
    {
        for (int i = 0; i < length; ++i)
        {
            const auto b = (double) blockRoles[(size_t) r][(size_t) i], p = (double) plainRoles[(size_t) r][(size_t) i];
            blockSquares += b * b;
            plainSquares += p * p;
            largestError = std::max (largestError, std::abs (b - p));
        }
    }

    state.counters["rmsBlockPath"] = std::sqrt (blockSquares / (2 * length));
    state.counters["rmsPlainPath"] = std::sqrt (plainSquares / (2 * length));
    state.counters["largestError"] = largestError;
}
} // namespace

// taps, frames, random re-tapping, feedback in %.
BENCHMARK (processBlock)
    ->ArgNames ({ "taps", "frames", "retapping", "feedback" })
    ->Args ({ 128, 512, 0, 0 })
    ->Args ({ 128, 512, 1, 0 })
    ->Args ({ 128, 512, 0, 50 })
    ->Args ({ 14, 512, 0, 0 })
    ->Args ({ 14, 64, 0, 0 })
    ->Args ({ 2, 64, 0, 0 })
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (hostedBlock)
    ->ArgNames ({ "taps", "frames", "retapping", "feedback" })
    ->Args ({ 128, 512, 0, 0 })
    ->Args ({ 128, 512, 1, 0 })
    ->Args ({ 14, 64, 0, 0 })
    ->Args ({ 2, 64, 0, 0 })
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (plainPath)->ArgNames ({ "taps", "frames" })->Args ({ 2, 64 })->Args ({ 128, 512 })->Iterations (1)->Unit (benchmark::kMillisecond);

TREVANT_BENCHMARK_MAIN()
