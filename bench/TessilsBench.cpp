// The multi-tap delay's processBlock at 48 kHz, stereo in and out, 512-frame
// blocks. The counter realTimeFactor is seconds of audio per second of CPU.

#include <benchmark/benchmark.h>

#include "Tessils.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void processBlock (benchmark::State& state)
{
    const auto taps = (int) state.range (0);
    const auto retapping = state.range (1) != 0;

    Tessils effect;
    effect.prepareToPlay (sampleRate, blockSize);
    effect.setParameterValue (Tessils::tapCountIndex, (float) (taps - 2) / 126.0f);

    // Random Delays of a second re-tap a tap every 41 samples.
    if (retapping)
    {
        effect.setParameterValue (Tessils::randomDelaysIndex, 1.0f);
        effect.setParameterValue (Tessils::variationRateIndex, 0.0f);
    }

    Random15 random (1);
    juce::AudioBuffer<float> input (2, blockSize), buffer (2, blockSize);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);

    juce::MidiBuffer midi;

    // Two seconds for every tap to reach its delay.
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

BENCHMARK (processBlock)->ArgsProduct ({ { 14, 128 }, { 0, 1 } })->ArgNames ({ "taps", "retapping" })->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
