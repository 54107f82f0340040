#pragma once

#include <benchmark/benchmark.h>

#include "dsp/SignalHelpers.h"
#include "effect/MyEffect.h"
#include "platform/Random15.h"

/*  The benchmarks' common part: an effect's processBlock, or any signal
    path, on noise against real time. The counter realTimeFactor is seconds of audio per
    second of CPU.
*/

/** Warms a prepared signal path up for the given seconds of noise, then
    times one block of noise per iteration; process takes the buffer. The
    noise feeds the first noisyChannels of buffers of numChannels. */
template <typename Process>
void measureBlocksAgainstRealTime (benchmark::State& state, Process&& process, double sampleRate, int blockSize, double warmUpSeconds, int numChannels, int noisyChannels)
{
    Random15 random (1);
    juce::AudioBuffer<float> input (numChannels, blockSize), buffer (numChannels, blockSize);
    input.clear();

    for (int c = 0; c < juce::jmin (noisyChannels, numChannels); ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);

    for (int b = 0; b < (int) (warmUpSeconds * sampleRate) / blockSize; ++b)
    {
        buffer.makeCopyOf (input, true);
        process (buffer);
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["realTimeFactor"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}

/** Warms the prepared effect up for the given seconds of noise, then times
    its processBlock on one block of noise per iteration. The noise feeds
    the first noisyChannels of buffers of numChannels: 2 for effects with
    more outputs than inputs, all of them for a side chain fed too. */
inline void measureRealTime (benchmark::State& state, juce::AudioProcessor& effect, double sampleRate, int blockSize, double warmUpSeconds, int numChannels = 2, int noisyChannels = 2)
{
    juce::MidiBuffer midi;
    measureBlocksAgainstRealTime (
        state, [&] (juce::AudioBuffer<float>& buffer)
        { effect.processBlock (buffer, midi); },
        sampleRate,
        blockSize,
        warmUpSeconds,
        numChannels,
        noisyChannels);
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
