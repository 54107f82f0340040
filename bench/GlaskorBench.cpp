// The sound-holding effect's processBlock at 48 kHz, stereo in, eight
// outputs, 512-frame blocks, with 128 voices playing the held sound. The
// counter realTimeFactor is seconds of audio per second of CPU.

#include <benchmark/benchmark.h>

#include "Glaskor.h"
#include "dsp/SignalHelpers.h"
#include "platform/Random15.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numOutputs = 8;

void processBlock (benchmark::State& state)
{
    const auto voices = (int) state.range (0);
    const auto randomPitch = state.range (1) != 0;

    Glaskor effect;
    effect.stopTimer();
    effect.setPlayConfigDetails (2, numOutputs, sampleRate, blockSize);
    effect.prepareToPlay (sampleRate, blockSize);
    effect.setParameterValue (Glaskor::loopsIndex, (float) (voices - 2) / 126.0f);

    // Random Pitch of 100 % gives every voice a speed of its own.
    if (randomPitch)
        effect.setParameterValue (Glaskor::randomPitchIndex, 1.0f);

    Random15 random (1);
    juce::AudioBuffer<float> input (numOutputs, blockSize), buffer (numOutputs, blockSize);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (c, i, 2.0f * randomUnit (random) - 1.0f);

    juce::MidiBuffer midi;
    auto run = [&]
    {
        buffer.makeCopyOf (input, true);
        effect.processBlock (buffer, midi);
    };

    // A whole capture of noise, then the hold, and two seconds of voices.
    for (int b = 0; b < effect.getCaptureLength() / blockSize; ++b)
        run();

    effect.setParameterValue (Glaskor::freezeIndex, 1.0f);

    for (int b = 0; b < (int) (2.0 * sampleRate) / blockSize; ++b)
        run();

    for (auto _ : state)
    {
        run();
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    state.counters["realTimeFactor"] = benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (processBlock)->ArgsProduct ({ { 128, 6 }, { 0, 1 } })->ArgNames ({ "voices", "randomPitch" })->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
