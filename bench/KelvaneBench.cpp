// The resonant filter bank's processBlock at 48 kHz, stereo in, 512-frame
// blocks, into two or eight outputs, with each kernel the machine runs. The
// counter realTimeFactor is seconds of audio per second of CPU.

#include <benchmark/benchmark.h>

#include "Kelvane.h"
#include "KelvaneParams.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    const auto filters = (int) state.range (0);
    const auto outputs = (int) state.range (1);
    const auto kernel = (KelvaneKernels::Level) state.range (2);

    if (kernel > KelvaneEngine::widestKernel())
    {
        state.SkipWithError ("this processor does not run that kernel");
        return;
    }

    Kelvane effect;
    effect.setBusesLayout ({ { juce::AudioChannelSet::stereo() }, { outputs == 8 ? juce::AudioChannelSet::create7point1() : juce::AudioChannelSet::stereo() } });
    effect.prepareToPlay (sampleRate, blockSize);
    effect.getEngine().limitKernel (kernel);
    effect.setParameterValue (Kelvane::filtersIndex, KelvaneParams::textToFilterCount (std::to_string (filters).c_str()));
    effect.setParameterValue (Kelvane::stereoIndex, 1.0f);

    Random15 random (1);
    juce::AudioBuffer<float> input (outputs, blockSize), buffer (outputs, blockSize);
    input.clear();

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);

    juce::MidiBuffer midi;

    // Two seconds for the dampings, gains and pans to settle.
    for (int b = 0; b < (int) (2.0 * sampleRate) / blockSize; ++b)
    {
        buffer.makeCopyOf (input, true);
        effect.processBlock (buffer, midi);
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        effect.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["realTimeFactor"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

// Kernels: 0 baseline, 1 AVX2 with FMA, 2 AVX-512.
BENCHMARK (processBlock)->ArgsProduct ({ { 64, 20 }, { 8, 2 }, { 2, 1, 0 } })->ArgNames ({ "filters", "outputs", "kernel" })->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
