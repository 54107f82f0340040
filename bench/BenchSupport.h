#pragma once

#include <benchmark/benchmark.h>

#include "dsp/SignalHelpers.h"
#include "effect/MyEffect.h"
#include "platform/Random15.h"

/*  The benchmarks' common part: an effect's processBlock on stereo noise
    against real time. The counter realTimeFactor is seconds of audio per
    second of CPU.
*/

/** Warms the prepared effect up for the given seconds of noise, then times
    one block of noise per iteration. The noise feeds the first noisyChannels
    of buffers of numChannels: 2 for effects with more outputs than
    inputs, all of them for a side chain fed too. */
inline void measureRealTime (benchmark::State& state, juce::AudioProcessor& effect, double sampleRate, int blockSize, double warmUpSeconds, int numChannels = 2, int noisyChannels = 2)
{
    Random15 random (1);
    juce::AudioBuffer<float> input (numChannels, blockSize), buffer (numChannels, blockSize);
    input.clear();

    for (int c = 0; c < juce::jmin (noisyChannels, numChannels); ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);

    juce::MidiBuffer midi;

    for (int b = 0; b < (int) (warmUpSeconds * sampleRate) / blockSize; ++b)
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

/** A benchmark program's main, with JUCE set up for the effects. */
#define TREVANT_BENCHMARK_MAIN()                         \
    int main (int argc, char** argv)                     \
    {                                                    \
        juce::ScopedJuceInitialiser_GUI juceInitialiser; \
        benchmark::Initialize (&argc, argv);             \
        benchmark::RunSpecifiedBenchmarks();             \
        benchmark::Shutdown();                           \
        return 0;                                        \
    }
